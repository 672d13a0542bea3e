/*
 * Drives menus, menu bars and popup menu buttons with simulated mouse, keyboard and clock input,
 * then checks visible state, chosen ids, sizes and drawn pixels. Input travels from the helpers to
 * the desktop and on to a bar, button or menu, and a choice comes back twice: as a select notice
 * kept by a recorder and as a plain callback kept in a global list. Since that list and the draw
 * font outlive a test, tests that depend on them set them first. A desktop, or a theme that stands
 * in for one, has to exist before components are made, and bars work out their hold time in idle.
 */
#include "ui/toolkit/menubar.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/base/stream.h"
#include "core/input/testing/input_testing.h"
#include "engine/bitfont.h"
#include "engine/drawsurface.h"
#include "support/testing/scoped_value.h"
#include "ui/toolkit/testing/ui_frame.h"
#include "ui/toolkit/testing/ui_input.h"
#include "ui/toolkit/testing/widget_theme.h"
#include "ui/toolkit/uifonts.h"

namespace {

// Height of one text row. The expected positions below are sums of this and the 5 pixels of a
// separator.
constexpr int L = kGlyphRows;

struct SNoticeRecord {
    CComponent* source;
    std::uint32_t event;
    std::intptr_t data;
};

// Keeps the select notices and drops other events, so a count of its records is a count of
// choices. It is registered by address, so a test takes it off the desktop before it goes out of
// scope.
class Recorder : public CEventNotice {
public:
    int eventNotice(CComponent* source, std::uint32_t event, std::intptr_t data) override {
        if (event == kNoticeSelect) notices.push_back({source, event, data});
        return 1;
    }
    // The data of a select notice is the id of the chosen item, so this gives the choices in the
    // order they were made.
    std::vector<std::intptr_t> chosen() const {
        std::vector<std::intptr_t> ids;
        for (const SNoticeRecord& n : notices) ids.push_back(n.data);
        return ids;
    }
    std::vector<SNoticeRecord> notices;
};

// The callback is a bare function with no object to write to, so its calls land in this global. It
// keeps its contents from test to test, hence the clear() before each use.
std::vector<std::pair<std::int32_t, std::int32_t>> callbacks;
void recordCallback(std::int32_t menuId, std::int32_t itemId) { callbacks.emplace_back(menuId, itemId); }

// A bar of two menus: File (Load, a separator, Quit) and Sim (Pause, a disabled Off).
void fill(CMenuBar& bar) {
    // CZylMenuBar comes with a menu of its own. Emptying the bar first makes File index 0 and Sim
    // index 1 for either kind of bar, which the titleLeft(0) and titleLeft(1) calls rely on.
    bar.deleteAllMenus();
    CComponentMenu* file = bar.addMenu(makeTag("file"), "File");
    file->addItem("Load", makeTag("load"), 255);
    // A null text makes the item a separator. It still takes an index, so Quit is item 2.
    file->addItem(nullptr, 0, 255);
    file->addItem("Quit", makeTag("quit"), 255);
    CComponentMenu* sim = bar.addMenu(makeTag("simu"), "Sim");
    sim->addItem("Pause", makeTag("paus"), 255);
    sim->addItem("Off", makeTag("off "), 255);
    sim->setItemEnabled(makeTag("off "), false);
}

// Each step of the user's a second after the last.
uitesting::ScopedTestClock* menuClock = nullptr;
// Without a live MenuClock this does nothing, so the mouse helpers still work in a test that sets
// no clock, but no time passes between their steps.
void later() {
    if (menuClock) menuClock->advance(1.0);
}
void moveTo(int x, int y) {
    later();
    uitesting::move(x, y);
}
void pressAt(int x, int y) {
    later();
    uitesting::press(x, y);
}
void releaseAt(int x, int y) {
    later();
    uitesting::release(x, y);
}
// Press and release are one second apart, well inside the five-second hold limit, so a click on a
// title leaves its menu open.
void click(int x, int y) {
    moveTo(x, y);
    pressAt(x, y);
    releaseAt(x, y);
}
// Lends its clock to the mouse helpers for as long as it lives. There is one shared pointer, so
// two of these must not overlap; the destructor clears it so that later() can't reach a clock that
// is gone.
struct MenuClock {
    MenuClock() { menuClock = &clock; }
    ~MenuClock() { menuClock = nullptr; }
    uitesting::ScopedTestClock clock;
};
// The middle of a row that starts e pixels below the top of the menu.
int rowY(const CComponentMenu& menu, int e) { return menu.absY() + e + L / 2; }

// An empty menu is 50 by 15. Otherwise the width is the widest shown text plus 18, at least 50,
// and the height is L for each shown text plus 5 for each separator.
TEST(ComponentMenu, MeasuresItsShownItems) {
    ScopedDesktop screen(320, 200);
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, int>> items;  // text (null: separator), flags
        int width, height;
    };
    // The case table holds this string's c_str(), so it must stay alive and unchanged until the
    // loop is done.
    const std::string forty(8, 'M');  // eight glyphs of the built-in font
    // textWidth measures with the current draw font. Choosing the built-in one makes the expected
    // width comparable with a menu that was given no font.
    setDrawFont(nullptr);
    const int fortyWidth = CDrawSurface::textWidth(forty.c_str());
    const Case cases[] = {
        {"no items", {}, 50, 15},
        {"one text and a separator", {{forty.c_str(), 255}, {nullptr, 255}}, std::max(50, fortyWidth + 18), L + 5},
        {"an item without bit 1 takes no room", {{"A", 255}, {"Hidden", 1}}, 50, L},
        {"short texts keep the least width", {{"A", 2}, {"B", 2}}, 50, 2 * L},
    };
    for (const Case& c : cases) {
        // Sizes build up as items are added, so each case gets a menu of its own. The id 7 is
        // shared by its items because measuring does not depend on ids.
        CComponentMenu menu(1, "M", nullptr);
        for (const auto& [text, flags] : c.items) menu.addItem(text, 7, flags);
        EXPECT_EQ(menu.width, c.width) << c.what;
        EXPECT_EQ(menu.height, c.height) << c.what;
    }
}

