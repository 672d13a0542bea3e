// Window chrome driven as a user drives it: the window's mouse messages through the desktop's
// hook, and the frame read back after drawing.
#include "ui/toolkit/winder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ui/toolkit/attachmentkinds.h"
#include "ui/toolkit/pbgbuttons.h"
#include "ui/toolkit/testing/ui_input.h"
#include "ui/toolkit/testing/widget_theme.h"

namespace winder_test {

// The theme's BACK colour 12 34 56 is registered under this number, so a pixel that reads 60 shows
// that the window painted its client background there.
constexpr int kClientInk = 60;

// Notes the notices it hears and the zoom requests it gets.
class NotingWinder : public CWinder {
public:
    using CWinder::CWinder;
    int eventNotice(CComponent* component, std::uint32_t event, std::intptr_t) override {
        // Only these three events are kept. A test can then compare the whole list exactly,
        // whatever other notices the window hears.
        if (event == kNoticeAction || event == kNoticeOpen || event == kNoticeClose)
            heard.push_back({component, event});
        return 1;
    }
    // The request is noted before the base answers, and the base's answer of 0 is passed on, so
    // the window behaves like a plain one.
    int toggleZoom(bool flag) override {
        zooms.push_back(flag);
        return CWinder::toggleZoom(flag);
    }
    // The defaulted comparison lets a test compare whole vectors of notices, sender and order
    // included.
    struct SHeard {
        CComponent* from;
        std::uint32_t event;
        bool operator==(const SHeard&) const = default;
    };
    std::vector<SHeard> heard;
    std::vector<bool> zooms;
};

// Counts notices from outside the window class. The same type serves as a listener on a container
// above the window and as one on the window itself.
struct ActionLog : CEventNotice {
    int eventNotice(CComponent*, std::uint32_t event, std::intptr_t) override {
        if (event == kNoticeAction) ++actions;
        if (event == kNoticeClose) ++closes;
        return 1;
    }
    int actions = 0;
    int closes = 0;
};

// The window's frame pieces are 4 pixels deep (LEFT 20, TOP 21, BOTTOM 22, RIGHT 23) around a
// client of the colour of kClientInk; its title has a LEFT piece 3 x 16 of frames 30 and 31
// and a BACK of 32 and 33; the buttons are 6 x 6 (close 40.., minimise 43.., zoom 46..).
// "PlainWindow" has no frame pieces and a title without a LEFT piece.
class WinderTest : public ::testing::Test {
protected:
    // The text names the title and button widgets in the Window block and describes them in blocks
    // of their own. The body then makes the ink and the piece files those blocks refer to, and
    // loads the theme only after that.
    WinderTest()
        : theme_(
              "WIDGET Window\nIGNORE_BITMAP_BACKGROUND\nCOLOR BACK 12 34 56\n"
              "TITLE WindowTitle\nCLOSE WindowCloseButton\nMINIMIZE WindowMinimizeButton\nZOOM WindowZoomButton\n"
              "BITMAP LEFT UI\\Themes\\p\\wl.PBM\nBITMAP TOP UI\\Themes\\p\\wt.PBM\n"
              "BITMAP BOTTOM UI\\Themes\\p\\wb.PBM\nBITMAP RIGHT UI\\Themes\\p\\wr.PBM\nWIDGETEND\n"
              "WIDGET WindowTitle\nBITMAP LEFT UI\\Themes\\p\\tl.PBG\nBITMAP BACK UI\\Themes\\p\\tb.PBG\nWIDGETEND\n"
              "WIDGET WindowCloseButton\nBITMAP BACK UI\\Themes\\p\\c.PBG\nWIDGETEND\n"
              "WIDGET WindowMinimizeButton\nBITMAP BACK UI\\Themes\\p\\m.PBG\nWIDGETEND\n"
              "WIDGET WindowZoomButton\nBITMAP BACK UI\\Themes\\p\\z.PBG\nWIDGETEND\n"
              "WIDGET PlainWindow\nTITLE PlainTitle\nWIDGETEND\n"
              "WIDGET PlainTitle\nWIDGETEND\n") {
        ScopedWidgetTheme::ink(kClientInk, 12, 34, 56);
        ScopedWidgetTheme::piece("wl.PBM", 4, 4, {20});
        ScopedWidgetTheme::piece("wt.PBM", 4, 4, {21});
        ScopedWidgetTheme::piece("wb.PBM", 4, 4, {22});
        ScopedWidgetTheme::piece("wr.PBM", 4, 4, {23});
        // Two frames, because the title shows the second one with the focus. Every frame has its
        // own number, so a single pixel tells which piece and which frame was drawn.
        ScopedWidgetTheme::piece("tl.PBG", 3, 16, {30, 31});
        ScopedWidgetTheme::piece("tb.PBG", 8, 16, {32, 33});
        ScopedWidgetTheme::piece("c.PBG", 6, 6, {40, 41, 42});
        ScopedWidgetTheme::piece("m.PBG", 6, 6, {43, 44, 45});
        ScopedWidgetTheme::piece("z.PBG", 6, 6, {46, 47, 48});
        EXPECT_TRUE(theme_.load());
        windowLayoutStyle = 0;  // another theme read before may have left another style
    }
    ~WinderTest() override { windowLayoutStyle = layoutStyle_; }

