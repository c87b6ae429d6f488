#pragma once

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

struct ps_decoder_s;

namespace partsong {

// The files of a PocketSphinx model for US English, laid out as the Debian
// package pocketsphinx-en-us installs them.
struct SpeechModel {
    std::string acousticModel;  // a folder
    std::string languageModel;
    std::string dictionary;
    friend bool operator==(const SpeechModel&, const SpeechModel&) = default;
};

// Where the English model is looked for: $PARTSONG_SPEECH_MODEL_DIR when set
// and not empty, else the Debian package's folder.
std::string speechModelDirectory();

// The model under `directory`, or nothing with `problem` saying what is missing.
std::optional<SpeechModel> findSpeechModel(const std::string& directory, std::string& problem);

// Decoders for one model, shared by the recognisers of a process. Loading
// one takes about half a second and some 90 MB, so the first is loaded in
// the background when the first task asks for one (a process that never
// dictates never pays for it; the audio of that first task waits in its
// request meanwhile). Tasks borrow decoders and give them back; another one
// is loaded only while several tasks run at once.
class SphinxDecoderPool {
public:
    // The process's pool for `model`, made on first use.
    static std::shared_ptr<SphinxDecoderPool> forModel(const SpeechModel& model);

    explicit SphinxDecoderPool(SpeechModel model);
    ~SphinxDecoderPool();
    SphinxDecoderPool(const SphinxDecoderPool&) = delete;
    SphinxDecoderPool& operator=(const SphinxDecoderPool&) = delete;

    // True once loading the model has failed; it is not tried again.
    bool loadFailed() const;

    // A borrowed decoder, given back when the lease ends.
    class Lease {
    public:
        Lease(SphinxDecoderPool& pool, ps_decoder_s* decoder) : pool_(pool), decoder_(decoder) {}
        ~Lease();
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        ps_decoder_s* decoder() const { return decoder_; }
        // Whether an utterance is open: one left open is ended before the
        // decoder is lent again, so that a cancelled task need not wait for it.
        void setInUtterance(bool open) { inUtterance_ = open; }
        // The utterance just ended was speech: what the decoder learnt of the
        // channel from it serves the tasks after it.
        void keepChannel();

    private:
        SphinxDecoderPool& pool_;
        ps_decoder_s* decoder_;
        bool inUtterance_ = false;
    };

    // A decoder between utterances, once the model is loaded, starting a new
    // stream: times of its segments count from the first sample it gets after
    // this. Null when
    // loading failed (with `error` saying so) or when `stop` turned true while
    // waiting for the load.
    std::unique_ptr<Lease> borrow(const std::atomic<bool>& stop, std::string& error);

private:
    struct Idle {
        ps_decoder_s* decoder;
        bool inUtterance;
    };
    void startLoading();
    ps_decoder_s* load();
    void giveBack(ps_decoder_s* decoder, bool inUtterance);

    const SpeechModel model_;
    mutable std::mutex mutex_;
    std::condition_variable settled_;
    enum class State { loading, ready, failed } state_ = State::loading;
    std::vector<Idle> idle_;
    std::vector<ps_decoder_s*> decoders_;  // every one loaded, to free at the end
    std::vector<float> channelMean_;       // the cepstral mean a task starts from
    std::thread loader_;
};

}  // namespace partsong