// The items' widths are kept between measures: a font given after they were added measures
// them again, as a menu made with that font does.
TEST(ComponentMenu, AFontGivenLaterMeasuresTheItemsAgain) {
    ScopedWidgetTheme theme("");
    for (const char* ext : {".fnt", ".raw", ".act"}) {
        const std::filesystem::path from = std::filesystem::path(ZYL_SOURCE_DATA) / "art" / (std::string("ftthin24") + ext);
        // A font file that is absent is skipped here; if the font needs it, the ASSERT on loadFont
        // stops the test.
        if (std::filesystem::exists(from)) std::filesystem::copy_file(from, std::string("art/ftthin24") + ext);
    }
    CBitFont large;
    ASSERT_TRUE(large.loadFont("ftthin24.fnt"));
    const std::string wide(12, 'W');
    // Both menus get the same two items. One has the large font from the start and gives the
    // expected width; the other switches to it once its items are already measured.
    CComponentMenu later(1, "M", nullptr), made(2, "M", nullptr);
    later.setFont(&theme.font);
    made.setFont(&large);
    for (CComponentMenu* menu : {&later, &made}) {
        menu->addItem("A", 1, 255);
        menu->addItem(wide.c_str(), 2, 255);
    }
    // Kept to show that the switch changed something: if both fonts gave one width, the equality
    // below would hold even with no new measuring.
    const int firstWidth = later.width;
    later.setFont(&large);
    EXPECT_EQ(later.width, made.width);
    EXPECT_NE(firstWidth, made.width) << "the two fonts measure the text apart";
    // The static textWidth follows the draw font, not the menu's, so the large font is set for
    // this one comparison.
    setDrawFont(&large);
    EXPECT_EQ(made.width, std::max(50, CDrawSurface::textWidth(wide.c_str()) + 18));
    // The draw font is global while the large font is a local, so it is put back before the local
    // is destroyed.
    setDrawFont(nullptr);
}

TEST(ComponentMenu, UpAndDownWrapOverEveryItem) {
    ScopedDesktop screen(320, 200);
    CComponentMenu menu(1, "M", nullptr);
    menu.addItem("A", 1, 255);
    menu.addItem(nullptr, 0, 255);
    menu.addItem("C", 3, 255);
    menu.show(true, 0);
    ASSERT_EQ(keyboardFocus.get(), &menu) << "a shown menu takes the keys";
    struct Step {
        int key;
        int hot;
    };
    // Up with no hot item gives the last; separators are stepped on too.
    const Step steps[] = {{72, 2}, {72, 1}, {72, 0}, {72, 2}, {80, 0}, {80, 1}, {80, 2}, {80, 0}};
    // Each step starts from the index the one before it left. Key 72 goes 2, 1, 0 and wraps to 2;
    // key 80 then wraps to 0 and climbs to 2 before it wraps again. Index 1 is the separator.
    for (const Step& s : steps) {
        uitesting::key(s.key);
        EXPECT_EQ(menu.hotIndex, s.hot) << "after key " << s.key;
    }
    // The hot index is 0 at this point, so a release handled like a press would have moved it to
    // 2.
    uitesting::key(72, false);
    EXPECT_EQ(menu.hotIndex, 0) << "key-ups are not the menu's";
    uitesting::key(1);
    EXPECT_EQ(menu.hotIndex, -1);
    EXPECT_FALSE(menu.isVisible()) << "Escape closes the menu";
    EXPECT_EQ(keyboardFocus.get(), nullptr);
    // Key 80 with no hot item would give 0 in a shown menu, so an index still at -1 shows that the
    // key was not taken.
    uitesting::key(80);
    EXPECT_EQ(menu.hotIndex, -1) << "a hidden menu takes no keys";
}

TEST(ComponentMenu, EnterOrSpaceChoosesTheHotItemThroughCallbackAndOwner) {
    ScopedDesktop screen(320, 200);
    Recorder listener;
    desktop->addEventNotice(&listener);
    CMenuBar bar;
    bar.addTo(nullptr, makeTag("bar "));
    fill(bar);
    callbacks.clear();
    // The bar finds the menu by the first id and the item by the second. The callback later
    // receives the same pair.
    bar.setItemCallback(makeTag("simu"), makeTag("paus"), recordCallback);
    CComponentMenu* sim = bar.findMenu(makeTag("simu"));
    for (int key : {28, 57}) {
        sim->show(true, 0);
        // One step down must land on Pause in both rounds, so closing the menu has to clear the
        // hot item. Had it stayed at 0, the second round would step on to the disabled Off and
        // choose nothing.
        uitesting::key(80);
        uitesting::key(key);
        EXPECT_FALSE(sim->isVisible());
    }
    EXPECT_EQ(listener.chosen(), (std::vector<std::intptr_t>{makeTag("paus"), makeTag("paus")}));
    ASSERT_FALSE(listener.notices.empty());
    EXPECT_EQ(listener.notices[0].source, sim) << "the menu is the notice's source";
    EXPECT_EQ(callbacks, (std::vector<std::pair<std::int32_t, std::int32_t>>(2, {makeTag("simu"), makeTag("paus")})));

    // A disabled or unknown item only closes the menu.
    for (std::uint32_t id : {makeTag("off "), makeTag("none")}) {
        sim->show(true, 0);
        // Called directly because the user can't get here: a disabled item is not made hot and an
        // unknown id has no row.
        sim->chooseItem(static_cast<std::int32_t>(id));
        EXPECT_FALSE(sim->isVisible());
    }
    EXPECT_EQ(listener.notices.size(), 2u);
    // The recorder is destroyed before the desktop that holds its address, so it is taken off
    // here.
    desktop->removeEventNotice(&listener);
}

