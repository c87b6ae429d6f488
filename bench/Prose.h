#pragma once

#include <cstddef>
#include <string>

namespace partsong::bench {

// Ordinary English prose, 70 words, for the benchmarks to repeat.
inline constexpr const char* kProse =
    "The committee met on Tuesday to discuss the new budget, and most members agreed that it "
    "was far too optimistic. \"We can't spend money we don't have,\" said Maria Lopez, who has "
    "chaired the group since 2019. Others argued that the city's parks, libraries and buses "
    "needed urgent repairs; they'd rather borrow now than pay more later. After three hours, "
    "the vote was postponed until next week. ";

// Text as typed in a hurry, some 70 words: lower case, chat words, slips of the
// finger and words no dictionary has, each of which the tagger looks up in
// every spelling one slip away.
inline constexpr const char* kCasualProse =
    "omg the food was awsome and the staff were super nice lol . we will def come back , definately "
    "recomend it to evry1 . the owner kinda rembered us from last tyme which was cool . its a bit "
    "pricey but worth it tbh , my freind got the zorbleberry thingy and she loved it . the "
    "waiter was realy friendly and the deserts were amazing , will go again soooo soon . ";

// Whole copies of the prose up to at least `words` words.
inline std::string proseOfWords(std::size_t words, const char* prose = kProse) {
    std::string text;
    for (std::size_t count = 0; count < words; count += 70) text += prose;
    return text;
}

}  // namespace partsong::bench
