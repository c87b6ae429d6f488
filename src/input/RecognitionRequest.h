#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <vector>

#include "ports/AudioEngine.h"

namespace partsong {

// The audio of one dictation on its way to a recogniser: the capture thread
// appends buffers, the recogniser's worker takes them in order. Audio is
// queued only while a reader may still take it, so a capture that runs on
// after its task has ended holds no memory for it. Thread-safe.
class RecognitionRequest {
public:
    // Queues a copy of `buffer`; dropped once the audio or the reading has ended.
    void appendAudioPCMBuffer(const AudioPCMBuffer& buffer);
    // No more audio will come.
    void endAudio();
    bool audioEnded() const;
    // Nothing will read the audio any more (its task has ended, or there is
    // none): what is queued goes, and later buffers are dropped as they come.
    void endReading();
    // Frames appended and not yet taken.
    std::size_t queuedFrames() const;

    struct Taken {
        std::vector<AudioPCMBuffer> buffers;  // in the order they were appended
        bool ended = false;                   // the audio has ended and nothing is left
    };
    // For the recogniser: everything appended since the last take, waiting
    // up to `wait` while there is nothing yet. Returns early, possibly with
    // nothing, after interrupt().
    Taken takeBuffers(std::chrono::milliseconds wait);
    // Wakes a take that is waiting, for a recogniser that is being cancelled.
    void interrupt();

private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<AudioPCMBuffer> pending_;
    bool ended_ = false;
    bool readingEnded_ = false;
    bool interrupted_ = false;
};

}  // namespace partsong
