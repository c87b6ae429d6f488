#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "phrases/ShareItem.h"

namespace partsong {

// Every byte of `text` but the unreserved characters of a URL (letters,
// digits, "-._~") as %XX, so that UTF-8 text travels whole in a query value.
std::string percentEncoded(std::string_view text);

// The address that hands `text` to an activity done by a link: a new mail
// with the text as its body, or a service's web page for sharing text.
// None for activities that are not done through a link.
std::optional<std::string> shareLink(ActivityType type, std::string_view text);

}  // namespace partsong
