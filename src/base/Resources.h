#pragma once

#include <string>

namespace partsong {

// The folder holding the app's resources (tagger model, sounds, symbols):
// `share/partsong` beside the installed binary's folder when it exists, else
// the source tree's resources folder the binary was built from (except in a
// build for a package, which only looks beside the binary).
const std::string& resourceDir();

// A path inside resourceDir().
std::string resourcePath(const std::string& relative);

}  // namespace partsong
