#include "phrases/PhraseList.h"

#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

#include <algorithm>

#include "app/Launch.h"
#include "platform/Console.h"
#include "platform/Defaults.h"

namespace partsong {
namespace {

bool validUtf8(std::string_view text) {
    // ICU replaces malformed bytes, which would make distinct byte strings
    // compare equal; such texts are compared byte for byte instead.
    const icu::UnicodeString decoded = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    std::string back;
    decoded.toUTF8String(back);
    return back == text;
}

}  // namespace

bool samePhrase(std::string_view a, std::string_view b) {
    if (a == b) return true;
    if (!validUtf8(a) || !validUtf8(b)) return false;
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
    if (U_FAILURE(status)) return false;
    const auto normal = [&](std::string_view text) {
        return nfc->normalize(icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size()))),
                              status);
    };
    const icu::UnicodeString left = normal(a);
    const icu::UnicodeString right = normal(b);
    return U_SUCCESS(status) && left == right;
}

std::optional<std::size_t> findPhrase(const std::vector<std::string>& phrases, std::string_view phrase) {
    const auto found =
        std::find_if(phrases.begin(), phrases.end(), [&](const std::string& entry) { return samePhrase(entry, phrase); });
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
