// The trainer's GPS airport remarks on the program's own data: a saved flight keeps them.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "app/partmakers.h"
#include "app/startup.h"
#include "app/testing/program_data_testing.h"
#include "core/radio/vehicleradios.h"
#include "core/sim/situation.h"
#include "core/sim/vehicle.h"
#include "support/tag.h"
#include "ui/gps/kln89gps.h"

namespace {

// Stores a remark for XZKR on the user's GPS receiver, saves the flight, resets the world, loads
// the save and looks the remark up again. The part makers go in before the base set-up and come
// out after its tear-down, so they are there for the whole flight.
class SavedFlightRemarks : public ProgramDataFlight {
protected:
    SavedFlightRemarks() : ProgramDataFlight({"world", "models", "art"}) {}
    void SetUp() override {
        installVehicleParts();
        ProgramDataFlight::SetUp();
    }
    void TearDown() override {
        ProgramDataFlight::TearDown();
        removeVehicleParts();
    }

    // Null when the first "gpsr" unit is of another class, so callers assert on the result.
    static CKLN89GPSRadio* userReceiver() {
        return dynamic_cast<CKLN89GPSRadio*>(findRadioSubsystem(userVehicle(), makeTag("gpsr"), 1));
    }
};

TEST_F(SavedFlightRemarks, RemarksOfTheAirportPageSurviveASaveAndReload) {
    flyDefaultSituation();
    CKLN89GPSRadio* gps = userReceiver();
    ASSERT_NE(gps, nullptr);
    storeRemark(gps->aptPage.remarkList, "XZKR", {"RIDGE WINDS", "", "NO FUEL"});
    situation->saveSituation("remarks");
    // A file that failed to open would read as an empty string, and the search below would then
    // fail.
    std::ifstream in("world/remarks.sit", std::ios::binary);
    const std::string saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(saved.find("<bk89> -- APT Page Remark List --"), std::string::npos);

    situation->resetWorld(true);
    situation->loadSituationFile("remarks", nullptr);
    // Looked up afresh, since the earlier pointer belongs to the flight before the reset.
    gps = userReceiver();
    ASSERT_NE(gps, nullptr);
    const CRemarkData* entry = findRemark(gps->aptPage.remarkList, "XZKR");
    ASSERT_NE(entry, nullptr);
    EXPECT_STREQ(entry->lines[0].text(), "RIDGE WINDS");
    // The blank second line is not kept: of the three given, the third comes back at index 1.
    EXPECT_STREQ(entry->lines[1].text(), "NO FUEL");
    EXPECT_EQ(gps->aptPage.remarkList.count(), 1u);
}

}  // namespace
