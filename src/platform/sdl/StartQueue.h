#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

struct Mix_Chunk;

namespace partsong {

class MixerSound;

// Plays committed to start at a time of their own, each waiting for the
// output buffer that holds its time. The main thread holds and takes back
// starts; SDL's audio thread starts them as it begins each buffer, so every
// member takes the lock.
class StartQueue {
public:
    using Clock = std::chrono::steady_clock;
    using PlayId = std::uint64_t;

    struct Start {
        Clock::time_point time;
        PlayId play = 0;
        int channel = -1;  // held for the play from its commitment on
        const MixerSound* sound = nullptr;
        Mix_Chunk* chunk = nullptr;  // the play's own, which the starter fills
    };

    // Keeps `start` for the audio thread.
    void hold(const Start& start);
    // The held start of `play`, no longer held; null if it is not held.
    std::optional<Start> take(PlayId play);
    bool holds(PlayId play) const;
    // Drops every held start.
    void clear();

    // From the audio thread, about to mix a buffer of `length` that sounds
    // from `now`: passes each start whose time comes before the buffer's end
    // to `begin`, earliest first, with how far into the buffer its time
    // falls (none for a time gone by), and holds it no more. `begin` runs
    // under the lock, so that a start is either still held or already begun
    // whenever the main thread looks.
    template <class Begin>
    void startDue(Clock::time_point now, Clock::duration length, Begin&& begin) {
        const std::lock_guard lock(mutex);
        const auto end = now + length;
        const auto due =
            std::find_if(held.begin(), held.end(), [end](const Start& start) { return start.time >= end; });
        for (auto start = held.begin(); start != due; ++start)
            begin(*start, std::max(Clock::duration::zero(), start->time - now));
        held.erase(held.begin(), due);  // no allocation on the audio thread
    }

private:
    mutable std::mutex mutex;
    std::vector<Start> held;  // by time, then in the order held
};

}  // namespace partsong
