// Test support: turns gtfo into a C++ exception so a test can check a fatal path and go on.
#pragma once
#include <stdexcept>
#include <string>

#include "support/gtfo.h"

struct FatalError : std::runtime_error {
    std::string file;
    int line;
    FatalError(const char* message, const char* f, int l) : std::runtime_error(message), file(f), line(l) {}
};

inline void throwFatalError(const char* message, const char* file, int line) { throw FatalError(message, file, line); }

// While alive, every gtfo throws FatalError instead of ending the program.
class ScopedFatalCatcher {
public:
    ScopedFatalCatcher() : previous_(setFatalHandler(&throwFatalError)) { resetGtfoForTests(); }
    ~ScopedFatalCatcher() {
        setFatalHandler(previous_);
        resetGtfoForTests();
    }
    ScopedFatalCatcher(const ScopedFatalCatcher&) = delete;
    ScopedFatalCatcher& operator=(const ScopedFatalCatcher&) = delete;

private:
    FatalHandler previous_;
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
