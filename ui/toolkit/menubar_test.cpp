#include "ui/toolkit/menubar.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/base/stream.h"
#include "ui/toolkit/testing/ui_frame.h"
#include "ui/toolkit/testing/ui_input.h"

namespace {

constexpr int L = kGlyphRows;

struct SNoticeRecord {
    CComponent* source;
    std::uint32_t event;
    std::intptr_t data;
};

class Recorder : public CEventNotice {
public:
    int eventNotice(CComponent* source, std::uint32_t event, std::intptr_t data) override {
        if (event == kNoticeSelect) notices.push_back({source, event, data});
        return 1;
    }
    std::vector<std::intptr_t> chosen() const {
        std::vector<std::intptr_t> ids;
        for (const SNoticeRecord& n : notices) ids.push_back(n.data);
        return ids;
    }
    std::vector<SNoticeRecord> notices;
};

std::vector<std::pair<std::int32_t, std::int32_t>> callbacks;
void recordCallback(std::int32_t menuId, std::int32_t itemId) { callbacks.emplace_back(menuId, itemId); }

// A bar of two menus: File (Load, a separator, Quit) and Sim (Pause, a disabled Off).
void fill(CMenuBar& bar) {
    bar.deleteAllMenus();
    CComponentMenu* file = bar.addMenu(makeTag("file"), "File");
    file->addItem("Load", makeTag("load"), 255);
    file->addItem(nullptr, 0, 255);
    file->addItem("Quit", makeTag("quit"), 255);
    CComponentMenu* sim = bar.addMenu(makeTag("simu"), "Sim");
    sim->addItem("Pause", makeTag("paus"), 255);
    sim->addItem("Off", makeTag("off "), 255);
    sim->setItemEnabled(makeTag("off "), false);
}

// Each step of the user's a second after the last.
uitesting::ScopedTestClock* menuClock = nullptr;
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
void click(int x, int y) {
    moveTo(x, y);
    pressAt(x, y);
    releaseAt(x, y);
}
struct MenuClock {
    MenuClock() { menuClock = &clock; }
    ~MenuClock() { menuClock = nullptr; }
    uitesting::ScopedTestClock clock;
};
// The middle of a row that starts e pixels below the top of the menu.
int rowY(const CComponentMenu& menu, int e) { return menu.absY() + e + L / 2; }

TEST(ComponentMenu, MeasuresItsShownItems) {
    ScopedDesktop screen(320, 200);
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, int>> items;  // text (null: separator), flags
        int width, height;
    };
    const std::string forty(8, 'M');  // eight glyphs of the built-in font
    const int fortyWidth = textWidth(forty.c_str());
    const Case cases[] = {
        {"no items", {}, 50, 15},
        {"one text and a separator", {{forty.c_str(), 255}, {nullptr, 255}}, std::max(50, fortyWidth + 18), L + 5},
        {"an item without bit 1 takes no room", {{"A", 255}, {"Hidden", 1}}, 50, L},
        {"short texts keep the least width", {{"A", 2}, {"B", 2}}, 50, 2 * L},
    };
    for (const Case& c : cases) {
        CComponentMenu menu(1, "M", nullptr);
        for (const auto& [text, flags] : c.items) menu.addItem(text, 7, flags);
        EXPECT_EQ(menu.width, c.width) << c.what;
        EXPECT_EQ(menu.height, c.height) << c.what;
    }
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
    for (const Step& s : steps) {
        uitesting::key(s.key);
        EXPECT_EQ(menu.hotIndex, s.hot) << "after key " << s.key;
    }
    uitesting::key(72, false);
    EXPECT_EQ(menu.hotIndex, 0) << "key-ups are not the menu's";
    uitesting::key(1);
    EXPECT_EQ(menu.hotIndex, -1);
    EXPECT_FALSE(menu.isVisible()) << "Escape closes the menu";
    EXPECT_EQ(keyboardFocus.get(), nullptr);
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
    bar.setItemCallback(makeTag("simu"), makeTag("paus"), recordCallback);
    CComponentMenu* sim = bar.findMenu(makeTag("simu"));
    for (int key : {28, 57}) {
        sim->show(true, 0);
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
        sim->chooseItem(static_cast<std::int32_t>(id));
        EXPECT_FALSE(sim->isVisible());
    }
    EXPECT_EQ(listener.notices.size(), 2u);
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
    const int simX = bar.titleLeft(1) + 2;

    moveTo(simX, 5);
    EXPECT_EQ(bar.openMenu, sim) << "moving over a title picks the menu";
    EXPECT_FALSE(sim->isVisible()) << "but does not open it";
    pressAt(simX, 5);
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
    bar.idle();
    EXPECT_EQ(bar.tracking, 0) << "the closed menu ends the tracking";

    // The separator's row chooses nothing; a disabled item is never hot.
    pressAt(bar.titleLeft(0) + 2, 5);
    releaseAt(bar.titleLeft(0) + 2, 5);
    click(file->absX() + 20, file->absY() + L + 2);
    EXPECT_FALSE(file->isVisible());
    pressAt(simX, 5);
    releaseAt(simX, 5);
    click(sim->absX() + 20, rowY(*sim, L));
    EXPECT_EQ(listener.notices.size(), 1u);

