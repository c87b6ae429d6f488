/*
 * Recognises the speech in a WAV file by feeding it to a PocketSphinx recogniser as a microphone
 * would, printing each newly recognised word as it arrives. runDictate parses its arguments, loads
 * the sound and creates a recognition task. The task's callback hands each result to a
 * DictatedText and quits the command loop on an error or a final result. A Feeder thread then
 * streams the samples while the loop runs, and a single-shot timer ends the whole process if no
 * final result arrives in time. The Feeder is destroyed, which joins its thread, before the task
 * is cancelled; the collected text is printed last unless a stop signal ended the loop.
 */
#include "cli/DictateCommand.h"

#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <thread>

#include "cli/CommandLoop.h"
#include "cli/CommandText.h"
#include "input/RecognitionRequest.h"
#include "platform/sdl/SoundFile.h"
#include "platform/sphinx/PocketSphinxRecognizer.h"

namespace partsong {
namespace {

// Frames per appended buffer; a buffer holds this many frames times the channel count in samples,
// so a stereo buffer carries 2048 samples.
constexpr std::size_t kBufferFrames = 1024;  // as the microphone delivers them
constexpr const char* kLocale = "en-US";
// Beyond the audio's own length (twice it with --realtime), how long
// recognition may take before the command gives up.
constexpr double kSpareSeconds = 30;

// Prints the message and then dictate's usage on the error stream, returning the usage status.
int usageError(CommandLineIo& io, std::string_view message) {
    io.err << "partsong: " << message << "\n\n";
    printCommandUsage(io.err, "dictate", kDictateArguments, kDictateSummary);
    return kExitUsage;
}

// The entry area's side of dictation: each changed transcription adds its
// newest word and a space.
class DictatedText {
public:
    explicit DictatedText(std::ostream& out) : out_(out) {}

