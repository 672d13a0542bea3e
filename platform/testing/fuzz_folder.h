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

// A fresh folder in the temporary folder ($TMPDIR, else /tmp), or in memory (/dev/shm) when
// asked and there is one, so that flushing each written file to disk costs nothing.
inline void enterFreshFolder(const char* label, bool inMemory = false) {
    std::error_code error;
    std::string base = std::filesystem::temp_directory_path(error).string();
    if (error || base.empty()) base = "/tmp";
    if (inMemory && std::filesystem::is_directory("/dev/shm", error)) base = "/dev/shm";
    std::string name = base + "/zyl_" + label + "_XXXXXX";
    if (!mkdtemp(name.data())) std::abort();
    workFolder = name;
    std::atexit(removeWorkFolder);
    std::filesystem::current_path(workFolder);
}

}  // namespace fuzztesting