    // A press outside closes an open menu, and so does a later press on its own title.
    pressAt(simX, 5);
    releaseAt(simX, 5);
    ASSERT_TRUE(sim->isVisible());
    click(300, 150);
    EXPECT_FALSE(sim->isVisible());
    pressAt(simX, 5);
    releaseAt(simX, 5);
    ASSERT_TRUE(sim->isVisible());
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
    uitesting::ScopedTestClock clock;
    uitesting::press(bar.titleLeft(0) + 2, 5);
    bar.idle();
    EXPECT_EQ(bar.tracking, 1);
    bar.heldTicks = CMenuBar::kHoldTicks - 1;
    bar.pressTime -= 1;  // the clock moved on at least one tick
    bar.idle();
    EXPECT_EQ(bar.tracking, 3);
    uitesting::release(bar.titleLeft(0) + 2, 5);
    EXPECT_EQ(bar.tracking, 0);
    EXPECT_FALSE(bar.findMenu(makeTag("file"))->isVisible());
}

TEST(MenuBar, ChecksAndEnablesItemsInSubmenusAndDrawsTheirMarks) {
    ScopedUiFrame frame(200, 100);
    CMenuBar bar;
    bar.addTo(nullptr, 1);
    fill(bar);
    CComponentMenu* sim = bar.findMenu(makeTag("simu"));
    CComponentMenu* more = sim->getSubmenu(makeTag("paus"), true);
    ASSERT_NE(more, nullptr);
    EXPECT_EQ(sim->getSubmenu(makeTag("paus"), true), more) << "made once";
    more->addItem("Deep", makeTag("deep"), 255);
    bar.checkItem(makeTag("deep"), true);
    bar.checkItem(makeTag("paus"), true);
    bar.enableItem(makeTag("nope"), false);  // nothing has it
    ASSERT_NE(bar.findItem(makeTag("deep")), nullptr);
    EXPECT_EQ(bar.findItem(makeTag("deep"))->checked, 1);
    char text[3];
    EXPECT_TRUE(sim->getItemText(makeTag("deep"), true, text, sizeof text));
    EXPECT_STREQ(text, "De") << "cut to the buffer";
    EXPECT_FALSE(sim->getItemText(makeTag("deep"), false, nullptr, 0)) << "not in the menu itself";

    uitesting::press(bar.titleLeft(1) + 2, 5);
    uitesting::move(sim->absX() + 20, rowY(*sim, 0));
    ASSERT_EQ(sim->hotIndex, 0);
    frame.clear();
    desktop->drawAll();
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
    for (int px = x + 11; px < x + 30; ++px)
        for (int py = y + L; py < y + 2 * L; ++py) grey |= frame.pixel(px, py) == kInkGrey;
    EXPECT_TRUE(grey);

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
        EXPECT_EQ(desktop->children().size(), before + 3);
        CComponentMenu* sim = bar.findMenu(makeTag("simu"));
        bar.removeMenu(sim);
        EXPECT_EQ(bar.menuCount(), 1);
        delete sim;  // taken off, so the caller's
        delete bar.findMenu(makeTag("file"));
        EXPECT_EQ(bar.menuCount(), 0);
        for (int i = 0; i < 17; ++i) bar.addMenu(i, "M");
        EXPECT_EQ(bar.menuCount(), CMenuBar::kMaxMenus) << "room for 16";
    }
    EXPECT_EQ(desktop->children().size(), before) << "the bar deleted its menus";
}

TEST(ZylMenuBar, ReadsMenusItemsAndSeparatorsFromATemplate) {
    ScopedDesktop screen(320, 200);
    std::string text =
        "<bgno>\n<ID  >\nmain\n<menu>\nfile\nFlight\n<item>\nload\nLoad\n<sepr>\n<itm?>\n1\n42\nHidden\n"
        "<sepi>\nsepx\n<menu>\n7\nSim\n<item>\npaus\nPause\n";
    for (int i = 0; i < 15; ++i) text += "<menu>\nm" + std::to_string(i) + "xx\nM\n";
    text += "<item>\nlost\nLost\n<endo>\n";
    std::vector<char> bytes(text.begin(), text.end());
    CMemoryStream stream(bytes.data(), static_cast<std::uint32_t>(bytes.size()), nullptr, 0, CStream::kTextMode);
    CZylMenuBar bar(nullptr);
    bar.deleteAllMenus();
    bar.readFrom(stream, 1);
    EXPECT_EQ(bar.id, makeTag("main"));
    ASSERT_EQ(bar.menuCount(), 16) << "the seventeenth menu has no room";
    EXPECT_EQ(bar.findItem(makeTag("lost")), nullptr) << "nor its items";
    CComponentMenu* file = bar.menuAt(0);
    EXPECT_EQ(file->id, makeTag("file"));
    EXPECT_STREQ(file->menuTitle(), "Flight");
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

}  // namespace
