// The saved-phrase list in the real defaults file, written by one process
// and read back by another.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "phrases/PhraseList.h"
#include "platform/qt/SettingsDefaults.h"
#include "support/DefaultsProbe.h"
#include "support/KillCycles.h"
#include "support/RecordingConsole.h"
#include "support/SaveLoop.h"

namespace partsong {
namespace {

using test::RecordingConsole;

using test::readInNewProcess;

// Each case gets its own store file in a temporary folder, and a RecordingConsole that collects
// the lines the saving code reports.
class SavedPhrasesFile : public ::testing::Test {
protected:
    // An ASSERT in SetUp stops the test body when no temporary folder could be made.
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }

    // A store of its own for each case.
    QString path(int store = 0) const { return folder.path() + QStringLiteral("/store-%1/partsong.json").arg(store); }
    // Writes raw bytes, creating parent folders first, so a case can plant a damaged value the
    // store would never write itself.
    void writeStore(const QString& file, const QByteArray& bytes) const {
        QDir().mkpath(QFileInfo(file).absolutePath());
        QFile out(file);
        // An ASSERT inside this helper returns only from it; the caller goes on and fails on a
        // later check.
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }

    QTemporaryDir folder;
    RecordingConsole console;
};

TEST_F(SavedPhrasesFile, aDamagedStoredListIsKeptAsItWasWhenANewListIsSaved) {
    struct Case {
        const char* stored;  // the value under "savedPhrases" in the file
        const char* keptAs;  // how a new process reads it back under "savedPhrases.damaged"
    } const cases[] = {
        {R"({ "a": [1, null],  "b": "caf\u00e9" })", R"(json { "a": [1, null],  "b": "caf\u00e9" })"},
        {"5", "integer 5"},
        {R"(["Hello there", 2, "x"])", R"(json ["Hello there", 2, "x"])"},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.stored);
        const QString store = path(static_cast<int>(i));
        // Builds a valid object whose "savedPhrases" value is not a list of strings, beside an
        // unrelated "appOpenCount" that must survive.
        writeStore(store, QByteArray(R"({"appOpenCount": 3, "savedPhrases": )") + c.stored + "}");
        // Saving a fresh list must move the old value to "savedPhrases.damaged" as it was, not
        // drop or convert it.
        storeSavedPhrases(*openDefaults(store, console), {"Birds sing"}, console);
        EXPECT_EQ(readInNewProcess(store, {"savedPhrases", "savedPhrases.damaged", "appOpenCount"}),
                  (QStringList{"savedPhrases strings Birds sing", QStringLiteral("savedPhrases.damaged ") + c.keptAs,
                               "appOpenCount integer 3"}));
    }
    // One console line for each case: each damaged value is reported once.
    EXPECT_EQ(console.lines.size(), std::size(cases));
}

TEST_F(SavedPhrasesFile, aSavedListIsReadWholeAndInOrderByTheNextLaunch) {
    // The precomposed and decomposed "é" must stay distinct, and a lone space, quotes, a
    // backslash, a 4-byte character and a 10 KiB phrase must come back unchanged.
    const std::vector<std::string> phrases{
        "Birds sing at dawn",
        "caf\u00e9",
        "cafe\u0301",
        " ",
        "\u65e5\u672c\u8a9e\u306e\u6587 \U0001F3B5",
        "She said \"no\" \\ then left",
        std::string(10 * 1024, 'w'),
        "a",
    };
    storeSavedPhrases(*openDefaults(path(), console), phrases, console);
    std::string joined = "savedPhrases strings ";
    // Joined with "|" the way the reader prints lists; no phrase contains "|", so the expected
    // line is unambiguous.
    for (std::size_t i = 0; i < phrases.size(); ++i) joined += (i ? "|" : "") + phrases[i];
    EXPECT_EQ(readInNewProcess(path(), {"savedPhrases"}), QStringList{QString::fromStdString(joined)});
    EXPECT_TRUE(console.lines.empty());
}

TEST_F(SavedPhrasesFile, windowsInTwoProcessesLoseNothingOfEachOthersSavesAndDeletes) {
    // What the user had, and a key of their own, stay through it all.
    writeStore(path(), R"({"savedPhrases": ["kept 1", "kept 2"], "myNote": "keep me"})");
    constexpr int kSteps = 80;
    QProcess windows[2];
    const char* names[2] = {"A", "B"};
    // Both probe windows run at once against the same file, 80 steps each, so their saves and
    // deletes interleave.
    for (int i = 0; i < 2; ++i)
        windows[i].start(QStringLiteral(PARTSONG_DEFAULTS_PROBE),
                         {QStringLiteral("--window"), path(), names[i], QString::number(kSteps)});
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(names[i]);
        // Up to 120 seconds for each window, since every step does a full locked read and write.
        ASSERT_TRUE(windows[i].waitForFinished(120'000));
        // Each window found its own saves and deletes in the store after every step.
        EXPECT_EQ(windows[i].readAllStandardOutput().toStdString(), "done\n");
    }

    const QStringList read = readInNewProcess(path(), {"savedPhrases", "myNote"});
    ASSERT_EQ(read.size(), 2);
    EXPECT_EQ(read[1], "myNote string keep me");
    ASSERT_TRUE(read[0].startsWith("savedPhrases strings "));
    std::vector<std::string> stored;
    // mid(21) cuts the 21-character prefix "savedPhrases strings " before splitting the phrases.
    for (const QString& phrase : read[0].mid(21).split(u'|')) stored.push_back(phrase.toStdString());
    EXPECT_EQ(test::phrasesOfWindow(stored, "kept"), (std::vector<std::string>{"kept 1", "kept 2"}));
    for (const char* name : names)
        EXPECT_EQ(test::phrasesOfWindow(stored, name), test::windowPhrases(name, kSteps)) << name;
    // The count takes A's phrase list for both windows, so it holds only while both windows save
    // the same number.
    EXPECT_EQ(stored.size(), 2 + 2 * test::windowPhrases("A", kSteps).size());
}

TEST_F(SavedPhrasesFile, aWriterKilledAtAnyMomentLeavesTheLastListOrTheOneBefore) {
    // A fresh seed each run, shown in the trace so a failing kill pattern can be identified.
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    const test::KillTally tally = test::runKillCycles(QStringLiteral(PARTSONG_DEFAULTS_PROBE), path(), 25, random);

    std::string findings;
    for (const std::string& line : tally.findings) findings += line + "\n";
    EXPECT_EQ(tally.kills, 25) << findings;
    // More saves than kills shows the writer got through some saves between kills.
    EXPECT_GT(tally.saves, 25);
    EXPECT_EQ(tally.lost, 0) << findings;
    EXPECT_EQ(tally.corrupted, 0) << findings;
    EXPECT_EQ(tally.misread, 0) << findings;
    EXPECT_EQ(tally.hung, 0) << findings;
    EXPECT_EQ(tally.unexpectedLines, 0) << findings;
}

}  // namespace
}  // namespace partsong
