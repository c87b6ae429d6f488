#pragma once

#include <chrono>
#include <string>

namespace partsong {

// Clears the lock path `lockPath` of what would stop QLockFile::tryLock()
// from taking it at once; false when something is in the way that is not
// ours to remove.
//
// QLockFile only ever makes a regular file. Anything else at the path (a
// symbolic link, perhaps dangling, a FIFO, whose opening would block, a
// socket, a device, a folder) can never be taken and never goes stale: it
// is removed, except a folder with something in it, which may hold
// someone's files and is left (false).
//
// A regular file is removed when its owner is gone. QLockFile creates its
// file, takes flock(2) on it, then writes its owner's process id and name;
// it counts the file as stale only when that process no longer runs, or
// after 30 seconds. An owner killed before writing its id, or whose id now
// belongs to a running process of the same name (as when each launch in a
// PID namespace gets the same one), makes every later lock wait those 30
// seconds. flock tells better: a lock file that nobody holds under flock has
// no owner. The one exception is an owner in the instant between creating
// the file and locking it, when the file is still empty, so an empty file is
// first given `grace` from its creation. A file we cannot open (as one of
// mode 000) tells no owner and is never one QLockFile made for us: removed.
//
// A file someone holds, or a file system without flock, is left to QLockFile.
bool removeAbandonedLock(const std::string& lockPath, std::chrono::milliseconds grace = std::chrono::seconds(1));

}  // namespace partsong
