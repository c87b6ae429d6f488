#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace partsong {

// Reads the parts of speech of every single-word entry of a WordNet database
// folder (index.* and *.exc), as Dictionary bits keyed by normal form.
// Throws std::runtime_error when the folder has no index files.
std::map<std::string, std::uint8_t> readWordNet(const std::string& folder);

}  // namespace partsong
