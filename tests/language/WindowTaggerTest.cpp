#include "language/WindowTagger.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "language/Tagger.h"

namespace partsong {
namespace {

struct Tagged {
    std::size_t start;
    std::size_t end;
    std::string lexicalClass;
    bool operator==(const Tagged&) const = default;
};

std::vector<Tagged> wholeText(const std::string& text) {
    Tagger tagger;
    tagger.setString(text);
    std::vector<Tagged> out;
    for (const TaggedToken& t : tagger.tokens())
        out.push_back({t.token.start, t.token.end, std::string(t.lexicalClass)});
    return out;
}

struct Windowed {
    std::vector<Tagged> tokens;
    std::size_t windows = 0;
    std::size_t largest = 0;  // bytes of the largest window
};

// `text` handed over in blocks of `block` bytes, with windows looked for
// every `window` bytes; tokens put back at their place in the text.
Windowed windowed(const std::string& text, std::size_t block, std::size_t window) {
    WindowTagger tagger(sharedTaggerModel(), window);
    Windowed out;
    std::size_t expectedOffset = 0;
    const auto sink = [&](const Tagger& w, std::size_t offset) {
        EXPECT_EQ(offset, expectedOffset) << "windows must follow each other";
        expectedOffset += w.string().size();
        ++out.windows;
        out.largest = std::max(out.largest, w.string().size());
        for (const TaggedToken& t : w.tokens())
            out.tokens.push_back({offset + t.token.start, offset + t.token.end, std::string(t.lexicalClass)});
    };
    for (std::size_t at = 0; at < text.size(); at += block)
        tagger.append(std::string_view(text).substr(at, block), sink);
    tagger.finish(sink);
    EXPECT_EQ(expectedOffset, text.size());
    return out;
}

std::string repeated(std::string_view piece, std::size_t times) {
    std::string out;
    for (std::size_t i = 0; i < times; ++i) out += piece;
    return out;
}

// Texts that put a window's edge in every awkward place: a character split
// between blocks, bytes that are not UTF-8, CRLF, a terminator at a block's
// end, sentences longer than the model is given at once.
const std::vector<std::string>& awkwardTexts() {
    static const std::vector<std::string> texts = {
        "",
        "Hello",
        "Dogs bark. Cats purr!  Birds sing?\nFish swim",
        "One line\r\nTwo lines\r\n\r\nThree. \r\n",
        "Caf\xC3\xA9 na\xC3\xAFve \xE2\x80\x9CQuoted\xE2\x80\x9D. \xF0\x9F\x98\x80 ok. \xE2\x80\xA8next line",
        "Bad \xFF\xFE bytes \xE2\x82 cut. \xC3 Then \xED\xA0\x80 more.\x00 Nul.\x01\x02 end",
        "Mr. Smith met Dr. Jones at No. 5 St. James St. on Jan. 3. He said \"hi.\" Then left...  ok?!  (Yes.) "
        "'Quote' here. U.S. e.g. etc. The end.",
        "Mail me at a.b@example.com or see https://example.com/a?b=c. 713-646-3393 and 12/25/2007 too.\n",
        "Tabs\tand \t spaces\x0B vertical\x0C feed \xC2\xA0nbsp\xC2\xA0 and \xE2\x80\x8B zero width.",
        repeated("the quick brown fox jumps over the lazy dog ", 120),  // no full stop: 1,080 words
        repeated("a-a-a-a-a-a-a-a-a-a ", 150),
        repeated("one. ", 50) + repeated("x", 3000) + " tail. " + repeated("y ", 400),
        "Ends without a break.",
        "Ends with a break.\n",
        " \n \t leading spacing, then trailing spacing \t \n ",
        // Chunks longer than the tokenizer takes at once, cut before a quote,
        // a bracket, a mark that belongs to the letter before it, an e-mail.
        repeated("a", kChunkUnits) + "\"b\" c. " + repeated("b-", kChunkUnits / 2) + "(x) " +
            repeated("c", kChunkUnits - 1) + "e\xCC\x81" + "d " + repeated("e.", kChunkUnits) + "x@y.com end",
        // ... and cut between "the" and "Hello", which the model must see apart
        // (after "the" it would be a noun).
        repeated("a-", (kChunkUnits - 4) / 2) + "-theHello" + repeated("-a", kChunkUnits) + " it.",
        // "its" and "your" split by what follows them in their sentence, also
        // as the last word the model is given at once.
        "its a dog. its tail wags. your going home\nyour dog. " + repeated("so ", kSentenceWords - 1) + "its a day",
    };
    return texts;
}

TEST(WindowTagger, windowsGiveTheWholeTextsTokensAndClassesWhereverTheyAreCut) {
    for (std::size_t i = 0; i < awkwardTexts().size(); ++i) {
        const std::string& text = awkwardTexts()[i];
        const std::vector<Tagged> whole = wholeText(text);
        for (const auto& [block, window] : std::vector<std::pair<std::size_t, std::size_t>>{
                 {1, 1}, {1, 5}, {2, 7}, {3, 3}, {5, 13}, {7, 64}, {64, 1}, {4096, 100}}) {
            const Windowed w = windowed(text, block, window);
            ASSERT_EQ(w.tokens, whole) << "text " << i << ", blocks of " << block << ", window " << window;
        }
    }
}

// What is held stays bounded by the window, for text with spaces and full
// stops or not, and for megabytes without a space, which the tokenizer cuts
// into chunks; only a run of whitespace (or of bytes that are not text) is
// held whole.
TEST(WindowTagger, holdsAWindowOfTextNotAllOfIt) {
    const std::string texts[] = {
        repeated("The dog ran to the old barn, and the cat sat there ", 4000),
        repeated("a-a-a-a-a-a-a-a ", 12000),
        repeated("a-", 100000),
        repeated("x", 200000),
    };
    for (const std::string& text : texts) {
        const Windowed w = windowed(text, 4096, 16384);
        EXPECT_GT(w.windows, 5u) << text.substr(0, 20);
        EXPECT_LT(w.largest, 3 * 16384u) << text.substr(0, 20);
    }
    EXPECT_EQ(windowed("a" + std::string(100000, ' ') + "b", 4096, 16384).windows, 1u);
}

// A sentence without a break is given to the model kSentenceWords words at a
// time, so the words after the cap are tagged as if a sentence began there:
// "Open" after "the" would be an adjective, at a sentence's start it is a verb.
TEST(WindowTagger, longSentencesAreTaggedInPiecesOfBoundedLength) {
    const std::string head = repeated("dogs ", kSentenceWords - 1) + "the ";
    const std::string tail = "Open it. Hello";
    const std::vector<Tagged> whole = wholeText(head + tail);
    const std::vector<Tagged> alone = wholeText(tail);
    ASSERT_EQ(whole.size(), 2 * kSentenceWords + alone.size());
    for (std::size_t i = 0; i < alone.size(); ++i)
        EXPECT_EQ(whole[2 * kSentenceWords + i].lexicalClass, alone[i].lexicalClass) << i;
}

}  // namespace
}  // namespace partsong
