#pragma once

#include <memory>
#include <string>

namespace partsong {

class Player;

// Told when a player's play has ended, on the main thread.
class PlayerDelegate {
public:
    virtual ~PlayerDelegate() = default;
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

}  // namespace partsong
