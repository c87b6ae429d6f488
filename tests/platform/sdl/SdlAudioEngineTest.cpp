#include "platform/sdl/SdlAudioEngine.h"

#include <SDL.h>

#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/sdl/SdlPlayerFactory.h"
#include "support/DiskAudio.h"
#include "support/RunUntil.h"

namespace partsong {
namespace {

using test::runUntil;

constexpr AudioFormat kMono16k{16000, 1};
constexpr std::uint32_t kTapFrames = 1024;

// What the microphone hears: 4.5 buffers of a ramp alternating in sign, so
// that neither its end nor a swapped byte nor a lost block goes unseen.
constexpr std::size_t kRecordingFrames = 4 * kTapFrames + kTapFrames / 2;

std::vector<std::int16_t> recording() {
    std::vector<std::int16_t> samples(kRecordingFrames);
    for (std::size_t frame = 0; frame < kRecordingFrames; ++frame) {
        const auto value = static_cast<int>(frame) + 1;
        samples[frame] = static_cast<std::int16_t>(frame % 2 == 0 ? value : -value);
    }
    return samples;
}

// `frames` frames of a capture from its start: the recording, then the
// silence SDL's disk driver gives once its file has ended.
std::vector<std::int16_t> heard(std::size_t from, std::size_t frames) {
    auto all = recording();
    all.resize(from + frames, 0);
    return {all.begin() + static_cast<std::ptrdiff_t>(from), all.end()};
}

// Buffers a tap needs to reach a whole buffer of silence past the recording.
std::size_t buffersPastTheRecording(std::uint32_t tapFrames) {
    return (kRecordingFrames + 2 * tapFrames - 1) / tapFrames;
}

// What a tap received, on whichever thread. Keeps the first buffers only:
// the disk driver goes on with silence for as long as the capture runs.
class TapRecorder {
public:
    struct Received {
        AudioFormat format;
        std::vector<std::int16_t> samples;
        std::int64_t sampleTime;
        bool onMainThread;
    };
    static constexpr std::size_t kKept = 256;

    AudioTapBlock block() {
        return [this](const AudioPCMBuffer& buffer, AudioTime when) {
            const std::lock_guard guard(lock);
            if (buffers.size() < kKept)
                buffers.push_back(
                    {buffer.format, buffer.samples, when.sampleTime, std::this_thread::get_id() == mainThread});
            ++calls;
            arrived.notify_all();
        };
    }
    // False if `count` buffers have not come after a generous bound.
    bool waitFor(std::size_t count) {
        std::unique_lock guard(lock);
        return arrived.wait_for(guard, std::chrono::seconds(10), [&] { return calls >= count; });
    }
    std::size_t count() {
        const std::lock_guard guard(lock);
        return calls;
    }
    std::vector<Received> received() {
        const std::lock_guard guard(lock);
        return buffers;
    }

private:
    const std::thread::id mainThread = std::this_thread::get_id();
    std::mutex lock;
    std::condition_variable arrived;
    std::vector<Received> buffers;
    std::size_t calls = 0;
};

// The samples of `buffers` [first, first + count), one after the other.
std::vector<std::int16_t> joined(const std::vector<TapRecorder::Received>& buffers, std::size_t first,
                                 std::size_t count) {
    std::vector<std::int16_t> samples;
    for (std::size_t k = first; k < first + count; ++k)
        samples.insert(samples.end(), buffers[k].samples.begin(), buffers[k].samples.end());
    return samples;
}

// Every test captures through SDL's disk driver from a recording, paced at a
// millisecond a buffer, so that a capture is quick but not a flood.
class SdlAudioEngineOnDisk : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        useRecording();
        ASSERT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    }

    void useRecording() {
        test::writeRaw(input(), recording());
        test::useDiskDriver(path("output.raw"), 1);
        test::useDiskInput(input());
    }

    std::filesystem::path path(const std::string& name) const {
        return std::filesystem::path(dir.path().toStdString()) / name;
    }
    std::filesystem::path input() const { return path("input.raw"); }

    void install(TapRecorder& tap, std::uint32_t frames = kTapFrames) {
        const auto error = engine->inputNode().installTapOnBus(0, frames, kMono16k, tap.block());
        ASSERT_FALSE(error) << error->description;
    }
    void start() {
        const auto error = engine->startAndReturnError();
        ASSERT_FALSE(error) << error->description;
        ASSERT_TRUE(engine->isRunning());
    }

