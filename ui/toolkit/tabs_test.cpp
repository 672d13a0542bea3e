/*
 * Checks tab layout, selection and theme changes through direct calls, a simulated click and drawn
 * pixels. The fixture loads a small theme with known piece sizes and sets up a holder; its tests
 * then get a control with three pages at (10, 10) from control(). Button and page positions are
 * relative to the control, so clicks and pixel reads add 10 to them. The last test uses the
 * program's own theme instead.
 */
#include "ui/toolkit/tabs.h"

#include <gtest/gtest.h>

#include <vector>

#include "ui/toolkit/testing/ui_input.h"
#include "ui/toolkit/testing/widget_theme.h"

namespace {

// A control whose frame is TOP 4 high, BOTTOM 5, LEFT 3 wide, RIGHT 2, over BACK; tab buttons
// of art 20 high in frames 0 normal, 1 pressed, 2 disabled. "TabControl" forces 60-px buttons
// 4 apart; "PlainTabs" has the same frame and no such options.
constexpr const char* kTabTheme =
    "WIDGET TabControl\nIGNORE_BITMAP_BACKGROUND\nCOLOR BACK 120 60 10\nBUTTONWIDTH 60\nBUTTONSPACE 4\n"
    "BITMAP TOP UI\\Themes\\p\\tt.PBM\nBITMAP BOTTOM UI\\Themes\\p\\tb.PBM\n"
    "BITMAP LEFT UI\\Themes\\p\\tl.PBM\nBITMAP RIGHT UI\\Themes\\p\\tr.PBM\nWIDGETEND\n"
    "WIDGET PlainTabs\nIGNORE_BITMAP_BACKGROUND\nCOLOR BACK 120 60 10\n"
    "BITMAP TOP UI\\Themes\\p\\tt.PBM\nBITMAP BOTTOM UI\\Themes\\p\\tb.PBM\n"
    "BITMAP LEFT UI\\Themes\\p\\tl.PBM\nBITMAP RIGHT UI\\Themes\\p\\tr.PBM\nWIDGETEND\n"
    "WIDGET TabButton\nBITMAP BACK UI\\Themes\\p\\bb.PBG\nWIDGETEND\n";
// The frame number is added to kTabButtonInk, so a drawn button reads 43 when normal, 44 when
// pressed and 45 when disabled.
constexpr int kTabTopInk = 30, kTabBackInk = 25, kTabButtonInk = 43;

class TabControlTest : public ::testing::Test {
protected:
    TabControlTest() : theme_(kTabTheme) {
        // A piece takes its width, height and one ink per frame, and is set up before load() reads
        // the theme text that names it.
        ScopedWidgetTheme::piece("tt.PBM", 1, 4, {kTabTopInk});
        ScopedWidgetTheme::piece("tb.PBM", 1, 5, {31});
        ScopedWidgetTheme::piece("tl.PBM", 3, 1, {32});
        ScopedWidgetTheme::piece("tr.PBM", 2, 1, {33});
        ScopedWidgetTheme::piece("bb.PBG", 10, 20, {kTabButtonInk, kTabButtonInk + 1, kTabButtonInk + 2});
        EXPECT_TRUE(theme_.load());
        // The same colour as the theme's BACK lines; change them together, or the check against
        // kTabBackInk loses its meaning.
        ScopedWidgetTheme::ink(kTabBackInk, 120, 60, 10);
        holder_.addTo(nullptr, makeTag("hold"));
        holder_.setBounds(0, 0, 320, 240);
    }

    // A control at (10, 10) in the holder with pages 'pg1 ', 'pg2 ', 'pg3 '.
    CTabControl* control(int controlWidth, const char* widget = "TabControl") {
        auto* c = new CTabControl(widget);
        holder_.addChild(c);
        // The last two arguments are the right and bottom edges, so the control is controlWidth by
        // 150.
        c->setBounds(10, 10, 10 + controlWidth, 10 + 150);
        for (const char* id : {"pg1 ", "pg2 ", "pg3 "}) c->addPage(makeTag(id), id, false);
        return c;
    }
    static std::vector<int> buttonPlaces(const CTabControl& c) {
        std::vector<int> places;
        for (int i = 0; i < c.pageCount(); ++i) {
            places.push_back(c.pageAt(i)->button->x);
            places.push_back(c.pageAt(i)->button->y);
        }
        return places;
    }

