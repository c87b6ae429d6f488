#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "input/RecognitionRequest.h"
#include "platform/sphinx/PocketSphinxRecognizer.h"
#include "support/SpokenAudio.h"

namespace partsong {
namespace {

namespace fs = std::filesystem;

// A folder of its own for generated speech, removed at the end.
class SpeechFolder {
public:
    SpeechFolder() {
        static std::atomic<int> counter{0};
        path_ = fs::temp_directory_path() / ("partsong-speech-" + std::to_string(QCoreApplication::applicationPid()) +
                                             "-" + std::to_string(counter++));
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~SpeechFolder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    SpeechFolder(const SpeechFolder&) = delete;
    SpeechFolder& operator=(const SpeechFolder&) = delete;
    std::string file(const std::string& name) const { return (path_ / name).string(); }

private:
    fs::path path_;
};

struct Recording {
    AudioFormat format;
    std::vector<std::int16_t> samples;
};

// Raw 16-bit audio in `format`, made by sox from `input` ("-n synth ..."
// or a file) with `effects` after it.
Recording soxRecording(const SpeechFolder& folder, const std::string& input, AudioFormat format,
                       const std::string& effects) {
    const auto samples = test::soxRaw(input, static_cast<int>(format.sampleRate), format.channelCount, effects,
                                      folder.file("audio.raw"));
    EXPECT_TRUE(samples.has_value()) << "sox " << input << " " << effects;
    return {format, samples.value_or(std::vector<std::int16_t>{})};
}

// `sentence` spoken by flite's rms voice, with half a second of silence
// before it and 1.5 s after, longer than the pause that ends an utterance.
Recording speech(const SpeechFolder& folder, const std::string& sentence, AudioFormat format) {
    const auto samples = test::speak(sentence, "rms", static_cast<int>(format.sampleRate), format.channelCount,
                                     "pad 0.5 1.5", folder.file(""));
    EXPECT_TRUE(samples.has_value()) << "flite or sox failed on: " << sentence;
    return {format, samples.value_or(std::vector<std::int16_t>{})};
}

struct Reports {
    std::vector<SpeechRecognitionResult> results;
    std::vector<SpeechError> errors;
    bool allOnMainThread = true;
    bool over() const { return !errors.empty() || (!results.empty() && results.back().isFinal); }
    RecognitionResultHandler handler() {
        return [this](const std::optional<SpeechRecognitionResult>& result, const std::optional<SpeechError>& error) {
            allOnMainThread = allOnMainThread && QThread::currentThread() == QCoreApplication::instance()->thread();
            if (result) results.push_back(*result);
            if (error) errors.push_back(*error);
        };
    }
};

// Runs the event loop until `done`, or for at most `seconds`; false then.
bool runUntil(const std::function<bool()>& done, double seconds = 20) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > seconds * 1000) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

void spin(double seconds) {
    runUntil([] { return false; }, seconds);
}

// Appends the recording in buffers of `frames`, microphone-sized unless
// told, all at once.
void append(RecognitionRequest& request, const Recording& recording, std::size_t frames = 1024) {
    const auto channels = static_cast<std::size_t>(recording.format.channelCount);
    const std::size_t step = frames * channels;
    for (std::size_t first = 0; first < recording.samples.size(); first += step) {
        const auto begin = recording.samples.begin() + static_cast<std::ptrdiff_t>(first);
        const auto end = begin + static_cast<std::ptrdiff_t>(std::min(step, recording.samples.size() - first));
        request.appendAudioPCMBuffer({recording.format, std::vector<std::int16_t>(begin, end)});
    }
}

using test::wordErrors;

// Each word with its time and length, for failure messages.
std::string timed(const Transcription& transcription) {
    std::ostringstream out;
    for (const TranscriptionSegment& segment : transcription.segments)
        out << segment.substring << "@" << segment.timestamp << "+" << segment.duration << " ";
    return out.str();
}

// Sets an environment variable for the length of a test.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnvironment() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

class PocketSphinxRecognition : public testing::Test {
protected:
    std::shared_ptr<SpeechRecognizer> recognizer() {
        std::shared_ptr<SpeechRecognizer> made = factory.recognizerForLocale("en-US");
        EXPECT_TRUE(made) << PocketSphinxRecognizerFactory::unavailableReason("en-US");
        return made;
    }

