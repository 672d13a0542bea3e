/*
 * Checks the list from outside: by its public calls, by presses and releases sent at screen
 * positions, and by pixels read back after a draw. The fixture's tests share a list of three
 * 12-pixel rows inside a container whose recorder gathers the reported choices, and a clock moved
 * by hand decides which clicks are close together. The plain tests build a list per case, while
 * the theme tests load a theme before making the list, because its colours and borders come from
 * there. Where a table of cases runs on one list, the loop first resets what the case before left
 * behind, such as the selection, the record or the scroll.
 */
#include "ui/toolkit/tablelist.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "core/base/stream.h"
#include "engine/testing/pbm_files.h"
#include "ui/toolkit/scrollbars.h"
#include "ui/toolkit/testing/ui_frame.h"
#include "ui/toolkit/testing/ui_input.h"
#include "ui/toolkit/testing/widget_theme.h"
#include "wincore/testing/window_state.h"

namespace {

// Records the choices the list reports to the container it lies in.
struct TableRecorder : CEventNotice {
    int eventNotice(CComponent*, std::uint32_t event, std::intptr_t data) override {
        // Other events of the container are dropped, so a test can demand an exact count of
        // reported choices.
        if (event == kNoticeSelect || event == kNoticeAction) heard.emplace_back(event, static_cast<int>(data));
        return 1;
    }
    std::vector<std::pair<std::uint32_t, int>> heard;
};

// Three rows under one sharing column, which takes the full 200 pixels, so a press 20 pixels in
// meets a cell at any row's height. Without a top border the rows lie at 0 to 12, 12 to 24 and 24
// to 36; the 24 pixels below them stay free for clicks that hit no row.
class TableListTest : public ::testing::Test {
protected:
    TableListTest() {
        holder_.addTo(nullptr, makeTag("hold"));
        holder_.setSize(320, 200);
        // The recorder listens on the holder, not on the list, so what it hears has gone the way a
        // real window would hear it.
        holder_.addEventNotice(&recorder_);
        list_ = new CTableList;
        list_->addTo(&holder_, makeTag("sits"));
        list_->setPosition(10, 20);
        list_->setSize(200, 60);
        list_->addColumn(-1, nullptr);
        // A height of -1 is a least height, so the rows take the default of 12 that the positions
        // in the tests count on.
        for (int r = 0; r < 3; ++r) {
            list_->addRow(-1);
            list_->setCellText(r, 0, ("row" + std::to_string(r)).c_str());
        }
    }
    // Taken off before the members go, so nothing reported while the holder and its list are torn
    // down reaches the recorder.
    ~TableListTest() override { holder_.removeEventNotice(&recorder_); }

    // A press and release on the list, `after` seconds after the last.
    void press(int localY, double after) {
        // The clock moves only here, ahead of the press, so `after` is exactly the gap between two
        // presses; press and release share one moment.
        clock_.advance(after);
        uitesting::press(list_->absX() + 20, list_->absY() + localY);
        uitesting::release(list_->absX() + 20, list_->absY() + localY);
    }

