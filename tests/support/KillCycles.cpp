#include "support/KillCycles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <chrono>
#include <optional>
#include <thread>

#include "platform/qt/JsonSettingsFormat.h"
#include "support/SaveLoop.h"

namespace partsong::test {
namespace {

// A writer that takes longer than this to its first save has waited on a
// lock nobody held, which QLockFile gives up on after 30 s; one that takes
// longer than the second bound is not going to get through.
constexpr std::chrono::milliseconds kHangAfter{10'000};
constexpr int kGiveUpMs = 60'000;
// After its first save, a writer goes on for up to this long before the kill;
// one save takes a few milliseconds with the file's fsyncs.
constexpr int kMaxRunUs = 20'000;

// The generation of a "resumed G" or "saved G" line; nullopt for other lines.
std::optional<std::int64_t> generationAfter(const QByteArray& line, const QByteArray& word) {
    if (!line.startsWith(word + ' ')) return std::nullopt;
    bool ok = false;
    const std::int64_t generation = line.mid(word.size() + 1).trimmed().toLongLong(&ok);
    return ok ? std::optional(generation) : std::nullopt;
}

// The writers of one run, one after another, and what they leave on disk.
class CycleRunner {
public:
    CycleRunner(const QString& probePath, const QString& storeFile, KillTally& counts)
        : probe(probePath), file(storeFile), tally(counts) {}

    // One writer from start to kill; the generation on disk afterwards, or
    // nullopt when the file cannot be trusted to go on.
    std::optional<std::int64_t> run(std::int64_t onDisk, std::mt19937& random) {
        QProcess writer;
        writer.setProcessChannelMode(QProcess::ForwardedErrorChannel);  // Qt's warnings, if any
        const auto start = std::chrono::steady_clock::now();
        writer.start(probe, {QStringLiteral("--save-loop"), file});
        const std::optional<QByteArray> resumed = nextLine(writer);
        const std::optional<QByteArray> firstSave = resumed ? nextLine(writer) : std::nullopt;
        const auto took =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
        tally.slowestStart = std::max(tally.slowestStart, took);
        if (!firstSave || took > kHangAfter) {
            ++tally.hung;
            finding("a writer took " + std::to_string(took.count()) + " ms to its first save" +
                    (firstSave ? "" : ", and gave none"));
        }
        if (!firstSave) {
            kill(writer);
            return std::nullopt;
        }
        if (generationAfter(*resumed, "resumed") != onDisk) {
            ++tally.misread;
            finding("the writer resumed from \"" + resumed->toStdString() + "\", not from generation " +
                    std::to_string(onDisk));
        }
        std::int64_t reported = onDisk;
        note(*firstSave, reported);

        std::uniform_int_distribution<int> runUs(0, kMaxRunUs);
        std::this_thread::sleep_for(std::chrono::microseconds(runUs(random)));
        kill(writer);
        ++tally.kills;
        // Whole lines only: the kill may cut the last one short.
        const QByteArray rest = writer.readAllStandardOutput();
        for (const QByteArray& line : rest.split('\n').mid(0, rest.count('\n'))) note(line, reported);
        tally.saves += reported - onDisk;
        return check(reported);
    }

private:
    std::optional<QByteArray> nextLine(QProcess& writer) {
        while (!writer.canReadLine())
            if (!writer.waitForReadyRead(kGiveUpMs)) return std::nullopt;
        return writer.readLine().chopped(1);
    }

    static void kill(QProcess& writer) {
        writer.kill();  // SIGKILL
        writer.waitForFinished(-1);
    }

    void note(const QByteArray& line, std::int64_t& reported) {
        if (const auto saved = generationAfter(line, "saved"))
            reported = *saved;
        else {
            ++tally.unexpectedLines;
            finding("the writer printed \"" + line.toStdString() + "\"");
        }
    }

    std::optional<std::int64_t> check(std::int64_t reported) {
        countLeftovers();
        QFile store(file);
        if (!store.open(QIODevice::ReadOnly)) {
            ++tally.lost;
            finding("no store file after a writer reported generation " + std::to_string(reported));
            return std::nullopt;
        }
        const auto map = parseSettingsJson(store.readAll());
        const QVariant value = map ? map->value(QStringLiteral("savedPhrases")) : QVariant();
        std::optional<std::int64_t> found;
        if (value.typeId() == QMetaType::QStringList) {
            std::vector<std::string> phrases;
            for (const QString& phrase : value.toStringList()) phrases.push_back(phrase.toStdString());
            found = saveLoopGeneration(phrases);
        }
        if (!found) {
            ++tally.corrupted;
            finding("the store holds no whole list after generation " + std::to_string(reported));
            return std::nullopt;
        }
        if (*found < reported) {
            ++tally.lost;
            finding("the store went back to generation " + std::to_string(*found) + " after " +
                    std::to_string(reported) + " was reported");
        } else if (*found > reported + 1) {
            ++tally.corrupted;
            finding("the store holds generation " + std::to_string(*found) + ", never written after " +
                    std::to_string(reported));
        }
        return found;
    }

    void countLeftovers() {
        const QFileInfo info(file);
        const QString name = info.fileName();
        const QStringList expected{name, name + QStringLiteral(".lock"), name + QStringLiteral(".lock.rmlock")};
        for (const QString& entry : QDir(info.absolutePath()).entryList(QDir::Files | QDir::Hidden)) {
            if (expected.contains(entry) || seen.contains(entry)) continue;
            seen.insert(entry);
            ++tally.leftovers;
            finding("a file was left beside the store: " + entry.toStdString());
        }
    }

    void finding(std::string line) { tally.findings.push_back(std::move(line)); }

    QString probe;
    QString file;
    KillTally& tally;
    QSet<QString> seen;
};

}  // namespace

KillTally runKillCycles(const QString& probe, const QString& file, int kills, std::mt19937& random) {
    KillTally tally;
    CycleRunner cycle(probe, file, tally);
    std::optional<std::int64_t> onDisk = 0;
    for (int i = 0; i < kills && onDisk; ++i) onDisk = cycle.run(*onDisk, random);
    return tally;
}

}  // namespace partsong::test
