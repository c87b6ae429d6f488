#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace partsong {

// The notes of a melody kept until the melody can be written, after every
// token: one byte per note (its class's place in the list of lexical
// classes), in memory up to a limit and then in a temporary file, so that a
// text of any length holds the same memory for its melody. A file rather than
// only bytes in memory: a dense text gives a note per two bytes of text, and
// 100 MB of that would be 50 MB of notes.
class NoteSpool {
public:
    static constexpr std::size_t kMemoryBytes = std::size_t{1} << 20;

    explicit NoteSpool(std::size_t memoryBytes = kMemoryBytes);

    // Adds a note of class `name`, one of the names in LexicalClass.h.
    // False when the note could not be kept: the temporary file failed, or
    // the name is not a lexical class's.
    bool add(std::string_view name);
    std::size_t size() const { return count_; }

    // Calls `note` with each note's class, in order. False when the file
    // could not be read back.
    bool forEach(const std::function<void(std::string_view name)>& note);

private:
    bool spill();

    struct FileCloser {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    std::string memory_;
    std::size_t memoryBytes_;
    std::unique_ptr<std::FILE, FileCloser> file_;
    std::size_t count_ = 0;
    std::string_view lastName_;
    std::uint8_t lastIndex_ = 0;
};

}  // namespace partsong
