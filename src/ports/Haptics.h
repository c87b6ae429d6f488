#pragma once

namespace partsong {

// Tactile feedback. A desktop has none to give, so the real adapter is a
// no-op; tests count the ticks.
class Haptics {
public:
    virtual ~Haptics() = default;
    // One selection tick, as when a picker moves by one step.
    virtual void selectionChanged() = 0;
};

class NoHaptics final : public Haptics {
public:
    void selectionChanged() override {}
};

}  // namespace partsong
