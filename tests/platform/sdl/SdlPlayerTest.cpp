/*
 * Tests the SDL player factory by opening it on SDL's disk audio driver, which writes raw output
 * into a temporary folder. Each test writes generated WAV files, makes players from them and plays
 * them in real time while the Qt event loop runs. It then closes the factory and reads back the
 * left channel to check which sounds were heard, where they fell and how loud they were. A
 * RecordingDelegate collects each end report. The fixture's MixClock maps output frames to the
 * buffers the device mixed and to the times it mixed them.
 */
#include "platform/sdl/SdlPlayerFactory.h"

#include <SDL_mixer.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "audio/Limiter.h"
#include "platform/qt/QtRunLoop.h"
#include "support/DiskAudio.h"
#include "support/RunUntil.h"

namespace partsong {
namespace {

using test::click;
using test::MixClock;
using test::plateau;
using test::runsAt;
using test::runUntil;

// Rounds to the nearest frame rather than truncating: at a rate of 44100 a second, 0.1 s gives
// 4410 frames.
int frames(double seconds) { return static_cast<int>(std::lround(seconds * SdlPlayerFactory::kSampleRate)); }

// Turns a clock duration into floating seconds so it can be compared with the schedule offsets,
// which are plain doubles.
double seconds(MixClock::Clock::duration duration) { return std::chrono::duration<double>(duration).count(); }

// A time on the players' device clock, the steady clock in seconds.
MixClock::Clock::time_point onDeviceClock(double time) {
    // duration_cast truncates toward zero to the clock's tick, so the result can be up to one tick
    // earlier than the exact time.
    return MixClock::Clock::time_point(
        std::chrono::duration_cast<MixClock::Clock::duration>(std::chrono::duration<double>(time)));
}

// Logs every end report in arrival order, and count() serves as the wait condition in the tests.
// All players in a test share one delegate, so the order of the reports shows which player ended
// first.
class RecordingDelegate final : public PlayerDelegate {
public:
    struct Report {
        Player* player;
        bool successfully;
        bool onMainThread;
        bool stillPlaying;
    };

    void audioPlayerDidFinishPlaying(Player* player, bool successfully) override {
        // Both flags are read inside the callback, so a test can check that the report came on the
        // Qt main thread and that the player already called itself idle by then.
        reports.push_back({player, successfully, QThread::currentThread() == QCoreApplication::instance()->thread(),
                           player->isPlaying()});
    }
    std::size_t count() const { return reports.size(); }

    std::vector<Report> reports;
};

// Lengths of the runs of frames whose magnitude exceeds `threshold`.
std::vector<std::size_t> runsAbove(const std::vector<int>& samples, int threshold) {
    return test::runsWhere(samples, [threshold](int sample) { return std::abs(sample) > threshold; });
}

// Every test plays through the real adapter on SDL's disk driver, paced in
// real time, and reads back what was written.
class SdlPlayerOnDisk : public ::testing::Test {
protected:
    // The disk driver must be chosen before open(), because open() picks SDL's driver then. A
    // failed open stops the test and prints the reason open() wrote into error.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        test::useDiskDriver(output());
        std::string error;
        factory = SdlPlayerFactory::open(error);
        ASSERT_TRUE(factory) << error;
        clock.emplace();
    }

    std::filesystem::path path(const std::string& name) const {
        return std::filesystem::path(dir.path().toStdString()) / name;
    }
    std::filesystem::path output() const { return path("output.raw"); }

    // Writes a 16-bit WAV under the temporary folder and returns its path; unless told otherwise
    // the file is stereo at 44100 a second.
    std::string sound(const std::string& name, const std::vector<std::int16_t>& samples, int rate = 44100,
                      int channels = 2) {
        test::writeWav(path(name), rate, channels, samples);
        return path(name).string();
    }

