#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace partsong {

// One step through UTF-8 text: a well-formed character, or the longest run of
// bytes that starts one but cannot be completed (never empty).
struct Utf8Step {
    std::size_t length;
    bool valid;
};
Utf8Step utf8StepAt(std::string_view bytes, std::size_t at);

// `bytes` with each ill-formed run replaced by U+FFFD, the replacement that
// Unicode recommends, so the result is always valid UTF-8.
std::string repairUtf8(std::string_view bytes);

// Valid UTF-8 with every character of the Unicode categories Cc (controls,
// C1's included) and Cf (format: bidi overrides and isolates, zero-width
// characters, the soft hyphen) above ASCII written as \u{XXXX}, so that a
// terminal shows them instead of obeying them. ASCII is left as it is, and
// an ill-formed byte is copied: escape those first if they matter.
std::string escapeInvisibleCharacters(std::string_view utf8);

// Characters, counting each ill-formed run as one.
std::size_t utf8Length(std::string_view bytes);

}  // namespace partsong
