#pragma once

#include <string>
#include <string_view>

namespace partsong {

// The language of a locale identifier, lower case: "en" for "en-US",
// "en_US.UTF-8", "en_GB@euro" or "EN"; empty for "", "C" and "POSIX", which
// name no language.
std::string languageOfLocale(std::string_view locale);

// The locale the user's environment asks programs to speak in, read as
// gettext reads it: the first of LC_ALL, LC_MESSAGES and LANG that is set and
// not empty is the locale; unless it is "C" or "POSIX", the first entry of
// LANGUAGE (a colon-separated list) takes its place. Each argument is the
// variable's value, null when unset. Empty when no language is named.
std::string localeFromEnvironment(const char* language, const char* lcAll, const char* lcMessages, const char* lang);

}  // namespace partsong
