#include "cli/TagOutput.h"

#include <algorithm>
#include <ostream>
#include <sstream>
#include <utility>
#include <vector>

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

TagStream::TagStream(std::ostream& out, const TagStyle& style, std::shared_ptr<const TaggerModel> model,
                     std::size_t windowBytes, std::size_t notesInMemory)
    : out_(out),
      style_(style),
      windows_(std::move(model), windowBytes),
      sink_([this](const Tagger& window, std::size_t offset) { write(window, offset); }),
      notes_(notesInMemory) {}

void TagStream::add(std::string_view block) { windows_.append(block, sink_); }

bool TagStream::finish() {
    windows_.finish(sink_);
    writeMelody();
    out_.write(pending_.data(), static_cast<std::streamsize>(pending_.size()));
    pending_.clear();
    return kept_;
}

void TagStream::flushIfFull() {
    if (pending_.size() < kFlushAt) return;
    out_.write(pending_.data(), static_cast<std::streamsize>(pending_.size()));
    pending_.clear();
}

void TagStream::write(const Tagger& window, std::size_t offset) {
    if (style_.json)
        writeJson(window, offset);
    else
        writeListing(window);
    // The scan's rules give each token its notes on its own, so a window's
    // melody is the whole text's melody for those tokens. Its own lines
    // would be mixed into ours on standard output.
    NullConsole quiet;
    for (const std::string& note : melodyOf(window, quiet)) kept_ = kept_ && notes_.add(note);
}

void TagStream::writeListing(const Tagger& window) {
    const std::vector<std::size_t> notes = notesPerToken(window);
    for (std::size_t i = 0; i < window.tokens().size(); ++i) {
        const TaggedToken& t = window.tokens()[i];
        // Quoted and escaped, so that spaces, tabs and line breaks can be seen;
        // repaired, so that stray bytes cannot upset the terminal; controls
        // and format characters beyond ASCII escaped too, so that a C1 escape
        // sequence or a bidi override cannot reorder or restyle the listing.
        const std::string shown =
            escapeInvisibleCharacters(quotedLineText(repairUtf8(t.token.textIn(window.string()))));
        pending_ += shown;
        pending_.append(kTokenColumn - std::min(kTokenColumn - 1, utf8Length(shown)), ' ');
        pending_ += t.lexicalClass.empty() ? std::string_view("(no class)") : t.lexicalClass;
        if (notes[i] == 0)
            pending_ += "  (no note)";
        else if (notes[i] > 1)
            pending_ += "  (" + std::to_string(notes[i]) + " notes)";
        pending_ += '\n';
        flushIfFull();
    }
}

void TagStream::writeJson(const Tagger& window, std::size_t offset) {
    for (const TaggedToken& t : window.tokens()) {
        pending_ += started_ ? "," : "{\"tokens\":[";
        started_ = true;
        pending_ += "{\"text\":";
        appendJsonString(pending_, t.token.textIn(window.string()));
        pending_ += ",\"start\":" + std::to_string(offset + t.token.start) +
                    ",\"end\":" + std::to_string(offset + t.token.end) + ",\"class\":";
        if (t.lexicalClass.empty())
            pending_ += "null";
        else
            appendJsonString(pending_, t.lexicalClass);
        pending_ += '}';
        flushIfFull();
    }
}

void TagStream::writeMelody() {
    const std::size_t count = notes_.size();
    if (style_.json) {
        pending_ += started_ ? "]," : "{\"tokens\":[],";
        pending_ += "\"melody\":[";
    } else {
        pending_ += "melody (" + std::to_string(count) + (count == 1 ? " note):" : " notes):");
    }
    const WordClassTable table(*style_.palette);
    bool first = true;
    kept_ = notes_.forEach([&](std::string_view note) {
        if (style_.json) {
            if (!first) pending_ += ',';
            appendJsonString(pending_, note);
        } else {
            pending_ += style_.color ? "  " : " ";
            appendNote(pending_, note, style_.color ? &table : nullptr);
        }
        first = false;
        flushIfFull();
    }) && kept_;
    pending_ += style_.json ? "]}\n" : "\n";
}

std::string tagOutput(std::string_view text, const TagStyle& style, std::shared_ptr<const TaggerModel> model) {
    std::ostringstream out;
    TagStream stream(out, style, std::move(model), text.size() + 1);
    stream.add(text);
    stream.finish();
    return out.str();
}

}  // namespace partsong
