/*
 * Tests the GSAudio sound pool against fake players on a virtual run loop. playSounds schedules
 * one timer per note, k times the delay after the call. Each due note starts the pooled player for
 * its file or, while that player still sounds, a duplicate that reports its finish to the pool and
 * is then released. The tests cover missing and undecodable files, a later play cancelling an
 * earlier one, notes handed to players ahead of time, bounded storage over a long melody, the
 * process-wide shared pool, and the observer told which note sounds.
 */
#include "audio/GSAudio.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "doubles/VirtualRunLoop.h"
#include "support/FakePlayers.h"
#include "support/RecordingConsole.h"

namespace partsong::test {
namespace {

using Names = std::vector<std::string>;

// A pool over fake players in virtual time, with sounds for Noun (0.5 s),
// Verb (0.4 s) and Whitespace (0.05 s), and none for any other class.
struct Rig {
    // Noun, Verb and Whitespace are the only classes given files, so every other name in these
    // tests takes the missing-file path.
    Rig() {
        sounds.write("Noun", "0.5");
        sounds.write("Verb", "0.4");
        sounds.write("Whitespace", "0.05");
    }

    // What playback does on each play.
    void newPlay(const Names& names, double delay) {
        // Cancelling before scheduling drops the previous melody's unstarted notes, as a new play
        // does in the application.
        pool.cancelPending();
        pool.playSounds(names, delay);
    }
    const std::shared_ptr<Player>& pooled(const std::string& name) const {
        // Pooled players are keyed by the sound file's path, not by class name; at() throws if
        // that file never got one.
        return pool.players.at(sounds.pathOf(name));
    }
    std::vector<double> startTimes() const {
        std::vector<double> times;
        for (const Start& s : factory.starts) times.push_back(s.at);
        return times;
    }

