/*
 * Turns a tagger's text into a melody by enumerating word tags with punctuation omitted. Each
 * tagged token prints a "token: Tag" line and adds notesIn(token) copies of its tag. When sources
 * are wanted, it also records the byte ranges of those notes. The whole melody is printed last.
 * scan and scanWithSources build a tagger first, then share the same enumeration as the
 * tagger-taking variants.
 */
#include "melody/Scan.h"
#include "base/LineText.h"

#include <algorithm>
#include <utility>

namespace partsong {
namespace {

// Each space of a token is a note of its own; a token without one is one note.
void addSources(std::string_view token, std::size_t start, std::vector<TextRange>& sources) {
    bool spaced = false;
    for (std::size_t i = 0; i < token.size(); ++i)
        if (token[i] == ' ') {
            // Each space gets its own one-byte range: a two-space token at byte 5 gives {5,6} and
            // {6,7}, the same two that notesIn counts.
            sources.push_back({start + i, start + i + 1});
            spaced = true;
        }
    // A token with no space, such as a word, tab or line break, keeps its whole range, matching
    // notesIn's one.
    if (!spaced) sources.push_back({start, start + token.size()});
}

// The melody of the tagger's text; with `sources`, also where each note comes from.
std::vector<std::string> enumerateMelody(const Tagger& tagger, Console& console, std::vector<TextRange>* sources) {
    std::vector<std::string> melody;
    const std::string_view all = tagger.string();
    std::string line;
    tagger.enumerateTags({0, all.size()}, TokenUnit::Word, TaggerOptions::OmitPunctuation,
                         [&](std::optional<std::string_view> tag, TextRange range) {
                             // An untagged range gives no note; returning true keeps the
                             // enumeration going.
                             if (!tag) return true;
                             const std::string_view token = all.substr(range.start, range.end - range.start);
                             line.assign(token);
                             line += ": ";
                             line += *tag;
                             console.print(line);
                             // A run of three spaces tagged Whitespace thus yields three notes of
                             // that tag.
                             melody.insert(melody.end(), notesIn(token), std::string(*tag));
                             if (sources) addSources(token, range.start, *sources);
                             return true;
                         });
    console.print(lineText(melody));
    return melody;
}

Tagger taggerFor(std::optional<std::string_view> text, std::shared_ptr<const TaggerModel> model) {
    Tagger tagger(std::move(model));
    tagger.setString(std::string(text.value_or(kAbsentTextSentence)));
    return tagger;
}

}  // namespace

std::vector<std::string> scan(std::optional<std::string_view> text, std::shared_ptr<const TaggerModel> model,
                              Console& console) {
    console.print("start making melody");
    return melodyOf(taggerFor(text, std::move(model)), console);
}

std::vector<std::string> melodyOf(const Tagger& tagger, Console& console) {
    return enumerateMelody(tagger, console, nullptr);
}

ScannedMelody scanWithSources(std::optional<std::string_view> text, std::shared_ptr<const TaggerModel> model,
                              Console& console) {
    console.print("start making melody");
    return melodyWithSourcesOf(taggerFor(text, std::move(model)), console);
}

ScannedMelody melodyWithSourcesOf(const Tagger& tagger, Console& console) {
    ScannedMelody scanned;
    scanned.melody = enumerateMelody(tagger, console, &scanned.sources);
    return scanned;
}

std::size_t notesIn(std::string_view tokenText) {
    // Only U+0020 counts, so a tab or line break has zero spaces and gives one note.
    const auto spaces = static_cast<std::size_t>(std::count(tokenText.begin(), tokenText.end(), ' '));
    return spaces == 0 ? 1 : spaces;
}

}  // namespace partsong
