#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "language/LexicalClass.h"

namespace partsong {

// "its" and "your" are words of their own, and also how "it's" and "you're"
// are typed in a hurry: "its a nice day", "your going to love it". What
// follows tells them apart. `tags` are a first reading of the sentence
// `words`, with "its" and "your" read as possessives; when what comes after
// word i cannot follow a possessive (an article, an adverb, a preposition, a
// verb or adjective with no noun after it), returns how many bytes of the
// word are the pronoun ("it", "you"), so that the caller splits it there the
// way "it's" is split. Returns 0 otherwise.
std::size_t missingApostropheAt(std::span<const std::string_view> words, std::span<const Upos> tags, std::size_t i);

}  // namespace partsong
