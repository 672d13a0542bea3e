// Test support: a bare situation, current while the scope lives, that records the resets,
// loads and saves asked of it instead of doing them. A load sets the clock to 17:45 on
// 1/2/2001, as a situation file would.
#pragma once

#include <string>
#include <vector>

#include "core/base/qeltime.h"
#include "core/sim/situation.h"
#include "core/sim/testing/situation_testing.h"

class RecordingSituation : public CSituation {
public:
    void resetWorld(bool all) override { calls.push_back(all ? "reset 1" : "reset 0"); }
    void loadSituationFile(const char* name, const SPosition* position) override {
        calls.push_back(std::string("load ") + (name ? name : "") + (position ? " at" : ""));
        CQelTime loaded;
        loaded.setDate(1, 2, 2001);
        loaded.setTime(17, 45, 0, 0);
        situationTime = loaded;
    }
    void saveSituation(const char* name) override { calls.push_back(std::string("save ") + (name ? name : "")); }

    std::vector<std::string> calls;
};

class ScopedRecordingSituation {
public:
    ScopedRecordingSituation() : world_(new RecordingSituation), previous_(situation) { situation = world_; }
    ~ScopedRecordingSituation() {
        situation = previous_;
        deleteTestSituation(world_);
    }
    ScopedRecordingSituation(const ScopedRecordingSituation&) = delete;
    ScopedRecordingSituation& operator=(const ScopedRecordingSituation&) = delete;

    RecordingSituation& world() { return *world_; }

private:
    RecordingSituation* world_;
    CSituation* previous_;
};
