#pragma once
// An exclusive lock across processes on the data folder, held on a lock file
// in the current folder (flock). Released on Unlock, destruction or process
// death; not inherited by programs we start.
//
// Where the folder's tables live on a data server, the folder may be a share
// of several PCs, on which file locks cannot be trusted: the data layer then
// installs a factory (SetFolderLockFactory) that makes the server hold the
// lock instead, with the same semantics, and no file is created.
#include <filesystem>
#include <memory>
#include <string_view>

namespace files {

// A lock held somewhere else than in a file of the folder.
class FolderLockImpl {
public:
    virtual ~FolderLockImpl() = default;
    // As DataFolderLock::TryLock; may throw when the lock cannot be asked for
    // at all (the holder of the locks is unreachable, or was lost while this
    // object held the lock).
    virtual bool TryLock(int timeoutMs) = 0;
    virtual void Unlock() = 0;
    // False as soon as the lock is known not to be held any more, also when
    // it was lost without Unlock.
    virtual bool Locked() const = 0;
    // As Locked(), asked of whoever holds the lock (Locked() may go only by
    // what it has heard so far); for what must not happen once the lock is lost.
    // A holder that cannot be asked (its connection lost) throws.
    virtual bool Verify() const { return Locked(); }
};

// How long a lock is held. For a piece of work: a lock a server held and lost
// with the session that held it stays lost, and the next TryLock says so
// (the work must be done again). For the whole run of the program: where a
// server holds it, it is taken back as soon as the server lets it, without
// waiting to be asked; when another process took it meanwhile it is lost
// for good (Locked() and Verify() false for the rest of the run), since
// whatever it guarded may have been that other process's meanwhile. A lock
// file is held while the process lives, either way.
enum class LockHold { ForWork, ForTheRun };

// Chooses, when a DataFolderLock is made, where the lock named `lockFile` of
// the current folder is held: an implementation, or nullptr for the lock file.
using FolderLockFactory = std::unique_ptr<FolderLockImpl> (*)(std::string_view lockFile, LockHold hold);
void SetFolderLockFactory(FolderLockFactory factory);
FolderLockFactory CurrentFolderLockFactory();

class DataFolderLock {
public:
    explicit DataFolderLock(std::string_view lockFile = "RIViziv.lck", LockHold hold = LockHold::ForWork);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    // Waits up to timeoutMs (0: one try; negative: without limit).
    // True when this object holds the lock (also when it held it already).
    bool TryLock(int timeoutMs);
    void Unlock();
    bool Locked() const { return impl_ ? impl_->Locked() : locked_; }
    // Locked(), confirmed by whoever holds the lock: for a lock held by a
    // server, one round trip to it. A lock file is held while the process lives.
    bool Verify() const { return impl_ ? impl_->Verify() : locked_; }

private:
    std::unique_ptr<FolderLockImpl> impl_;
    std::filesystem::path path_;
    int fd_ = -1;
    bool locked_ = false;
};

}  // namespace files
