/*
 * Writes a byte string as a JSON string literal by walking it one UTF-8 sequence at a time. Valid
 * multi-byte sequences are copied unchanged, invalid ones are replaced, and single bytes are
 * escaped by JSON's rules.
 */
#include "cli/Json.h"

#include "cli/Utf8.h"

namespace partsong {

void appendJsonString(std::string& out, std::string_view bytes) {
    constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    for (std::size_t i = 0; i < bytes.size();) {
        const Utf8Step step = utf8StepAt(bytes, i);
        if (!step.valid) {
            // An invalid sequence becomes U+FFFD and is skipped by the step's length.
            out += "\xEF\xBF\xBD";
        } else if (step.length > 1) {
            out.append(bytes.substr(i, step.length));
        } else {
            const auto c = static_cast<unsigned char>(bytes[i]);
            switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            default:
                if (c < 0x20) {
                    out += "\\u00";
                    out += kHex[c >> 4];
                    out += kHex[c & 0xF];
                } else {
                    out += static_cast<char>(c);
                }
            }
        }
        i += step.length;
    }
    out += '"';
}

}  // namespace partsong
