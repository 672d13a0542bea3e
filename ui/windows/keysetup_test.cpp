/*
 * Drives a real key setup window against a key manager and a control event manager, and reads the
 * results back from the table's cells and the bindings' codes. The fixture puts the window's
 * static category and sort order into a known state before each test and restores them afterwards,
 * because they outlive any window. Tests act through the helpers, which find rows by the binding's
 * name, send the notices a control would send, or dispatch a key, and then compare the table with
 * the key manager.
 */
#include "ui/windows/keysetup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/input/controls.h"
#include "core/input/testing/input_testing.h"
#include "core/sim/testing/object_testing.h"
#include "support/tag.h"
#include "ui/toolkit/notices.h"
#include "ui/toolkit/tablelist.h"
#include "ui/toolkit/testing/ui_frame.h"
#include "ui/windows/testing/source_data.h"
#include "wincore/winmain.h"

namespace {

constexpr std::uint32_t kF5 = 0x3F;

class KeySetupTest : public ::testing::Test {
protected:
    // Category 0 names no key set, so the first window has to choose one itself.
    KeySetupTest() {
        copySourceData({"UI"});
        CUIKeySetup::category = 0;
        CUIKeySetup::sort = makeTag("name");
    }
    // The statics and the key state are global, so what a test leaves in them would reach the next
    // one.
    ~KeySetupTest() override {
        CUIKeySetup::category = category_;
        CUIKeySetup::sort = sort_;
        keyDown[54] = 0;
    }
    // Reads the cells from top to bottom. A window without a table gives an empty vector, which
    // the callers' row checks then catch.
    static std::vector<std::string> column(CUIKeySetup& window, int c) {
        std::vector<std::string> cells;
        CTableList* table = window.table();
        for (int row = 0; table && row < table->rowCount(); ++row) cells.emplace_back(table->getCellText(row, c));
        return cells;
    }
    // The row is 0-based as in the table, and -1 when no row has exactly this name. The window's
    // own selectedRow counts from 1.
    static int rowOf(CUIKeySetup& window, const char* name) {
        const std::vector<std::string> names = column(window, 0);
        for (std::size_t i = 0; i < names.size(); ++i)
            if (names[i] == name) return static_cast<int>(i);
        return -1;
    }
    // The id must belong to a known binding, as the result is used without a check. The code
    // includes the modifier bits, and 0 means no key.
    static std::uint32_t codeOf(const char* id) { return keyManager->findKeyById(id)->code(); }
    // Sets the popup's value and then hands the window the select notice itself, with the chosen
    // tag as the data.
    static void choose(CUIKeySetup& window, const char* popup, const char* value) {
        window.setChildValue(makeTag(popup), static_cast<int>(makeTag(value)));
        window.eventNotice(window.findById(makeTag(popup)), kNoticeSelect, static_cast<std::intptr_t>(makeTag(value)));
    }
    static void select(CUIKeySetup& window, int row) { window.table()->selectRow(row, false, false); }
    static void press(CUIKeySetup& window, const char* id) {
        window.eventNotice(window.findById(makeTag(id)), kNoticeAction, 0);
    }

    // These initializers run before the constructor's body, so they hold the values from before
    // the fixture overwrites the statics.
    std::uint32_t category_ = CUIKeySetup::category, sort_ = CUIKeySetup::sort;
    ScopedTempCurrentFolder folder_;
    ScopedKeyManager keys_{true};
    ScopedControlState state_;
    CControlEventManager manager_;
    ScopedDesktop screen_{800, 600};
};

TEST_F(KeySetupTest, TheFirstWindowShowsTheFirstKeySetByNameWithItsKeys) {
    CUIKeySetup window;
    EXPECT_EQ(CUIKeySetup::category, makeTag("menu"));
    EXPECT_EQ(static_cast<std::uint32_t>(window.getChildValue(makeTag("cate"))), makeTag("menu"));
    const std::vector<std::string> names = column(window, 0);
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.front(), "About Zyl");
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    EXPECT_EQ(rowOf(window, "Escape"), -1) << "a binding the user cannot define is not listed";
    const int keysRow = rowOf(window, "Keys & Buttons...");
    ASSERT_GE(keysRow, 0);
    EXPECT_EQ(column(window, 1)[static_cast<std::size_t>(keysRow)], "Control-F3");
    // Both checks mean the top row: 1 in the window's count, 0 in the table's.
    EXPECT_EQ(window.selectedRow, 1);
    EXPECT_EQ(window.table()->selectedRow(0), 0);
}