    // A window on the desktop at (x, y) with its border and title, 200 x 100 inside.
    template <class T = CWinder>
    T* framedWindow(int atX, int atY) {
        // A null container puts the window on the desktop. The outer size comes to 208 x 124: 200
        // + 4 + 4 wide, and 4 + 16 + 100 + 4 high. The caller deletes the window, unless closing
        // it already has.
        auto* window = new T;
        window->addTo(nullptr, 0);
        window->setBorderVisible(true);
        window->setTitleVisible(true);
        window->setClientSize(200, 100);
        window->setPosition(atX, atY);
        return window;
    }
    // The close button's middle on the screen.
    static void clickClose(CWinder* window) {
        // For a window at (40, 40) the title area starts at (44, 44) and, in layout style 0, the
        // button at (49, 49), so the click lands on (52, 52).
        uitesting::click(window->closeButton->absX() + 3, window->closeButton->absY() + 3);
    }

    ScopedWidgetTheme theme_;
    uitesting::ScopedTestClock clock_;
    // Initialised before the constructor's body runs, so it holds the style from before load() and
    // the reset to 0. The destructor puts that value back for later tests.
    int layoutStyle_ = windowLayoutStyle;
};

TEST_F(WinderTest, ANewWindowIsPlainAndTheBorderAndTitleGrowItByTheirSizes) {
    // SafePtr does not own the window, hence the explicit delete further down.
    SafePtr<CWinder> window(new CWinder);
    EXPECT_EQ(window->width, 100);
    EXPECT_EQ(window->height, 75);
    EXPECT_STREQ(window->getName(), "Winder");
    EXPECT_FALSE(window->isResizable() || window->isMovable() || window->isBorderVisible() || window->isTitleVisible());
    // A size below the minimum is raised, not refused: 10 x 10 becomes 70 x 20 for a window
    // without border and title.
    window->setSize(10, 10);
    EXPECT_EQ(window->width, 70);
    EXPECT_EQ(window->height, 20);
    window->setSize(100, 75);
    window->setBorderVisible(true);
    // The repeated call must change nothing. The border adds 4 + 4 once, giving 108 x 83; counted
    // twice it would give 116 x 91, and hiding it would no longer lead back to 100 x 75.
    window->setBorderVisible(true);
    EXPECT_EQ(window->width, 108);
    EXPECT_EQ(window->height, 83);
    window->setBorderVisible(false);
    EXPECT_EQ(window->width, 100);
    EXPECT_EQ(window->height, 75);
    delete window.get();

    struct Case {
        const char* widget;
        bool border, title;
        int w, h;
    };
    const Case cases[] = {
        {"Window", true, true, 208, 124},       // 4 on each side and a title as high as its LEFT piece
        {"Window", false, false, 200, 100},     //
        {"Window", true, false, 208, 108},      //
        {"Window", false, true, 200, 116},      //
        {"PlainWindow", true, true, 208, 119},  // borders of 4 without pieces; the title the font's 11
    };
    // The client size is the fixed quantity and the frame is added around it. For PlainWindow that
    // is 200 + 8 = 208 wide and 100 + 8 + 11 = 119 high.
    for (const Case& c : cases) {
        CWinder plain(c.widget);
        plain.setBorderVisible(c.border);
        plain.setTitleVisible(c.title);
        plain.setClientSize(200, 100);
        EXPECT_EQ(plain.width, c.w) << c.widget << c.border << c.title;
        EXPECT_EQ(plain.height, c.h) << c.widget << c.border << c.title;
        EXPECT_EQ(plain.clientArea.width, 200) << c.widget << c.border << c.title;
        EXPECT_EQ(plain.clientArea.height, 100) << c.widget << c.border << c.title;
        // Hiding the title and the border takes off exactly what they added, so the outer size
        // ends up equal to the client size.
        plain.setTitleVisible(false);
        plain.setBorderVisible(false);
        EXPECT_EQ(plain.width, 200) << c.widget;
        EXPECT_EQ(plain.height, 100) << c.widget;
    }
}

TEST_F(WinderTest, TheWindowGrowsAndShrinksWithItsFontsLineHeight) {
    // With equal line heights the expected growth would be 0, and the test would pass even if
    // setFont never touched the height.
    ASSERT_NE(theme_.font.lineHeight, 11) << "the sample font's lines differ from the built-in font's";
    // A local window is destroyed before the fixture's theme, so the font it borrows from there
    // outlives it.
    CWinder window;
    window.setTitleVisible(true);
    const int titled = window.height;
    // This may be negative, in which case the window has to shrink by that amount.
    const int grown = theme_.font.lineHeight - 11;  // from the built-in font's 11
    window.setFont(&theme_.font);
    EXPECT_EQ(window.height, titled + grown);
    EXPECT_EQ(window.titleArea.getFont(), &theme_.font);
    EXPECT_EQ(window.clientArea.getFont(), &theme_.font);
    // A null font means the built-in one again, so the height change is undone in full.
    window.setFont(nullptr);
    EXPECT_EQ(window.height, titled);
}

TEST_F(WinderTest, ChildrenGoIntoTheClientAreaBelowTheTitleAndInsideTheBorder) {
    CWinder* window = framedWindow(10, 20);
    auto* button = new CPBGButton("WindowCloseButton");
    window->addChild(button);
    // addChild passes the control on to the client area, so the control's parent is that area and
    // not the window.
    EXPECT_EQ(button->getParent(), &window->clientArea);
    EXPECT_EQ(window->titleArea.x, 4);
    EXPECT_EQ(window->titleArea.y, 4);
    EXPECT_EQ(window->titleArea.width, 200);
    EXPECT_EQ(window->titleArea.height, 16);
    EXPECT_EQ(window->clientArea.x, 4);
    // Border 4 plus title 16 puts the client area at 20 within the window. With the window at (10,
    // 20) its screen position is (10 + 4, 20 + 20) = (14, 40).
    EXPECT_EQ(window->clientArea.y, 20);
    EXPECT_EQ(window->clientArea.absX(), 14);
    EXPECT_EQ(window->clientArea.absY(), 40);

    window->setTitle("Hello");
    char text[32];
    EXPECT_STREQ(window->getText(text, sizeof text), "Hello");
    // Hiding the title only changes what getText answers: null, with the buffer set to an empty
    // string. The stored text stays available through getTitleText.
    window->setTitleVisible(false);
    EXPECT_EQ(window->getText(text, sizeof text), nullptr);
    EXPECT_STREQ(text, "");
    EXPECT_STREQ(window->getTitleText(), "Hello");

    // The two areas are members of the window and must stay its children, or later controls would
    // have no place to go. The button is only detached, so the test deletes it itself.
    window->removeAllChildren();
    EXPECT_EQ(window->childCount(), 2);
    EXPECT_TRUE(window->hasChild(&window->titleArea) && window->hasChild(&window->clientArea));
    EXPECT_EQ(window->clientArea.childCount(), 0);
    delete button;
    delete window;
}

TEST_F(WinderTest, TheButtonsSitByTheThemesLayoutStyle) {
    struct Case {
        int style;
        int closeX, minimizeX, zoomX, titleTextX;
    };
    // A title 200 wide, buttons 6 wide, 5 from the edges and 2 apart.
    const Case cases[] = {
        {0, 5, 189, 181, 6},    // close left, the others right
        {1, 5, 13, 21, 27},     // all on the left
        {2, 189, 173, 181, 0},  // all on the right
    };
    for (const Case& c : cases) {
        // Set before the window is made, because the buttons are placed while framedWindow sizes
        // it.
        windowLayoutStyle = c.style;
        CWinder* window = framedWindow(0, 0);
        EXPECT_EQ(window->closeButton->x, c.closeX) << c.style;
        EXPECT_EQ(window->minimizeButton->x, c.minimizeX) << c.style;
        EXPECT_EQ(window->zoomButton->x, c.zoomX) << c.style;
        EXPECT_EQ(window->titleTextX, c.titleTextX) << c.style;
        // The title is 16 high and the buttons 6, so (16 - 6) / 2 = 5 pixels remain above each.
        for (CPBGButton* b : {window->closeButton, window->minimizeButton, window->zoomButton})
            EXPECT_EQ(b->y, 5) << c.style << " centred in the title";
        EXPECT_EQ(window->minimizeButton->id, makeTag("MINI"));
        EXPECT_EQ(window->zoomButton->id, makeTag("ZOOM"));
        delete window;
    }
}

TEST_F(WinderTest, TheTitleShowsFrameOneWithTheFocusAndTheBorderSurroundsTheClient) {
    struct Case {
        bool focus, transparent;
        int title, left, top, right, bottom, client;
    };
    // The reading expected where the window painted nothing after the screen was cleared.
    const int none = kInkOther;
    const Case cases[] = {
        {true, false, 31, 20, 21, 23, 22, kClientInk},
        {false, false, 30, 20, 21, 23, 22, kClientInk},
        {true, true, 31, 20, 21, 23, 22, none},           // a transparent window: no background
        {false, true, 30, none, none, none, none, none},  // and its border only with the focus
    };
    for (const Case& c : cases) {
        CWinder* window = framedWindow(10, 20);  // 208 x 124 at (10, 20)
        window->setTransparent(c.transparent);
        // The focus is set explicitly in both directions, so a case does not depend on where
        // making the window left it.
        if (c.focus)
            window->takeFocus(window);
        else
            keyboardFocus = nullptr;
        // Pixels left from the previous case would otherwise pass for a border or background that
        // this window did not draw.
        theme_.clear();
        window->redraw();
        // (14, 24) is the first pixel of the title area, covered by the LEFT piece, so it reads 30
        // or 31 by the frame shown. The probes below take the outermost column or row of each
        // side, such as x = 10 + 207 for a width of 208, and one point inside the client area.
        EXPECT_EQ(theme_.pixel(10 + 4, 20 + 4), c.title) << c.focus << c.transparent;
        EXPECT_EQ(theme_.pixel(10, 20 + 60), c.left) << c.focus << c.transparent;
        EXPECT_EQ(theme_.pixel(10 + 100, 20), c.top) << c.focus << c.transparent;
        EXPECT_EQ(theme_.pixel(10 + 207, 20 + 60), c.right) << c.focus << c.transparent;
        EXPECT_EQ(theme_.pixel(10 + 100, 20 + 123), c.bottom) << c.focus << c.transparent;
        EXPECT_EQ(theme_.pixel(10 + 100, 20 + 60), c.client) << c.focus << c.transparent;
        EXPECT_EQ(window->x, 10) << "the rectangle is back after drawing";
        EXPECT_EQ(window->width, 208) << "the rectangle is back after drawing";
        delete window;
    }
}

// The window keeps its distance to the pointer: pressed at (60, 10) within the window and dragged
// to (100, 50), it lands on (40, 40). The limit applies to the pointer and not to the window, so a
// pointer held at (0, 0) leaves the window at (-60, -10), partly off the screen.
TEST_F(WinderTest, DraggingTheTitleMovesTheWindowHeldToTheParent) {
    struct Case {
        const char* what;
        bool movable;
        int pressX, pressY;  // in the window
        int toX, toY;        // on the screen (320 x 240)
        int x, y;
    };
    const Case cases[] = {
        {"by the title", true, 60, 10, 100, 50, 40, 40},
        {"far right and below", true, 60, 10, 5000, 3000, 259, 229},  // as at (319, 239)
        {"far left and above", true, 60, 10, -200, -300, -60, -10},   // as at (0, 0)
        {"not movable", false, 60, 10, 100, 50, 10, 20},
        {"by the close button", true, 12, 12, 100, 50, 10, 20},
        {"by the client area", true, 60, 60, 100, 50, 10, 20},
    };
    for (const Case& c : cases) {
        CWinder* window = framedWindow(10, 20);
        window->setMovable(c.movable);
        uitesting::move(10 + c.pressX, 20 + c.pressY);
        uitesting::press(10 + c.pressX, 20 + c.pressY);
        uitesting::move(c.toX, c.toY);
        EXPECT_EQ(window->x, c.x) << c.what;
        EXPECT_EQ(window->y, c.y) << c.what;
        uitesting::release(c.toX, c.toY);
        EXPECT_EQ(window->dragState, 0u) << c.what;
        // A further move without a pressed button must leave the window where the release put it.
        uitesting::move(30, 30);
        EXPECT_EQ(window->x, c.x) << c.what << ": the release ends it";
        delete window;
    }
}

TEST_F(WinderTest, ClosingHidesTheWindowOrDeletesItAndPassesTheFocusOn) {
    for (bool autoDelete : {false, true}) {
        CWinder* back = framedWindow(0, 0);
        CWinder* front = framedWindow(20, 20);
        // The SafePtr turns null when the window is deleted, which lets the test ask whether
        // closing did so without touching a dead object.
        SafePtr<CWinder> closing(framedWindow(40, 40));
        closing->autoDelete = autoDelete ? 1 : 0;
        clickClose(closing);
        EXPECT_EQ(closing.get() == nullptr, autoDelete);
        // With autoDelete the window is gone by the time the click returns. The focus passes to
        // the window added last among the remaining two, and the desktop has only those as
        // children.
        if (autoDelete) {
            EXPECT_EQ(keyboardFocus.get(), front) << "the front-most other window";
            EXPECT_EQ(desktop->childCount(), 2);
        } else {
            EXPECT_FALSE(closing->isVisible());
        }
        // Deletes the window that was merely hidden; after autoDelete the pointer is null and the
        // delete does nothing.
        delete closing.get();
        delete front;
        delete back;
    }
}

TEST_F(WinderTest, NoticesStopAtTheWindowUnlessItPropagatesThem) {
    for (bool propagate : {false, true}) {
        CContainer holder;
        holder.addTo(nullptr, 0);
        holder.setBounds(0, 0, 320, 240);
        ActionLog above;
        holder.addEventNotice(&above);
        auto* window = new NotingWinder;
        // Adding the window raises the open notice, which is why it comes first in the expected
        // list, before the button's action.
        window->addTo(&holder, 0);
        window->propagateNotices = propagate ? 1 : 0;
        auto* button = new CPBGButton("WindowCloseButton");
        window->addChild(button);
        // The bounds are relative to the client area, so the click below goes through absX and
        // absY to reach the button on the screen.
        button->setBounds(10, 10, 16, 16);
        uitesting::click(button->absX() + 2, button->absY() + 2);
        const std::vector<NotingWinder::SHeard> heard = {{window, kNoticeOpen}, {button, kNoticeAction}};
        EXPECT_EQ(window->heard, heard) << propagate;
        // The window hears the action in both cases; propagateNotices only decides whether the
        // holder's listener hears it too.
        EXPECT_EQ(above.actions, propagate ? 1 : 0);
        ActionLog own;
        // Registered just before the delete, so the one close it counts comes from the destructor.
        window->addEventNotice(&own);
        delete window;
        EXPECT_EQ(own.closes, 1) << "'clos' as the window goes";
    }
}

// Neither window is added to a container, which shows that construction alone enters it in the
// list. The exact counts also need every window of earlier tests to be gone.
TEST_F(WinderTest, EveryWindowIsInTheDesktopsListUntilItGoes) {
    auto* first = new NotingWinder;
    auto* second = new NotingWinder;
    ASSERT_NE(desktop->windowList, nullptr);
    EXPECT_EQ(desktop->windowList->count(), 2u);
    CWinder::zoomAllWindows(true);
    EXPECT_EQ(first->zooms, std::vector<bool>{true});
    EXPECT_EQ(second->zooms, std::vector<bool>{true});
    delete first;
    EXPECT_EQ(desktop->windowList->count(), 1u);
    // The list runs oldest first, so with the first window gone the second moves to the front.
    EXPECT_EQ(desktop->windowList->first(), second);
    delete second;
    EXPECT_EQ(desktop->windowList->count(), 0u);
}

TEST_F(WinderTest, AResizableWindowResizesByItsFrameAndTheResizerFollowsTheFlag) {
    CWinder* window = framedWindow(10, 20);  // 208 x 124
    // Switching on, off and on again must reuse the one resizer. A new one for each call would
    // show up in the attachment count.
    window->setResizable(true);
    window->setResizable(false);
    window->setResizable(true);
    ASSERT_NE(window->resizer, nullptr);
    EXPECT_EQ(window->attachmentCount(), 1);
    EXPECT_EQ(window->resizer->getGripSize(), 4) << "the BOTTOM piece's height";
    EXPECT_EQ(window->resizer->drawGrip, 0);
    struct Step {
        bool resizable;
        int toX, toY;
        int w, h;
    };
    // The new size is the pointer's place minus the window's corner at (10, 20): 250 - 10 = 240
    // and 200 - 20 = 180. The second step starts from that size and must leave it alone, since the
    // flag is off.
    const Step steps[] = {{true, 250, 200, 240, 180}, {false, 300, 220, 240, 180}};
    for (const Step& s : steps) {
        window->setResizable(s.resizable);
        // Clearing the flag disables the resizer but keeps it attached, so the pointer stays valid
        // through both steps.
        EXPECT_EQ(window->resizer->enabled, s.resizable ? 1 : 0);
        // The bottom-right corner lies in the border, on the window itself.
        const int atX = window->x + window->width - 2, atY = window->y + window->height - 2;
        uitesting::move(atX, atY);
        uitesting::press(atX, atY);
        uitesting::move(s.toX, s.toY);
        uitesting::release(s.toX, s.toY);
        EXPECT_EQ(window->width, s.w) << s.resizable;
        EXPECT_EQ(window->height, s.h) << s.resizable;
        // Only the two borders of 4 lie beside the client area, so it follows the window: 240 - 8
        // = 232.
        EXPECT_EQ(window->clientArea.width, s.w - 8) << s.resizable;
    }
    delete window;
}

// The program's own theme frames a window: its title as high as the title's two-frame LEFT
// piece, showing the other frame with the focus, and the buttons inside the title.
TEST(WinderSampleTheme, TheDefaultThemeFramesAWindowResizableOrNot) {
    // This test does not use the fixture, so it restores the style itself. A destructor does it
    // even when an ASSERT leaves the test early.
    struct LayoutStyleKept {
        int saved = windowLayoutStyle;
        ~LayoutStyleKept() { windowLayoutStyle = saved; }
    } layoutStyleKept;  // the theme names its own style
    ScopedWidgetTheme theme("");
    // The load below uses a path relative to the current directory, so the UI tree has to be
    // copied there first. Files already present are overwritten.
    std::filesystem::copy(std::filesystem::path(ZYL_SOURCE_DATA) / "UI", "UI",
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    ASSERT_TRUE(theme.load("UI\\Themes\\default.sch"));
    for (const char* widget : {"Window", "WindowNoResize"}) {
        SCOPED_TRACE(widget);
        CWinder window(widget);
        window.addTo(nullptr, 0);
        window.setBorderVisible(true);
        window.setTitleVisible(true);
        window.setClientSize(200, 100);
        // The expected sizes are read from the theme's own pieces and not written as numbers, so
        // redrawn art of another size still passes.
        const CPackedBitmapSet* titleLeft = window.titleArea.bitmap("LEFT");
        ASSERT_NE(titleLeft, nullptr);
        EXPECT_EQ(titleLeft->count, 2);
        const int titleHeight = titleLeft->frames[0].height;
        EXPECT_EQ(window.height, 100 + window.topBorder + window.bottomBorder + titleHeight);
        EXPECT_EQ(window.width, 200 + window.leftBorder + window.rightBorder);
        ASSERT_NE(window.bitmap("LEFT"), nullptr) << "the theme has the widget";
        ASSERT_NE(window.bitmap("BOTTOM"), nullptr);
        EXPECT_EQ(window.leftBorder, window.bitmap("LEFT")->frames[0].width);
        EXPECT_EQ(window.bottomBorder, window.bitmap("BOTTOM")->frames[0].height);
        for (CPBGButton* b : {window.closeButton, window.minimizeButton, window.zoomButton}) {
            EXPECT_GT(b->width, 0) << b->getName();
            EXPECT_TRUE(b->x >= 0 && b->x + b->width <= window.titleArea.width) << b->getName();
            EXPECT_TRUE(b->y >= 0 && b->y + b->height <= titleHeight) << b->getName();
        }
        std::vector<std::vector<std::uint32_t>> titlePixels;
        // The pass without the focus has to come first, because the loop takes the focus and never
        // gives it back.
        for (bool focus : {false, true}) {
            if (focus) window.takeFocus(&window);
            theme.clear();
            window.redraw();
            std::vector<std::uint32_t>& seen = titlePixels.emplace_back();
            // Collects the whole title row by row in screen coordinates, so the two passes line up
            // pixel for pixel.
            for (int py = 0; py < titleHeight; ++py)
                for (int px = 0; px < window.titleArea.width; ++px)
                    seen.push_back(theme.pixel(window.titleArea.absX() + px, window.titleArea.absY() + py));
            EXPECT_EQ(window.titleArea.frame, focus ? 1 : 0);
        }
        // The frame number alone would not show that anything visible changed; at least one pixel
        // of the title has to differ.
        EXPECT_NE(titlePixels[0], titlePixels[1]) << "the focused title looks otherwise";
    }
}

}  // namespace winder_test