TEST(MenuBar, APressOnATitleOpensItsMenuAndAClickOnAnItemChoosesIt) {
    ScopedDesktop screen(320, 200);
    MenuClock clock;
    Recorder listener;
    desktop->addEventNotice(&listener);
    CMenuBar bar;
    bar.addTo(nullptr, makeTag("bar "));
    EXPECT_EQ(bar.width, 320) << "the bar spans its parent";
    fill(bar);
    CComponentMenu* file = bar.findMenu(makeTag("file"));
    CComponentMenu* sim = bar.findMenu(makeTag("simu"));
    // Two pixels inside the second title. Titles are placed by the bar, so their positions are
    // asked for, not written as numbers.
    const int simX = bar.titleLeft(1) + 2;

    moveTo(simX, 5);
    EXPECT_EQ(bar.openMenu, sim) << "moving over a title picks the menu";
    EXPECT_FALSE(sim->isVisible()) << "but does not open it";
    pressAt(simX, 5);
    // The tracking value is 0 with no menu being tracked, 1 while the opening press is held, 2
    // after a release in time and 3 once the hold has passed the limit.
    EXPECT_EQ(bar.tracking, 1);
    EXPECT_TRUE(sim->isVisible()) << "the press that opened it does not close it";
    EXPECT_EQ(sim->absX(), bar.titleLeft(1));
    EXPECT_EQ(sim->absY(), bar.height);
    releaseAt(simX, 5);
    EXPECT_EQ(bar.tracking, 2) << "released within 5 s: open for a click";

    // Moving over another title while tracking switches menus.
    moveTo(bar.titleLeft(0) + 2, 5);
    EXPECT_EQ(bar.openMenu, file);
    EXPECT_FALSE(sim->isVisible());
    EXPECT_TRUE(file->isVisible());

    // Rows: Load 0..L, the separator 5, Quit after it.
    click(file->absX() + 20, rowY(*file, L + 5));
    EXPECT_EQ(listener.chosen(), std::vector<std::intptr_t>{makeTag("quit")});
    EXPECT_FALSE(file->isVisible());
    // The click went to the menu, which closed itself. The bar takes notice of that when it idles,
    // so this call comes before tracking is checked.
    bar.idle();
    EXPECT_EQ(bar.tracking, 0) << "the closed menu ends the tracking";

    // The separator's row chooses nothing; a disabled item is never hot.
    pressAt(bar.titleLeft(0) + 2, 5);
    releaseAt(bar.titleLeft(0) + 2, 5);
    // The separator covers the 5 pixels from L to L + 5, so L + 2 is in its middle.
    click(file->absX() + 20, file->absY() + L + 2);
    EXPECT_FALSE(file->isVisible());
    pressAt(simX, 5);
    releaseAt(simX, 5);
    // Off is the second row of Sim and starts at L. The count of notices stays at the one that
    // Quit sent.
    click(sim->absX() + 20, rowY(*sim, L));
    EXPECT_EQ(listener.notices.size(), 1u);

    // A press outside closes an open menu, and so does a later press on its own title.
    pressAt(simX, 5);
    releaseAt(simX, 5);
    ASSERT_TRUE(sim->isVisible());
    // This point is clear of the bar and of both menus.
    click(300, 150);
    EXPECT_FALSE(sim->isVisible());
    pressAt(simX, 5);
    releaseAt(simX, 5);
    ASSERT_TRUE(sim->isVisible());
    // Unlike a choice in the menu, a press on the open menu's own title ends the tracking at once,
    // with no idle in between.
    pressAt(simX, 5);
    EXPECT_FALSE(sim->isVisible());
    EXPECT_EQ(bar.tracking, 0);
    desktop->removeEventNotice(&listener);
}

TEST(MenuBar, AReleaseAfterHoldingFiveSecondsClosesTheMenu) {
    ScopedDesktop screen(320, 200);
    CMenuBar bar;
    bar.addTo(nullptr, 1);
    fill(bar);
    // This clock is not advanced. The test reaches the limit by setting the bar's counters, so it
    // uses the raw press and release and not the helpers that add a second.
    uitesting::ScopedTestClock clock;
    uitesting::press(bar.titleLeft(0) + 2, 5);
    bar.idle();
    EXPECT_EQ(bar.tracking, 1);
    // One tick short of the limit, with the press time moved back a tick, makes the next idle
    // count the missing tick. Tracking then goes from 1 to 3, and the release closes the menu.
    bar.heldTicks = CMenuBar::kHoldTicks - 1;
    bar.pressTime -= 1;  // the clock moved on at least one tick
    bar.idle();
    EXPECT_EQ(bar.tracking, 3);
    uitesting::release(bar.titleLeft(0) + 2, 5);
    EXPECT_EQ(bar.tracking, 0);
    EXPECT_FALSE(bar.findMenu(makeTag("file"))->isVisible());
}

TEST(MenuBar, APressOnAnotherTitleWhileAMenuIsOpenOpensThatMenu) {
    struct Case {
        const char* what;
        bool pointerPassesFirst;  // the move onto the title already switched menus
    };
    for (const Case& c : {Case{"a press straight on the other title", false},
                          Case{"a press on the title the pointer switched to", true}}) {
        // Desktop, clock and bar are made anew for each case, so no open menu or tracking state
        // carries over from the first case to the second.
        ScopedDesktop screen(320, 200);
        MenuClock clock;
        CMenuBar bar;
        bar.addTo(nullptr, makeTag("bar "));
        fill(bar);
        CComponentMenu* file = bar.findMenu(makeTag("file"));
        CComponentMenu* sim = bar.findMenu(makeTag("simu"));
        const int fileX = bar.titleLeft(0) + 2, simX = bar.titleLeft(1) + 2;
        click(fileX, 5);
        ASSERT_TRUE(file->isVisible()) << c.what;
        if (c.pointerPassesFirst) {
            moveTo(simX, 5);
            ASSERT_TRUE(sim->isVisible()) << c.what;
        }
        // In the second case Sim is already open because the pointer switched to it. This first
        // press on its title must keep it open; only the next press on the same title, further
        // down, counts as the closing one.
        pressAt(simX, 5);
        EXPECT_TRUE(sim->isVisible()) << c.what;
        EXPECT_FALSE(file->isVisible()) << c.what;
        EXPECT_EQ(bar.openMenu, sim) << c.what;
        releaseAt(simX, 5);
        // An idle after the release shows that the bar still holds on to the menu it switched to
        // and does not drop back to 0.
        bar.idle();
        EXPECT_EQ(bar.tracking, 2) << c.what << ": open for a click";
        EXPECT_TRUE(sim->isVisible()) << c.what;
        // Its items are chosen as ever, and a press on the title that opened it closes it.
        pressAt(simX, 5);
        EXPECT_FALSE(sim->isVisible()) << c.what;
        EXPECT_EQ(bar.tracking, 0) << c.what;
    }
}

