/*
 * Parses the top-level command line and runs the chosen command. dispatch handles --help and
 * --version first. It then matches the first argument against the built-in commands, followed by
 * any added through addSubcommand, and passes that command the remaining arguments. runTag parses
 * its own options and streams the text, block by block, into a TagStream. runCommandLine wraps
 * dispatch, turns memory exhaustion into a failure and checks that standard output took everything
 * written.
 */
#include "cli/CommandLine.h"

#include <array>
#include <istream>
#include <new>
#include <optional>
#include <ostream>
#include <string_view>
#include <vector>

#include "cli/CommandText.h"
#include "cli/RenderCommand.h"
#include "cli/TagOutput.h"
#include "language/TaggerModel.h"
#include "melody/WordClassTable.h"

namespace partsong {
namespace {

// Declared ahead because kSubcommands names it before its definition.
int runTag(std::span<const std::string> args, CommandLineIo& io);

// How much of standard input is read at a time.
constexpr std::size_t kTagBlockBytes = std::size_t{1} << 16;

// The commands every build has; usage follows this table, then the added ones.
constexpr std::array kSubcommands = {
    Subcommand{"tag", "[--json] [--palette NAME] [TEXT|-]",
               "Print each token of TEXT with its word class, then the melody.\n"
               "TEXT \"-\", or no TEXT with piped input, reads standard input.\n"
               "--palette NAME colours the notes on a terminal with that palette:\n"
               "  standard (the default, whatever the window uses) or distinct\n"
               "  (colour-blind safe).\n"
               "--json prints one JSON object on one line instead:\n"
               "  {\"tokens\":[{\"text\":...,\"start\":...,\"end\":...,\"class\":...}],\"melody\":[...]}\n"
               "The tokens cover the text, whitespace and punctuation included;\n"
               "start and end are byte offsets into the UTF-8 input.\n"
               "The melody leaves punctuation out.",
               runTag},
    Subcommand{"render", kRenderArguments, kRenderSummary, runRender},
};

// A function-local static, so the list exists before any addSubcommand call, whatever the order of
// static initialisation.
std::vector<Subcommand>& addedSubcommands() {
    static std::vector<Subcommand> added;
    return added;
}

// Every command, in the order usage lists them.
std::vector<Subcommand> allSubcommands() {
    // A fresh copy on each call, so commands added later still appear; built-in ones come first
    // and so win a name clash in dispatch.
    std::vector<Subcommand> all(kSubcommands.begin(), kSubcommands.end());
    all.insert(all.end(), addedSubcommands().begin(), addedSubcommands().end());
    return all;
}

void printUsage(std::ostream& out) {
    out << "usage: partsong [--quiet]           (opens the window)\n";
    const std::vector<Subcommand> commands = allSubcommands();
    for (const Subcommand& command : commands)
        out << "       partsong " << command.name << ' ' << command.arguments << '\n';
    out << "       partsong --help | --version\n"
        << "\nTurns an English sentence into a melody of its parts of speech.\n\ncommands:\n";
    for (const Subcommand& command : commands) {
        out << "  " << command.name << ' ' << command.arguments << '\n';
        std::string_view rest = command.summary;
        // Each summary line is indented on its own; the last piece may lack a newline, in which
        // case find returns npos and substr takes the rest.
        while (!rest.empty()) {
            const std::size_t end = rest.find('\n');
            out << "      " << rest.substr(0, end) << '\n';
            rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        }
    }
    out << "\n--quiet, or PARTSONG_QUIET=1, opens the window without its diagnostic lines\n"
           "on standard output.\n"
           "Notes are coloured on a terminal; NO_COLOR=1 turns that off.\n"
           "Exit status: 0 on success, 1 on a failure, 2 on bad usage.\n";
}

// Every usage error prints the message, a blank line and the full usage on err, then returns
// kExitUsage.
int usageError(CommandLineIo& io, std::string_view message) {
    io.err << "partsong: " << message << "\n\n";
    printUsage(io.err);
    return kExitUsage;
}

int runTag(std::span<const std::string> args, CommandLineIo& io) {
    bool json = false;
    bool optionsEnded = false;
    // The first palette is the default when --palette is not given.
    const Palette* palette = kPalettes.front();
    std::optional<std::string> textArgument;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // After "--", every argument, even one starting with '-', is taken as TEXT.
        if (!optionsEnded && arg == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && arg == "--json") {
            json = true;
        } else if (!optionsEnded && (arg == "--palette" || arg.starts_with("--palette="))) {
            std::string name;
            if (arg != "--palette")
                name = arg.substr(std::string_view("--palette=").size());
            else if (i + 1 < args.size())
                name = args[++i];
            else
                return usageError(io, "tag: --palette needs a NAME: " + paletteNames());
            palette = findPalette(name);
            if (!palette)
                return usageError(io, "tag: unknown palette \"" + name + "\"; the palettes are " + paletteNames());
        } else if (!optionsEnded && (arg == "--help" || arg == "-h")) {
            printUsage(io.out);
            return kExitSuccess;
        } else if (!optionsEnded && arg.size() > 1 && arg.front() == '-') {
            return usageError(io, "tag: unknown option " + arg);
        } else if (textArgument) {
            return usageError(io, "tag takes one TEXT; quote a sentence: partsong tag \"Hello There\"");
        } else {
            textArgument = arg;
        }
    }