    PocketSphinxRecognizerFactory factory;
    SpeechFolder folder;
    Reports reports;
    std::shared_ptr<RecognitionRequest> request = std::make_shared<RecognitionRequest>();
};

TEST_F(PocketSphinxRecognition, recognisersExistForEnglishOnly) {
    for (const char* locale : {"en-US", "en_US", "en", "en_GB.UTF-8"})
        EXPECT_TRUE(factory.recognizerForLocale(locale)) << locale;
    for (const char* locale : {"fr-FR", "de", "C", ""}) EXPECT_FALSE(factory.recognizerForLocale(locale)) << locale;

    // Dictation writes English, so a French user gets the English model.
    const ScopedEnvironment language("LANGUAGE", "fr_FR");
    const ScopedEnvironment lang("LANG", "fr_FR.UTF-8");
    EXPECT_TRUE(factory.recognizerForDefaultLanguage());
}

TEST_F(PocketSphinxRecognition, withoutModelFilesThereIsNoRecognizer) {
    const ScopedEnvironment model("PARTSONG_SPEECH_MODEL_DIR", folder.file(""));
    EXPECT_FALSE(factory.recognizerForLocale("en-US"));
    EXPECT_FALSE(factory.recognizerForDefaultLanguage());
    EXPECT_NE(PocketSphinxRecognizerFactory::unavailableReason("en-US").find(folder.file("")), std::string::npos);
}

// The library would end the process on a damaged acoustic model; the
// recogniser reports it instead.
TEST_F(PocketSphinxRecognition, damagedModelMakesTheRecognizerUnavailable) {
    for (const char* file : {"en-us/mdef", "en-us/means", "en-us/variances", "en-us/transition_matrices",
                             "en-us.lm.bin", "cmudict-en-us.dict"}) {
        fs::create_directories(fs::path(folder.file(file)).parent_path());
        std::ofstream(folder.file(file)) << "damaged\n";
    }
    const ScopedEnvironment model("PARTSONG_SPEECH_MODEL_DIR", folder.file(""));
    const std::shared_ptr<SpeechRecognizer> damaged = recognizer();
    ASSERT_TRUE(damaged);
    const std::shared_ptr<RecognitionTask> task = damaged->recognitionTaskWithRequest(request, reports.handler());
    ASSERT_TRUE(runUntil([&] { return reports.over(); }));
    ASSERT_EQ(reports.errors.size(), 1u);
    EXPECT_NE(reports.errors[0].description.find("could not be loaded"), std::string::npos);
    EXPECT_FALSE(damaged->isAvailable());
}

// The app's microphone format: partial results grow while the sentence is
// heard, and the pause after it ends the utterance without endAudio.
TEST_F(PocketSphinxRecognition, reportsGrowingTranscriptionsThenAFinalOneAfterThePause) {
    const std::string sentence = "we will play music tonight";
    append(*request, speech(folder, sentence, {16000, 1}));
    const std::shared_ptr<RecognitionTask> task = recognizer()->recognitionTaskWithRequest(request, reports.handler());
    ASSERT_TRUE(runUntil([&] { return reports.over(); }));

    EXPECT_TRUE(reports.errors.empty());
    EXPECT_TRUE(reports.allOnMainThread);
    ASSERT_GE(reports.results.size(), 3u);
    // Partial results come only with a change; the final one may repeat the last.
    for (std::size_t i = 0; i + 1 < reports.results.size(); ++i) {
        EXPECT_FALSE(reports.results[i].isFinal);
        if (i > 0) {
            EXPECT_NE(reports.results[i - 1].bestTranscription.formattedString,
                      reports.results[i].bestTranscription.formattedString);
        }
    }
    const Transcription& final = reports.results.back().bestTranscription;
    EXPECT_LE(wordErrors(final.formattedString, sentence), 1u) << final.formattedString;
    EXPECT_TRUE(std::isupper(static_cast<unsigned char>(final.formattedString.front())));

    // The segments are the formatted string's words, in order, inside the
    // 0.5 s of silence before and after the speech.
    std::string joined;
    double previousEnd = 0.4;
    for (const TranscriptionSegment& segment : final.segments) {
        joined += (joined.empty() ? "" : " ") + segment.substring;
        EXPECT_GE(segment.timestamp, previousEnd - 0.01) << segment.substring;
        EXPECT_GT(segment.duration, 0) << segment.substring;
        previousEnd = segment.timestamp + segment.duration;
    }
    EXPECT_EQ(joined, final.formattedString);
    EXPECT_LT(previousEnd, 0.5 + 2.0);

    // The task is over: audio that comes later is neither listened to nor
    // kept, however long the microphone stays open.
    const std::size_t reported = reports.results.size();
    append(*request, speech(folder, "good morning", {16000, 1}));
    append(*request, {{16000, 1}, std::vector<std::int16_t>(16000 * 60)});
    EXPECT_EQ(request->queuedFrames(), 0u);
    spin(0.5);
    EXPECT_EQ(reports.results.size(), reported);
}

// Where the pause after a sentence ends the utterance is a matter of the
// audio alone: buffers of any size, or the whole recording in one burst as
// when the decoder has fallen behind, give the same final words, and the
// words said after the pause are not among them.
TEST_F(PocketSphinxRecognition, thePauseEndsTheUtteranceWhereverTheBuffersEnd) {
    const std::string sentence = "we will play music tonight";
    Recording recording = speech(folder, sentence, {16000, 1});
    const Recording after = speech(folder, "good morning", {16000, 1});
    recording.samples.insert(recording.samples.end(), after.samples.begin(), after.samples.end());

    // The words only: each task starts from the channel the one before it
    // heard, which moves their times by some frames.
    std::optional<std::string> microphone;
    for (const std::size_t frames : {std::size_t{1024}, std::size_t{7}, std::size_t{2999}, recording.samples.size()}) {
        Reports heard;
        const auto burst = std::make_shared<RecognitionRequest>();
        append(*burst, recording, frames);
        const std::shared_ptr<RecognitionTask> task = recognizer()->recognitionTaskWithRequest(burst, heard.handler());
        ASSERT_TRUE(runUntil([&] { return heard.over(); })) << frames << " frames a buffer";
        ASSERT_TRUE(heard.errors.empty()) << heard.errors[0].description;
        const Transcription& final = heard.results.back().bestTranscription;
        EXPECT_LE(wordErrors(final.formattedString, sentence), 1u) << frames << " frames a buffer: " << timed(final);
        if (!microphone)
            microphone = final.formattedString;
        else
            EXPECT_EQ(final.formattedString, *microphone) << frames << " frames a buffer: " << timed(final);
    }
}

class PocketSphinxFormats : public PocketSphinxRecognition, public testing::WithParamInterface<AudioFormat> {};

TEST_P(PocketSphinxFormats, recognisesSpeechInOtherFormats) {
    const std::string sentence = "can you call me tomorrow morning";
    append(*request, speech(folder, sentence, GetParam()));
    request->endAudio();
    const std::shared_ptr<RecognitionTask> task = recognizer()->recognitionTaskWithRequest(request, reports.handler());
    ASSERT_TRUE(runUntil([&] { return reports.over(); }));
    ASSERT_TRUE(reports.errors.empty()) << reports.errors[0].description;
    const std::string& heard = reports.results.back().bestTranscription.formattedString;
    EXPECT_LE(wordErrors(heard, sentence), 1u) << heard;
}

INSTANTIATE_TEST_SUITE_P(Formats, PocketSphinxFormats,
                         testing::Values(AudioFormat{44100, 2}, AudioFormat{8000, 1}, AudioFormat{48000, 1}),
                         [](const testing::TestParamInfo<AudioFormat>& format) {
                             return std::to_string(static_cast<int>(format.param.sampleRate)) + "Hz" +
                                    std::to_string(format.param.channelCount) + "ch";
                         });

TEST_F(PocketSphinxRecognition, silenceEndsWithAnEmptyFinalResult) {
    append(*request, soxRecording(folder, "-n", {16000, 1}, "synth 2 sine 0 vol 0"));
    request->endAudio();
    const std::shared_ptr<RecognitionTask> task = recognizer()->recognitionTaskWithRequest(request, reports.handler());
    ASSERT_TRUE(runUntil([&] { return reports.over(); }));
    EXPECT_TRUE(reports.errors.empty());
    ASSERT_EQ(reports.results.size(), 1u);
    EXPECT_TRUE(reports.results[0].isFinal);
    EXPECT_EQ(reports.results[0].bestTranscription, Transcription{});
}

TEST_F(PocketSphinxRecognition, noiseEndsLikeAnyOtherAudio) {
    append(*request, soxRecording(folder, "-n", {44100, 2}, "synth 4 whitenoise vol 0.5"));
    request->endAudio();
    const std::shared_ptr<RecognitionTask> task = recognizer()->recognitionTaskWithRequest(request, reports.handler());
    ASSERT_TRUE(runUntil([&] { return reports.over(); }));
    EXPECT_TRUE(reports.errors.empty());
    EXPECT_TRUE(reports.results.back().isFinal);
}

TEST_F(PocketSphinxRecognition, audioWithoutChannelsIsAnError) {
    request->appendAudioPCMBuffer({AudioFormat{16000, 0}, std::vector<std::int16_t>(1024)});
    const std::shared_ptr<RecognitionTask> task = recognizer()->recognitionTaskWithRequest(request, reports.handler());
    ASSERT_TRUE(runUntil([&] { return reports.over(); }));
    ASSERT_EQ(reports.errors.size(), 1u);
    EXPECT_NE(reports.errors[0].description.find("unsupported audio format"), std::string::npos);
    EXPECT_TRUE(reports.results.empty());
}

// Results already on their way when the task is cancelled are dropped too.
TEST_F(PocketSphinxRecognition, cancelledTaskCallsNoMore) {
    append(*request, speech(folder, "the children are walking to school", {16000, 1}));
    const std::shared_ptr<RecognitionTask> task = recognizer()->recognitionTaskWithRequest(request, reports.handler());
    ASSERT_TRUE(runUntil([&] { return !reports.results.empty(); }));
    QThread::msleep(300);  // more results get posted meanwhile
    task->cancel();
    EXPECT_EQ(request->queuedFrames(), 0u);  // the audio it had not read yet goes with it
    const std::size_t reported = reports.results.size();
    spin(1.0);
    EXPECT_EQ(reports.results.size(), reported);
    EXPECT_FALSE(reports.over());
}

TEST_F(PocketSphinxRecognition, droppingTaskAndRecognizerWhileRunningIsSafe) {
    append(*request, speech(folder, "turn left at the big red house", {16000, 1}));
    {
        std::shared_ptr<SpeechRecognizer> dropped = recognizer();
        std::shared_ptr<RecognitionTask> task = dropped->recognitionTaskWithRequest(request, reports.handler());
        dropped.reset();
        QThread::msleep(200);
    }
    spin(0.5);
    EXPECT_TRUE(reports.results.empty());
    EXPECT_TRUE(reports.errors.empty());
}

}  // namespace
}  // namespace partsong
