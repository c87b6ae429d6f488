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

// Whole copies of the prose up to at least `words` words.
inline std::string proseOfWords(std::size_t words) {
    std::string text;
    for (std::size_t count = 0; count < words; count += 70) text += kProse;
    return text;
}

}  // namespace partsong::bench
