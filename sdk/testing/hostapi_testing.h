// Test support for the host API entries: a running situation in a fresh folder (with the
// input singletons it needs put back afterwards) and a host API table to call through, as a
// plug-in calls it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/input/testing/input_testing.h"
#include "core/radio/radiomanager.h"
#include "core/sim/situation.h"
#include "core/sim/testing/object_testing.h"
#include "core/sim/testing/partmaker_testing.h"
#include "core/sim/testing/situation_testing.h"
#include "core/sim/vehicle.h"
#include "sdk/hostapi.h"
#include "sdk/include/zylsdk_entries.h"
#include "support/tag.h"
#include "wincore/testing/joystick_manager.h"

class HostApiSituationTest : public ::testing::Test {
protected:
    void SetUp() override {
        fillHostApi(table_);
        startSituation();
        ASSERT_NE(situation, nullptr);
    }
    void TearDown() override { stopTestSituation(); }

    // A file in the test's current folder (the program folder), its folders made.
    static void writeFile(const std::string& path, const std::string& text) {
        const std::filesystem::path folder = std::filesystem::path(path).parent_path();
        if (!folder.empty()) std::filesystem::create_directories(folder);
        std::ofstream(path, std::ios::binary) << text;
    }

    // Entry `index` as the plug-in sees it.
    template <class Entry>
    Entry entry(int index) const {
        return reinterpret_cast<Entry>(table_[index]);
    }

    ScopedTempCurrentFolder folder_;
    ScopedKeyManager keys_;
    ScopedJoystickManager joysticks_;
    ScopedAttentionObjects attention_;
    ZylHostEntry table_[ZYL_HOST_API_ENTRIES] = {};
};

// A vehicle in the situation with an empty radio manager, for radios a test adds.
inline CVehicle* addVehicleWithRadioManager() {
    auto* vehicle = new CVehicle;
    {
        ScopedVehiclePartMaker maker([](std::uint32_t tag, CVehicle& v) -> CVehiclePart* {
            return tag == makeTag("rdmn") ? makeRadioManagerPart(tag, v) : nullptr;
        });
        readFromText(*vehicle, "<bgno>\n<rdmn>\n<bgno>\n<endo>\n<endo>\n", "sveh");
    }
    situation->addObject(vehicle);
    return vehicle;
}
