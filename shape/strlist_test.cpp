/*
 * Checks the owned-text list through direct calls, and the pick list through both direct calls and
 * scripted modal runs. In a modal run the test hangs a callback on screen.onPresent; it receives
 * the number of the picture just shown and sets the keys, pointer or buttons that the list reads
 * in its next input pass. Other window tests call begin, and update where needed, and must then
 * pop the window themselves, because gEdTools keeps it open. Refused calls are checked with
 * EXPECT_FATAL, often followed by a look at the list to show that it did not change.
 */
#include "shape/strlist.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shape/inputstring.h"
#include "shape/testing/scripted_toolkit.h"
#include "platform/system.h"
#include "wincore/clock.h"
#include "wincore/winmain.h"
#include "support/testing/fatal_testing.h"

namespace {

// Copies the texts out, so lists compare by content rather than by pointer. The loop stays below
// count because get answers null outside the list, and a std::string cannot be built from null.
std::vector<std::string> entriesOf(const CStrList& list) {
    std::vector<std::string> out;
    for (int i = 0; i < list.count(); ++i) out.emplace_back(list.get(i));
    return out;
}

TEST(StrList, InsertsAnywhereUpToTheEndAndGrowsTwentyPlacesBeyond) {
    CStrList list;
    list.add("b");
    EXPECT_EQ(list.capacity(), 21) << "an empty list grows to count + 21";
    list.insert(0, "a");
    // Index 2 equals the count here, so this is an insert at the end, and the null text is stored
    // as an empty entry, not as a null pointer.
    list.insert(2, nullptr);
    EXPECT_EQ(entriesOf(list), (std::vector<std::string>{"a", "b", ""}));
    EXPECT_EQ(list.get(3), nullptr);
    EXPECT_EQ(list.get(-1), nullptr);
    // Three entries plus these 18 make 21, which fills the array exactly without growing it.
    for (int i = 3; i < 21; ++i) list.add("x");
    EXPECT_EQ(list.capacity(), 21);
    list.add("y");
    EXPECT_EQ(list.capacity(), 42) << "full at 21: the array grows to 21 + 21";
    EXPECT_FATAL(list.insert(list.count() + 1, "z"), "CStrList::insert - invalid index");
    EXPECT_FATAL(list.insert(-1, "z"), "CStrList::insert - invalid index");
    // 3 + 18 + 1 entries: neither refused insert was counted.
    EXPECT_EQ(list.count(), 22);
}

TEST(StrList, SortsWithoutRegardToCaseAndFindsLikewise) {
    CStrList list;
    for (const char* t : {"Charlie", "b", "alpha", "Bravo", "a"}) list.add(t);
    // Only b, alpha and Bravo are reordered; Charlie and a lie outside the range and keep their
    // places.
    list.sort(1, 3);
    EXPECT_EQ(entriesOf(list), (std::vector<std::string>{"Charlie", "alpha", "b", "Bravo", "a"}));
    list.sortAll();
    EXPECT_EQ(list.get(0), std::string("a"));
    EXPECT_EQ(list.get(4), std::string("Charlie"));
    EXPECT_EQ(list.find("CHARLIE"), 4);
    EXPECT_EQ(list.find("delta"), -1);
    EXPECT_EQ(list.find(nullptr), -1);
    list.sort(3, 3);  // one entry: nothing to do
    EXPECT_FATAL(list.sort(-1, 2), "CStrList::sort - invalid range!");
    // With five entries the highest valid index is 4, so a last of 5 is one too far.
    EXPECT_FATAL(list.sort(0, 5), "CStrList::sort - invalid range!");
}

TEST(StrList, CopiesAppendsAndRemovesOwnedEntries) {
    CStrList list;
    for (const char* t : {"one", "two", "three", "four"}) list.add(t);
    CStrList copy(list);
    EXPECT_EQ(copy.capacity(), 4) << "a copy takes exactly what it needs";
    // The argument points into the very entry being replaced, so set must be done reading it
    // before the old text is freed.
    list.set(0, list.get(0));  // its own text
    list.set(1, "TWO");
    EXPECT_EQ(copy.get(1), std::string("two")) << "the copy owns its entries";
    // Source and target are the same list, so append has to work from the count at the start;
    // reading a count that grows with each added entry would never end.
    copy.append(copy);
    EXPECT_EQ(copy.count(), 8);
    EXPECT_EQ(copy.capacity(), 8);
    // The doubled list is one, two, three, four, one, two, three, four; taking out 1 to 6 leaves
    // the first and the last.
    copy.remove(1, 6);
    EXPECT_EQ(entriesOf(copy), (std::vector<std::string>{"one", "four"}));
    copy.removeAt(0);
    copy.swap(0, 0);
    EXPECT_EQ(entriesOf(copy), (std::vector<std::string>{"four"}));
    // The target still holds an entry here; assignment replaces it rather than adding to it.
    copy = list;
    EXPECT_EQ(entriesOf(copy), (std::vector<std::string>{"one", "TWO", "three", "four"}));
    CStrList empty;
    copy.append(empty);
    EXPECT_EQ(copy.count(), 4);
    copy.clear();
    EXPECT_EQ(copy.count(), 0);
    EXPECT_EQ(copy.capacity(), 0);

    struct Case {
        int first, last;
    };
    // One range starts below 0, one ends at the count (4), and one has its last before its first.
    for (const Case c : {Case{-1, 0}, Case{0, 4}, Case{2, 1}})
        EXPECT_FATAL(list.remove(c.first, c.last), "CStrList::remove - invalid range");
    EXPECT_FATAL(list.swap(0, 4), "CStrList::swap - invalid indices");
    EXPECT_FATAL(list.set(4, "x"), "CStrList::set - invalid index");
    EXPECT_EQ(list.count(), 4);
}

TEST(StrList, CopiesEveryEntryToTheClipboardALineEach) {
    CStrList list;
    list.add("KESTREL");
    list.add("Ridge\tRWY 09");
    list.copyToClipboard();
    ASSERT_NE(clipboardCopy(), nullptr);
    EXPECT_STREQ(clipboardCopy(), "KESTREL\nRidge\tRWY 09\n");
    freeClipboardCopy();
}

// A list of five with the middle entry greyed and a hot key on the last.
CPickList& fiveWithFlags(CPickList& list) {
    for (const char* t : {"Echo", "delta", "Charlie", "bravo", "Alpha"}) list.add(t);
    // Flags and hot keys are set by index and the index must exist, so the entries are added
    // first.
    list.enableItem(2, 0);
    list.setItemHotKey(4, 'A');
    return list;
}

TEST(PickList, FlagsAndHotKeysTravelWithTheirEntries) {
    CPickList list;
    fiveWithFlags(list);
    list.insert(1, "Foxtrot");
    list.insert(0, "Golf");
    // Charlie starts at 2; the insert at 1 moves it to 3 and the insert at 0 to 4. The hot key on
    // Alpha goes from 4 to 6 the same way.
    EXPECT_EQ(list.isItemEnabled(4), 0) << "Charlie stays greyed after inserts before it";
    EXPECT_EQ(list.getItemHotKey(6), 'A');
    EXPECT_EQ(list.isItemEnabled(0), 1);
    EXPECT_EQ(list.getItemHotKey(0), -1);
    list.sortAll();
    const std::vector<std::string> sorted{"Alpha", "bravo", "Charlie", "delta", "Echo", "Foxtrot", "Golf"};
    EXPECT_EQ(entriesOf(list), sorted);
    for (int i = 0; i < list.count(); ++i) {
        // After sorting, the greyed Charlie is at 2 and Alpha, with its hot key, at 0. Any other
        // place with a flag or key would mean that the values were not moved together with the
        // texts.
        EXPECT_EQ(list.isItemEnabled(i), i == 2 ? 0 : 1) << sorted[i];
        EXPECT_EQ(list.getItemHotKey(i), i == 0 ? 'A' : -1) << sorted[i];
    }
    list.remove(0, 1);
    EXPECT_EQ(list.isItemEnabled(0), 0) << "Charlie moved down with its flag";
    EXPECT_EQ(list.getItemHotKey(0), -1);
    // Five entries remain, Charlie to Golf, so this exchanges the greyed first entry with the
    // enabled last one.
    list.swap(0, 4);
    EXPECT_EQ(list.isItemEnabled(4), 0);
    EXPECT_EQ(list.isItemEnabled(0), 1);
    list.enableItem(4, 1);
    EXPECT_EQ(list.isItemEnabled(4), 1);
    list.clear();
    list.add("again");
    EXPECT_EQ(list.isItemEnabled(0), 1) << "cleared lists forget their flags";
}

TEST(PickList, RefusesIndicesOutsideTheListAndOverlongButtonTexts) {
    CPickList list;
    fiveWithFlags(list);
    EXPECT_FATAL(list.enableItem(5, 0), "CPickList::enableItem - invalid index");
    EXPECT_FATAL(list.isItemEnabled(-1), "CPickList::isItemEnabled - invalid index");
    EXPECT_FATAL(list.setItemHotKey(5, 'x'), "CPickList::setItemHotKey - invalid index");
    EXPECT_FATAL(list.getItemHotKey(5), "CPickList::getItemHotKey - invalid index");
    // The button buffers hold 100 bytes including the terminator, so 100 characters are one too
    // many and 99 is the longest text that fits.
    const std::string hundred(100, 'x');
    EXPECT_FATAL(list.setOkButtonText(hundred.c_str()), "CPickList::setOkButtonText - too long!");
    EXPECT_FATAL(list.setCancelButtonText(hundred.c_str()), "CPickList::setCancelButtonText - too long!");
    EXPECT_STREQ(list.okButtonText(), "OK");
    list.setCancelButtonText(hundred.substr(1).c_str());
    EXPECT_EQ(std::string(list.cancelButtonText()), hundred.substr(1));
    list.setOkButtonText(nullptr);
    EXPECT_STREQ(list.okButtonText(), "") << "no OK button";
}

TEST(PickList, ColumnsAreCutAtTabs) {
    CPickList list;
    list.add("PLANE\tPOD\t1024\t\tSTARTUP.POD");
    struct Case {
        int index, column;
        const char* text;
    };
    // Column 3 lies between two adjacent tabs, column 5 is past the last tab, and index 1 is past
    // the last entry. All three must give an empty text instead of stopping.
    for (const Case c : {Case{0, 0, "PLANE"}, Case{0, 2, "1024"}, Case{0, 3, ""}, Case{0, 4, "STARTUP.POD"},
                         Case{0, 5, ""}, Case{1, 0, ""}}) {
        // Filled beforehand, so an absent column passes only if the buffer is really overwritten.
        char out[64] = "stale";
        list.getColumnText(out, sizeof out, c.index, c.column);
        EXPECT_STREQ(out, c.text) << c.index << "/" << c.column;
    }
    char out[4];
    // Four bytes hold three characters and the terminator. The returned pointer still skips the
    // whole column, so cutting the copy does not disturb the next one.
    const char* rest = CPickList::nextColumn("LONGNAME\tEXT", out, sizeof out);
    EXPECT_STREQ(out, "LON") << "cut to the buffer";
    EXPECT_STREQ(rest, "EXT");
}

}  // namespace

