#include "platform/AbandonedLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <thread>

namespace partsong {
namespace {

std::chrono::milliseconds ageOf(const struct stat& file) {
    const auto modified = std::chrono::system_clock::time_point(
        std::chrono::duration_cast<std::chrono::system_clock::duration>(
            std::chrono::seconds(file.st_mtim.tv_sec) + std::chrono::nanoseconds(file.st_mtim.tv_nsec)));
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now() - modified);
}

}  // namespace

void removeAbandonedLock(const std::string& lockPath, std::chrono::milliseconds grace) {
    // At most two looks: an empty file still there after its grace is abandoned.
    for (int look = 0; look < 2; ++look) {
        const int fd = ::open(lockPath.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return;
        std::chrono::milliseconds wait{0};
        struct stat held {};
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &held) == 0) {
            if (look == 0 && held.st_size == 0)
                wait = std::clamp(grace - ageOf(held), std::chrono::milliseconds{0}, grace);
            // Only the file we hold: another process may have replaced it since.
            struct stat named {};
            if (wait.count() == 0 && ::stat(lockPath.c_str(), &named) == 0 && named.st_dev == held.st_dev &&
                named.st_ino == held.st_ino)
                ::unlink(lockPath.c_str());
        }
        ::close(fd);  // also lets go of the flock
        if (wait.count() == 0) return;
        std::this_thread::sleep_for(wait);
    }
}

}  // namespace partsong
