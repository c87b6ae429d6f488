#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace partsong {

// The key of the saved-phrase list in the user-defaults store.
inline constexpr char kSavedPhrasesKey[] = "savedPhrases";

class Console;
class Defaults;

// The rules of the saved-phrase list, free of any screen: which sentence
// gets saved, which entry a delete removes, and how the list reaches the
// store.

// Phrases are equal when their texts are canonically equivalent: a
// precomposed "é" equals "e" followed by a combining acute accent. Text is
// compared, never changed.
bool samePhrase(std::string_view a, std::string_view b);

// The index of the first entry equal to `phrase`.
std::optional<std::size_t> findPhrase(const std::vector<std::string>& phrases, std::string_view phrase);

// Appends `text` unless it is empty or already in the list; true when it
// was appended.
bool savePhrase(std::vector<std::string>& phrases, const std::string& text);

// Removes the first entry equal to `phrase`; true when one was removed.
bool removePhrase(std::vector<std::string>& phrases, std::string_view phrase);

// What a change of the stored list left in the store.
struct StoredPhrases {
    std::vector<std::string> phrases;    // the list as it is stored now
    bool changed = false;                // a phrase was appended or removed, and that reached the store
    std::optional<std::string> failure;  // why the change did not reach the store; `phrases` then lacks it
};

// The changes of the list, each made against the list as stored now, read
// afresh under the store's lock, so that what other windows saved or deleted
// in the meantime stays saved or deleted.
//
// A stored value that is not a list of strings (written by hand, or by
// something else) reads as the empty list, and is moved to the first free
// key of "savedPhrases.damaged", "savedPhrases.damaged-2", ... with one line
// on `console` before the list is written, so that no save ever overwrites
// what the user might still recover. A failed write is reported on
// `console` too.

// Appends `text` unless it is empty or an equal phrase is stored; writes
// only when it appends.
StoredPhrases saveStoredPhrase(Defaults& defaults, const std::string& text, Console& console);

// Removes the first stored entry equal to `phrase`, and writes the list
// whether or not one was.
StoredPhrases removeStoredPhrase(Defaults& defaults, std::string_view phrase, Console& console);

// Replaces the stored list with `phrases` whole.
StoredPhrases storeSavedPhrases(Defaults& defaults, const std::vector<std::string>& phrases, Console& console);

// Decides when a failed write is news to the user: its first failure, and
// after that only a failure for another reason or one that follows a
// success, so that a store that keeps failing is reported once.
class WriteFailureNotice {
public:
    // Whether the outcome of a write, `failure` or nothing for a success,
    // should be shown.
    bool shouldShow(const std::optional<std::string>& failure);

private:
    std::optional<std::string> reported_;
};

}  // namespace partsong