namespace {

// Fixture for tests that open a window: the scripted toolkit supplies screen, keys and pointer,
// and the list is new for each test.
struct PickWindow : edtesting::ScriptedToolkit {
    CPickList list;
    static void fill(CPickList& l, std::initializer_list<const char*> texts) {
        for (const char* t : texts) l.add(t);
    }
    // The middle of an entry's row in the first entry column.
    int rowY(int row) const { return clipTop + row * (gEdTools->lineHeight() + 1) + 1; }
};

TEST_F(PickWindow, AnEmptyListAnswersMinusOneWithoutAWindow) {
    EXPECT_EQ(list.pick("Nothing", 0, 0), -1);
    EXPECT_EQ(screen.presents, 0);
    EXPECT_EQ(gEdTools->windowCount(), 0);
}

TEST_F(PickWindow, TooManyColumnsStop) {
    std::string sixteen = "0";
    // Builds the texts 0 to 15 joined by 15 tabs, which is exactly kMaxColumns columns.
    for (int k = 1; k < 16; ++k) sixteen += "\t" + std::to_string(k);
    list.add(sixteen.c_str());
    list.begin(nullptr, 0, 0);
    EXPECT_EQ(list.columnCount(), 16);
    gEdTools->popWindow();
    list.add((sixteen + "\t16").c_str());
    EXPECT_FATAL(list.begin(nullptr, 0, 0), "Too many picklist columns!");
    // The column count is checked before the window opens, so the refusal leaves none behind.
    EXPECT_EQ(gEdTools->windowCount(), 0);
}

TEST_F(PickWindow, TabSeparatedColumnsLineUpAtTheirWidestText) {
    fill(list, {"A\tBBBB\tC", "AAA\tB", "A"});
    list.begin("Files", 0, 0);
    ASSERT_EQ(list.columnCount(), 3);
    // The gap scales with the screen width: at 640 pixels it would be 16.
    const int gap = xSize / 40;
    const int a = gEdFont->textWidth("AAA"), b = gEdFont->textWidth("BBBB");
    EXPECT_EQ(list.columnWidths()[0], a + gap);
    EXPECT_EQ(list.columnWidths()[1], b + gap);
    EXPECT_EQ(list.columnWidths()[2], gEdFont->textWidth("C")) << "the last column gets no gap";
    gEdTools->popWindow();
}

TEST_F(PickWindow, TypingSearchesForTheFirstEntryNotBelowTheTypedText) {
    struct Case {
        const char* typed;
        int chosen;
    };
    const Case cases[] = {
        {"FO", 2},    // FOG.INI: the first at or after "FO"
        {"F", 1},     // FIX.TXT
        {"FOX\bG", 4},  // Backspace empties the typed text: "G" alone
        {"Z", 4},     // past the end: the last entry
    };
    fill(list, {"ALPHA.POD", "FIX.TXT", "FOG.INI", "FOX.POD", "GOLF"});
    for (const Case& c : cases) {
        // The script goes by pass number, so the count must start again before each run.
        screen.presents = 0;
        screen.onPresent = [&](int pass) {
            if (pass == 1) type(c.typed);
            if (pass == 2) type("\r");
            quitAfter(10, pass);
        };
        EXPECT_EQ(list.pick("Files", 0, 0), c.chosen) << c.typed;
    }
    list.setItemHotKey(0, 'A');
    screen.presents = 0;
    screen.onPresent = [&](int pass) {
        if (pass == 1) type("FO\r");
        quitAfter(10, pass);
    };
    // F and O match no hot key, so Enter takes the starting entry 3; a search for FO would have
    // moved to 2.
    EXPECT_EQ(list.pick("Files", 3, 0), 3) << "with hot keys, typing does not search";
}

TEST_F(PickWindow, ADoubleClickChoosesButAGreyedEntryCannotBeChosen) {
    fill(list, {"ONE", "TWO", "THREE"});
    list.enableItem(1, 0);
    int cancelled = 0;
    screen.onPresent = [&](int pass) {
        mouseX = clipLeft + 20;
        // Two clicks on the greyed entry, with a pass between them, would choose it if it were
        // enabled.
        if (pass == 1 || pass == 3) {
            mouseY = rowY(1);
            mouseButtons = 1;
        }
        if (pass == 4) type("\r");  // on the greyed entry: nothing
        if (pass == 5 || pass == 7) {
            mouseY = rowY(2);
            mouseButtons = 1;
        }
        if (pass == 6) {
            EXPECT_EQ(list.selection(), 2);
        }
        // The second click on THREE comes in pass 7 and the choice is shown in pass 8, so a later
        // pass means the double click was missed; Esc then ends the run and the counter records
        // it.
        if (pass > 8) ++cancelled, type("\x1B");
        quitAfter(20, pass);
    };
    EXPECT_EQ(list.pick("Pick", 0, 0), 2);
    EXPECT_EQ(cancelled, 0);
    EXPECT_EQ(mouseButtons & 1, 0) << "each click on an entry is taken";

    screen.presents = 0;
    screen.onPresent = [&](int pass) {
        if (pass == 1) keyDown[1] = 1;  // Esc
        quitAfter(10, pass);
    };
    EXPECT_EQ(list.pick("Pick", 0, 0), -1);
    EXPECT_EQ(gEdTools->windowCount(), 0);
}

TEST_F(PickWindow, ManyEntriesScrollByWholeEntryColumns) {
    for (int i = 0; i < 1000; ++i) list.add(("N" + std::to_string(1000 + i)).c_str());
    list.begin("Many", 0, 0);
    EXPECT_EQ(list.scrollMode(), 2) << "several entry columns: a horizontal bar";
    ASSERT_GT(list.entryColumns(), 1);
    EXPECT_EQ(list.scrollBar().horizontal, 1);
    const int rows = list.rows();
    keyDown[256 + 81] = 1;  // grey PgDn
    EXPECT_EQ(list.update(), -2);
    EXPECT_EQ(list.top() % rows, 0);
    // One page down moves by all visible entries: with 20 rows and 5 entry columns, from 0 to 100.
    // The top stays a multiple of the rows, so an entry column is never split.
    EXPECT_EQ(list.selection(), rows * list.entryColumns());
    keyDown[256 + 79] = 1;  // End
    list.update();
    EXPECT_EQ(list.selection(), 999);
    EXPECT_EQ(list.top() % rows, 0);
    EXPECT_LE(list.top(), 999);
    EXPECT_GT(list.top() + rows * list.entryColumns(), 999);
    EXPECT_EQ(list.scrollBar().position, list.top() / rows) << "the bar counts entry columns";
    // Rounded up so that a partly filled last column counts: with 30 rows, 1029 / 30 gives 34.
    EXPECT_EQ(list.scrollBar().range, (1000 + rows - 1) / rows);
    gEdTools->popWindow();

    CPickList tall;
    // Wider than the button row, so the window holds one entry column.
    for (int i = 0; i < 400; ++i) tall.add(("A LONGER ENTRY NAME " + std::to_string(1000 + i)).c_str());
    tall.setColumns(1);
    tall.begin("Tall", 399, 0);
    EXPECT_EQ(tall.scrollMode(), 1);
    EXPECT_EQ(tall.scrollBar().horizontal, 0);
    EXPECT_EQ(tall.entryColumns(), 1);
    // The last entry sits on the bottom row, so with 30 rows the top is 370, which need not be a
    // multiple of the rows.
    EXPECT_EQ(tall.top(), 400 - tall.rows()) << "one column scrolls by entries";
    gEdTools->popWindow();
}

}  // namespace

