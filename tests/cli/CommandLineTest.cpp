/*
 * Drives runCommandLine through string streams, so each run's exit status, standard output and
 * standard error can be compared. It also covers the helpers the program leans on: windowOptions
 * for telling a window launch from a command, colorWanted, tagOutput for the listing and JSON
 * forms, and TagStream, which writes output while text is still arriving. Usage errors must exit
 * with kExitUsage and leave standard output empty, and streams that cannot be read or written must
 * give kExitFailure. The TagStream tests hold the streamed output to be byte for byte what
 * tagOutput gives for the whole text.
 */
#include "cli/CommandLine.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "cli/DescriptorInput.h"
#include "cli/TagOutput.h"
#include "cli/Utf8.h"

namespace partsong {
namespace {

struct Outcome {
    int status;
    std::string out;
    std::string err;
};

// The terminal and colour flags go straight into the CommandLineIo, so a test can act as if input
// came from a terminal or colour were wanted without a real terminal.
Outcome run(std::vector<std::string> args, std::string input = "", bool inIsTerminal = false, bool color = false) {
    std::istringstream in(input);
    std::ostringstream out, err;
    CommandLineIo io{in, out, err, inIsTerminal, color};
    const int status = runCommandLine(args, io);
    return {status, out.str(), err.str()};
}

TEST(CommandLine, helpAndVersionSucceedOnStandardOutput) {
    // Both spellings of help print the usage on standard output, covering the tag command, the
    // quiet window form and the environment variable.
    for (const char* flag : {"--help", "-h"}) {
        const Outcome r = run({flag});
        EXPECT_EQ(r.status, kExitSuccess);
        EXPECT_NE(r.out.find("usage: partsong"), std::string::npos);
        EXPECT_NE(r.out.find("partsong tag [--json] [--palette NAME] [TEXT|-]"), std::string::npos);
        EXPECT_NE(r.out.find("usage: partsong [--quiet]"), std::string::npos);
        EXPECT_NE(r.out.find("PARTSONG_QUIET=1"), std::string::npos);
        EXPECT_EQ(r.err, "");
    }
    const Outcome version = run({"--version"});
    EXPECT_EQ(version.status, kExitSuccess);
    // The version line must be three dot-separated numbers and a line break, whatever the numbers
    // are.
    EXPECT_TRUE(std::regex_match(version.out, std::regex("partsong [0-9]+\\.[0-9]+\\.[0-9]+\n"))) << version.out;
}

TEST(CommandLine, badUsageExitsTwoWithTheReasonAndUsageOnStandardError) {
    struct Case {
        std::vector<std::string> args;
        const char* reason;
    };
    // Each reason names the command it arises in. An unknown palette lists the valid names,
    // "Distinct" is refused, which shows names are matched case-sensitively, and a trailing
    // --palette with no value has its own message.
    const Case cases[] = {
        {{}, "no command given"},
        {{"sing"}, "unknown command sing"},
        {{"--loud"}, "unknown option --loud"},
        {{"tag", "--loud", "Hi"}, "tag: unknown option --loud"},
        {{"tag", "Hello", "There"}, "tag takes one TEXT"},
        {{"tag", "-", "Hi"}, "tag takes one TEXT"},
        {{"tag", "--palette", "sepia", "Hi"}, "tag: unknown palette \"sepia\"; the palettes are standard, distinct"},
        {{"tag", "--palette=Distinct", "Hi"}, "tag: unknown palette \"Distinct\""},
        {{"tag", "--palette=", "Hi"}, "tag: unknown palette \"\""},
        {{"tag", "Hi", "--palette"}, "tag: --palette needs a NAME: standard, distinct"},
        {{"--quiet", "tag", "Hi"}, "--quiet opens the window and takes nothing after it"},
    };
    for (const Case& c : cases) {
        // Input is supplied on every run, so a path that wrongly read standard input would neither
        // hang nor get an empty text.
        const Outcome r = run(c.args, "ignored");
        EXPECT_EQ(r.status, kExitUsage) << c.reason;
        EXPECT_EQ(r.out, "") << c.reason;
        // rfind from position 0 returns 0 only when err begins with the reason, so this checks a
        // prefix.
        EXPECT_EQ(r.err.rfind(std::string("partsong: ") + c.reason, 0), 0u) << r.err;
        EXPECT_NE(r.err.find("usage: partsong"), std::string::npos) << c.reason;
    }
}

// The window opens for no arguments or window options alone; anything else
// is a command line. PARTSONG_QUIET counts unless empty or "0".
TEST(CommandLine, windowOptionsTellTheWindowFromACommandAndWhetherItIsQuiet) {
    struct Case {
        std::vector<std::string> args;
        const char* quietVariable;
        std::optional<bool> quiet;  // nothing: a command line
    };
    // Repeating --quiet is accepted, an explicit --quiet wins over PARTSONG_QUIET=0, and "-q" is
    // not a window option, so it counts as a command line.
    const Case cases[] = {
        {{}, nullptr, false},
        {{"--quiet"}, nullptr, true},
        {{"--quiet", "--quiet"}, nullptr, true},
        {{}, "1", true},
        {{}, "yes", true},
        {{}, "", false},
        {{}, "0", false},
        {{"--quiet"}, "0", true},
        {{"--help"}, nullptr, std::nullopt},
        {{"--quiet", "tag", "Hi"}, "1", std::nullopt},
        {{"tag", "--quiet"}, nullptr, std::nullopt},
        {{"-q"}, nullptr, std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<WindowOptions> options = windowOptions(c.args, c.quietVariable);
        SCOPED_TRACE(::testing::PrintToString(c.args) +
                     " PARTSONG_QUIET=" + (c.quietVariable ? c.quietVariable : "unset"));
        // A mismatch ends the test here, so *c.quiet is read only when both agree that the window
        // opens.
        ASSERT_EQ(options.has_value(), c.quiet.has_value());
        if (options) {
            EXPECT_EQ(options->quiet, *c.quiet);
        }
    }
}

TEST(CommandLine, tagWithoutTextOnATerminalAsksForTextInsteadOfWaiting) {
    // With a terminal as input and no TEXT, tag fails at once as a usage error; the input text is
    // there to show it is never read.
    const Outcome r = run({"tag"}, "Hello There", /*inIsTerminal=*/true);
    EXPECT_EQ(r.status, kExitUsage);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("tag needs a TEXT"), std::string::npos);
}

TEST(CommandLine, tagReadsTheSameTextFromArgumentOrStandardInput) {
    const std::string text = "Hello There";
    const Outcome fromArgument = run({"tag", "--json", text});
    ASSERT_EQ(fromArgument.status, kExitSuccess) << fromArgument.err;
    // Standard input is read when there is no TEXT, and when "-" stands before or after --json.
    const Outcome piped[] = {
        run({"tag", "--json"}, text), run({"tag", "--json", "-"}, text),
        run({"tag", "-", "--json"}, text, /*inIsTerminal=*/true),  // "-" reads even a terminal
    };
    for (const Outcome& r : piped) {
        EXPECT_EQ(r.status, kExitSuccess) << r.err;
        EXPECT_EQ(r.out, fromArgument.out);
        EXPECT_EQ(r.err, "");
    }
}

TEST(CommandLine, textAfterDoubleDashIsTextEvenWhenItLooksLikeAnOption) {
    // An end offset of 6, the length of "--json", shows that the text after "--" was tagged and
    // not taken as the option.
    const Outcome r = run({"tag", "--json", "--", "--json"});
    EXPECT_EQ(r.status, kExitSuccess) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_NE(r.out.find(R"("end":6,)"), std::string::npos) << r.out;
}

TEST(CommandLine, tagPrintsNoDiagnosticLinesOfTheScan) {
    // The process's real standard output is captured as well, to show that tag writes nothing
    // there directly, only to the given stream.
    testing::internal::CaptureStdout();
    const Outcome r = run({"tag", "Hello There"});
    const std::string processOut = testing::internal::GetCapturedStdout();
    EXPECT_EQ(r.status, kExitSuccess);
    EXPECT_EQ(processOut, "");
    EXPECT_EQ(r.out.find("start making melody"), std::string::npos);
    // The diagnostic line of the scan is missing, while the melody line is still there.
    EXPECT_NE(r.out.find("melody (3 notes):"), std::string::npos) << r.out;
}

TEST(CommandLine, streamsThatCannotBeUsedAreAFailureNotASuccess) {
    std::istringstream in("Hello");
    std::ostringstream out, err;
    // An ostream with no buffer fails every write, so each of the four commands, help and version
    // included, must notice and exit with failure.
    std::ostream unwritable(nullptr);
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"tag", "Hello"}, {"tag", "--json", "Hello"}, {"--version"}, {"--help"}}) {
        unwritable.clear();
        CommandLineIo io{in, unwritable, err};
        EXPECT_EQ(runCommandLine(args, io), kExitFailure) << args.front();
    }
    // The shared err stream gathers all four runs, and the message is looked for once.
    EXPECT_NE(err.str().find("partsong: cannot write standard output"), std::string::npos);

    // No stream at all, and a folder given as standard input, whose read
    // fails rather than ending an empty text.
    const int folder = ::open(std::filesystem::temp_directory_path().c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(folder, 0);
    DescriptorInputBuffer folderBuffer(folder);
    std::istream fromFolder(&folderBuffer);
    std::istream unreadable(nullptr);
    // Both inputs must give the same one-line message and leave standard output empty, so a failed
    // read is never tagged as an empty text.
    for (std::istream* input : {&unreadable, &fromFolder}) {
        std::ostringstream err2;
        CommandLineIo io{*input, out, err2};
        EXPECT_EQ(runCommandLine(std::vector<std::string>{"tag", "-"}, io), kExitFailure);
        EXPECT_EQ(err2.str(), "partsong: cannot read standard input\n");
        EXPECT_EQ(out.str(), "");
    }
    ::close(folder);
}

