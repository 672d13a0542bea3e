#include "shape/inputstring.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "shape/testing/scripted_toolkit.h"
#include "wincore/winmain.h"

namespace {

// The toolkit's own clipboard copy is global: each test starts without one and leaves none.
struct EntryField : ::testing::Test {
    EntryField() { freeClipboardCopy(); }
    ~EntryField() override { freeClipboardCopy(); }
    CInputString field;
};

TEST_F(EntryField, AStartTextIsSelectedAndTheFirstTypedCharacterReplacesIt) {
    field.start("KESTREL", 20, false);
    EXPECT_EQ(field.anchor, 0);
    EXPECT_EQ(field.cursor, 7);
    field.typeCharacter('Z');
    EXPECT_STREQ(field.text, "Z");
    EXPECT_EQ(field.cursor, 1);
    EXPECT_EQ(field.anchor, 1);

    field.start("KESTREL", 20, false);
    field.backspace();
    EXPECT_STREQ(field.text, "KESTRE") << "Backspace takes one character even over a selection";
    EXPECT_EQ(field.anchor, field.cursor);
}

TEST_F(EntryField, AFullFieldDropsItsLastCharacter) {
    field.start("ABCD", 5, false);  // holds four characters: full
    field.cursor = field.anchor = 1;
    field.typeCharacter('x');
    EXPECT_STREQ(field.text, "AxBC");
    EXPECT_EQ(field.length, 4);
    EXPECT_EQ(field.cursor, 2);
    field.cursor = field.anchor = 4;
    field.typeCharacter('y');
    EXPECT_STREQ(field.text, "AxBC") << "nothing goes in at the end of a full field";

    field.start("a start text longer than the field", 5, false);
    EXPECT_STREQ(field.text, "a st");
    field.start("x", 1000, false);
    EXPECT_EQ(field.maximum, 299);
}

TEST_F(EntryField, RangesAndSelectionsAreDeletedWithinTheText) {
    struct Case {
        int from, to, cursorBefore;
        const char* text;
        int cursorAfter;
    };
    const Case cases[] = {
        {1, 3, 5, "AD", 2}, {-4, 2, 1, "CD", 1}, {2, 99, 4, "AB", 2}, {3, 3, 4, "ABCD", 4}, {3, 1, 4, "ABCD", 4},
    };
    for (const Case& c : cases) {
        field.start("ABCD", 20, false);
        field.cursor = c.cursorBefore > field.length ? field.length : c.cursorBefore;
        field.anchor = 3;
        field.deleteRange(c.from, c.to);
        EXPECT_STREQ(field.text, c.text) << c.from << ".." << c.to;
        EXPECT_EQ(field.cursor, c.cursorAfter > field.length ? field.length : c.cursorAfter) << c.from << ".." << c.to;
        EXPECT_EQ(field.anchor, 3) << "the anchor is not touched";
    }
    field.start("ABCDEF", 20, false);
    field.cursor = 1;
    field.anchor = 4;
    field.deleteSelection();
    EXPECT_STREQ(field.text, "AEF");
    EXPECT_EQ(field.anchor, 1);
    EXPECT_EQ(field.cursor, 1);
}

TEST_F(EntryField, APasteSkipsControlCharactersAndStopsAtAByteOf128OrMore) {
    putClipboardText("ab\tc\r\nd\x80tail");
    field.start("[]", 20, false);
    field.cursor = field.anchor = 1;
    field.paste();
    EXPECT_STREQ(field.text, "[abcd]");
    EXPECT_EQ(field.cursor, 5);
    EXPECT_EQ(field.anchor, 5);
}

TEST_F(EntryField, ACopiedSelectionPastesIntoAnotherField) {
    field.start("KESTREL RIDGE", 40, false);
    field.anchor = 8;
    field.copySelection();
    CInputString other;
    other.start(nullptr, 40, false);
    other.paste();
    EXPECT_STREQ(other.text, "RIDGE");
}

TEST_F(EntryField, AHiddenFieldNeverCopiesItsText) {
    putClipboardText("earlier");
    field.start("secret", 40, true);
    field.copySelection();
    EXPECT_STREQ(clipboardCopy(), "earlier");
}

}  // namespace

