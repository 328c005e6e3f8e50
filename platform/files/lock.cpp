#include "platform/files/lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "platform/files/files.h"

namespace files {

DataFolderLock::DataFolderLock(std::string_view lockFile) {
    // Absolute, so a later change of the current folder locks the same file.
    std::error_code ec;
    path_ = std::filesystem::absolute(PathFor(lockFile), ec);
}

DataFolderLock::~DataFolderLock() { Unlock(); }

bool DataFolderLock::TryLock(int timeoutMs) {
    if (locked_) return true;
    if (fd_ < 0) {
        // Close-on-exec: a program we start must not keep the lock alive.
        fd_ = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (fd_ < 0) return false;
    }
    if (timeoutMs < 0) {
        int rc;
        while ((rc = ::flock(fd_, LOCK_EX)) != 0 && errno == EINTR) {
        }
        locked_ = rc == 0;
        return locked_;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) return locked_ = true;
        if (errno != EWOULDBLOCK && errno != EINTR) return false;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

void DataFolderLock::Unlock() {
    if (fd_ >= 0) {
        if (locked_) ::flock(fd_, LOCK_UN);
        ::close(fd_);
    }
    fd_ = -1;
    locked_ = false;
}

}  // namespace files
