// The saved-phrase list under SIGKILL: a writer saves and deletes phrases
// through the real defaults file and is killed at random moments; after each
// kill the file must hold the last list the writer reported, or the one it
// was writing, and the next writer must start without waiting on a lock.
//
//   build/bench_phrase_kill [KILLS] [SEED]      (1000 kills by default)

#include <QCoreApplication>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>

#include "support/KillCycles.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int kills = argc > 1 ? std::atoi(argv[1]) : 1000;
    const unsigned seed = argc > 2 ? static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10)) : std::random_device{}();
    QTemporaryDir folder;
    if (!folder.isValid()) return 1;
    std::mt19937 random(seed);

    const auto start = std::chrono::steady_clock::now();
    const partsong::test::KillTally tally =
        partsong::test::runKillCycles(QStringLiteral(PARTSONG_DEFAULTS_PROBE),
                                      folder.path() + QStringLiteral("/partsong/partsong.json"), kills, random);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    for (const std::string& line : tally.findings) std::printf("  %s\n", line.c_str());
    std::printf("kills: %d of %d (seed %u), saves and deletes on disk: %lld\n", tally.kills, kills, seed,
                static_cast<long long>(tally.saves));
    std::printf(
        "lost lists: %d, corrupted: %d, misread on restart: %d, hung writers: %d, console lines: %d, "
        "files left beside: %d\n",
        tally.lost, tally.corrupted, tally.misread, tally.hung, tally.unexpectedLines, tally.leftovers);
    std::printf("slowest writer start to first save: %lld ms\n", static_cast<long long>(tally.slowestStart.count()));
    std::printf("time: %.1f s (%.1f ms a kill cycle)\n", seconds, tally.kills ? 1000 * seconds / tally.kills : 0.0);
    const bool clean =
        tally.kills == kills && tally.lost + tally.corrupted + tally.misread + tally.hung + tally.unexpectedLines == 0;
    return clean ? 0 : 1;
}
