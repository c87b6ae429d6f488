/*
 * Tests the JSON-file settings store: how each stored value reads back by type, how writes reach a
 * separate process, and how damaged, empty or unreachable files and folders are handled. It also
 * covers the lock file beside the store when it is stale, held by another writer, or not a lock
 * file at all. The fixture points XDG_CONFIG_HOME at a temporary folder, so openStandardDefaults
 * works on the file under it. readInNewProcess and the probe executable read or write in a process
 * of their own, so a check sees what reached the disk, not a copy in memory. RecordingConsole
 * collects what the store reports, and many cases check exactly how many lines it wrote.
 */
#include "platform/qt/SettingsDefaults.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSysInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "launch/Launch.h"
#include "phrases/PhraseList.h"
#include "support/ConfigHome.h"
#include "support/DefaultsProbe.h"
#include "support/RecordingConsole.h"

namespace partsong {
namespace {

using test::RecordingConsole;

QByteArray readFile(const QString& path) {
    QFile file(path);
    // A file that cannot be opened reads as empty, so a missing file and an empty one compare
    // alike.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes) {
    // Parent folders are created first and the file is truncated, so a case can overwrite a longer
    // earlier file.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

using test::readInNewProcess;

// The store's file in a folder of its own, with XDG_CONFIG_HOME pointed
// there for the whole test.
class SettingsDefaultsFile : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(home.isValid()); }

    QString folder() const { return home.path() + QStringLiteral("/partsong"); }
    QString path() const { return folder() + QStringLiteral("/partsong.json"); }
    QStringList asideFiles() const {
        // Copies moved aside carry the ".corrupt-" suffix; sorting by name gives a stable order to
        // compare.
        return QDir(folder()).entryList({QStringLiteral("partsong.json.corrupt-*")}, QDir::Files, QDir::Name);
    }

    test::ConfigHome home;
    RecordingConsole console;
};

TEST_F(SettingsDefaultsFile, readsEachStoredValueAsItsOwnType) {
    writeFile(path(), R"({
        "flag": true, "count": 5, "countAsText": "5", "ratio": 5.0, "phrases": ["Hello There", "b"],
        "yes": "YES", "zero": 0, "mixed": ["a", 1], "nothing": null, "object": {"a": 1}
    })");
    // A well-formed file must open without a single console line.
    const auto defaults = openStandardDefaults(console);
    EXPECT_TRUE(console.lines.empty());

