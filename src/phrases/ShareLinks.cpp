/*
 * Builds share addresses from text. percentEncoded keeps URL-unreserved bytes and writes every
 * other byte as %XX in uppercase hex. shareLink puts that result after a fixed mail or
 * sharing-page prefix, and gives none for any other activity.
 */
#include "phrases/ShareLinks.h"

namespace partsong {
namespace {

bool isUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

}  // namespace

std::string percentEncoded(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(text.size());
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (isUnreserved(c)) {
            encoded += ch;
        } else {
            encoded += '%';
            // High nibble first, then low. The UTF-8 'é' (bytes 0xC3 0xA9) becomes %C3%A9, and a
            // space becomes %20.
            encoded += kHex[c >> 4];
            encoded += kHex[c & 0xF];
        }
    }
    return encoded;
}

std::optional<std::string> shareLink(ActivityType type, std::string_view text) {
    switch (type) {
    case ActivityType::mail:
        // No recipient: the mail program asks for one.
        return "mailto:?body=" + percentEncoded(text);
    case ActivityType::postToWeibo: return "https://service.weibo.com/share/share.php?title=" + percentEncoded(text);
    default: return std::nullopt;
    }
}

}  // namespace partsong