    FakeSoundFolder sounds;
    VirtualRunLoop loop;
    // The pool schedules through this log, which records each requested delay and, with runAhead,
    // fires timers early.
    ScheduleLog schedule{loop};
    FakePlayerFactory factory{loop};
    RecordingConsole console;
    // Declared last, so it is built after the fakes it refers to and destroyed before them.
    GSAudio pool{factory, schedule, console, soundFilesIn(sounds.path())};
};

// The virtual clock counts whole nanoseconds.
void expectTimes(const std::vector<double>& actual, const std::vector<double>& expected) {
    // An ASSERT inside a helper returns only from the helper, so a size mismatch skips the
    // per-note checks without ending the test.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t k = 0; k < expected.size(); ++k) EXPECT_NEAR(actual[k], expected[k], 1e-9) << "note " << k;
}

TEST(GSAudio, playSounds_schedulesEntryKAtKTimesDelay_theFirstOnTheNextPass) {
    struct Case {
        Names names;
        double delay;
    };
    // The float-rounded 0.13 makes the times inexact decimals, and delay 0 puts every note on the
    // first pass.
    const Case cases[] = {
        {{}, 0.13},
        {{"Noun"}, 0.13},
        {{"Noun", "Whitespace", "Verb", "Whitespace", "Noun"}, static_cast<double>(0.13f)},
        {{"Verb", "Verb", "Verb"}, 0.01},
        {{"Noun", "Verb"}, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.names) + " every " + std::to_string(c.delay));
        Rig rig;
        rig.pool.playSounds(c.names, c.delay);

        std::vector<double> due;
        Names carried;
        // Due times are computed as k * delay, exactly as the pool must, so the logged delays are
        // compared for equality.
        for (std::size_t k = 0; k < c.names.size(); ++k) due.push_back(static_cast<double>(k) * c.delay);
        // Each note's timer carries its class name under "fileName", in play order.
        for (const auto& note : rig.pool.timer)
            carried.push_back(std::any_cast<std::string>(note->userInfo()->at("fileName")));
        EXPECT_EQ(rig.schedule.delays, due);
        EXPECT_EQ(carried, c.names);
        EXPECT_TRUE(rig.factory.starts.empty()) << "nothing plays inside the call";

        // One pass starts only what is due at 0. That is note 0 for a positive delay, every note
        // for delay 0, and none for an empty list; for example, 5 notes at 0.13 start 1, and 2
        // notes at 0.0 start 2.
        rig.loop.advance(0);
        EXPECT_EQ(rig.factory.starts.size(), std::min<std::size_t>(c.names.size(), c.delay > 0 ? 1 : c.names.size()));
        // The last note is due at (count - 1) * delay, so advancing count * delay starts them all.
        rig.loop.advance(static_cast<double>(c.names.size()) * c.delay);
        EXPECT_EQ(startedNames(rig.factory.starts), c.names);
        expectTimes(rig.startTimes(), due);
        EXPECT_TRUE(rig.console.lines.empty());
    }
}

TEST(GSAudio, overlappingPlaysOfOneFile_soundThroughDuplicatesThatLeaveWhenFinished) {
    Rig rig;
    rig.pool.playSounds({"Noun", "Noun", "Noun"}, 0.1);
    // At 0.25 the notes at 0, 0.1 and 0.2 all fall inside Noun's 0.5 s, so the second and third
    // need duplicates.
    rig.loop.advance(0.25);

    ASSERT_EQ(rig.pool.players.size(), 1u);
    ASSERT_EQ(rig.pool.duplicatePlayers.size(), 2u);
    const std::shared_ptr<Player> pooled = rig.pooled("Noun");
    std::set<const Player*> heard;
    for (const Start& s : rig.factory.starts) heard.insert(s.player);
    EXPECT_EQ(heard.size(), 3u) << "three players sound together";
    EXPECT_TRUE(pooled->isPlaying());
    EXPECT_EQ(pooled->delegate(), nullptr) << "the pooled player reports to nobody";
    for (const auto& duplicate : rig.pool.duplicatePlayers) {
        EXPECT_TRUE(duplicate->isPlaying());
        EXPECT_EQ(duplicate->delegate(), &rig.pool);
    }

    const std::weak_ptr<Player> first = rig.pool.duplicatePlayers[0];
    const std::shared_ptr<Player> second = rig.pool.duplicatePlayers[1];
    // The pooled play ended at 0.5 and the first duplicate at 0.6; the second runs until 0.7.
    rig.loop.advance(0.4);  // 0.65: the pooled play and the first duplicate have ended
    EXPECT_EQ(rig.pool.duplicatePlayers, (std::vector<std::shared_ptr<Player>>{second}));
    EXPECT_TRUE(first.expired()) << "a finished duplicate is released";
    rig.loop.advance(0.1);
    EXPECT_TRUE(rig.pool.duplicatePlayers.empty());

    // The pooled player stays, and the file's next note restarts it.
    rig.pool.playSound("Noun");
    EXPECT_EQ(rig.factory.starts.back().player, pooled.get());
    // Three players were ever made: the pooled one and two duplicates. The restart made none.
    EXPECT_EQ(rig.factory.attempts, 3);
    EXPECT_TRUE(rig.pool.duplicatePlayers.empty());
}

TEST(GSAudio, delayZero_startsEveryNoteTogether_withADuplicateForEachRepeat) {
    Rig rig;
    rig.pool.playSounds({"Noun", "Verb", "Noun", "Noun", "Verb"}, 0.0);
    rig.loop.advance(0);

    expectTimes(rig.startTimes(), {0, 0, 0, 0, 0});
    EXPECT_EQ(rig.pool.players.size(), 2u);
    // Two pooled players, Noun and Verb; the two extra Nouns and the extra Verb each need a
    // duplicate, making 3.
    EXPECT_EQ(rig.pool.duplicatePlayers.size(), 3u);
}

TEST(GSAudio, finishReport_removesThatDuplicateWhateverItsFlag_andNothingElse) {
    Rig rig;
    rig.pool.playSounds({"Noun", "Noun", "Noun"}, 0.0);
    rig.loop.advance(0);
    const auto duplicates = rig.pool.duplicatePlayers;
    const auto players = rig.pool.players;
    // A player made straight from the factory, which the pool has never seen.
    const std::shared_ptr<Player> stranger = rig.factory.makePlayer(rig.sounds.pathOf("Noun")).player;

    // Reports about the pooled player, an unknown player or null leave both collections as they
    // were.
    rig.pool.audioPlayerDidFinishPlaying(rig.pooled("Noun").get(), true);
    rig.pool.audioPlayerDidFinishPlaying(stranger.get(), true);
    rig.pool.audioPlayerDidFinishPlaying(nullptr, true);
    EXPECT_EQ(rig.pool.duplicatePlayers, duplicates);
    EXPECT_EQ(rig.pool.players, players);

    // A false success flag still removes the duplicate, and the remaining one keeps its place.
    rig.pool.audioPlayerDidFinishPlaying(duplicates[1].get(), false);
    EXPECT_EQ(rig.pool.duplicatePlayers, (std::vector<std::shared_ptr<Player>>{duplicates[0]}));
    EXPECT_EQ(rig.pool.players, players);
}

// A back end may tell of the end from inside the finished player's own code,
// so the pool must not free it under its feet.
TEST(GSAudio, finishReport_keepsTheReportingDuplicateAliveUntilTheLoopsNextPass) {
    Rig rig;
    rig.pool.playSounds({"Verb", "Verb"}, 0.0);
    rig.loop.advance(0);
    ASSERT_EQ(rig.pool.duplicatePlayers.size(), 1u);
    const std::weak_ptr<Player> duplicate = rig.pool.duplicatePlayers[0];

    rig.pool.audioPlayerDidFinishPlaying(duplicate.lock().get(), true);
    EXPECT_TRUE(rig.pool.duplicatePlayers.empty());
    // The vector has dropped it, yet the player is still held; that hold is let go on the loop's
    // next pass.
    EXPECT_FALSE(duplicate.expired());
    rig.loop.advance(0);
    EXPECT_TRUE(duplicate.expired());
}

TEST(GSAudio, missingSoundFile_isASilentUnrecordedNoteThatKeepsItsPlaceInTime) {
    Rig rig;
    rig.pool.playSound("Particle");
    // No case change: "noun" is not the Noun file.
    rig.pool.playSounds({"Noun", "Particle", "noun", "Verb"}, 0.1);
    rig.loop.advance(1);

    // The missing Particle keeps its slot, so Verb, the fourth note, starts at 3 * 0.1 = 0.3.
    EXPECT_EQ(startedNames(rig.factory.starts), (Names{"Noun", "Verb"}));
    expectTimes(rig.startTimes(), {0.0, 0.3});
    EXPECT_EQ(rig.pool.players.size(), 2u);
    // A name with no file never reaches the factory, so only Noun and Verb cost an attempt, and
    // nothing is printed.
    EXPECT_EQ(rig.factory.attempts, 2);
    EXPECT_TRUE(rig.console.lines.empty());
}

TEST(GSAudio, undecodableSoundFile_printsItsErrorEachTime_storesNothing_andPlaysOnceMended) {
    Rig rig;
    const std::string path = rig.sounds.write("Adverb", "not a sound");
    rig.pool.playSound("Adverb");
    rig.pool.playSound("Adverb");

    // A failed decode is not remembered: each play tries the file again and prints again.
    EXPECT_EQ(rig.console.lines, (Names{"cannot decode " + path, "cannot decode " + path}));
    EXPECT_EQ(rig.factory.attempts, 2);
    EXPECT_TRUE(rig.pool.players.empty());
    EXPECT_TRUE(rig.factory.starts.empty());

    rig.sounds.write("Adverb", "0.3");
    rig.pool.playSound("Adverb");
    EXPECT_EQ(startedNames(rig.factory.starts), (Names{"Adverb"}));
    // Once the file decodes, the player is stored under the same path, and no further error is
    // printed.
    EXPECT_EQ(rig.pool.players.count(path), 1u);
    EXPECT_EQ(rig.console.lines.size(), 2u);
}

TEST(GSAudio, undecodableDuplicate_printsItsError_andThePooledPlayerSoundsOn) {
    Rig rig;
    rig.pool.playSound("Noun");
    const std::string path = rig.sounds.write("Noun", "damaged");
    // The pooled Noun still sounds, so this note needs a duplicate, and that duplicate is the one
    // that fails to decode.
    rig.pool.playSound("Noun");

    EXPECT_EQ(rig.console.lines, (Names{"cannot decode " + path}));
    EXPECT_TRUE(rig.pool.duplicatePlayers.empty());
    EXPECT_EQ(rig.pool.players.size(), 1u);
    EXPECT_TRUE(rig.pooled("Noun")->isPlaying());
    EXPECT_EQ(rig.factory.starts.size(), 1u);
}

TEST(GSAudio, timerWithoutAStringUnderFileName_isIgnored) {
    using UserInfo = SoundTimer::UserInfo;
    // No userInfo, an empty one, the wrong key, or a non-string value under "fileName": each is
    // dropped before any player is asked for.
    const std::optional<UserInfo> unusable[] = {
        std::nullopt,
        UserInfo{},
        UserInfo{{"name", std::string("Noun")}},
        UserInfo{{"fileName", 7}},
    };
    Rig rig;
    for (const auto& userInfo : unusable) rig.pool.playSoundNotification(SoundTimer(userInfo));
    EXPECT_EQ(rig.factory.attempts, 0);
    EXPECT_TRUE(rig.console.lines.empty());

    rig.pool.playSoundNotification(SoundTimer(UserInfo{{"fileName", std::string("Noun")}}));
    EXPECT_EQ(startedNames(rig.factory.starts), (Names{"Noun"}));
}

TEST(GSAudio, secondPlay_cancelsTheUnstartedNotesOfTheFirst_andLetsSoundingOnesRingOn) {
    Rig rig;
    rig.newPlay({"Noun", "Verb", "Noun", "Verb"}, 0.13);
    rig.loop.advance(0.2);
    rig.newPlay({"Whitespace", "Verb"}, 0.13);
    rig.loop.advance(0.1);

    EXPECT_TRUE(rig.pooled("Noun")->isPlaying()) << "the first play's sounding notes ring on";
    EXPECT_TRUE(rig.pooled("Verb")->isPlaying());
    rig.loop.advance(2);
    EXPECT_EQ(startedNames(rig.factory.starts), (Names{"Noun", "Verb", "Whitespace", "Verb"}));
    // The first melody was due at 0, 0.13, 0.26 and 0.39; the play at 0.2 cancels the last two and
    // adds Whitespace at 0.2 and Verb at 0.2 + 0.13 = 0.33.
    expectTimes(rig.startTimes(), {0.0, 0.13, 0.2, 0.33});
    EXPECT_EQ(rig.pool.players.size(), 3u);
    EXPECT_TRUE(rig.pool.duplicatePlayers.empty());
}

// On a loop that wakes up late, the timers run up to kLead early and the
// pool hands each note to its player with the time it is due.
TEST(GSAudio, notesRunAheadOfTime_waitOnTheirPlayersForTheirOwnTimes) {
    struct Case {
        Names names;
        double delay;
    };
    const Case cases[] = {
        {{"Noun", "Whitespace", "Verb", "Noun"}, static_cast<double>(0.13f)},
        {{"Verb", "Verb", "Noun", "Verb"}, 0.01},  // all but the first handed over at once, to duplicates
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.names) + " every " + std::to_string(c.delay));
        Rig rig;
        // The log now fires each timer up to kLead before its due time.
        rig.schedule.runAhead = true;
        rig.pool.playSounds(c.names, c.delay);
        rig.loop.advance(1);

