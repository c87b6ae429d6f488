// Dictation on synthetic speech: word error rate, decoding speed and the
// latency of the first word, through the PocketSphinx recogniser as the app
// uses it. Speech comes from flite, padded with silence by sox.
//
//   build/bench_dictation [--voice rms|awb] [--no-realtime]
//
// Word errors: Levenshtein distance over words (case and punctuation
// ignored) of the final transcription against the sentence, summed over the
// sentences and divided by their words. Speed: seconds of audio per second
// of CPU, the whole recording appended at once. Latency: with the audio fed
// at its own pace in 1024-frame buffers, from the end of the first word in
// the audio (its segment's end in the final result) to the arrival on the
// main thread of the first result that starts with that word. Silence:
// minutes of digital silence, as a microphone in a quiet room gives before
// anyone speaks, fed at several times real time into one task; the audio
// left waiting in the request and the resident memory before and after.

#include <sys/resource.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "input/RecognitionRequest.h"
#include "platform/sphinx/PocketSphinxRecognizer.h"
#include "support/SpokenAudio.h"

namespace {

using namespace partsong;
using Clock = std::chrono::steady_clock;

constexpr int kRate = 16000;  // flite's rms and awb voices
constexpr std::size_t kBufferFrames = 1024;

// Everyday sentences of four to ten words.
const std::vector<std::string> kSentences = {
    "we will play music tonight",         "please open the window before you leave",
    "the children are walking to school", "can you call me tomorrow morning",
    "my sister likes green apples",       "it is raining outside again",
    "i want a cup of hot coffee",         "the next train leaves in ten minutes",
    "she reads a book every night",       "turn left at the big red house",
};

double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto toSeconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return toSeconds(usage.ru_utime) + toSeconds(usage.ru_stime);
}

double since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// Resident memory of the process, in MB.
double residentMegabytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024;
    return 0;
}

struct SilenceRun {
    double rssBefore = 0, rssAfter = 0;  // MB
    double mostQueued = 0;               // seconds of audio waiting in the request
    bool ended = false;                  // a result or error ended the task: silence should not
};

// `seconds` of silence into one task, fed at `pace` times real time.
SilenceRun listenToSilence(SpeechRecognizer& recognizer, double seconds, double pace) {
    SilenceRun run;
    run.rssBefore = residentMegabytes();
    const auto request = std::make_shared<RecognitionRequest>();
    const std::shared_ptr<RecognitionTask> task = recognizer.recognitionTaskWithRequest(
        request, [&](const std::optional<SpeechRecognitionResult>& result, const std::optional<SpeechError>& error) {
            run.ended = run.ended || error || (result && result->isFinal);
        });
    const Clock::time_point start = Clock::now();
    const auto buffers = static_cast<std::size_t>(seconds * kRate / kBufferFrames);
    for (std::size_t k = 0; k < buffers; ++k) {
        std::this_thread::sleep_until(
            start + std::chrono::duration<double>(static_cast<double>((k + 1) * kBufferFrames) / kRate / pace));
        request->appendAudioPCMBuffer({{kRate, 1}, std::vector<std::int16_t>(kBufferFrames)});
        run.mostQueued = std::max(run.mostQueued, static_cast<double>(request->queuedFrames()) / kRate);
        if (k % 16 == 0) QCoreApplication::processEvents();
    }
    QCoreApplication::processEvents();
    run.rssAfter = residentMegabytes();
    task->cancel();
    return run;
}

using test::wordErrors;
using test::wordsOf;

// `sentence` in `voice`, 16 kHz mono, 0.3 s of silence before and 0.5 s
// after: shorter than the pause that ends an utterance, so the whole
// recording is decoded and the end of the audio ends the task.
std::optional<std::vector<std::int16_t>> speak(const std::filesystem::path& folder, const std::string& voice,
                                               const std::string& sentence) {
    return test::speak(sentence, voice, kRate, 1, "pad 0.3 0.5", folder);
}

struct Arrival {
    double seconds;  // after the first sample was appended
    SpeechRecognitionResult result;
};

// One dictation of `samples`, appended at once or paced in real time;
// every result with its arrival time, the last one final.
std::vector<Arrival> dictate(SpeechRecognizer& recognizer, const std::vector<std::int16_t>& samples, bool realtime) {
    const auto request = std::make_shared<RecognitionRequest>();
    std::vector<Arrival> arrivals;
    QEventLoop loop;
    const Clock::time_point start = Clock::now();
    const std::shared_ptr<RecognitionTask> task = recognizer.recognitionTaskWithRequest(
        request, [&](const std::optional<SpeechRecognitionResult>& result, const std::optional<SpeechError>& error) {
            if (error) std::fprintf(stderr, "bench_dictation: %s\n", error->description.c_str());
            if (result) arrivals.push_back({since(start), *result});
            if (error || (result && result->isFinal)) loop.quit();
        });
    std::atomic<bool> stop{false};
    std::thread feeder([&] {
        for (std::size_t first = 0; first < samples.size() && !stop; first += kBufferFrames) {
            const std::size_t count = std::min(kBufferFrames, samples.size() - first);
            if (realtime)
                std::this_thread::sleep_until(
                    start + std::chrono::duration<double>(static_cast<double>(first + count) / kRate));
            request->appendAudioPCMBuffer(
                {{kRate, 1},
                 std::vector<std::int16_t>(samples.begin() + static_cast<std::ptrdiff_t>(first),
                                           samples.begin() + static_cast<std::ptrdiff_t>(first + count))});
        }
        request->endAudio();
    });
    QTimer::singleShot(60000, &loop, [&] { loop.quit(); });
    loop.exec();
    stop = true;
    feeder.join();
    task->cancel();
    return arrivals;
}

