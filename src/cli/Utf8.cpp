/*
 * Walks UTF-8 byte strings one character at a time. utf8StepAt classifies each position. leadOf
 * supplies the expected length and second-byte range for a lead byte, and the remaining bytes must
 * be continuation bytes 80..BF. repairUtf8, escapeInvisibleCharacters and utf8Length all loop on
 * these steps. Every step is at least one byte long, so each loop always advances and ends.
 */
#include "cli/Utf8.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <cstdio>

namespace partsong {
namespace {

// U+FFFD in UTF-8, written once for each ill-formed run rather than once for each bad byte.
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// The range the second byte of a sequence led by `lead` must fall in; it is
// narrower than 80..BF where that rules out overlong forms, surrogates and
// values past U+10FFFF.
struct Lead {
    std::size_t length;
    unsigned char secondLow;
    unsigned char secondHigh;
};

Lead leadOf(unsigned char b) {
    if (b >= 0xC2 && b <= 0xDF) return {2, 0x80, 0xBF};
    if (b == 0xE0) return {3, 0xA0, 0xBF};
    if (b == 0xED) return {3, 0x80, 0x9F};
    if (b >= 0xE1 && b <= 0xEF) return {3, 0x80, 0xBF};
    if (b == 0xF0) return {4, 0x90, 0xBF};
    if (b >= 0xF1 && b <= 0xF3) return {4, 0x80, 0xBF};
    if (b == 0xF4) return {4, 0x80, 0x8F};
    return {0, 0, 0};
}

}  // namespace

// Requires at < bytes.size(). A failure at the third or fourth byte returns the bytes consumed so
// far, so E2 82 41 gives {2, false}, and 41 then starts a valid step of its own.
Utf8Step utf8StepAt(std::string_view bytes, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    if (byte(at) < 0x80) return {1, true};
    const Lead lead = leadOf(byte(at));
    if (lead.length == 0) return {1, false};
    std::size_t i = at + 1;
    // A bad second byte ends the run at the lead byte alone, so that byte is examined again as a
    // possible start.
    if (i >= bytes.size() || byte(i) < lead.secondLow || byte(i) > lead.secondHigh) return {1, false};
    for (++i; i < at + lead.length; ++i)
        if (i >= bytes.size() || byte(i) < 0x80 || byte(i) > 0xBF) return {i - at, false};
    return {lead.length, true};
}

// Example: "a\xE2\x82" ends in an incomplete run, so the result is "a" followed by one U+FFFD.
std::string repairUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        const Utf8Step step = utf8StepAt(bytes, i);
        if (step.valid)
            out.append(bytes.substr(i, step.length));
        else
            out.append(kReplacement);
        i += step.length;
    }
    return out;
}

// Only valid multibyte characters are tested, so ASCII controls are copied unchanged.
std::string escapeInvisibleCharacters(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const Utf8Step step = utf8StepAt(utf8, i);
        if (step.valid && step.length > 1) {
            UChar32 c = 0;
            std::int32_t at = 0;
            // The step was already validated, so decoding within step.length yields exactly one
            // code point.
            U8_NEXT(utf8.data() + i, at, static_cast<std::int32_t>(step.length), c);
            const auto category = static_cast<UCharCategory>(u_charType(c));
            if (category == U_CONTROL_CHAR || category == U_FORMAT_CHAR) {
                char escaped[16];
                std::snprintf(escaped, sizeof escaped, "\\u{%X}", static_cast<unsigned>(c));
                out += escaped;
                i += step.length;
                continue;
            }
        }
        out.append(utf8.substr(i, step.length));
        i += step.length;
    }
    return out;
}

std::size_t utf8Length(std::string_view bytes) {
    std::size_t count = 0;
    // Example: "a\xFF\xE2\x82" counts 3: "a", the lone FF, and the unfinished E2 82.
    for (std::size_t i = 0; i < bytes.size(); i += utf8StepAt(bytes, i).length) ++count;
    return count;
}

}  // namespace partsong
