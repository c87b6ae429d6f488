/*
 * Reads the text a command works on and parses the options shared by melody commands.
 * streamCommandText feeds the text to a callback in blocks, sliced from the argument or read from
 * standard input. It refuses a terminal when no TEXT is given. readCommandText collects those
 * blocks into one string. parseMelodyArguments fills MelodyArguments and returns a message on the
 * first bad argument.
 */
#include "cli/CommandText.h"

#include <algorithm>
#include <charconv>
#include <istream>
#include <ostream>
#include <system_error>

#include "controls/Tempo.h"

namespace partsong {
namespace {

// Parsed as the slider holds it, a 32-bit float, so "0.13" is the slider's 0.13.
std::optional<float> parseTime(std::string_view text) {
    float value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // Trailing characters are rejected, so "0.1s" or "0.1 " fail rather than reading as 0.1.
    if (error != std::errc() || stop != end) return std::nullopt;
    // Written as a negated range test so that NaN, which fails every comparison, is rejected too.
    if (!(value >= kTempoMinimum && value <= kTempoMaximum)) return std::nullopt;
    return value;
}

}  // namespace

int streamCommandText(const std::optional<std::string>& argument, std::string_view command, CommandLineIo& io,
                      std::size_t blockBytes, const std::function<void(std::string_view block)>& take,
                      std::string& problem) {
    // A block size of zero would never advance the loop below, so it is raised to one.
    blockBytes = std::max<std::size_t>(blockBytes, 1);
    if (argument && *argument != "-") {
        for (std::size_t at = 0; at < argument->size(); at += blockBytes)
            take(std::string_view(*argument).substr(at, blockBytes));
        return kExitSuccess;
    }
    if (!argument && io.inIsTerminal) {
        problem = std::string(command) + " needs a TEXT, or text piped to standard input";
        return kExitUsage;
    }
    std::string block(blockBytes, '\0');
    // read fails on the last partial block but gcount still holds its size, so that tail is passed
    // on too; the loop ends when a read brings nothing.
    while (io.in.read(block.data(), static_cast<std::streamsize>(block.size())) || io.in.gcount() > 0)
        take(std::string_view(block).substr(0, static_cast<std::size_t>(io.in.gcount())));
    // bad marks a read error, while reaching the end sets only eof and fail.
    if (io.in.bad()) {
        io.err << "partsong: cannot read standard input\n";
        return kExitFailure;
    }
    return kExitSuccess;
}

int readCommandText(const std::optional<std::string>& argument, std::string_view command, CommandLineIo& io,
                    std::string& text, std::string& problem) {
    if (argument && *argument != "-") {
        text = *argument;
        return kExitSuccess;
    }
    text.clear();
    return streamCommandText(
        argument, command, io, std::size_t{1} << 16, [&text](std::string_view block) { text.append(block); }, problem);
}

std::optional<std::string> parseMelodyArguments(std::string_view command, std::span<const std::string> args,
                                                bool takesOutput, MelodyArguments& parsed) {
    const std::string name(command);
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // "--name VALUE", "-o VALUE" or "--name=VALUE".
        const auto valueOf = [&](std::string_view option) -> std::optional<std::string> {
            // Only the "--name=VALUE" spelling is taken inline, and "--output=" yields an empty
            // value; "-o" and the bare names take the next argument.
            if (arg.size() > option.size() && arg.starts_with(option) && arg[option.size()] == '=')
                return arg.substr(option.size() + 1);
            // Consumes the next argument by advancing i, so a value such as "-x" is never parsed
            // as an option.
            if (i + 1 == args.size()) return std::nullopt;
            return args[++i];
        };
        if (optionsEnded || arg == "-" || !arg.starts_with('-')) {
            if (parsed.text)
                return name + " takes one TEXT; quote a sentence: partsong " + name + " \"Hello There\"" +
                       (takesOutput ? " -o out.wav" : "");
            parsed.text = arg;
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "--help" || arg == "-h") {
            // Help is only recorded, and parsing continues, so later bad arguments still report.
            parsed.help = true;
        } else if (takesOutput && (arg == "-o" || arg == "--output" || arg.starts_with("--output="))) {
            const std::optional<std::string> value = valueOf("--output");
            if (!value || value->empty()) return name + ": -o needs a FILE.wav or FILE.mid";
            if (parsed.output) return name + " writes one file; -o is given twice";
            if (*value == "-") return name + " writes a file, not standard output (try -o /dev/stdout)";
            parsed.output = value;
        } else if (takesOutput && (arg == "--format" || arg.starts_with("--format="))) {
            const std::optional<std::string> value = valueOf("--format");
            if (!value) return name + ": --format needs wav or midi";
            // The format name is kept as given; nothing here checks that it is wav or midi.
            parsed.format = value;
        } else if (arg == "--time" || arg.starts_with("--time=")) {
            const std::optional<std::string> value = valueOf("--time");
            if (!value) return name + ": --time needs seconds between notes";
            const std::optional<float> time = parseTime(*value);
            if (!time) return name + ": --time takes seconds from 0.01 to 0.25, not " + *value;
            parsed.time = *time;
        } else {
            return name + ": unknown option " + arg;
        }
    }
    return std::nullopt;
}

void printCommandUsage(std::ostream& out, std::string_view name, std::string_view arguments, std::string_view summary) {
    out << "usage: partsong " << name << ' ' << arguments << "\n\n";
    while (!summary.empty()) {
        const std::size_t end = summary.find('\n');
        out << "  " << summary.substr(0, end) << '\n';
        summary = end == std::string_view::npos ? std::string_view() : summary.substr(end + 1);
    }
}

}  // namespace partsong
