#include "platform/sdl/SdlPlayerFactory.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <QMetaObject>
#include <QObject>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <optional>
#include <span>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "audio/Limiter.h"
#include "platform/sdl/ChannelTable.h"
#include "platform/sdl/SdlSoundCache.h"
#include "platform/sdl/StartQueue.h"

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

// The open mixer: its channels, the plays on them, the starts waiting for
// their time and the decoded sounds. Shared by the factory and its players,
// so that a player outliving the factory finds it closed rather than gone.
// Main thread only, except channelFinished() and startDue().
class SdlMixer final : public std::enable_shared_from_this<SdlMixer> {
public:
    using PlayId = ChannelTable::PlayId;
    using Clock = StartQueue::Clock;

    static std::shared_ptr<SdlMixer> open(std::string& error);
    ~SdlMixer();
    SdlMixer(const SdlMixer&) = delete;
    SdlMixer& operator=(const SdlMixer&) = delete;

    void close();
    bool isOpen() const { return opened; }

    // Starts `sound` on a channel of its own, at once or, given a time, at
    // that time within the buffer that holds it; 0 when it could not start.
    // `chunk` is the play's, filled as it starts; it and the channel are the
    // play's from here on, even while its start waits.
    PlayId start(const MixerSound& sound, Mix_Chunk& chunk, SdlPlayer* player, int& channel,
                 std::optional<Clock::time_point> time = {});
    // Forgets a play without a report: silences it if it still sounds, and
    // drops its start if that still waits.
    void cancel(PlayId play, int channel);
    // Drops the start of `play` if it still waits, which ends the play
    // unsuccessfully, reported as any end.
    void takeBack(PlayId play);
    bool isWaiting(PlayId play) const { return starts.holds(play); }

    // From the audio thread, or from within a halt or a take-back on the
    // main thread.
    void channelFinished(int channel);
    void reportFinished();
    // From the audio thread, as a buffer of `bytes` begins.
    void startDue(int bytes);

    SdlSoundCache sounds;
    int rate = 0;
    int outputChannels = 0;

private:
    SdlMixer();
    // Starts the play on its channel, sounding `frames` into the buffer it
    // first sounds in.
    bool begin(const StartQueue::Start& start, long long frames);

    bool opened = false;
    int bytesPerFrame = 0;
    std::optional<PeakLimiter> limiter;  // the audio thread's, from open to close
    ChannelTable table;
    StartQueue starts;
    std::unordered_map<PlayId, SdlPlayer*> playing;
    std::unordered_set<PlayId> takenBack;  // ended before they sounded, until reported
    PlayId lastPlay = 0;
    FinishReceiver* receiver;
};

// A start waiting on the mixer for its time.
class SdlWaitingStart final : public Timer {
public:
    SdlWaitingStart(std::weak_ptr<SdlMixer> owner, SdlMixer::PlayId waiting) : mixer(std::move(owner)), play(waiting) {}

    void invalidate() override {
        if (const auto open = mixer.lock()) open->takeBack(play);
    }
    bool isValid() const override {
        const auto open = mixer.lock();
        return open && open->isWaiting(play);
    }

private:
    std::weak_ptr<SdlMixer> mixer;  // a start does not keep the output alive
    SdlMixer::PlayId play;
};

class SdlPlayer final : public Player {
public:
    SdlPlayer(std::shared_ptr<SdlMixer> owner, std::shared_ptr<const MixerSound> decoded)
        : mixer(std::move(owner)), sound(std::move(decoded)) {}
    ~SdlPlayer() override {
        // Before the sound goes, which its play reads until halted.
        if (current != 0) mixer->cancel(current, channel);
    }
    SdlPlayer(const SdlPlayer&) = delete;
    SdlPlayer& operator=(const SdlPlayer&) = delete;

    // From the start's commitment until the end has been reported on the
    // main thread, so that a player is never seen idle before its delegate
    // hears of it.
    bool isPlaying() const override { return current != 0; }
    void prepareToPlay() override {}  // decoded when made
    bool play() override { return begin(std::nullopt); }
    // On the steady clock of deviceCurrentTime().
    std::shared_ptr<Timer> playAtTime(double time) override {
        const auto at = SdlMixer::Clock::time_point(
            std::chrono::duration_cast<SdlMixer::Clock::duration>(std::chrono::duration<double>(time)));
        if (!begin(at)) return nullptr;
        return std::make_shared<SdlWaitingStart>(mixer, current);
    }
    void ended() {
        current = 0;
        channel = -1;
    }

private:
    bool begin(std::optional<SdlMixer::Clock::time_point> time) {
        if (current != 0) {
            mixer->cancel(current, channel);  // a restart is not an end
            ended();
        }
        if (!mixer->isOpen()) return false;
        current = mixer->start(*sound, chunk, this, channel, time);
        return current != 0;
    }