        std::vector<double> due, handedAt, asked;
        for (std::size_t k = 0; k < c.names.size(); ++k) due.push_back(static_cast<double>(k) * c.delay);
        for (const HandOver& h : rig.factory.handOvers) {
            handedAt.push_back(h.at);
            asked.push_back(h.time);
        }
        // The first is due at once, so it plays at once.
        const std::vector<double> later(due.begin() + 1, due.end());
        std::vector<double> early;
        // A note is handed over kLead before it is due, but never before the play began at 0.
        for (const double time : later) early.push_back(std::max(0.0, time - GSAudio::kLead));
        expectTimes(asked, later);
        expectTimes(handedAt, early);
        EXPECT_EQ(startedNames(rig.factory.starts), c.names);
        expectTimes(rig.startTimes(), due);
        // By 1 s every duplicate has finished and left.
        EXPECT_TRUE(rig.pool.duplicatePlayers.empty());
    }
}

TEST(GSAudio, secondPlay_takesBackNotesHandedOverThatHaveNotStarted) {
    Rig rig;
    rig.schedule.runAhead = true;
    rig.newPlay({"Noun", "Verb", "Noun", "Verb"}, 0.13);
    // The second Noun, due at 0.26, has been handed to a duplicate, as the
    // pooled Noun still sounds.
    rig.loop.advance(0.25);
    // Verb (due 0.13) and the second Noun (due 0.26) have been handed over; the last Verb (due
    // 0.39) has not.
    ASSERT_EQ(rig.factory.handOvers.size(), 2u);
    ASSERT_EQ(rig.pool.duplicatePlayers.size(), 1u);
    // Timer 2 is that second Noun's.
    EXPECT_TRUE(rig.pool.timer[2]->isValid()) << "a note handed over is pending until it starts";

    rig.newPlay({"Whitespace", "Verb"}, 0.13);
    rig.loop.advance(0);
    // One pass is enough for the duplicate holding the taken-back Noun to leave.
    EXPECT_TRUE(rig.pool.duplicatePlayers.empty()) << "the duplicate whose start was taken back has left";
    rig.loop.advance(2);
    EXPECT_EQ(startedNames(rig.factory.starts), (Names{"Noun", "Verb", "Whitespace", "Verb"}));
    // The new melody starts at 0.25, so its Verb follows at 0.25 + 0.13 = 0.38.
    expectTimes(rig.startTimes(), {0.0, 0.13, 0.25, 0.38});
    EXPECT_TRUE(rig.pool.duplicatePlayers.empty());
}

