#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace partsong {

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

// Writes the whole list under "savedPhrases" and synchronizes. A stored value
// that is not a list of strings (written by hand, or by something else) is
// first moved to the first free key of "savedPhrases.damaged",
// "savedPhrases.damaged-2", ... with one line on `console`, so that no save
// ever overwrites what the user might still recover. A store that cannot be
// synchronized is reported on `console` too.
void storeSavedPhrases(Defaults& defaults, const std::vector<std::string>& phrases, Console& console);

}  // namespace partsong
