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

#include "audio/Player.h"
#include "platform/RunLoop.h"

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

// Sounds for its duration in the run loop's time, then reports its end on a
// later pass of the loop, as a real back end does from its audio thread.
class FakePlayer final : public Player, public std::enable_shared_from_this<FakePlayer> {
public:
    FakePlayer(RunLoop& loop, std::vector<Start>& starts, std::string path, double seconds)
        : loop_(loop), starts_(starts), path_(std::move(path)), seconds_(seconds) {}

    bool isPlaying() const override { return playing_; }
    void prepareToPlay() override {}
    bool play() override {
        playing_ = true;
        const std::uint64_t run = ++runs_;
        starts_.push_back({path_, loop_.now(), this});
        loop_.runAfter(seconds_, [weak = weak_from_this(), run] {
            const auto self = weak.lock();
            if (!self || self->runs_ != run) return;  // released, or restarted since
            self->playing_ = false;
            if (PlayerDelegate* delegate = self->delegate()) delegate->audioPlayerDidFinishPlaying(self.get(), true);
        });
        return true;
    }

private:
    RunLoop& loop_;
    std::vector<Start>& starts_;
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
        return {std::make_shared<FakePlayer>(loop_, starts, path, seconds), {}};
    }

    std::vector<Start> starts;  // every play of every player it made, in order
    int attempts = 0;           // players asked for, made or not

private:
    RunLoop& loop_;
};

// Hands everything on to another loop, noting the delay of every timer asked
// for: the exact doubles, before any loop rounds them.
class ScheduleLog final : public RunLoop {
public:
    explicit ScheduleLog(RunLoop& loop) : loop_(loop) {}

    std::shared_ptr<Timer> schedule(double seconds, std::function<void()> fire) override {
        delays.push_back(seconds);
        return loop_.schedule(seconds, std::move(fire));
    }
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
