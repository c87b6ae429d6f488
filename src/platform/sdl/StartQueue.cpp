/*
 * Keeps the main thread's side of the queue of timed starts: holding in time order, taking one
 * back by its play, asking and clearing, each under the mutex that the audio thread's startDue
 * also takes.
 */
#include "platform/sdl/StartQueue.h"

namespace partsong {

void StartQueue::hold(const Start& start) {
    const std::lock_guard lock(mutex);
    // upper_bound puts a start after any held for the same time, so that equal times begin in the
    // order held.
    const auto after = std::upper_bound(held.begin(), held.end(), start.time,
                                        [](Clock::time_point time, const Start& other) { return time < other.time; });
    held.insert(after, start);
}

std::optional<StartQueue::Start> StartQueue::take(PlayId play) {
    const std::lock_guard lock(mutex);
    // The vector is ordered by time, not play, so the search is linear.
    const auto found =
        std::find_if(held.begin(), held.end(), [play](const Start& start) { return start.play == play; });
    if (found == held.end()) return std::nullopt;
    const Start taken = *found;
    held.erase(found);
    return taken;
}

bool StartQueue::holds(PlayId play) const {
    const std::lock_guard lock(mutex);
    return std::any_of(held.begin(), held.end(), [play](const Start& start) { return start.play == play; });
}

void StartQueue::clear() {
    const std::lock_guard lock(mutex);
    held.clear();
}

}  // namespace partsong