    // Tagged and written a window at a time as the text arrives, so that a
    // long standard input is never held whole.
    TagStream stream(io.out, {json, io.color, palette}, sharedTaggerModel());
    std::string problem;
    const int status = streamCommandText(
        textArgument, "tag", io, kTagBlockBytes, [&stream](std::string_view block) { stream.add(block); }, problem);
    // A usage problem from reading (no TEXT while input is a terminal) also gets the usage text; a
    // read failure was already reported on err.
    if (status != kExitSuccess) return status == kExitUsage ? usageError(io, problem) : status;
    // A false result from finish is reported as the temporary-file failure.
    if (!stream.finish()) {
        io.err << "partsong: cannot keep the melody in a temporary file\n";
        return kExitFailure;
    }
    return kExitSuccess;
}

int dispatch(std::span<const std::string> args, CommandLineIo& io) {
    if (args.empty()) return usageError(io, "no command given");
    const std::string& first = args.front();
    if (first == "--help" || first == "-h") {
        printUsage(io.out);
        return kExitSuccess;
    }
    if (first == "--version") {
        io.out << "partsong " << PARTSONG_VERSION << '\n';
        return kExitSuccess;
    }
    // Arguments after the command name are passed on without it.
    for (const Subcommand& command : allSubcommands())
        if (first == command.name) return command.run(args.subspan(1), io);
    if (first == "--quiet") return usageError(io, "--quiet opens the window and takes nothing after it");
    if (first.starts_with('-')) return usageError(io, "unknown option " + first);
    return usageError(io, "unknown command " + first);
}

}  // namespace

std::optional<WindowOptions> windowOptions(std::span<const std::string> args, const char* quietVariable) {
    WindowOptions options;
    // Any non-empty value other than "0" turns quiet on; "--quiet" in args turns it on regardless
    // of the variable.
    options.quiet = quietVariable && *quietVariable && std::string_view(quietVariable) != "0";
    for (const std::string& arg : args) {
        // Any argument other than --quiet makes this a command line, while no arguments at all
        // give the window.
        if (arg != "--quiet") return std::nullopt;
        options.quiet = true;
    }
    return options;
}

void addSubcommand(const Subcommand& command) { addedSubcommands().push_back(command); }

// Each of these turns colour off, checked in order: not a terminal, then a non-empty NO_COLOR,
// then TERM=dumb. An empty NO_COLOR is ignored.
bool colorWanted(bool outIsTerminal, const char* noColor, const char* term) {
    if (!outIsTerminal) return false;
    if (noColor && *noColor) return false;
    return !(term && std::string_view(term) == "dumb");
}

int runCommandLine(std::span<const std::string> args, CommandLineIo& io) {
    int status = kExitFailure;
    try {
        status = dispatch(args, io);
    } catch (const std::bad_alloc&) {
        // What a command holds may grow with its input: a text read whole, or
        // for `tag` a run of many megabytes of whitespace or of bytes that are
        // not text, which is one token.
        io.err << "partsong: input too large: out of memory\n";
        return kExitFailure;
    }
    // A full disk or a closed pipe must not pass for success.
    io.out.flush();
    // The flush above pushes buffered output out first, so a write failure has set the stream's
    // state by the time it is tested here. That failure overrides a successful status.
    if (!io.out) {
        io.err << "partsong: cannot write standard output\n";
        return kExitFailure;
    }
    return status;
}

}  // namespace partsong
