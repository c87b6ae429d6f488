#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

struct Mix_Chunk;

namespace partsong {

// Plays committed to start at a time of their own, each waiting for the
// output buffer nearest its time. The main thread holds and takes back
// starts; SDL's audio thread starts them as it mixes, so every member takes
// the lock.
//
// A play started between two buffers sounds from the next one; one started
// by the audio thread right after mixing a buffer sounds from the buffer
// after it. Either way a start is due once its time falls before the middle
// of the earliest buffer it can still reach, whose mixing is taken to come
// one buffer's length after the last.
class StartQueue {
public:
    using Clock = std::chrono::steady_clock;
    using PlayId = std::uint64_t;

    struct Start {
        Clock::time_point time;
        PlayId play = 0;
        int channel = -1;  // held for the play from its commitment on
        Mix_Chunk* chunk = nullptr;
    };

    // Keeps `start` for the audio thread; false, keeping nothing, when it is
    // due already and the caller is to start it at once.
    bool hold(const Start& start);
    // The held start of `play`, no longer held; null if it is not held.
    std::optional<Start> take(PlayId play);
    bool holds(PlayId play) const;
    // Drops every held start.
    void clear();

    // From the audio thread, right after mixing a buffer of `length` at
    // `now`: passes each start now due to `begin`, earliest first, and
    // holds it no more. `begin` runs under the lock, so that a start is
    // either still held or already begun whenever the main thread looks.
    template <class Begin>
    void startDue(Clock::time_point now, Clock::duration length, Begin&& begin) {
        const std::lock_guard lock(mutex);
        lastMixed = now;
        bufferLength = length;
        const auto due =
            std::find_if(held.begin(), held.end(), [this](const Start& start) { return !isDue(start.time); });
        for (auto start = held.begin(); start != due; ++start) begin(*start);
        held.erase(held.begin(), due);  // no allocation on the audio thread
    }

private:
    bool isDue(Clock::time_point time) const;

    mutable std::mutex mutex;
    std::vector<Start> held;      // by time, then in the order held
    Clock::time_point lastMixed;  // none yet: nothing is due before the first buffer
    Clock::duration bufferLength{};
};

}  // namespace partsong
