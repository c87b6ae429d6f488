#include "audio/GSAudio.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <utility>

#include "base/Resources.h"
#include "doubles/NullConsole.h"
#include "doubles/NullPlayerFactory.h"

namespace partsong {
namespace {

// The loop of a pool that must not play: what it is given never runs.
class InertRunLoop final : public RunLoop {
    class NeverTimer final : public Timer {
    public:
        void invalidate() override {}
        bool isValid() const override { return false; }
    };

public:
    std::shared_ptr<Timer> schedule(double, std::function<void()>) override { return std::make_shared<NeverTimer>(); }
    void runAfter(double, std::function<void()>) override {}
    double now() const override { return 0.0; }
};

struct InstalledServices {
    PlayerFactory* factory = nullptr;
    RunLoop* runLoop = nullptr;
    Console* console = nullptr;
    SoundLookup soundFile;
    bool taken = false;  // shared() has made the pool
};

// Guards the hand-over from installShared to shared(), which must not tear
// even if a second thread is first to ask for the pool.
std::mutex installMutex;
InstalledServices installed;

GSAudio* makeSharedPool() {
    std::lock_guard lock(installMutex);
    installed.taken = true;
    if (installed.factory)
        return new GSAudio(*installed.factory, *installed.runLoop, *installed.console, std::move(installed.soundFile));
    std::fputs("partsong: GSAudio::shared() was used before GSAudio::installShared(); sounds stay silent\n", stderr);
    struct Silent {
        NullPlayerFactory factory;
        InertRunLoop runLoop;
        NullConsole console;
    };
    auto* silent = new Silent;
    return new GSAudio(silent->factory, silent->runLoop, silent->console,
                       [](const std::string&) { return std::optional<std::string>(); });
}

}  // namespace

GSAudio::GSAudio(PlayerFactory& factory, RunLoop& runLoop, Console& console, SoundLookup soundFile)
    : factory_(factory), runLoop_(runLoop), console_(console), soundFile_(std::move(soundFile)) {}

// The loop may outlive the pool; its pending notes must not call into it,
// nor into an observer that may be gone by now.
GSAudio::~GSAudio() {
    stopFollowing(false);
    cancelPending();
}

void GSAudio::cancelPending() {
    for (const auto& note : timer)
        if (note) note->invalidate();
    stopFollowing(true);
}

void GSAudio::stopFollowing(bool tell) {
    // Taken out first: the observer may start another melody.
    const std::shared_ptr<Follower> follower = std::move(follower_);
    follower_.reset();
    if (!follower) return;
    if (follower->next) follower->next->invalidate();
    if (tell && follower->observer) follower->observer(std::nullopt);
}

void GSAudio::follow(const std::shared_ptr<Follower>& follower, std::size_t k) {
    // From note 0's time, not from the last wake-up, so that late wake-ups
    // do not add up over a long melody.
    const double due = follower->begin + static_cast<double>(k) * follower->delay;
    follower->next = runLoop_.schedule(due - runLoop_.now(), [this, weak = std::weak_ptr(follower), k] {
        const std::shared_ptr<Follower> self = weak.lock();
        if (!self || self != follower_) return;
        if (k < self->notes) {
            follow(self, k + 1);
            self->observer(k);
        } else {
            follower_.reset();
            self->observer(std::nullopt);
        }
    });
}

bool GSAudio::installShared(PlayerFactory& factory, RunLoop& runLoop, Console& console, SoundLookup soundFile) {
    std::lock_guard lock(installMutex);
    if (installed.factory || installed.taken) return false;
    installed = {&factory, &runLoop, &console, std::move(soundFile), false};
    return true;
}

GSAudio& GSAudio::shared() {
    static GSAudio* const pool = makeSharedPool();
    return *pool;
}

void GSAudio::playSound(const std::string& name) { play(name, 0); }

std::shared_ptr<Timer> GSAudio::play(const std::string& name, double ahead) {
    const std::optional<std::string> path = soundFile_(name);
    if (!path) return nullptr;

    std::shared_ptr<Timer> waiting;
    if (const auto pooled = players.find(*path); pooled != players.end()) {
        if (pooled->second->isPlaying()) return startDuplicate(*path, ahead);
        start(*pooled->second, ahead, waiting);
        return waiting;
    }
    // Nothing is stored on failure, so the next note of this file tries again.
    PlayerFactory::Made made = factory_.makePlayer(*path);
    if (!made.player) {
        console_.print(made.error);
        return nullptr;
    }
    players.emplace(*path, made.player);
    start(*made.player, ahead, waiting);
    return waiting;
}

bool GSAudio::start(Player& player, double ahead, std::shared_ptr<Timer>& waiting) {
    player.prepareToPlay();
    if (!(ahead > 0)) return player.play();
    waiting = player.playAtTime(player.deviceCurrentTime() + ahead);
    return waiting != nullptr;
}

std::shared_ptr<Timer> GSAudio::startDuplicate(const std::string& path, double ahead) {
    PlayerFactory::Made made = factory_.makePlayer(path);
    if (!made.player) {
        console_.print(made.error);
        return nullptr;
    }
    made.player->setDelegate(this);
    duplicatePlayers.push_back(made.player);
    std::shared_ptr<Timer> waiting;
    // A duplicate that did not start will never report its end; kept, it
    // would stay in duplicatePlayers for good.
    if (!start(*made.player, ahead, waiting)) std::erase(duplicatePlayers, made.player);
    return waiting;
}

void GSAudio::playSounds(const std::vector<std::string>& names, double delay, SoundingObserver sounding) {
    if (names.empty()) return;
    // Clears out what has fired and what the last play invalidated before
    // the list grows again.
    dropSpentTimers();
    timer.reserve(timer.size() + names.size());
    const double now = runLoop_.now();
    for (std::size_t k = 0; k < names.size(); ++k) {
        const double seconds = static_cast<double>(k) * delay;
        auto note = std::make_shared<SoundTimer>(SoundTimer::UserInfo{{"fileName", names[k]}},
                                                 now + (seconds > 0 ? seconds : 0));
        // The loop holds the note, as a run loop retains its timers: a note
        // plays even if someone empties `timer`, unless it is invalidated.
        note->scheduled_ = runLoop_.scheduleAhead(seconds, kLead, [this, note] { noteFired(*note); });
        timer.push_back(std::move(note));
    }
    if (sounding) {
        // One melody is followed at a time; the one before is over for its observer.
        stopFollowing(true);
        follower_ = std::make_shared<Follower>(
            Follower{std::move(sounding), now, delay > 0 ? delay : 0, names.size(), nullptr});
        follow(follower_, 0);
    }
}

void GSAudio::playSoundNotification(const SoundTimer& sender) { playNote(sender); }

std::shared_ptr<Timer> GSAudio::playNote(const SoundTimer& note) {
    const std::optional<SoundTimer::UserInfo>& userInfo = note.userInfo();
    if (!userInfo) return nullptr;
    const auto fileName = userInfo->find("fileName");
    if (fileName == userInfo->end()) return nullptr;
    const auto* name = std::any_cast<std::string>(&fileName->second);
    if (!name) return nullptr;
    return play(*name, note.fireDate() - runLoop_.now());
}

// Sweeping once half the list may be spent keeps the list within twice the
// pending notes at a cost of O(1) per note.
void GSAudio::noteFired(SoundTimer& note) {
    note.waiting_ = playNote(note);
    if (++firedSinceSweep_ * 2 >= timer.size()) dropSpentTimers();
}

void GSAudio::dropSpentTimers() {
    std::erase_if(timer, [](const std::shared_ptr<SoundTimer>& note) { return !note || !note->isValid(); });
    firedSinceSweep_ = 0;
}

void GSAudio::audioPlayerDidFinishPlaying(Player* player, bool /*successfully: a failed play ends it all the same*/) {
    const auto found = std::find_if(duplicatePlayers.begin(), duplicatePlayers.end(),
                                    [player](const std::shared_ptr<Player>& p) { return p.get() == player; });
    if (found == duplicatePlayers.end()) return;
    // Released on the loop's next pass rather than now: the player telling
    // us may still be inside its own code.
    runLoop_.runAfter(0, [released = std::move(*found)] {});
    duplicatePlayers.erase(found);
}

}  // namespace partsong
