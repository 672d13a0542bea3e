// The search for a window of a class and identifier through nested containers.
#include "ui/toolkit/windowsearch.h"

#include <gtest/gtest.h>

#include "support/tag.h"
#include "ui/toolkit/floating.h"
#include "ui/toolkit/testing/ui_frame.h"

namespace {

TEST(WindowSearch, FindsTheFirstWindowOfTheClassAndIdentifierDepthFirst) {
    ScopedUiFrame frame{320, 240};
    CContainer root;
    // Each child joins in front of those before it: the list is decoy, outer (holding
    // nested), later. The decoy has the identifier but is not a window.
    auto* later = new CFloatingWindow(0, 0, 60, 60, makeTag("mapw"));
    later->addTo(&root, makeTag("mapw"));
    auto* outer = new CFloatingWindow(0, 0, 100, 100, makeTag("outr"));
    outer->addTo(&root, makeTag("outr"));
    auto* nested = new CFloatingWindow(10, 10, 50, 50, makeTag("mapw"));
    nested->addTo(outer, makeTag("mapw"));
    auto* decoy = new CComponent;
    decoy->addTo(&root, makeTag("mapw"));
    ASSERT_EQ(root.childAt(0), decoy);

    EXPECT_EQ(findWindowIn<CFloatingWindow>(&root, makeTag("mapw")), nested);
    EXPECT_EQ(findWindowIn<CFloatingWindow>(&root, makeTag("outr")), outer);
    EXPECT_EQ(findWindowIn<CFloatingWindow>(&root, makeTag("vect")), nullptr);
    EXPECT_EQ(findZylWindowIn(&root, makeTag("mapw")), nullptr);
    EXPECT_EQ(findWindowIn<CFloatingWindow>(nullptr, makeTag("mapw")), nullptr);
}

}  // namespace