    struct Case {
        const char* key;
        DefaultsValue value;
        bool flag;
        std::optional<std::vector<std::string>> strings;
    };
    // boolForKey is true for true, 5, 5.0 and "YES" but false for "5", 0 and any array.
    // stringArrayForKey gives a list only for an array made wholly of strings. A mixed array, null
    // or an object reads as no value at all.
    const Case cases[] = {
        {"flag", true, true, std::nullopt},
        {"count", std::int64_t{5}, true, std::nullopt},
        {"countAsText", std::string("5"), false, std::nullopt},
        {"ratio", 5.0, true, std::nullopt},
        {"phrases", std::vector<std::string>{"Hello There", "b"}, false, std::vector<std::string>{"Hello There", "b"}},
        {"yes", std::string("YES"), true, std::nullopt},
        {"zero", std::int64_t{0}, false, std::nullopt},
        {"mixed", std::monostate{}, false, std::nullopt},
        {"nothing", std::monostate{}, false, std::nullopt},
        {"object", std::monostate{}, false, std::nullopt},
        {"absent", std::monostate{}, false, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(defaults->valueForKey(c.key), c.value);
        EXPECT_EQ(defaults->boolForKey(c.key), c.flag);
        EXPECT_EQ(defaults->stringArrayForKey(c.key), c.strings);
    }
}

TEST_F(SettingsDefaultsFile, writtenValuesReachANewProcessWithTheirTypes) {
    writeFile(path(), R"({"ratio": 5.0, "countAsText": "5", "kept": {"a": [1, null]}})");
    {
        const auto defaults = openStandardDefaults(console);
        defaults->setBool(true, "hasUsedAppBefore");
        // 9007199254740993 is 2^53 + 1, which a double cannot hold; stored through a double it
        // would come back as ...992.
        defaults->setInteger(9007199254740993LL, "appOpenCount");
        defaults->setInteger(-1, "negative");
        defaults->setObject({"Hello There", "caf\u00e9, \"quoted\""}, "savedPhrases");
        // An empty list is still a list: it reads back as "strings " with nothing after it.
        defaults->setObject({}, "empty");
        defaults->setString("distinct", "palette");
        EXPECT_TRUE(defaults->synchronize());
    }
    // Keys this process never set ("ratio", "countAsText", "kept") must keep their types through
    // the write, and an unknown key reads as "absent".
    EXPECT_EQ(readInNewProcess(path(), {"hasUsedAppBefore", "appOpenCount", "negative", "savedPhrases", "empty",
                                        "palette", "ratio", "countAsText", "absent"}),
              (QStringList{
                  "hasUsedAppBefore bool true",
                  "appOpenCount integer 9007199254740993",
                  "negative integer -1",
                  "savedPhrases strings Hello There|caf\u00e9, \"quoted\"",
                  "empty strings ",
                  "palette string distinct",
                  "ratio double 5.0",
                  "countAsText string 5",
                  "absent absent",
              }));

    // A plain JSON object that other tools can read, with what the store
    // could not type kept as it was.
    const QJsonObject onDisk = QJsonDocument::fromJson(readFile(path())).object();
    EXPECT_EQ(onDisk.value(QStringLiteral("appOpenCount")).toInteger(), 9007199254740993LL);
    EXPECT_TRUE(onDisk.value(QStringLiteral("hasUsedAppBefore")).toBool());
    // The object the store cannot type comes through the write with its two-element array, null
    // included.
    EXPECT_EQ(onDisk.value(QStringLiteral("kept")).toObject().value(QStringLiteral("a")).toArray().size(), 2);
    EXPECT_TRUE(console.lines.empty());
}

TEST_F(SettingsDefaultsFile, fileWithoutAnObjectIsMovedAsideBeforeAnythingIsWritten) {
    // A cut-off object, an array at the top, and binary bytes, so none of them holds a top-level
    // object.
    const QByteArray damaged[] = {
        "{\"appOpenCount\": 4,",
        "[\"Hello There\"]",
        QByteArray("\0\1\2 binary", 10),
    };
    for (const QByteArray& bytes : damaged) {
        SCOPED_TRACE(bytes.constData());
        // Earlier cases leave their copies behind, so only the copy this case adds is counted.
        const QStringList asideBefore = asideFiles();
        writeFile(path(), bytes);
        // Clearing drops the previous case's report, so exactly one new line is expected.
        console.lines.clear();

        const auto defaults = openStandardDefaults(console);
        QStringList added = asideFiles();
        for (const QString& name : asideBefore) added.removeOne(name);
        ASSERT_EQ(added.size(), 1);
        const QString aside = folder() + u'/' + added.front();
        // The name is the store's name with ".corrupt-", 8 digits, a dash, 6 digits and,
        // optionally, a dash and a counter.
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^partsong\\.json\\.corrupt-\\d{8}-\\d{6}(-\\d+)?$"))
                        .match(added.front())
                        .hasMatch())
            << added.front().toStdString();
        ASSERT_EQ(console.lines.size(), 1u);
        // The report must name the copy's full path, so the user can find it.
        EXPECT_NE(console.lines[0].find(aside.toStdString()), std::string::npos) << console.lines[0];

        // The damaged file reads as an empty store, and writing leaves the copy alone.
        EXPECT_EQ(defaults->valueForKey("appOpenCount"), DefaultsValue{});
        defaults->setInteger(1, "appOpenCount");
        EXPECT_TRUE(defaults->synchronize());
        // The later write leaves the copy byte for byte as it was.
        EXPECT_EQ(readFile(aside), bytes);
        EXPECT_EQ(readInNewProcess(path(), {"appOpenCount"}), QStringList{"appOpenCount integer 1"});
    }
}