// Once the themes are loaded typed keys reach the controls through key bindings: Escape
// closes the open menu before a window's own Escape, which has it again once no menu is open.
TEST(ZylMenuBar, EscapeThroughTheKeyBindingsClosesTheOpenMenuFirst) {
    ScopedKeyManager keys(true);
    ScopedControlState state;
    CControlEventManager manager;
    controlEventManager = &manager;
    ScopedDesktop screen(320, 200);
    MenuClock clock;
    // Stands for a window with an Escape binding of its own; the count tells whether a key got as
    // far as the window.
    struct EscapeTaker : CEventHandler {
        int taken = 0;
    } window;
    CControlManager windowKeys(1);
    windowKeys.setTarget(&window);
    // The lambda captures nothing and reaches the window through the target it is handed. The cast
    // holds because setTarget was given an EscapeTaker.
    windowKeys.bind(makeTag("esc "), [](CEventHandler* target, SCallbackItem*, std::intptr_t) {
        ++static_cast<EscapeTaker*>(target)->taken;
        return 1;
    });
    windowKeys.setActive(&window);
    {
        // The bar lives in an inner block so that it is destroyed while the manager and the
        // window's binding are still in place, which the last dispatch needs.
        CZylMenuBar bar(nullptr);
        fill(bar);
        CComponentMenu* file = bar.findMenu(makeTag("file"));
        // The arguments are Escape as a scan code and as a character. The result is 1 whether the
        // window or the menu takes the key, so window.taken is what tells them apart.
        EXPECT_EQ(manager.dispatchKey(0x01, 0x1B), 1);
        EXPECT_EQ(window.taken, 1) << "no menu open: the window's Escape";
        click(bar.titleLeft(0) + 2, 5);
        ASSERT_TRUE(file->isVisible());
        EXPECT_EQ(manager.dispatchKey(0x01, 0x1B), 1);
        EXPECT_FALSE(file->isVisible()) << "Escape closes the open menu";
        EXPECT_EQ(bar.tracking, 0);
        EXPECT_EQ(window.taken, 1) << "and goes no further";
        EXPECT_EQ(manager.dispatchKey(0x01, 0x1B), 1);
        EXPECT_EQ(window.taken, 2) << "with the menu closed the window has it again";
    }
    // A binding left behind by the bar would take this key or call into a destroyed bar. The count
    // going from 2 to 3 shows the key went straight to the window.
    EXPECT_EQ(manager.dispatchKey(0x01, 0x1B), 1);
    EXPECT_EQ(window.taken, 3) << "the bar's binding went with it";
    windowKeys.setActive(nullptr);
}

TEST(MenuBar, ChecksAndEnablesItemsInSubmenusAndDrawsTheirMarks) {
    ScopedUiFrame frame(200, 100);
    CMenuBar bar;
    bar.addTo(nullptr, 1);
    fill(bar);
    CComponentMenu* sim = bar.findMenu(makeTag("simu"));
    // The second argument asks for the submenu to be made if the item has none, so the repeated
    // call below must give back the same one.
    CComponentMenu* more = sim->getSubmenu(makeTag("paus"), true);
    ASSERT_NE(more, nullptr);
    EXPECT_EQ(sim->getSubmenu(makeTag("paus"), true), more) << "made once";
    more->addItem("Deep", makeTag("deep"), 255);
    // The bar is given just an item id and has to search the submenus too, as Deep is not in Sim
    // itself.
    bar.checkItem(makeTag("deep"), true);
    bar.checkItem(makeTag("paus"), true);
    bar.enableItem(makeTag("nope"), false);  // nothing has it
    ASSERT_NE(bar.findItem(makeTag("deep")), nullptr);
    EXPECT_EQ(bar.findItem(makeTag("deep"))->checked, 1);
    char text[3];
    // With true the search goes into submenus. Three bytes hold two characters and the terminator,
    // and a shortened text still counts as found.
    EXPECT_TRUE(sim->getItemText(makeTag("deep"), true, text, sizeof text));
    EXPECT_STREQ(text, "De") << "cut to the buffer";
    EXPECT_FALSE(sim->getItemText(makeTag("deep"), false, nullptr, 0)) << "not in the menu itself";

    uitesting::press(bar.titleLeft(1) + 2, 5);
    // The button is still held from the press on the title, so the move makes the first row hot
    // while Sim stays open.
    uitesting::move(sim->absX() + 20, rowY(*sim, 0));
    ASSERT_EQ(sim->hotIndex, 0);
    frame.clear();
    desktop->drawAll();
    // t is the middle line of the first row, to which the check mark and the triangle are drawn.
    // The row at y + L is the disabled Off.
    const int x = sim->absX(), y = sim->absY(), t = y + L / 2;
    struct Probe {
        const char* what;
        int px, py;
        std::uint32_t ink;
    };
    // No theme is loaded: the faces (the artwork) show nothing.
    const Probe probes[] = {
        {"no face for the bar", 199, 0, kInkOther},
        {"the open title's highlight", bar.titleLeft(1) + bar.titleWidth(1), 2, kInkBlack},
        {"the hot row", x + sim->width - 2, y + 1, kInkNavy},
        {"the check mark's first line", x + 2, t, kInkBlack},
        {"the check mark's second line", x + 7, t - 3, kInkBlack},
        {"the submenu's triangle", x + sim->width - 4, t, kInkBlack},
        {"no face under the disabled row", x + sim->width - 2, y + L + 1, kInkOther},
        {"nothing right of the menu", x + sim->width + 1, y + 1, kInkOther},
    };
    for (const Probe& p : probes) EXPECT_EQ(frame.pixel(p.px, p.py), p.ink) << p.what;
    bool grey = false;  // the disabled item's text
    // Text starts 11 pixels in, to the right of the check marks. A single grey pixel is enough to
    // tell the disabled colour.
    for (int px = x + 11; px < x + 30; ++px)
        for (int py = y + L; py < y + 2 * L; ++py) grey |= frame.pixel(px, py) == kInkGrey;
    EXPECT_TRUE(grey);

    // Sim is the open title, so File is drawn without the highlight. The count covers the bar's
    // rows under that title alone, so it can be used again after the bar is hidden.
    const auto titleInk = [&] {
        int ink = 0;  // "File", in the bar's text colour
        for (int px = bar.titleLeft(0); px < bar.titleLeft(0) + bar.titleWidth(0); ++px)
            for (int py = 0; py < bar.height; ++py) ink += frame.pixel(px, py) == kInkBlack;
        return ink;
    };
    EXPECT_GT(titleInk(), 5) << "the bar's titles";
    bar.setVisible(false);
    frame.clear();
    desktop->drawAll();
    EXPECT_EQ(titleInk(), 0) << "a hidden bar draws nothing";
}