TEST(GSAudio, tenThousandNoteMelody_keepsTimersAndPlayersInProportionToWhatIsPendingOrSounding) {
    Rig rig;
    const Names cycle{"Noun", "Whitespace", "Verb", "Particle"};
    Names names;
    for (std::size_t k = 0; k < 10'000; ++k) names.push_back(cycle[k % cycle.size()]);
    // 10 000 notes 0.01 s apart span up to 99.99 s, so the 101 s loop outlasts them all.
    rig.pool.playSounds(names, 0.01);
    EXPECT_EQ(rig.pool.timer.size(), names.size());

    for (int second = 1; second <= 101; ++second) {
        rig.loop.advance(1.0);
        const auto pending = static_cast<std::size_t>(std::count_if(rig.pool.timer.begin(), rig.pool.timer.end(),
                                                                    [](const auto& note) { return note->isValid(); }));
        // Spent timers are trimmed as the melody goes, so the list never grows past twice the
        // notes still pending.
        ASSERT_LE(rig.pool.timer.size(), 2 * pending) << "at " << second << " s";
        // A class recurs every 0.04 s, so no more than 0.5 / 0.04 Nouns,
        // 0.4 / 0.04 Verbs and 2 Whitespace ticks sound at once, give or
        // take one where a start meets an end.
        ASSERT_LE(rig.pool.duplicatePlayers.size(), 25u) << "at " << second << " s";
        // One pooled player each for Noun, Whitespace and Verb; Particle has no file.
        ASSERT_EQ(rig.pool.players.size(), 3u);
    }
    EXPECT_TRUE(rig.pool.timer.empty());
    EXPECT_TRUE(rig.pool.duplicatePlayers.empty());
    // Particle is a quarter of the cycle and silent, leaving 7 500 of the 10 000 notes to start.
    EXPECT_EQ(rig.factory.starts.size(), 7'500u);
}

// shared() is one per process, so each of these runs in a process of its own.
bool playsThroughInstalledServices() {
    FakeSoundFolder sounds;
    sounds.write("Noun", "0.5");
    VirtualRunLoop loop;
    FakePlayerFactory factory{loop};
    RecordingConsole console;
    const bool installed = GSAudio::installShared(factory, loop, console, soundFilesIn(sounds.path()));
    // Only the first install takes effect; a second is refused.
    const bool reinstalled = GSAudio::installShared(factory, loop, console);
    GSAudio& pool = GSAudio::shared();
    pool.playSounds({"Noun"}, 0.0);
    loop.advance(0);
    return installed && !reinstalled && &pool == &GSAudio::shared() && factory.starts.size() == 1;
}

bool staysSilentWithoutServices() {
    GSAudio& pool = GSAudio::shared();
    pool.playSound("Noun");
    pool.playSounds({"Noun", "Verb"}, 0.0);
    VirtualRunLoop loop;
    FakePlayerFactory factory{loop};
    RecordingConsole console;
    // Installing after shared() has already made its silent pool is refused, and that pool stays
    // the one returned.
    const bool lateInstall = GSAudio::installShared(factory, loop, console);
    return &pool == &GSAudio::shared() && pool.players.empty() && !lateInstall;
}

TEST(GSAudioSharedDeathTest, installedServices_makeTheOnePool) {
    // EXPECT_EXIT runs the check in a child process; "^$" requires standard error to stay empty.
    EXPECT_EXIT(std::exit(playsThroughInstalledServices() ? 0 : 1), ::testing::ExitedWithCode(0), "^$");
}

TEST(GSAudioSharedDeathTest, usedBeforeInstall_isASilentPoolThatSaysSoOnce) {
    // Two plays before install still produce exactly one line on standard error naming
    // installShared.
    EXPECT_EXIT(std::exit(staysSilentWithoutServices() ? 0 : 1), ::testing::ExitedWithCode(0),
                "^[^\n]*installShared[^\n]*\n$");
}

// What a melody's observer heard, and when on the loop's clock.
struct Heard {
    std::vector<std::optional<std::size_t>> notes;
    std::vector<double> at;
    GSAudio::SoundingObserver observer(const RunLoop& loop) {
        // The observer captures this and the loop by reference, so both must outlive the melody it
        // follows.
        return [this, &loop](std::optional<std::size_t> note) {
            notes.push_back(note);
            at.push_back(loop.now());
        };
    }
};
using Sounding = std::vector<std::optional<std::size_t>>;

TEST(GSAudioSounding, hearsEachNoteAtItsStart_andTheEndOneStepAfterTheLast_evenWhenNotesAreHandedOverEarly) {
    for (const bool runAhead : {false, true}) {
        SCOPED_TRACE(runAhead ? "notes handed over ahead of time" : "notes handed over on time");
        Rig rig;
        rig.schedule.runAhead = runAhead;
        Heard heard;
        // Idiom has no sound: a silent note keeps its place and its mark.
        rig.pool.playSounds({"Noun", "Idiom", "Verb"}, 0.13, heard.observer(rig.loop));
        EXPECT_TRUE(heard.notes.empty()) << "nothing inside the call";
        rig.loop.advance(0.2);
        EXPECT_EQ(heard.notes, (Sounding{0, 1}));
        rig.loop.advance(1);
        // The end, nullopt, comes at 0.39: one step after the last note at 0.26.
        EXPECT_EQ(heard.notes, (Sounding{0, 1, 2, std::nullopt}));
        expectTimes(heard.at, {0, 0.13, 0.26, 0.39});
        // Each mark comes no earlier than its note sounds.
        expectTimes(rig.startTimes(), {0, 0.26});
        EXPECT_EQ(rig.loop.pending(), 0u) << "nothing left on the loop";
    }
}

TEST(GSAudioSounding, cancelOrAnotherFollowedPlay_endsTheMelodyAtOnceForItsObserver) {
    Rig rig;
    Heard first, second;
    rig.pool.playSounds({"Noun", "Verb", "Noun"}, 0.1, first.observer(rig.loop));
    rig.loop.advance(0.15);
    rig.pool.cancelPending();
    // Cancelling at 0.15 sends the end at once, after notes 0 and 1.
    EXPECT_EQ(first.notes, (Sounding{0, 1, std::nullopt}));
    expectTimes(first.at, {0, 0.1, 0.15});

    rig.pool.playSounds({"Verb", "Noun"}, 0.1, second.observer(rig.loop));
    rig.loop.advance(0.05);
    // A new play without cancelPending still ends the melody being followed, here the second at
    // 0.2.
    rig.pool.playSounds({"Noun"}, 0.1, first.observer(rig.loop));
    EXPECT_EQ(second.notes, (Sounding{0, std::nullopt})) << "the second melody is over once a third is followed";
    rig.loop.advance(1);
    EXPECT_EQ(second.notes.size(), 2u);
    // The third play, followed by the first observer, sounds its Noun at 0.2 and ends at 0.3.
    EXPECT_EQ(first.notes, (Sounding{0, 1, std::nullopt, 0, std::nullopt}));

    rig.pool.cancelPending();
    EXPECT_EQ(first.notes.size(), 5u) << "a melody already over hears nothing more";
}

TEST(GSAudioSounding, aPoolDestroyedMidMelody_tellsTheObserverNothingMore) {
    VirtualRunLoop loop;
    FakeSoundFolder sounds;
    sounds.write("Noun", "0.5");
    FakePlayerFactory factory{loop};
    RecordingConsole console;
    Heard heard;
    {
        // Scheduled on the loop itself rather than through a log.
        GSAudio pool{factory, loop, console, soundFilesIn(sounds.path())};
        pool.playSounds({"Noun", "Noun"}, 0.1, heard.observer(loop));
        loop.advance(0);
    }
    loop.advance(1);
    // Note 0 was heard before the pool went; neither the second note nor the end is reported.
    EXPECT_EQ(heard.notes, (Sounding{0}));
}

}  // namespace
}  // namespace partsong::test
