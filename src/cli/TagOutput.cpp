#include "cli/TagOutput.h"

#include <algorithm>
#include <ostream>
#include <utility>

#include "base/LineText.h"
#include "cli/Json.h"
#include "cli/Utf8.h"
#include "doubles/NullConsole.h"
#include "melody/Scan.h"
#include "melody/WordClassTable.h"

namespace partsong {
namespace {

// Output is written a piece at a time: a long text gives millions of tokens.
constexpr std::size_t kFlushAt = 1 << 16;

void flushIfFull(std::ostream& out, std::string& pending) {
    if (pending.size() < kFlushAt) return;
    out.write(pending.data(), static_cast<std::streamsize>(pending.size()));
    pending.clear();
}

void flush(std::ostream& out, std::string& pending) {
    out.write(pending.data(), static_cast<std::streamsize>(pending.size()));
    pending.clear();
}

// Wider tokens are not padded, so that one long word does not push every
// class far to the right.
constexpr std::size_t kTokenColumn = 16;

// The notes each token of the tagger gives, decided by the same enumeration
// the scan makes, so that the listing cannot disagree with the melody.
std::vector<std::size_t> notesPerToken(const Tagger& tagger) {
    const std::vector<TaggedToken>& tokens = tagger.tokens();
    const std::string_view all = tagger.string();
    std::vector<std::size_t> notes(tokens.size(), 0);
    std::size_t i = 0;
    tagger.enumerateTags({0, all.size()}, TokenUnit::Word, TaggerOptions::OmitPunctuation,
                         [&](std::optional<std::string_view> tag, TextRange range) {
                             while (i < tokens.size() && tokens[i].token.start < range.start) ++i;
                             if (tag && i < tokens.size() && tokens[i].token.start == range.start)
                                 notes[i] = notesIn(all.substr(range.start, range.end - range.start));
                             return true;
                         });
    return notes;
}

void appendNote(std::string& out, std::string_view className, const WordClassTable* colours) {
    if (colours) {
        const Color c = colours->lookup(className).value_or(colors::black);
        out += "\x1b[38;2;" + std::to_string(c.red) + ';' + std::to_string(c.green) + ';' + std::to_string(c.blue) +
               "m\u266A\x1b[0m ";
    }
    out += className;
}

}  // namespace

TaggedText tagText(std::string text, std::shared_ptr<const TaggerModel> model) {
    TaggedText tagged{Tagger(std::move(model)), {}};
    tagged.tagger.setString(std::move(text));
    // The scan's own lines would be mixed into ours on standard output.
    NullConsole quiet;
    tagged.melody = melodyOf(tagged.tagger, quiet);
    return tagged;
}

void writeTagListing(std::ostream& stream, const TaggedText& tagged, bool color, const Palette& palette) {
    const Tagger& tagger = tagged.tagger;
    const WordClassTable table(palette);
    const std::vector<std::size_t> notes = notesPerToken(tagger);
    std::string out;
    for (std::size_t i = 0; i < tagger.tokens().size(); ++i) {
        const TaggedToken& t = tagger.tokens()[i];
        // Quoted and escaped, so that spaces, tabs and line breaks can be seen;
        // repaired, so that stray bytes cannot upset the terminal; controls
        // and format characters beyond ASCII escaped too, so that a C1 escape
        // sequence or a bidi override cannot reorder or restyle the listing.
        const std::string shown =
            escapeInvisibleCharacters(quotedLineText(repairUtf8(t.token.textIn(tagger.string()))));
        out += shown;
        out.append(kTokenColumn - std::min(kTokenColumn - 1, utf8Length(shown)), ' ');
        out += t.lexicalClass.empty() ? std::string_view("(no class)") : t.lexicalClass;
        if (notes[i] == 0)
            out += "  (no note)";
        else if (notes[i] > 1)
            out += "  (" + std::to_string(notes[i]) + " notes)";
        out += '\n';
        flushIfFull(stream, out);
    }
    out += "melody (" + std::to_string(tagged.melody.size()) + (tagged.melody.size() == 1 ? " note):" : " notes):");
    for (const std::string& note : tagged.melody) {
        out += color ? "  " : " ";
        appendNote(out, note, color ? &table : nullptr);
        flushIfFull(stream, out);
    }
    out += '\n';
    flush(stream, out);
}

void writeTagJson(std::ostream& stream, const TaggedText& tagged) {
    const Tagger& tagger = tagged.tagger;
    std::string out = "{\"tokens\":[";
    bool first = true;
    for (const TaggedToken& t : tagger.tokens()) {
        if (!first) out += ',';
        first = false;
        out += "{\"text\":";
        appendJsonString(out, t.token.textIn(tagger.string()));
        out +=
            ",\"start\":" + std::to_string(t.token.start) + ",\"end\":" + std::to_string(t.token.end) + ",\"class\":";
        if (t.lexicalClass.empty())
            out += "null";
        else
            appendJsonString(out, t.lexicalClass);
        out += '}';
        flushIfFull(stream, out);
    }
    out += "],\"melody\":[";
    for (std::size_t i = 0; i < tagged.melody.size(); ++i) {
        if (i > 0) out += ',';
        appendJsonString(out, tagged.melody[i]);
        flushIfFull(stream, out);
    }
    out += "]}\n";
    flush(stream, out);
}

}  // namespace partsong
