/*
 * Runs the render command. It parses the melody arguments with an output file required, takes the
 * format from --format or else from the output's extension, and reads the text. The text is then
 * tagged and scanned into a melody, which renderMelodyAs writes with the time between notes and a
 * sound lookup. Rendering warnings are printed before any error, and only a failed result fails
 * the command.
 */
#include "cli/RenderCommand.h"

#include <istream>
#include <optional>
#include <ostream>
#include <vector>

#include "cli/CommandText.h"
#include "controls/Tempo.h"
#include "doubles/NullConsole.h"
#include "language/TaggerModel.h"
#include "melody/Scan.h"
#include "render/RenderFormat.h"

namespace partsong {
namespace {

void printRenderUsage(std::ostream& out) { printCommandUsage(out, "render", kRenderArguments, kRenderSummary); }

int usageError(CommandLineIo& io, std::string_view message) {
    io.err << "partsong: " << message << "\n\n";
    printRenderUsage(io.err);
    return kExitUsage;
}

}  // namespace

// The default overload uses the bundled sound bank.
int runRender(std::span<const std::string> args, CommandLineIo& io) { return runRender(args, io, bundledSounds()); }

int runRender(std::span<const std::string> args, CommandLineIo& io, const SoundLookup& locate) {
    MelodyArguments parsed;
    if (const std::optional<std::string> problem = parseMelodyArguments("render", args, true, parsed))
        return usageError(io, *problem);
    if (parsed.help) {
        printRenderUsage(io.out);
        return kExitSuccess;
    }
    // Checked after help, so --help works without -o.
    if (!parsed.output) return usageError(io, "render needs -o FILE.wav or FILE.mid");
    std::optional<RenderFormat> format;
    // --format takes precedence over the extension: "out.mid --format wav" writes WAV.
    if (parsed.format) {
        format = renderFormatNamed(*parsed.format);
        if (!format) return usageError(io, "render: --format takes wav or midi, not " + *parsed.format);
    } else {
        format = renderFormatOfPath(*parsed.output);
        if (!format)
            return usageError(io, "render cannot tell the format of " + *parsed.output +
                                      " from its extension: name it .wav, .mid or .midi, or give --format wav|midi");
    }

    std::string text, problem;
    // A usage status reprints the usage; a failure was already reported by readCommandText.
    if (const int status = readCommandText(parsed.text, "render", io, text, problem); status != kExitSuccess)
        return status == kExitUsage ? usageError(io, problem) : status;

    NullConsole quiet;
    const std::vector<std::string> melody = scan(std::string_view(text), sharedTaggerModel(), quiet);
    const RenderResult result =
        renderMelodyAs(*format, melody, static_cast<double>(parsed.time), locate, *parsed.output);
    for (const std::string& warning : result.warnings) io.err << "partsong: render: " << warning << '\n';
    if (!result.ok()) {
        io.err << "partsong: render: " << result.error << '\n';
        return kExitFailure;
    }
    return kExitSuccess;
}

}  // namespace partsong