namespace {

// A clock that moves a microsecond at every reading, and as far as the test moves it.
std::uint64_t steppedNanoseconds = 0;
std::uint64_t steppedCounter() { return steppedNanoseconds += 1000; }

// Puts the stepped counter behind the timer for one scope. initTimer follows every change of
// source, and the destructor puts the default source back even when a test returns early.
struct SteppedClock {
    SteppedClock() {
        platform::setCounterAvailable(true);
        platform::setCounterSource(&steppedCounter);
        initTimer();
    }
    ~SteppedClock() {
        platform::setCounterSource(nullptr);
        initTimer();
    }
};

TEST_F(PickWindow, TwoClicksOnAnEntryChooseItOnlyWithinAQuarterSecond) {
    SteppedClock clock;
    fill(list, {"ONE", "TWO"});
    int endedAfter = 0;
    screen.onPresent = [&](int pass) {
        endedAfter = pass;
        mouseX = clipLeft + 20;
        mouseY = rowY(0);
        if (pass == 3) steppedNanoseconds += 260000000;  // 0.26 s: too slow
        if (pass == 1 || pass == 3 || pass == 5) mouseButtons = 1;
        // Measured from the click in pass 3, which was too late to pair with the first and so
        // starts a new pair. The limit leaves 10 ms, or 10000 clock readings of a microsecond
        // each, before this would be too slow.
        if (pass == 5) steppedNanoseconds += 240000000;  // 0.24 s: a double click
        quitAfter(10, pass);
    };
    // Starts on entry 1, so the answer 0 can only come from the clicks.
    EXPECT_EQ(list.pick("Pick", 1, 0), 0);
    EXPECT_EQ(endedAfter, 6) << "chosen at the fifth pass's click, shown chosen for one pass";
}

}  // namespace

