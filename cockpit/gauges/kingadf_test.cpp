/*
 * Checks key entry and knob timing on a head whose radio starts at 350, shown with a leading
 * blank.
 */
#include "cockpit/gauges/kingadf.h"

#include <gtest/gtest.h>

#include "cockpit/gauges/testing/king_heads.h"

using namespace kingtesting;

TEST(KR87Head, TypingSkipsTheLeadingBlankAndTheSelectionFollows) {
    ScopedCockpitWorld world;
    KingAdfRig rig;
    ASSERT_EQ(rig.leftText(), " 350");
    rig.head.startHold();
    EXPECT_EQ(rig.head.entryPosition, 2);
    EXPECT_EQ(rig.head.selectedLeftDigit(), 1);
    // Each row holds the place after its digit: 3 fills the hundreds and moves on to position 1,
    // and 0 fills the units and wraps to position 2, past the blank.
    const struct { int digit, position, selected; } typed[] = {{3, 1, 2}, {5, 0, 3}, {0, 2, 1}};
    for (const auto& t : typed) {
        rig.head.typeDigit(t.digit);
        EXPECT_EQ(rig.head.entryPosition, t.position) << t.digit;
        EXPECT_EQ(rig.head.selectedLeftDigit(), t.selected) << t.digit;
    }
    EXPECT_EQ(rig.leftText(), " 350");
}

TEST(KR87Head, OnlyDigitKeysTypeAndKeysWithoutASelectionChangeNothing) {
    ScopedCockpitWorld world;
    KingAdfRig rig;
    rig.head.startHold();
    for (int notADigit : {'a' - '0', -1, 10, ' ' - '0'}) rig.head.typeDigit(notADigit);
    EXPECT_EQ(rig.head.entryPosition, 2);
    EXPECT_EQ(rig.head.selectedLeftDigit(), 1);
    EXPECT_EQ(rig.leftText(), " 350");
    // With the selection wiped, selectedLeftDigit() is -1 and the step keys have no digit to
    // change.
    std::memset(rig.head.leftStates, 0, sizeof rig.head.leftStates);
    rig.head.onIncreaseKey();
    rig.head.onDecreaseKey();
    EXPECT_EQ(rig.leftText(), " 350");
}

TEST(KR87Head, DigitKnobStepsAtThePressThenEveryFiveSixteenths) {
    ScopedCockpitWorld world;
    KingFrameStep step(4096);
    KingAdfRig rig;
    placeKingArea(rig.head, 2);
    ASSERT_TRUE(rig.head.mouseDown(kingAreaX(2), 5, 2, nullptr));
    rig.head.mouseDrag(kingAreaX(2), 5, 2);
    EXPECT_EQ(rig.leftText(), " 450");
    // After the step knobRepeat is 20480; five drags of 4096 bring it to exactly 0, which still
    // waits, and the sixth goes below and steps.
    for (int i = 0; i < 5; ++i) rig.head.mouseDrag(kingAreaX(2), 5, 2);
    EXPECT_EQ(rig.leftText(), " 450");
    rig.head.mouseDrag(kingAreaX(2), 5, 2);
    EXPECT_EQ(rig.leftText(), " 550");
}
