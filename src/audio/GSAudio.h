#pragma once

#include <any>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "audio/Player.h"
#include "audio/SoundFiles.h"
#include "platform/RunLoop.h"

namespace partsong {

class Console;

// One note waiting on the run loop: the loop's one-shot timer together with
// the user info it fires with, {"fileName": name}.
class SoundTimer final : public Timer {
public:
    using UserInfo = std::map<std::string, std::any>;

    explicit SoundTimer(std::optional<UserInfo> userInfo) : userInfo_(std::move(userInfo)) {}

    const std::optional<UserInfo>& userInfo() const { return userInfo_; }
    void invalidate() override {
        if (scheduled_) scheduled_->invalidate();
    }
    // A timer that was never scheduled is as good as spent.
    bool isValid() const override { return scheduled_ && scheduled_->isValid(); }

private:
    friend class GSAudio;
    std::optional<UserInfo> userInfo_;
    std::shared_ptr<Timer> scheduled_;
};


// Plays short sound files by name, now or as a timed sequence. Each file has
// one pooled player, reused from then on; a note whose file is still
// sounding plays through a temporary duplicate, so fast and repeated notes
// overlap instead of cutting each other off. Main thread only.
class GSAudio final : public PlayerDelegate {
public:
    // The services must outlive the pool.
    GSAudio(PlayerFactory& factory, RunLoop& runLoop, Console& console, SoundLookup soundFile = bundledSounds());
    ~GSAudio() override;
    GSAudio(const GSAudio&) = delete;
    GSAudio& operator=(const GSAudio&) = delete;

    // Gives shared() the services it is made from; call once at start-up,
    // before anything plays. False, and nothing changes, once services were
    // installed or shared() has already made the pool. The services must
    // outlive every use of the pool.
    static bool installShared(PlayerFactory& factory, RunLoop& runLoop, Console& console,
                              SoundLookup soundFile = bundledSounds());
    // The one pool of the process, made on first use and never destroyed
    // (players and timers would otherwise be torn down after the services
    // they belong to, at exit). Used before installShared, it is a silent pool
    // that makes no players and schedules nothing, and one line on standard
    // error says so: a wiring mistake must not crash the app or go unnoticed.
    static GSAudio& shared();

    // The pooled player of each sound file, keyed by the file's path.
    std::map<std::string, std::shared_ptr<Player>> players;
    // Players started while the pooled one of their file was busy; each
    // leaves at its finish report.
    std::vector<std::shared_ptr<Player>> duplicatePlayers;
    // The scheduled notes, oldest first. Spent and invalidated ones are
    // dropped from time to time, so that the list stays in proportion to the
    // notes still pending however long the melody (an addition of ours:
    // nothing but a new play's invalidation reads the list).
    std::vector<std::shared_ptr<SoundTimer>> timer;

    void playSound(const std::string& name);
    // Entry k plays k x delay seconds from now; entry 0 on the run loop's
    // next pass, never inside this call.
    void playSounds(const std::vector<std::string>& names, double delay);
    // A note's timer fired. A timer whose user info has no string under
    // "fileName" is ignored.
    void playSoundNotification(const SoundTimer& sender);
    // Drops `player` from duplicatePlayers; anything else is left alone.
    void audioPlayerDidFinishPlaying(Player* player, bool successfully) override;

private:
    void start(const std::shared_ptr<Player>& player);
    void startDuplicate(const std::string& path);
    void noteFired();
    void dropSpentTimers();

    PlayerFactory& factory_;
    RunLoop& runLoop_;
    Console& console_;
    SoundLookup soundFile_;
    std::size_t firedSinceSweep_ = 0;
};

}  // namespace partsong
