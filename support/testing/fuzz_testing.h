// Fuzz support: a private work folder made current for the whole run, and a fatal handler
// that returns, as gtfo does when a debugger lets the program go on. Readers are written to
// end cleanly past a fatal report, so nothing they built leaks through an unwound stack.
#pragma once
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/gtfo.h"

namespace fuzztesting {

inline int fatalReports = 0;
inline std::string workFolder;

inline void countFatal(const char*, const char*, int) {
    ++fatalReports;
    resetGtfoForTests();
}

inline void removeWorkFolder() {
    std::error_code ignored;
    if (!workFolder.empty()) std::filesystem::remove_all(workFolder, ignored);
}

// Makes a fresh folder in the temporary folder ($TMPDIR, else /tmp) current and takes over
// gtfo. "gtfo.txt" is made a folder so the fatal report cannot be appended: neither the run
// nor the disk fills up with it.
inline void enterWorkFolder(const char* label) {
    std::error_code error;
    std::string base = std::filesystem::temp_directory_path(error).string();
    if (error || base.empty()) base = "/tmp";
    std::string name = base + "/zyl_" + label + "_XXXXXX";
    if (!mkdtemp(name.data())) std::abort();
    workFolder = name;
    std::atexit(removeWorkFolder);
    std::filesystem::current_path(workFolder);
    std::filesystem::create_directory("gtfo.txt");
    setFatalHandler(&countFatal);
}

}  // namespace fuzztesting