    // A failed makePlayer marks the test failed but carries on and returns null. A null delegate
    // stands for a player whose ends nobody hears.
    std::shared_ptr<Player> make(const std::string& file, PlayerDelegate* delegate = nullptr) {
        auto made = factory->makePlayer(file);
        EXPECT_TRUE(made.player) << made.error;
        if (made.player) made.player->setDelegate(delegate);
        return made.player;
    }

    // Closes the output and gives back the left channel of all it played.
    std::vector<int> played() {
        // Destroying the factory closes the disk device, so the output file is complete before it
        // is read. Afterwards the fixture has no factory, which is why tests call played() only
        // once they are done making players.
        factory.reset();
        return test::readLeftChannel(output());
    }

    QTemporaryDir dir;
    std::optional<MixClock> clock;  // outlives the factory, whose output calls it
    std::unique_ptr<SdlPlayerFactory> factory;
};

// Timers play six overlapping notes at the scheduled offsets. Each onset must fall in a buffer
// counted between the readings just before and just after its play(), and never before its offset
// from start.
TEST_F(SdlPlayerOnDisk, eachScheduledNoteSoundsFromTheFirstBufferMixedAfterItsPlay) {
    constexpr int kLevel = 1000;
    const std::string file = sound("click.wav", click(frames(0.1), kLevel));
    // Overlapping, so that several sound at once; the last two 10 ms apart.
    const std::vector<double> schedule{0.0, 0.04, 0.1, 0.17, 0.25, 0.26};

    RecordingDelegate delegate;
    std::vector<std::shared_ptr<Player>> players;
    // With one shared delegate, a count equal to schedule.size() means every note has ended.
    for (std::size_t k = 0; k < schedule.size(); ++k) players.push_back(make(file, &delegate));
    // The buffers mixed before and after each play(): however late a busy
    // machine runs the timers or the audio thread, the note must sound from
    // a buffer in between.
    std::vector<std::pair<std::size_t, std::size_t>> mixedAround(schedule.size());
    QtRunLoop runLoop;
    const auto start = MixClock::Clock::now();
    for (std::size_t k = 0; k < schedule.size(); ++k) {
        // k is captured by value so that each timer plays its own player and fills its own entry.
        // The rest is captured by reference; it all lives until runUntil returns.
        runLoop.schedule(schedule[k], [&, k] {
            mixedAround[k].first = clock->buffersMixed();
            EXPECT_TRUE(players[k]->play());
            mixedAround[k].second = clock->buffersMixed();
        });
    }
    // runUntil spins the Qt event loop, which is what fires the QtRunLoop timers scheduled above.
    ASSERT_TRUE(runUntil([&] { return delegate.count() == schedule.size(); }));

    const auto samples = played();
    // clickOnsets gives nullopt when the samples can't be split into whole clicks, so notes that
    // overlap are still told apart.
    const auto onsets = test::clickOnsets(samples, kLevel);
    ASSERT_TRUE(onsets) << "a sample that is not a sum of whole clicks";
    ASSERT_EQ(onsets->size(), schedule.size());
    for (std::size_t k = 0; k < schedule.size(); ++k) {
        const auto buffer = clock->bufferOfFrame((*onsets)[k], samples.size());
        ASSERT_TRUE(buffer) << "note " << k;
        EXPECT_GE(*buffer, mixedAround[k].first) << "note " << k;
        EXPECT_LE(*buffer, mixedAround[k].second) << "note " << k;
        const auto heard = clock->timeOfFrame((*onsets)[k], samples.size());
        // start is read before any timer is scheduled, so a timer that fires late can only widen
        // the margin above schedule[k].
        EXPECT_GE(seconds(*heard - start), schedule[k]) << "note " << k << " sounded before its time";
    }
}

// The audio thread starts a waiting play as it begins the buffer that holds
// its time, that far into the buffer: each note sounds at its own frame,
// however late the main thread runs and however notes share a buffer.
TEST_F(SdlPlayerOnDisk, playAtTimeSoundsAtItsOwnFrameWithinTheBufferThatHoldsItsTime) {
    constexpr int kLevel = 1000;
    const std::string file = sound("click.wav", click(frames(0.05), kLevel));
    // Close groups, so that some notes share a buffer; two of them together.
    const std::vector<double> ahead{0.05, 0.051, 0.0523, 0.0561, 0.08, 0.08, 0.0812, 0.1137, 0.2};
    RecordingDelegate delegate;
    std::vector<std::shared_ptr<Player>> players;
    for (std::size_t k = 0; k < ahead.size(); ++k) players.push_back(make(file, &delegate));
    std::vector<std::shared_ptr<Timer>> starts;
    // playAtTime takes an absolute time on the device clock. The times are read from the first
    // player and then used for all of them.
    const double now = players[0]->deviceCurrentTime();
    for (std::size_t k = 0; k < ahead.size(); ++k) {
        // While a start is waiting, its Timer handle is valid and the player already reports that
        // it is playing.
        starts.push_back(players[k]->playAtTime(now + ahead[k]));
        ASSERT_TRUE(starts.back()) << "note " << k;
        EXPECT_TRUE(starts.back()->isValid()) << "note " << k;
        EXPECT_TRUE(players[k]->isPlaying()) << "note " << k;
    }
    ASSERT_TRUE(runUntil([&] { return delegate.count() == ahead.size(); }));
    // Once a waiting start has sounded, its handle is no longer valid.
    for (const auto& start : starts) EXPECT_FALSE(start->isValid());
    for (const auto& report : delegate.reports) EXPECT_TRUE(report.successfully);

    const auto samples = played();
    const auto onsets = test::clickOnsets(samples, kLevel);
    ASSERT_TRUE(onsets) << "a sample that is not a sum of whole clicks";
    ASSERT_EQ(onsets->size(), ahead.size());
    // One frame's length on the MixClock's duration type. It serves as the early tolerance, since
    // the clock stamps a buffer slightly after it began.
    const auto frame = std::chrono::duration_cast<MixClock::Clock::duration>(
        std::chrono::duration<double>(1.0 / SdlPlayerFactory::kSampleRate));
    int sharedBuffers = 0;
    for (std::size_t k = 0; k < ahead.size(); ++k) {
        const auto buffer = clock->bufferOfFrame((*onsets)[k], samples.size());
        ASSERT_TRUE(buffer && *buffer >= 1) << "note " << k;
        const auto due = onDeviceClock(now + ahead[k]);
        const auto heard = *clock->timeOfFrame((*onsets)[k], samples.size());
        // The clock notes a buffer once it is mixed, a moment after it began.
        EXPECT_GE(heard, due - frame) << "note " << k << " sounded early";
        // A note may be late by no more than the gap the clock measured before its buffer.
        EXPECT_LT(heard - due, *clock->gapBefore(*buffer)) << "note " << k << " sounded late";
        // Spacing is checked only between neighbouring onsets in the same buffer. The first note,
        // and any note that opens a new buffer, are skipped.
        if (k == 0 || clock->bufferOfFrame((*onsets)[k - 1], samples.size()) != buffer) continue;
        ++sharedBuffers;
        // A note whose time had gone by when its buffer began, on a machine
        // too busy to run the output on time, sounds at the buffer's first
        // frame: it cannot sound earlier, and its spacing is lost.
        if (clock->timeOfFrame((*onsets)[k - 1], samples.size()) == clock->timeOfBuffer(*buffer)) continue;
        // The expected spacing is the gap in the schedule times kSampleRate: for the notes 0.05
        // and 0.051 s, 1 ms becomes kSampleRate / 1000 frames, give or take one.
        const double apart = static_cast<double>((*onsets)[k] - (*onsets)[k - 1]);
        EXPECT_NEAR(apart, (ahead[k] - ahead[k - 1]) * SdlPlayerFactory::kSampleRate, 1.0)
            << "notes " << k - 1 << " and " << k;
    }
    // At least two same-buffer pairs must have been checked, or the spacing check above would
    // prove nothing.
    EXPECT_GE(sharedBuffers, 2);
}

// Taken back, or left by its player dying or starting over at once, a start
// that still waits never sounds and frees the channel it held.
TEST_F(SdlPlayerOnDisk, aWaitingStartTakenBackOrLeftNeverSounds) {
    constexpr int kLevel = 1000;
    const std::string file = sound("click.wav", click(frames(0.02), kLevel));
    RecordingDelegate delegate;
    const auto takenBack = make(file, &delegate);
    const auto again = make(file, &delegate);
    // A count of -1 asks SDL_mixer how many channels are allocated without changing it. The end
    // compares this count again to show no round kept a channel.
    const int channels = Mix_AllocateChannels(-1);
    // Rounds enough to use up the mixer's channels, were any kept.
    constexpr int kRounds = 20;
    // Each round has three cases: a start taken back by invalidate(), a start left when its player
    // dies, and a start replaced because play() was called at once.
    for (int round = 0; round < kRounds; ++round) {
        const double later = takenBack->deviceCurrentTime() + 0.3;
        const auto start = takenBack->playAtTime(later);
        ASSERT_TRUE(start);
        start->invalidate();
        EXPECT_FALSE(start->isValid());
        EXPECT_TRUE(takenBack->isPlaying()) << "idle only once its end is reported";

        // The player made here is a temporary that is destroyed at the end of the statement, so by
        // the next line its start has already been left.
        const auto abandoned = make(file, &delegate)->playAtTime(later);
        ASSERT_TRUE(abandoned);
        EXPECT_FALSE(abandoned->isValid());

        const auto overridden = again->playAtTime(later);
        ASSERT_TRUE(overridden);
        ASSERT_TRUE(again->play());
        EXPECT_FALSE(overridden->isValid());
        // The loop waits for both reports before the next round, so every round adds exactly two
        // reports to the delegate.
        ASSERT_TRUE(runUntil([&] { return !takenBack->isPlaying() && !again->isPlaying(); }));
    }

    ASSERT_EQ(delegate.count(), 2u * kRounds);
    for (const auto& report : delegate.reports) {
        EXPECT_TRUE(report.player == takenBack.get() || report.player == again.get());
        // takenBack ends unsuccessfully and again ends successfully. The abandoned players never
        // report, since they are already gone.
        EXPECT_EQ(report.successfully, report.player == again.get()) << "taken back: ended unsuccessfully";
    }
    EXPECT_EQ(Mix_AllocateChannels(-1), channels);
    const auto onsets = test::clickOnsets(played(), kLevel);
    ASSERT_TRUE(onsets);
    // Only again's immediate play() sounds, so there is one click per round.
    EXPECT_EQ(onsets->size(), static_cast<std::size_t>(kRounds)) << "only the plays started over at once sound";
}

TEST_F(SdlPlayerOnDisk, overlappingPlaysOfOneFileAddUp) {
    constexpr int kLevel = 3000;
    const int length = frames(0.5);
    const std::string file = sound("plateau.wav", plateau(length, kLevel));
    RecordingDelegate delegate;
    const auto first = make(file, &delegate);
    const auto second = make(file, &delegate);
    ASSERT_TRUE(first->play());
    const auto mixed = clock->buffersMixed();
    // Waiting for eight more buffers makes the second play start measurably after the first.
    ASSERT_TRUE(runUntil([&] { return clock->buffersMixed() >= mixed + 8; }));
    ASSERT_TRUE(second->play());
    ASSERT_TRUE(runUntil([&] { return delegate.count() == 2; }));

    // First alone for the lag, both together, second alone for the lag.
    const auto samples = played();
    const auto both = runsAt(samples, 2 * kLevel);
    ASSERT_EQ(both.size(), 1u);
    // The two plays overlap for length minus the lag. For example, if the second starts 1000
    // frames late, the double-level run lasts length − 1000 frames, and each single-level run
    // lasts 1000 frames.
    const auto lag = static_cast<std::size_t>(length) - both[0];
    EXPECT_GT(lag, 0u);
    EXPECT_EQ(runsAt(samples, kLevel), (std::vector<std::size_t>{lag, lag}));
}

TEST_F(SdlPlayerOnDisk, overlapsBeyondFullScaleAreTurnedDownWhileAPlayAloneKeepsItsLevel) {
    constexpr int kLevel = 20000;  // two together already pass full scale
    const std::string file = sound("loud.wav", plateau(frames(0.3), kLevel));
    RecordingDelegate delegate;
    std::vector<std::shared_ptr<Player>> players;
    for (int k = 0; k < 4; ++k) players.push_back(make(file, &delegate));
    ASSERT_TRUE(players[0]->play());
    const auto mixed = clock->buffersMixed();
    ASSERT_TRUE(runUntil([&] { return clock->buffersMixed() >= mixed + 8; }));
    for (int k = 1; k < 4; ++k) ASSERT_TRUE(players[static_cast<std::size_t>(k)]->play());
    ASSERT_TRUE(runUntil([&] { return delegate.count() == 4; }));

    factory.reset();
    // peakOf reads the whole output. The small float tolerance lets rounding sit on the limiter's
    // ceiling.
    EXPECT_LE(test::peakOf(output()), PeakLimiter::kCeiling + 1e-6f);
    // The first play alone, before the others joined it, at its own level.
    const auto alone = runsAt(test::readLeftChannel(output()), kLevel);
    ASSERT_FALSE(alone.empty());
    // The first play sounds alone for about eight buffers before the others join, so at least
    // seven buffers of it must keep kLevel: the limiter may act only once the sum passes full
    // scale.
    EXPECT_GE(alone.front(), 7u * SdlPlayerFactory::kBufferFrames);
}

TEST_F(SdlPlayerOnDisk, playingAgainWhilePlayingStartsOverWithoutAnEndInBetween) {
    constexpr int kLevel = 3000;
    const int length = frames(0.5);
    RecordingDelegate delegate;
    const auto player = make(sound("plateau.wav", plateau(length, kLevel)), &delegate);
    ASSERT_TRUE(player->play());
    const auto mixed = clock->buffersMixed();
    ASSERT_TRUE(runUntil([&] { return clock->buffersMixed() >= mixed + 8; }));
    ASSERT_TRUE(player->play());
    EXPECT_TRUE(player->isPlaying());
    ASSERT_TRUE(runUntil([&] { return delegate.count() == 1 && !player->isPlaying(); }));

    // One unbroken run: the start over cut the first play, never doubled it.
    const auto samples = played();
    const auto runs = runsAt(samples, kLevel);
    ASSERT_EQ(runs.size(), 1u);
    // The run is longer than the file because the second play() began it over partway through the
    // first play.
    EXPECT_GT(runs[0], static_cast<std::size_t>(length));
    // No sample at double level: the first play was cut, not mixed under the second.
    EXPECT_TRUE(runsAt(samples, 2 * kLevel).empty());
    EXPECT_EQ(delegate.count(), 1u);
}

TEST_F(SdlPlayerOnDisk, eachEndIsReportedOnceOnTheMainThreadOnceThePlayerIsIdle) {
    RecordingDelegate delegate;
    const auto shortOne = make(sound("short.wav", click(frames(0.02), 1000)), &delegate);
    const auto longOne = make(sound("long.wav", plateau(frames(0.15), 1000)), &delegate);
    // Has no delegate, so its end must reach nobody, and it must not disturb the order of the
    // other reports.
    const auto unwatched = make(path("long.wav").string());  // as a pooled player: nobody to tell
    for (const auto& player : {shortOne, longOne, unwatched}) {
        ASSERT_TRUE(player->play());
        EXPECT_TRUE(player->isPlaying());
    }
    // Waits for all three plays to finish, the unwatched one being checked only through
    // isPlaying().
    ASSERT_TRUE(runUntil([&] { return delegate.count() == 2 && !unwatched->isPlaying(); }));
    // Plays shortOne again after its end was reported, to check that a second end gets a second
    // report.
    ASSERT_TRUE(shortOne->play());
    ASSERT_TRUE(runUntil([&] { return delegate.count() == 3; }));

    // The short click ends before the 0.15 s plateau, and the replay comes last.
    const std::vector<Player*> order{shortOne.get(), longOne.get(), shortOne.get()};
    for (std::size_t k = 0; k < order.size(); ++k) {
        const auto& report = delegate.reports[k];
        EXPECT_EQ(report.player, order[k]) << "report " << k;
        EXPECT_TRUE(report.successfully) << "report " << k;
        EXPECT_TRUE(report.onMainThread) << "report " << k;
        EXPECT_FALSE(report.stillPlaying) << "report " << k;
    }
    factory.reset();
    // Closing the factory must not send any extra report.
    EXPECT_EQ(delegate.count(), 3u);
}

TEST_F(SdlPlayerOnDisk, hundredsOfOverlappingPlaysAllSoundAndAllEnd) {
    // Far more than the mixer's first channels; small, so that all of them
    // in one buffer still add up below full scale.
    constexpr int kPlays = 300;
    constexpr int kLevel = 100;
    const std::string file = sound("click.wav", click(frames(0.3), kLevel));
    RecordingDelegate delegate;
    std::vector<std::shared_ptr<Player>> players;
    for (int k = 0; k < kPlays; ++k) {
        players.push_back(make(file, &delegate));
        ASSERT_TRUE(players.back()->play()) << "play " << k;
    }
    ASSERT_TRUE(runUntil([&] { return delegate.count() == kPlays; }));

    const auto onsets = test::clickOnsets(played(), kLevel);
    ASSERT_TRUE(onsets);
    EXPECT_EQ(onsets->size(), static_cast<std::size_t>(kPlays));
}

TEST_F(SdlPlayerOnDisk, aPlayerDestroyedWhileSoundingFallsSilentWithoutAReport) {
    constexpr int kLevel = 2000;
    RecordingDelegate delegate;
    const int length = frames(1.0);
    auto doomed = make(sound("long.wav", plateau(length, kLevel)), &delegate);
    const auto next = make(sound("click.wav", click(frames(0.01), 500)), &delegate);
    ASSERT_TRUE(doomed->play());
    const auto mixed = clock->buffersMixed();
    // Four buffers in, the 1 s plateau is surely still sounding.
    ASSERT_TRUE(runUntil([&] { return clock->buffersMixed() >= mixed + 4; }));
    // Drops the only reference to the player while it sounds.
    doomed.reset();
    ASSERT_TRUE(next->play());
    ASSERT_TRUE(runUntil([&] { return delegate.count() == 1; }));
    // Only next reports; the player that was destroyed never does.
    EXPECT_EQ(delegate.reports[0].player, next.get());

    const auto runs = runsAt(played(), kLevel);
    ASSERT_EQ(runs.size(), 1u);
    // The plateau was cut short of its full second.
    EXPECT_LT(runs[0], static_cast<std::size_t>(length));
    EXPECT_EQ(delegate.count(), 1u);
}

TEST_F(SdlPlayerOnDisk, aPlayerEndedButNotYetReportedLeavesTheNextSoundOnItsChannelAlone) {
    constexpr int kLevel = 2000;
    const int length = frames(0.1);
    RecordingDelegate delegate;
    auto ended = make(sound("click.wav", click(frames(0.01), 500)), &delegate);
    const auto next = make(sound("plateau.wav", plateau(length, kLevel)), &delegate);
    ASSERT_TRUE(ended->play());
    // Without the event loop, so that its end stays unreported.
    for (int wait = 0; Mix_Playing(-1) > 0; ++wait) {
        ASSERT_LT(wait, 5000) << "the click never ended";
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Until its end report is delivered, the player still calls itself playing.
    ASSERT_TRUE(ended->isPlaying());
    ASSERT_TRUE(next->play());  // on the channel the click just freed
    // Destroying the ended player must not stop next, which may now be on the same channel.
    ended.reset();
    ASSERT_TRUE(runUntil([&] { return delegate.count() == 1; }));

    EXPECT_EQ(delegate.reports[0].player, next.get());
    // The plateau sounded once, at full length.
    EXPECT_EQ(runsAt(played(), kLevel), std::vector<std::size_t>{static_cast<std::size_t>(length)});
}

TEST_F(SdlPlayerOnDisk, unreadableFilesFailWithTheirPathAndAReason) {
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> write;
    };
    const std::vector<Case> cases{
        {"missing.wav", [](const std::filesystem::path&) {}},
        {"empty.wav", [](const std::filesystem::path& file) { std::ofstream{file}; }},
        {"cut-short.wav",
         [](const std::filesystem::path& file) {
             test::writeWav(file, 44100, 2, plateau(1000, 1000));
             // Keeps the 44-byte header and only 400 bytes of data, fewer than the header claims.
             std::filesystem::resize_file(file, 44 + 400);
         }},
        {"text.wav", [](const std::filesystem::path& file) { std::ofstream{file} << "This is not a sound.\n"; }},
        {"no-frames.wav", [](const std::filesystem::path& file) { test::writeWav(file, 44100, 2, {}); }},
        {"folder.wav", [](const std::filesystem::path& file) { std::filesystem::create_directory(file); }},
    };
    for (const auto& [name, write] : cases) {
        const auto file = path(name);
        write(file);
        const auto made = factory->makePlayer(file.string());
        EXPECT_FALSE(made.player) << name;
        // The error must start with the path followed by ": ", and then carry some text of its own
        // as the reason.
        EXPECT_TRUE(made.error.starts_with(file.string() + ": ")) << name << ": " << made.error;
        EXPECT_GT(made.error.size(), file.string().size() + 2) << name << ": no reason";
    }
}

TEST_F(SdlPlayerOnDisk, aSoundFileChangedOrRemovedOnDiskIsReadAgain) {
    const std::string file = sound("note.wav", plateau(frames(0.05), 1000));
    RecordingDelegate delegate;
    const auto before = make(file, &delegate);
    // Rewrites the same path with a longer, louder note after before was made.
    sound("note.wav", plateau(frames(0.06), 2000));
    const auto after = make(file, &delegate);
    std::filesystem::remove(file);
    // A file that is gone when makePlayer is called must fail.
    EXPECT_FALSE(factory->makePlayer(file).player) << "made from a file that is gone";

    ASSERT_TRUE(before->play());
    ASSERT_TRUE(runUntil([&] { return delegate.count() == 1; }));
    ASSERT_TRUE(after->play());
    ASSERT_TRUE(runUntil([&] { return delegate.count() == 2; }));

    const auto samples = played();
    // The test expects before to play the note as it was when it was made, and after to play the
    // rewritten one.
    EXPECT_EQ(runsAt(samples, 1000), std::vector<std::size_t>{static_cast<std::size_t>(frames(0.05))});
    EXPECT_EQ(runsAt(samples, 2000), std::vector<std::size_t>{static_cast<std::size_t>(frames(0.06))});
}

TEST_F(SdlPlayerOnDisk, filesOfOtherRatesAndChannelCountsPlayForTheirOwnDuration) {
    struct Format {
        int rate;
        int channels;
    };
    const std::vector<Format> formats{{22050, 1}, {44100, 1}, {48000, 2}, {96000, 2}};
    constexpr double kSeconds = 0.1;
    constexpr int kLevel = 8000;
    RecordingDelegate delegate;
    for (const auto [rate, channels] : formats) {
        const auto name = std::to_string(rate) + "-" + std::to_string(channels) + ".wav";
        // The length in the file's own rate, e.g. 0.1 s at 22050 is 2205 frames; in the output it
        // must still last frames(kSeconds).
        const int sourceFrames = static_cast<int>(std::lround(kSeconds * rate));
        const auto player = make(sound(name, plateau(sourceFrames, kLevel, channels), rate, channels), &delegate);
        ASSERT_TRUE(player->play()) << name;
        // One after another, so that each stands alone in the output.
        ASSERT_TRUE(runUntil([&] { return !player->isPlaying(); })) << name;
    }

    // Counts runs above half the level, so that a plateau converted from another format still
    // forms one run.
    const auto runs = runsAbove(played(), kLevel / 2);
    ASSERT_EQ(runs.size(), formats.size());
    for (std::size_t k = 0; k < formats.size(); ++k)
        EXPECT_NEAR(static_cast<double>(runs[k]), frames(kSeconds), frames(kSeconds) * 0.01) << formats[k].rate;
}

TEST_F(SdlPlayerOnDisk, playersOutlivingTheFactoryAreSilentAndSafe) {
    RecordingDelegate delegate;
    auto sounding = make(sound("long.wav", plateau(frames(1.0), 1000)), &delegate);
    auto idle = make(path("long.wav").string(), &delegate);
    auto waiting = make(path("long.wav").string(), &delegate);
    ASSERT_TRUE(sounding->play());
    const auto start = waiting->playAtTime(waiting->deviceCurrentTime() + 1.0);
    ASSERT_TRUE(start);
    // Closes the output while one player sounds, one waits on a start and one is idle.
    factory.reset();

    for (const auto& player : {sounding, waiting}) EXPECT_FALSE(player->isPlaying());
    EXPECT_FALSE(start->isValid());
    // Invalidating a handle that is already invalid is allowed.
    start->invalidate();
    // Once the factory is gone, neither play() nor playAtTime() may start anything.
    EXPECT_FALSE(idle->play());
    EXPECT_FALSE(idle->playAtTime(idle->deviceCurrentTime() + 1.0));
    EXPECT_FALSE(idle->isPlaying());
    // Delivers any posted reports before the players are dropped; none must arrive.
    QCoreApplication::processEvents();
    sounding.reset();
    idle.reset();
    waiting.reset();
    EXPECT_EQ(delegate.count(), 0u);
}

TEST(SdlPlayerFactoryOpen, noDeviceOrASecondOpenIsAnErrorAndTheNextOpenWorks) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto output = std::filesystem::path(dir.path().toStdString()) / "output.raw";
    std::string error;

    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    EXPECT_FALSE(SdlPlayerFactory::open(error));
    EXPECT_NE(error.find("no-such-driver"), std::string::npos) << error;

    // Points SDL back at the disk driver, so the next open succeeds.
    test::useDiskDriver(output);
    error.clear();
    auto first = SdlPlayerFactory::open(error);
    ASSERT_TRUE(first) << error;
    EXPECT_EQ(first->sampleRate(), SdlPlayerFactory::kSampleRate);
    EXPECT_EQ(first->outputChannels(), 2);
    // A second open while the first is still open fails, and the error must say so.
    EXPECT_FALSE(SdlPlayerFactory::open(error));
    EXPECT_NE(error.find("already open"), std::string::npos) << error;

    first.reset();
    error.clear();
    // Once the first factory is destroyed, the device can be opened again.
    EXPECT_TRUE(SdlPlayerFactory::open(error)) << error;
}

}  // namespace
}  // namespace partsong
