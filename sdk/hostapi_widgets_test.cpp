/*
 * Drives the widget entries as a plug-in would, through the filled table and function pointer
 * types, and then checks the result through other entries or on the toolkit objects themselves.
 * Windows come from template files that the helpers write before each test. Where notices matter,
 * a plug-in named recorder logs its calls, and a test clears that log just before the step it
 * checks. Windows that report to an owner record must be gone before the record is freed. The last
 * fixture replaces the global deferred task manager to test closing during a running situation.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/base/deferred.h"
#include "sdk/dllmanager.h"
#include "sdk/hostapi.h"
#include "sdk/include/zylsdk_entries.h"
#include "sdk/sdkwindow.h"
#include "sdk/testing/hostapi_testing.h"
#include "sdk/testing/plugin_folder.h"
#include "support/tag.h"
#include "support/translate.h"
#include "ui/toolkit/dialogs.h"
#include "ui/toolkit/graph.h"
#include "ui/toolkit/menubar.h"
#include "ui/toolkit/scrollbars.h"
#include "ui/toolkit/tablelist.h"
#include "ui/toolkit/testing/ui_frame.h"

using plugintest::PluginFolder;
using plugintest::ScopedPluginManager;

namespace {

// Tags are unsigned while the entries take signed ids, so the cast is made once here.
constexpr std::int32_t id32(const char* tag) { return static_cast<std::int32_t>(makeTag(tag)); }

// One control block of a template: the type tag, then between <bgno> and <endo> the id, the
// position and the size, one value to a line. extra goes in just before <endo>, for instance a
// <text> block with a button's label.
std::string widgetControl(const char* type, const char* id, int x, int y, int w, int h, const std::string& extra = {}) {
    return std::string("<") + type + ">\r\n<bgno>\r\n\t<ID  >\r\n\t" + id + "\r\n\t<loc >\r\n\t" + std::to_string(x) +
           "\r\n\t" + std::to_string(y) + "\r\n\t<size>\r\n\t" + std::to_string(w) + "\r\n\t" + std::to_string(h) +
           "\r\n" + extra + "<endo>\r\n";
}

// The outer block of a template, 320 by 240, with the control blocks as its body. The id given
// here is the one that notices carry, whatever id the plug-in opens the window under.
std::string widgetWindow(const char* id, const std::string& body) {
    return std::string("<bgno>\r\n<ID  >\r\n") + id + "\r\n<text>\r\nPlug-in\r\n<size>\r\n320\r\n240\r\n" + body +
           "<endo>\r\n";
}

// A window of every widget the entries reach, under the template id 'tmpl'.
void writeWidgetTemplate() {
    // The path is relative to the working directory, and a folder that already exists is no error.
    std::filesystem::create_directories("UI/Templates");
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before a window reads it. Binary mode keeps the \r\n line ends as written.
    std::ofstream("UI/Templates/plugwin.win", std::ios::binary)
        << widgetWindow("tmpl", widgetControl("labl", "labl", 5, 5, 100, 12) +
                                    widgetControl("butn", "okay", 5, 20, 50, 17) +
                                    widgetControl("chkb", "chek", 5, 40, 80, 12) +
                                    widgetControl("radb", "rad1", 5, 55, 80, 12) +
                                    widgetControl("radb", "rad2", 5, 70, 80, 12) +
                                    widgetControl("scrb", "scrl", 5, 85, 100, 12) +
                                    widgetControl("edit", "edit", 5, 100, 100, 14) +
                                    widgetControl("list", "list", 120, 5, 150, 80) +
                                    widgetControl("popu", "popu", 120, 90, 60, 17) +
                                    widgetControl("mbar", "mbar", 0, 0, 320, 12) +
                                    widgetControl("grph", "grph", 120, 110, 100, 60) +
                                    widgetControl("prog", "prog", 5, 120, 100, 10) +
                                    widgetControl("pict", "pict", 5, 135, 20, 20));
}

// Gives each test a plug-in folder, a desktop, a filled table and the template file. No window is
// open at the start; a test calls open() itself, after loading the plug-in manager if it needs
// one.
class WidgetEntriesTest : public ::testing::Test {
protected:
    template <class Entry>
    Entry entry(int index) const {
        // Casts a slot back to the type of the function stored in it. Entry must match that
        // function exactly, since nothing checks it.
        return reinterpret_cast<Entry>(table_[index]);
    }
    void SetUp() override {
        // Filled before any test body runs, as open() itself goes through the table.
        fillHostApi(table_);
        writeWidgetTemplate();
    }
    // The window of the template under the plug-in's id, reporting to the reference.
    void open(std::int32_t windowId, SDLLObject* reference = nullptr) {
        entry<ZylOpenWindowFn>(kHostOpenWindow)(windowId, "plugwin.win", reference);
    }
    // Keeps only the recorder's event notices, so that its other logged calls do not disturb the
    // counts.
    std::vector<std::string> notices() const { return folder_.callsStartingWith("recorder DLLEventNotice"); }

    // Declared first and so destroyed last: the desktop goes while the plug-in folder still
    // exists.
    PluginFolder folder_;
    ScopedDesktop screen_{640, 480};
    ZylHostEntry table_[ZYL_HOST_API_ENTRIES] = {};
};

// Differs on purpose from the template's id 'tmpl', so that a notice shows which of the two ids it
// carries.
const std::int32_t kWin = id32("plug");

TEST_F(WidgetEntriesTest, ACheckBoxStateIsHeldToItsThreeStates) {
    open(kWin);
    // The stored values run 2, 0, 1, 2, 0. Each differs from the one before, so a call that did
    // nothing would be noticed.
    const struct {
        std::int32_t given, stored;
    } cases[] = {{5, 2}, {-1, 0}, {1, 1}, {2, 2}, {0, 0}};
    for (const auto& c : cases) {
        entry<ZylSetWidgetIntFn>(kHostSetUICheckboxState)(kWin, id32("chek"), c.given);
        EXPECT_EQ(entry<ZylGetWidgetIntFn>(kHostGetUICheckboxState)(kWin, id32("chek")), c.stored) << c.given;
    }
}

TEST_F(WidgetEntriesTest, AScrollBarValuePastItsMaximumStopsThereAndTellsTheOwnerOnce) {
    folder_.add("recorder");
    ScopedPluginManager manager;
    // The recorder stands at index 1 of the manager's files; at() throws if it was not loaded
    // instead of reading past the end.
    SDLLObject* owner = newDLLObjectRecord((*manager).files.at(1));
    open(kWin, owner);
    // The maximum is set before the log is cleared, so that notices from opening the window or
    // from this call are not counted below.
    entry<ZylSetWidgetFloatFn>(kHostSetUIScrollbarMax)(kWin, id32("scrl"), 40.0f);
    folder_.clearCalls();

    // 75 lies above the maximum of 40, so 40 is stored.
    entry<ZylSetWidgetFloatFn>(kHostSetUIScrollbarValue)(kWin, id32("scrl"), 75.0f);
    EXPECT_EQ(entry<ZylGetWidgetFloatFn>(kHostGetUIScrollbarValue)(kWin, id32("scrl")), 40.0f);
    // the notice names the window by its template's id, not the plug-in's
    char heard[80];
    // The line the recorder writes: window, component and kind as eight hex digits each, then the
    // value in decimal.
    std::snprintf(heard, sizeof heard, "recorder DLLEventNotice %08x %08x %08x %d", makeTag("tmpl"), makeTag("scrl"),
                  makeTag("valu"), 0);
    EXPECT_EQ(notices(), std::vector<std::string>{heard});

    // 75 is cut to 40 again, which is already the value. The log was not cleared in between, so a
    // count of 1 means that no second notice came.
    entry<ZylSetWidgetFloatFn>(kHostSetUIScrollbarValue)(kWin, id32("scrl"), 75.0f);
    EXPECT_EQ(notices().size(), 1u) << "the same value again tells nothing";
    // The window reports to owner, so it is closed before the record is freed.
    entry<ZylWindowActionFn>(kHostCloseWindow)(kWin);
    freeDLLObjectRecord(owner);
}

TEST_F(WidgetEntriesTest, AWindowOpenedWithoutAReferenceReportsNothing) {
    folder_.add("recorder");
    ScopedPluginManager manager;
    open(kWin, nullptr);
    folder_.clearCalls();
    // These three calls change the bar and the radio button, the kind of change an owner would
    // hear of.
    entry<ZylSetWidgetFloatFn>(kHostSetUIScrollbarMin)(kWin, id32("scrl"), 10.0f);
    entry<ZylSetWidgetFloatFn>(kHostSetUIScrollbarValue)(kWin, id32("scrl"), 90.0f);
    entry<ZylSetWidgetIntFn>(kHostSetUIRadioState)(kWin, id32("rad2"), 1);
    // Shows that the value really changed, so the empty log does not come from calls that were
    // ignored.
    EXPECT_EQ(entry<ZylGetWidgetFloatFn>(kHostGetUIScrollbarValue)(kWin, id32("scrl")), 90.0f);
    EXPECT_TRUE(notices().empty()) << ::testing::PrintToString(notices());
}

TEST_F(WidgetEntriesTest, ATextSelectionReadsTheLargerBoundFirst) {
    open(kWin);
    entry<ZylSetWidgetTextFn>(kHostSetUITextText)(kWin, id32("edit"), "hello world");
    // The text has 11 characters, which is the upper limit for the bounds in the cases below.
    ASSERT_EQ(entry<ZylGetWidgetIntFn>(kHostGetUITextLength)(kWin, id32("edit")), 11);
    // The order of the two bounds does not matter on the way in. For {40, -3} each is held to the
    // text, which gives 11 and 0.
    const struct {
        std::int32_t first, second, larger, smaller;
    } cases[] = {{7, 2, 7, 2}, {2, 7, 7, 2}, {40, -3, 11, 0}};
    for (const auto& c : cases) {
        entry<ZylSetWidgetPairFn>(kHostSetUITextSelection)(kWin, id32("edit"), c.first, c.second);
        // Started at -1, a value no case expects, so an entry that left them unwritten would fail.
        std::int32_t larger = -1, smaller = -1;
        entry<ZylGetWidgetPairFn>(kHostGetUITextSelection)(kWin, id32("edit"), &larger, &smaller);
        EXPECT_EQ(larger, c.larger) << c.first << "," << c.second;
        EXPECT_EQ(smaller, c.smaller) << c.first << "," << c.second;
    }
    std::int32_t larger = -1, smaller = -1;
    // Aimed at a label: both results must be written as 0 and not left at -1.
    entry<ZylGetWidgetPairFn>(kHostGetUITextSelection)(kWin, id32("labl"), &larger, &smaller);
    EXPECT_EQ(larger, 0) << "not a text field: zeros";
    EXPECT_EQ(smaller, 0);
}

TEST_F(WidgetEntriesTest, AMenuItemIsAddedOnceAndAPopupItemEachTime) {
    open(kWin);
    entry<ZylAddMenuFn>(kHostAddUIMenu)(kWin, id32("mbar"), 7, "Tools");
    // The same menu id again; the checks below find one menu, still titled "Tools".
    entry<ZylAddMenuFn>(kHostAddUIMenu)(kWin, id32("mbar"), 7, "Tools again");
    // Both calls are made twice with item id 70: the bar's menu ends with one item and the pop-up
    // with two.
    for (int i = 0; i < 2; ++i) {
        entry<ZylAddMenuItemFn>(kHostAddUIMenuItem)(kWin, id32("mbar"), 7, 70, "Reset");
        entry<ZylAddPopupItemFn>(kHostAddUIPopupItem)(kWin, id32("popu"), 70, "Reset");
    }
    // Looks at the toolkit object directly, since the calls above report nothing back about counts
    // or titles.
    auto* bar = sdkWidget<CMenuBar>(kWin, id32("mbar"));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->menuCount(), 1);
    ASSERT_NE(bar->findMenu(7), nullptr);
    EXPECT_STREQ(bar->findMenu(7)->menuTitle(), "Tools");
    EXPECT_EQ(bar->findMenu(7)->itemCount(), 1);
    auto* popup = sdkWidget<CPBGPopupMenu>(kWin, id32("popu"));
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getMenu()->itemCount(), 2);

    // choosing the item selects it as a click would
    entry<ZylSetWidgetIntFn>(kHostSelectUIPopupItem)(kWin, id32("popu"), 70);
    // Filled beforehand, so that the comparison below proves the entry wrote the text.
    char text[ZYL_UI_TEXT_CAPACITY] = "untouched";
    EXPECT_EQ(entry<ZylGetPopupSelectionFn>(kHostGetUIPopupItemSelection)(kWin, id32("popu"), text), 70);
    EXPECT_STREQ(text, "Reset");

    // The flag 5 is stored as 1, and the 0 in the next call switches the item off.
    entry<ZylSwitchMenuItemFn>(kHostCheckUIMenuItem)(kWin, id32("mbar"), 7, 70, 5);
    entry<ZylSwitchMenuItemFn>(kHostEnableUIMenuItem)(kWin, id32("mbar"), 7, 70, 0);
    const CComponentMenu::SItem* item = bar->findMenu(7)->findItem(70, true);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->checked, 1);
    EXPECT_EQ(item->enabled, 0);
    // item must not be used from here on, as the entry it points to is removed.
    entry<ZylMenuItemFn>(kHostRemoveUIMenuItem)(kWin, id32("mbar"), 7, 70);
    EXPECT_EQ(bar->findMenu(7)->itemCount(), 0);
}

TEST_F(WidgetEntriesTest, WindowIdZeroReachesOnlyTheDesktopsMenuBars) {
    auto* global = new CZylMenuBar(desktop);  // the desktop deletes it
    // Without an id of its own the bar could not be named in the calls; the window id in them is
    // 0.
    global->setId(makeTag("gmnu"));
    entry<ZylAddMenuFn>(kHostAddUIMenu)(0, id32("gmnu"), 9, "Plug-ins");
    entry<ZylAddMenuItemFn>(kHostAddUIMenuItem)(0, id32("gmnu"), 9, 90, "Ramp");
    ASSERT_NE(global->findMenu(9), nullptr);
    EXPECT_EQ(global->findMenu(9)->itemCount(), 1);

    // the other entries look for a window of id 0, and there is none
    EXPECT_STREQ(entry<ZylGetWidgetTextFn>(kHostGetUIButtonLabel)(0, id32("gmnu")), "");
    // The component is a menu bar, yet the answer is 0, because this entry looks for a window and
    // does not search the desktop's menu bars.
    EXPECT_EQ(entry<ZylIsComponentTypeFn>(kHostIsComponentType)(0, id32("gmnu"), id32("mbar")), 0);
    EXPECT_EQ(entry<ZylIsWindowOpenFn>(kHostIsWindowOpen)(0), 0);
}

TEST_F(WidgetEntriesTest, ARadioButtonOfAGroupStaysOnWhenSwitchedOff) {
    open(kWin);
    // rad1 only serves to find the group; rad2 is the button selected in it.
    entry<ZylSetWidgetIntFn>(kHostSetUIRadioGroupSelection)(kWin, id32("rad1"), id32("rad2"));
    ASSERT_EQ(entry<ZylGetWidgetIntFn>(kHostGetUIRadioState)(kWin, id32("rad2")), 1);

    // Asking the selected button to go off would leave the group with no choice, so it stays on
    // and the group still names it.
    entry<ZylSetWidgetIntFn>(kHostSetUIRadioState)(kWin, id32("rad2"), 0);
    EXPECT_EQ(entry<ZylGetWidgetIntFn>(kHostGetUIRadioState)(kWin, id32("rad2")), 1);
    EXPECT_EQ(entry<ZylGetWidgetIntFn>(kHostGetUIRadioGroupSelection)(kWin, id32("rad1")), id32("rad2"));

    // any change of the other button's state selects it
    entry<ZylSetWidgetIntFn>(kHostSetUIRadioState)(kWin, id32("rad1"), 5);
    EXPECT_EQ(entry<ZylGetWidgetIntFn>(kHostGetUIRadioState)(kWin, id32("rad1")), 1);
    EXPECT_EQ(entry<ZylGetWidgetIntFn>(kHostGetUIRadioState)(kWin, id32("rad2")), 0);
    // a button id no member has changes nothing
    entry<ZylSetWidgetIntFn>(kHostSetUIRadioGroupSelection)(kWin, id32("rad1"), id32("none"));
    EXPECT_EQ(entry<ZylGetWidgetIntFn>(kHostGetUIRadioGroupSelection)(kWin, id32("rad2")), id32("rad1"));
}

TEST_F(WidgetEntriesTest, LabelsShowTheTranslationExceptTheCheckBoxs) {
    // A small message file whose last line pairs "Reset" with "Neu"; the lines before it are the
    // file's header.
    std::ofstream("msg.txt", std::ios::binary)
        << "Zylvane message file\r\n0\r\nDouble-byte characters\r\n0\r\nFont\r\n\"DejaVu Sans\"\r\n"
           "\"Reset\", \"Neu\"\r\n";
    loadMessageFile("msg.txt");
    open(kWin);
    // The same text goes through five label setters. The first four show "Neu", while the check
    // box keeps "Reset" as it was given.
    const struct {
        int set, get;
        const char* comp;
        const char* shown;
    } cases[] = {{kHostSetUIButtonLabel, kHostGetUIButtonLabel, "okay", "Neu"},
                 {kHostSetUIRadioLabel, kHostGetUIRadioLabel, "rad1", "Neu"},
                 {kHostSetUILabelText, kHostGetUILabelText, "labl", "Neu"},
                 {kHostSetUIPopupLabel, kHostGetUIPopupLabel, "popu", "Neu"},
                 {kHostSetUICheckboxLabel, kHostGetUICheckboxLabel, "chek", "Reset"}};
    for (const auto& c : cases) {
        entry<ZylSetWidgetTextFn>(c.set)(kWin, id32(c.comp), "Reset");
        EXPECT_STREQ(entry<ZylGetWidgetTextFn>(c.get)(kWin, id32(c.comp)), c.shown) << c.comp;
    }
    // The messages are global, so they are unloaded for the tests that follow. The checks above
    // are EXPECTs, which do not leave the test early and skip this line.
    unloadMessageFile();
}

TEST_F(WidgetEntriesTest, AnEntryOnAMissingOrOtherWidgetDoesNothing) {
    open(kWin);
    // Gives the button a known label, which the two misdirected calls after it must leave alone.
    entry<ZylSetWidgetTextFn>(kHostSetUIButtonLabel)(kWin, id32("okay"), "Go");
    entry<ZylSetWidgetTextFn>(kHostSetUILabelText)(kWin, id32("okay"), "not a label");
    // The component id exists in kWin, but the window id does not, so nothing is found.
    entry<ZylSetWidgetTextFn>(kHostSetUIButtonLabel)(id32("none"), id32("okay"), "no window");
    EXPECT_STREQ(entry<ZylGetWidgetTextFn>(kHostGetUIButtonLabel)(kWin, id32("okay")), "Go");
    EXPECT_STREQ(entry<ZylGetWidgetTextFn>(kHostGetUILabelText)(kWin, id32("okay")), "");
    EXPECT_STREQ(entry<ZylGetWidgetTextFn>(kHostGetUIButtonLabel)(kWin, id32("gone")), "");
    EXPECT_EQ(entry<ZylGetWidgetFloatFn>(kHostGetUIScrollbarMax)(kWin, id32("edit")), 0.0f);
    EXPECT_EQ(entry<ZylGetWidgetIntFn>(kHostGetUIListRowCount)(kWin, id32("scrl")), 0);
    // Starts at ones, so that the zeros expected below must have been written by the entry.
    float range[4] = {1, 1, 1, 1};
    entry<ZylGetGraphRangeFn>(kHostGetUIGraphGridRange)(kWin, id32("list"), &range[0], &range[1], &range[2], &range[3]);
    EXPECT_EQ(std::vector<float>(range, range + 4), std::vector<float>(4, 0.0f));

    // Pairs of component and asked type. Besides the plain matches there are a widget asked for
    // another kind, a tag that names no type ('zzzz') and a component that does not exist
    // ('gone').
    const struct {
        const char* comp;
        const char* type;
        std::int32_t answer;
    } types[] = {{"chek", "chek", 1}, {"rad1", "radi", 1}, {"rad1", "chek", 0}, {"scrl", "scrl", 1},
                 {"edit", "txtf", 1}, {"list", "list", 1}, {"popu", "menu", 1}, {"popu", "butn", 0},
                 {"mbar", "mbar", 1}, {"grph", "grph", 1}, {"okay", "zzzz", 0}, {"gone", "butn", 0}};
    for (const auto& t : types)
        EXPECT_EQ(entry<ZylIsComponentTypeFn>(kHostIsComponentType)(kWin, id32(t.comp),
                                                                     id32(t.type)),
                  t.answer)
            << t.comp << " " << t.type;
}

TEST_F(WidgetEntriesTest, OfTwoWindowsWithOneIdTheFirstOnTheDesktopIsReached) {
    // Opening twice under one id is allowed and makes two windows.
    open(kWin);
    open(kWin);
    std::vector<CZylSDKWindow*> windows;
    // Taken in the desktop's own order, so that windows[0] is the one a lookup by id should find.
    for (CComponent* child : desktop->children())
        if (auto* w = dynamic_cast<CZylSDKWindow*>(child)) windows.push_back(w);
    // An ASSERT, because the lines below index both elements.
    ASSERT_EQ(windows.size(), 2u);
    EXPECT_EQ(findSDKWindow(static_cast<std::uint32_t>(kWin)), windows[0]);

    entry<ZylSetWidgetTextFn>(kHostSetUIButtonLabel)(kWin, id32("okay"), "First");
    char label[32];
    EXPECT_STREQ(windows[0]->findById(makeTag("okay"))->getText(label, sizeof label), "First");
    // The second window keeps its template label, so the call reached one window only.
    EXPECT_STRNE(windows[1]->findById(makeTag("okay"))->getText(label, sizeof label), "First");

    // without a situation a window closes at once; then the other one is reached
    entry<ZylWindowActionFn>(kHostCloseWindow)(kWin);
    EXPECT_EQ(findSDKWindow(static_cast<std::uint32_t>(kWin)), windows[1]);
    entry<ZylWindowActionFn>(kHostHideWindow)(kWin);
    EXPECT_FALSE(windows[1]->isVisible());
    EXPECT_EQ(entry<ZylIsWindowOpenFn>(kHostIsWindowOpen)(kWin), 1) << "hidden, still open";
    entry<ZylWindowActionFn>(kHostShowWindow)(kWin);
    EXPECT_TRUE(windows[1]->isVisible());
    entry<ZylWindowActionFn>(kHostCloseWindow)(kWin);
    EXPECT_EQ(entry<ZylIsWindowOpenFn>(kHostIsWindowOpen)(kWin), 0);
}

TEST_F(WidgetEntriesTest, AListCellTextComesBackCutToTheBuffersCapacity) {
    open(kWin);
    // The first column gives 1, although its cells are addressed as column 0 further down.
    EXPECT_EQ(entry<ZylAddListColumnFn>(kHostAddUIListColumn)(kWin, id32("list"), 60, "Name"), 1);
    // The last argument is ignored: 1234 and 0 alike add a plain row, and the results are the row
    // indexes 0 and 1.
    EXPECT_EQ(entry<ZylQueryWidgetIntFn>(kHostAddUIListRow)(kWin, id32("list"), 1234), 0);
    EXPECT_EQ(entry<ZylQueryWidgetIntFn>(kHostAddUIListRow)(kWin, id32("list"), 0), 1);
    EXPECT_EQ(entry<ZylQueryWidgetIntFn>(kHostAddUIListRow)(kWin, id32("edit"), 0), -1) << "not a list";

    // Longer than the capacity, so that the text has to be cut.
    const std::string longText(400, 'x');
    entry<ZylSetListCellTextFn>(kHostSetUIListCellText)(kWin, id32("list"), 1, 0, longText.c_str());
    // Eight characters more than the entry may use, all '#', so that a write past the capacity
    // would show.
    std::vector<char> buffer(ZYL_UI_TEXT_CAPACITY + 8, '#');
    entry<ZylGetListCellTextFn>(kHostGetUIListCellText)(kWin, id32("list"), 1, 0, buffer.data());
    EXPECT_EQ(std::string(buffer.data()), std::string(ZYL_UI_TEXT_CAPACITY - 1, 'x'));
    // The end mark sits at index ZYL_UI_TEXT_CAPACITY - 1, so this is the first character that
    // must stay as it was.
    EXPECT_EQ(buffer[ZYL_UI_TEXT_CAPACITY], '#') << "nothing written past the capacity";

    entry<ZylQueryWidgetIntFn>(kHostSelectUIListRow)(kWin, id32("list"), 1);
    EXPECT_EQ(entry<ZylGetWidgetIntFn>(kHostCountUIListSelectedRows)(kWin, id32("list")), 1);
    EXPECT_EQ(entry<ZylQueryWidgetIntFn>(kHostGetUIListSelectedRow)(kWin, id32("list"), 0), 1);
    // Row 0 goes while row 1 is selected; the selection stays with its row, which is now row 0.
    entry<ZylSetWidgetIntFn>(kHostDeleteUIListRow)(kWin, id32("list"), 0);
    EXPECT_EQ(entry<ZylGetWidgetIntFn>(kHostGetUIListRowCount)(kWin, id32("list")), 1);
    EXPECT_EQ(entry<ZylQueryWidgetIntFn>(kHostGetUIListSelectedRow)(kWin, id32("list"), 0), 0) << "renumbered";
    // With the rows gone, the selected count must drop to 0 as well.
    entry<ZylWidgetActionFn>(kHostDeleteAllUIListRows)(kWin, id32("list"));
    EXPECT_EQ(entry<ZylGetWidgetIntFn>(kHostCountUIListSelectedRows)(kWin, id32("list")), 0);
}

TEST_F(WidgetEntriesTest, AListScrollsToARowOrColumnHeldToItsBarsRangeTellingEachChangeOnce) {
    folder_.add("recorder");
    ScopedPluginManager manager;
    SDLLObject* owner = newDLLObjectRecord((*manager).files.at(1));
    open(kWin, owner);
    auto* list = sdkWidget<CTableList>(kWin, id32("list"));
    ASSERT_NE(list, nullptr);
    // Both bars are switched on, since the positions are read from them. The column of 400 in a
    // list 150 wide and the 30 rows in a height of 80 then give both bars room to move.
    list->showVerticalScrollBar(true);
    list->showHorizontalScrollBar(true);
    entry<ZylAddListColumnFn>(kHostAddUIListColumn)(kWin, id32("list"), 400, "Name");
    for (int row = 0; row < 30; ++row) entry<ZylQueryWidgetIntFn>(kHostAddUIListRow)(kWin, id32("list"), 0);
    CScrollBar* down = list->verticalScrollBar();
    CScrollBar* across = list->horizontalScrollBar();
    ASSERT_TRUE(down && across);
    // Read from the bars, because the maximum depends on the layout of the list.
    const float lastRow = down->maximum, lastColumn = across->maximum;
    // Makes sure that 5 and 50 lie inside the ranges; otherwise the in-range cases would really
    // test the upper limit.
    ASSERT_GT(lastRow, 5.0f);
    ASSERT_GT(lastColumn, 50.0f);

    // Eight hex digits and the end mark.
    char valu[9];
    std::snprintf(valu, sizeof valu, "%08x", makeTag("valu"));
    // For each bar in turn a place inside the range, one past its end and one below 0. Every case
    // moves the bar from where the case before left it, so each must send exactly one notice.
    const struct {
        int index;
        std::int32_t given;
        float shown;
    } cases[] = {{kHostScrollUIToRow, 5, 5.0f},        {kHostScrollUIToRow, 500, lastRow},
                 {kHostScrollUIToRow, -3, 0.0f},       {kHostScrollUIToColumn, 50, 50.0f},
                 {kHostScrollUIToColumn, 1 << 20, lastColumn}, {kHostScrollUIToColumn, -1, 0.0f}};
    for (const auto& c : cases) {
        CScrollBar* bar = c.index == kHostScrollUIToRow ? down : across;
        folder_.clearCalls();
        entry<ZylSetWidgetIntFn>(c.index)(kWin, id32("list"), c.given);
        EXPECT_EQ(bar->value, c.shown) << c.index << " " << c.given;
        const std::vector<std::string> heard = notices();
        // Stops here if the count is wrong, as heard[0] is read next.
        ASSERT_EQ(heard.size(), 1u) << c.index << " " << c.given;
        EXPECT_NE(heard[0].find(valu), std::string::npos) << heard[0];
        folder_.clearCalls();
        // The same request again: even where the given number was out of range, the bar already
        // stands at the limit, so nothing changes.
        entry<ZylSetWidgetIntFn>(c.index)(kWin, id32("list"), c.given);
        EXPECT_TRUE(notices().empty()) << "the same place again tells nothing";
    }
    // Closed before owner is freed, since the window still reports to it.
    entry<ZylWindowActionFn>(kHostCloseWindow)(kWin);
    freeDLLObjectRecord(owner);
}

TEST_F(WidgetEntriesTest, AnImageTheArtFolderLacksChangesNothing) {
    open(kWin);
    entry<ZylAddListColumnFn>(kHostAddUIListColumn)(kWin, id32("list"), 60, "Name");
    // The cell must have a row and a column; otherwise the icon would be refused for that reason
    // and not because of the file.
    entry<ZylQueryWidgetIntFn>(kHostAddUIListRow)(kWin, id32("list"), 0);
    entry<ZylSetWidgetTextFn>(kHostSetUIPictureImage)(kWin, id32("pict"), "missing.pbm");
    entry<ZylSetListCellTextFn>(kHostSetUIListCellIcon)(kWin, id32("list"), 0, 0, "missing.pbm");
    auto* list = sdkWidget<CTableList>(kWin, id32("list"));
    ASSERT_NE(list, nullptr);
    const CTableList::SCell* cell = list->cell(0, 0);
    // Either outcome is right: no cell was made, or there is one without an icon. The const_cast
    // is needed to call iconPart() on the const cell the list returns.
    EXPECT_TRUE(!cell || !const_cast<CTableList::SCell*>(cell)->iconPart());
}

TEST_F(WidgetEntriesTest, ANewGraphTraceSpansTheGridAndTakesItsColourWord) {
    open(kWin);
    // The order is the lowest x and y, then the highest x and y: here x runs from -10 to 10 and y
    // from 0 to 50.
    entry<ZylSetGraphRangeFn>(kHostSetUIGraphGridRange)(kWin, id32("grph"), -10, 0, 10, 50);
    EXPECT_EQ(entry<ZylAddGraphTraceFn>(kHostAddUIGraphTrace)(kWin, id32("grph"), 3, 2), nullptr) << "no such kind";
    // The entry returns an untyped handle, which here is the CTrace itself. Kind 1 is accepted,
    // while kind 2 above gives null.
    auto* trace = static_cast<CTrace*>(entry<ZylAddGraphTraceFn>(kHostAddUIGraphTrace)(kWin, id32("grph"), 3, 1));
    ASSERT_NE(trace, nullptr);
    EXPECT_EQ(trace->xMin, -10.0f);
    // The range is a width and not an upper end: 10 - (-10) = 20.
    EXPECT_EQ(trace->xRange, 20.0f);
    EXPECT_EQ(trace->yMax, 50.0f);
    // The word is read as 0xRRGGBB, so 0x123456 gives 0x12, 0x34 and 0x56.
    entry<ZylSetWidgetPairFn>(kHostSetUIGraphTraceColor)(kWin, id32("grph"), 3, 0x00123456);
    EXPECT_EQ(trace->colour, (SColour{0x12, 0x34, 0x56}));
    entry<ZylAddGraphPointFn>(kHostAddUIGraphTracePoint)(kWin, id32("grph"), 3, 1.5f, 2.5f);
    EXPECT_EQ(trace->pointCount(), 1);
    // Started at -1, so that the entry must write both; the test itself sets no spacing.
    float xStep = -1, yStep = -1;
    entry<ZylGetGraphSpacingFn>(kHostGetUIGraphGridSpacing)(kWin, id32("grph"), &xStep, &yStep);
    EXPECT_EQ(xStep, 10.0f);
    EXPECT_EQ(yStep, 10.0f);
}

TEST_F(WidgetEntriesTest, ProgressBoundsHoldTheValueBetweenThem) {
    open(kWin);
    // Short forms for the entries on the one progress bar. The steps below build on each other, so
    // their order matters.
    auto set = [&](int index, std::int32_t v) { entry<ZylSetWidgetIntFn>(index)(kWin, id32("prog"), v); };
    auto get = [&](int index) { return entry<ZylGetWidgetIntFn>(index)(kWin, id32("prog")); };
    set(kHostSetUIProgressValue, 80);
    set(kHostSetUIProgressMax, 50);
    // Lowering the maximum to 50 pulls the value of 80 down with it.
    EXPECT_EQ(get(kHostGetUIProgressValue), 50);
    set(kHostSetUIProgressMin, 70);
    // The minimum of 70 is held to the maximum, so the range is now the single value 50.
    EXPECT_EQ(get(kHostGetUIProgressMin), 50) << "not above the maximum";
    set(kHostSetUIProgressValue, -4);
    // -4 lies below the minimum of 50 and is raised to it.
    EXPECT_EQ(get(kHostGetUIProgressValue), 50);
}

// The template for the confirmation box. Its buttons bring their own texts, "OK" and "Cancel",
// which must still be there when a plug-in does not give both labels.
void writeConfirmTemplate() {
    std::filesystem::create_directories("UI/Templates");
    std::ofstream("UI/Templates/OKCancel.win", std::ios::binary)
        << widgetWindow("okcn", widgetControl("labl", "mesg", 10, 10, 180, 20) +
                                    widgetControl("butn", "butn", 10, 50, 50, 17, "<text>\r\nOK\r\n") +
                                    widgetControl("butn", "canc", 70, 50, 50, 17, "<text>\r\nCancel\r\n"));
}

TEST_F(WidgetEntriesTest, AConfirmationBoxKeepsItsButtonTextsUnlessBothLabelsAreGiven) {
    writeConfirmTemplate();
    // The first three cases each lack one label, empty or null, and both template texts stay; one
    // given label alone changes neither button. Only the last case replaces them.
    const struct {
        const char* ok;
        const char* cancel;
        const char* shownOk;
        const char* shownCancel;
    } cases[] = {{"", "Stay", "OK", "Cancel"},
                 {"Go", "", "OK", "Cancel"},
                 {nullptr, "Stay", "OK", "Cancel"},
                 {"Go", "Stay", "Go", "Stay"}};
    for (const auto& c : cases) {
        entry<ZylOKCancelBoxFn>(kHostOKCancelBox)(id32("conf"), "Really?", c.ok, c.cancel, nullptr);
        // The box lies on the desktop under the window id given to the entry, not under the
        // template's 'okcn'.
        auto* box = dynamic_cast<COKCancel*>(desktop->findById(makeTag("conf")));
        ASSERT_NE(box, nullptr);
        // The OK label is null in one case and must not be streamed as such; the cancel label is
        // set in every case.
        EXPECT_EQ(textOf(box->findById(makeTag("butn"))), c.shownOk) << (c.ok ? c.ok : "null");
        EXPECT_EQ(textOf(box->findById(makeTag("canc"))), c.shownCancel) << c.cancel;
        EXPECT_EQ(textOf(box->findById(makeTag("mesg"))), "Really?");
        // Removed at the end of each round, so that the next findById finds the new box and not
        // this one.
        delete box;
    }
}

TEST_F(WidgetEntriesTest, AConfirmationBoxAnswerReachesTheOwnerUnderTheWindowId) {
    folder_.add("recorder");
    ScopedPluginManager manager;
    writeConfirmTemplate();
    SDLLObject* owner = newDLLObjectRecord((*manager).files.at(1));
    entry<ZylOKCancelBoxFn>(kHostOKCancelBox)(id32("conf"), "Really?", "", "", owner);
    auto* box = dynamic_cast<COKCancel*>(desktop->findById(makeTag("conf")));
    ASSERT_NE(box, nullptr);
    // Drops what was logged while the box was opened; only the answer is of interest.
    folder_.clearCalls();
    // box is dangling after this call, so the check that follows asks the desktop for the id.
    box->ok();  // ends and deletes the box
    EXPECT_EQ(desktop->findById(makeTag("conf")), nullptr);
    char heard[80];
    // The box is named twice, as window and as component. The value is the id of the OK button,
    // written in decimal.
    std::snprintf(heard, sizeof heard, "recorder DLLEventNotice %08x %08x %08x %d", makeTag("conf"), makeTag("conf"),
                  makeTag("dlog"), id32("butn"));
    const std::vector<std::string> lines = notices();
    // Searched for among all lines, since the box also sends a notice when it is destroyed.
    EXPECT_NE(std::find(lines.begin(), lines.end(), std::string(heard)), lines.end()) << ::testing::PrintToString(lines);
    freeDLLObjectRecord(owner);
}

// While a situation runs, a close waits for the next pass of the deferred tasks.
class WidgetWindowClosingTest : public HostApiSituationTest {
protected:
    // The base fixture is set up first. The global task manager is then kept aside and replaced by
    // the test's own, so that the test decides when a pass runs.
    void SetUp() override {
        HostApiSituationTest::SetUp();
        previousTasks_ = deferredTaskManager;
        deferredTaskManager = &tasks_;
        writeWidgetTemplate();
    }
    void TearDown() override {
        // tasks_ goes away with the fixture, so the global pointer is put back before that and
        // before the base is torn down.
        deferredTaskManager = previousTasks_;
        HostApiSituationTest::TearDown();
    }

    ScopedDesktop screen_{640, 480};
    CDeferredTaskManager tasks_;
    CDeferredTaskManager* previousTasks_ = nullptr;
};

TEST_F(WidgetWindowClosingTest, AWindowClosedTwiceInAFrameGoesOnceAtTheNextPass) {
    // The window has no owner, so no plug-in needs to be loaded.
    entry<ZylOpenWindowFn>(kHostOpenWindow)(kWin, "plugwin.win", nullptr);
    entry<ZylWindowActionFn>(kHostCloseWindow)(kWin);
    // The window still exists and is found again, but this second request must not lead to a
    // second deletion.
    entry<ZylWindowActionFn>(kHostCloseWindow)(kWin);
    EXPECT_EQ(entry<ZylIsWindowOpenFn>(kHostIsWindowOpen)(kWin), 1) << "still there during the frame";
    // The pass that really deletes the window; until now the entry reported it as open.
    tasks_.runTasks();
    EXPECT_EQ(entry<ZylIsWindowOpenFn>(kHostIsWindowOpen)(kWin), 0);
    tasks_.runTasks();  // nothing left over to run on a deleted window
}

}  // namespace
