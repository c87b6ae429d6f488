#pragma once

#include <string>

#include "ports/Player.h"

namespace partsong {

// Makes no players: every sound fails with "no audio output". What the app
// plays through while it has no real audio back end, and what a pool used
// before its services were installed is made with.
class NullPlayerFactory final : public PlayerFactory {
public:
    Made makePlayer(const std::string&) override { return {nullptr, "no audio output"}; }
};

}  // namespace partsong
