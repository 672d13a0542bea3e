// Disk services for the file functions and the pod listings: folder listings, file status,
// folder creation, file times. Paths here are disk paths, already resolved by the caller
// (platform::resolvePath); nothing in this file checks where they point.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace platform {

struct FileStatus {
    bool isFolder = false;
    bool isFile = false;    // a regular file: no folder, FIFO, device or socket
    bool readOnly = false;  // the owner may not write it
    bool isLink = false;    // a symbolic link; the other fields describe what it points to
    std::int64_t size = 0;
    std::int64_t modificationTime = 0;  // seconds since 1970
    std::uint64_t device = 0;           // device and inode tell one file or folder from another
    std::uint64_t inode = 0;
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

// Sets the modification time and keeps the access time. True on success; a time later than
// the clock is refused (false).
bool setModificationTime(const std::string& diskPath, std::int64_t seconds);

// The absolute path with every link followed and no "." or ".." left. False when the path
// names nothing.
bool realPath(const std::string& diskPath, std::string& out);

// Opens a file with a C library mode as a Windows text-mode stream writes: every LF
// written goes to the file as CR LF (an LF already after a CR is left alone, so text that
// carries its own CR LF is not doubled). Reads and seeks reach the file unchanged, and
// every write reaches it at once, so ftell and the file's length agree at any time. Null
// when the file does not open.
std::FILE* openTextForWriting(const std::string& diskPath, const char* mode);
// The same over a file already open with that mode, which it takes over (closed when the
// wrapping fails); null for a null file.
std::FILE* openTextForWriting(std::FILE* file, const char* mode);

}  // namespace platform
