/*
 * Drives runRender through an in-memory CommandLineIo and a sound lookup that points at temporary
 * WAV files, then checks the exit status, both output streams and the file written. Each call to
 * run builds fresh streams, so every case starts with empty output. Every sound is the same 10
 * frames, so the written file's size shows where the last note started. The cases cover usage
 * errors, the range of --time, choosing the format by extension or by --format, reading the text
 * from standard input, a damaged sound, and a path that cannot be written.
 */
#include "cli/RenderCommand.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/AudioFixtures.h"

namespace partsong {
namespace {

using test::SoundFolder;

// What one runRender call returned and everything it wrote to standard output and standard error.
struct Outcome {
    int status;
    std::string out;
    std::string err;
};

// Every class sounds as the same 10-frame "Note", so a render's length tells
// where its last note started.
class RenderCommand : public testing::Test {
protected:
    // Registers the only real sound, which the lookup in run hands out for every name except a
    // damaged Whitespace.
    RenderCommand() { sounds.add("Note", test::ramp(100, 10)); }

    // inIsTerminal tells runRender whether standard input is a terminal; with the default false
    // and no TEXT argument, the text is read from input.
    Outcome run(std::vector<std::string> args, std::string input = "", bool inIsTerminal = false) {
        std::istringstream in(input);
        std::ostringstream out, err;
        CommandLineIo io{in, out, err, inIsTerminal};
        // The name is ignored except for Whitespace, which gets the Damaged file only after a test
        // sets damagedWhitespace.
        const SoundLookup every = [this](const std::string& name) -> std::optional<std::string> {
            if (name == "Whitespace" && damagedWhitespace) return sounds.pathOf("Damaged");
            return sounds.pathOf("Note");
        };
        const int status = runRender(args, io, every);
        return {status, out.str(), err.str()};
    }

    // Assumes a 44-byte header and 2 bytes per frame: a file of 44 + 2 × 11476 = 22996 bytes gives
    // 11476 frames.
    std::uintmax_t framesIn(const std::string& path) { return (std::filesystem::file_size(path) - 44) / 2; }

    SoundFolder sounds;
    // Members initialize in declaration order, so sounds and its folder exist before this path is
    // taken from it.
    std::string output = sounds.dir.file("out.wav");
    bool damagedWhitespace = false;
};

TEST_F(RenderCommand, badUsageExitsTwoWithTheReasonAndUsageAndWritesNothing) {
    struct Case {
        std::vector<std::string> args;
        std::string reason;
    };
    const std::string o = output;
    const Case cases[] = {
        {{"Hi"}, "render needs -o FILE.wav"},
        {{"Hi", "-o"}, "render: -o needs a FILE.wav"},
        {{"Hi", "--output="}, "render: -o needs a FILE.wav"},
        {{"Hi", "-o", o, "-o", o}, "render writes one file"},
        {{"Hi", "-o", "-"}, "render writes a file, not standard output"},
        {{"Hello", "There", "-o", o}, "render takes one TEXT"},
        {{"Hi", "-o", o, "--loud"}, "render: unknown option --loud"},
        {{"Hi", "-o", o, "--time"}, "render: --time needs seconds"},
        {{"Hi", "-o", o, "--time", "0.3"}, "render: --time takes seconds from 0.01 to 0.25, not 0.3"},
        {{"Hi", "-o", o, "--time", "0.009"}, "render: --time takes seconds from 0.01 to 0.25, not 0.009"},
        {{"Hi", "-o", o, "--time", "0"}, "render: --time takes"},
        {{"Hi", "-o", o, "--time", "-0.1"}, "render: --time takes"},
        {{"Hi", "-o", o, "--time", "nan"}, "render: --time takes"},
        {{"Hi", "-o", o, "--time", "inf"}, "render: --time takes"},
        {{"Hi", "-o", o, "--time", "0.1s"}, "render: --time takes"},
        {{"Hi", "-o", o, "--time", ""}, "render: --time takes"},
        {{"Hi", "-o", o, "--time=fast"}, "render: --time takes"},
        {{"Hi", "-o", o, "--format"}, "render: --format needs wav or midi"},
        {{"Hi", "-o", o, "--format", "mp3"}, "render: --format takes wav or midi, not mp3"},
        {{"Hi", "-o", o, "--format=MIDI"}, "render: --format takes wav or midi, not MIDI"},
        {{"Hi", "-o", o + ".mp3"},
         "render cannot tell the format of " + o +
             ".mp3 from its extension: name it .wav, .mid or .midi, or give "
             "--format wav|midi"},
    };
    for (const Case& c : cases) {
        const Outcome r = run(c.args);
        EXPECT_EQ(r.status, kExitUsage) << c.reason;
        EXPECT_EQ(r.out, "") << c.reason;
        // rfind with position 0 only tests that err starts with the prefix, so a shortened reason
        // such as "render: --time takes" matches the full message.
        EXPECT_EQ(r.err.rfind("partsong: " + c.reason, 0), 0u) << r.err;
        EXPECT_NE(r.err.find("usage: partsong render"), std::string::npos) << c.reason;
        // Neither the named file nor the .mp3 variant may exist, so every usage error is caught
        // before anything is written.
        EXPECT_FALSE(std::filesystem::exists(output)) << c.reason;
        EXPECT_FALSE(std::filesystem::exists(output + ".mp3")) << c.reason;
    }
    // With no TEXT and a terminal as input, render refuses at once instead of reading, even though
    // the input holds text.
    const Outcome terminal = run({"-o", output}, "Hello", /*inIsTerminal=*/true);
    EXPECT_EQ(terminal.status, kExitUsage);
    EXPECT_NE(terminal.err.find("render needs a TEXT"), std::string::npos) << terminal.err;
}

TEST_F(RenderCommand, timeSpacesTheNotesAsTheSliderWould) {
    struct Case {
        std::vector<std::string> timeArgs;
        std::uintmax_t lastOnset;  // of the third note of "Hello There"
    };
    // The third note starts two spacings in at 44100 frames a second: 0.01 gives 2 × 441 = 882 and
    // 0.25 gives 22050.
    const Case cases[] = {
        {{}, 11466},  // 0.13 as a float: 2 x 5732.9998 frames
        {{"--time", "0.01"}, 882},
        {{"--time", "0.25"}, 22050},
        {{"--time=0.2"}, 17640},
        {{"--time", "1e-1"}, 8820},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"Hello There", "-o", output};
        args.insert(args.end(), c.timeArgs.begin(), c.timeArgs.end());
        const Outcome r = run(args);
        ASSERT_EQ(r.status, kExitSuccess) << r.err;
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "");
        // The file ends when the last note's 10 frames end.
        EXPECT_EQ(framesIn(output), c.lastOnset + 10) << testing::PrintToString(c.timeArgs);
    }
}