TEST(MenuBar, TheBarOwnsItsMenusAndForgetsOnesDeletedElsewhere) {
    ScopedDesktop screen(320, 200);
    const std::size_t before = desktop->children().size();
    {
        CMenuBar bar;
        bar.addTo(nullptr, 1);
        fill(bar);
        // The bar and its two menus are all children of the desktop, which is why the bar must
        // delete the menus itself and the count below can check it.
        EXPECT_EQ(desktop->children().size(), before + 3);
        CComponentMenu* sim = bar.findMenu(makeTag("simu"));
        // Removing a menu hands it over to the caller; the bar will not delete it afterwards.
        bar.removeMenu(sim);
        EXPECT_EQ(bar.menuCount(), 1);
        delete sim;  // taken off, so the caller's
        // This menu is deleted while still in the bar. The bar has to drop its pointer, or its
        // destructor would delete the menu a second time.
        delete bar.findMenu(makeTag("file"));
        EXPECT_EQ(bar.menuCount(), 0);
        // The ids equal the positions, so id 39 must find the menu at index 39.
        for (int i = 0; i < 40; ++i) ASSERT_NE(bar.addMenu(i, "M"), nullptr) << i;
        EXPECT_EQ(bar.menuCount(), 40) << "a bar holds any number of menus";
        EXPECT_EQ(bar.findMenu(39), bar.menuAt(39));
    }
    EXPECT_EQ(desktop->children().size(), before) << "the bar deleted its menus";
}

TEST(ZylMenuBar, ReadsMenusItemsAndSeparatorsFromATemplate) {
    ScopedDesktop screen(320, 200);
    // Each tag is followed by its values, one to a line: id and text for an item, flags before
    // those for the itm? form, an id alone for sepi and nothing for sepr.
    std::string text =
        "<bgno>\n<ID  >\nmain\n<menu>\nfile\nFlight\n<item>\nload\nLoad\n<sepr>\n<itm?>\n1\n42\nHidden\n"
        "<sepi>\nsepx\n<menu>\n7\nSim\n<item>\npaus\nPause\n";
    // Fifteen more menus on top of file and 7 make the seventeen that are expected.
    for (int i = 0; i < 15; ++i) text += "<menu>\nm" + std::to_string(i) + "xx\nM\n";
    // An item belongs to the menu read last before it, so this one goes to index 16.
    text += "<item>\nlost\nLost\n<endo>\n";
    // The stream is given a pointer to these bytes and their count, so the vector is declared
    // before it and outlives it.
    std::vector<char> bytes(text.begin(), text.end());
    CMemoryStream stream(bytes.data(), static_cast<std::uint32_t>(bytes.size()), nullptr, 0, CStream::kTextMode);
    CZylMenuBar bar(nullptr);
    // Takes away the menu the bar is made with, so that index 0 is the first menu of the template.
    bar.deleteAllMenus();
    bar.readFrom(stream, 1);
    EXPECT_EQ(bar.id, makeTag("main"));
    ASSERT_EQ(bar.menuCount(), 17) << "a seventeenth menu is read like the others";
    EXPECT_EQ(bar.findItem(makeTag("lost")), bar.menuAt(16)->itemAt(0)) << "with its items";
    CComponentMenu* file = bar.menuAt(0);
    EXPECT_EQ(file->id, makeTag("file"));
    EXPECT_STREQ(file->menuTitle(), "Flight");
    // The four are load, the plain separator, the hidden item and the separator with an id.
    ASSERT_EQ(file->itemCount(), 4);
    EXPECT_EQ(file->itemAt(1)->text, nullptr);
    EXPECT_EQ(file->itemAt(2)->id, 42) << "a short id line is a number";
    EXPECT_EQ(file->itemAt(2)->shown, 0) << "flags 1 leave bit 1 clear";
    EXPECT_EQ(file->itemAt(3)->id, static_cast<std::int32_t>(makeTag("sepx")));
    EXPECT_EQ(bar.menuAt(1)->id, 7u);
    EXPECT_NE(bar.findItem(makeTag("paus")), nullptr);
}

TEST(ZylMenuBar, StartsWithOneMenu) {
    ScopedDesktop screen(320, 200);
    CZylMenuBar bar(nullptr);
    EXPECT_EQ(bar.getParent(), desktop);
    EXPECT_EQ(bar.id, makeTag("?mbr"));
    ASSERT_EQ(bar.menuCount(), 1);
    EXPECT_EQ(bar.menuAt(0)->id, makeTag("?mnu"));
    EXPECT_STREQ(bar.menuAt(0)->menuTitle(), "Menu");
}

// Pieces of known indices around a menu: TOP 2 high, BOTTOM 3, LEFT 4 wide, RIGHT 2; the
// colours on palette entries of their own; a menu bar as high as its BACK piece.
constexpr const char* kMenuTheme =
    "WIDGET Menu\nIGNORE_BITMAP_BACKGROUND\nCOLOR BACK 120 60 10\nCOLOR HILITE 200 30 30\nCOLOR LINE 30 200 30\n"
    "COLOR TEXT 30 30 200\nCOLOR TEXTHILITE 200 200 30\nCOLOR TEXTGREY 30 200 200\n"
    "BITMAP TOP UI\\Themes\\p\\mt.PBM\nBITMAP BOTTOM UI\\Themes\\p\\mb.PBM\n"
    "BITMAP LEFT UI\\Themes\\p\\ml.PBM\nBITMAP RIGHT UI\\Themes\\p\\mr.PBM\nWIDGETEND\n"
    "WIDGET WindowMenuBar\nCOLOR TEXT 30 30 200\nCOLOR TEXTHILITE 200 200 30\nCOLOR HILITE 200 30 30\n"
    "BITMAP BACK UI\\Themes\\p\\bb.PBM\nWIDGETEND\n";
