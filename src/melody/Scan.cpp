#include "melody/Scan.h"
#include "base/LineText.h"

#include <algorithm>
#include <utility>

namespace partsong {

std::vector<std::string> scan(std::optional<std::string_view> text, std::shared_ptr<const TaggerModel> model,
                              Console& console) {
    console.print("start making melody");
    Tagger tagger(std::move(model));
    tagger.setString(std::string(text.value_or(kAbsentTextSentence)));
    return melodyOf(tagger, console);
}

std::vector<std::string> melodyOf(const Tagger& tagger, Console& console) {
    std::vector<std::string> melody;
    const std::string_view all = tagger.string();
    std::string line;
    tagger.enumerateTags({0, all.size()}, TokenUnit::Word, TaggerOptions::OmitPunctuation,
                         [&](std::optional<std::string_view> tag, TextRange range) {
                             if (!tag) return true;
                             const std::string_view token = all.substr(range.start, range.end - range.start);
                             line.assign(token);
                             line += ": ";
                             line += *tag;
                             console.print(line);
                             melody.insert(melody.end(), notesIn(token), std::string(*tag));
                             return true;
                         });
    console.print(lineText(melody));
    return melody;
}

std::size_t notesIn(std::string_view tokenText) {
    const auto spaces = static_cast<std::size_t>(std::count(tokenText.begin(), tokenText.end(), ' '));
    return spaces == 0 ? 1 : spaces;
}

}  // namespace partsong