    // Declared first and so destroyed last, after the holder and the clock.
    ScopedWidgetTheme theme_;
    uitesting::ScopedTestClock clock_;
    CContainer holder_;
};

TEST_F(TabControlTest, ButtonsWrapIntoRowsAndThePageFillsTheFrameBelowThem) {
    struct Case {
        int width;
        std::vector<int> places;  // x, y of each button
        int rowsBottom;
    };
    // Buttons are 60 wide and 4 apart, so on one row they would end at 60, 124 and 188; the
    // control widths are chosen around those ends.
    const Case cases[] = {
        {130, {0, 0, 64, 0, 0, 20}, 40},       // the third does not fit: a second row
        {188, {0, 0, 64, 0, 128, 0}, 20},      // 128 + 60 fits exactly
        {50, {0, 0, 0, 20, 0, 40}, 60},        // wider than the control: a row each
    };
    for (const Case& c : cases) {
        CTabControl* tabs = control(c.width);
        EXPECT_EQ(buttonPlaces(*tabs), c.places) << c.width;
        EXPECT_EQ(tabs->buttonRowsBottom, c.rowsBottom) << c.width;
        CTabPage* page = tabs->currentPage;
        ASSERT_NE(page, nullptr);
        // LEFT moves the page 3 right and TOP 4 down; the sides take 3 + 2 from the width, TOP and
        // BOTTOM 4 + 5 from the height.
        EXPECT_EQ((std::vector<int>{page->x, page->y, page->width, page->height}),
                  (std::vector<int>{3, c.rowsBottom + 4, c.width - 5, 150 - c.rowsBottom - 9}))
            << c.width;
        delete tabs;
    }

    // A resize wraps the buttons again and resizes the shown page.
    CTabControl* tabs = control(130);
    tabs->setSize(200, 100);
    // All three now share one row 20 high, so the page starts at 20 + 4 and loses 20 + 9 of the
    // 100 in height.
    EXPECT_EQ(buttonPlaces(*tabs), (std::vector<int>{0, 0, 64, 0, 128, 0}));
    EXPECT_EQ((std::vector<int>{tabs->currentPage->y, tabs->currentPage->width, tabs->currentPage->height}),
              (std::vector<int>{24, 195, 100 - 29}));

    // The frame starts below the buttons; beside a row's last button the holder shows.
    tabs->setSize(130, 150);
    theme_.clear();
    desktop->drawAll();
    EXPECT_EQ(theme_.pixel(10 + 20, 10 + 40), static_cast<std::uint32_t>(kTabTopInk)) << "TOP below the rows";
    EXPECT_EQ(theme_.pixel(10 + 5, 10 + 5), static_cast<std::uint32_t>(kTabButtonInk + 2))
        << "the current page's button is disabled";
    EXPECT_EQ(theme_.pixel(10 + 70, 10 + 5), static_cast<std::uint32_t>(kTabButtonInk)) << "the others are not";
    // The second button ends at 64 + 60 = 124, so 127 is inside the control yet beside the row.
    EXPECT_NE(theme_.pixel(10 + 127, 10 + 5), static_cast<std::uint32_t>(kTabBackInk)) << "no face beside them";
}

TEST_F(TabControlTest, TheFirstPageIsSelectedAndAClickOnATabShowsItsPage) {
    CTabControl* tabs = control(200);
    CTabPage* first = tabs->findPage(makeTag("pg1 "));
    CTabPage* second = tabs->findPage(makeTag("pg2 "));
    CTabPage* third = tabs->findPage(makeTag("pg3 "));
    ASSERT_TRUE(first && second && third);
    EXPECT_EQ(tabs->currentPage, first) << "the first page even without select; later ones only with it";
    EXPECT_TRUE(tabs->hasChild(first));
    EXPECT_FALSE(tabs->hasChild(second));
    EXPECT_FALSE(first->button->isEnabled());

    // The second button starts at 64, so this lands 5 pixels inside it.
    uitesting::click(10 + 64 + 5, 10 + 5);
    EXPECT_EQ(tabs->currentPage, second);
    EXPECT_TRUE(tabs->hasChild(second));
    EXPECT_FALSE(tabs->hasChild(first)) << "a deselected page leaves the children";
    EXPECT_TRUE(first->button->isEnabled());
    EXPECT_FALSE(second->button->isEnabled());
    tabs->selectPage(second);
    EXPECT_FALSE(second->button->isEnabled()) << "selecting the current page again changes nothing";

    // A control found inside a page that is not shown.
    auto* inner = new CContainer;
    third->addChild(inner);
    inner->id = makeTag("innr");
    EXPECT_EQ(tabs->findById(makeTag("innr")), inner);

    tabs->setPageLabel(makeTag("pg3 "), "Third");
    EXPECT_STREQ(tabs->getPageLabel(makeTag("pg3 ")), "Third");
    EXPECT_EQ(tabs->getPageLabel(makeTag("none")), nullptr);
    tabs->selectPageById(makeTag("none"));
    tabs->removePage(makeTag("none"));
    EXPECT_EQ(tabs->pageCount(), 3);

    // Removing the current page leaves none shown; the buttons after it move left.
    tabs->removePage(makeTag("pg2 "));
    EXPECT_EQ(tabs->currentPage, nullptr);
    EXPECT_EQ(tabs->pageCount(), 2);
    EXPECT_EQ(buttonPlaces(*tabs), (std::vector<int>{0, 0, 64, 0}));
    // Two pages remain, so the first-page rule does not apply and without select currentPage would
    // stay null.
    EXPECT_EQ(tabs->addPage(makeTag("pg4 "), "Four", true), tabs->currentPage) << "select shows a later page";
}

TEST_F(TabControlTest, WithoutBUTTONWIDTHButtonsKeepTheirWidthsEvenAfterATheme) {
    CTabControl* tabs = control(320, "PlainTabs");
    EXPECT_EQ(tabs->buttonWidth, -1);
    EXPECT_EQ(tabs->buttonSpace, 0);
    // Widths 30, 40 and 50 with no gap put the buttons at 0, 30 and 70. They are resized directly,
    // not through the control, hence the explicit layoutButtons.
    for (int i = 0; i < 3; ++i) tabs->pageAt(i)->button->setSize(30 + 10 * i, -1);
    tabs->layoutButtons();
    EXPECT_EQ(buttonPlaces(*tabs), (std::vector<int>{0, 0, 30, 0, 70, 0}));

    tabs->applyTheme("TabControl", kCurrentTheme);
    EXPECT_EQ(buttonPlaces(*tabs), (std::vector<int>{0, 0, 64, 0, 128, 0}));
    // loadPieces sets the width back to -1, which skips the resize, and the gap to 0: the buttons
    // stay 60 wide and close up.
    tabs->applyTheme("PlainTabs", kCurrentTheme);
    EXPECT_EQ(buttonPlaces(*tabs), (std::vector<int>{0, 0, 60, 0, 120, 0})) << "the natural widths are gone";
}

// The program's own theme gives tabs their frames and options.
TEST(TabControlSampleTheme, TheDefaultThemeHasTheTabsFramesAndForcesTheirWidth) {
    ScopedWidgetTheme theme("");
    ASSERT_TRUE(theme.loadProgramTheme());
    EXPECT_EQ(ScopedWidgetTheme::piecesLackingFrames({
                  {"TabButton", "BACK", 3},
                  {"TabButton", "LEFT", 3},
                  {"TabButton", "RIGHT", 3},
                  {"TabControl", "TOP", 1},
                  {"TabControl", "BOTTOM", 1},
              }),
              std::vector<std::string>());
    CTabControl tabs;
    tabs.setBounds(0, 0, 300, 200);
    tabs.addPage(1, "One", false);
    tabs.addPage(2, "Two", false);
    // pageAt counts from 0, so this is the page with id 2; a first button 80 wide and a gap of 2
    // put its button at 82.
    EXPECT_EQ((std::vector<int>{tabs.pageAt(1)->button->x, tabs.pageAt(1)->button->width}), (std::vector<int>{82, 80}));
    EXPECT_EQ(tabs.pageAt(0)->button->height, 20);
    EXPECT_NE(tabs.pageAt(0)->themeData, nullptr);
}

}  // namespace
