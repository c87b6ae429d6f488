#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace partsong::test {

// The lists a save loop stores, one per generation, so that whatever a
// reader finds on disk can be told apart as one whole list or not.
// Generation g appends "phrase g" and then deletes the oldest entries down
// to 1 + g % 4 entries: [1], [1 2], [1 2 3], [4], [4 5], ... Generation 0
// is the empty list of a store never written.

// Turns the list of generation `generation - 1` into that of `generation`,
// with the phrase list's own save and delete.
void saveLoopStep(std::vector<std::string>& phrases, std::int64_t generation);

// The list of `generation`, worked out without the steps.
std::vector<std::string> saveLoopPhrases(std::int64_t generation);

// The generation whose list `phrases` is; nullopt when it is none of them.
std::optional<std::int64_t> saveLoopGeneration(const std::vector<std::string>& phrases);

// Several windows sharing one store, each saving and deleting phrases of
// its own ("NAME 1", "NAME 2", ...): step k saves "NAME k", and every third
// step then deletes "NAME k-1".
struct WindowStep {
    std::string save;
    std::optional<std::string> remove;
};
WindowStep windowStep(const std::string& name, std::int64_t step);

// The phrases of window `name` stored after its first `steps` steps,
// oldest first.
std::vector<std::string> windowPhrases(const std::string& name, std::int64_t steps);

// The entries of `phrases` that window `name` saved, in their order.
std::vector<std::string> phrasesOfWindow(const std::vector<std::string>& phrases, const std::string& name);

}  // namespace partsong::test
