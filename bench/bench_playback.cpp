// Live playback through the SDL players, on SDL's disk driver paced in real
// time: how far note onsets fall from their schedule, and what a long melody
// costs in CPU.
//
//   build/bench_playback [--runs N] [--seconds S]
//
// A note counts as heard when the buffer holding its onset left the mixer; a
// real device adds its own fixed output latency after that.

#include <sys/resource.h>

#include <SDL_mixer.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/QtRunLoop.h"
#include "platform/SdlPlayerFactory.h"
#include "support/DiskAudio.h"

namespace {

using namespace partsong;
using Clock = test::MixClock::Clock;

constexpr int kNotes = 40;
constexpr int kLevel = 1000;
// SDL paces the disk driver in whole milliseconds; rounding the 5.8 ms buffer
// up errs on the side of coarser onsets.
const int kDelayMilliseconds =
    static_cast<int>(std::ceil(1000.0 * SdlPlayerFactory::kBufferFrames / SdlPlayerFactory::kSampleRate));

double seconds(Clock::duration duration) { return std::chrono::duration<double>(duration).count(); }

double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto toSeconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return toSeconds(usage.ru_utime) + toSeconds(usage.ru_stime);
}

void runUntil(const std::function<bool()>& done) {
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done()) loop.quit();
    });
    poll.start(20);
    loop.exec();
}

// The sound pool's way with players: one per file, and a duplicate while
// that one is busy, dropped at its end.
class Pool final : public PlayerDelegate {
public:
    explicit Pool(PlayerFactory& playerFactory) : factory(playerFactory) {}

    void play(const std::string& file) {
        auto& player = pooled[file];
        if (!player) player = factory.makePlayer(file).player;
        if (!player->isPlaying()) {
            player->play();
            return;
        }
        auto duplicate = factory.makePlayer(file).player;
        duplicate->setDelegate(this);
        duplicate->play();
        duplicates.push_back(std::move(duplicate));
    }
    void audioPlayerDidFinishPlaying(Player* player, bool) override {
        std::erase_if(duplicates, [player](const auto& duplicate) { return duplicate.get() == player; });
    }
    bool idle() const {
        return duplicates.empty() &&
               std::none_of(pooled.begin(), pooled.end(), [](const auto& entry) { return entry.second->isPlaying(); });
    }

private:
    PlayerFactory& factory;
    std::map<std::string, std::shared_ptr<Player>> pooled;
    std::vector<std::shared_ptr<Player>> duplicates;
};

struct Session {
    std::vector<double> late;       // onset after its scheduled time, seconds
    std::vector<double> timerLate;  // the timer's part of it
    std::vector<double> outputWait; // the players' part: from play() to the onset
    double cpuFraction = 0;         // of one core, while playing
    int channels = 0;               // the mixer's, at the end
};

// Plays `notes` notes `time` apart, note k from files[k % size], and measures.
Session play(const std::filesystem::path& output, const std::vector<std::string>& files, double time, int notes) {
    test::useDiskDriver(output, kDelayMilliseconds);
    std::optional<test::MixClock> clock;  // must outlive the output
    std::string error;
    auto factory = SdlPlayerFactory::open(error);
    if (!factory) {
        std::fprintf(stderr, "bench_playback: %s\n", error.c_str());
        std::exit(1);
    }
    clock.emplace();

    Session session;
    Pool pool(*factory);
    QtRunLoop runLoop;
    std::vector<Clock::time_point> fired;
    fired.reserve(static_cast<std::size_t>(notes));
    const double cpuBefore = cpuSeconds();
    const auto start = Clock::now();
    for (int k = 0; k < notes; ++k) {
        runLoop.schedule(k * time, [&, k] {
            fired.push_back(Clock::now());
            pool.play(files[static_cast<std::size_t>(k) % files.size()]);
        });
    }
    runUntil([&] { return fired.size() == static_cast<std::size_t>(notes) && pool.idle(); });
    session.cpuFraction = (cpuSeconds() - cpuBefore) / seconds(Clock::now() - start);
    session.channels = Mix_AllocateChannels(-1);
    factory.reset();

    const auto samples = test::readLeftChannel(output);
    std::filesystem::remove(output);
    const auto onsets = test::clickOnsets(samples, kLevel);
    if (!onsets || onsets->size() != static_cast<std::size_t>(notes)) {
        std::fprintf(stderr, "bench_playback: heard %zu onsets of %d notes\n", onsets ? onsets->size() : 0, notes);
        std::exit(1);
    }
    for (int k = 0; k < notes; ++k) {
        const auto heard = clock->timeOfFrame((*onsets)[static_cast<std::size_t>(k)], samples.size());
        if (!heard) {
            std::fprintf(stderr, "bench_playback: note %d fell outside the clocked output\n", k);
            std::exit(1);
        }
        session.late.push_back(seconds(*heard - start) - k * time);
        session.timerLate.push_back(seconds(fired[static_cast<std::size_t>(k)] - start) - k * time);
        session.outputWait.push_back(seconds(*heard - fired[static_cast<std::size_t>(k)]));
    }
    return session;
}

