// Test support: turns gtfo into a C++ exception so a test can check a fatal path and go on.
#pragma once
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>

#include "support/gtfo.h"
#include "platform/testing/temp_folder.h"
#include "support/testing/fatal_hook.h"

struct FatalError : std::runtime_error {
    std::string file;
    int line;
    FatalError(const char* message, const char* f, int l) : std::runtime_error(message), file(f), line(l) {}
};

inline void throwFatalError(const char* message, const char* file, int line) { throw FatalError(message, file, line); }

// True while the current folder is the one the test program made for all its tests.
inline bool inTestProgramFolder() {
    const char* shared = std::getenv("ZYL_TEST_FOLDER");
    std::error_code ignored;
    return shared && std::filesystem::equivalent(std::filesystem::current_path(ignored), shared, ignored);
}

// While alive, every gtfo throws FatalError instead of ending the program. gtfo appends its
// record to "gtfo.txt" in the current folder; a test that has no folder of its own gets one
// for the while, so no two tests write the same log.
class ScopedFatalCatcher {
public:
    ScopedFatalCatcher() : previous_(useFatalHandler(&throwFatalError)) {
        resetGtfoForTests();
        if (inTestProgramFolder()) {
            folder_.emplace();
            here_.emplace(folder_->path());
        }
    }
    ~ScopedFatalCatcher() {
        here_.reset();
        folder_.reset();
        useFatalHandler(previous_);
        resetGtfoForTests();
    }
    ScopedFatalCatcher(const ScopedFatalCatcher&) = delete;
    ScopedFatalCatcher& operator=(const ScopedFatalCatcher&) = delete;

private:
    FatalHandler previous_;
    std::optional<TempFolder> folder_;
    std::optional<ScopedCurrentFolder> here_;
};

// Runs the statement and expects it to end in gtfo with exactly this message.
#define EXPECT_FATAL(statement, expectedMessage)                                   \
    do {                                                                           \
        ScopedFatalCatcher fatalCatcher_;                                          \
        try {                                                                      \
            statement;                                                             \
            ADD_FAILURE() << "expected a fatal error: " << (expectedMessage);      \
        } catch (const FatalError& e) {                                            \
            EXPECT_EQ(std::string(e.what()), std::string(expectedMessage));        \
        }                                                                          \
    } while (0)
