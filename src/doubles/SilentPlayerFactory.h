#pragma once

#include <memory>
#include <string>

#include "ports/Player.h"

namespace partsong {

// Players that play nothing and are over at once: what the window plays
// through when there is no sound output, so that it runs silently without a
// complaint for every note.
class SilentPlayerFactory final : public PlayerFactory {
public:
    Made makePlayer(const std::string&) override { return {std::make_shared<SilentPlayer>(), {}}; }

private:
    class SilentPlayer final : public Player {
    public:
        bool isPlaying() const override { return false; }
        void prepareToPlay() override {}
        bool play() override { return true; }
    };
};

}  // namespace partsong