// From the end of the final first word to the first result that begins with it.
std::optional<double> firstWordLatency(const std::vector<Arrival>& arrivals) {
    if (arrivals.empty() || arrivals.back().result.bestTranscription.segments.empty()) return std::nullopt;
    const TranscriptionSegment& first = arrivals.back().result.bestTranscription.segments.front();
    const double wordEnd = first.timestamp + first.duration;
    for (const Arrival& arrival : arrivals) {
        const auto& segments = arrival.result.bestTranscription.segments;
        if (!segments.empty() && wordsOf(segments.front().substring) == wordsOf(first.substring))
            return arrival.seconds - wordEnd;
    }
    return std::nullopt;
}

std::string argument(int argc, char** argv, const std::string& name, const std::string& fallback) {
    for (int k = 1; k + 1 < argc; ++k)
        if (argv[k] == name) return argv[k + 1];
    return fallback;
}

bool flag(int argc, char** argv, const std::string& name) {
    return std::any_of(argv + 1, argv + argc, [&](const char* arg) { return arg == name; });
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const std::string voice = argument(argc, argv, "--voice", "rms");
    const bool realtime = !flag(argc, argv, "--no-realtime");

    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("partsong-bench-dictation-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    std::vector<std::vector<std::int16_t>> recordings;
    for (const std::string& sentence : kSentences) {
        std::optional<std::vector<std::int16_t>> samples = speak(folder, voice, sentence);
        if (!samples) {
            std::fprintf(stderr, "bench_dictation: flite or sox failed (voice %s)\n", voice.c_str());
            return 1;
        }
        recordings.push_back(std::move(*samples));
    }
    std::filesystem::remove_all(folder);

    PocketSphinxRecognizerFactory factory;
    const Clock::time_point made = Clock::now();
    const std::shared_ptr<SpeechRecognizer> recognizer = factory.recognizerForLocale("en-US");
    if (!recognizer) {
        std::fprintf(stderr, "bench_dictation: %s\n",
                     PocketSphinxRecognizerFactory::unavailableReason("en-US").c_str());
        return 1;
    }
    // The model loads in the background; a first task waits for it.
    dictate(*recognizer, std::vector<std::int16_t>(kRate / 10), false);
    std::printf("Model loaded and a first 0.1 s task done %.2f s after the recogniser was made\n", since(made));

    std::printf("Voice %s, %zu sentences, all audio appended at once:\n", voice.c_str(), kSentences.size());
    std::size_t errors = 0, words = 0;
    double audio = 0, cpu = 0;
    for (std::size_t k = 0; k < kSentences.size(); ++k) {
        const double cpuBefore = cpuSeconds();
        const std::vector<Arrival> arrivals = dictate(*recognizer, recordings[k], false);
        cpu += cpuSeconds() - cpuBefore;
        audio += static_cast<double>(recordings[k].size()) / kRate;
        const std::string heard = arrivals.empty() ? "" : arrivals.back().result.bestTranscription.formattedString;
        const std::vector<std::string> said = wordsOf(kSentences[k]);
        const std::size_t wrong = wordErrors(wordsOf(heard), said);
        errors += wrong;
        words += said.size();
        std::printf("  %2zu  WER %5.1f %%  \"%s\" -> \"%s\"\n", k + 1, 100.0 * static_cast<double>(wrong) / said.size(),
                    kSentences[k].c_str(), heard.c_str());
    }
    const double wer = 100.0 * static_cast<double>(errors) / static_cast<double>(words);
    std::printf("Word error rate %.1f %% (%zu errors in %zu words)  goal < 25 %%: %s\n", wer, errors, words,
                wer < 25 ? "met" : "MISSED");
    std::printf("Speed %.1f x real time (%.2f s of CPU for %.2f s of audio, one worker thread)  goal >= 3x: %s\n",
                audio / cpu, cpu, audio, audio / cpu >= 3 ? "met" : "MISSED");

    constexpr double kSilenceSeconds = 600, kSilencePace = 8;
    const SilenceRun silence = listenToSilence(*recognizer, kSilenceSeconds, kSilencePace);
    std::printf(
        "Silence, %.0f s fed at %.0f x real time: at most %.2f s of audio waiting; resident memory %.1f MB "
        "before, %.1f MB after  goal: flat (< 5 MB more): %s%s\n",
        kSilenceSeconds, kSilencePace, silence.mostQueued, silence.rssBefore, silence.rssAfter,
        silence.rssAfter - silence.rssBefore < 5 ? "met" : "MISSED",
        silence.ended ? " (but the silence ended the task)" : "");

    if (!realtime) return 0;
    std::printf("First-word latency, audio fed at its own pace:\n");
    std::vector<double> latencies;
    for (std::size_t k = 0; k < kSentences.size(); ++k) {
        const std::optional<double> latency = firstWordLatency(dictate(*recognizer, recordings[k], true));
        if (latency) {
            latencies.push_back(*latency);
            std::printf("  %2zu  %.3f s\n", k + 1, *latency);
        } else {
            std::printf("  %2zu  no first word\n", k + 1);
        }
    }
    if (latencies.empty()) return 1;
    std::sort(latencies.begin(), latencies.end());
    const double median = latencies[latencies.size() / 2], worst = latencies.back();
    std::printf("First-word latency median %.3f s, max %.3f s  goal <= 1.0 s: %s\n", median, worst,
                worst <= 1.0 ? "met" : "MISSED");
    return 0;
}
