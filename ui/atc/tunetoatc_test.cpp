#include "ui/atc/tunetoatc.h"

#include <gtest/gtest.h>

#include "core/navdb/comm.h"

namespace {

TEST(TuneToATCMenu, EachLineGivesItsServiceAndTheGroundMenuHasSix) {
    const std::uint32_t airborne[] = {1, 16, 64, 8, 128, 32, 512};
    const std::uint32_t ground[] = {2, 4, 1, 128, 32, 512};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(CTuneToATC::serviceOfChoice(true, i + 1), airborne[i]) << i + 1;
    for (int i = 0; i < 6; ++i) EXPECT_EQ(CTuneToATC::serviceOfChoice(false, i + 1), ground[i]) << i + 1;
    for (int bad : {0, 7, 8, -2}) EXPECT_EQ(CTuneToATC::serviceOfChoice(false, bad), 0u) << bad;
    for (int bad : {0, 8}) EXPECT_EQ(CTuneToATC::serviceOfChoice(true, bad), 0u) << bad;
}

TEST(TuneToATCMenu, GroundChoiceSevenIsRefusedAndLeavesTheMenuOpen) {
    CTuneToATC tune(nullptr, 1);
    EXPECT_EQ(tune.takeChoice(7), 0);
    EXPECT_EQ(tune.step, 0);
    EXPECT_EQ(tune.finished, 0);
    tune.airborne = 1;
    EXPECT_EQ(tune.takeChoice(7), 1);
    EXPECT_EQ(tune.chosenService, 512u) << "multicom in the air";
    EXPECT_EQ(tune.step, 1);
}

TEST(TuneToATCMenu, FacilitiesArePickedByLineAndCancelGoesBackReleasingThem) {
    CTuneToATC tune(nullptr, 1);
    ASSERT_EQ(tune.takeChoice(2), 1);
    EXPECT_EQ(tune.chosenService, 4u);
    auto* a = new CComm;
    auto* b = new CComm;
    b->retain();  // ours, to see the dialogue give its reference back
    tune.facilities = {a, b};
    EXPECT_EQ(tune.takeChoice(3), 0) << "no third facility";
    EXPECT_EQ(tune.takeChoice(2), 1);
    EXPECT_EQ(tune.chosenComm, b);
    EXPECT_EQ(tune.step, 2);
    tune.step = 1;
    EXPECT_EQ(tune.takeChoice(-1), 1);
    EXPECT_EQ(tune.step, 0);
    EXPECT_TRUE(tune.facilities.empty());
    EXPECT_EQ(tune.chosenComm, nullptr);
    b->release();
}

TEST(TuneToATCMenu, CancelInTheMenuOrAnyAnswerToNoneFoundEnds) {
    CTuneToATC menu(nullptr, 1);
    EXPECT_EQ(menu.takeChoice(-1), 1);
    EXPECT_EQ(menu.finished, 1);
    CTuneToATC none(nullptr, 1);
    ASSERT_EQ(none.takeChoice(1), 1);
    EXPECT_EQ(none.takeChoice(5), 1);
    EXPECT_EQ(none.finished, 1);
}

}  // namespace
