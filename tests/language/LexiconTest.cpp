#include "language/Lexicon.h"

#include <gtest/gtest.h>

#include <string_view>

#include "language/Features.h"
#include "language/ModelFormat.h"

namespace partsong {
namespace {

std::uint32_t bit(Upos tag) { return 1u << static_cast<unsigned>(tag); }

// A lexicon of a few frequent words, each seen with one tag.
Lexicon lexiconOf(std::initializer_list<std::pair<std::string_view, Upos>> words) {
    modelformat::Contents contents;
    for (const auto& [word, tag] : words) {
        contents.lexiconKeys.push_back(modelformat::keyOf(features::hashBytes(word), modelformat::kLexiconPass));
        contents.lexiconTags.push_back(bit(tag));
    }
    Lexicon lexicon;
    lexicon.assign(contents);
    return lexicon;
}

// An unknown word is described as the one frequent word it misspells, or as
// an interjection of chat, and otherwise as itself.
TEST(Lexicon, anUnknownWordIsReadAsTheOneWordItMisspells_orAsChat) {
    const Lexicon lexicon = lexiconOf({{"awesome", Upos::ADJ},
                                       {"because", Upos::SCONJ},
                                       {"friend", Upos::NOUN},
                                       {"recommend", Upos::VERB},
                                       {"battle", Upos::NOUN},
                                       {"bottle", Upos::NOUN},
                                       {"the", Upos::DET},
                                       {"so", Upos::ADV}});
    const struct {
        std::string_view word;
        std::uint32_t tags;
    } cases[] = {
        {"awsome", bit(Upos::ADJ)},     // a vowel left out
        {"awesomee", bit(Upos::ADJ)},   // a letter typed twice
        {"becuase", bit(Upos::SCONJ)},  // two letters swapped
        {"frienf", bit(Upos::NOUN)},    // the key next to the right one
        {"recomend", bit(Upos::VERB)},  // a doubled letter typed once
        {"soooo", bit(Upos::ADV)},      // a letter drawn out
        {"bittle", 0},                  // "battle" or "bottle": no telling
        {"Awsome", 0},                  // capitalised: a name, as likely as not
        {"teh", 0},                     // too short to tell a slip from a word
        {"awsome1", 0},                 // not only letters
        {"zorbleberry", 0},             // nothing near
    };
    for (const auto& c : cases) EXPECT_EQ(lexicon.describe(c.word).tagsSeen, c.tags) << c.word;

    // Chat words are interjections, drawn out or not, unless training
    // learnt them.
    const Lexicon chat = lexiconOf({{"lol", Upos::NOUN}});
    EXPECT_EQ(chat.describe("yay").sureTag, static_cast<int>(Upos::INTJ));
    EXPECT_EQ(chat.describe("Yaaaay").sureTag, static_cast<int>(Upos::INTJ));
    EXPECT_EQ(chat.describe("lol").sureTag, -1);
    EXPECT_EQ(chat.describe("lol").tagsSeen, bit(Upos::NOUN));

    // As training reads words: slips and chat as they are, drawn-out
    // letters not.
    Lexicon training = lexicon;
    training.setReadsChat(false);
    EXPECT_EQ(training.describe("awsome").tagsSeen, 0u);
    EXPECT_EQ(training.describe("soooo").tagsSeen, bit(Upos::ADV));
    EXPECT_EQ(training.describe("yay").sureTag, -1);
}

}  // namespace
}  // namespace partsong
