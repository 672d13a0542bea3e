// Fuzz support: a private folder made current for the whole run and removed at its end.
#pragma once
#include <linux/magic.h>
#include <stdlib.h>
#include <sys/vfs.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace fuzztesting {

inline std::string workFolder;

inline void removeWorkFolder() {
    std::error_code ignored;
    if (!workFolder.empty()) std::filesystem::remove_all(workFolder, ignored);
}

// True when the folder lies on a file system kept in memory.
inline bool inMemoryFolder(const std::string& folder) {
    struct statfs about {};
    return statfs(folder.c_str(), &about) == 0 && about.f_type == TMPFS_MAGIC;
}

// A fresh folder in the temporary folder ($TMPDIR, else /tmp) when that is kept in memory,
// else in /dev/shm when there is one. Targets write files for every input: on a disk file
// system rewriting a file flushes it, which costs a millisecond or more each time.
inline void enterFreshFolder(const char* label) {
    std::error_code error;
    std::string base = std::filesystem::temp_directory_path(error).string();
    if (error || base.empty()) base = "/tmp";
    const std::string first = inMemoryFolder(base) ? base : std::string("/dev/shm");
    for (const std::string& where : {first, base}) {
        std::string name = where + "/zyl_" + label + "_XXXXXX";
        if (!mkdtemp(name.data())) continue;
        workFolder = name;
        std::atexit(removeWorkFolder);
        std::filesystem::current_path(workFolder);
        return;
    }
    std::abort();
}

}  // namespace fuzztesting
