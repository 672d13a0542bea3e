/*
 * Opens the dialog on four local ints and ends it once by each button, checking what reaches the
 * ints. The dialog writes through the pointers in values, so results are read from the fixture
 * itself.
 */
#include "ui/windows/cockpitoptions.h"

#include <gtest/gtest.h>


#include "core/sim/testing/object_testing.h"
#include "support/safeptr.h"
#include "support/tag.h"
#include "ui/toolkit/notices.h"
#include "ui/toolkit/testing/ui_frame.h"
#include "ui/windows/testing/source_data.h"

namespace {

class CockpitOptionsTest : public ::testing::Test {
protected:
    CockpitOptionsTest() {
        copySourceData({"UI"});
    }
    // The dialog as a click on the button would end it.
    static void end(CUICockpit* dialog, const char* button) {
        dialog->eventNotice(dialog->findById(makeTag(button)), kNoticeAction, 0);
    }

    int gauges = 1, scrolling = 1, stretch = 0, fullWidth = 0;
    // Must follow the four ints, whose addresses it takes.
    SCockpitOptionValues values{&gauges, &scrolling, &stretch, &fullWidth};
    ScopedTempCurrentFolder folder_;
    ScopedDesktop screen_{640, 480};
};

TEST_F(CockpitOptionsTest, TheDialogShowsTheSettingsAndOnlyOKStoresThem) {
    struct Case {
        const char* button;
        // The values expected afterwards: cancelling keeps 0 and 1, confirming stores the edited 1
        // and 0.
        int fullWidth, gauges;
    } cases[] = {{"canc", 0, 1}, {"butn", 1, 0}};
    for (const Case& c : cases) {
        // Both edited settings start afresh, so no case depends on the one before.
        gauges = 1;
        fullWidth = 0;
        auto* dialog = new CUICockpit(values);
        // Turns null when the dialog is deleted, so its end can be checked without touching it.
        SafePtr<CComponent> alive(dialog);
        EXPECT_EQ(dialog->getChildValue(makeTag("gaug")), 1);
        EXPECT_EQ(dialog->getChildValue(makeTag("scrl")), 1);
        EXPECT_EQ(dialog->getChildValue(makeTag("strt")), 0);
        EXPECT_EQ(dialog->getChildValue(makeTag("full")), 0);
        dialog->setChildValue(makeTag("full"), 1);
        dialog->setChildValue(makeTag("gaug"), 0);
        end(dialog, c.button);
        EXPECT_FALSE(alive) << "the dialog ends either way";
        EXPECT_EQ(fullWidth, c.fullWidth) << c.button;
        EXPECT_EQ(gauges, c.gauges) << c.button;
        EXPECT_EQ(scrolling, 1);
        EXPECT_EQ(stretch, 0);
    }
}

}  // namespace
