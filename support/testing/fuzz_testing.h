// Fuzz support: a private work folder made current for the whole run, and a fatal handler
// that returns, as gtfo does when a debugger lets the program go on. Readers are written to
// end cleanly past a fatal report, so nothing they built leaks through an unwound stack.
#pragma once
#include <filesystem>
#include <stdexcept>

#include "platform/testing/fuzz_folder.h"
#include "support/gtfo.h"

namespace fuzztesting {

inline int fatalReports = 0;

// A fatal report thrown: the reader's stack unwinds to the target, which ends that input.
struct Fatal : std::runtime_error {
    using std::runtime_error::runtime_error;
};

inline void throwFatal(const char* message, const char*, int) { throw Fatal(message); }

inline void countFatal(const char*, const char*, int) {
    ++fatalReports;
    resetGtfoForTests();
}

// Makes a fresh folder current (in memory where there is one) and takes over gtfo.
// "gtfo.txt" is made a folder so the fatal report cannot be appended: neither the run nor
// the disk fills up with it.
inline void enterWorkFolder(const char* label) {
    enterFreshFolder(label);
    std::filesystem::create_directory("gtfo.txt");
    setFatalHandler(&countFatal);
}

}  // namespace fuzztesting
