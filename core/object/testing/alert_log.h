// Test support: the alerts the code under test shows while the scope lives, kept in a list
// instead of reaching the user (or standard error); the alert function it found comes back.
#pragma once

#include <string>
#include <vector>

#include "core/object/testing/object_world.h"

class ScopedAlertLog {
public:
    ScopedAlertLog() : previous_(useAlertFunction(record)) { shown().clear(); }
    ~ScopedAlertLog() { useAlertFunction(previous_); }
    ScopedAlertLog(const ScopedAlertLog&) = delete;
    ScopedAlertLog& operator=(const ScopedAlertLog&) = delete;

    const std::vector<std::string>& alerts() const { return shown(); }

private:
    static std::vector<std::string>& shown() {
        static std::vector<std::string> texts;
        return texts;
    }
    static void record(const char* text) { shown().emplace_back(text); }

    AlertFunction previous_;
};