// Palette entries 20 to 26. The pieces of the themes below use 30 to 34 and 40 to 48, so a pixel's
// index tells a colour from a piece.
enum EMenuInk { kInkHilite = 20, kInkLine, kInkText, kInkTextHilite, kInkTextGrey, kInkBack, kInkSelection };

// The values repeat the COLOR lines of the themes in this file. If one is changed in a theme and
// not here, the pixel checks no longer find its ink.
void menuInks() {
    ScopedWidgetTheme::ink(kInkHilite, 200, 30, 30);
    ScopedWidgetTheme::ink(kInkLine, 30, 200, 30);
    ScopedWidgetTheme::ink(kInkText, 30, 30, 200);
    ScopedWidgetTheme::ink(kInkTextHilite, 200, 200, 30);
    ScopedWidgetTheme::ink(kInkTextGrey, 30, 200, 200);
    ScopedWidgetTheme::ink(kInkBack, 120, 60, 10);
    ScopedWidgetTheme::ink(kInkSelection, 200, 30, 200);
}

// Pixels of the ink in the rectangle.
int inkIn(const ScopedWidgetTheme& theme, int left, int top, int right, int bottom, std::uint32_t ink) {
    int count = 0;
    // Right and bottom are left out, so rows next to each other can be counted without sharing a
    // line.
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) count += theme.pixel(x, y) == ink;
    return count;
}

TEST(ComponentMenu, MeasuresDrawsAndHitsItsRowsInsideTheThemesPieces) {
    ScopedWidgetTheme theme(kMenuTheme);
    ScopedWidgetTheme::piece("mt.PBM", 1, 2, {30});
    ScopedWidgetTheme::piece("mb.PBM", 1, 3, {31});
    ScopedWidgetTheme::piece("ml.PBM", 4, 1, {32});
    ScopedWidgetTheme::piece("mr.PBM", 2, 1, {33});
    ScopedWidgetTheme::piece("bb.PBM", 1, 18, {34});
    ASSERT_TRUE(theme.load());
    menuInks();
    setDrawFont(nullptr);

    CComponentMenu empty(1, "E", nullptr);
    EXPECT_EQ(empty.width, 50);
    EXPECT_EQ(empty.height, 15 + 2 + 3 + 1) << "no items, then TOP and BOTTOM and one more";

    // Made after the theme is loaded: the colours below are checked on the new menu without any
    // further call to apply them.
    CComponentMenu menu(2, "M", nullptr);
    const struct {
        const char* what;
        const SColour& colour;
        SColour expected;
    } colours[] = {
        {"LINE", menu.lineColour, {30, 200, 30}},          {"HILITE", menu.hiliteColour, {200, 30, 30}},
        {"TEXT", menu.textColour, {30, 30, 200}},          {"TEXTHILITE", menu.hiliteTextColour, {200, 200, 30}},
        {"TEXTGREY", menu.greyTextColour, {30, 200, 200}},
    };
    for (const auto& c : colours) EXPECT_EQ(c.colour, c.expected) << c.what;

    callbacks.clear();
    menu.addItem("Alpha", makeTag("alph"), 255);
    // Flags 1 leave the item hidden, but it keeps index 1. Gamma is therefore item 3 even though
    // it is the second text on screen.
    menu.addItem("Hidden", makeTag("hide"), 1);
    menu.addItem(nullptr, 0, 255);
    menu.addItem("Gamma", makeTag("gamm"), 255);
    menu.addItem("Off", makeTag("off "), 255);
    menu.setItemEnabled(makeTag("off "), false);
    for (std::uint32_t item : {makeTag("alph"), makeTag("hide"), makeTag("gamm")})
        menu.setItemCallback(static_cast<std::int32_t>(item), recordCallback);
    EXPECT_EQ(menu.height, 2 + L + 5 + L + L + 3 + 1) << "the hidden item takes no room";
    menu.setPosition(40, 30);
    menu.show(true, 0);
    // With the menu's top at 30, Gamma starts after TOP (2), Alpha (L) and the separator (5), at
    // 37 + L.
    const int x = 40, y = 30, gammaTop = y + 2 + L + 5;
    uitesting::move(x + 20, gammaTop + L / 2);
    EXPECT_EQ(menu.hotIndex, 3) << "the rows start below TOP; the hidden item has none";
    // Tops are counted from the menu's own top: 2 for Alpha and L + 7 for Gamma. The hidden item
    // and index 5, past the last item, both give -1.
    EXPECT_EQ((std::vector<int>{menu.itemTop(0), menu.itemTop(1), menu.itemTop(3), menu.itemTop(5)}),
              (std::vector<int>{2, -1, gammaTop - y, -1}));

    theme.clear();
    desktop->drawAll();
    const struct {
        const char* what;
        int px, py;
        std::uint32_t ink;
    } probes[] = {
        {"TOP", x + 10, y + 1, 30},
        {"LEFT", x + 1, y + 5, 32},
        {"RIGHT", x + menu.width - 1, y + 5, 33},
        {"BOTTOM", x + 10, y + menu.height - 1, 31},
        {"the separator in LINE", x + 20, y + 2 + L + 2, kInkLine},
        {"the hot row in HILITE, from LEFT", x + 4, gammaTop + 1, kInkHilite},
        {"to RIGHT", x + menu.width - 3, gammaTop + L - 1, kInkHilite},
        {"a cold row shows BACK", x + menu.width - 3, y + 3, kInkBack},
    };
    for (const auto& p : probes) EXPECT_EQ(theme.pixel(p.px, p.py), p.ink) << p.what;
    // Leaves out the RIGHT piece, which is 2 wide, so that the counts cover the rows' own area.
    const int textRight = x + menu.width - 2;
    EXPECT_GT(inkIn(theme, x + 11, y + 2, textRight, y + 2 + L, kInkText), 5) << "Alpha in TEXT";
    EXPECT_GT(inkIn(theme, x + 11, gammaTop, textRight, gammaTop + L, kInkTextHilite), 5) << "Gamma in TEXTHILITE";
    EXPECT_GT(inkIn(theme, x + 11, gammaTop + L, textRight, gammaTop + 2 * L, kInkTextGrey), 5) << "Off in TEXTGREY";

    // A menu shown on its own chooses on the press, with no release needed. The callback gets the
    // menu's id 2 with the item's.
    uitesting::press(x + 20, gammaTop + L / 2);
    EXPECT_EQ(callbacks, (std::vector<std::pair<std::int32_t, std::int32_t>>{{2, makeTag("gamm")}}));
    EXPECT_FALSE(menu.isVisible());

    CMenuBar bar;
    bar.addTo(nullptr, 3);
    EXPECT_EQ(bar.height, 18) << "as high as its BACK piece";
    // The requested height of 40 is not taken: the BACK piece keeps the bar at 18.
    bar.setSize(100, 40);
    EXPECT_EQ(bar.height, 18);
    EXPECT_EQ(bar.textColour, (SColour{30, 30, 200}));
    EXPECT_EQ(bar.hiliteTextColour, (SColour{200, 200, 30}));
    EXPECT_EQ(bar.hiliteColour, (SColour{200, 30, 30}));
}

