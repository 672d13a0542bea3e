// The trainer's hour meters through the program's systems: kept in its history file when the
// flight ends and read back into the next flight's trainer.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/testing/program_data_testing.h"
#include "core/sim/situation.h"
#include "core/sim/vehicle.h"
#include "support/tag.h"

namespace {

using TrainerHistory = DefaultFlightWithParts;

TEST_F(TrainerHistory, TheHourMetersSurviveARestartOfTheFlight) {
    auto* trainer = dynamic_cast<CVehicle*>(situation->getUserVehicle());
    ASSERT_NE(trainer, nullptr);
    ASSERT_NE(trainer->findSubsystem(makeTag("hobs")), nullptr);
    EXPECT_GE(trainer->getHobbs(), 0.0);
    EXPECT_GE(trainer->getTach(), 0.0);
    trainer->setHobbs(12.5);
    trainer->setTach(3.25);
    const std::string file = std::string("AIRCRAFT/") + trainer->historyFileName().text();

    flyDefaultSituation();  // the old trainer writes its history as it goes
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("<HOBS>"), std::string::npos) << text.str();
    EXPECT_LT(text.str().find("<TAKT>"), text.str().find("<REPR>")) << text.str();
    auto* next = dynamic_cast<CVehicle*>(situation->getUserVehicle());
    ASSERT_NE(next, nullptr);
    EXPECT_DOUBLE_EQ(next->getHobbs(), 12.5);
    EXPECT_DOUBLE_EQ(next->getTach(), 3.25);
}

}  // namespace
