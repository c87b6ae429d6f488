#include "platform/SdlPlayerFactory.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <QMetaObject>
#include <QObject>

#include <atomic>
#include <unordered_map>
#include <utility>

#include "platform/ChannelTable.h"
#include "platform/SdlChunkCache.h"

namespace partsong {

class SdlPlayer;

// Lives on the main thread, where SDL's audio thread posts to it to have the
// ended plays reported.
class FinishReceiver final : public QObject {
public:
    void deliver();

    SdlMixer* mixer = nullptr;  // null once the mixer is gone
    bool delivering = false;
};

// The open mixer: its channels, the plays on them and the decoded sounds.
// Shared by the factory and its players, so that a player outliving the
// factory finds it closed rather than gone. Main thread only, except
// channelFinished().
class SdlMixer final : public std::enable_shared_from_this<SdlMixer> {
public:
    using PlayId = ChannelTable::PlayId;

    static std::shared_ptr<SdlMixer> open(std::string& error);
    ~SdlMixer();
    SdlMixer(const SdlMixer&) = delete;
    SdlMixer& operator=(const SdlMixer&) = delete;

    void close();
    bool isOpen() const { return opened; }

    // Starts `chunk` on a channel of its own; 0 when it could not start.
    PlayId start(Mix_Chunk* chunk, SdlPlayer* player, int& channel);
    // Forgets a play without a report, and silences it if it still sounds.
    void cancel(PlayId play, int channel);

    // From the audio thread, or from within a halt on the main thread.
    void channelFinished(int channel);
    void reportFinished();

    SdlChunkCache chunks;
    int rate = 0;
    int outputChannels = 0;

private:
    SdlMixer();

    bool opened = false;
    ChannelTable table;
    std::unordered_map<PlayId, SdlPlayer*> playing;
    PlayId lastPlay = 0;
    FinishReceiver* receiver;
};

class SdlPlayer final : public Player {
public:
    SdlPlayer(std::shared_ptr<SdlMixer> owner, std::shared_ptr<Mix_Chunk> sound)
        : mixer(std::move(owner)), chunk(std::move(sound)) {}
    ~SdlPlayer() override {
        // Before the chunk goes: SDL_mixer drops a freed chunk's play without
        // reporting its end, which would leave the channel held for good.
        if (current != 0) mixer->cancel(current, channel);
    }
    SdlPlayer(const SdlPlayer&) = delete;
    SdlPlayer& operator=(const SdlPlayer&) = delete;

    // Until the end has been reported on the main thread, so that a player is
    // never seen idle before its delegate hears of it.
    bool isPlaying() const override { return current != 0; }
    void prepareToPlay() override {}  // decoded when made
    bool play() override {
        if (current != 0) {
            mixer->cancel(current, channel);  // a restart is not an end
            ended();
        }
        if (!mixer->isOpen()) return false;
        current = mixer->start(chunk.get(), this, channel);
        return current != 0;
    }
    void ended() {
        current = 0;
        channel = -1;
    }

private:
    std::shared_ptr<SdlMixer> mixer;
    std::shared_ptr<Mix_Chunk> chunk;
    SdlMixer::PlayId current = 0;
    int channel = -1;
};

namespace {

constexpr int kFirstChannels = 16;

// SDL_mixer's end-of-play callback carries no user data, hence one mixer at
// a time, found here.
std::atomic<SdlMixer*> activeMixer{nullptr};

void SDLCALL onChannelFinished(int channel) {
    if (SdlMixer* mixer = activeMixer.load(std::memory_order_acquire)) mixer->channelFinished(channel);
}

std::string openError(const char* reason) { return std::string("cannot open the sound output: ") + reason; }

}  // namespace

void FinishReceiver::deliver() {
    if (!mixer) return;
    // A delegate may drop the last owner of the mixer; it must end after the
    // reports, and then leave this object, still busy here, to be deleted later.
    auto keep = mixer->shared_from_this();
    delivering = true;
    keep->reportFinished();
    keep.reset();
    delivering = false;
}

SdlMixer::SdlMixer() : table(0), receiver(new FinishReceiver) { receiver->mixer = this; }

SdlMixer::~SdlMixer() {
    close();
    receiver->mixer = nullptr;
    if (receiver->delivering)
        receiver->deleteLater();
    else
        delete receiver;  // takes its pending posts with it
}

std::shared_ptr<SdlMixer> SdlMixer::open(std::string& error) {
    if (activeMixer.load() != nullptr) {
        error = openError("it is already open");
        return nullptr;
    }
    // By default SDL plays whatever part of a cut-off WAV it can read; a
    // damaged sound file must fail instead.
    SDL_SetHint(SDL_HINT_WAVE_TRUNCATION, "strict");
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "partsong");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = openError(SDL_GetError());
        return nullptr;
    }
    if (Mix_OpenAudio(SdlPlayerFactory::kSampleRate, AUDIO_S16SYS, 2, SdlPlayerFactory::kBufferFrames) != 0) {
        error = openError(Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }

    std::shared_ptr<SdlMixer> mixer(new SdlMixer);
    Uint16 format = 0;
    Mix_QuerySpec(&mixer->rate, &format, &mixer->outputChannels);
    mixer->table.grow(Mix_AllocateChannels(kFirstChannels));
    mixer->opened = true;
    activeMixer.store(mixer.get(), std::memory_order_release);
    Mix_ChannelFinished(&onChannelFinished);
    return mixer;
}