TEST(MenuBar, AReleaseWithinFiveSecondsLeavesTheMenuOpenAndOneAfterClosesIt) {
    struct Case {
        double held;
        int tracking;
        bool openAfter;
    };
    for (const Case& c : {Case{4.9, 1, true}, Case{5.1, 3, false}}) {
        ScopedDesktop screen(320, 200);
        uitesting::ScopedTestClock clock;
        CMenuBar bar;
        bar.addTo(nullptr, 1);
        fill(bar);
        const int titleX = bar.titleLeft(0) + 2;
        uitesting::press(titleX, 5);
        // Time moves in quarter seconds with an idle after each, since the bar counts the hold
        // there. For 4.9 that is nineteen steps and one of 0.15; for 5.1, twenty and one of 0.1.
        // The small tolerance keeps rounding from adding a step of almost nothing.
        for (double t = 0; t < c.held - 1e-9;) {
            const double step = std::min(0.25, c.held - t);
            clock.advance(step);
            t += step;
            bar.idle();
        }
        EXPECT_EQ(bar.tracking, c.tracking) << c.held;
        uitesting::release(titleX, 5);
        EXPECT_EQ(bar.findMenu(makeTag("file"))->isVisible(), c.openAfter) << c.held;
    }
}

// Records the action notices as well as the selections, so a button that let its own action
// through would show up as an extra entry.
struct PopupLog : CEventNotice {
    int eventNotice(CComponent* source, std::uint32_t event, std::intptr_t data) override {
        if (event == kNoticeSelect || event == kNoticeAction) seen.push_back({source, event, data});
        return 1;
    }
    std::vector<SNoticeRecord> seen;
};

// A popup menu button of art 60 x 16 (LEFT 4, BACK 52, RIGHT 4) in a container of its own,
// with two items of the plain menu (the theme has no "Menu": rows from its top, L high).
class PopupMenuTest : public ::testing::Test {
protected:
    PopupMenuTest()
        : theme_("WIDGET PopupMenu\nCOLOR SELECTION 200 30 200\nBITMAP LEFT UI\\Themes\\p\\l.PBG\n"
                 "BITMAP BACK UI\\Themes\\p\\b.PBG\nBITMAP RIGHT UI\\Themes\\p\\r.PBG\nWIDGETEND\n") {
        // Three indices give a piece three frames of one colour each. The pieces are made before
        // load() is called on the theme that names them.
        ScopedWidgetTheme::piece("l.PBG", 4, 16, {40, 41, 42});
        ScopedWidgetTheme::piece("b.PBG", 52, 16, {43, 44, 45});
        ScopedWidgetTheme::piece("r.PBG", 4, 16, {46, 47, 48});
        EXPECT_TRUE(theme_.load());
        menuInks();
        setDrawFont(nullptr);
        holder_.addTo(nullptr, makeTag("hold"));
        holder_.setBounds(0, 0, 320, 240);
        holder_.addEventNotice(&log_);
        callbacks.clear();
    }
    // log_ is the last member and so the first to be destroyed, while holder_ still has its
    // address; it is taken off before that.
    ~PopupMenuTest() override { holder_.removeEventNotice(&log_); }

    // Adds a button whose menu has One in the first row and Two in the second. Only Two has a
    // callback, so the number of callbacks tells which item was chosen.
    CPBGPopupMenu* popup(int left, int top) {
        auto* p = new CPBGPopupMenu("PopupMenu");
        holder_.addChild(p);
        p->setId(makeTag("pick"));
        p->setBounds(left, top, left + 60, top + 16);
        CComponentMenu* menu = p->getMenu();
        menu->addItem("One", makeTag("one "), 255);
        menu->addItem("Two", makeTag("two "), 255);
        menu->setItemCallback(makeTag("two "), recordCallback);
        return p;
    }

    // Members are destroyed from the last to the first, so the theme outlasts the holder and the
    // buttons in it.
    ScopedWidgetTheme theme_;
    uitesting::ScopedTestClock clock_;
    CContainer holder_;
    PopupLog log_;
};

