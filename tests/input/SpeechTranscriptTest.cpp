/*
 * Checks how decoded words become a transcription: the text dictation shows, plus one timed
 * segment per spoken word.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input/SpeechTranscript.h"

namespace partsong {
namespace {

std::vector<std::string> substrings(const Transcription& transcription) {
    std::vector<std::string> words;
    for (const TranscriptionSegment& segment : transcription.segments) words.push_back(segment.substring);
    return words;
}

TEST(SpeechTranscript, formatsDecodedWordsAsDictationShowsThem) {
    struct Case {
        std::vector<std::string> decoded;
        std::string formatted;
        std::vector<std::string> segments;
    };
    const std::vector<Case> cases = {
        {{"<s>", "we", "will(2)", "play", "music", "tonight", "</s>"},
         "We will play music tonight",
         {"We", "will", "play", "music", "tonight"}},
        {{"<sil>", "i", "think", "[NOISE]", "i'm", "here", "<sil>"}, "I think I'm here", {"I", "think", "I'm", "here"}},
        {{"it's", "read(3)", "++BREATH++"}, "It's read", {"It's", "read"}},
        {{"<s>", "[NOISE]", "</s>"}, "", {}},
        {{}, "", {}},
    };
    // Sentence marks, silences and noises are dropped, a "(2)"-style suffix is cut, the first word
    // is capitalised, and the pronoun "i" becomes "I", alone or in "i'm".
    for (const Case& c : cases) {
        std::vector<DecodedWord> words;
        for (const std::string& word : c.decoded) words.push_back({word, 0, 0});
        const Transcription transcription = transcriptionOf(words);
        EXPECT_EQ(transcription.formattedString, c.formatted);
        EXPECT_EQ(substrings(transcription), c.segments) << c.formatted;
    }
}

TEST(SpeechTranscript, timesSegmentsAtOneHundredFramesASecond) {
    // "we" spans frames 64 to 83, both counted, so it starts at 64 / 100 = 0.64 s and lasts (83 -
    // 64 + 1) / 100 = 0.20 s; "<s>" is dropped, which leaves two segments.
    const std::vector<DecodedWord> words = {{"<s>", 38, 63}, {"we", 64, 83}, {"will(2)", 84, 103}};
    const Transcription transcription = transcriptionOf(words);
    ASSERT_EQ(transcription.segments.size(), 2u);
    EXPECT_DOUBLE_EQ(transcription.segments[0].timestamp, 0.64);
    EXPECT_DOUBLE_EQ(transcription.segments[0].duration, 0.20);
    EXPECT_DOUBLE_EQ(transcription.segments[1].timestamp, 0.84);
}

}  // namespace
}  // namespace partsong