namespace {

using edtesting::ScriptedToolkit;

TEST(EntryFileName, TheExtensionIsAddedOnlyWithoutADot) {
    struct Case {
        const char* typed;
        const char* extension;
        const char* name;
    };
    const Case cases[] = {
        {"abc", "pod", "ABC.POD"}, {"abc", ".pod", "ABC.POD"}, {"a.b", "pod", "A.B"},
        {"abc", "", "ABC"},        {"abc", nullptr, "ABC"},
    };
    for (const Case& c : cases) {
        char out[32];
        completeFileName(c.typed, c.extension, out, sizeof out);
        EXPECT_STREQ(out, c.name) << c.typed << " + " << (c.extension ? c.extension : "null");
    }
}

struct EntryDialog : ScriptedToolkit {
    EntryDialog() { freeClipboardCopy(); }
    ~EntryDialog() override { freeClipboardCopy(); }
};

TEST_F(EntryDialog, TheFirstTypedCharacterReplacesTheStartTextAndEnterAccepts) {
    char buffer[16] = "KESTREL";
    screen.onPresent = [&](int pass) {
        if (pass == 1) type("Zq");
        if (pass == 2) keyDown[256 + 71] = 1;  // grey Home
        if (pass == 3) type("A\r");
        quitAfter(10, pass);
    };
    EXPECT_EQ(editString("Name", buffer, sizeof buffer, 1, 0), 1);
    EXPECT_STREQ(buffer, "AZq");
    EXPECT_EQ(gEdTools->windowCount(), 0);
}

TEST_F(EntryDialog, CancelLeavesTheBufferAsItWas) {
    struct Case {
        const char* name;
        std::function<void()> input;
    };
    const Case cases[] = {
        {"Esc", [] { type("abc\x1B"); }},
        {"Enter on Cancel",
         [] {
             type("abc");
             keyDown[15] = 1;  // Tab to Cancel
         }},
        {"quitting", [] { quitRequested = 1; }},
    };
    for (const Case& c : cases) {
        char buffer[16] = "keep";
        quitRequested = 0;
        screen.onPresent = [&](int pass) {
            if (pass == 1) c.input();
            if (pass == 2) type("\r");
            quitAfter(10, pass);
        };
        screen.presents = 0;
        EXPECT_EQ(editString(nullptr, buffer, sizeof buffer, 1, 0), 0) << c.name;
        EXPECT_STREQ(buffer, "keep") << c.name;
    }
}

TEST_F(EntryDialog, AnIntegerOutOfRangeIsReportedAndAskedAgainWithTheTextKept) {
    int value = 5;
    std::string titles;
    screen.onPresent = [&](int pass) {
        const std::string title = topTitle();
        if (titles.empty() || titles.back() != title[0]) titles += title[0];
        if (pass == 1) type("11\r");
        if (title == "Error") type(" ");  // any key closes the box
        if (title == "Count" && titles.size() == 3) {
            keyDown[256 + 79] = 1;  // End: "11" is there, selected
            type("\b\r");
        }
        quitAfter(20, pass);
    };
    EXPECT_EQ(inputInteger("Count", &value, 1, 1, 10, 0), 1);
    EXPECT_EQ(value, 1) << "the second entry was the first one less a character";
    EXPECT_EQ(titles, "CEC") << "the entry, the range message, the entry again";
}

TEST_F(EntryDialog, NumbersAndVectorsReadTheirTexts) {
    struct Case {
        const char* typed;
        double expected[3];
    };
    const Case vectors[] = {{"1,2,3", {1, 2, 3}}, {"1 , -2.5 ,,3e1", {1, -2.5, 30}}, {"4 5 6", {4, 5, 6}}};
    for (const Case& c : vectors) {
        double v[3] = {};
        screen.onPresent = [&](int pass) {
            if (pass == 1) {
                type(c.typed);
                type("\r");
            }
            quitAfter(10, pass);
        };
        screen.presents = 0;
        EXPECT_EQ(inputVector("Where", v, 0), 1) << c.typed;
        EXPECT_EQ(v[0], c.expected[0]) << c.typed;
        EXPECT_EQ(v[1], c.expected[1]) << c.typed;
        EXPECT_EQ(v[2], c.expected[2]) << c.typed;
    }
    float f = 2.5f;
    screen.onPresent = [&](int pass) {
        if (pass == 1) type("\r");  // the start text "2.5" as it was
        quitAfter(10, pass);
    };
    screen.presents = 0;
    EXPECT_EQ(inputNumber("Scale", &f, 1, 0.0f, 3.0f, 1), 1);
    EXPECT_EQ(f, 2.5f);
}

TEST_F(EntryDialog, TheFileNamePromptRefusesSeparatorsAndFitsTheCallersBuffer) {
    char buffer[8] = "old";
    screen.onPresent = [&](int pass) {
        if (pass == 1) type("a\\b:c d\r");
        quitAfter(10, pass);
    };
    EXPECT_EQ(askFileName("Save as", "DATA", "pod", buffer, 0), 1);
    EXPECT_STREQ(buffer, "ABCD.PO") << "ABCD.POD, cut to the buffer";

    char cancelled[16] = "old";
    screen.onPresent = [&](int pass) {
        if (pass == 1) type("x\x1B");
        quitAfter(10, pass);
    };
    screen.presents = 0;
    EXPECT_EQ(askFileName(nullptr, nullptr, "pod", cancelled, 1), 0);
    EXPECT_STREQ(cancelled, "");
    EXPECT_EQ(gEdTools->windowCount(), 0);
}

}  // namespace