TEST_F(PopupMenuTest, APressOpensTheMenuBelowRightAlignedAndAReleaseOnAnItemChoosesIt) {
    CPBGPopupMenu* p = popup(100, 50);
    EXPECT_EQ(p->width, 60);
    EXPECT_EQ(p->height, 16);
    EXPECT_EQ(p->labelAlign, 0x91u);
    CComponentMenu* menu = p->getMenu();
    EXPECT_EQ(menu->id, makeTag("pick")) << "the menu takes the button's id";
    EXPECT_EQ(menu->getParent(), desktop);
    EXPECT_FALSE(menu->isVisible());
    EXPECT_EQ(p->getValue(), -1);

    uitesting::move(110, 55);
    uitesting::press(110, 55);
    ASSERT_TRUE(menu->isVisible()) << "shown while the button is held";
    EXPECT_EQ(menu->x, 160 - menu->width) << "its right edge at the button's";
    EXPECT_EQ(menu->y, 66) << "its top at the button's bottom";
    EXPECT_EQ(desktop->children().front(), menu) << "in front";

    // The middle of the second row, Two. The pointer moves there with the button still held, and
    // it is the release that chooses.
    uitesting::move(menu->x + 10, 66 + L + L / 2);
    uitesting::release(menu->x + 10, 66 + L + L / 2);
    EXPECT_FALSE(menu->isVisible());
    ASSERT_EQ(log_.seen.size(), 1u) << "one 'slct', and the button's own 'actn' goes nowhere";
    // The listener is on the holder while the menu is a child of the desktop, so the notice gets
    // there by way of the button and still names the menu as its source.
    EXPECT_EQ(log_.seen[0].source, menu);
    EXPECT_EQ(log_.seen[0].event, kNoticeSelect);
    EXPECT_EQ(log_.seen[0].data, makeTag("two "));
    EXPECT_EQ(callbacks.size(), 1u);
    EXPECT_EQ(p->getValue(), static_cast<int>(makeTag("two ")));
    // Filled beforehand so that a call which wrote nothing would not pass for the right text.
    char text[16] = "x";
    EXPECT_EQ(p->getSelection(text, sizeof text), static_cast<std::int32_t>(makeTag("two ")));
    EXPECT_STREQ(text, "Two");

    theme_.clear();
    desktop->drawAll();
    EXPECT_GT(inkIn(theme_, p->absX() + 10, p->absY(), p->absX() + 60, p->absY() + 16, kInkSelection), 5)
        << "the button shows the chosen text in SELECTION";

    // A release outside every item closes the menu without a choice.
    uitesting::press(110, 55);
    ASSERT_TRUE(menu->isVisible());
    // Off both the button and the menu. The earlier choice of Two stays, and no second notice is
    // sent.
    uitesting::move(10, 200);
    uitesting::release(10, 200);
    EXPECT_FALSE(menu->isVisible());
    EXPECT_EQ(log_.seen.size(), 1u);
    EXPECT_EQ(p->getValue(), static_cast<int>(makeTag("two ")));

    // setValue chooses as a click does.
    p->setValue(static_cast<int>(makeTag("one ")));
    ASSERT_EQ(log_.seen.size(), 2u);
    EXPECT_EQ(log_.seen[1].data, makeTag("one "));
    EXPECT_EQ(p->getValue(), static_cast<int>(makeTag("one ")));
    // One has no callback, so the count was still 1 from the first release; choosing Two again
    // makes it 2.
    p->setValue(static_cast<int>(makeTag("two ")));
    EXPECT_EQ(callbacks.size(), 2u);
}

TEST_F(PopupMenuTest, TheButtonOutlivesAMenuDeletedWithTheDesktop) {
    CPBGPopupMenu* p = popup(100, 50);
    delete p->getMenu();  // as the desktop does with its children when it goes first
    // The button must learn that its menu is gone. The calls that follow press it, set and read
    // its value, draw it and delete it, all without a menu.
    EXPECT_EQ(p->getMenu(), nullptr);
    uitesting::press(110, 55);
    uitesting::release(110, 55);
    p->setValue(1);
    EXPECT_EQ(p->getSelection(nullptr, 0), 0);
    theme_.clear();
    desktop->drawAll();
    delete p;
}

TEST_F(PopupMenuTest, AMenuThatWouldLeaveTheScreenIsHeldOnItUnlessOSWindowsAreOn) {
    struct Case {
        int osWindows;
        int left, top;  // of the button
        int menuX, menuY;  // -1: the screen's edge less the menu's size
    };
    // The screen is 320 x 240; a button at (300, 230) ends past both edges.
    const Case cases[] = {
        {0, 100, 50, 160 - 50, 66},
        {0, 300, 230, -1, -1},
        {1, 300, 230, 360 - 50, 246},
    };
    // The button at (300, 230) ends at (360, 246), so its menu would start at x 310 and y 246.
    // Held on the screen it moves to 270 and to 240 less its height; with OS windows on it stays
    // at 310 and 246.
    for (const Case& c : cases) {
        // Puts the global back at the end of each round, so the setting does not leak into the
        // next case.
        const ScopedValue<int> os(useOSWindows, c.osWindows);
        CPBGPopupMenu* p = popup(c.left, c.top);
        CComponentMenu* menu = p->getMenu();
        // The positions in the table are worked out for the least width of 50, so a wider menu
        // stops the test here.
        ASSERT_EQ(menu->width, 50);
        // The press has to land on the visible part of the button. For the lower one that is (305,
        // 235), inside the 320 by 240 screen.
        uitesting::press(c.left + 5, std::min(c.top + 5, 239));
        ASSERT_TRUE(menu->isVisible()) << c.left;
        EXPECT_EQ(menu->x, c.menuX < 0 ? 320 - menu->width : c.menuX) << c.left << " " << c.osWindows;
        EXPECT_EQ(menu->y, c.menuY < 0 ? 240 - menu->height : c.menuY) << c.left << " " << c.osWindows;
        uitesting::release(0, 0);
        EXPECT_FALSE(menu->isVisible());
        // The last two cases put a button in the same place, so the old one must be gone before
        // the next press.
        delete p;
    }
}

// The program's own theme dresses the menus and the popup menu button.
TEST(MenuSampleTheme, TheDefaultThemeGivesMenusTheirColoursAndPiecesAndThePopupItsArrow) {
    ScopedWidgetTheme theme("");
    ASSERT_TRUE(theme.loadProgramTheme());
    // The result lists the pieces that lack the wanted number of frames, so a failure prints their
    // names and an empty list passes.
    EXPECT_EQ(ScopedWidgetTheme::piecesLackingFrames({
                  {"PopupMenu", "BACK", 3},
                  {"PopupMenu", "LEFT", 3},
                  {"PopupMenu", "RIGHT", 3},
                  {"Menu", "TOP", 1},
                  {"Menu", "BOTTOM", 1},
              }),
              std::vector<std::string>());
    // Made once the program's theme is loaded, as the menu's colours and height are compared with
    // that theme.
    CComponentMenu menu(1, "M", nullptr);
    SColour line{}, text{};
    ASSERT_TRUE(themeColour("Menu", "LINE", line));
    ASSERT_TRUE(themeColour("Menu", "TEXT", text));
    EXPECT_EQ(menu.lineColour, line);
    EXPECT_EQ(menu.textColour, text);
    // An empty menu without a theme is 15 high, so anything above that comes from the pieces.
    EXPECT_GT(menu.height, 15) << "TOP and BOTTOM take room";
    CPBGPopupMenu popup("PopupMenu");
    EXPECT_EQ(popup.artHeight, 20);
    EXPECT_NE(popup.getMenu()->themeData, nullptr);
}

}  // namespace