// Long words keep the output small; what matters is that all 10 MB are read.
TEST(CommandLine, readsALargeStandardInputWhole) {
    std::string big;
    while (big.size() < 10'000'000) big += std::string(999, 'a') + ' ';
    big += "end";
    const Outcome r = run({"tag", "--json"}, big);
    ASSERT_EQ(r.status, kExitSuccess);
    // "end" is the last three bytes, so its token must start at size minus 3 and end at size;
    // finding it shows no input was lost.
    const std::string lastToken =
        R"({"text":"end","start":)" + std::to_string(big.size() - 3) + R"(,"end":)" + std::to_string(big.size()) + ",";
    EXPECT_NE(r.out.find(lastToken), std::string::npos);
}

TEST(CommandLine, colourIsForTerminalsThatHaveNotAskedForNone) {
    struct Case {
        bool terminal;
        const char* noColor;
        const char* term;
        bool expected;
    };
    // Colour needs a terminal. A non-empty noColor turns it off but an empty one does not, and a
    // TERM of "dumb" turns it off while an unset TERM does not.
    const Case cases[] = {
        {true, nullptr, "xterm-256color", true},   {true, nullptr, nullptr, true},
        {false, nullptr, "xterm-256color", false}, {true, "1", "xterm-256color", false},
        {true, "", "xterm-256color", true},        {true, nullptr, "dumb", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(colorWanted(c.terminal, c.noColor, c.term), c.expected)
            << c.terminal << ' ' << (c.noColor ? c.noColor : "(unset)") << ' ' << (c.term ? c.term : "(unset)");
}

// Without a model every word is "OtherWord", so the output is known exactly.
std::string listingOf(std::string_view text, bool color) { return tagOutput(text, {false, color}, nullptr); }

// Sets only the first, JSON, flag of TagStyle, and the others keep their defaults. The null model
// makes every word OtherWord here as well.
std::string jsonOf(std::string_view text) { return tagOutput(text, {true}, nullptr); }

// "She sings": a pronoun, a space and a verb, in the chosen palette's colours.
TEST(CommandLine, tagPaletteColoursTheNotesAndOnlyWhenColoured) {
    // Each note is a 24-bit foreground colour escape, a note sign, the reset escape, a blank and
    // the class name.
    const auto note = [](Color c, const char* name) {
        return "\x1b[38;2;" + std::to_string(c.red) + ';' + std::to_string(c.green) + ';' + std::to_string(c.blue) +
               "m\u266A\x1b[0m " + name;
    };
    const auto melodyIn = [&](const Palette& p) {
        // The pronoun and the verb take the palette's entries 4 and 1, and whitespace is black
        // whichever palette is chosen.
        return "melody (3 notes):  " + note(p.colors[4], "Pronoun") + "  " + note(colors::black, "Whitespace") + "  " +
               note(p.colors[1], "Verb") + "\n";
    };
    struct Case {
        std::vector<std::string> args;
        const Palette& palette;
    };
    // The palette may come before or after the text, as one argument or two, and the last one
    // given wins.
    const Case cases[] = {
        {{"tag", "She sings"}, kStandardPalette},
        {{"tag", "--palette", "distinct", "She sings"}, kDistinctPalette},
        {{"tag", "She sings", "--palette=distinct"}, kDistinctPalette},
        {{"tag", "--palette", "distinct", "--palette", "standard", "She sings"}, kStandardPalette},
    };
    for (const Case& c : cases) {
        const Outcome r = run(c.args, "", false, /*color=*/true);
        EXPECT_EQ(r.status, kExitSuccess);
        EXPECT_NE(r.out.find(melodyIn(c.palette)), std::string::npos) << c.args.size() << '\n' << r.out;
    }
    // Plain output and JSON have no colours to choose.
    EXPECT_EQ(run({"tag", "--palette", "distinct", "She sings"}).out, run({"tag", "She sings"}).out);
    EXPECT_EQ(run({"tag", "--json", "--palette", "distinct", "She sings"}, "", false, true).out,
              run({"tag", "--json", "She sings"}, "", false, true).out);
}

TEST(TagOutput, listsEachTokenWithItsClassAndNotesThenTheMelody) {
    // Tokens padded to a column. A token giving exactly one note shows no count, while the three
    // blanks give three Whitespace notes and the full stop none, five in all, as the melody line
    // shows.
    EXPECT_EQ(listingOf("Hi   there.", /*color=*/false),
              "\"Hi\"            OtherWord\n"
              "\"   \"           Whitespace  (3 notes)\n"
              "\"there\"         OtherWord\n"
              "\".\"             SentenceTerminator  (no note)\n"
              "melody (5 notes): OtherWord Whitespace Whitespace Whitespace OtherWord\n");
}

TEST(TagOutput, colouredNotesTakeTheTableColourAndBlackOutsideIt) {
    // The newline becomes a ParagraphBreak note drawn in black, while OtherWord takes its colour
    // from the table.
    const std::string listing = listingOf("a\nb", /*color=*/true);
    const std::string otherWord = "\x1b[38;2;170;170;170m\u266A\x1b[0m OtherWord";
    const std::string paragraphBreak = "\x1b[38;2;0;0;0m\u266A\x1b[0m ParagraphBreak";
    EXPECT_NE(listing.find("melody (3 notes):  " + otherWord + "  " + paragraphBreak + "  " + otherWord + "\n"),
              std::string::npos)
        << listing;
    EXPECT_EQ(listingOf("a\nb", /*color=*/false).find('\x1b'), std::string::npos);
}

TEST(TagOutput, listingShowsUnprintableTokensEscapedAndStaysValidUtf8) {
    // The length is passed so that the NUL does not end the string; the final 0xFF byte is not
    // valid UTF-8.
    const std::string text = std::string("a\tb\nc\0d\xff", 9);
    const std::string listing = listingOf(text, false);
    // repairUtf8 leaves the listing unchanged only if it is already valid UTF-8.
    EXPECT_EQ(repairUtf8(listing), listing);
    // The invalid byte appears as the three-byte UTF-8 form of U+FFFD, the replacement character.
    for (const char* shown : {R"("\t")", R"("\n")", R"("\0")", "\xEF\xBF\xBD"})
        EXPECT_NE(listing.find(shown), std::string::npos) << shown << "\n" << listing;
    // No raw tab, NUL or carriage return may appear in the listing.
    for (const char raw : {'\t', '\0', '\r'}) EXPECT_EQ(listing.find(raw), std::string::npos);
}

TEST(TagOutput, listingEscapesControlAndFormatCharactersBeyondAsciiButNotLetters) {
    struct Case {
        const char* raw;
        const char* shown;
    };
    const Case cases[] = {
        {"\xC2\x9B", R"(\u{9B})"},        // C1 control sequence introducer
        {"\xC2\x85", R"(\u{85})"},        // C1 next line
        {"\xE2\x80\xAE", R"(\u{202E})"},  // right-to-left override
        {"\xE2\x81\xA6", R"(\u{2066})"},  // left-to-right isolate
        {"\xE2\x80\x8B", R"(\u{200B})"},  // zero-width space
        {"\xC2\xAD", R"(\u{AD})"},        // soft hyphen
        {"\xEF\xBB\xBF", R"(\u{FEFF})"},  // byte-order mark
        {"caf\xC3\xA9", "caf\xC3\xA9"},   // letters stay as they are
        {"\xD7\xA9\xD7\x9C", "\xD7\xA9\xD7\x9C"},
    };
    for (const Case& c : cases) {
        const std::string listing = listingOf(std::string("a") + c.raw + "b 31m", false);
        EXPECT_NE(listing.find(c.shown), std::string::npos) << c.shown << "\n" << listing;
        // Characters shown unchanged are exempt from the check that their raw bytes are gone.
        if (std::string_view(c.raw) != c.shown) {
            EXPECT_EQ(listing.find(c.raw), std::string::npos) << listing;
        }
    }
}

TEST(TagOutput, jsonListsEveryTokenAndTheScansMelody) {
    // Offsets are byte offsets, and each token's end is the next one's start. Parentheses and the
    // full stop give no notes, which leaves three in the melody.
    EXPECT_EQ(jsonOf("Hi (you)."), R"({"tokens":[)"
                                   R"({"text":"Hi","start":0,"end":2,"class":"OtherWord"},)"
                                   R"({"text":" ","start":2,"end":3,"class":"Whitespace"},)"
                                   R"({"text":"(","start":3,"end":4,"class":"OpenParenthesis"},)"
                                   R"({"text":"you","start":4,"end":7,"class":"OtherWord"},)"
                                   R"j({"text":")","start":7,"end":8,"class":"CloseParenthesis"},)j"
                                   R"({"text":".","start":8,"end":9,"class":"SentenceTerminator"}],)"
                                   R"("melody":["OtherWord","Whitespace","OtherWord"]})"
                                   "\n");
    // Empty text still gives both keys, each with an empty array.
    EXPECT_EQ(jsonOf(""), "{\"tokens\":[],\"melody\":[]}\n");
}

}  // namespace
}  // namespace partsong

