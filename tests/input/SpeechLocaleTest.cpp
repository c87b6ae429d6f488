/*
 * Checks how a language is taken from a locale name and how the locale is chosen from the gettext
 * environment variables.
 */
#include <gtest/gtest.h>

#include "input/SpeechLocale.h"

namespace partsong {
namespace {

TEST(SpeechLocale, languageIsTheLocalesFirstPart) {
    // The language is the lowercased part before the first '-', '_', '.' or '@'; the C and POSIX
    // locales, with or without a codeset, have none.
    for (const auto& [locale, language] : {std::pair{"en-US", "en"},
                                           {"en_US.UTF-8", "en"},
                                           {"en_GB@euro", "en"},
                                           {"EN", "en"},
                                           {"fr_FR", "fr"},
                                           {"C", ""},
                                           {"C.UTF-8", ""},
                                           {"POSIX", ""},
                                           {"", ""}})
        EXPECT_EQ(languageOfLocale(locale), language) << locale;
}

TEST(SpeechLocale, environmentIsReadAsGettextReadsIt) {
    struct Case {
        const char* language;
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        const char* locale;
    };
    // LC_ALL beats LC_MESSAGES, which beats LANG, and an empty value counts as unset; LANGUAGE's
    // first entry wins unless the chosen locale is C or there is none.
    for (const Case& c : {
             Case{nullptr, nullptr, nullptr, "de_DE.UTF-8", "de_DE.UTF-8"},
             Case{nullptr, "fr_FR", "de_DE", "en_US", "fr_FR"},
             Case{nullptr, "", "de_DE", "en_US", "de_DE"},
             Case{"en_GB:fr", nullptr, nullptr, "de_DE.UTF-8", "en_GB"},
             Case{"en_GB", "C", nullptr, "de_DE.UTF-8", ""},
             Case{"", nullptr, nullptr, "pt_BR", "pt_BR"},
             Case{"en_US", nullptr, nullptr, nullptr, ""},
             Case{nullptr, nullptr, nullptr, nullptr, ""},
         })
        EXPECT_EQ(localeFromEnvironment(c.language, c.lcAll, c.lcMessages, c.lang), c.locale)
            << (c.language ? c.language : "-") << ' ' << (c.lcAll ? c.lcAll : "-") << ' ' << (c.lang ? c.lang : "-");
}

}  // namespace
}  // namespace partsong