    // Members are destroyed in reverse order: the holder goes first, while the frame, the clock
    // and the recorder it may still need are alive. Keep it declared after them.
    ScopedUiFrame frame_{320, 200};
    uitesting::ScopedTestClock clock_;
    TableRecorder recorder_;
    CContainer holder_;
    CTableList* list_ = nullptr;  // the holder's child
};

TEST(TableList, AutoColumnsShareTheFreeWidthAboveTheirLeast) {
    struct Case {
        std::vector<int> widths;
        std::vector<int> drawn;
    };
    // In 300 pixels, the first case leaves 300 - 100 = 200 for two columns, 100 each and above
    // both leasts. In the second 100 is left; the least of 150 uses up more than that, so the last
    // column gets its 20 and not a share of 50. In the third 300 - 265 leaves 35, and in the
    // fourth nothing is left, so the least of 10 holds.
    const Case cases[] = {
        {{100, -50, -80}, {100, 100, 100}},
        {{200, -150, -20}, {200, 150, 20}},
        {{-1, 50, 50, 165}, {35, 50, 50, 165}},
        {{400, -10}, {400, 10}},
    };
    for (const Case& c : cases) {
        CTableList list;
        list.setSize(300, 100);
        for (int w : c.widths) list.addColumn(w, nullptr);
        // No call to layoutColumns comes before this: adding a column must leave the drawn widths
        // up to date by itself.
        for (std::size_t i = 0; i < c.drawn.size(); ++i)
            EXPECT_EQ(list.drawnWidth(static_cast<int>(i)), c.drawn[i]) << "column " << i << " of case " << c.widths[0];
    }
}

// A click beside the rows is a choice too: it empties the selection and is reported once with -1.
// So y 37, just below the last row, and y 0, on the upper edge of the first, expect one event and
// no selected row.
TEST_F(TableListTest, AClickSelectsTheRowUnderItAndReportsIt) {
    struct Case {
        int localY;
        int row;
    };
    // Rows hold t < y <= t + 12: the line between two rows belongs to the upper one.
    for (const Case& c : {Case{1, 0}, Case{12, 0}, Case{13, 1}, Case{36, 2}, Case{37, -1}, Case{0, -1}}) {
        recorder_.heard.clear();
        press(c.localY, 10);  // far apart: no double clicks
        EXPECT_EQ(list_->selectedRow(0), c.row) << "y " << c.localY;
        EXPECT_EQ(list_->selectionCount(), c.row < 0 ? 0 : 1) << "y " << c.localY;
        ASSERT_EQ(recorder_.heard.size(), 1u) << "y " << c.localY;
        EXPECT_EQ(recorder_.heard[0], std::make_pair(kNoticeSelect, c.row)) << "y " << c.localY;
    }
}

TEST_F(TableListTest, TwoQuickClicksOnARowAreItsAction) {
    struct Case {
        float gap;
        int secondRowY;
        bool action;
    };
    // The gaps lie on both sides of the half second in kDoubleClickSeconds. The last case is quick
    // enough but lands at y 17, which is row 1, so it stays a plain selection.
    for (const Case& c : {Case{0.4f, 5, true}, Case{0.6f, 5, false}, Case{0.1f, 17, false}}) {
        recorder_.heard.clear();
        list_->clearSelection();
        press(5, 100);
        press(c.secondRowY, c.gap);
        // Only the latest event is compared, because the first click has already reported its own
        // selection.
        const bool acted = recorder_.heard.back() == std::make_pair(kNoticeAction, 0);
        EXPECT_EQ(acted, c.action) << c.gap << " s, y " << c.secondRowY;
        // 5 / 12 gives row 0 and 17 / 12 row 1. The division fits these heights but not a row's
        // last line: y 12 still belongs to row 0.
        EXPECT_EQ(list_->selectedRow(0), c.secondRowY / 12) << "the action keeps the selection";
        press(5, 100);  // the next case starts from a lone click
    }
}

TEST_F(TableListTest, RangeAndAddedSelectionsFollowTheLastSelectedRow) {
    list_->addRow(-1);
    list_->addRow(-1);
    list_->selectRow(3, false, false);
    // The range starts at the last selected row, 3, and runs upwards to 1, so the entries are
    // listed 3, 2, 1 and not by row number. Range alone keeps the selection, although add is
    // false.
    list_->selectRow(1, true, false);
    EXPECT_EQ(list_->selectionCount(), 3);
    const int expected[] = {3, 2, 1};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(list_->selectedRow(i), expected[i]);
    list_->selectRow(4, false, true);
    EXPECT_EQ(list_->selectionCount(), 4) << "adding keeps the others";
    list_->selectRow(0, false, false);
    EXPECT_EQ(list_->selectionCount(), 1);
    // An entry past the end of the selection gives -1, the same as no selection.
    EXPECT_EQ(list_->selectedRow(1), -1);
    // The selection holds pointers to rows, so removing the rows has to empty it as well.
    list_->removeAllRows();
    EXPECT_EQ(list_->selectionCount(), 0);
    // A missing row gives an empty string, never null, so callers can use the result unchecked.
    EXPECT_STREQ(list_->getCellText(0, 0), "");
}

TEST_F(TableListTest, TheSelectedRowIsDrawnHighlightedInsideItsCell) {
    list_->highlightColour = SColour{0, 0, 128};
    list_->selectRow(1, false, false);
    frame_.clear();
    desktop->drawAll();
    const int left = list_->absX(), top = list_->absY();
    // Row 1 covers y 12 to 24, and x 150 lies right of its short text, so this pixel shows the
    // fill alone.
    EXPECT_EQ(frame_.pixel(left + 150, top + 18), kInkNavy) << "the selected row's fill";
    // Without a theme the list has no face of its own.
    EXPECT_EQ(frame_.pixel(left + 150, top + 6), kInkOther) << "another row";
    EXPECT_EQ(frame_.pixel(left + 150, top + 40), kInkOther) << "below the rows";
    // Counts white pixels from x 5, the column's text offset, within the height of row 1. A
    // threshold is used because the exact number depends on the font.
    int ink = 0;
    for (int x = left + 5; x < left + 40; ++x)
        for (int y = top + 12; y < top + 24; ++y) ink += frame_.pixel(x, y) == kInkWhite;
    EXPECT_GT(ink, 5) << "the row's text in the selected colour";
    // The list is 200 wide, so x 200 is the first pixel outside it.
    EXPECT_EQ(frame_.pixel(left + 200, top + 18), kInkOther) << "the highlight stops at the list's edge";
}

// The class of the cell, void for none.
std::type_index cellClass(const CTableList::SCell* cell) {
    // SCell has virtual functions, so typeid gives the class the cell really has, not the
    // pointer's. The null test must come first, since typeid of a dereferenced null pointer
    // throws.
    return cell ? std::type_index(typeid(*cell)) : std::type_index(typeid(void));
}

// The rows' selection in selection order.
std::vector<int> selectionOf(const CTableList& list) {
    std::vector<int> rows;
    for (int i = 0; i < list.selectionCount(); ++i) rows.push_back(list.selectedRow(i));
    return rows;
}

// Column starts show as the one pixel of each highlighted cell left unfilled.
TEST_F(TableListTest, ColumnsDrawAtTheirWidthsFromTheHorizontalOffset) {
    struct Case {
        std::vector<int> widths;
        int scroll;
        std::vector<int> gaps;  // x of the unfilled columns, list-relative
    };
    // Columns of 200, 150 and 20 start at 0, 200 and 350, the last outside the 300 pixels.
    // Scrolled by 70 they start at -70, 130 and 280, so the first gap leaves on the left and the
    // third comes into view. A scroll of 500 is clamped to 70 and must look the same.
    const Case cases[] = {
        {{100, -50, -80}, 0, {0, 100, 200}},
        {{200, -150, -20}, 0, {0, 200}},
        {{200, -150, -20}, 70, {130, 280}},  // 200 + 150 + 20 = 370 in 300: 70 to scroll
        {{200, -150, -20}, 500, {130, 280}},
    };
    for (const Case& c : cases) {
        // The fixture's column goes together with the cells under it, so no row text can disturb
        // the line of pixels read below.
        list_->removeAllColumns();
        list_->setSize(300, 60);
        list_->highlightColour = SColour{0, 0, 128};
        for (int w : c.widths) list_->addColumn(w, nullptr);
        // The bar must exist before the scroll is set, since setting it without a bar does
        // nothing. It takes the bottom of the list, so row 0 stays visible.
        list_->showHorizontalScrollBar(true);
        list_->setHorizontalScroll(c.scroll);
        list_->selectRow(0, false, false);
        frame_.clear();
        desktop->drawAll();
        std::vector<int> gaps;
        for (int x = 0; x < 300; ++x)
            if (frame_.pixel(list_->absX() + x, list_->absY() + 1) != kInkNavy) gaps.push_back(x);
        EXPECT_EQ(gaps, c.gaps) << "first width " << c.widths[1] << ", scrolled " << c.scroll;
        list_->showHorizontalScrollBar(false);
    }
}

TEST_F(TableListTest, ShiftClicksRangeAndAltClicksAdd) {
    constexpr int kShift = 42, kRightShift = 54, kAlt = 56, kRightAlt = 312, kOtherAdd = 340;
    struct Case {
        bool multiple;
        int key;  // held for the second click, 0 for none
        int first, second;
        std::vector<int> selection;
        int reported;  // by the second click
    };
    // Shift ranges only with multiple selection on, while the adding keys work with it off. Shift
    // on a row that is already selected empties the selection and reports -1, whereas Alt on such
    // a row leaves it listed once and reports the row.
    const Case cases[] = {
        {true, kShift, 4, 1, {4, 3, 2, 1}, 1},
        {true, kRightShift, 1, 3, {1, 2, 3}, 3},
        {false, kShift, 4, 1, {1}, 1},  // without multiple selection a plain click
        {true, kShift, 2, 2, {}, -1},   // on a selected row: none
        {false, kAlt, 1, 3, {1, 3}, 3},
        {false, kRightAlt, 3, 0, {3, 0}, 0},
        {false, kOtherAdd, 0, 4, {0, 4}, 4},
        {false, kAlt, 2, 2, {2}, 2},  // a second time: listed once
        {false, 0, 1, 3, {3}, 3},
    };
    for (int r = 3; r < 6; ++r) list_->addRow(-1);
    for (const Case& c : cases) {
        // The first click of a case has to be a plain one, so a key held in one case must not stay
        // down for the next.
        ScopedWindowState keys;
        list_->multipleSelection = c.multiple;
        list_->clearSelection();
        // The middle of the row: row 4, the furthest one used, gives 54 and still lies inside the
        // list's 60 pixels.
        press(c.first * 12 + 6, 10);
        // For key 0 this stores false in entry 0, so nothing is held.
        keyDown[c.key] = c.key != 0;
        recorder_.heard.clear();
        // Ten seconds after the first click, so the cases that hit row 2 twice are not taken for
        // double clicks.
        press(c.second * 12 + 6, 10);
        EXPECT_EQ(selectionOf(*list_), c.selection) << "key " << c.key << ", rows " << c.first << " " << c.second;
        EXPECT_EQ(recorder_.heard, (std::vector<std::pair<std::uint32_t, int>>{{kNoticeSelect, c.reported}}))
            << "key " << c.key << ", rows " << c.first << " " << c.second;
    }
}

TEST_F(TableListTest, ARowChosenAgainIsListedOnce) {
    for (int r = 3; r < 6; ++r) list_->addRow(-1);
    list_->selectRow(2, false, false);
    list_->selectRow(2, false, true);
    EXPECT_EQ(selectionOf(*list_), std::vector<int>({2}));
    list_->selectRow(4, false, true);
    list_->selectRow(1, true, false);  // back over 4, 3 and 2
    // The range passes 4, 3, 2 and 1; 4 and 2 keep their old places in the order, and only 3 and 1
    // are appended.
    EXPECT_EQ(selectionOf(*list_), std::vector<int>({2, 4, 3, 1}));
    list_->removeRows(2, 2);
    // Rows 2 and 3 are removed, and their entries with them. What was row 4 is now index 2 and
    // stays ahead of row 1, because entries follow the row and not the number.
    EXPECT_EQ(selectionOf(*list_), std::vector<int>({2, 1})) << "row 4 is row 2 now";
}

TEST_F(TableListTest, ACellTakesPartsInPlaceKeepingWhatItHeld) {
    pbmfiles::writePbm("art/tick.pbm", pbmfiles::solid(6, 4, kInkNavy));
    list_->addColumn(100, nullptr);
    list_->addColumn(40, nullptr);
    // Setting a text in column 2 makes the row's cells reach that far, which creates a plain cell
    // without parts in column 1 on the way.
    list_->setCellText(0, 2, "right");
    // Both neighbours' addresses are kept here to show later that changing the class of column 1's
    // cell replaces that cell alone. `right` is compared before its own cell takes colours, as
    // that may put a new object in its place.
    const CTableList::SCell* left = list_->cell(0, 0);
    const CTableList::SCell* right = list_->cell(0, 2);
    ASSERT_NE(list_->cell(0, 1), nullptr) << "cells reach the column set";
    EXPECT_EQ(cellClass(list_->cell(0, 1)), typeid(CTableList::SCell)) << "a plain cell";
    list_->setCellText(0, 1, "wind");
    list_->setCellIcon(0, 1, "tick.pbm");
    EXPECT_EQ(cellClass(list_->cell(0, 1)), typeid(CTableList::STextIconCell));
    EXPECT_STREQ(list_->getCellText(0, 1), "wind") << "the icon keeps the text";
    // Text and icon are already there, so adding colours needs the class with all three parts.
    list_->setCellTextColor(0, 1, 1, 2, 3);
    EXPECT_EQ(cellClass(list_->cell(0, 1)), typeid(CTableList::SCustomTextIconCell));
    EXPECT_STREQ(list_->getCellText(0, 1), "wind");
    EXPECT_EQ(list_->cell(0, 0), left);
    EXPECT_EQ(list_->cell(0, 2), right);
    list_->setCellColors(0, 2, 1, 2, 3, 4, 5, 6);
    EXPECT_EQ(cellClass(list_->cell(0, 2)), typeid(CTableList::SCustomTextCell));
    EXPECT_STREQ(list_->getCellText(0, 2), "right");

    // The icon sits 5 pixels in and halfway down; the text follows it, 5 + 6 + 5 in.
    const int x = list_->absX() + 60, y = list_->absY();  // the column's left edge: 200 - 140 before it
    frame_.clear();
    desktop->drawAll();
    // The 6 by 4 icon stands at (12 - 4) / 2 = 4 in the row, so it covers x + 5 to x + 10 and y +
    // 4 to y + 7. The first two checks are its opposite corners, the third the first pixel to its
    // right.
    EXPECT_EQ(frame_.pixel(x + 5, y + 4), kInkNavy);
    EXPECT_EQ(frame_.pixel(x + 10, y + 7), kInkNavy);
    EXPECT_EQ(frame_.pixel(x + 11, y + 4), kInkOther);
    auto inkIn = [&](int from, int to) {
        int n = 0;
        for (int px = from; px < to; ++px)
            for (int py = y; py < y + 12; ++py) n += frame_.pixel(px, py) == kInkBlack;
        return n;
    };
    EXPECT_EQ(inkIn(x, x + 16), 0);
    EXPECT_GT(inkIn(x + 16, x + 40), 5);

    list_->clearCellIcon(0, 1);
    EXPECT_EQ(cellClass(list_->cell(0, 1)), typeid(CTableList::SCustomTextIconCell)) << "clearing keeps the class";
    // Clearing leaves the text part at none, which reads as an empty string here and, in drawing,
    // lets the column's default text show.
    list_->clearCell(0, 1);
    EXPECT_STREQ(list_->getCellText(0, 1), "");
    list_->setColumnText(1, "calm");
    frame_.clear();
    desktop->drawAll();
    // With the icon gone the text starts 5 pixels in again, so ink is looked for from there and no
    // longer from 16.
    EXPECT_GT(inkIn(x + 5, x + 30), 5) << "the column's text where the cell has none";
}

TEST_F(TableListTest, AddingARowBringsBothBarsBackToTheStart) {
    for (int r = 3; r < 20; ++r) list_->addRow(-1);
    list_->showVerticalScrollBar(true);
    list_->addColumn(400, nullptr);
    list_->showHorizontalScrollBar(true);
    CScrollBar* down = list_->verticalScrollBar();
    CScrollBar* across = list_->horizontalScrollBar();
    ASSERT_NE(down, nullptr);
    ASSERT_NE(across, nullptr);
    // Each bar is 16 thick and stops where the other begins: 200 - 16 = 184 across and 60 - 16 =
    // 44 down, which leaves the corner to neither.
    EXPECT_EQ(std::vector<int>({down->x, down->y, down->width, down->height}), std::vector<int>({184, 0, 16, 44}));
    EXPECT_EQ(std::vector<int>({across->x, across->y, across->width, across->height}),
              std::vector<int>({0, 44, 184, 16}));
    // 44 pixels show 3 rows of 12: 17 more to scroll; 16 + 1 + 400 - 200 pixels across (the
    // auto column keeps its least width of 1).
    EXPECT_EQ(down->maximum, 17.0f);
    EXPECT_EQ(across->maximum, 217.0f);
    list_->setVerticalScroll(5);
    list_->setHorizontalScroll(30);
    EXPECT_EQ(list_->topRow(), 5);
    EXPECT_EQ(list_->horizontalOffset(), 30);
    // y 13 is in the second visible row, which is 5 + 1 = 6 with row 5 on top.
    press(13, 10);
    EXPECT_EQ(list_->selectedRow(0), 6) << "clicks count from the top row";
    list_->addRow(-1);
    EXPECT_EQ(list_->topRow(), 0);
    EXPECT_EQ(list_->horizontalOffset(), 0);
    EXPECT_EQ(down->value, 0.0f);
    EXPECT_EQ(across->value, 0.0f);
    // 21 rows now, of which 3 show.
    EXPECT_EQ(down->maximum, 18.0f);

    list_->setVerticalScroll(17);
    // Removes rows 10 to 20, the run in which the top row 17 lies, so the top has to move to a row
    // that remains.
    list_->removeRows(10, 11);
    EXPECT_EQ(list_->rowCount(), 10);
    EXPECT_EQ(list_->topRow(), 9) << "the row before the removed run";
    EXPECT_EQ(down->value, 9.0f) << "the bar shows where the rows are";
    list_->showVerticalScrollBar(false);
    EXPECT_EQ(list_->verticalScrollBar(), nullptr);
    // Without the vertical bar the horizontal one spans the full width again. `down` must not be
    // used from here on.
    EXPECT_EQ(across->width, 200);
}

TEST(TableList, RemovingRowsKeepsTheTopRowOrTakesTheOneBefore) {
    struct Case {
        int top, first, count;
        int newTop;
    };
    // Removing rows above the top lowers its index but keeps the row: 4 less 2 is 2. If the top
    // itself goes, as with 3 to 5 removed, row 2 before the run takes over; a run from row 0 has
    // none before it, so the first row left does. Removing the lot gives -1, and a run starting
    // past the end changes nothing.
    for (const Case& c : {Case{4, 2, 2, 2}, Case{4, 5, 3, 4}, Case{4, 0, 2, 2}, Case{4, 3, 3, 2}, Case{1, 0, 3, 0},
                          Case{2, 0, 8, -1}, Case{0, 8, 1, 0}}) {
        CTableList list;
        list.setSize(100, 12);  // one row shows
        for (int r = 0; r < 8; ++r) list.addRow(-1);
        list.showVerticalScrollBar(true);
        list.setVerticalScroll(c.top);
        list.showVerticalScrollBar(false);  // the list moves its own top now
        // Also shows that hiding the bar leaves the top row where it was scrolled.
        ASSERT_EQ(list.topRow(), c.top);
        list.removeRows(c.first, c.count);
        EXPECT_EQ(list.topRow(), c.newTop) << "top " << c.top << ", " << c.count << " from " << c.first;
    }
}

TEST(TableList, MovedRunsGoInFrontOfTheirTarget) {
    struct Case {
        int from, to, count;
        const char* rows;
        const char* columns;
    };
    // `to` counts in the order before the move: taking 1 and 2 in front of 4 gives 0 3 1 2 4, and
    // `to` 5, the count, means the end. A count that is too large is cut at the last one, so 9
    // from 4 moves just one. A target inside the run, a count of 0 or a target past the end leaves
    // the order alone.
    const Case cases[] = {
        {3, 1, 2, "03412", "03412"}, {1, 4, 2, "03124", "03124"}, {1, 5, 1, "02341", "02341"},
        {1, 2, 1, "01234", "02134"},  // the column just after the run comes in front of it
        {0, 3, 1, "01234", "12034"},  // rows never move from the first
        {1, 2, 2, "01234", "01234"}, {2, 2, 1, "01234", "01234"}, {1, 3, 0, "01234", "01234"},
        {4, 0, 9, "40123", "40123"}, {1, 6, 1, "01234", "01234"},
    };
    for (const Case& c : cases) {
        CTableList list;
        list.setSize(300, 100);
        for (int i = 0; i < 5; ++i) list.addColumn(10, std::to_string(i).c_str());
        for (int r = 0; r < 5; ++r) {
            list.addRow(-1);
            // A cell's text is its first row and first column as digits, such as "23". After the
            // moves the first digit tells where the row came from and the second where the column
            // did.
            for (int col = 0; col < 5; ++col)
                list.setCellText(r, col, (std::to_string(r) + std::to_string(col)).c_str());
        }
        list.selectRow(2, false, false);
        list.moveRows(c.from, c.to, c.count);
        std::string rows;
        for (int r = 0; r < 5; ++r) rows += list.getCellText(r, 0)[0];
        EXPECT_EQ(rows, c.rows) << c.from << " " << c.to << " " << c.count;
        EXPECT_EQ(list.getCellText(list.selectedRow(0), 0)[0], '2') << "the selection follows its row";
        // The columns are moved in the same list after its rows; the checks below read only the
        // second digit, which moving rows does not alter.
        list.moveColumns(c.from, c.to, c.count);
        std::string columns;
        for (int col = 0; col < 5; ++col) {
            columns += list.columnTitle(col);
            for (int r = 0; r < 5; ++r)
                EXPECT_EQ(list.getCellText(r, col)[1], list.columnTitle(col)[0]) << "cells follow their column";
        }
        EXPECT_EQ(columns, c.columns) << c.from << " " << c.to << " " << c.count;
    }
}

TEST(TableListTheme, RowsStartBelowTheTopBorderAndClicksAboveThemDoNothing) {
    ScopedWidgetTheme theme("WIDGET List\nCOLOR HILITE 0 0 128 0\nBITMAP TOP UI\\Themes\\p\\top.PBM\nWIDGETEND\n");
    ScopedWidgetTheme::piece("top.PBM", 4, 3, {9});
    ASSERT_TRUE(theme.load());
    TableRecorder recorder;
    CContainer holder;
    holder.addTo(nullptr, makeTag("hold"));
    holder.setSize(320, 200);
    holder.addEventNotice(&recorder);
    auto* list = new CTableList;
    list->addTo(&holder, makeTag("list"));
    list->setSize(200, 60);
    // No colour was set on the list, so the value can only come from the theme loaded before it
    // was made.
    EXPECT_EQ(list->highlightColour, (SColour{0, 0, 128})) << "the artwork's colour";
    list->addColumn(-1, nullptr);
    list->addRow(-1);
    list->addRow(-1);
    struct Case {
        int y;
        bool heard;
        int row;
    };
    uitesting::ScopedTestClock clock;
    // The band starts at 3 + 1: rows hold 4 < y <= 16 and 16 < y <= 28.
    for (const Case& c :
         {Case{3, false, 0}, Case{4, true, -1}, Case{5, true, 0}, Case{16, true, 0}, Case{17, true, 1}}) {
        recorder.heard.clear();
        clock.advance(10);
        uitesting::press(list->absX() + 20, list->absY() + c.y);
        uitesting::release(list->absX() + 20, list->absY() + c.y);
        // A press on the 3-pixel border is not reported at all, unlike one at y 4, which is inside
        // the band but above the first row and so reports -1. For the border case `row` has no
        // meaning.
        if (!c.heard) {
            EXPECT_TRUE(recorder.heard.empty()) << "y " << c.y;
            continue;
        }
        EXPECT_EQ(recorder.heard, (std::vector<std::pair<std::uint32_t, int>>{{kNoticeSelect, c.row}})) << "y " << c.y;
    }
    list->selectRow(0, false, false);
    theme.clear();
    list->redraw();
    // Drawn over 4 <= y < 16.
    for (int y = 2; y < 18; ++y)
        EXPECT_EQ(theme.pixel(list->absX() + 50, list->absY() + y) == kInkNavy, y >= 4 && y < 16) << "y " << y;
    holder.removeEventNotice(&recorder);
}

// The program's font stands its line a pixel above a 12-pixel row: the first row's text still
// shows below the top border, and the border keeps its art.
TEST(TableListTheme, TheFirstRowsTextShowsThoughItsLineStartsAboveTheRow) {
    ScopedWidgetTheme theme("WIDGET List\nCOLOR TEXT 0 0 128 0\nBITMAP TOP UI\\Themes\\p\\top.PBM\nWIDGETEND\n");
    ScopedWidgetTheme::piece("top.PBM", 4, 3, {9});
    ASSERT_TRUE(theme.load());
    CContainer holder;
    holder.addTo(nullptr, makeTag("hold"));
    holder.setSize(320, 200);
    auto* list = new CTableList;
    list->addTo(&holder, makeTag("list"));
    list->setSize(200, 60);
    list->setFont(&theme.font);
    list->addColumn(-1, nullptr);
    list->addRow(-1);
    list->setCellText(0, 0, "Default HALF");
    theme.clear();
    list->redraw();
    int inkInRow = 0, inkInBorder = 0;
    for (int x = 0; x < 100; ++x)
        for (int y = 0; y < 16; ++y)
            (y < 3 ? inkInBorder : inkInRow) += theme.pixel(list->absX() + x, list->absY() + y) == kInkNavy;
    EXPECT_GT(inkInRow, 20);
    EXPECT_EQ(inkInBorder, 0);
}

// A template's list of thirty rows with its vertical bar, in the program's theme: the bar
// shows its art over the rows, and a click on its track scrolls them, whichever of 'size'
// and 'vscr' the template gives first.
TEST(TableListTheme, ATemplateListsBarIsDrawnAndItsTrackScrollsTheRows) {
    ScopedWidgetTheme theme("", 320, 240);
    ASSERT_TRUE(theme.loadProgramTheme());
    const std::string size = "<size>\n200\n132\n", bar = "<vscr>\n1\n";
    for (const std::string& tags : {size + bar, bar + size}) {
        CContainer window;
        window.addTo(nullptr, makeTag("wind"));
        window.setSize(300, 220);
        CZylStreamContainer reader(window, &window);
        const std::string text = "<bgno>\n<list>\n<bgno>\n<ID  >\nsits\n<loc >\n10\n30\n" + tags + "<endo>\n<endo>\n";
        std::vector<char> bytes(text.begin(), text.end());
        // The stream reads from `bytes`, which therefore has to outlive it.
        CMemoryStream stream(bytes.data(), static_cast<std::uint32_t>(bytes.size()), nullptr, 0, CStream::kTextMode);
        reader.readFrom(stream, 1);
        auto* list = dynamic_cast<CTableList*>(window.findById(makeTag("sits")));
        ASSERT_NE(list, nullptr);
        // The column and rows come after the template has been read, so the bar's range has to
        // follow rows added to a list that already has its bar.
        list->addColumn(-1, nullptr);
        for (int r = 0; r < 30; ++r) {
            list->addRow(-1);
            list->setCellText(r, 0, ("situation " + std::to_string(r)).c_str());
        }
        CScrollBar* down = list->verticalScrollBar();
        ASSERT_NE(down, nullptr);
        // There is no horizontal bar here, so the vertical one keeps the full height. Reading the
        // bar before the size must not leave it at the place of the old size.
        EXPECT_EQ(std::vector<int>({down->x + down->width, down->y, down->height}),
                  std::vector<int>({list->width, 0, list->height}))
            << "along the list's right edge, as tall as the list: " << tags;

        theme.clear();
        desktop->drawAll();
        std::vector<int> colours;
        for (int y = down->absY(); y < down->absY() + down->height; ++y)
            for (int x = down->absX(); x < down->absX() + down->width; ++x)
                if (std::find(colours.begin(), colours.end(), theme.pixel(x, y)) == colours.end())
                    colours.push_back(theme.pixel(x, y));
        EXPECT_GT(colours.size(), 2u) << "the bar's arrows, track and thumb are drawn: " << tags;

        // 132 pixels show 11 rows of 12, the page a track click moves. The lower arrow's zone
        // reaches half a thumb above the arrow: a press there moves a row each frame it is held.
        struct Click {
            int fromBottom;
            int framesHeld;
            int top;
        };
        uitesting::ScopedTestClock clock;
        // With the thumb at the top, half the height hits the track and moves a page of 11 rows at
        // once. 20 pixels above the bottom is in the arrow's zone: released before a frame has
        // passed it moves nothing, held for two frames it moves two rows.
        for (const Click& c : {Click{down->height / 2, 0, 11}, Click{20, 0, 0}, Click{20, 2, 2}}) {
            list->setVerticalScroll(0);
            clock.advance(10);
            const int x = down->absX() + down->width / 2, y = down->absY() + down->height - c.fromBottom;
            uitesting::press(x, y);
            for (int i = 0; i < c.framesHeld; ++i) desktop->idle();
            uitesting::release(x, y);
            // One more frame after the release: the arrow must have stopped, or the top row would
            // be one too far.
            desktop->idle();
            EXPECT_EQ(list->topRow(), c.top)
                << c.fromBottom << " px above the bottom, held " << c.framesHeld << " frames: " << tags;
            EXPECT_EQ(list->selectionCount(), 0) << "the bar's click selects no row: " << tags;
        }
    }
}

TEST(TableList, ATemplateListTakesItsSettings) {
    ScopedDesktop screen(320, 200);
    CContainer window;
    CZylStreamContainer reader(window, &window);
    // The first list sets its values one by one; the second gives only a column width and no ID,
    // so that the untouched settings and the fallback name can be checked too.
    const std::string text =
        "<bgno>\n<list>\n<bgno>\n<ID  >\nsits\n<loc >\n4\n5\n<size>\n300\n90\n<dhgt>\n15\n<msel>\n1\n<vscr>\n1\n"
        "<utit>\n0\n<endo>\n<list>\n<bgno>\n<dwid>\n70\n<endo>\n<endo>\n";
    std::vector<char> bytes(text.begin(), text.end());
    CMemoryStream stream(bytes.data(), static_cast<std::uint32_t>(bytes.size()), nullptr, 0, CStream::kTextMode);
    reader.readFrom(stream, 1);
    auto* list = dynamic_cast<CTableList*>(window.findById(makeTag("sits")));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->x, 4);
    EXPECT_EQ(list->width, 300);
    EXPECT_EQ(list->defaultRowHeight, 15);
    EXPECT_TRUE(list->multipleSelection);
    EXPECT_FALSE(list->showTitles);
    // Nothing in the first list's template touches the column width, so sharing stays on as by
    // default.
    EXPECT_TRUE(list->autoWidth);
    // A list without an ID is found under this tag.
    auto* plain = dynamic_cast<CTableList*>(window.findById(makeTag("?lis")));
    ASSERT_NE(plain, nullptr);
    EXPECT_FALSE(plain->autoWidth);
    EXPECT_EQ(plain->autoColumnWidth, 70);
    // With autoWidth off, a negative width no longer asks for a share of the free width but for
    // autoColumnWidth.
    plain->addColumn(-1, nullptr);
    EXPECT_EQ(plain->drawnWidth(0), 70) << "the template's width, not a share";
}

}  // namespace
