#pragma once

#include <string_view>

namespace partsong {

// Where the diagnostic lines go. They are plain lines for the developer on
// standard output, never shown to the user.
class Console {
public:
    virtual ~Console() = default;
    // Writes `line` and ends it; `line` holds no terminator of its own.
    virtual void print(std::string_view line) = 0;
};

}  // namespace partsong
