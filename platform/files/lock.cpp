#include "platform/files/lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>

#include "platform/files/files.h"
#include "platform/files/noted.h"

namespace files {

namespace {

std::atomic<FolderLockFactory>& Factory() {
    static std::atomic<FolderLockFactory> f{nullptr};
    return f;
}

// The data layer's server setting. A program built without the server's
// locks must not fall back to a file lock in a folder that is shared.
constexpr const char* kServerSetting = "ServerDati.txt";

}  // namespace

void SetFolderLockFactory(FolderLockFactory factory) { Factory().store(factory); }

FolderLockFactory CurrentFolderLockFactory() { return Factory().load(); }

DataFolderLock::DataFolderLock(std::string_view lockFile, LockHold hold) {
    if (const FolderLockFactory f = Factory().load()) {
        impl_ = f(lockFile, hold);
        if (impl_) return;
    } else if (Exists(kServerSetting)) {
        struct Refused : FolderLockImpl {
            std::string name;
            bool TryLock(int) override {
                throw std::runtime_error("La cartella dei dati ha il file " + std::string(kServerSetting) +
                                         ", ma questo programma non sa tenere i blocchi sul server: il blocco " +
                                         name + " non può essere preso.");
            }
            void Unlock() override {}
            bool Locked() const override { return false; }
        };
        auto refused = std::make_unique<Refused>();
        refused->name = std::string(lockFile);
        impl_ = std::move(refused);
        return;
    }
    // Absolute, so a later change of the current folder locks the same file.
    std::error_code ec;
    path_ = std::filesystem::absolute(PathFor(lockFile), ec);
}

DataFolderLock::~DataFolderLock() { Unlock(); }

bool DataFolderLock::TryLock(int timeoutMs) {
    if (impl_) return impl_->TryLock(timeoutMs);
    if (locked_) return true;
    if (fd_ < 0) {
        // Close-on-exec: a program we start must not keep the lock alive.
        fd_ = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (fd_ < 0) return false;
        // Perhaps made just now: the action's listing of the folder must
        // know it, or a look-up under another spelling would make another.
        Noted(path_, true);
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
    if (impl_) {
        impl_->Unlock();
        return;
    }
    if (fd_ >= 0) {
        if (locked_) ::flock(fd_, LOCK_UN);
        ::close(fd_);
    }
    fd_ = -1;
    locked_ = false;
}

}  // namespace files
