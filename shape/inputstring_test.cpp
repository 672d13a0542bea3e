#include "shape/inputstring.h"

#include <gtest/gtest.h>

#include <string>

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
