// Test support: the crammer's display replaced for the life of the object. Statuses and
// progress titles are logged, layouts counted, and typed keys come from a queue.
#pragma once
#include <deque>
#include <string>
#include <vector>

#include "shape/crammer.h"

class ScopedCramDisplay : public CCramDisplay {
public:
    ScopedCramDisplay() : previous_(setCramDisplay(this)) {}
    ~ScopedCramDisplay() override { setCramDisplay(previous_); }
    ScopedCramDisplay(const ScopedCramDisplay&) = delete;
    ScopedCramDisplay& operator=(const ScopedCramDisplay&) = delete;

    void openProgress(const char* title) override { log.push_back(std::string("progress: ") + title); }
    void advanceProgress(double, double) override {}
    void closeProgress() override {}
    void showStatus(const char* text) override { log.push_back(std::string("status: ") + text); }
    void showLayout(const SCramLayout& layout) override {
        ++layouts;
        last = layout;
    }
    int typedKey() override {
        ++polls;
        if (keys.empty()) return 0;
        const int key = keys.front();
        keys.pop_front();
        return key;
    }
    void flushKeys() override { keys.clear(); }

    std::vector<std::string> log;
    std::deque<int> keys;
    int layouts = 0, polls = 0;
    SCramLayout last;

private:
    CCramDisplay* previous_;
};
