#include "phrases/PhraseList.h"

#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <optional>
#include <string>

#include "app/Launch.h"
#include "platform/Console.h"
#include "platform/Defaults.h"

namespace partsong {
namespace {

// The text's canonical composition, to compare by; nullopt for malformed
// UTF-8, which ICU would decode with replacement characters and so make
// distinct byte strings equal: such texts are compared byte for byte.
std::optional<icu::UnicodeString> normalForm(std::string_view text) {
    const icu::UnicodeString decoded =
        icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    std::string back;
    decoded.toUTF8String(back);
    if (back != text) return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
    if (U_FAILURE(status)) return std::nullopt;
    icu::UnicodeString normal = nfc->normalize(decoded, status);
    if (U_FAILURE(status)) return std::nullopt;
    return normal;
}

}  // namespace

bool samePhrase(std::string_view a, std::string_view b) {
    if (a == b) return true;
    const std::optional<icu::UnicodeString> left = normalForm(a);
    if (!left) return false;
    const std::optional<icu::UnicodeString> right = normalForm(b);
    return right && *left == *right;
}

std::optional<std::size_t> findPhrase(const std::vector<std::string>& phrases, std::string_view phrase) {
    // The phrase's own form once, not once an entry.
    const std::optional<icu::UnicodeString> wanted = normalForm(phrase);
    const auto found = std::find_if(phrases.begin(), phrases.end(), [&](const std::string& entry) {
        return entry == phrase || (wanted && normalForm(entry) == wanted);
    });
    if (found == phrases.end()) return std::nullopt;
    return static_cast<std::size_t>(found - phrases.begin());
}

bool savePhrase(std::vector<std::string>& phrases, const std::string& text) {
    if (text.empty() || findPhrase(phrases, text)) return false;
    phrases.push_back(text);
    return true;
}

bool removePhrase(std::vector<std::string>& phrases, std::string_view phrase) {
    const auto index = findPhrase(phrases, phrase);
    if (!index) return false;
    phrases.erase(phrases.begin() + static_cast<std::ptrdiff_t>(*index));
    return true;
}

void storeSavedPhrases(Defaults& defaults, const std::vector<std::string>& phrases, Console& console) {
    if (defaults.hasObjectForKey(kSavedPhrasesKey) && !defaults.stringArrayForKey(kSavedPhrasesKey)) {
        const std::string base = std::string(kSavedPhrasesKey) + ".damaged";
        std::string aside = base;
        for (int n = 2; defaults.hasObjectForKey(aside); ++n) aside = base + "-" + std::to_string(n);
        defaults.moveObject(kSavedPhrasesKey, aside);
        console.print("The stored savedPhrases was not a list of strings; it is kept under " + aside);
    }
    defaults.setObject(phrases, kSavedPhrasesKey);
    if (!defaults.synchronize()) console.print("The saved phrases could not be written to the defaults file");
}

}  // namespace partsong
