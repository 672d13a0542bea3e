// Fuzz support: a private folder made current for the whole run and removed at its end.
#pragma once
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace fuzztesting {

inline std::string workFolder;

inline void removeWorkFolder() {
    std::error_code ignored;
    if (!workFolder.empty()) std::filesystem::remove_all(workFolder, ignored);
}

// A fresh folder in memory (/dev/shm) when there is one, else in the temporary folder
// ($TMPDIR, else /tmp). Targets write files for every input: on a disk file system
// rewriting a file flushes it, which costs a millisecond or more each time.
inline void enterFreshFolder(const char* label) {
    std::error_code error;
    std::string base = std::filesystem::temp_directory_path(error).string();
    if (error || base.empty()) base = "/tmp";
    for (const std::string& where : {std::string("/dev/shm"), base}) {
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