    QTemporaryDir dir;
    TapRecorder recorder;  // outlives the engine, whose capture thread calls it
    std::optional<SdlAudioEngine> engine{std::in_place};
};

class SdlAudioEngineBuffer : public SdlAudioEngineOnDisk, public ::testing::WithParamInterface<std::uint32_t> {};

TEST_P(SdlAudioEngineBuffer, deliversTheCaptureInBuffersOfTheTapsSizeOffTheCaptureThread) {
    const std::uint32_t frames = GetParam();
    EXPECT_EQ(engine->inputNode().outputFormatForBus(0), kMono16k);
    install(recorder, frames);
    engine->prepare();
    start();
    const std::size_t count = buffersPastTheRecording(frames);
    ASSERT_TRUE(recorder.waitFor(count));
    engine->stop();
    EXPECT_FALSE(engine->isRunning());

    const auto buffers = recorder.received();
    ASSERT_GE(buffers.size(), count);
    for (std::size_t k = 0; k < count; ++k) {
        EXPECT_EQ(buffers[k].format, kMono16k);
        EXPECT_EQ(buffers[k].samples.size(), frames) << "buffer " << k;
        EXPECT_EQ(buffers[k].sampleTime, static_cast<std::int64_t>(k * frames)) << "buffer " << k;
        EXPECT_FALSE(buffers[k].onMainThread);
    }
    EXPECT_EQ(joined(buffers, 0, count), heard(0, count * frames));
}

// SDL's own block, one that cuts across it, and one that spans several.
INSTANTIATE_TEST_SUITE_P(TapSizes, SdlAudioEngineBuffer, ::testing::Values(1024u, 1000u, 3000u));

TEST_F(SdlAudioEngineOnDisk, refusesATapItCannotServeAndKeepsTheOneItHas) {
    install(recorder);
    struct Case {
        int bus;
        std::uint32_t frames;
        AudioFormat format;
        std::string error;
    };
    const std::vector<Case> cases{
        {1, kTapFrames, kMono16k, "the input node has no bus 1"},
        {0, kTapFrames, {44100, 1}, "a tap on bus 0 takes its format (16000 Hz, 1 channel), not 44100 Hz, 1 channel"},
        {0, kTapFrames, {16000, 2}, "a tap on bus 0 takes its format (16000 Hz, 1 channel), not 16000 Hz, 2 channels"},
        {0, 0, kMono16k, "a tap's buffer size must be 1 to 65536 frames, not 0"},
        {0, CaptureInputNode::kMaxTapFrames + 1, kMono16k, "a tap's buffer size must be 1 to 65536 frames, not 65537"},
        {0, kTapFrames, kMono16k, "a tap is already installed on bus 0"},
    };
    TapRecorder refused;
    for (const Case& refusal : cases) {
        const auto error =
            engine->inputNode().installTapOnBus(refusal.bus, refusal.frames, refusal.format, refused.block());
        ASSERT_TRUE(error) << refusal.error;
        EXPECT_EQ(error->description, refusal.error);
    }
    engine->inputNode().removeTapOnBus(1);  // no such bus: the tap of bus 0 stays

    start();
    ASSERT_TRUE(recorder.waitFor(1));
    engine->stop();
    EXPECT_EQ(refused.count(), 0u);
    EXPECT_EQ(recorder.received().front().samples, heard(0, kTapFrames));
}

TEST_F(SdlAudioEngineOnDisk, aRemovedTapGetsNothingMoreWhileFramesCountOnFromTheStart) {
    install(recorder);
    start();
    ASSERT_TRUE(recorder.waitFor(2));
    engine->inputNode().removeTapOnBus(0);
    const std::size_t before = recorder.count();

    TapRecorder next;
    install(next);
    ASSERT_TRUE(next.waitFor(2));
    engine->stop();
    EXPECT_EQ(recorder.count(), before);
    // The new tap joins the capture where it stands.
    const auto first = next.received().front();
    EXPECT_GE(first.sampleTime, static_cast<std::int64_t>(before * kTapFrames));
    EXPECT_EQ(first.samples, heard(static_cast<std::size_t>(first.sampleTime), kTapFrames));
}