TEST_F(RenderCommand, theExtensionChoosesTheFormatAndFormatForcesIt) {
    struct Case {
        std::string name;
        std::vector<std::string> formatArgs;
        std::string magic;  // the file's first four bytes
    };
    // The extension is matched without regard to case, a name without one falls back to WAV, and
    // --format overrides any extension, even one it cannot read.
    const Case cases[] = {
        {"a.wav", {}, "RIFF"},
        {"a.mid", {}, "MThd"},
        {"a.MIDI", {}, "MThd"},
        {"no-extension", {}, "RIFF"},
        {"a.wav", {"--format", "midi"}, "MThd"},
        {"a.mid", {"--format=wav"}, "RIFF"},
        {"a.raw", {"--format", "wav"}, "RIFF"},
    };
    for (const Case& c : cases) {
        const std::string path = sounds.dir.file(c.name);
        std::vector<std::string> args = {"Hello There", "-o", path};
        args.insert(args.end(), c.formatArgs.begin(), c.formatArgs.end());
        const Outcome r = run(args);
        ASSERT_EQ(r.status, kExitSuccess) << r.err;
        EXPECT_EQ(r.out + r.err, "");
        std::ifstream in(path, std::ios::binary);
        std::string magic(4, '\0');
        in.read(magic.data(), 4);
        EXPECT_EQ(magic, c.magic) << c.name << ' ' << testing::PrintToString(c.formatArgs);
        // Removed so that a later case reusing a.wav or a.mid reads bytes that it wrote itself.
        std::filesystem::remove(path);
    }
}

TEST_F(RenderCommand, readsTheTextFromStandardInputWithADashOrWhenPiped) {
    // An explicit "-" and a missing TEXT with piped input must both read "Hello There" and match
    // the default-time length.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"-", "-o", output}, {"-o", output}}) {
        const Outcome r = run(args, "Hello There");
        ASSERT_EQ(r.status, kExitSuccess) << r.err;
        EXPECT_EQ(framesIn(output), 11466u + 10u);
    }
}

TEST_F(RenderCommand, anUnusableSoundIsOneLineAndSilentNotesNotAFailure) {
    sounds.addBytes("Damaged", "not a sound at all");
    damagedWhitespace = true;
    // Only one error line is expected however many notes use the damaged sound, and the length of
    // 6 × 441 + 10 shows the render went on with the spacing kept.
    const Outcome r = run({"one two three four", "-o", output, "--time", "0.01"});
    ASSERT_EQ(r.status, kExitSuccess) << r.err;
    EXPECT_EQ(r.err.rfind("partsong: render: the sound of Whitespace, " + sounds.pathOf("Damaged"), 0), 0u) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_EQ(framesIn(output), 6u * 441u + 10u);
}

TEST_F(RenderCommand, anOutputThatCannotBeWrittenIsAFailureWithAMessage) {
    // One path sits in a folder that does not exist and the other is what the folder gives for an
    // empty name; both fail with kExitFailure, not a usage error.
    for (const std::string& path : {sounds.dir.file("missing/out.wav"), sounds.dir.file("")}) {
        const Outcome r = run({"Hello", "-o", path});
        EXPECT_EQ(r.status, kExitFailure) << path;
        EXPECT_EQ(r.err.rfind("partsong: render: cannot write " + path, 0), 0u) << r.err;
    }
}

TEST(RenderCommandLine, isACommandOfPartsong) {
    std::istringstream in;
    std::ostringstream out, err;
    CommandLineIo io{in, out, err};
    // Goes through the top-level dispatcher, where --help prints the usage to standard output and
    // succeeds.
    EXPECT_EQ(runCommandLine(std::vector<std::string>{"render", "--help"}, io), kExitSuccess);
    EXPECT_NE(out.str().find("usage: partsong render [TEXT|-] -o FILE.wav|FILE.mid [--time S] [--format wav|midi]"),
              std::string::npos);
}

}  // namespace
}  // namespace partsong
