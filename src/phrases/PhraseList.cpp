/*
 * Keeps the saved-phrase list free of duplicates up to canonical equivalence, comparing bytes
 * first and then ICU's NFC forms. Each store helper passes an edit to changeStoredPhrases. That
 * function runs the edit inside the store's update against the list as stored at that moment, sets
 * aside a malformed stored value, writes, and then rereads what the store holds.
 * WriteFailureNotice remembers the last outcome to decide which failures to show.
 */
#include "phrases/PhraseList.h"

#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>

#include "ports/Console.h"
#include "ports/Defaults.h"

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
    // Any byte ICU replaced on decoding makes the re-encoded text differ, which marks the input as
    // malformed.
    if (back != text) return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
    // A failure to get the normalizer, or to normalize, also leaves the text to byte comparison.
    if (U_FAILURE(status)) return std::nullopt;
    icu::UnicodeString normal = nfc->normalize(decoded, status);
    if (U_FAILURE(status)) return std::nullopt;
    return normal;
}

}  // namespace

bool samePhrase(std::string_view a, std::string_view b) {
    // Identical bytes are equal without ICU, which also covers malformed texts that match exactly.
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
        // An entry whose form is nullopt never equals a present `wanted`; with `wanted` absent
        // only exact bytes match.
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

namespace {

// Runs `change` on the stored list; it says whether the list is to be written.
StoredPhrases changeStoredPhrases(Defaults& defaults, Console& console,
                                  const std::function<bool(std::vector<std::string>&)>& change) {
    StoredPhrases result;
    std::string keptAs;
    result.failure = defaults.update([&](Defaults& stored) {
        std::vector<std::string> phrases =
            stored.stringArrayForKey(kSavedPhrasesKey).value_or(std::vector<std::string>{});
        const std::size_t before = phrases.size();
        if (!change(phrases)) return;
        // Lengths are compared, so a same-length replacement by storeSavedPhrases reports no
        // change.
        result.changed = phrases.size() != before;
        // Runs only when the edit asked for a write, so a refused save never moves a damaged
        // value.
        if (stored.hasObjectForKey(kSavedPhrasesKey) && !stored.stringArrayForKey(kSavedPhrasesKey)) {
            const std::string base = std::string(kSavedPhrasesKey) + ".damaged";
            keptAs = base;
            // Counts from 2 until a key is free: with .damaged and .damaged-2 taken, it lands on
            // .damaged-3.
            for (int n = 2; stored.hasObjectForKey(keptAs); ++n) keptAs = base + "-" + std::to_string(n);
            stored.moveObject(kSavedPhrasesKey, keptAs);
        }
        stored.setObject(phrases, kSavedPhrasesKey);
    });
    if (result.failure) {
        // A failed write reached nothing, so changed is reset even though the list was edited in
        // memory.
        result.changed = false;
        console.print("The saved phrases could not be written: " + *result.failure);
    } else if (!keptAs.empty()) {
        console.print("The stored savedPhrases was not a list of strings; it is kept under " + keptAs);
    }
    // Reread after the update, so after a failure this is what the store still holds.
    result.phrases = defaults.stringArrayForKey(kSavedPhrasesKey).value_or(std::vector<std::string>{});
    return result;
}

}  // namespace

StoredPhrases saveStoredPhrase(Defaults& defaults, const std::string& text, Console& console) {
    return changeStoredPhrases(defaults, console,
                               [&text](std::vector<std::string>& phrases) { return savePhrase(phrases, text); });
}

StoredPhrases removeStoredPhrase(Defaults& defaults, std::string_view phrase, Console& console) {
    return changeStoredPhrases(defaults, console, [phrase](std::vector<std::string>& phrases) {
        removePhrase(phrases, phrase);
        return true;
    });
}

StoredPhrases storeSavedPhrases(Defaults& defaults, const std::vector<std::string>& phrases, Console& console) {
    return changeStoredPhrases(defaults, console, [&phrases](std::vector<std::string>& stored) {
        stored = phrases;
        return true;
    });
}

bool WriteFailureNotice::shouldShow(const std::optional<std::string>& failure) {
    // A failure is shown only when it differs from the last outcome; a success clears reported_,
    // so the next failure for the same reason shows again.
    const bool news = failure && failure != reported_;
    reported_ = failure;
    return news;
}

}  // namespace partsong