// The machine's own wake-up lateness at the same times, with no Qt and no
// sound: the floor under the timers' part.
std::vector<double> sleepLateness(double time, int notes) {
    std::vector<double> late;
    const auto start = Clock::now();
    for (int k = 0; k < notes; ++k) {
        const auto due = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(k * time));
        std::this_thread::sleep_until(due);
        late.push_back(seconds(Clock::now() - due));
    }
    return late;
}

// Nearest rank.
double percentile(std::vector<double> values, double fraction) {
    std::sort(values.begin(), values.end());
    const auto rank = static_cast<std::size_t>(std::ceil(fraction * static_cast<double>(values.size())));
    return values[std::max<std::size_t>(rank, 1) - 1];
}

double milliseconds(double value) { return value * 1000.0; }

int argument(int argc, char** argv, const std::string& name, int fallback) {
    for (int k = 1; k + 1 < argc; ++k)
        if (argv[k] == name) return std::max(1, std::atoi(argv[k + 1]));
    return fallback;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int runs = argument(argc, argv, "--runs", 5);
    const int longSeconds = argument(argc, argv, "--seconds", 10);

    QTemporaryDir dir;
    const std::filesystem::path folder(dir.path().toStdString());
    // Four notes of typical lengths, so that fast melodies overlap deeply.
    std::vector<std::string> files;
    for (const double length : {0.25, 0.3, 0.35, 0.4}) {
        const auto file = folder / ("note-" + std::to_string(files.size()) + ".wav");
        test::writeWav(file, SdlPlayerFactory::kSampleRate, 2,
                       test::click(static_cast<int>(length * SdlPlayerFactory::kSampleRate), kLevel));
        files.push_back(file.string());
    }
    const auto output = folder / "output.raw";

    std::printf("Onsets against the schedule: %d notes x %d runs; %d-frame buffers at %d Hz; disk driver paced at %d ms "
                "a buffer\n",
                kNotes, runs, SdlPlayerFactory::kBufferFrames, SdlPlayerFactory::kSampleRate, kDelayMilliseconds);
    for (const double time : {0.01, 0.13}) {
        std::vector<double> late, timerLate, outputWait;
        for (int run = 0; run < runs; ++run) {
            const auto session = play(output, files, time, kNotes);
            late.insert(late.end(), session.late.begin(), session.late.end());
            timerLate.insert(timerLate.end(), session.timerLate.begin(), session.timerLate.end());
            outputWait.insert(outputWait.end(), session.outputWait.begin(), session.outputWait.end());
        }
        const double p95 = percentile(late, 0.95);
        std::printf("  time %.2f s: late p50 %.1f ms, p95 %.1f ms, max %.1f ms  goal p95 <= 10 ms: %s\n", time,
                    milliseconds(percentile(late, 0.5)), milliseconds(p95), milliseconds(percentile(late, 1.0)),
                    p95 <= 0.010 ? "met" : "MISSED");
        std::printf("    of which timers p95 %.1f ms, max %.1f ms; play() to onset p95 %.1f ms, max %.1f ms\n",
                    milliseconds(percentile(timerLate, 0.95)), milliseconds(percentile(timerLate, 1.0)),
                    milliseconds(percentile(outputWait, 0.95)), milliseconds(percentile(outputWait, 1.0)));
        const auto floor = sleepLateness(time, kNotes * runs);
        std::printf("    a plain sleep on this machine wakes late by p95 %.1f ms, max %.1f ms\n",
                    milliseconds(percentile(floor, 0.95)), milliseconds(percentile(floor, 1.0)));
    }

    std::printf("CPU while playing a %d s melody (the whole process):\n", longSeconds);
    for (const double time : {0.13, 0.01}) {
        const auto session = play(output, files, time, static_cast<int>(std::lround(longSeconds / time)));
        std::printf("  time %.2f s: %.2f %% of one core, %d mixer channels  goal < 5 %%: %s\n", time,
                    100.0 * session.cpuFraction, session.channels, session.cpuFraction < 0.05 ? "met" : "MISSED");
    }
    return 0;
}
