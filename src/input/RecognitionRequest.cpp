/*
 * Implements the queue with one mutex guarding the pending buffers and the three flags, and one
 * condition variable woken by every append, end and interrupt. The capture thread appends while
 * the reader loops on takeBuffers. Each take moves out the whole queue at once, so appends only
 * wait for that swap and not for the reader's work.
 */
#include "input/RecognitionRequest.h"

#include <utility>

namespace partsong {

void RecognitionRequest::appendAudioPCMBuffer(const AudioPCMBuffer& buffer) {
    {
        std::lock_guard lock(mutex_);
        // An append after endAudio or endReading returns before queuing, so it wakes no one
        // either.
        if (ended_ || readingEnded_) return;
        pending_.push_back(buffer);
    }
    changed_.notify_all();
}

void RecognitionRequest::endAudio() {
    {
        std::lock_guard lock(mutex_);
        ended_ = true;
    }
    changed_.notify_all();
}

bool RecognitionRequest::audioEnded() const {
    std::lock_guard lock(mutex_);
    return ended_;
}

void RecognitionRequest::endReading() {
    std::vector<AudioPCMBuffer> dropped;
    {
        std::lock_guard lock(mutex_);
        readingEnded_ = true;
        dropped.swap(pending_);
    }
    // `dropped` is freed here, outside the lock the capture thread waits on.
}

std::size_t RecognitionRequest::queuedFrames() const {
    std::lock_guard lock(mutex_);
    std::size_t frames = 0;
    for (const AudioPCMBuffer& buffer : pending_) frames += buffer.frameLength();
    return frames;
}

RecognitionRequest::Taken RecognitionRequest::takeBuffers(std::chrono::milliseconds wait) {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, wait, [this] { return !pending_.empty() || ended_ || interrupted_; });
    // Cleared on every take, so one interrupt ends at most one wait, and the next take waits
    // again.
    interrupted_ = false;
    Taken taken;
    taken.buffers = std::exchange(pending_, {});
    taken.ended = ended_;
    return taken;
}

void RecognitionRequest::interrupt() {
    {
        std::lock_guard lock(mutex_);
        interrupted_ = true;
    }
    changed_.notify_all();
}

}  // namespace partsong
