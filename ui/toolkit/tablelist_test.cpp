#include "ui/toolkit/tablelist.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/base/stream.h"
#include "ui/toolkit/testing/ui_frame.h"
#include "ui/toolkit/testing/ui_input.h"

namespace {

// Records the choices the list reports to the container it lies in.
struct TableRecorder : CEventNotice {
    int eventNotice(CComponent*, std::uint32_t event, std::intptr_t data) override {
        if (event == kNoticeSelect || event == kNoticeAction) heard.emplace_back(event, static_cast<int>(data));
        return 1;
    }
    std::vector<std::pair<std::uint32_t, int>> heard;
};

class TableListTest : public ::testing::Test {
protected:
    TableListTest() {
        holder_.addTo(nullptr, makeTag("hold"));
        holder_.setSize(320, 200);
        holder_.addEventNotice(&recorder_);
        list_ = new CTableList;
        list_->addTo(&holder_, makeTag("sits"));
        list_->setPosition(10, 20);
        list_->setSize(200, 60);
        list_->addColumn(-1, nullptr);
        for (int r = 0; r < 3; ++r) {
            list_->addRow(-1);
            list_->setCellText(r, 0, ("row" + std::to_string(r)).c_str());
        }
    }
    ~TableListTest() override { holder_.removeEventNotice(&recorder_); }

    // A press and release on the list, `after` seconds after the last.
    void press(int localY, double after) {
        clock_.advance(after);
        uitesting::press(list_->absX() + 20, list_->absY() + localY);
        uitesting::release(list_->absX() + 20, list_->absY() + localY);
    }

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
        for (std::size_t i = 0; i < c.drawn.size(); ++i)
            EXPECT_EQ(list.drawnWidth(static_cast<int>(i)), c.drawn[i]) << "column " << i << " of case " << c.widths[0];
    }
}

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
    for (const Case& c : {Case{0.4f, 5, true}, Case{0.6f, 5, false}, Case{0.1f, 17, false}}) {
        recorder_.heard.clear();
        list_->clearSelection();
        press(5, 100);
        press(c.secondRowY, c.gap);
        const bool acted = recorder_.heard.back() == std::make_pair(kNoticeAction, 0);
        EXPECT_EQ(acted, c.action) << c.gap << " s, y " << c.secondRowY;
        EXPECT_EQ(list_->selectedRow(0), c.secondRowY / 12) << "the action keeps the selection";
        press(5, 100);  // the next case starts from a lone click
    }
}

TEST_F(TableListTest, RangeAndAddedSelectionsFollowTheLastSelectedRow) {
    list_->addRow(-1);
    list_->addRow(-1);
    list_->selectRow(3, false, false);
    list_->selectRow(1, true, false);
    EXPECT_EQ(list_->selectionCount(), 3);
    const int expected[] = {3, 2, 1};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(list_->selectedRow(i), expected[i]);
    list_->selectRow(4, false, true);
    EXPECT_EQ(list_->selectionCount(), 4) << "adding keeps the others";
    list_->selectRow(0, false, false);
    EXPECT_EQ(list_->selectionCount(), 1);
    EXPECT_EQ(list_->selectedRow(1), -1);
    list_->removeAllRows();
    EXPECT_EQ(list_->selectionCount(), 0);
    EXPECT_STREQ(list_->getCellText(0, 0), "");
}

TEST_F(TableListTest, TheSelectedRowIsDrawnHighlightedInsideItsCell) {
    list_->highlightColour = SColour{0, 0, 128};
    list_->selectRow(1, false, false);
    frame_.clear();
    desktop->drawAll();
    const int left = list_->absX(), top = list_->absY();
    EXPECT_EQ(frame_.pixel(left + 150, top + 18), kInkNavy) << "the selected row's fill";
    // Without a theme the list has no face of its own.
    EXPECT_EQ(frame_.pixel(left + 150, top + 6), kInkOther) << "another row";
    EXPECT_EQ(frame_.pixel(left + 150, top + 40), kInkOther) << "below the rows";
    int ink = 0;
    for (int x = left + 5; x < left + 40; ++x)
        for (int y = top + 12; y < top + 24; ++y) ink += frame_.pixel(x, y) == kInkWhite;
    EXPECT_GT(ink, 5) << "the row's text in the selected colour";
    EXPECT_EQ(frame_.pixel(left + 200, top + 18), kInkOther) << "the highlight stops at the list's edge";
}

TEST(TableList, ATemplateListTakesItsSettings) {
    ScopedDesktop screen(320, 200);
    CContainer window;
    CZylStreamContainer reader(window, &window);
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
    EXPECT_TRUE(list->autoWidth);
    auto* plain = dynamic_cast<CTableList*>(window.findById(makeTag("?lis")));
    ASSERT_NE(plain, nullptr);
    EXPECT_FALSE(plain->autoWidth);
    EXPECT_EQ(plain->autoColumnWidth, 70);
    plain->addColumn(-1, nullptr);
    EXPECT_EQ(plain->drawnWidth(0), 70) << "the template's width, not a share";
}

}  // namespace
