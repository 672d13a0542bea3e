// Test support for flights on the program's own data: copies of its folders in the test's
// temporary current folder, every class registered and the situation started (and stopped
// after), with the key and joystick managers of the test's own.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <vector>

#include "app/partmakers.h"
#include "app/registrations.h"
#include "core/input/testing/input_testing.h"
#include "core/sim/navdatamanager.h"
#include "core/sim/situation.h"
#include "core/sim/vehicle.h"
#include "core/sim/testing/object_testing.h"
#include "core/sim/testing/situation_testing.h"
#include "core/terrain/terrainworld.h"
#include "core/weather/testing/star_testing.h"
#include "support/testing/scoped_seam.h"
#include "wincore/testing/joystick_manager.h"

// Copies the named folders of the built program into the current folder.
inline void copyProgramFolders(const std::vector<const char*>& folders) {
    namespace fs = std::filesystem;
    for (const char* folder : folders)
        fs::copy(fs::path(ZYL_PROGRAM_DIR) / folder, folder, fs::copy_options::recursive);
}

// The program's own default situation ("world\\default.sit"), loaded anew.
inline void flyDefaultSituation() {
    situation->resetWorld(true);
    situation->loadSituationFile("default", nullptr);
}

// The globe's refresh loads the navigation data around the eye (the program's world loads it
// around the user's vehicle).
class CEyeNavigationArea : public CTerrainWorld {
public:
    void loadNavigationArea(const SPosition& eye) override {
        if (gDBCache) gDBCache->loadAround(eye);
    }
};

// The program's default situation with the navigation data loaded around the eye.
inline void flyDefaultSituationWithNavigation() {
    CEyeNavigationArea area;
    const ScopedSeam<CTerrainWorld> seam(setTerrainWorld, &area);
    flyDefaultSituation();
}

// The situation's first object of class T, or null.
template <class T>
T* findWorldObject() {
    CWorldObjectIter walker(situation->allObjects);
    while (CWorldObject* object = walker.getItem(true))
        if (auto* found = dynamic_cast<T*>(object)) return found;
    return nullptr;
}

class ProgramDataFlight : public ::testing::Test {
protected:
    explicit ProgramDataFlight(std::initializer_list<const char*> folders) : folders_(folders) {}

    void SetUp() override {
        copyProgramFolders(folders_);
        placeStarCatalogue();
        installRegistrations();
        startSituation();
        ASSERT_NE(situation, nullptr);
    }
    void TearDown() override { stopTestSituation(); }

    ScopedTempCurrentFolder folder_;
    ScopedKeyManager keys_;
    ScopedJoystickManager joysticks_;

private:
    std::vector<const char*> folders_;
};

// The program's default flight, with the vehicles' part makers installed.
class DefaultFlightWithParts : public ProgramDataFlight {
protected:
    DefaultFlightWithParts() : ProgramDataFlight({"world", "models", "art", "database", "UI"}) {}
    void SetUp() override {
        installVehicleParts();
        ProgramDataFlight::SetUp();
        flyDefaultSituation();
        ASSERT_NE(userVehicle(), nullptr);
    }
    void TearDown() override {
        ProgramDataFlight::TearDown();
        removeVehicleParts();
    }
};