TEST_F(SettingsDefaultsFile, emptyFileIsAnEmptyStoreAndNotDamage) {
    // Zero bytes is treated as a new store: no report and no copy moved aside.
    writeFile(path(), "");
    const auto defaults = openStandardDefaults(console);
    EXPECT_TRUE(console.lines.empty());
    EXPECT_TRUE(asideFiles().isEmpty());
    defaults->setBool(true, "hasUsedAppBefore");
    EXPECT_TRUE(defaults->synchronize());
    EXPECT_EQ(readInNewProcess(path(), {"hasUsedAppBefore"}), QStringList{"hasUsedAppBefore bool true"});
}

TEST_F(SettingsDefaultsFile, unusableFolderLeavesAWorkingStoreInMemory) {
    // A file where the config folder should be stops even root from creating it.
    const QString blocker = home.path() + QStringLiteral("/not-a-folder");
    writeFile(blocker, "x");
    // Points the config home at a plain file, so the store's folder cannot be created under it.
    qputenv("XDG_CONFIG_HOME", blocker.toUtf8());

    const auto defaults = openStandardDefaults(console);
    ASSERT_EQ(console.lines.size(), 1u);
    // The single report names the folder that could not be made.
    EXPECT_NE(console.lines[0].find("not-a-folder/partsong"), std::string::npos) << console.lines[0];

    defaults->setInteger(7, "appOpenCount");
    defaults->setObject({"a"}, "savedPhrases");
    // Its result is not checked: only the in-memory values and the single report matter.
    defaults->synchronize();
    EXPECT_EQ(defaults->valueForKey("appOpenCount"), DefaultsValue{std::int64_t{7}});
    EXPECT_EQ(defaults->stringArrayForKey("savedPhrases"), std::vector<std::string>{"a"});
    EXPECT_EQ(readFile(blocker), "x");
    // Still one line: the failed synchronize adds no further report.
    EXPECT_EQ(console.lines.size(), 1u);
}

TEST_F(SettingsDefaultsFile, synchronizeReportsEachWriteAndRetriesWhatFailed) {
    const auto defaults = openStandardDefaults(console);
    defaults->setInteger(1, "appOpenCount");
    ASSERT_TRUE(defaults->synchronize());

    // The folder disappears under the running app and a file takes its place.
    ASSERT_TRUE(QDir(folder()).removeRecursively());
    // Replacing the folder with a file makes the next write fail however it is tried.
    writeFile(folder(), "in the way");
    defaults->setInteger(2, "appOpenCount");
    EXPECT_FALSE(defaults->synchronize());
    // The value set before the failed write is still held in memory.
    EXPECT_EQ(defaults->valueForKey("appOpenCount"), DefaultsValue{std::int64_t{2}});

    ASSERT_TRUE(QFile::remove(folder()));
    ASSERT_TRUE(QDir().mkpath(folder()));
    // No new set happened, yet synchronize writes the held 2: a failed write stays pending until
    // it succeeds.
    EXPECT_TRUE(defaults->synchronize());
    EXPECT_EQ(readInNewProcess(path(), {"appOpenCount"}), QStringList{"appOpenCount integer 2"});
    defaults->setBool(true, "hasUsedAppBefore");
    EXPECT_TRUE(defaults->synchronize());
}

// A writer in a process of its own that stores one list and quits; its
// output, or "unfinished" when it is still waiting after `waitMs`.
std::string saveOnceInNewProcess(QProcess& writer, const QString& path, int waitMs) {
    // Runs the probe in save-loop mode for a single save; the caller's QProcess keeps a writer
    // that has not finished, so it can be waited on again.
    writer.start(QStringLiteral(PARTSONG_DEFAULTS_PROBE), {QStringLiteral("--save-loop"), path, QStringLiteral("1")});
    if (!writer.waitForFinished(waitMs)) return "unfinished";
    return writer.readAllStandardOutput().toStdString();
}

// Far below the 30 s after which QLockFile takes a lock for stale on its
// own: only a writer waiting for that exceeds it.
constexpr int kLockHangMs = 10'000;

