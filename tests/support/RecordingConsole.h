#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ports/Console.h"

namespace partsong::test {

// Keeps every line it is given, in order, for tests to compare.
class RecordingConsole final : public Console {
public:
    void print(std::string_view line) override { lines.emplace_back(line); }
    std::vector<std::string> lines;
};

}  // namespace partsong::test
