/*
 * Opens the about window, lays another window over it and opens it again, to see the first object
 * returned and moved back to the front of the desktop. The lookup goes by id, so once the test
 * changes that id the next call builds a second window.
 */
#include "ui/windows/about.h"

#include <gtest/gtest.h>


#include "core/sim/testing/object_testing.h"
#include "support/stringsb.h"
#include "support/tag.h"
#include "ui/toolkit/testing/ui_frame.h"
#include "ui/windows/testing/source_data.h"
#include "ui/toolkit/windowsearch.h"
#include "ui/windows/versiontext.h"

namespace {

class AboutTest : public ::testing::Test {
protected:
    // Both members exist before this body runs, folder_ first, so the copying happens after they
    // are set up.
    AboutTest() {
        copySourceData({"UI", "art"});
    }
    ScopedTempCurrentFolder folder_;
    ScopedDesktop screen_{640, 480};
};

TEST_F(AboutTest, ASecondAboutRaisesTheOpenWindowWhichShowsTheVersion) {
    CUIAbout* first = openAboutWindow();
    EXPECT_EQ(first->id, makeTag("abot"));
    auto* other = new CZylWindow(static_cast<const char*>(nullptr));
    EXPECT_EQ(desktop->childAt(0), static_cast<CComponent*>(other)) << "a later window lies in front";
    EXPECT_EQ(openAboutWindow(), first);
    EXPECT_EQ(desktop->childAt(0), static_cast<CComponent*>(first)) << "and the about window comes forward";
    StringSB version;
    EXPECT_EQ(textOf(first->findById(makeTag("vers"))), versionText(version).text());
    // A window of another id is not the about window.
    first->setId(makeTag("?win"));
    CUIAbout* second = openAboutWindow();
    EXPECT_NE(second, first);
    delete second;
    delete other;
    delete first;
}

}  // namespace