TEST_F(SettingsDefaultsFile, aLockLeftByAKilledWriterDoesNotHoldUpTheNextSave) {
    // Lock files as QLockFile writes them: process id, its name, host, machine id, boot id.
    const QByteArray thisMachine = '\n' + QSysInfo::machineHostName().toUtf8() + '\n' + QSysInfo::machineUniqueId() +
                                   '\n' + QSysInfo::bootUniqueId() + '\n';
    // Names this test's own process id and executable name, so the lock looks held by a process
    // that is alive.
    const QByteArray runningProcessOfItsName = QByteArray::number(QCoreApplication::applicationPid()) + '\n' +
                                               QFileInfo(QCoreApplication::applicationFilePath()).fileName().toUtf8() +
                                               thisMachine;
    // 2147483647 is the largest 32-bit signed value, used as a process id no running process is
    // expected to have.
    const QByteArray goneProcess = "2147483647\nqt_defaults_probe" + thisMachine;
    struct Case {
        const char* name;
        QByteArray lock;
        // When set, a leftover ".lock.rmlock" file with this content sits beside the lock.
        std::optional<QByteArray> rmlock;
    } const cases[] = {
        {"killed between creating the lock and writing its id", "", std::nullopt},
        {"its id now names a running process of the same name, as in a PID namespace", runningProcessOfItsName,
         std::nullopt},
        {"killed while removing a stale lock", goneProcess, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(path() + QStringLiteral(".lock"), c.lock);
        if (c.rmlock) writeFile(path() + QStringLiteral(".lock.rmlock"), *c.rmlock);
        QProcess writer;
        // Each lock must be cleared well within kLockHangMs, and the one save must complete.
        EXPECT_EQ(saveOnceInNewProcess(writer, path(), kLockHangMs), "resumed 0\nsaved 1\n");
        // Lock and removal files are both gone: only the data file remains.
        EXPECT_EQ(QDir(folder()).entryList(QDir::Files).join(u' ').toStdString(), "partsong.json");
        // Removed so the next case starts from a missing file.
        ASSERT_TRUE(QFile::remove(path()));
    }
}

TEST_F(SettingsDefaultsFile, aLockAnotherWriterHoldsIsWaitedFor) {
    ASSERT_TRUE(QDir().mkpath(folder()));
    QLockFile otherWriter(path() + QStringLiteral(".lock"));
    // tryLock(0) takes the lock without waiting; it is held until unlock below.
    ASSERT_TRUE(otherWriter.tryLock(0));
    QProcess writer;
    // After one second the writer is still waiting, and it has not written the file behind the
    // lock.
    EXPECT_EQ(saveOnceInNewProcess(writer, path(), 1000), "unfinished");
    EXPECT_FALSE(QFileInfo::exists(path()));
    otherWriter.unlock();
    // Once the lock is freed the waiting writer finishes on its own.
    ASSERT_TRUE(writer.waitForFinished(kLockHangMs));
    EXPECT_EQ(writer.readAllStandardOutput().toStdString(), "resumed 0\nsaved 1\n");
}

TEST_F(SettingsDefaultsFile, aLockHeldForGoodFailsTheWriteInsteadOfHangingTheApp) {
    ASSERT_TRUE(QDir().mkpath(folder()));
    QLockFile otherWriter(path() + QStringLiteral(".lock"));
    ASSERT_TRUE(otherWriter.tryLock(0));
    QProcess writer;
    // The lock stays held throughout, so the writer has to give up on its own within kLockHangMs.
    const std::string output = saveOnceInNewProcess(writer, path(), kLockHangMs);
    // The report names the file and says it stayed locked; the file is never created.
    EXPECT_NE(output.find("could not be written: The settings file " + path().toStdString() + " stayed locked"),
              std::string::npos)
        << output;
    EXPECT_FALSE(QFileInfo::exists(path()));
}

TEST_F(SettingsDefaultsFile, aFileDamagedWhileTheAppRunsIsMovedAsideBeforeTheNextWrite) {
    writeFile(path(), R"({"savedPhrases": ["Birds sing"], "appOpenCount": 2})");
    const auto defaults = openStandardDefaults(console);

    // Edited by hand meanwhile: a key of the user's own and a phrase kept across a write...
    writeFile(path(), R"({"savedPhrases": ["Birds sing", "by hand"], "appOpenCount": 2, "myNote": "keep me"})");
    // The save rereads the file first, so the hand-added phrase and key come through it.
    EXPECT_FALSE(saveStoredPhrase(*defaults, "Dogs bark", console).failure);
    EXPECT_EQ(readInNewProcess(path(), {"savedPhrases", "myNote"}),
              (QStringList{"savedPhrases strings Birds sing|by hand|Dogs bark", "myNote string keep me"}));

    // ...then its closing brace lost: kept aside as it is, and the list this
    // window knows written anew.
    const QByteArray damaged =
        R"({"savedPhrases": ["Birds sing", "by hand", "Dogs bark", "more"], "myNote": "keep me")";
    // The closing brace is gone, so the next save finds no object to merge with.
    writeFile(path(), damaged);
    const StoredPhrases saved = saveStoredPhrase(*defaults, "Cats purr", console);
    EXPECT_FALSE(saved.failure);
    // The list written is the one this window knew plus the new phrase; "more", present only in
    // the damaged file, is not in it.
    EXPECT_EQ(saved.phrases, (std::vector<std::string>{"Birds sing", "by hand", "Dogs bark", "Cats purr"}));
    const QStringList aside = asideFiles();
    ASSERT_EQ(aside.size(), 1);
    // The damaged bytes are kept unchanged in the one copy moved aside.
    EXPECT_EQ(readFile(folder() + u'/' + aside.front()), damaged);
    ASSERT_EQ(console.lines.size(), 1u);
    // The single report says where the damaged file was moved.
    EXPECT_NE(console.lines[0].find("moved to " + (folder() + u'/' + aside.front()).toStdString()), std::string::npos)
        << console.lines[0];
    EXPECT_EQ(readInNewProcess(path(), {"savedPhrases", "appOpenCount"}),
              (QStringList{"savedPhrases strings Birds sing|by hand|Dogs bark|Cats purr", "appOpenCount integer 2"}));
}

// A writer that opens the store and saves once must be done well within
// kLockHangMs whatever holds the lock's place, and leave a lock path only
// where it must not remove what is there.
TEST_F(SettingsDefaultsFile, aLockPathThatIsNoLockFileNeverHoldsUpTheApp) {
    // The path the lock file would take, filled here with things other than a lock file.
    const QString lock = path() + QStringLiteral(".lock");
    struct Case {
        const char* name;
        std::function<void()> make;
        // The first four are replaced and the save succeeds; a folder holding files is not
        // removed, so the store stays in memory and says why.
        bool saved;  // false: the store runs in memory and says why
    } const cases[] = {
        {"a dangling symbolic link", [&] { ASSERT_TRUE(QFile::link(folder() + "/nowhere", lock)); }, true},
        {"an empty folder", [&] { ASSERT_TRUE(QDir().mkpath(lock)); }, true},
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(QFile::encodeName(lock).constData(), 0600), 0); }, true},
        {"a file of mode 000",
         [&] {
             writeFile(lock, "2147483647\nqt_defaults_probe\n");
             ASSERT_TRUE(QFile::setPermissions(lock, {}));
         },
         true},
        {"a folder with files in it",
         [&] {
             ASSERT_TRUE(QDir().mkpath(lock));
             writeFile(lock + "/notes.txt", "mine");
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh folder holding only a store with an empty list.
        ASSERT_TRUE(QDir(folder()).removeRecursively());
        writeFile(path(), R"({"savedPhrases": []})");
        c.make();
        QProcess writer;
        const std::string output = saveOnceInNewProcess(writer, path(), kLockHangMs);
        if (c.saved) {
            EXPECT_EQ(output, "resumed 0\nsaved 1\n");
            EXPECT_EQ(readInNewProcess(path(), {"savedPhrases"}), QStringList{"savedPhrases strings phrase 1"});
            // System entries are listed too, so a FIFO or a dangling link left behind would show
            // up here.
            EXPECT_EQ(QDir(folder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System).join(u' '),
                      "partsong.json");
        } else {
            EXPECT_NE(output.find("kept in memory"), std::string::npos) << output;
            EXPECT_NE(output.find("could not be written"), std::string::npos) << output;
            // The failed save leaves the stored list empty.
            EXPECT_EQ(readInNewProcess(path(), {"savedPhrases"}), QStringList{"savedPhrases strings "});
            // The user's file inside the folder is left untouched.
            EXPECT_EQ(readFile(lock + "/notes.txt"), "mine");
        }
    }
}

