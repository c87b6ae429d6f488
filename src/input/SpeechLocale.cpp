/*
 * Cuts a locale identifier at its first separator to get its language. Picks the environment's
 * locale in gettext's order of precedence, where LANGUAGE's first entry replaces only a locale
 * that names a language.
 */
#include "input/SpeechLocale.h"

namespace partsong {

std::string languageOfLocale(std::string_view locale) {
    const std::string_view language = locale.substr(0, locale.find_first_of("-_.@"));
    if (language == "C" || language == "POSIX") return {};
    std::string lower;
    for (const char c : language) lower += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    return lower;
}

std::string localeFromEnvironment(const char* language, const char* lcAll, const char* lcMessages, const char* lang) {
    std::string_view locale;
    for (const char* value : {lcAll, lcMessages, lang}) {
        if (value && *value) {
            locale = value;
            break;
        }
    }
    // In the "C" locale gettext ignores LANGUAGE too.
    if (languageOfLocale(locale).empty()) return {};
    if (language) {
        const std::string_view list(language);
        const std::string_view first = list.substr(0, list.find(':'));
        // With a LANGUAGE of ":de" the first entry is empty, so the locale itself is returned and
        // later entries are never tried.
        if (!languageOfLocale(first).empty()) return std::string(first);
    }
    return std::string(locale);
}

}  // namespace partsong
