#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "melody/WordClassTable.h"

namespace partsong {

// Seconds between the starts of consecutive notes. Kept as a 32-bit float
// and widened only when handed to the sound pool, so the default spacing is
// 0.12999999523162842 s, not 0.13.
inline constexpr float kInitialTime = 0.13f;

// The plain-data properties of ViewController, in its declaration order,
// holding the values a fresh controller starts from. The views, the defaults
// store and the dictation objects are platform objects and live beside it.
struct ControllerState {
    std::int64_t appOpenCount = 0;
    bool hasUsedAppBefore = false;
    std::vector<std::string> savedPhrases;
    std::string results;
    bool isRecording = false;
    float time = kInitialTime;
    std::vector<std::string> melody;  // lexical-class names, rebuilt by every scan
    WordClassTable dictionary;
};

}  // namespace partsong
