/*
 * Runs the render subcommand: the arguments are parsed into RenderArguments, the text comes from
 * the argument or from standard input, it is scanned into a melody with the shared tagger model,
 * and renderMelody mixes that melody into the -o file. Usage problems print the reason and the
 * usage to standard error and return kExitUsage. A failed read or render returns kExitFailure. The
 * render's warnings reach standard error even when it succeeds. The two-argument runRender finds
 * sounds with bundledSounds(); the three-argument one takes the lookup.
 */
#include "app/RenderCommand.h"

#include <charconv>
#include <istream>
#include <optional>
#include <ostream>
#include <system_error>
#include <vector>

#include "controls/Tempo.h"
#include "language/TaggerModel.h"
#include "melody/Scan.h"
#include "platform/Console.h"
#include "screen/ControllerState.h"

namespace partsong {
namespace {

// Each summary line is indented by two spaces. For "a\nb" it prints "  a" and then "  b"; a
// summary ending in '\n' adds no blank line, since rest is then empty.
void printRenderUsage(std::ostream& out) {
    out << "usage: partsong render " << kRenderArguments << "\n\n";
    std::string_view rest = kRenderSummary;
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        out << "  " << rest.substr(0, end) << '\n';
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
}

int usageError(CommandLineIo& io, std::string_view message) {
    io.err << "partsong: " << message << "\n\n";
    printRenderUsage(io.err);
    return kExitUsage;
}

// Parsed as the slider holds it, a 32-bit float, so "0.13" is the slider's 0.13.
std::optional<float> parseTime(std::string_view text) {
    float value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // Needing the parse to stop at the end rejects trailing text such as "0.13s", and it rejects
    // empty text too.
    if (error != std::errc() || stop != end) return std::nullopt;
    // Written as a negated range test so that a parsed NaN, which fails every comparison, is
    // rejected as well.
    if (!(value >= kTempoMinimum && value <= kTempoMaximum)) return std::nullopt;
    return value;
}

std::optional<std::string> readAll(std::istream& in) {
    std::string text;
    char buffer[1 << 16];
    // The last read comes up short and fails, but gcount() still holds its bytes, so the tail is
    // appended; the loop ends on the first read that yields nothing.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0)
        text.append(buffer, static_cast<std::size_t>(in.gcount()));
    // End of file also sets failbit, so only badbit marks a real read error.
    if (in.bad()) return std::nullopt;
    return text;
}

struct RenderArguments {
    std::optional<std::string> text;
    std::optional<std::string> output;
    // Used when --time is not given. A repeated --time is not rejected: the last one wins.
    float time = kInitialTime;
    bool help = false;
};

// Returns the reason for a usage error, or nothing.
std::optional<std::string> parse(std::span<const std::string> args, RenderArguments& parsed) {
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // "--name VALUE", "-o VALUE" or "--name=VALUE".
        const auto valueOf = [&](std::string_view name) -> std::optional<std::string> {
            if (arg.size() > name.size() && arg.starts_with(name) && arg[name.size()] == '=')
                return arg.substr(name.size() + 1);
            if (i + 1 == args.size()) return std::nullopt;
            return args[++i];
        };
        // A lone "-" counts as TEXT and means standard input; after "--", every argument is TEXT.
        if (optionsEnded || arg == "-" || !arg.starts_with('-')) {
            if (parsed.text)
                return "render takes one TEXT; quote a sentence: partsong render \"Hello There\" -o out.wav";
            parsed.text = arg;
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "--help" || arg == "-h") {
            parsed.help = true;
        } else if (arg == "-o" || arg == "--output" || arg.starts_with("--output=")) {
            const std::optional<std::string> value = valueOf("--output");
            if (!value || value->empty()) return "render: -o needs a FILE.wav";
            if (parsed.output) return "render writes one file; -o is given twice";
            if (*value == "-") return "render writes a file, not standard output (try -o /dev/stdout)";
            parsed.output = value;
        } else if (arg == "--time" || arg.starts_with("--time=")) {
            const std::optional<std::string> value = valueOf("--time");
            if (!value) return "render: --time needs seconds between notes";
            const std::optional<float> time = parseTime(*value);
            if (!time) return "render: --time takes seconds from 0.01 to 0.25, not " + *value;
            parsed.time = *time;
        } else {
            return "render: unknown option " + arg;
        }
    }
    return std::nullopt;
}

}  // namespace

int runRender(std::span<const std::string> args, CommandLineIo& io) { return runRender(args, io, bundledSounds()); }

int runRender(std::span<const std::string> args, CommandLineIo& io, const SoundLookup& locate) {
    RenderArguments parsed;
    if (const std::optional<std::string> problem = parse(args, parsed)) return usageError(io, *problem);
    if (parsed.help) {
        printRenderUsage(io.out);
        return kExitSuccess;
    }
    // Help is checked first, so that --help works without -o.
    if (!parsed.output) return usageError(io, "render needs -o FILE.wav");

    std::string text;
    if (parsed.text && *parsed.text != "-") {
        text = *parsed.text;
    } else {
        // With no TEXT and a terminal on standard input this fails at once rather than wait for
        // typing.
        if (!parsed.text && io.inIsTerminal)
            return usageError(io, "render needs a TEXT, or text piped to standard input");
        std::optional<std::string> input = readAll(io.in);
        if (!input) {
            io.err << "partsong: cannot read standard input\n";
            return kExitFailure;
        }
        text = std::move(*input);
    }

    // Scan's diagnostic lines are dropped, so standard error carries only the render's warnings
    // and errors.
    NullConsole quiet;
    const std::vector<std::string> melody = scan(std::string_view(text), sharedTaggerModel(), quiet);
    const RenderResult result = renderMelody(melody, static_cast<double>(parsed.time), locate, *parsed.output);
    for (const std::string& warning : result.warnings) io.err << "partsong: render: " << warning << '\n';
    if (!result.ok()) {
        io.err << "partsong: render: " << result.error << '\n';
        return kExitFailure;
    }
    return kExitSuccess;
}

}  // namespace partsong