void SdlMixer::close() {
    if (!opened) return;
    opened = false;
    // Returns once no callback is running: SDL_mixer sets it under the audio lock.
    Mix_ChannelFinished(nullptr);
    activeMixer.store(nullptr, std::memory_order_release);
    Mix_HaltChannel(-1);
    for (const auto& [play, player] : playing) player->ended();
    playing.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

SdlMixer::PlayId SdlMixer::start(Mix_Chunk* chunk, SdlPlayer* player, int& channel) {
    const PlayId play = ++lastPlay;
    // The channel is ours before the sound starts, so that even an end
    // reported before Mix_PlayChannel returns finds its play.
    int claimed = table.claim(play);
    if (claimed < 0) {
        // The mixer first: the table must never name a channel it lacks.
        table.grow(Mix_AllocateChannels(2 * table.size()));
        claimed = table.claim(play);
        if (claimed < 0) return 0;
    }
    if (Mix_PlayChannel(claimed, chunk, 0) != claimed) {
        table.release(claimed);
        return 0;
    }
    playing.emplace(play, player);
    channel = claimed;
    return play;
}

void SdlMixer::cancel(PlayId play, int channel) {
    playing.erase(play);
    // A play that ended but is not yet reported has freed its channel, which
    // may already carry another player's sound.
    if (opened && table.holds(channel, play)) Mix_HaltChannel(channel);
}

void SdlMixer::channelFinished(int channel) {
    if (table.finish(channel))
        QMetaObject::invokeMethod(receiver, [to = receiver] { to->deliver(); }, Qt::QueuedConnection);
}

void SdlMixer::reportFinished() {
    for (const PlayId play : table.takeFinished()) {
        // Gone when cancelled, or when an earlier report's delegate destroyed it.
        const auto found = playing.find(play);
        if (found == playing.end()) continue;
        SdlPlayer* player = found->second;
        playing.erase(found);
        player->ended();
        if (PlayerDelegate* delegate = player->delegate()) delegate->audioPlayerDidFinishPlaying(player, true);
    }
}

SdlPlayerFactory::SdlPlayerFactory(std::shared_ptr<SdlMixer> opened) : mixer(std::move(opened)) {}

SdlPlayerFactory::~SdlPlayerFactory() { mixer->close(); }

std::unique_ptr<SdlPlayerFactory> SdlPlayerFactory::open(std::string& error) {
    auto mixer = SdlMixer::open(error);
    if (!mixer) return nullptr;
    return std::unique_ptr<SdlPlayerFactory>(new SdlPlayerFactory(std::move(mixer)));
}

PlayerFactory::Made SdlPlayerFactory::makePlayer(const std::string& path) {
    auto loaded = mixer->chunks.load(path);
    if (!loaded.chunk) return {nullptr, std::move(loaded.error)};
    return {std::make_shared<SdlPlayer>(mixer, std::move(loaded.chunk)), {}};
}

int SdlPlayerFactory::sampleRate() const { return mixer->rate; }

int SdlPlayerFactory::outputChannels() const { return mixer->outputChannels; }

}  // namespace partsong
