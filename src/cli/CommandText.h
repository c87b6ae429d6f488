#pragma once

#include <cstddef>
#include <functional>
#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "cli/CommandLine.h"
#include "controls/Tempo.h"

namespace partsong {

// A command's TEXT handed to `take` a block at a time, of `blockBytes` at
// most, so that standard input is never held whole: the argument itself,
// or standard input for "-" or for no argument while input is piped. The
// statuses are those of readCommandText; a read that fails after some blocks
// were taken fails too.
int streamCommandText(const std::optional<std::string>& argument, std::string_view command, CommandLineIo& io,
                      std::size_t blockBytes, const std::function<void(std::string_view block)>& take,
                      std::string& problem);

// A command's TEXT: the argument itself, or standard input for "-" or for no
// argument while input is piped. Returns kExitSuccess with `text` filled;
// kExitUsage with the reason in `problem`, for the caller's usage message;
// or kExitFailure after saying on `io.err` why input could not be read.
int readCommandText(const std::optional<std::string>& argument, std::string_view command, CommandLineIo& io,
                    std::string& text, std::string& problem);

// The arguments of the commands that sound a melody:
// "[TEXT|-] [--time S]", and "-o FILE [--format NAME]" when the command
// writes a file.
struct MelodyArguments {
    std::optional<std::string> text;
    std::optional<std::string> output;
    std::optional<std::string> format;  // as given; the command checks the name
    float time = kInitialTime;          // as the slider holds it, a 32-bit float
    bool help = false;
};

// Returns the reason for a usage error, or nothing. `--time` takes 0.01 to
// 0.25 seconds, the slider's range.
std::optional<std::string> parseMelodyArguments(std::string_view command, std::span<const std::string> args,
                                                bool takesOutput, MelodyArguments& parsed);

// "usage: partsong NAME ARGUMENTS" and the summary, indented.
void printCommandUsage(std::ostream& out, std::string_view name, std::string_view arguments, std::string_view summary);

}  // namespace partsong
