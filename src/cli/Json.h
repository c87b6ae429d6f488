#pragma once

#include <string>
#include <string_view>

namespace partsong {

// Appends `bytes` as a JSON string literal. The result is valid JSON and
// valid UTF-8 whatever the input: control characters are escaped and bytes
// that are not UTF-8 become U+FFFD.
void appendJsonString(std::string& out, std::string_view bytes);

}  // namespace partsong
