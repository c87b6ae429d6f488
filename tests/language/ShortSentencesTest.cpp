#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "language/Tagger.h"
#include "language/TaggerModel.h"

namespace partsong {
namespace {

// The classes of a text's words as the app tags it, punctuation and spaces
// left out, one space apart.
std::string wordClasses(std::string_view text) {
    Tagger tagger(sharedTaggerModel());
    tagger.setString(std::string(text));
    std::string classes;
    tagger.enumerateTags({0, text.size()}, TokenUnit::Word,
                         TaggerOptions::OmitPunctuation | TaggerOptions::OmitWhitespace,
                         [&](std::optional<std::string_view> tag, TextRange) {
                             if (!classes.empty()) classes += ' ';
                             classes += tag.value_or("(none)");
                             return true;
                         });
    return classes;
}

// Short sentences as people type them, capitals and final stops or not,
// whose words could each be more than one class: a noun or a verb after a
// plural noun, a modal or "to", an imperative's first word, an adjective
// before a noun.
TEST(ShortSentences, everyWordGetsItsClass) {
    ASSERT_NE(sharedTaggerModel(), nullptr);
    const struct {
        std::string_view text;
        std::string_view classes;
    } cases[] = {
        {"Dogs bark.", "Noun Verb"},
        {"dogs bark", "Noun Verb"},
        {"Do you want to dance", "Verb Pronoun Verb Particle Verb"},
        {"do you want to dance?", "Verb Pronoun Verb Particle Verb"},
        {"we can dance", "Pronoun Verb Verb"},
        {"Fish swim", "Noun Verb"},
        {"fish swim.", "Noun Verb"},
        {"Cats sleep a lot", "Noun Verb Determiner Noun"},
        {"Water the plants", "Verb Determiner Noun"},
        {"water the plants", "Verb Determiner Noun"},
        {"The quick brown fox", "Determiner Adjective Adjective Noun"},
        {"the quick brown fox jumps over the lazy dog",
         "Determiner Adjective Adjective Noun Verb Preposition Determiner Adjective Noun"},
        {"they light the fire", "Pronoun Verb Determiner Noun"},
        {"I need to run", "Pronoun Verb Particle Verb"},
        {"the run was long", "Determiner Noun Verb Adjective"},
        {"Birds fly south", "Noun Verb Adverb"},
        {"kids play outside", "Noun Verb Adverb"},
        {"time flies", "Noun Verb"},
        {"close the door", "Verb Determiner Noun"},
        {"she will call you", "Pronoun Verb Verb Pronoun"},
        {"give me a call", "Verb Pronoun Determiner Noun"},
        {"the play was great", "Determiner Noun Verb Adjective"},
        {"ships sail at dawn", "Noun Verb Preposition Noun"},
        {"you should book a table", "Pronoun Verb Verb Determiner Noun"},
        {"i read the book", "Pronoun Verb Determiner Noun"},
        {"we must plant trees", "Pronoun Verb Verb Noun"},
        {"I want to watch a film", "Pronoun Verb Particle Verb Determiner Noun"},
        {"my watch stopped", "Pronoun Noun Verb"},
        {"They walk to school", "Pronoun Verb Preposition Noun"},
        {"a long walk", "Determiner Adjective Noun"},
        {"Stop!", "Verb"},
        {"please help me", "Interjection Verb Pronoun"},
        {"Cows eat grass", "Noun Verb Noun"},
        {"bees make honey", "Noun Verb Noun"},
        {"the dogs bark at night", "Determiner Noun Verb Preposition Noun"},
        {"it's raining", "Pronoun Verb Verb"},
        {"the sun shines", "Determiner Noun Verb"},
        {"paint the fence", "Verb Determiner Noun"},
        {"the paint is wet", "Determiner Noun Verb Adjective"},
        {"birds sing", "Noun Verb"},
        {"babies cry at night", "Noun Verb Preposition Noun"},
        {"we ride bikes", "Pronoun Verb Noun"},
        {"let them play", "Verb Pronoun Verb"},
        {"dogs bark and we can dance", "Noun Verb Conjunction Pronoun Verb Verb"},
        // Letters drawn out for stress are read as the word they draw out.
        {"soooo good", "Adverb Adjective"},
        {"that was goooood", "Pronoun Verb Adjective"},
        {"it is veryyyy cold", "Pronoun Verb Adverb Adjective"},
        // So are words one slip of a finger from a common word.
        {"it was awsome", "Pronoun Verb Adjective"},
        {"the food was amazzing", "Determiner Noun Verb Adjective"},
        {"he alwasy wins", "Pronoun Adverb Verb"},
        {"thats aweful", "Pronoun Verb Adjective"},
        // Chat words are interjections.
        {"yay we won", "Interjection Pronoun Verb"},
        {"lmao that is funny", "Interjection Pronoun Verb Adjective"},
        {"thx for the help", "Interjection Preposition Determiner Noun"},
    };
    for (const auto& c : cases) EXPECT_EQ(wordClasses(c.text), c.classes) << c.text;
}

// "it's" and "you're" typed as "its" and "your" are split as "it's" is when
// what follows cannot follow a possessive; the possessives stay whole.
TEST(ShortSentences, itsAndYourAreReadByWhatFollows) {
    ASSERT_NE(sharedTaggerModel(), nullptr);
    const struct {
        std::string_view text;
        std::string_view words;
    } cases[] = {
        {"its raining", "it:Pronoun s:Verb raining:Verb"},
        {"its a nice day", "it:Pronoun s:Verb a:Determiner nice:Adjective day:Noun"},
        {"Its not fair.", "It:Pronoun s:Verb not:Particle fair:Adjective .:SentenceTerminator"},
        {"its getting late", "it:Pronoun s:Verb getting:Verb late:Adjective"},
        {"its easy to see", "it:Pronoun s:Verb easy:Adjective to:Particle see:Verb"},
        {"your going to love it", "you:Pronoun r:Verb going:Verb to:Particle love:Verb it:Pronoun"},
        {"its tail is long", "its:Pronoun tail:Noun is:Verb long:Adjective"},
        {"the dog wagged its tail", "the:Determiner dog:Noun wagged:Verb its:Pronoun tail:Noun"},
        {"your dog barks", "your:Pronoun dog:Noun barks:Verb"},
        {"on your own", "on:Preposition your:Pronoun own:Adjective"},
        {"its biggest fans", "its:Pronoun biggest:Adjective fans:Noun"},
    };
    for (const auto& c : cases) {
        Tagger tagger(sharedTaggerModel());
        tagger.setString(std::string(c.text));
        std::string words;
        for (const TaggedToken& t : tagger.tokens()) {
            if (t.token.kind == TokenKind::Whitespace) continue;
            if (!words.empty()) words += ' ';
            words += std::string(t.token.textIn(c.text)) + ":" + std::string(t.lexicalClass);
        }
        EXPECT_EQ(words, c.words) << c.text;
    }
}

}  // namespace
}  // namespace partsong
