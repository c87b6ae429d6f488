#pragma once

#include <vector>

namespace partsong {

// What the app knows of one of its connected scenes (windows).
struct SceneInfo {
    bool foregroundActive = false;  // on screen and receiving events
    bool windowScene = true;        // a scene that shows a window
    int id = 0;                     // which scene, for the requester
};

// Asks the platform to show its rating prompt in a scene. Whether the
// prompt appears is the platform's decision; nothing comes back.
class ReviewRequester {
public:
    virtual ~ReviewRequester() = default;
    virtual void requestReviewInScene(const SceneInfo& scene) = 0;
};

}  // namespace partsong
