#pragma once
// An exclusive lock across processes on the data folder, held on a lock file
// in the current folder (flock). Released on Unlock, destruction or process
// death; not inherited by programs we start.
#include <filesystem>
#include <string_view>

namespace files {

class DataFolderLock {
public:
    explicit DataFolderLock(std::string_view lockFile = "RIViziv.lck");
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    // Waits up to timeoutMs (0: one try; negative: without limit).
    // True when this object holds the lock (also when it held it already).
    bool TryLock(int timeoutMs);
    void Unlock();
    bool Locked() const { return locked_; }

private:
    std::filesystem::path path_;
    int fd_ = -1;
    bool locked_ = false;
};

}  // namespace files
