#pragma once

#include <stdlib.h>

#include <charconv>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "ports/Player.h"
#include "ports/RunLoop.h"

namespace partsong::test {

// A folder of stand-in sound files, removed with its contents at the end.
class FakeSoundFolder {
public:
    FakeSoundFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "partsong-sounds-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
        path_ = pattern;
    }
    ~FakeSoundFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    FakeSoundFolder(const FakeSoundFolder&) = delete;
    FakeSoundFolder& operator=(const FakeSoundFolder&) = delete;

    const std::string& path() const { return path_; }
    std::string pathOf(const std::string& name) const { return path_ + "/" + name + ".wav"; }
    // Writes name.wav. FakePlayerFactory reads a file that holds a number as
    // a sound that many seconds long, and fails on anything else.
    std::string write(const std::string& name, const std::string& content) const {
        const std::string file = pathOf(name);
        std::ofstream(file, std::ios::binary | std::ios::trunc) << content;
        return file;
    }

private:
    std::string path_;
};

// One play of one player, when the loop's clock said it began.
struct Start {
    std::string path;
    double at = 0;
    const Player* player = nullptr;
};

// One playAtTime(): when on the loop's clock, and the time it asked for.
struct HandOver {
    std::string path;
    double at = 0;
    double time = 0;
};

// A start waiting on the loop; taking it back ends its play unsuccessfully.
class FakeStart final : public Timer {
public:
    FakeStart(std::shared_ptr<Timer> wait, std::function<void()> takeBack)
        : wait_(std::move(wait)), takeBack_(std::move(takeBack)) {}

    void invalidate() override {
        if (!wait_->isValid()) return;
        wait_->invalidate();
        takeBack_();
    }
    bool isValid() const override { return wait_->isValid(); }

private:
    std::shared_ptr<Timer> wait_;
    std::function<void()> takeBack_;
};

// Sounds for its duration in the run loop's time, then reports its end on a
// later pass of the loop, as a real back end does from its audio thread. Its
// device clock is the loop's.
class FakePlayer final : public Player, public std::enable_shared_from_this<FakePlayer> {
public:
    FakePlayer(RunLoop& loop, std::vector<Start>& starts, std::vector<HandOver>& handOvers, std::string path,
               double seconds)
        : loop_(loop), starts_(starts), handOvers_(handOvers), path_(std::move(path)), seconds_(seconds) {}

    bool isPlaying() const override { return playing_; }
    void prepareToPlay() override {}
    bool play() override {
        sound(commit());
        return true;
    }
    double deviceCurrentTime() const override { return loop_.now(); }
    std::shared_ptr<Timer> playAtTime(double time) override {
        const std::uint64_t run = commit();
        handOvers_.push_back({path_, loop_.now(), time});
        auto wait = loop_.schedule(time - loop_.now(), [weak = weak_from_this(), run] {
            if (const auto self = weak.lock(); self && self->runs_ == run) self->sound(run);
        });
        // Reported on a later pass, as any end.
        return std::make_shared<FakeStart>(std::move(wait), [&loop = loop_, weak = weak_from_this(), run] {
            loop.runAfter(0, [weak, run] {
                if (const auto self = weak.lock()) self->end(run, false);
            });
        });
    }

private:
    std::uint64_t commit() {
        playing_ = true;
        return ++runs_;
    }
    void sound(std::uint64_t run) {
        starts_.push_back({path_, loop_.now(), this});
        loop_.runAfter(seconds_, [weak = weak_from_this(), run] {
            if (const auto self = weak.lock()) self->end(run, true);
        });
    }
    void end(std::uint64_t run, bool successfully) {
        if (runs_ != run) return;  // restarted since
        playing_ = false;
        if (PlayerDelegate* delegate = this->delegate()) delegate->audioPlayerDidFinishPlaying(this, successfully);
    }

    RunLoop& loop_;
    std::vector<Start>& starts_;
    std::vector<HandOver>& handOvers_;
    std::string path_;
    double seconds_;
    bool playing_ = false;
    std::uint64_t runs_ = 0;
};

class FakePlayerFactory final : public PlayerFactory {
public:
    explicit FakePlayerFactory(RunLoop& loop) : loop_(loop) {}

    Made makePlayer(const std::string& path) override {
        ++attempts;
        std::ifstream in(path, std::ios::binary);
        const std::string content{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        double seconds = 0;
        const char* end = content.data() + content.size();
        const auto [stop, error] = std::from_chars(content.data(), end, seconds);
        if (error != std::errc() || stop != end || !(seconds > 0)) return {nullptr, "cannot decode " + path};
        return {std::make_shared<FakePlayer>(loop_, starts, handOvers, path, seconds), {}};
    }

    std::vector<Start> starts;        // every play of every player it made, in order
    std::vector<HandOver> handOvers;  // every playAtTime() of them, in order
    int attempts = 0;                 // players asked for, made or not

private:
    RunLoop& loop_;
};

// Hands everything on to another loop, noting the delay of every timer asked
// for ahead of its time, as a note's is: the exact doubles, before any loop
// rounds them. Timers that must run when due (such as those following the
// notes for a sounding mark) are not noted. With runAhead, timers scheduled
// ahead run their whole lead early, as on a loop that wakes up late.
class ScheduleLog final : public RunLoop {
public:
    explicit ScheduleLog(RunLoop& loop) : loop_(loop) {}

    std::shared_ptr<Timer> schedule(double seconds, std::function<void()> fire) override {
        return loop_.schedule(seconds, std::move(fire));
    }
    std::shared_ptr<Timer> scheduleAhead(double seconds, double lead, std::function<void()> fire) override {
        delays.push_back(runAhead ? seconds - lead : seconds);
        return loop_.schedule(delays.back(), std::move(fire));
    }
    bool runAhead = false;
    void runAfter(double seconds, std::function<void()> work) override { loop_.runAfter(seconds, std::move(work)); }
    double now() const override { return loop_.now(); }

    std::vector<double> delays;

private:
    RunLoop& loop_;
};

// The class names of the starts, in order: the files' base names.
inline std::vector<std::string> startedNames(const std::vector<Start>& starts) {
    std::vector<std::string> names;
    for (const Start& s : starts) names.push_back(std::filesystem::path(s.path).stem().string());
    return names;
}

}  // namespace partsong::test
