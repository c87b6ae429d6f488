#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

namespace partsong {

// Which play holds each mixer channel, and the plays that ended since the
// main thread last looked. It is the only state SDL's audio thread touches,
// so every member takes the lock. Only the main thread claims channels, so
// a channel it checked with holds() cannot change hands before it acts.
class ChannelTable {
public:
    using PlayId = std::uint64_t;  // 0 is no play

    explicit ChannelTable(int channels);

    int size() const;
    // Adds free channels up to `channels`; never shrinks.
    void grow(int channels);
    // The lowest free channel, now held by `play`; -1 when every one is held.
    // Lowest first keeps the mixer's busy channels packed at the front.
    int claim(PlayId play);
    // Frees a channel whose play never started.
    void release(int channel);
    bool holds(int channel, PlayId play) const;

    // From the audio thread: the channel's play ended, so the channel is free.
    // True when the main thread has to be woken to take the ended plays: once
    // per batch, however many end before it looks.
    bool finish(int channel);
    // The plays that ended, oldest first, each once.
    std::vector<PlayId> takeFinished();

private:
    mutable std::mutex mutex;
    std::vector<PlayId> holders;
    std::vector<PlayId> finished;
    bool wakePending = false;
};

}  // namespace partsong
