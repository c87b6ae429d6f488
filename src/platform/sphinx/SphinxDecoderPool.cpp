#include "platform/sphinx/SphinxDecoderPool.h"

#include <fcntl.h>
#include <pocketsphinx.h>
#include <poll.h>
#include <sphinxbase/cmn.h>
#include <sphinxbase/err.h>
#include <sphinxbase/feat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <map>

namespace partsong {
namespace {

constexpr const char* kDefaultModelDirectory = "/usr/share/pocketsphinx/model/en-us";

// Decoder options beyond the model's own. The voice activity detector ends
// an utterance after 0.8 s of silence instead of 0.5 s, so that a short
// pause between words does not end a dictation.
constexpr const char* kPostSpeechFrames = "80";

std::string modelError(const SpeechModel& model) {
    return "the speech model in " + std::filesystem::path(model.acousticModel).parent_path().string() +
           " could not be loaded";
}

// In a child process: ends it at the library's first fatal error, before the
// library's own exit() would run the parent's exit handlers in the child.
void exitOnFatal(void*, err_lvl_t level, const char*, ...) {
    if (level == ERR_FATAL) _exit(1);
}

// PocketSphinx ends the whole process, instead of failing, when a file of
// the acoustic model is damaged, and may crash on one. So a child process
// loads the acoustic model alone first (some 20 ms) and says through a pipe
// whether it could; if it dies, so be it. The language model and the
// dictionary fail without harm.
bool acousticModelLoads(const std::string& folder) {
    // Only a child that is stuck (a model file that is a pipe nobody writes,
    // a dead network mount) should run out of this. A busy or slow machine
    // can take many seconds over a load that takes 20 ms on an idle one, and
    // a model judged damaged for that would leave dictation off until the
    // app is started again; 10 s proved too short under a sanitizer build.
    constexpr int kPatienceMs = 60000;
    int verdict[2];
    if (pipe2(verdict, O_CLOEXEC) != 0) return true;  // no probe to be had; trust the files
    const pid_t child = fork();
    if (child < 0) {
        close(verdict[0]);
        close(verdict[1]);
        return true;
    }
    if (child == 0) {
        close(verdict[0]);
        err_set_logfp(nullptr);
        err_set_callback(exitOnFatal, nullptr);
        cmd_ln_t* config = cmd_ln_init(nullptr, ps_args(), TRUE, "-hmm", folder.c_str(), nullptr);
        const char loaded = config && ps_init(config) ? 1 : 0;
        _exit(write(verdict[1], &loaded, 1) == 1 ? 0 : 1);
    }
    close(verdict[1]);
    pollfd wait{verdict[0], POLLIN, 0};
    char loaded = 0;
    int ready;
    while ((ready = poll(&wait, 1, kPatienceMs)) < 0 && errno == EINTR) {
    }
    if (ready <= 0 || read(verdict[0], &loaded, 1) != 1) loaded = 0;  // hung, or died before saying
    close(verdict[0]);
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    return loaded == 1;
}

}  // namespace

std::string speechModelDirectory() {
    const char* directory = std::getenv("PARTSONG_SPEECH_MODEL_DIR");
    return directory && *directory ? directory : kDefaultModelDirectory;
}

std::optional<SpeechModel> findSpeechModel(const std::string& directory, std::string& problem) {
    namespace fs = std::filesystem;
    const fs::path root(directory);
    SpeechModel model{(root / "en-us").string(), (root / "en-us.lm.bin").string(),
                      (root / "cmudict-en-us.dict").string()};
    std::error_code error;
    for (const char* file : {"en-us/mdef", "en-us/means", "en-us/variances", "en-us/transition_matrices",
                             "en-us.lm.bin", "cmudict-en-us.dict"}) {
        if (!fs::is_regular_file(root / file, error)) {
            problem = "no English speech model in " + directory + " (" + file + " is missing)";
            return std::nullopt;
        }
    }
    return model;
}

std::shared_ptr<SphinxDecoderPool> SphinxDecoderPool::forModel(const SpeechModel& model) {
    static std::mutex mutex;
    static std::map<std::string, std::shared_ptr<SphinxDecoderPool>> pools;
    std::lock_guard lock(mutex);
    std::shared_ptr<SphinxDecoderPool>& pool =
        pools[model.acousticModel + '\n' + model.languageModel + '\n' + model.dictionary];
    if (!pool) pool = std::make_shared<SphinxDecoderPool>(model);
    return pool;
}

SphinxDecoderPool::SphinxDecoderPool(SpeechModel model) : model_(std::move(model)) {}

// Called with mutex_ held.
void SphinxDecoderPool::startLoading() {
    if (loader_.joinable()) return;
    loader_ = std::thread([this] {
        ps_decoder_s* decoder = acousticModelLoads(model_.acousticModel) ? load() : nullptr;
        std::lock_guard lock(mutex_);
        if (decoder) {
            if (const cmn_t* mean = ps_get_feat(decoder)->cmn_struct)
                channelMean_.assign(mean->cmn_mean, mean->cmn_mean + mean->veclen);
            decoders_.push_back(decoder);
            idle_.push_back({decoder, false});
            state_ = State::ready;
        } else {
            state_ = State::failed;
        }
        settled_.notify_all();
    });
}

SphinxDecoderPool::~SphinxDecoderPool() {
    if (loader_.joinable()) loader_.join();
    for (ps_decoder_s* decoder : decoders_) ps_free(decoder);
}

bool SphinxDecoderPool::loadFailed() const {
    std::lock_guard lock(mutex_);
    return state_ == State::failed;
}

ps_decoder_s* SphinxDecoderPool::load() {
    // The library's globals (its log, its option parser) are not made for
    // several threads at once.
    static std::mutex loading;
    std::lock_guard lock(loading);
    // Its log is a running commentary on stderr; failures reach the user as
    // errors of their own.
    err_set_logfp(nullptr);
    cmd_ln_t* config =
        cmd_ln_init(nullptr, ps_args(), TRUE, "-hmm", model_.acousticModel.c_str(), "-lm", model_.languageModel.c_str(),
                    "-dict", model_.dictionary.c_str(), "-vad_postspeech", kPostSpeechFrames, nullptr);
    if (!config) return nullptr;
    ps_decoder_t* decoder = ps_init(config);
    cmd_ln_free_r(config);
    return decoder;
}

std::unique_ptr<SphinxDecoderPool::Lease> SphinxDecoderPool::borrow(const std::atomic<bool>& stop, std::string& error) {
    std::unique_lock lock(mutex_);
    startLoading();
    // Polled, so that a cancelled task does not sit out the load.
    while (state_ == State::loading) {
        if (stop) return nullptr;
        settled_.wait_for(lock, std::chrono::milliseconds(20));
    }
    if (state_ == State::failed) {
        error = modelError(model_);
        return nullptr;
    }
    Idle lent{nullptr, false};
    if (!idle_.empty()) {
        lent = idle_.back();
        idle_.pop_back();
    }
    lock.unlock();
    if (!lent.decoder) {
        lent.decoder = load();
        if (!lent.decoder) {
            error = modelError(model_);
            return nullptr;
        }
        lock.lock();
        decoders_.push_back(lent.decoder);
        lock.unlock();
    }
    if (lent.inUtterance) ps_end_utt(lent.decoder);
    // A new stream, so that times count from the task's first sample and the
    // noise level is learnt afresh; and the cepstral mean of the last speech
    // heard, so that a task that heard only noise or digital silence does
    // not skew the next one.
    if (ps_start_stream(lent.decoder) < 0) {
        giveBack(lent.decoder, false);
        error = "the speech decoder could not start";
        return nullptr;
    }
    lock.lock();
    cmn_t* mean = ps_get_feat(lent.decoder)->cmn_struct;
    if (mean && static_cast<std::size_t>(mean->veclen) == channelMean_.size()) cmn_live_set(mean, channelMean_.data());
    lock.unlock();
    return std::make_unique<Lease>(*this, lent.decoder);
}

void SphinxDecoderPool::giveBack(ps_decoder_s* decoder, bool inUtterance) {
    std::lock_guard lock(mutex_);
    idle_.push_back({decoder, inUtterance});
}

SphinxDecoderPool::Lease::~Lease() { pool_.giveBack(decoder_, inUtterance_); }

void SphinxDecoderPool::Lease::keepChannel() {
    const cmn_t* mean = ps_get_feat(decoder_)->cmn_struct;
    std::lock_guard lock(pool_.mutex_);
    if (mean && static_cast<std::size_t>(mean->veclen) == pool_.channelMean_.size())
        pool_.channelMean_.assign(mean->cmn_mean, mean->cmn_mean + mean->veclen);
}

}  // namespace partsong
