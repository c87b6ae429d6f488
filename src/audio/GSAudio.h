#pragma once

#include <any>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "audio/SoundFiles.h"
#include "ports/Player.h"
#include "ports/RunLoop.h"

namespace partsong {

class Console;

// One note waiting for its time: first as the run loop's one-shot timer,
// together with the user info it fires with, {"fileName": name}; then, if
// the loop ran it ahead of time, as a start waiting on the note's player.
class SoundTimer final : public Timer {
public:
    using UserInfo = std::map<std::string, std::any>;

    explicit SoundTimer(std::optional<UserInfo> userInfo, double fireDate = 0)
        : userInfo_(std::move(userInfo)), fireDate_(fireDate) {}

    const std::optional<UserInfo>& userInfo() const { return userInfo_; }
    // When the note is due, on the run loop's clock.
    double fireDate() const { return fireDate_; }
    // Also takes back a start still waiting on its player: a note handed on
    // early is as cancellable as one still on the loop.
    void invalidate() override {
        if (scheduled_) scheduled_->invalidate();
        if (waiting_) waiting_->invalidate();
    }
    // Until the note started. A timer that was never scheduled is as good
    // as spent.
    bool isValid() const override { return (scheduled_ && scheduled_->isValid()) || (waiting_ && waiting_->isValid()); }

private:
    friend class GSAudio;
    std::optional<UserInfo> userInfo_;
    double fireDate_ = 0;
    std::shared_ptr<Timer> scheduled_;  // on the run loop
    std::shared_ptr<Timer> waiting_;    // on the player, once handed on ahead of time
};

// Plays short sound files by name, now or as a timed sequence. Each file has
// one pooled player, reused from then on; a note whose file is still
// sounding plays through a temporary duplicate, so fast and repeated notes
// overlap instead of cutting each other off. Main thread only.
class GSAudio final : public PlayerDelegate {
public:
    // How long before its time a note may be handed to its player, which
    // then starts it on the sound output's own clock, at its time. The run
    // loop's late wake-ups, which would otherwise make the note as late,
    // reach a few tens of milliseconds on a busy machine; a start taken
    // back costs nothing, so the lead is generous. A player that cannot
    // wait plays a note handed to it at once: that early.
    static constexpr double kLead = 0.05;  // seconds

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

    // Cancels every note not yet started; those already sounding ring on.
    // A new play does this first, so that it never overlaps the last one's
    // remaining notes. The melody's observer, if any, hears nullopt at once.
    void cancelPending();

    // Told on the run loop which note of a melody is sounding: its index at
    // the note's time, when its player starts it (not when the note is
    // handed over ahead of it), and nullopt one step after the last note's
    // time, or at once when the melody is cancelled.
    using SoundingObserver = std::function<void(std::optional<std::size_t> note)>;

    void playSound(const std::string& name);
    // Entry k plays k x delay seconds from now; entry 0 on the run loop's
    // next pass, never inside this call. The loop may run a note's timer up
    // to kLead early; the note then waits on its player for its time.
    // `sounding`, when given, follows the notes as they sound; it costs one
    // timer on the loop at a time, not one per note.
    void playSounds(const std::vector<std::string>& names, double delay, SoundingObserver sounding = {});
    // A note's timer fired. A timer whose user info has no string under
    // "fileName" is ignored.
    void playSoundNotification(const SoundTimer& sender);
    // Drops `player` from duplicatePlayers; anything else is left alone.
    void audioPlayerDidFinishPlaying(Player* player, bool successfully) override;

private:
    // Each plays its sound `ahead` seconds from now, a note at its fire
    // date, at once for a time that has come; and gives back the start that
    // waits on the player, if there is one.
    std::shared_ptr<Timer> playNote(const SoundTimer& note);
    std::shared_ptr<Timer> play(const std::string& name, double ahead);
    std::shared_ptr<Timer> startDuplicate(const std::string& path, double ahead);
    // False when the player did not start; `waiting` is its start if it waits.
    static bool start(Player& player, double ahead, std::shared_ptr<Timer>& waiting);
    void noteFired(SoundTimer& note);
    void dropSpentTimers();

    // Follows one melody's notes for its observer.
    struct Follower {
        SoundingObserver observer;
        double begin = 0;  // note 0's time on the run loop's clock
        double delay = 0;
        std::size_t notes = 0;
        std::shared_ptr<Timer> next;
    };
    // Waits for note k's time, or for the end after the last note.
    void follow(const std::shared_ptr<Follower>& follower, std::size_t k);
    // Stops following; the observer hears nullopt when `tell`.
    void stopFollowing(bool tell);

    PlayerFactory& factory_;
    RunLoop& runLoop_;
    Console& console_;
    SoundLookup soundFile_;
    std::size_t firedSinceSweep_ = 0;
    std::shared_ptr<Follower> follower_;
};

}  // namespace partsong
