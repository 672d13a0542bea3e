// Test support for the flight-plan windows: the program's window templates in the test's
// folder, and a running situation whose user object is a plain vehicle of the given tag.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>

#include "core/input/testing/input_testing.h"
#include "core/sim/situation.h"
#include "core/sim/testing/object_testing.h"
#include "core/sim/vehicle.h"
#include "ui/toolkit/testing/ui_frame.h"
#include "wincore/testing/joystick_manager.h"

class PlanWindowTest : public ::testing::Test {
protected:
    explicit PlanWindowTest(const char* vehicleTag) : vehicleTag_(vehicleTag) {
        std::error_code ignored;
        std::filesystem::copy(std::filesystem::path(ZYL_SOURCE_DATA) / "UI", "UI",
                              std::filesystem::copy_options::recursive | std::filesystem::copy_options::skip_existing,
                              ignored);
    }
    void SetUp() override {
        startSituation();
        vehicle = new CVehicle(vehicleTag_);
        situation->addObject(vehicle);
        gCurrentObject = vehicle;
    }
    void TearDown() override {
        gCurrentObject = nullptr;
        stopSituation();
    }

    ScopedTempCurrentFolder folder_;
    ScopedKeyManager keys_;
    ScopedJoystickManager joysticks_;
    ScopedDesktop screen_{800, 600};
    CVehicle* vehicle = nullptr;

private:
    const char* vehicleTag_;
};
