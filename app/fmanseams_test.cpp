// The aircraft files the pod file manager packs, from the program's own trainer.
#include "app/fmanseams.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "app/partmakers.h"
#include "app/testing/program_data_testing.h"

namespace {

class AircraftFiles : public ProgramDataFlight {
protected:
    AircraftFiles() : ProgramDataFlight({"world", "models", "art", "database", "UI"}) {}
    void SetUp() override {
        installVehicleParts();
        ProgramDataFlight::SetUp();
        flyDefaultSituation();
    }
    void TearDown() override {
        ProgramDataFlight::TearDown();
        removeVehicleParts();
    }
};

bool holds(const std::vector<std::string>& files, const std::string& name) {
    return std::any_of(files.begin(), files.end(), [&](std::string f) {
        for (char& c : f) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return f.find(name) != std::string::npos;
    });
}

TEST_F(AircraftFiles, TheTrainerListsItsDescriptionAndModelFiles) {
    std::vector<std::string> files;
    ASSERT_TRUE(listAircraftFiles("world\\zylhawk.nfo", files));
    EXPECT_TRUE(holds(files, "ZYLHAWK.NFO"));
    EXPECT_TRUE(holds(files, "ZYLHAWK.AMP"));
    std::vector<std::string> none;
    EXPECT_FALSE(listAircraftFiles("world\\missing.nfo", none));
    EXPECT_TRUE(none.empty());
}

}  // namespace