TEST_F(SdlAudioEngineOnDisk, aStopReleasesTheMicrophoneAndTheNextStartCapturesAfresh) {
    install(recorder);
    start();
    ASSERT_TRUE(recorder.waitFor(2));
    engine->stop();
    EXPECT_FALSE(engine->isRunning());
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    const std::size_t first = recorder.count();

    start();
    ASSERT_TRUE(recorder.waitFor(first + 2));
    engine->stop();
    // A buffer of the first capture arriving after its stop would sit here.
    const auto buffers = recorder.received();
    EXPECT_EQ(buffers[first].sampleTime, 0);
    EXPECT_EQ(buffers[first + 1].sampleTime, static_cast<std::int64_t>(kTapFrames));
    EXPECT_EQ(joined(buffers, first, 2), heard(0, 2 * kTapFrames));
}

TEST_F(SdlAudioEngineOnDisk, destroyingARunningEngineReleasesTheMicrophone) {
    install(recorder);
    start();
    ASSERT_TRUE(recorder.waitFor(1));
    engine.reset();
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
}

TEST_F(SdlAudioEngineOnDisk, aStartWithoutACaptureDeviceFailsWithSDLsReasonAndWedgesNothing) {
    struct Case {
        const char* name;
        std::function<void()> breakIt;
        std::string reason;
    };
    const std::vector<Case> cases{
        {"no recording to capture from", [&] { test::useDiskInput(path("missing.raw")); },
         "no capture device: Couldn't open " + path("missing.raw").string()},
        {"no such driver", [] { ::setenv("SDL_AUDIODRIVER", "partsong-none", 1); },
         "no capture device: Audio target 'partsong-none' not available"},
    };
    for (const Case& failure : cases) {
        SCOPED_TRACE(failure.name);
        failure.breakIt();
        TapRecorder leftover;
        install(leftover);
        engine->prepare();
        const auto error = engine->startAndReturnError();
        ASSERT_TRUE(error);
        EXPECT_EQ(error->description, failure.reason);
        EXPECT_FALSE(engine->isRunning());
        EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);

        // What the controller does next: stop, take the leftover tap away, start anew.
        useRecording();
        engine->stop();
        engine->inputNode().removeTapOnBus(0);
        TapRecorder again;
        install(again);
        start();
        ASSERT_TRUE(again.waitFor(1));
        engine->stop();
        engine->inputNode().removeTapOnBus(0);
        EXPECT_EQ(leftover.count(), 0u);
        EXPECT_EQ(again.received().front().samples, heard(0, kTapFrames));
    }
}

class FinishCounter final : public PlayerDelegate {
public:
    void audioPlayerDidFinishPlaying(Player*, bool) override { ++finished; }
    int finished = 0;
};

TEST_F(SdlAudioEngineOnDisk, capturesAndPlaysInOneProcessEachOpeningAndClosingOnItsOwn) {
    std::string error;
    auto output = SdlPlayerFactory::open(error);
    ASSERT_TRUE(output) << error;
    install(recorder);
    start();
    ASSERT_TRUE(recorder.waitFor(1));
    output.reset();  // the sound output closes; the capture goes on

    const std::size_t count = buffersPastTheRecording(kTapFrames);
    ASSERT_TRUE(recorder.waitFor(count));
    EXPECT_EQ(joined(recorder.received(), 0, count), heard(0, count * kTapFrames));

    output = SdlPlayerFactory::open(error);
    ASSERT_TRUE(output) << error;
    engine->stop();  // the capture closes; the sound output goes on
    constexpr std::int16_t kLevel = 1000;
    test::writeWav(path("click.wav"), SdlPlayerFactory::kSampleRate, 2, test::click(441, kLevel));
    auto made = output->makePlayer(path("click.wav").string());
    ASSERT_TRUE(made.player) << made.error;
    FinishCounter counter;
    made.player->setDelegate(&counter);
    ASSERT_TRUE(made.player->play());
    ASSERT_TRUE(runUntil([&] { return counter.finished == 1; }));
    output.reset();
    EXPECT_EQ(test::runsAt(test::readLeftChannel(path("output.raw")), kLevel), std::vector<std::size_t>{1});
}

}  // namespace
}  // namespace partsong