TEST_F(SettingsDefaultsFile, aReadOnlyFolderStillShowsWhatIsStored_andRefusesChanges) {
    writeFile(path(), R"({"savedPhrases": ["Birds sing", "Dogs bark"]})");
    // Root writes into any folder its mode forbids; a read-only mount stops it too.
    const QString readOnly =
        QStringLiteral("mount --bind \"$1\" \"$1\" && mount -o remount,bind,ro \"$1\" && shift && exec \"$@\"");
    // Runs the probe inside a user and mount namespace (unshare -rm), where even root cannot write
    // to the folder.
    const auto inReadOnlyFolder = [&](const QStringList& probeArguments) {
        QProcess process;
        process.start(QStringLiteral("unshare"), QStringList{"-rm", "sh", "-c", readOnly, "sh", folder(),
                                                             QStringLiteral(PARTSONG_DEFAULTS_PROBE)} +
                                                     probeArguments);
        process.waitForFinished(kLockHangMs);
        return std::make_pair(process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()));
    };
    // If even a plain read fails this way, the system gives no such namespace and the test is
    // skipped.
    if (inReadOnlyFolder({path()}).first != 0) GTEST_SKIP() << "no user namespace here to mount the folder read-only";

    // Reading works as usual from the read-only folder.
    EXPECT_EQ(inReadOnlyFolder({path(), "savedPhrases"}).second, "savedPhrases strings Birds sing|Dogs bark\n");
    // One save step fails, and the report names the folder it cannot write.
    const QString saving = inReadOnlyFolder({"--window", path(), "W", "1"}).second;
    EXPECT_TRUE(saving.contains("Cannot write the settings folder " + folder())) << saving.toStdString();
    EXPECT_TRUE(saving.contains("could not be written")) << saving.toStdString();
    // Read from outside the namespace, the stored list is unchanged.
    EXPECT_EQ(readInNewProcess(path(), {"savedPhrases"}), QStringList{"savedPhrases strings Birds sing|Dogs bark"});
}