TEST_F(KeySetupTest, KeyOrderPutsTheSameKeyWithAndWithoutModifiersTogether) {
    keyManager->rebindKey(keyManager->findKeyById("tstc"), 0, 0);  // its Meta-F5 would sit between
    keyManager->rebindKey(keyManager->findKeyById("sava"), kF5, 0);
    // By name "Cockpit..." would come before "Save Scenario As...", so finding it directly after
    // shows that the modifiers decided the order.
    keyManager->rebindKey(keyManager->findKeyById("ockp"), kF5, kKeyShift);
    CUIKeySetup window;
    choose(window, "sort", "key ");
    EXPECT_EQ(CUIKeySetup::sort, makeTag("key "));
    const int plain = rowOf(window, "Save Scenario As..."), shifted = rowOf(window, "Cockpit...");
    ASSERT_GE(plain, 0);
    EXPECT_EQ(shifted, plain + 1);
    EXPECT_EQ(column(window, 1)[static_cast<std::size_t>(plain)], "F5");
    EXPECT_EQ(column(window, 1)[static_cast<std::size_t>(shifted)], "Shift-F5");
}

TEST_F(KeySetupTest, AKeyPressedGoesToTheSelectedRowAndLeavesEveryOtherBinding) {
    // The combination starts out on another binding, so giving it to 'date' has to take it away
    // there.
    keyManager->rebindKey(keyManager->findKeyById("otun"), kF5, kKeyShift);
    CUIKeySetup window;
    const int row = rowOf(window, "Date & Time");
    select(window, row);
    EXPECT_EQ(keyboardFocus.get(), static_cast<CComponent*>(&window)) << "the window takes the keys";
    EXPECT_EQ(manager_.dispatchKey(kF5 | kKeyShift, 0), 1) << "the catch-all binding takes the key";
    EXPECT_EQ(codeOf("date"), kF5 | kKeyShift);
    EXPECT_EQ(codeOf("otun"), 0u);
    EXPECT_EQ(column(window, 1)[static_cast<std::size_t>(row)], "Shift-F5");
    EXPECT_EQ(column(window, 1)[static_cast<std::size_t>(rowOf(window, "Tune Radios..."))], "");
    // The row stays selected: the next key replaces this one.
    manager_.dispatchKey(kF5, 0);
    EXPECT_EQ(codeOf("date"), kF5);
    // Replacing the key of 'date' does not hand the earlier combination back to 'otun'.
    EXPECT_EQ(codeOf("otun"), 0u);
}

TEST_F(KeySetupTest, ClearKeyEmptiesTheRowAndDefaultKeysBringItBack) {
    CUIKeySetup window;
    const int row = rowOf(window, "Keys & Buttons...");
    select(window, row);
    press(window, "clrk");
    EXPECT_EQ(codeOf("keys"), 0u);
    EXPECT_EQ(column(window, 1)[static_cast<std::size_t>(row)], "");
    press(window, "defk");
    // The same row index still holds, because the list is in name order and a changed key moves
    // nothing.
    EXPECT_EQ(column(window, 1)[static_cast<std::size_t>(row)], "Control-F3");
}

TEST_F(KeySetupTest, CategoryAndSortOutliveTheWindow) {
    {
        // The inner scope destroys this window before the next is built, so only the statics can
        // carry the choice over.
        CUIKeySetup window;
        choose(window, "cate", "cmra");
        choose(window, "sort", "key ");
        EXPECT_EQ(window.selectedRow, 1);
    }
    CUIKeySetup again;
    EXPECT_EQ(static_cast<std::uint32_t>(again.getChildValue(makeTag("cate"))), makeTag("cmra"));
    EXPECT_EQ(static_cast<std::uint32_t>(again.getChildValue(makeTag("sort"))), makeTag("key "));
    EXPECT_EQ(column(again, 0).size(), static_cast<std::size_t>(again.keys.count()));
    // The key list counts from 1, while table rows count from 0.
    for (std::uint32_t i = 1; i <= again.keys.count(); ++i)
        EXPECT_TRUE(keyManager->lookupSet(makeTag("cmra"))->hasKey(again.keys.at(i)->idValue()));
}

TEST_F(KeySetupTest, OpeningAgainRaisesTheOpenWindow) {
    CUIKeySetup* first = openKeySetupWindow();
    EXPECT_EQ(openKeySetupWindow(), first);
    // Both calls returned the same window, so it is deleted once.
    delete first;
}

}  // namespace
