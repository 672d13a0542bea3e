/*
 * Tests the click area's reading, hit testing, frame stepping, drawing, copying and cursor
 * handling. Tests that need art create a ScopedCockpitWorld first, then write the knob and cursor
 * files, and only then read a description, because reading is what turns the names into shared
 * art. The geometry tests need no world and work on plain areas, mostly through tables of cases
 * with the expected result beside the input.
 */
#include "cockpit/framework/clickarea.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "cockpit/framework/testing/cockpit_world.h"
#include "core/input/cursor.h"
#include "core/input/mouse.h"
#include "engine/bitmapmanager.h"
#include "engine/framebuffer.h"
#include "engine/packedbitmap.h"
#include "engine/testing/draw_state.h"
#include "engine/testing/pbm_files.h"

namespace {

// A three-frame knob of 2 x 2 pixels, frames of indices 1, 2 and 3, and a hand cursor.
void writeKnobArt() {
    // Frame n is filled with index n + 1, so the colour of a drawn pixel tells which frame was
    // chosen.
    pbmfiles::writePbg("art/knob.pbg", {pbmfiles::solid(2, 2, 1), pbmfiles::solid(2, 2, 2), pbmfiles::solid(2, 2, 3)});
    std::filesystem::create_directories("data");
    std::ofstream("data/hand.csr") << "<bgno>\n<hots>\n1\n2\n<endo>\n";
}

// The rectangle reads left, top, right, bottom, so the area covers columns 10 to 20 and rows 5 to
// 9; the offset of 3, 4 is kept apart from it.
const char* const kKnobArea =
    "<bgno>\n<rect>\n10\n5\n20\n9\n<offs>\n3\n4\n<bmap>\nknob.pbg\n<curs>\nhand.csr\n"
    "<help>\nMixture\n<endo>\n";

TEST(ClickArea, ReadsItsDescriptionAndSharesItsArtByName) {
    ScopedCockpitWorld world;
    writeKnobArt();
    CClickArea area("ca01"), other("ca02");
    readPanelObject(area, kKnobArea);
    // The set's name is in capitals here and in small letters in the first area; both must lead to
    // the same set.
    readPanelObject(other, "<bgno>\n<bmap>\nKNOB.PBG\n<curs>\nhand.csr\n<endo>\n");

    EXPECT_STREQ(area.name, "ca01");
    EXPECT_EQ(std::vector<int>({area.left, area.top, area.right, area.bottom, area.offsetX, area.offsetY}),
              std::vector<int>({10, 5, 20, 9, 3, 4}));
    ASSERT_NE(area.bitmapSet, nullptr);
    EXPECT_EQ(area.frameCount(), 3);
    EXPECT_EQ(other.bitmapSet, area.bitmapSet);  // one set however the name is written
    EXPECT_EQ(packedBitmapManager->sets.count(), 1u);
    ASSERT_NE(area.cursor, nullptr);
    EXPECT_EQ(area.cursor->hotY, 2);
    EXPECT_EQ(other.cursor, area.cursor);

    // The text starts with a known value, so a showHelp that answers 0 but still writes to its
    // output would be caught.
    StringSB help("untouched");
    EXPECT_EQ(other.showHelp(help), 0);
    EXPECT_STREQ(help.text(), "untouched");
    EXPECT_EQ(area.showHelp(help), 1);
    EXPECT_STREQ(help.text(), "Mixture");
}

TEST(ClickArea, TheRectangleHoldsItsEdgesAndMovesWithTheOffset) {
    // The rectangle is 10..20 by 0..9 and its middle row is (0 + 9) / 2 = 4, so row 4 is in the
    // upper half and row 5 is not. An offset of 5, 2 moves it to 15..25 by 2..11 with the middle
    // row at 6.
    const struct {
        int offsetX, offsetY, x, y, inside, upperHalf;
    } cases[] = {
        {0, 0, 20, 0, 1, 1}, {0, 0, 21, 0, 0, 0}, {0, 0, 10, 9, 1, 0},  {0, 0, 9, 4, 0, 0},
        {0, 0, 15, 4, 1, 1}, {0, 0, 15, 5, 1, 0}, {0, 0, 15, 10, 0, 0}, {5, 2, 25, 6, 1, 1},
        {5, 2, 26, 6, 0, 0}, {5, 2, 14, 6, 0, 0}, {5, 2, 15, 1, 0, 0},  {5, 2, 15, 11, 1, 0},
    };
    for (const auto& c : cases) {
        CClickArea area;
        area.setRect(10, 0, 20, 9);
        area.setOffset(c.offsetX, c.offsetY);
        EXPECT_EQ(area.contains(c.x, c.y), c.inside) << c.offsetX << " " << c.x << "," << c.y;
        EXPECT_EQ(area.containsUpperHalf(c.x, c.y), c.upperHalf) << c.offsetX << " " << c.x << "," << c.y;
    }
}

// A file's rectangle and offset are summed with the owner's place: each is cut to the panel
// range, so the sums stay inside the int range.
TEST(ClickArea, APlaceFromTheFileIsCutToThePanelRange) {
    CClickArea area;
    readPanelObject(
        area, "<bgno>\n<rect>\n-2147483648\n2147483647\n2147483647\n-7\n<offs>\n2147483647\n-2147483648\n<endo>\n");
    EXPECT_EQ(std::vector<int>({area.left, area.top, area.right, area.bottom, area.offsetX, area.offsetY}),
              std::vector<int>({-(1 << 20), 1 << 20, 1 << 20, -7, 1 << 20, -(1 << 20)}));
    // The left edge lands at -(1 << 20) + (1 << 20) = 0 and the right at 2 << 20, so x is on the
    // edge. The top lands at 2 << 20, far below row 0, so the row decides the answer.
    area.setOffset(1 << 20, 1 << 20);
    EXPECT_EQ(area.contains(2 << 20, 0), 0);
}

TEST(ClickArea, FramesStepAndWrapWithinTheSet) {
    ScopedCockpitWorld world;
    writeKnobArt();
    CClickArea area;
    readPanelObject(area, kKnobArea);
    // setFrame answers the size of the set and not the frame chosen, hence 3 for frame 2.
    EXPECT_EQ(area.setFrame(2), 3);
    EXPECT_EQ(area.frame, 2);
    // Frame 7 is outside the three frames, so frame 0 is selected, and the count is answered as
    // before.
    EXPECT_EQ(area.setFrame(7), 3);
    EXPECT_EQ(area.frame, 0);
    // Stepping back from frame 0 wraps to the last frame, 2. previousFrame answers that frame,
    // while nextFrame below wraps from 2 to 0 and answers the count.
    EXPECT_EQ(area.previousFrame(), 2);
    EXPECT_EQ(area.frame, 2);
    EXPECT_EQ(area.nextFrame(), 3);
    EXPECT_EQ(area.frame, 0);
    area.setFrame(-1);
    EXPECT_EQ(area.frame, 0);

    // An area without a set answers 0 everywhere and its frame stays where it was.
    CClickArea bare;
    bare.frame = 0;
    EXPECT_EQ(bare.setFrame(1), 0);
    EXPECT_EQ(bare.nextFrame(), 0);
    EXPECT_EQ(bare.previousFrame(), 0);
    EXPECT_EQ(bare.frame, 0);
    EXPECT_EQ(bare.drawFrame(0, 0, -1), 0);
}

// The frame goes at the caller's point plus the rectangle's corner; the offset is the
// caller's business.
TEST(ClickArea, DrawsTheChosenFrameAtTheGivenPoint) {
    ScopedCockpitWorld world;
    writeKnobArt();
    ScopedDrawState state;
    CClickArea area;
    readPanelObject(area, kKnobArea);
    area.setFrame(1);
    // A negative n draws the current frame, 1, which holds index 2. The negative points still land
    // on the frame: -8 + 10 = 2 across and 1 + 5 = 6 down.
    const struct {
        int n, x, y;
        std::uint32_t index;
    } cases[] = {{-1, 0, 0, 2}, {2, -8, 1, 3}, {0, -5, -3, 1}};
    for (const auto& c : cases) {
        // A fresh frame per case keeps the pixels of the previous case out of the list.
        MappedFrame frame(32, 32, 8);
        setClipWindow(0, 0, 31, 31);
        EXPECT_EQ(area.drawFrame(c.x, c.y, c.n), 1);
        std::vector<std::pair<int, int>> lit;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                if (frame.pixel(x, y)) {
                    lit.emplace_back(x, y);
                    EXPECT_EQ(frame.pixel(x, y), c.index) << c.n;
                }
        const int x0 = c.x + 10, y0 = c.y + 5;
        // The pixels were gathered row by row, so the expected four are listed in that order. Had
        // the area's offset of 3, 4 been added, all four would be displaced.
        EXPECT_EQ(lit, (std::vector<std::pair<int, int>>{{x0, y0}, {x0 + 1, y0}, {x0, y0 + 1}, {x0 + 1, y0 + 1}}))
            << c.n;
    }
}

TEST(ClickArea, RelativePositionOnlyInsideAndZeroAcrossNoSpan) {
    const struct {
        int left, top, right, bottom, x, y;
        float fx, fy;
    } cases[] = {
        {10, 0, 20, 10, 20, 5, 0.5f, 0.5f},    // offset (5, 0): x 20 is 5 of 10 across
        {10, 0, 20, 10, 15, 0, 0.0f, 0.0f},    // the corner
        {10, 0, 20, 10, 14, 5, -1.0f, -1.0f},  // outside: untouched
        {10, 0, 10, 10, 15, 10, 0.0f, 1.0f},   // one column wide
        {10, 4, 20, 4, 25, 4, 1.0f, 0.0f},     // one row high
    };
    for (const auto& c : cases) {
        CClickArea area;
        area.setRect(c.left, c.top, c.right, c.bottom);
        area.setOffset(5, 0);
        // Both outputs start at -1, a value no inside point gives, so an untouched output can be
        // told from a computed 0.
        float fx = -1.0f, fy = -1.0f;
        area.relativePosition(c.x, c.y, fx, fy);
        EXPECT_EQ(fx, c.fx) << c.x << "," << c.y;
        EXPECT_EQ(fy, c.fy) << c.x << "," << c.y;
    }
}

TEST(ClickArea, XFromCenterMeasuresFromTheCentreWhereTheOffsetPutsIt) {
    const struct {
        int offsetX, x, expected;
    } cases[] = {
        {0, 15, 0},      // rectangle 10..20: the centre is 15
        {100, 115, 0},   // moved with its gauge: the centre is at 115
        {100, 200, 85},  // 85 pixels right of it
        {100, 75, -40},  // 40 left
    };
    for (const auto& c : cases) {
        CClickArea area;
        area.setRect(10, 0, 20, 10);
        area.setOffset(c.offsetX, 0);
        EXPECT_EQ(area.xFromCenter(c.x), c.expected) << c.offsetX << "," << c.x;
    }
    // The distance from this centre to the smallest x is far below the int range; the result must
    // stop at INT32_MIN and not wrap around.
    CClickArea huge;
    huge.setRect(INT32_MAX, 0, INT32_MAX, 0);
    huge.setOffset(INT32_MAX, 0);
    EXPECT_EQ(huge.xFromCenter(INT32_MIN), INT32_MIN);
}

TEST(ClickArea, PanelPlacesFarOutsideTheScreenStayComparable) {
    CClickArea area;
    // Left and right are equal here and bottom lies above top, so the area is empty; the cut must
    // keep the order of the edges so that no point is inside.
    readPanelObject(area, "<bgno>\n<rect>\n2147483647\n0\n2147483647\n-2147483648\n<offs>\n20\n2147483647\n<endo>\n");
    EXPECT_EQ(area.contains(0, 0), 0);
    EXPECT_EQ(area.containsUpperHalf(0, 0), 0);
    EXPECT_LT(area.left, 1 << 30);
    EXPECT_GT(area.bottom, -(1 << 30));
}

TEST(ClickArea, CopyTakesTheSharedArtAndAssignmentFindsItAgainByName) {
    ScopedCockpitWorld world;
    writeKnobArt();
    CClickArea source("src_");
    readPanelObject(source, kKnobArea);
    source.setFrame(2);
    source.setUserValue1(11);
    source.setUserValue2(12);
    CPackedBitmapSet elsewhere;
    // The pointer and the name now disagree, which separates the two operations: copy takes the
    // pointer, assignment looks the name up again.
    source.bitmapSet = &elsewhere;  // not the one its name gives

    CClickArea copied("cpy_");
    copied.copy(source);
    EXPECT_STREQ(copied.name, "cpy_");
    EXPECT_EQ(copied.bitmapSet, &elsewhere);
    EXPECT_EQ(copied.cursor, source.cursor);
    // The source has frame 2 and user values 11 and 12; copy brings over the rectangle and the
    // offset but leaves those three at 0.
    EXPECT_EQ(std::vector<int>({copied.right, copied.offsetY, copied.frame, copied.userValue1, copied.userValue2}),
              std::vector<int>({20, 4, 0, 0, 0}));
    EXPECT_STREQ(copied.helpText.text(), "Mixture");

    CClickArea assigned("asg_");
    assigned = source;
    EXPECT_STREQ(assigned.name, "asg_");
    EXPECT_EQ(assigned.bitmapSet, packedBitmapManager->getBitmapSet("knob.pbg"));
    EXPECT_EQ(assigned.cursor, source.cursor);
    EXPECT_EQ(
        std::vector<int>({assigned.right, assigned.offsetY, assigned.frame, assigned.userValue1, assigned.userValue2}),
        std::vector<int>({20, 4, 2, 11, 12}));
}

TEST(ClickArea, ItsCursorGoesToTheMouseUnlessAnotherHoldsTheCapture) {
    ScopedCockpitWorld world;
    writeKnobArt();
    CClickArea area, bare;
    readPanelObject(area, kKnobArea);
    CEventHandler owner, other;

    // The current cursor is shared by all areas, so it is cleared before a step to make the change
    // by that step visible.
    CMouseInputDevice::currentCursor = nullptr;
    EXPECT_EQ(bare.applyCursor(), 0);
    EXPECT_EQ(bare.setCursor(&owner), 0);
    EXPECT_EQ(area.applyCursor(), 1);
    EXPECT_EQ(CMouseInputDevice::currentCursor, area.cursor);

    CMouseInputDevice::currentCursor = nullptr;
    world.world().captureTarget = &other;
    // The answer is still 1, because the area has a cursor; the capture held by another handler
    // only stops it from reaching the mouse.
    EXPECT_EQ(area.setCursor(&owner), 1);
    EXPECT_EQ(CMouseInputDevice::currentCursor, nullptr);
    world.world().captureTarget = &owner;
    EXPECT_EQ(area.setCursor(&owner), 1);
    EXPECT_EQ(CMouseInputDevice::currentCursor, area.cursor);
    // The capture points at a local handler that is destroyed before the world is, so it is
    // released here.
    world.world().captureTarget = nullptr;
}

}  // namespace
