/*
 * Checks that GrowingTranscription holds back each guessed word until it has settled, then passes
 * words on in results that repeat every word passed so far, and that finish ends with a final
 * result. guessOf builds a guess from words with start and end times, and textsOf reduces results
 * to their text, marking the final one.
 */
#include "input/GrowingTranscription.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace partsong {
namespace {

using Strings = std::vector<std::string>;

struct Word {
    const char* text;
    double start, end;
};

Transcription guessOf(const std::vector<Word>& words) {
    Transcription guess;
    for (const Word& word : words) {
        if (!guess.formattedString.empty()) guess.formattedString += ' ';
        guess.formattedString += word.text;
        guess.segments.push_back({word.text, word.start, word.end - word.start});
    }
    return guess;
}

Strings textsOf(const std::vector<SpeechRecognitionResult>& results) {
    Strings texts;
    for (const auto& result : results)
        texts.push_back(result.bestTranscription.formattedString + (result.isFinal ? " (final)" : ""));
    return texts;
}

// kWill and kWere share the same times, so a guess can revise one into the other without moving
// any word.
const Word kWe{"We", 0.0, 0.1}, kWill{"will", 0.2, 0.4}, kWere{"were", 0.2, 0.4}, kPlay{"play", 0.5, 0.8},
    kMusic{"music", 0.9, 1.2};

// Each step gives a guess and how far the audio has been heard. In the second case "will" replaces
// "were" at 0.7 and is reported only at 1.0, although it ends at 0.4.
TEST(GrowingTranscription, wordsArePassedOnOneAtATimeOnceTheyHaveSettled) {
    struct Step {
        std::vector<Word> guess;
        double heard;
        Strings reported;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::vector<Word> final;
        Strings atTheEnd;
    } const cases[] = {
        {"a growing guess",
         {{{kWe}, 0.2, {}}, {{kWe, kWill}, 0.6, {"We"}}, {{kWe, kWill, kPlay}, 0.95, {"We will"}}},
         {kWe, kWill, kPlay, kMusic},
         {"We will play", "We will play music (final)"}},
        {"a revision waits for the new word to settle",
         {{{kWe, kWere}, 0.2, {}},
          {{kWe, kWere}, 0.5, {"We"}},
          {{kWe, kWill}, 0.7, {}},
          {{kWe, kWill}, 0.9, {}},
          {{kWe, kWill}, 1.0, {"We will"}}},
         {kWe, kWill},
         {"We will (final)"}},
        {"a word still being heard waits",
         {{{kWe, {"will", 0.2, 0.9}}, 0.3, {}}, {{kWe, {"will", 0.2, 0.9}}, 1.0, {"We"}}},
         {kWe, kWill},
         {"We will (final)"}},
        {"a reported word stays as it was",
         {{{kWe}, 0.2, {}},
          {{kWe}, 0.5, {"We"}},
          {{{"Oui", 0.0, 0.1}, kWill}, 1.0, {}},
          {{{"Oui", 0.0, 0.1}, kWill}, 1.3, {"We will"}}},
         {{"Oui", 0.0, 0.1}, kWill},
         {"We will (final)"}},
        {"nothing heard", {{{}, 1.0, {}}}, {}, {" (final)"}},
    };
    for (const Case& c : cases) {
        GrowingTranscription growing;
        for (const Step& step : c.steps)
            EXPECT_EQ(textsOf(growing.update(guessOf(step.guess), step.heard)), step.reported)
                << c.name << " at " << step.heard;
        // finish may pass on a settled word before the final result, as the first case shows; the
        // final text keeps words already reported, so "We" outlives "Oui".
        EXPECT_EQ(textsOf(growing.finish(guessOf(c.final))), c.atTheEnd) << c.name;
    }
}

TEST(GrowingTranscription, eachResultCarriesTheSegmentsOfEveryWordPassedOn) {
    GrowingTranscription growing;
    growing.update(guessOf({kWe, kWill}), 0.3);
    const auto results = growing.update(guessOf({kWe, kWill}), 1.0);
    ASSERT_EQ(results.size(), 2u);
    ASSERT_EQ(results[1].bestTranscription.segments.size(), 2u);
    // "will" runs from 0.2 to 0.4, so its segment keeps the start 0.2 and a duration of 0.4 - 0.2
    // = 0.2.
    EXPECT_EQ(results[1].bestTranscription.segments[1], (TranscriptionSegment{"will", 0.2, 0.2}));
}

}  // namespace
}  // namespace partsong