    // A result whose formatted string equals the last one adds nothing; otherwise only the last
    // segment's word is appended, so words already taken stay as they were even when the
    // recogniser revises them. A result with no segments still replaces the remembered string.
    void take(const SpeechRecognitionResult& result) {
        const Transcription& transcription = result.bestTranscription;
        if (transcription.formattedString == results_) return;
        results_ = transcription.formattedString;
        if (transcription.segments.empty()) return;
        const std::string& word = transcription.segments.back().substring;
        text_ += word + ' ';
        out_ << word << std::endl;
    }
    const std::string& text() const { return text_; }

private:
    std::ostream& out_;
    std::string results_;
    std::string text_;
};

// Appends the recording to the request in microphone-sized buffers, at its
// own pace or as fast as it goes, then ends the audio.
class Feeder {
public:
    // The thread starts inside the member initialiser, so stop_, declared before thread_, is
    // already initialised when the thread reads it. The samples and request are captured by
    // reference and must outlive the Feeder.
    Feeder(const std::vector<std::int16_t>& samples, AudioFormat format, RecognitionRequest& request, bool realtime)
        : thread_([this, &samples, format, &request, realtime] {
              const auto start = std::chrono::steady_clock::now();
              const std::size_t channels = static_cast<std::size_t>(format.channelCount);
              // A trailing partial frame, left over from a sample count that is not a multiple of
              // the channels, is never sent.
              const std::size_t frames = samples.size() / channels;
              // stop_ is checked once per buffer, so stopping waits for at most one buffer and its
              // sleep.
              for (std::size_t first = 0; first < frames && !stop_; first += kBufferFrames) {
                  const std::size_t count = std::min(kBufferFrames, frames - first);
                  // Each buffer is sent at the time its last frame ends, measured from the start:
                  // at 16000 Hz, the second buffer (frames 1024 to 2047) goes out at 2048 / 16000
                  // = 0.128 s.
                  if (realtime)
                      std::this_thread::sleep_until(
                          start +
                          std::chrono::duration<double>(static_cast<double>(first + count) / format.sampleRate));
                  AudioPCMBuffer buffer{format, {}};
                  buffer.samples.assign(samples.begin() + static_cast<std::ptrdiff_t>(first * channels),
                                        samples.begin() + static_cast<std::ptrdiff_t>((first + count) * channels));
                  request.appendAudioPCMBuffer(buffer);
              }
              // The audio is ended even when the feeding was stopped early.
              request.endAudio();
          }) {}
    ~Feeder() {
        stop_ = true;
        thread_.join();
    }
    Feeder(const Feeder&) = delete;
    Feeder& operator=(const Feeder&) = delete;

private:
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace

// Options are recognised only before "--", so after it "-h" is taken as the file name. A lone "-"
// is also a file name, because an option needs more than one character.
int runDictate(std::span<const std::string> args, CommandLineIo& io) {
    bool realtime = false;
    bool optionsEnded = false;
    std::optional<std::string> path;
    for (const std::string& arg : args) {
        if (!optionsEnded && arg == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && (arg == "--help" || arg == "-h")) {
            printCommandUsage(io.out, "dictate", kDictateArguments, kDictateSummary);
            return kExitSuccess;
        } else if (!optionsEnded && arg == "--realtime") {
            realtime = true;
        } else if (!optionsEnded && arg.size() > 1 && arg.front() == '-') {
            return usageError(io, "dictate: unknown option " + arg);
        } else if (path) {
            return usageError(io, "dictate takes one FILE.wav");
        } else {
            path = arg;
        }
    }
    if (!path) return usageError(io, "dictate needs a FILE.wav");

    WavFormat wav;
    const DecodedSound sound = loadSoundInItsFormat(*path, wav);
    if (!sound.ok()) {
        io.err << "partsong: dictate: cannot read " << *path << ": " << sound.error << '\n';
        return kExitFailure;
    }

    // Results come through the loop; a stop signal ends the dictation
    // there, and the feeding and the recogniser stop in order.
    CommandLoop commandLoop("dictate", io.err);

    PocketSphinxRecognizerFactory factory;
    const std::shared_ptr<SpeechRecognizer> recognizer = factory.recognizerForLocale(kLocale);
    if (!recognizer) {
        io.err << "partsong: dictate: no speech recogniser for " << kLocale << ": "
               << PocketSphinxRecognizerFactory::unavailableReason(kLocale) << '\n';
        return kExitFailure;
    }

    QEventLoop& loop = commandLoop.loop();
    DictatedText dictated(io.out);
    std::optional<std::string> failure;
    const auto request = std::make_shared<RecognitionRequest>();
    const std::shared_ptr<RecognitionTask> task = recognizer->recognitionTaskWithRequest(
        request, [&](const std::optional<SpeechRecognitionResult>& result, const std::optional<SpeechError>& error) {
            if (result) dictated.take(*result);
            if (error) failure = "error trying to capture speech to text: " + error->description;
            if (error || (result && result->isFinal)) loop.quit();
        });

    const AudioFormat format{static_cast<double>(wav.rate), wav.channels};
    // Duration in seconds: 320000 stereo samples at 16000 Hz give 10 s, so patience is 40 s, or 50
    // s with --realtime.
    const double seconds = static_cast<double>(sound.samples.size()) / wav.channels / wav.rate;
    const double patience = kSpareSeconds + seconds * (realtime ? 2 : 1);
    QTimer::singleShot(std::chrono::milliseconds(static_cast<long long>(patience * 1000)), &loop, [&] {
        // Whatever text was dictated so far is printed before the process exits.
        io.out << "text: " << dictated.text() << std::endl;
        io.err << "partsong: dictate: no final result after " << static_cast<long long>(patience) << " s" << std::endl;
        // A decoder that hangs (on a damaged model) cannot be joined, so the
        // task cannot be ended; the process ends instead.
        std::_Exit(kExitFailure);
    });
    {
        // The block's end destroys the Feeder, which stops and joins its thread, so no buffer is
        // appended after the task is cancelled.
        const Feeder feeder(sound.samples, format, *request, realtime);
        loop.exec();
    }
    task->cancel();

    // A stop signal's status wins over the text and any recognition error.
    if (const std::optional<int> stopped = commandLoop.stopStatus()) return *stopped;
    io.out << "text: " << dictated.text() << '\n';
    if (failure) {
        io.err << "partsong: dictate: " << *failure << '\n';
        return kExitFailure;
    }
    return kExitSuccess;
}

}  // namespace partsong
