#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>

namespace platform {

namespace {

void fill(const struct stat& st, FileStatus& out) {
    out.isFolder = S_ISDIR(st.st_mode);
    out.readOnly = (st.st_mode & S_IWUSR) == 0;
    out.size = static_cast<std::int64_t>(st.st_size);
    out.modificationTime = static_cast<std::int64_t>(st.st_mtime);
}

}  // namespace

bool fileStatus(const std::string& diskPath, FileStatus& out) {
    struct stat st {};
    if (stat(diskPath.c_str(), &st) != 0) return false;
    fill(st, out);
    return true;
}

bool listFolder(const std::string& diskPath, std::vector<FolderEntry>& out) {
    out.clear();
    const std::string folder = diskPath.empty() ? "." : diskPath;
    DIR* dir = opendir(folder.c_str());
    if (!dir) return false;
    while (const dirent* entry = readdir(dir)) {
        FolderEntry e;
        e.name = entry->d_name;
        struct stat st {};
        // an entry that vanished or cannot be read (a dangling link) is left out
        if (fstatat(dirfd(dir), entry->d_name, &st, 0) != 0) continue;
        fill(st, e.status);
        out.push_back(std::move(e));
    }
    closedir(dir);
    std::sort(out.begin(), out.end(), [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
    return true;
}

bool makeFolder(const std::string& diskPath) { return mkdir(diskPath.c_str(), 0777) == 0; }

bool setModificationTime(const std::string& diskPath, std::int64_t seconds) {
    struct timespec times[2];
    times[0].tv_sec = 0;
    times[0].tv_nsec = UTIME_OMIT;  // access time kept
    times[1].tv_sec = static_cast<time_t>(seconds);
    times[1].tv_nsec = 0;
    return utimensat(AT_FDCWD, diskPath.c_str(), times, 0) == 0;
}

}  // namespace platform
