/*
 * Keeps one PlayId per mixer channel, with 0 meaning free, plus the plays the audio thread has
 * ended; every member takes the one mutex. The main thread grows, claims and releases channels.
 * finish moves a channel's play into the ended list and says whether a wake-up is due.
 * takeFinished hands that list over and rearms the wake-up.
 */
#include "platform/sdl/ChannelTable.h"

#include <algorithm>
#include <cstddef>

namespace partsong {

// A negative count gives an empty table rather than a huge size.
ChannelTable::ChannelTable(int channels) : holders(static_cast<std::size_t>(std::max(channels, 0)), 0) {}

int ChannelTable::size() const {
    const std::lock_guard lock(mutex);
    return static_cast<int>(holders.size());
}

void ChannelTable::grow(int channels) {
    const std::lock_guard lock(mutex);
    if (channels > static_cast<int>(holders.size())) holders.resize(static_cast<std::size_t>(channels), 0);
    // Room for a burst of ends, so that the audio thread seldom allocates.
    finished.reserve(holders.size());
}

int ChannelTable::claim(PlayId play) {
    const std::lock_guard lock(mutex);
    // find returns the first holder that is 0, which is the lowest free channel.
    const auto free = std::find(holders.begin(), holders.end(), PlayId{0});
    if (free == holders.end()) return -1;
    *free = play;
    return static_cast<int>(free - holders.begin());
}

void ChannelTable::release(int channel) {
    const std::lock_guard lock(mutex);
    // An out-of-range channel, such as the -1 of a failed claim, is ignored.
    if (channel >= 0 && channel < static_cast<int>(holders.size())) holders[static_cast<std::size_t>(channel)] = 0;
}

bool ChannelTable::holds(int channel, PlayId play) const {
    const std::lock_guard lock(mutex);
    return play != 0 && channel >= 0 && channel < static_cast<int>(holders.size()) &&
           holders[static_cast<std::size_t>(channel)] == play;
}

bool ChannelTable::finish(int channel) {
    const std::lock_guard lock(mutex);
    if (channel < 0 || channel >= static_cast<int>(holders.size())) return false;
    PlayId& holder = holders[static_cast<std::size_t>(channel)];
    if (holder == 0) return false;  // a channel someone else played
    finished.push_back(holder);
    holder = 0;
    // Only the first end since the last takeFinished returns true; later ends join that same
    // batch.
    if (wakePending) return false;
    wakePending = true;
    return true;
}

std::vector<ChannelTable::PlayId> ChannelTable::takeFinished() {
    const std::lock_guard lock(mutex);
    std::vector<PlayId> taken;
    // The swap leaves this reserve with the audio thread's list, so it keeps
    // appending without allocating.
    taken.reserve(finished.capacity());
    taken.swap(finished);
    wakePending = false;
    return taken;
}

}  // namespace partsong
