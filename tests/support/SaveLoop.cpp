/*
 * Builds and recognises the phrase lists of a save loop, in which each generation's list follows
 * from its number alone. It also builds the phrase sequences of several windows sharing one store.
 * saveLoopStep gets there through the real savePhrase and removePhrase, while saveLoopPhrases
 * builds the same list directly. saveLoopGeneration inverts it by parsing the newest entry and
 * checking the whole list against the direct form.
 */
#include "support/SaveLoop.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <system_error>

#include "phrases/PhraseList.h"

namespace partsong::test {
namespace {

std::string phraseOf(std::int64_t index) { return "phrase " + std::to_string(index); }

}  // namespace

void saveLoopStep(std::vector<std::string>& phrases, std::int64_t generation) {
    savePhrase(phrases, phraseOf(generation));
    // Trims from the front down to 1 + g % 4 entries: for g = 4, [1 2 3] plus phrase 4 is cut to
    // [4].
    while (phrases.size() > static_cast<std::size_t>(1 + generation % 4)) {
        // Copied so the name passed to removePhrase is not the element being removed.
        const std::string oldest = phrases.front();
        removePhrase(phrases, oldest);
    }
}

std::vector<std::string> saveLoopPhrases(std::int64_t generation) {
    std::vector<std::string> phrases;
    if (generation <= 0) return phrases;
    // Starts at the last multiple of 4, but never below 1: g = 6 gives 4..6 (three entries), and g
    // = 3 gives 1..3, since 3 - 3 = 0.
    for (std::int64_t i = std::max<std::int64_t>(1, generation - generation % 4); i <= generation; ++i)
        phrases.push_back(phraseOf(i));
    return phrases;
}

std::optional<std::int64_t> saveLoopGeneration(const std::vector<std::string>& phrases) {
    // An empty list is generation 0, a store never written.
    if (phrases.empty()) return 0;
    // The newest entry names the generation; the whole list must then match it.
    constexpr std::string_view prefix = "phrase ";
    const std::string& newest = phrases.back();
    if (newest.rfind(prefix, 0) != 0) return std::nullopt;
    std::int64_t generation = 0;
    const char* first = newest.data() + prefix.size();
    const char* last = newest.data() + newest.size();
    const auto [end, error] = std::from_chars(first, last, generation);
    // from_chars takes no leading plus sign or space, and end != last rejects trailing text; zero
    // and negative numbers are no generation.
    if (error != std::errc{} || end != last || generation <= 0) return std::nullopt;
    // Also rejects forms like "phrase 07", which parses as 7 but does not match the list of
    // generation 7.
    if (saveLoopPhrases(generation) != phrases) return std::nullopt;
    return generation;
}

WindowStep windowStep(const std::string& name, std::int64_t step) {
    WindowStep out{name + " " + std::to_string(step), std::nullopt};
    // Every third step deletes the step before it: after 3 steps a window holds [NAME 1, NAME 3].
    if (step % 3 == 0) out.remove = name + " " + std::to_string(step - 1);
    return out;
}

std::vector<std::string> windowPhrases(const std::string& name, std::int64_t steps) {
    std::vector<std::string> phrases;
    for (std::int64_t step = 1; step <= steps; ++step) {
        const WindowStep next = windowStep(name, step);
        savePhrase(phrases, next.save);
        if (next.remove) removePhrase(phrases, *next.remove);
    }
    return phrases;
}

std::vector<std::string> phrasesOfWindow(const std::vector<std::string>& phrases, const std::string& name) {
    std::vector<std::string> own;
    std::copy_if(phrases.begin(), phrases.end(), std::back_inserter(own),
                 [prefix = name + " "](const std::string& phrase) { return phrase.rfind(prefix, 0) == 0; });
    return own;
}

}  // namespace partsong::test
