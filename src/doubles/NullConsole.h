#pragma once

#include <string_view>

#include "ports/Console.h"

namespace partsong {

// Drops every line: for callers whose standard output belongs to someone else,
// such as the command line's own output.
class NullConsole final : public Console {
public:
    void print(std::string_view) override {}
};

}  // namespace partsong
