// libFuzzer target: any bytes through the tokenizer and the tagger. Checks
// that tokens tile the input and every token gets a class.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "language/Tagger.h"
#include "language/Tokenizer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace partsong;
    const std::string text(reinterpret_cast<const char*>(data), size);

    std::size_t covered = 0;
    for (const Token& t : tokenize(text)) {
        if (t.start != covered || t.end <= t.start) std::abort();
        covered = t.end;
    }
    if (covered != text.size()) std::abort();

    static const auto model = sharedTaggerModel();
    Tagger tagger(model);
    tagger.setString(text);
    tagger.enumerateTags({0, text.size()}, TokenUnit::Word, TaggerOptions::OmitPunctuation,
                         [](std::optional<std::string_view> tag, TextRange range) {
                             if (!tag || tag->empty() || range.end < range.start) std::abort();
                             return true;
                         });
    return 0;
}
