#pragma once

#include <QString>

#include <chrono>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace partsong::test {

// What a run of kill cycles found. Every count but the first two should
// stay at zero.
struct KillTally {
    int kills = 0;
    std::int64_t saves = 0;                     // generations a writer reported on disk
    int lost = 0;                               // no file, or an older list than the last one reported
    int corrupted = 0;                          // no JSON object, or no whole list of the save loop
    int misread = 0;                            // a new writer that resumed from another list than the one on disk
    int hung = 0;                               // a writer that waited on a lock nobody held
    int unexpectedLines = 0;                    // console lines from a writer (a moved value, a failed write)
    int leftovers = 0;                          // other files beside the store: temporary files of killed saves
    std::chrono::milliseconds slowestStart{0};  // the longest a writer took from its start to its first save
    std::vector<std::string> findings;          // one line for each thing that went wrong
};

// Runs `kills` cycles on a new store at `file`: a writer (`probe --save-loop
// file`) resumes from what is on disk and saves generation after generation,
// is killed with SIGKILL at a random moment after its first save, and the
// file is then read back. The file must hold the list of the last generation
// the writer reported, or of the one after it, whose write the kill may
// have finished or cut off. The next writer, reading the file afresh, must
// resume from that same list and save without waiting on a lock the killed
// one left.
KillTally runKillCycles(const QString& probe, const QString& file, int kills, std::mt19937& random);

}  // namespace partsong::test
