#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "ports/RunLoop.h"

namespace partsong {

class Player;

// Told when a player's play has ended, on the main thread.
class PlayerDelegate {
public:
    virtual ~PlayerDelegate() = default;
    // `successfully` is false for a play that did not sound to its end, such
    // as a start taken back before it came.
    virtual void audioPlayerDidFinishPlaying(Player* player, bool successfully) = 0;
};

// Plays one sound file from its start.
class Player {
public:
    virtual ~Player() = default;
    virtual bool isPlaying() const = 0;
    // Gets the sound ready so that play() starts at once.
    virtual void prepareToPlay() = 0;
    // Starts from the beginning; true when playing began.
    virtual bool play() = 0;

    // Seconds on the clock of the sound output, the clock playAtTime()
    // takes; only differences mean anything. The steady clock unless the
    // output keeps time of its own.
    virtual double deviceCurrentTime() const {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    }
    // Starts from the beginning at `time` on deviceCurrentTime()'s clock,
    // as close to it as the output's buffers allow; at once for a time that
    // has come. The play is committed from this call on: the player is
    // playing, and a later play ends it, as for play(). The start is a
    // one-shot timer: valid while it waits, and invalidating it then takes
    // the play back, which ends it unsuccessfully, reported as any end.
    // Null when the play could not be taken, as when play() fails. Players
    // that cannot wait start at once.
    virtual std::shared_ptr<Timer> playAtTime(double time);

    // Who hears of the end of each play; null for nobody.
    void setDelegate(PlayerDelegate* delegate) { delegate_ = delegate; }
    PlayerDelegate* delegate() const { return delegate_; }

private:
    PlayerDelegate* delegate_ = nullptr;
};

// Makes a player for a sound file.
class PlayerFactory {
public:
    struct Made {
        std::shared_ptr<Player> player;  // null on failure
        std::string error;               // a readable description of the failure
    };
    virtual ~PlayerFactory() = default;
    virtual Made makePlayer(const std::string& path) = 0;
};

// The start of a play that began at once: it has nothing left to wait for.
class StartedPlay final : public Timer {
public:
    void invalidate() override {}
    bool isValid() const override { return false; }
};

inline std::shared_ptr<Timer> Player::playAtTime(double) {
    if (!play()) return nullptr;
    static const auto started = std::make_shared<StartedPlay>();
    return started;
}

}  // namespace partsong