namespace {

TEST_F(PickWindow, EntriesAreDrawnInTheirColoursWithTheSelectionBar) {
    fill(list, {"ONE", "TWO", "THREE"});
    list.enableItem(1, 0);
    // Pixels of a colour in one entry row of the last presented picture.
    const auto inRow = [&](int row, std::uint32_t rgb) {
        // Counts over the full clip width and one line height plus the separating pixel line,
        // comparing only the low 24 bits of each pixel.
        int n = 0;
        const int top = clipTop + row * (gEdTools->lineHeight() + 1);
        for (int y = top; y < top + gEdTools->lineHeight() + 1; ++y)
            for (int x = clipLeft; x <= clipRight; ++x) n += (screen.at(x, y) & 0xFFFFFF) == rgb;
        return n;
    };
    std::vector<int> seen;
    screen.onPresent = [&](int pass) {
        if (pass == 1) {
            // Counted inside the callback, because the next pass draws a new picture. Enter is
            // typed only afterwards, so these six values show the list before the choice.
            seen = {inRow(0, 0x008000), inRow(0, 0x00FF00), inRow(1, 0x808080), inRow(1, 0xFFFFFF),
                    inRow(2, 0xFFFFFF), inRow(2, 0x008000)};
            type("\r");
        }
        if (pass == 2) seen.push_back(inRow(0, 0x00FF00));
        quitAfter(10, pass);
    };
    EXPECT_EQ(list.pick("Colours", 0, 0), 0);
    // Six values from pass 1 and one from pass 2; the check stops the test before a missing value
    // could be read.
    ASSERT_EQ(seen.size(), 7u);
    EXPECT_GT(seen[0], 0) << "the selection bar";
    EXPECT_EQ(seen[1], 0) << "not chosen yet";
    EXPECT_GT(seen[2], 0) << "the greyed entry's text";
    EXPECT_EQ(seen[3], 0);
    EXPECT_GT(seen[4], 0) << "an enabled entry's text";
    EXPECT_EQ(seen[5], 0);
    EXPECT_GT(seen[6], 0) << "the bar once chosen";
}

}  // namespace