    std::shared_ptr<SdlMixer> mixer;
    std::shared_ptr<const MixerSound> sound;
    Mix_Chunk chunk{};  // the current play's view of the sound; see MixerSound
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

// Runs as each buffer begins, before any channel is mixed into it, under
// SDL's audio lock, which SDL_mixer's calls take again without blocking from
// within. SDL_mixer's hook for music of one's own, which nothing here plays:
// its only hook that comes before the channels, so that a play started in
// it sounds in this very buffer.
void SDLCALL onBufferBegins(void* mixer, Uint8*, int bytes) { static_cast<SdlMixer*>(mixer)->startDue(bytes); }

// Runs on the whole mix of each buffer, before it goes to the device.
void SDLCALL onBufferMixed(int, void* stream, int bytes, void* limiter) {
    static_cast<PeakLimiter*>(limiter)->process(
        std::span<float>(static_cast<float*>(stream), static_cast<std::size_t>(bytes) / sizeof(float)));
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
    // SDL's own SIGINT and SIGTERM handlers turn Ctrl+C and `kill` into quit
    // events that nothing here reads; the app handles the signals itself.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = openError(SDL_GetError());
        return nullptr;
    }
    // Mixed in float: SDL_mixer adds the channels up without saturating, so
    // that the limiter sees the true sum of overlapping notes and can turn
    // it down instead of it being clipped. The device converts at its end.
    if (Mix_OpenAudio(SdlPlayerFactory::kSampleRate, AUDIO_F32SYS, 2, SdlPlayerFactory::kBufferFrames) != 0) {
        error = openError(Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }

    std::shared_ptr<SdlMixer> mixer(new SdlMixer);
    Uint16 format = 0;
    Mix_QuerySpec(&mixer->rate, &format, &mixer->outputChannels);
    mixer->bytesPerFrame = mixer->outputChannels * SDL_AUDIO_BITSIZE(format) / 8;
    mixer->table.grow(Mix_AllocateChannels(kFirstChannels));
    mixer->limiter.emplace(mixer->rate, mixer->outputChannels);
    if (format != AUDIO_F32SYS ||
        Mix_RegisterEffect(MIX_CHANNEL_POST, &onBufferMixed, nullptr, &*mixer->limiter) == 0) {
        error = openError(format != AUDIO_F32SYS ? "no float mix" : Mix_GetError());
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    mixer->opened = true;
    activeMixer.store(mixer.get(), std::memory_order_release);
    Mix_ChannelFinished(&onChannelFinished);
    Mix_HookMusic(&onBufferBegins, mixer.get());
    return mixer;
}

void SdlMixer::close() {
    if (!opened) return;
    opened = false;
    // Each returns once no callback is running: SDL_mixer sets them under
    // the audio lock. No start begins from here on, and no end is reported.
    Mix_HookMusic(nullptr, nullptr);
    Mix_ChannelFinished(nullptr);
    Mix_UnregisterAllEffects(MIX_CHANNEL_POST);
    activeMixer.store(nullptr, std::memory_order_release);
    starts.clear();
    Mix_HaltChannel(-1);
    for (const auto& [play, player] : playing) player->ended();
    playing.clear();
    takenBack.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

SdlMixer::PlayId SdlMixer::start(const MixerSound& sound, Mix_Chunk& chunk, SdlPlayer* player, int& channel,
                                 std::optional<Clock::time_point> time) {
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
    const StartQueue::Start committed{time.value_or(Clock::time_point{}), play, claimed, &sound, &chunk};
    if (time) {
        // Even a time gone by waits: the next buffer is the earliest it can
        // sound in either way.
        starts.hold(committed);
    } else if (!begin(committed, 0)) {
        table.release(claimed);
        return 0;
    }
    playing.emplace(play, player);
    channel = claimed;
    return play;
}

void SdlMixer::cancel(PlayId play, int channel) {
    playing.erase(play);
    takenBack.erase(play);
    if (!opened) return;
    // Not yet begun, and now it never will: the channel was only held.
    if (starts.take(play)) {
        table.release(channel);
        return;
    }
    // A play that ended but is not yet reported has freed its channel, which
    // may already carry another player's sound.
    if (table.holds(channel, play)) Mix_HaltChannel(channel);
}

void SdlMixer::takeBack(PlayId play) {
    const auto start = starts.take(play);
    if (!start) return;
    takenBack.insert(play);
    // As if it had ended: the channel is free, and the end is reported.
    channelFinished(start->channel);
}

void SdlMixer::startDue(int bytes) {
    const int frames = bytes / bytesPerFrame;
    const auto length =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(static_cast<double>(frames) / rate));
    starts.startDue(Clock::now(), length, [this](const StartQueue::Start& start, Clock::duration delay) {
        // The frame the time falls in, counted down rather than rounded: a
        // time a hair before the next buffer stays in this one, and is not
        // played as that buffer's first frame, which a fast output may begin
        // before the time has come.
        const auto into = static_cast<long long>(std::chrono::duration<double>(delay).count() * rate);
        // It cannot fail for a sound decoded for this output, on a channel
        // it holds; should it, the play ended before it began.
        if (!begin(start, into)) channelFinished(start.channel);
    });
}

bool SdlMixer::begin(const StartQueue::Start& start, long long frames) {
    *start.chunk = start.sound->delayedBy(static_cast<int>(std::min<long long>(frames, MixerSound::kLeadFrames)));
    return Mix_PlayChannel(start.channel, start.chunk, 0) == start.channel;
}

void SdlMixer::channelFinished(int channel) {
    if (table.finish(channel))
        QMetaObject::invokeMethod(
            receiver, [to = receiver] { to->deliver(); }, Qt::QueuedConnection);
}

void SdlMixer::reportFinished() {
    for (const PlayId play : table.takeFinished()) {
        const bool sounded = takenBack.erase(play) == 0;
        // Gone when cancelled, or when an earlier report's delegate destroyed it.
        const auto found = playing.find(play);
        if (found == playing.end()) continue;
        SdlPlayer* player = found->second;
        playing.erase(found);
        player->ended();
        if (PlayerDelegate* delegate = player->delegate()) delegate->audioPlayerDidFinishPlaying(player, sounded);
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
    auto loaded = mixer->sounds.load(path);
    if (!loaded.sound) return {nullptr, std::move(loaded.error)};
    return {std::make_shared<SdlPlayer>(mixer, std::move(loaded.sound)), {}};
}

int SdlPlayerFactory::sampleRate() const { return mixer->rate; }

int SdlPlayerFactory::outputChannels() const { return mixer->outputChannels; }

}  // namespace partsong
