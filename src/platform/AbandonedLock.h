#pragma once

#include <chrono>
#include <string>

namespace partsong {

// Removes the lock file at `lockPath` when its owner is gone, so that the
// next QLockFile::lock() takes it at once.
//
// QLockFile creates its file, takes flock(2) on it, then writes its owner's
// process id and name; it counts the file as stale only when that process
// no longer runs, or after 30 seconds. An owner killed before writing its
// id, or whose id now belongs to a running process of the same name (as
// when each launch in a PID namespace gets the same one), makes every later
// lock() wait those 30 seconds. flock tells better: a lock file that nobody
// holds under flock has no owner. The one exception is an owner in the
// instant between creating the file and locking it, when the file is still
// empty, so an empty file is first given `grace` from its creation.
//
// A file someone holds, or a file system without flock, is left to QLockFile.
void removeAbandonedLock(const std::string& lockPath, std::chrono::milliseconds grace = std::chrono::seconds(1));

}  // namespace partsong
