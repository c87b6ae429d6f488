/*
 * Checks how the play button schedules notes through a GSAudio pool built on fake players and a
 * log of scheduled delays. Everything runs on the fixture's virtual run loop, so time passes only
 * when a test advances it. SetUp writes a half-second sound for every word-class name and sets the
 * audio pointer before the base SetUp opens the window, because open() copies that pointer into
 * the controller's services.
 */
#include <QTest>

#include <string>
#include <vector>

#include "WindowFixture.h"
#include "audio/GSAudio.h"
#include "melody/WordClassTable.h"
#include "support/FakePlayers.h"
#include "window/widgets/Button.h"

namespace partsong::test {
namespace {

using Names = std::vector<std::string>;

// The window playing through a pool of fake players in the fixture's
// virtual time, with a half-second sound for every word class.
class Playback : public WindowFixture {
protected:
    void SetUp() override {
        // Every class gets a sound, so no note of any melody is missing its file.
        for (std::string_view name : kWordClassNames) sounds.write(std::string(name), "0.5");
        audio = &pool;
        WindowFixture::SetUp();
    }

    void pressPlay(const char* text) {
        controller->textView->setText(text);
        Button* play = controller->playButton;
        // The button's frame centre is in parent coordinates, so it is mapped into the button's
        // own before the click.
        QTest::mouseClick(play, Qt::LeftButton, {}, play->mapFromParent(play->frame().center().toPoint()));
    }

    FakeSoundFolder sounds;
    ScheduleLog schedule{runLoop};
    FakePlayerFactory factory{runLoop};
    GSAudio pool{factory, schedule, console, soundFilesIn(sounds.path())};
};

TEST_F(Playback, playButton_withHelloThere_startsThreeNotesAtTheDefaultSpacing) {
    pressPlay("Hello There");
    ASSERT_EQ(controller->melody.size(), 3u);
    EXPECT_EQ(controller->melody[1], "Whitespace");
    // The 32-bit tempo widened, not 0.13.
    const std::vector<double> due{0.0, 0.12999999523162842, 0.25999999046325684};
    EXPECT_EQ(schedule.delays, due);

    // 0.26 lies just past the last due time of 0.2599…, so all three notes start.
    runLoop.advance(0.26);
    EXPECT_EQ(startedNames(factory.starts), controller->melody);
    ASSERT_EQ(factory.starts.size(), 3u);
    for (std::size_t k = 0; k < due.size(); ++k)
        EXPECT_NEAR(factory.starts[k].at, due[k], 1e-9) << "on the virtual clock's whole nanoseconds";
}

TEST_F(Playback, secondPress_cancelsTheUnstartedNotesOfTheFirst_andPlaysItsOwnFromTheStart) {
    pressPlay("Birds sing loudly");
    const Names first = controller->melody;
    ASSERT_EQ(first.size(), 5u);
    // By 0.2 the first press's notes due at 0 and 0.13 have started, and the later ones are still
    // waiting.
    runLoop.advance(0.2);
    pressPlay("Hi");
    const Names second = controller->melody;
    runLoop.advance(2);

    EXPECT_EQ(startedNames(factory.starts), (Names{first[0], first[1], second[0]}));
    // The second press's first note starts at once, at the current virtual time of 0.2.
    EXPECT_NEAR(factory.starts.back().at, 0.2, 1e-9);
}

TEST_F(Playback, playRightAfterConstruction_playsNothing) {
    // This controller is built but never loaded or shown, and play() on it must schedule nothing.
    ViewController fresh(controller->services());
    fresh.play();
    runLoop.advance(2);
    EXPECT_TRUE(schedule.delays.empty());
    EXPECT_TRUE(pool.timer.empty());
    EXPECT_TRUE(factory.starts.empty());
}

}  // namespace
}  // namespace partsong::test
