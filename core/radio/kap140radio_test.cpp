/*
 * Checks the head's starting values, its toggle, the text of the four lateral modes and what a
 * clone takes over, with no owner vehicle.
 */
#include "core/radio/kap140radio.h"

#include <gtest/gtest.h>

#include <memory>

#include "support/stringsb.h"

namespace {

TEST(KAP140Radio, StartsInHeadingDisengagedAndTogglesItsState) {
    CBKKAP140Radio radio;
    EXPECT_EQ(radio.lateralModeValue(), 1);
    StringSB text;
    radio.lateralModeText(text);
    EXPECT_STREQ(text.text(), "HDG");
    EXPECT_EQ(radio.kind(), 0u);
    // toggleEngaged returns the new state, 1 - 0 = 1 and then 1 - 1 = 0, so two calls lead back to
    // the start.
    EXPECT_EQ(radio.toggleEngaged(), 1);
    EXPECT_EQ(radio.toggleEngaged(), 0);
    EXPECT_EQ(radio.engagedValue(), 0);
}

TEST(KAP140Radio, EachLateralModeNamesItselfAndACloneKeepsModeAndState) {
    const struct {
        void (CBKKAP140Radio::*select)();
        int mode;
        const char* text;
    } cases[] = {{&CBKKAP140Radio::selectNav, 2, "NAV"},
                 {&CBKKAP140Radio::selectApproach, 3, "APR"},
                 {&CBKKAP140Radio::selectReverse, 4, "REV"},
                 {&CBKKAP140Radio::selectHeading, 1, "HDG"}};
    for (const auto& c : cases) {
        CBKKAP140Radio radio;
        (radio.*c.select)();
        radio.toggleEngaged();
        std::unique_ptr<CBKKAP140Radio> copy(radio.clone());
        // The text starts with other content so that a mode without a name would show up as a
        // mismatch.
        StringSB text("unchanged");
        copy->lateralModeText(text);
        EXPECT_EQ(copy->lateralModeValue(), c.mode);
        EXPECT_STREQ(text.text(), c.text);
        EXPECT_EQ(copy->engagedValue(), 1);
    }
}

}  // namespace
