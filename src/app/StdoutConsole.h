#pragma once

#include <string_view>

#include "ports/Console.h"

namespace partsong {

// Writes each line to standard output, flushed line by line.
class StdoutConsole final : public Console {
public:
    void print(std::string_view line) override;
};

}  // namespace partsong
