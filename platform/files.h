// Disk services for the file functions and the pod listings: folder listings, file status,
// folder creation, file times. Paths here are disk paths, already resolved by the caller
// (platform::resolvePath); nothing in this file checks where they point.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct FileStatus {
    bool isFolder = false;
    bool readOnly = false;  // the owner may not write it
    std::int64_t size = 0;
    std::int64_t modificationTime = 0;  // seconds since 1970
};

struct FolderEntry {
    std::string name;
    FileStatus status;
};

// False when nothing exists at the path.
bool fileStatus(const std::string& diskPath, FileStatus& out);

// Every entry of a folder, "." and ".." included as a directory search on the original
// system returns them, in byte order of their names. False when the folder cannot be read.
bool listFolder(const std::string& diskPath, std::vector<FolderEntry>& out);

// Creates one folder level. True when it was created (not when it was already there).
bool makeFolder(const std::string& diskPath);

// Sets the modification time and keeps the access time. True on success.
bool setModificationTime(const std::string& diskPath, std::int64_t seconds);

}  // namespace platform