namespace partsong {
namespace {

// `text` handed to a TagStream in blocks of `block` bytes, with windows looked
// for every `window` bytes, and a melody that soon leaves memory for its file.
std::string streamed(std::string_view text, const TagStyle& style, std::size_t block, std::size_t window) {
    std::ostringstream out;
    // finish must report success. Keeping only 8 notes in memory forces the melody out to its file
    // almost at once.
    TagStream stream(out, style, sharedTaggerModel(), window, /*notesInMemory=*/8);
    // substr shortens the last block when block does not divide the text's size.
    for (std::size_t at = 0; at < text.size(); at += block) stream.add(text.substr(at, block));
    EXPECT_TRUE(stream.finish());
    return out.str();
}

// Window edges in every awkward place give the bytes the whole text gives, in
// each of the three outputs.
TEST(TagStream, writesTheWholeTextsOutputWhereverTheWindowsAreCut) {
    std::string longSentence;
    // Every seventh word, counting from the first, is the quoted and bracketed form, so
    // punctuation recurs through a text long enough for many windows.
    for (int i = 0; i < 300; ++i) longSentence += i % 7 ? "word " : "\"said\" (it) ";
    // The texts cover empty input, no final line break, multi-byte, invalid and truncated UTF-8, a
    // NUL and CRLF line ends, abbreviations and quotes around sentence ends, and one long text.
    const std::string texts[] = {
        "",
        "No final line break",
        "Caf\xC3\xA9 \xE2\x80\x9Cna\xC3\xAFve\xE2\x80\x9D. \xF0\x9F\x98\x80 \xFF\xFE bad \xE2\x82 cut.\x00 x\r\ny\r\n",
        "Ends here. \"Quoted.\" (Aside.)  Mr. Smith, No. 5 St. James St.\tDone!?\n\nNext...  a-a-a-a-a-a ",
        longSentence,
    };
    // A plain listing, a coloured listing in the distinct palette, and JSON.
    const TagStyle styles[] = {{false, false}, {false, true, &kDistinctPalette}, {true}};
    for (std::size_t t = 0; t < std::size(texts); ++t)
        for (const TagStyle& style : styles) {
            const std::string whole = tagOutput(texts[t], style, sharedTaggerModel());
            // Blocks and windows of 1 put edges inside every character and token, while blocks of
            // 7 with a window of 300 let one window span many blocks.
            for (const auto& [block, window] :
                 std::vector<std::pair<std::size_t, std::size_t>>{{1, 1}, {2, 5}, {3, 11}, {64, 1}, {7, 300}})
                ASSERT_EQ(streamed(texts[t], style, block, window), whole)
                    << "text " << t
                    << (style.json    ? " json"
                        : style.color ? " colour"
                                      : " listing")
                    << ", blocks of " << block << ", window " << window;
        }
}

// Through the command: standard input read a block at a time gives what the
// same text as the argument gives, for a text of many windows.
TEST(TagStream, commandGivesTheSameOutputFromStandardInputAsFromTheArgument) {
    std::string text;
    while (text.size() < 300'000) text += "The old man the boats. He said \xE2\x80\x9Chi\xE2\x80\x9D and left\r\n";
    // "--" only ends the options, so it yields the plain listing, and both output forms are
    // compared.
    for (const char* option : {"--json", "--"}) {
        const Outcome piped = run({"tag", option}, text);
        const Outcome argument = run({"tag", option, text});
        ASSERT_EQ(piped.status, kExitSuccess) << piped.err;
        EXPECT_EQ(piped.out, argument.out);
        // Both must also equal tagOutput on the whole text with the shared model, in JSON when the
        // option was --json.
        EXPECT_EQ(piped.out, tagOutput(text, {option == std::string("--json")}, sharedTaggerModel()));
    }
}

}  // namespace
}  // namespace partsong
