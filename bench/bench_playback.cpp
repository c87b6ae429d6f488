// Live playback through the sound pool and the SDL players, on SDL's disk
// driver paced in real time: how far note onsets fall from their schedule,
// and what a long melody costs in CPU.
//
//   build/bench_playback [--runs N] [--seconds S] [--on-disk] [--window]
//
// A note counts as heard when the buffer holding its onset left the mixer; a
// real device adds its own fixed output latency after that. The disk
// driver's file goes to memory (/dev/shm) where there is one: a sound card
// takes its buffers by DMA, and a file system's write path would charge the
// stand-in device's cost, and its stalls, to the player. --on-disk writes it
// to the temporary folder instead, for comparison. --window marks each
// sounding note in the real window (offscreen), as the app does while it
// plays: the onsets and the main thread's share then include its drawing.

#include <sys/resource.h>
#include <time.h>

#include <SDL_mixer.h>

#include <QApplication>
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
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "HeadlessWindow.h"
#include "Prose.h"
#include "audio/GSAudio.h"
#include "doubles/NullConsole.h"
#include "platform/qt/QtRunLoop.h"
#include "platform/sdl/SdlPlayerFactory.h"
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

double threadCpuSeconds() {
    timespec cpu{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu);
    return static_cast<double>(cpu.tv_sec) + static_cast<double>(cpu.tv_nsec) / 1e9;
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

// The Qt loop, noting when the timer of each note fired: when the pool
// handed the note to its player.
class HandOverLog final : public RunLoop {
public:
    std::shared_ptr<Timer> schedule(double seconds, std::function<void()> fire) override {
        return loop.schedule(seconds, std::move(fire));
    }
    std::shared_ptr<Timer> scheduleAhead(double seconds, double lead, std::function<void()> fire) override {
        const std::size_t note = fired.size();
        fired.emplace_back();
        return loop.scheduleAhead(seconds, lead, [this, note, fire = std::move(fire)] {
            fired[note] = Clock::now();
            fire();
        });
    }
    void runAfter(double seconds, std::function<void()> work) override { loop.runAfter(seconds, std::move(work)); }
    double now() const override { return loop.now(); }

    std::vector<Clock::time_point> fired;  // by note

private:
    QtRunLoop loop;
};

// Whether anything of the melody is still to come or still sounding. Notes
// start in order, so the last one tells whether any is still to come: a
// walk through all of them would be the bench's work, counted as the pool's.
bool busy(const GSAudio& pool) {
    const auto playing = [](const std::shared_ptr<Player>& player) { return player->isPlaying(); };
    return (!pool.timer.empty() && pool.timer.back()->isValid()) ||
           std::any_of(pool.players.begin(), pool.players.end(),
                       [&](const auto& entry) { return playing(entry.second); }) ||
           std::any_of(pool.duplicatePlayers.begin(), pool.duplicatePlayers.end(), playing);
}

struct Session {
    std::vector<double> late;   // onset after its scheduled time, seconds; negative when early
    std::vector<double> ahead;  // how long before its time each note was handed over; negative when after
    std::vector<bool> stalled;  // whether the note's buffer came after a stall of the output's thread
    double cpuFraction = 0;     // of one core, while playing: the whole process
    double mainFraction = 0;    // the main thread's part
    double mixingFraction = 0;  // SDL's mixing thread's part, which also writes the disk driver's file
    int channels = 0;           // the mixer's, at the end
};

constexpr double kGoal = 0.010;  // seconds, at the 95th percentile

// The window that marks the sounding notes, when the bench draws them: it
// shows a melody at least as long as the one played, so that every note
// played has a note to mark.
HeadlessWindow* markingWindow = nullptr;
// Whether the window follows the notes; when not, it is shown all the same,
// the baseline the marks' cost is measured against.
bool followNotes = true;

// Plays `notes` notes `time` apart through the pool, note k the sound
// names[k % size] in `folder`, and measures.
Session play(const std::filesystem::path& output, const std::filesystem::path& folder,
             const std::vector<std::string>& names, double time, int notes) {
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
    HandOverLog runLoop;
    NullConsole console;
    std::vector<std::string> melody;
    for (int k = 0; k < notes; ++k) melody.push_back(names[static_cast<std::size_t>(k) % names.size()]);
    runLoop.fired.reserve(melody.size());
    std::vector<Clock::time_point> due;
    {
        GSAudio pool(*factory, runLoop, console, [&folder](const std::string& name) -> std::optional<std::string> {
            return (folder / (name + ".wav")).string();
        });
        const double cpuBefore = cpuSeconds();
        const double mainBefore = threadCpuSeconds();
        const auto mixingBefore = clock->mixingThreadCpu();
        const auto start = Clock::now();
        if (markingWindow && followNotes) {
            if (markingWindow->controller->melody.size() < melody.size()) {
                std::fprintf(stderr, "bench_playback: the window shows fewer notes than are played\n");
                std::exit(1);
            }
            pool.playSounds(melody, time, markingWindow->controller->followPlaying());
        } else {
            pool.playSounds(melody, time);
        }
        runUntil([&] { return !busy(pool); });
        const double elapsed = seconds(Clock::now() - start);
        session.cpuFraction = (cpuSeconds() - cpuBefore) / elapsed;
        session.mainFraction = (threadCpuSeconds() - mainBefore) / elapsed;
        session.mixingFraction = seconds(clock->mixingThreadCpu() - mixingBefore) / elapsed;
        session.channels = Mix_AllocateChannels(-1);
        for (int k = 0; k < notes; ++k)
            due.push_back(start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(k * time)));
    }
    factory.reset();

    const auto samples = test::readLeftChannel(output);
    std::filesystem::remove(output);
    const auto onsets = test::clickOnsets(samples, kLevel);
    if (!onsets || onsets->size() != static_cast<std::size_t>(notes)) {
        std::fprintf(stderr, "bench_playback: heard %zu onsets of %d notes\n", onsets ? onsets->size() : 0, notes);
        std::exit(1);
    }
    for (std::size_t k = 0; k < due.size(); ++k) {
        const auto heard = clock->timeOfFrame((*onsets)[k], samples.size());
        if (!heard) {
            std::fprintf(stderr, "bench_playback: note %zu fell outside the clocked output\n", k);
            std::exit(1);
        }
        session.late.push_back(seconds(*heard - due[k]));
        session.ahead.push_back(seconds(due[k] - runLoop.fired[k]));
        // The pacing is known and steady; a buffer mixed later than the goal
        // beyond it is late by the output's own doing, however early the
        // note was handed over.
        const auto buffer = clock->bufferOfFrame((*onsets)[k], samples.size());
        const auto gap = clock->gapBefore(*buffer);
        session.stalled.push_back(gap && seconds(*gap) > kDelayMilliseconds / 1000.0 + kGoal);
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

bool flag(int argc, char** argv, const std::string& name) {
    return std::any_of(argv + 1, argv + argc, [&name](const char* given) { return given == name; });
}

}  // namespace

int main(int argc, char** argv) {
    const bool window = flag(argc, argv, "--window");
    if (window && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    std::unique_ptr<QCoreApplication> app =
        window ? std::make_unique<QApplication>(argc, argv) : std::make_unique<QCoreApplication>(argc, argv);
    const int runs = argument(argc, argv, "--runs", 5);
    const int longSeconds = argument(argc, argv, "--seconds", 10);
    std::optional<HeadlessWindow> marking;
    if (window) {
        marking.emplace();
        // A word and a space are two notes; the longest melody is one note a hundredth of a second.
        const auto notes = static_cast<std::size_t>(std::max(kNotes, longSeconds * 100));
        marking->controller->textView->setText(QString::fromStdString(bench::proseOfWords(notes / 2 + 70)));
        marking->controller->scanFrom("keyboard");
        QCoreApplication::processEvents();
        markingWindow = &*marking;
    }

    // In memory where the machine has it; see the top of the file.
    const bool inMemory = !flag(argc, argv, "--on-disk") && std::filesystem::is_directory("/dev/shm");
    QTemporaryDir dir(inMemory ? QStringLiteral("/dev/shm/bench_playback-XXXXXX") : QString());
    if (!dir.isValid()) {
        std::fprintf(stderr, "bench_playback: no temporary folder: %s\n", qPrintable(dir.errorString()));
        return 1;
    }
    const std::filesystem::path folder(dir.path().toStdString());
    // Four notes of typical lengths, so that fast melodies overlap deeply.
    std::vector<std::string> names;
    for (const double length : {0.25, 0.3, 0.35, 0.4}) {
        names.push_back("note-" + std::to_string(names.size()));
        test::writeWav(folder / (names.back() + ".wav"), SdlPlayerFactory::kSampleRate, 2,
                       test::click(static_cast<int>(length * SdlPlayerFactory::kSampleRate), kLevel));
    }
    const auto output = folder / "output.raw";

    std::printf(
        "Onsets against the schedule: %d notes x %d runs; %d-frame buffers at %d Hz; disk driver paced at %d ms "
        "a buffer, writing to %s; notes handed over up to %.0f ms early%s\n",
        kNotes, runs, SdlPlayerFactory::kBufferFrames, SdlPlayerFactory::kSampleRate, kDelayMilliseconds,
        inMemory ? "memory" : "disk", milliseconds(GSAudio::kLead),
        window ? "; each sounding note marked in the window" : "");
    for (const double time : {0.01, 0.13}) {
        std::vector<double> late, ahead, unstalledOff;
        for (int run = 0; run < runs; ++run) {
            const auto session = play(output, folder, names, time, kNotes);
            late.insert(late.end(), session.late.begin(), session.late.end());
            ahead.insert(ahead.end(), session.ahead.begin(), session.ahead.end());
            for (std::size_t k = 0; k < session.late.size(); ++k)
                if (!session.stalled[k]) unstalledOff.push_back(std::abs(session.late[k]));
        }
        std::vector<double> off;
        for (const double value : late) off.push_back(std::abs(value));
        const double p95 = percentile(off, 0.95);
        std::printf(
            "  time %.2f s: onsets off schedule by p50 %.1f ms, p95 %.1f ms, max %.1f ms (earliest %+.1f ms, "
            "latest %+.1f ms)  goal p95 <= %.0f ms: %s\n",
            time, milliseconds(percentile(off, 0.5)), milliseconds(p95), milliseconds(percentile(off, 1.0)),
            milliseconds(percentile(late, 0.0)), milliseconds(percentile(late, 1.0)), milliseconds(kGoal),
            p95 <= kGoal ? "met" : "MISSED");
        // The first note of each run is due at once, so never ahead.
        const auto handedEarly =
            static_cast<std::size_t>(std::count_if(ahead.begin(), ahead.end(), [](double a) { return a > 0; }));
        std::printf(
            "    handed over ahead of time: %zu of %zu notes, by p50 %.1f ms; the latest %.1f ms after its time\n",
            handedEarly, ahead.size(), milliseconds(percentile(ahead, 0.5)), milliseconds(-percentile(ahead, 0.0)));
        // SDL's own thread waking late is the machine's doing, not the player's.
        std::printf("    notes whose buffer SDL's thread mixed over %.0f ms late: %zu of %zu", milliseconds(kGoal),
                    late.size() - unstalledOff.size(), late.size());
        if (!unstalledOff.empty())
            std::printf("; the others off by p95 %.1f ms, max %.1f ms", milliseconds(percentile(unstalledOff, 0.95)),
                        milliseconds(percentile(unstalledOff, 1.0)));
        std::printf("\n");
        const auto floor = sleepLateness(time, kNotes * runs);
        std::printf("    a plain sleep on this machine wakes late by p95 %.1f ms, max %.1f ms\n",
                    milliseconds(percentile(floor, 0.95)), milliseconds(percentile(floor, 1.0)));
    }

    std::printf("CPU while playing a %d s melody, of one core:\n", longSeconds);
    for (const double time : {0.13, 0.01}) {
        const int notes = static_cast<int>(std::lround(longSeconds / time));
        const auto session = play(output, folder, names, time, notes);
        std::printf(
            "  time %.2f s: %.2f %% for the whole process (main thread %.2f %%, SDL's mixing thread %.2f %%), %d mixer "
            "channels  goal < 5 %%: %s\n",
            time, 100.0 * session.cpuFraction, 100.0 * session.mainFraction, 100.0 * session.mixingFraction,
            session.channels, session.cpuFraction < 0.05 ? "met" : "MISSED");
        if (!window) continue;
        // The same melody with the window shown but not following it: what
        // the marks add is the difference.
        followNotes = false;
        const auto unmarked = play(output, folder, names, time, notes);
        followNotes = true;
        const double added = (session.mainFraction - unmarked.mainFraction) * longSeconds / notes;
        std::printf(
            "    unmarked: %.2f %% for the whole process (main thread %.2f %%); marking adds %.2f ms a note to the "
            "main "
            "thread  goal <= 1 ms: %s\n",
            100.0 * unmarked.cpuFraction, 100.0 * unmarked.mainFraction, milliseconds(added),
            added <= 0.001 ? "met" : "MISSED");
    }
    return 0;
}
