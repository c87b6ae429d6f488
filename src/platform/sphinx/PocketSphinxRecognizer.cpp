#include "platform/sphinx/PocketSphinxRecognizer.h"

#include <pocketsphinx.h>

#include <QCoreApplication>
#include <QLocale>
#include <QMetaObject>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "audio/AudioConverter.h"
#include "input/GrowingTranscription.h"
#include "input/RecognitionRequest.h"
#include "input/SpeechLocale.h"
#include "input/SpeechTranscript.h"
#include "platform/sphinx/SphinxDecoderPool.h"

namespace partsong {
namespace {

// The acoustic model's rate: every buffer is brought to it.
constexpr int kDecoderRate = 16000;
// One frame of the decoder's front end (10 ms): audio is fed in steps of it,
// and the voice activity detector looked at after each.
constexpr std::size_t kStepSamples = kDecoderRate / 100;
// How long the worker waits for audio before looking whether it is cancelled;
// cancel() wakes it at once anyway.
constexpr std::chrono::milliseconds kAudioWait(100);

// What a task's worker and the results it posted share.
struct TaskState {
    std::shared_ptr<RecognitionRequest> request;
    RecognitionResultHandler handler;
    // Set by cancel() on the main thread: the worker stops, and results
    // already on their way are dropped.
    std::atomic<bool> cancelled{false};
};

void deliver(const std::shared_ptr<TaskState>& state, std::optional<SpeechRecognitionResult> result,
             std::optional<SpeechError> error) {
    // A final result or an error is the task's last report: from then on it
    // reads nothing, so audio still coming must not pile up in its request.
    if (state->request && (error || (result && result->isFinal))) state->request->endReading();
    QCoreApplication* application = QCoreApplication::instance();
    if (!application) return;
    QMetaObject::invokeMethod(
        application,
        [state, result = std::move(result), error = std::move(error)] {
            if (!state->cancelled) state->handler(result, error);
        },
        Qt::QueuedConnection);
}

void deliverError(const std::shared_ptr<TaskState>& state, std::string description) {
    deliver(state, std::nullopt, SpeechError{std::move(description)});
}

bool supported(const AudioFormat& format) {
    return format.channelCount >= 1 && format.channelCount <= 32 && format.sampleRate >= 1000 &&
           format.sampleRate <= 768000;
}

std::string describe(const AudioFormat& format) {
    return std::to_string(format.channelCount) + " channels at " + std::to_string(std::lround(format.sampleRate)) +
           " Hz";
}

// The decoder's best words so far, or of the utterance just ended.
Transcription currentTranscription(ps_decoder_t* decoder) {
    std::vector<DecodedWord> words;
    for (ps_seg_t* segment = ps_seg_iter(decoder); segment; segment = ps_seg_next(segment)) {
        DecodedWord word;
        word.word = ps_seg_word(segment);
        ps_seg_frames(segment, &word.firstFrame, &word.lastFrame);
        words.push_back(std::move(word));
    }
    return transcriptionOf(words);
}

// One task's decoding, on its worker thread: audio in, results posted.
class Decoding {
public:
    Decoding(std::shared_ptr<TaskState> state, SphinxDecoderPool::Lease& lease)
        : state_(std::move(state)), decoder_(lease.decoder()), lease_(lease) {}

    void run() {
        if (ps_start_utt(decoder_) < 0) return deliverError(state_, "the speech decoder could not start");
        lease_.setInUtterance(true);
        while (!state_->cancelled) {
            const RecognitionRequest::Taken taken = state_->request->takeBuffers(kAudioWait);
            for (const AudioPCMBuffer& buffer : taken.buffers) {
                if (state_->cancelled) return;
                if (!supported(buffer.format))
                    return deliverError(state_, "unsupported audio format: " + describe(buffer.format));
                if (!converter_ || buffer.format != format_) {
                    if (converter_) converter_->flush(pcm_);
                    converter_.emplace(buffer.format, kDecoderRate);
                    format_ = buffer.format;
                }
                converter_->convert(buffer.samples, pcm_);
                const Fed fed = feed();
                if (fed == Fed::failed) return;
                reportProgress();
                if (fed == Fed::utteranceEnded) return finish();
            }
            if (taken.ended) {
                if (converter_) converter_->flush(pcm_);
                if (feed() == Fed::failed) return;
                return finish();
            }
        }
    }

private:
    enum class Fed { more, utteranceEnded, failed };

    // Feeds the converted audio one decoder frame at a time and stops at the
    // frame where the silence after speech ends the utterance; the rest of
    // it belongs after the utterance and goes. Looking at the detector only
    // at the end of each buffer would end the utterance wherever the buffer
    // happens to end: late, with the next words in it, when the audio comes
    // in bursts or the decoder has fallen behind.
    Fed feed() {
        Fed fed = Fed::more;
        for (std::size_t first = 0; first < pcm_.size() && fed == Fed::more; first += kStepSamples) {
            const std::size_t count = std::min(kStepSamples, pcm_.size() - first);
            if (ps_process_raw(decoder_, pcm_.data() + first, count, FALSE, FALSE) < 0) {
                deliverError(state_, "the speech decoder failed");
                fed = Fed::failed;
                break;
            }
            fedSamples_ += count;
            const bool inSpeech = ps_get_in_speech(decoder_) != 0;
            if (heardSpeech_ && !inSpeech) fed = Fed::utteranceEnded;
            heardSpeech_ = heardSpeech_ || inSpeech;
        }
        pcm_.clear();
        return fed;
    }