TEST(StandardDefaultsPath, followsXdgConfigHomeElseHomeConfig) {
    const QByteArray savedConfig = qgetenv("XDG_CONFIG_HOME");
    // Unset and set-to-empty are different cases, so both the value and whether it was set are
    // kept for restoring.
    const bool hadConfig = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
    const QString home = QDir::homePath();
    struct Case {
        const char* configHome;  // nullptr: unset
        QString expected;
    };
    // Only an absolute path is used as it stands; unset, empty or relative all fall back to
    // .config in the home folder.
    const Case cases[] = {
        {"/tmp/cfg", QStringLiteral("/tmp/cfg/partsong/partsong.json")},
        {nullptr, home + QStringLiteral("/.config/partsong/partsong.json")},
        {"", home + QStringLiteral("/.config/partsong/partsong.json")},
        {"relative/cfg", home + QStringLiteral("/.config/partsong/partsong.json")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.configHome ? c.configHome : "(unset)");
        if (c.configHome)
            qputenv("XDG_CONFIG_HOME", c.configHome);
        else
            qunsetenv("XDG_CONFIG_HOME");
        EXPECT_EQ(standardDefaultsPath(), c.expected);
    }
    // Restores the variable as it was, unset included, so later tests see the original
    // environment.
    if (hadConfig)
        qputenv("XDG_CONFIG_HOME", savedConfig);
    else
        qunsetenv("XDG_CONFIG_HOME");
}

}  // namespace
}  // namespace partsong
