#pragma once

#include <vector>

#include "ports/ReviewRequester.h"

namespace partsong::test {

// Keeps every scene a rating prompt was asked for in, in order.
class RecordingReviewRequester final : public ReviewRequester {
public:
    void requestReviewInScene(const SceneInfo& scene) override { scenes.push_back(scene); }
    std::vector<SceneInfo> scenes;
};

}  // namespace partsong::test
