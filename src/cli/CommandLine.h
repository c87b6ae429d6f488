#pragma once

#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace partsong {

inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;
// A command stopped by a signal (Ctrl+C, `kill`) exits with 128 + the
// signal's number, the status a shell gives a command that a signal ended.
inline constexpr int kExitSignalBase = 128;

// The process's streams and what is known about them, so that the command
// line can run in a test as it runs in a process.
struct CommandLineIo {
    std::istream& in;
    std::ostream& out;
    std::ostream& err;
    bool inIsTerminal = false;
    bool color = false;  // whether `out` takes ANSI colours
};

struct Subcommand {
    std::string_view name;
    std::string_view arguments;  // as usage shows them
    std::string_view summary;    // lines of help, separated by '\n'
    int (*run)(std::span<const std::string> args, CommandLineIo& io);
};

// Adds a command to those every build has. Commands that need more than the
// core (a sound device, a recogniser) are added by the program that has it,
// before it runs the command line.
void addSubcommand(const Subcommand& command);

// Whether standard output should be coloured: only on a terminal, and never
// when the user asks for no colour (NO_COLOR set and not empty, or a dumb
// terminal). The arguments are the values of NO_COLOR and TERM, null when unset.
bool colorWanted(bool outIsTerminal, const char* noColor, const char* term);

// How the window is opened.
struct WindowOptions {
    bool quiet = false;  // no diagnostic lines on standard output
};

// The window's options when `args` (without the program name) ask for the
// window: no arguments, or window options alone ("--quiet"). Nothing when
// they are a command line. `quietVariable` is PARTSONG_QUIET's value, null
// when unset; set to anything but "" or "0" it makes the window quiet.
std::optional<WindowOptions> windowOptions(std::span<const std::string> args, const char* quietVariable);

// Runs the command line on `args` (without the program name) and returns the
// exit status: kExitSuccess, kExitUsage for bad usage (message and usage on
// `err`), kExitFailure when the work could not be done.
int runCommandLine(std::span<const std::string> args, CommandLineIo& io);

}  // namespace partsong
