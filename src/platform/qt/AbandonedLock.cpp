#include "platform/qt/AbandonedLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <thread>

namespace partsong {
namespace {

std::chrono::milliseconds ageOf(const struct stat& file) {
    const auto modified =
        std::chrono::system_clock::time_point(std::chrono::duration_cast<std::chrono::system_clock::duration>(
            std::chrono::seconds(file.st_mtim.tv_sec) + std::chrono::nanoseconds(file.st_mtim.tv_nsec)));
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now() - modified);
}

bool gone(int result) { return result == 0 || errno == ENOENT; }

}  // namespace

bool removeAbandonedLock(const std::string& lockPath, std::chrono::milliseconds grace) {
    struct stat found {};
    if (::lstat(lockPath.c_str(), &found) != 0) return true;  // nothing there, or nothing we can see: QLockFile says
    if (S_ISDIR(found.st_mode)) return gone(::rmdir(lockPath.c_str()));  // only when empty
    if (!S_ISREG(found.st_mode)) return gone(::unlink(lockPath.c_str()));

    // At most two looks: an empty file still there after its grace is abandoned.
    for (int look = 0; look < 2; ++look) {
        // O_NOFOLLOW and O_NONBLOCK: the path may have become a link or a FIFO since.
        const int fd = ::open(lockPath.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) return errno == EACCES ? gone(::unlink(lockPath.c_str())) : true;
        std::chrono::milliseconds wait{0};
        struct stat held {};
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &held) == 0 && S_ISREG(held.st_mode)) {
            if (look == 0 && held.st_size == 0)
                wait = std::clamp(grace - ageOf(held), std::chrono::milliseconds{0}, grace);
            // Only the file we hold: another process may have replaced it since.
            struct stat named {};
            if (wait.count() == 0 && ::lstat(lockPath.c_str(), &named) == 0 && named.st_dev == held.st_dev &&
                named.st_ino == held.st_ino)
                ::unlink(lockPath.c_str());
        }
        ::close(fd);  // also lets go of the flock
        if (wait.count() == 0) return true;
        std::this_thread::sleep_for(wait);
    }
    return true;
}

}  // namespace partsong