    // Passes on the words of the best guess that have settled.
    void reportProgress() {
        // The hypothesis is cheap to ask for; the segments only when it changed.
        const char* hypothesis = ps_get_hyp(decoder_, nullptr);
        const std::string text = hypothesis ? hypothesis : "";
        if (text != hypothesis_) {
            hypothesis_ = text;
            guess_ = currentTranscription(decoder_);
        }
        const double heard = static_cast<double>(fedSamples_) / kDecoderRate;
        for (SpeechRecognitionResult& result : growing_.update(guess_, heard))
            deliver(state_, std::move(result), std::nullopt);
    }

    void finish() {
        const int ended = ps_end_utt(decoder_);
        lease_.setInUtterance(false);
        if (ended < 0) return deliverError(state_, "the speech decoder failed");
        const Transcription transcription = currentTranscription(decoder_);
        if (!transcription.segments.empty()) lease_.keepChannel();
        for (SpeechRecognitionResult& result : growing_.finish(transcription))
            deliver(state_, std::move(result), std::nullopt);
    }

    std::shared_ptr<TaskState> state_;
    ps_decoder_t* decoder_;
    SphinxDecoderPool::Lease& lease_;
    std::optional<AudioConverter> converter_;
    AudioFormat format_;
    std::vector<std::int16_t> pcm_;
    bool heardSpeech_ = false;
    std::size_t fedSamples_ = 0;
    std::string hypothesis_;
    Transcription guess_;
    GrowingTranscription growing_;
};

void decode(const std::shared_ptr<TaskState>& state, const std::shared_ptr<SphinxDecoderPool>& decoders) {
    if (!state->request) return deliverError(state, "no audio to recognise");
    std::string error;
    const std::unique_ptr<SphinxDecoderPool::Lease> lease = decoders->borrow(state->cancelled, error);
    if (!lease) {
        if (!state->cancelled) deliverError(state, error);
        return;
    }
    Decoding(state, *lease).run();
}

class PocketSphinxTask final : public RecognitionTask {
public:
    PocketSphinxTask(std::shared_ptr<TaskState> state, std::shared_ptr<SphinxDecoderPool> decoders)
        : state_(std::move(state)),
          worker_([state = state_, decoders = std::move(decoders)] { decode(state, decoders); }) {}
    ~PocketSphinxTask() override { cancel(); }
    PocketSphinxTask(const PocketSphinxTask&) = delete;
    PocketSphinxTask& operator=(const PocketSphinxTask&) = delete;

    void cancel() override {
        state_->cancelled = true;
        if (state_->request) state_->request->interrupt();
        if (worker_.joinable()) worker_.join();
        if (state_->request) state_->request->endReading();
    }

private:
    std::shared_ptr<TaskState> state_;
    std::thread worker_;
};

}  // namespace

PocketSphinxRecognizer::PocketSphinxRecognizer(std::shared_ptr<SphinxDecoderPool> decoders)
    : decoders_(std::move(decoders)) {}

bool PocketSphinxRecognizer::isAvailable() const { return !decoders_->loadFailed(); }

std::shared_ptr<RecognitionTask> PocketSphinxRecognizer::recognitionTaskWithRequest(
    std::shared_ptr<RecognitionRequest> request, RecognitionResultHandler handler) {
    auto state = std::make_shared<TaskState>();
    state->request = std::move(request);
    state->handler = std::move(handler);
    return std::make_shared<PocketSphinxTask>(std::move(state), decoders_);
}

std::string PocketSphinxRecognizerFactory::unavailableReason(const std::string& locale) {
    if (languageOfLocale(locale) != "en") return "no speech model for the language of \"" + locale + "\"";
    std::string problem;
    findSpeechModel(speechModelDirectory(), problem);
    return problem;
}

std::shared_ptr<SpeechRecognizer> PocketSphinxRecognizerFactory::recognizerForLocale(const std::string& locale) {
    if (languageOfLocale(locale) != "en") return nullptr;
    std::string problem;
    const std::optional<SpeechModel> model = findSpeechModel(speechModelDirectory(), problem);
    if (!model) return nullptr;
    return std::make_shared<PocketSphinxRecognizer>(SphinxDecoderPool::forModel(*model));
}

std::shared_ptr<SpeechRecognizer> PocketSphinxRecognizerFactory::recognizerForDefaultLanguage() {
    std::string locale = localeFromEnvironment(std::getenv("LANGUAGE"), std::getenv("LC_ALL"),
                                               std::getenv("LC_MESSAGES"), std::getenv("LANG"));
    if (locale.empty()) locale = QLocale::system().name().toStdString();
    if (std::shared_ptr<SpeechRecognizer> recognizer = recognizerForLocale(locale)) return recognizer;
    return recognizerForLocale("en-US");
}

}  // namespace partsong
