/*
 * Exercises text fields and text areas through typed keys, mouse input, templates and drawing,
 * comparing text, caret, mark and notices with expected values. The first fixture calls a field's
 * methods directly, using a font of fixed widths and a container that records what its children
 * send. The second builds windows from template text and dispatches keys through a control event
 * manager, so the result also depends on bindings and focus. Both clear the global keyDown array
 * first, because a held Shift or Control changes what an editing key does. The drawing tests read
 * single pixels back after giving each colour its own palette entry.
 */
#include "ui/toolkit/textfields.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/base/stream.h"
#include "core/input/testing/input_testing.h"
#include "engine/bitfont.h"
#include "platform/testing/key_state.h"
#include "ui/toolkit/testing/ui_frame.h"
#include "ui/toolkit/testing/ui_input.h"
#include "ui/toolkit/testing/widget_theme.h"
#include "wincore/winmain.h"

namespace {

// Letters 5 pixels wide and 1 apart, asterisks 3: n letters measure 6n - 1. No glyph images.
class FieldMeasuredFont : public CBitFont {
public:
    // The widths are indexed by character code, so 256 entries cover what an unsigned char can
    // hold. With its own width the asterisk makes a measure of a password's shown text differ from
    // one of the real text: four letters are 23 pixels, four asterisks 15.
    explicit FieldMeasuredFont(int height) {
        for (int c = 0; c < 256; ++c) glyphWidths[c] = 5;
        glyphWidths[static_cast<unsigned char>('*')] = 3;
        lineHeight = height;
        charSpacing = 1;
    }
};

// The notices a container hears from its children, by tag.
class FieldNoticesHeard : public CEventNotice {
public:
    // Drops all but four tags, so a test can compare the whole list without naming unrelated
    // notices. In these tests a keyed edit sends delt, a cut by a new limit tset, Enter in an edit
    // field or Tab tent, and the button actn.
    int eventNotice(CComponent*, std::uint32_t event, std::intptr_t) override {
        // Room for the four characters of a tag and the closing zero.
        char tag[5];
        tagToString(event, tag);
        const std::string text(tag);
        if (text == "tset" || text == "delt" || text == "tent" || text == "actn") events.push_back(text);
        return 1;
    }
    // In order of arrival, and never emptied here: a test clears it after its setup, or setup
    // notices would count as results.
    std::vector<std::string> events;
};

// Scan codes, used as indexes into keyDown; setting an entry to 1 holds that key down for the
// field.
constexpr int kFieldLeftShift = 0x2A, kFieldRightShift = 0x36, kFieldLeftControl = 0x1D;

// The holder stands in for a window: fields are added to it, and their notices reach heard through
// it. The destructor body unhooks heard while both members still exist.
class TextFieldTest : public ::testing::Test {
protected:
    TextFieldTest() {
        std::memset(keyDown, 0, sizeof keyDown);
        holder.setBounds(0, 0, 200, 100);
        holder.addTo(nullptr, makeTag("hold"));
        holder.addEventNotice(&heard);
    }
    ~TextFieldTest() override {
        holder.removeEventNotice(&heard);
        // The draw font is a global pointer. Left at the fixture's font, it would point to a
        // destroyed object once the test ends.
        if (CDrawSurface::font() == &font) setDrawFont(nullptr);  // the font goes with the test
    }

    // A field in the holder with the text, the caret and the mark.
    CTextField* field(const char* text, int caret, int mark, int maxLength = CTextField::kDefaultMaxLength) {
        // The order counts: the limit comes before the text, because setting a text cuts it to the
        // limit, and the selection comes after the text whose characters it counts. setBounds
        // takes right and bottom edges, so the field is 100 by 16.
        auto* f = new CTextField;
        f->addTo(&holder, makeTag("fld1"));
        f->setFont(&font);
        f->setBounds(10, 10, 110, 26);
        f->setMaxLength(maxLength);
        f->setFieldText(text);
        f->setSelection(caret, mark);
        // Adding the field and setting its text may already have sent notices; the caller should
        // see only those of its own steps.
        heard.events.clear();
        return f;
    }

    // Members are destroyed in reverse order, so the holder goes before the font, the desktop and
    // the window state declared ahead of it. Keep the font above the holder, whose fields point to
    // it.
    ScopedWindowState window_;
    ScopedDesktop screen_{320, 200};
    FieldMeasuredFont font{12};
    CContainer holder;
    FieldNoticesHeard heard;
};

TEST_F(TextFieldTest, EditingFollowsTheKeyTable) {
    // Caret and mark are the two ends of the selection; equal values mean there is none, and
    // either may be the larger. Shift with an arrow moves the mark and leaves the caret.
    struct Case {
        const char* what;
        const char* text;
        int caret, mark, maxLength;
        bool numeric;
        int held;  // a scan code held down, or 0
        int character, key;
        const char* after;
        int caretAfter, markAfter;
        std::vector<std::string> notices;
    };
    // Replacing a selection sends delt twice, for the deletion and for the insertion. Deletion
    // comes first, which is why a full field can still accept a character: "1234" with limit 4 and
    // 1 to 3 selected becomes "14", then "194" with the caret at 2. Without a selection the full
    // field refuses.
    const Case cases[] = {
        {"a full field ignores typing", "abc", 3, 3, 3, false, 0, 'x', 0, "abc", 3, 3, {}},
        {"typing replaces the selection", "abcd", 1, 3, 256, false, 0, 'x', 0, "axd", 2, 2, {"delt", "delt"}},
        {"a full numeric field replaces two selected", "1234", 3, 1, 4, true, 0, '9', 0, "194", 2, 2, {"delt", "delt"}},
        {"a numeric field refuses letters", "12", 2, 2, 256, true, 0, 'a', 0, "12", 2, 2, {}},
        {"a numeric field takes signs and points", "12", 0, 0, 256, true, 0, '-', 0, "-12", 1, 1, {"delt"}},
        {"Backspace at the start does nothing", "abcd", 0, 0, 256, false, 0, 0, 14, "abcd", 0, 0, {}},
        {"Backspace with a selection deletes only it", "abcd", 0, 2, 256, false, 0, 0, 14, "cd", 0, 0, {"delt"}},
        {"Backspace deletes before the caret", "abcd", 2, 2, 256, false, 0, 0, 14, "acd", 1, 1, {"delt"}},
        {"Delete at the end does nothing with a selection before it",
         "abcd",
         4,
         1,
         256,
         false,
         0,
         0,
         83,
         "abcd",
         4,
         1,
         {}},
        {"Delete deletes at the caret", "abcd", 1, 1, 256, false, 0, 0, 83, "acd", 1, 1, {"delt"}},
        {"Delete deletes the selection", "abcd", 3, 1, 256, false, 0, 0, 83, "ad", 1, 1, {"delt"}},
        {"Control+Left stops on the space", "ab cd", 5, 5, 256, false, kFieldLeftControl, 0, 75, "ab cd", 2, 2, {}},
        {"Control+Left on the space stays", "ab cd", 2, 2, 256, false, kFieldLeftControl, 0, 75, "ab cd", 2, 2, {}},
        {"Control+Left runs to the start", "abcd", 3, 3, 256, false, kFieldLeftControl, 0, 75, "abcd", 0, 0, {}},
        {"Control+Right stops on the space", "ab cd", 0, 0, 256, false, kFieldLeftControl, 0, 77, "ab cd", 2, 2, {}},
        {"Shift+Left moves the mark", "abcd", 3, 3, 256, false, kFieldLeftShift, 0, 75, "abcd", 3, 2, {}},
        {"Shift+Right stops at the end", "abcd", 3, 4, 256, false, kFieldLeftShift, 0, 77, "abcd", 3, 4, {}},
        {"Left ends the selection", "abcd", 3, 1, 256, false, 0, 0, 75, "abcd", 2, 2, {}},
        {"Left stays at the start", "abcd", 0, 0, 256, false, 0, 0, 75, "abcd", 0, 0, {}},
        {"Home", "abcd", 3, 2, 256, false, 0, 0, 71, "abcd", 0, 0, {}},
        {"End", "abcd", 1, 2, 256, false, 0, 0, 79, "abcd", 4, 4, {}},
        {"Enter", "abcd", 1, 1, 256, false, 0, '\r', 28, "abcd", 1, 1, {"tent"}},
    };
    for (const Case& c : cases) {
        CTextField* f = field(c.text, c.caret, c.mark, c.maxLength);
        f->numericOnly = c.numeric ? 1 : 0;
        // keyDown is global, so a Control held for one row would still be down in the next.
        std::memset(keyDown, 0, sizeof keyDown);
        if (c.held) keyDown[c.held] = 1;
        // A printable character comes with key 0 and an editing key with character 0; Enter is the
        // one row that gives both.
        f->typeChar(c.character, c.key);
        EXPECT_EQ(f->text, c.after) << c.what;
        EXPECT_EQ(f->caret, c.caretAfter) << c.what;
        EXPECT_EQ(f->mark, c.markAfter) << c.what;
        EXPECT_EQ(heard.events, c.notices) << c.what;
        delete f;
    }
}

// The x would be inserted and key 14, Backspace, would delete the b, so an unchanged "ab" shows
// that both ways of editing are shut. Clearing after setEnabled leaves only notices caused by
// typing.
TEST_F(TextFieldTest, ADisabledFieldTakesNothing) {
    CTextField* f = field("ab", 2, 2);
    f->setEnabled(false);
    heard.events.clear();
    f->typeChar('x', 0x2D);
    f->typeChar(0, 14);
    EXPECT_EQ(f->text, "ab");
    EXPECT_TRUE(heard.events.empty());
}

// The caret starts 2 pixels down and is as tall as the font's 12, unless the field's lower inset
// of 2 cuts it. Height 30 gives bottom 2 + 12 = 14; height 14 gives bottom 14 - 2 = 12 and so a
// caret of 10. Both orders of font and size must agree, so each setter has to work the caret out
// again.
TEST_F(TextFieldTest, TheCaretKeepsToTheFontInsideTheField) {
    struct Case {
        int height;
        bool fontFirst;
        int bottom, caretHeight;
    };
    for (const Case& c :
         {Case{14, false, 12, 10}, Case{14, true, 12, 10}, Case{30, false, 14, 12}, Case{30, true, 14, 12}}) {
        CTextField f;
        if (c.fontFirst) f.setFont(&font);
        f.setSize(100, c.height);
        if (!c.fontFirst) f.setFont(&font);  // as a template's 'font' comes after its 'size'
        EXPECT_EQ(f.caretBottom, c.bottom) << c.height << " " << c.fontFirst;
        EXPECT_EQ(f.caretHeight, c.caretHeight) << c.height << " " << c.fontFirst;
    }
}

TEST_F(TextFieldTest, TheCaretAndSelectionAreMeasuredOnTheShownText) {
    CTextField* f = field("abcd", 1, 3);
    // One letter measures 5, and the text starts 2 pixels inside the field.
    EXPECT_EQ(f->caretX, 5 + 2);
    // The width is a difference of two measures from the start of the text: three letters are 17
    // and one is 5, which leaves 12 and includes the gap after the first letter.
    EXPECT_EQ(f->selectionWidth, 17 - 5);
    f->setPassword(true);
    EXPECT_EQ(f->shownText(), "****");
    EXPECT_EQ(f->caretX, 3 + 2) << "on the asterisks";
    // Three asterisks measure 3 * 3 + 2 = 11 and one measures 3, so the same selection is now 8
    // wide. The caret and the selection must be measured again when the password setting changes.
    EXPECT_EQ(f->selectionWidth, 11 - 3);
    char text[16];
    EXPECT_STREQ(f->getText(text, sizeof text), "abcd") << "the program reads the text itself";
    f->setSelection(2, 2);
    // An empty selection has width 1, not 0, so the width alone can't tell whether something is
    // selected.
    EXPECT_EQ(f->selectionWidth, 1) << "no selection";
    // The x counts from the field's edge. At 2, where the first asterisk begins, the index is 0;
    // one pixel further it is already 1. Far to the right it stops at the text's length, 4.
    EXPECT_EQ(f->indexAtX(2, 0), 0);
    EXPECT_EQ(f->indexAtX(3, 0), 1) << "a point in a character lies before the next";
    EXPECT_EQ(f->indexAtX(100, 0), 4);
}

// Lowering the limit cuts the text at once and pulls the caret back with it: "seventy" with the
// caret at 7 becomes "seven" with the caret at 5. A negative limit leaves no text.
TEST_F(TextFieldTest, ANewLimitCutsTheTextAndSaysSo) {
    CTextField* f = field("seventy", 7, 7);
    f->setMaxLength(5);
    EXPECT_EQ(f->text, "seven");
    EXPECT_EQ(f->caret, 5);
    EXPECT_EQ(heard.events, std::vector<std::string>{"tset"});
    f->setMaxLength(5);
    EXPECT_EQ(heard.events.size(), 1u) << "the same limit changes nothing";
    f->setFieldText("abcdefgh");
    EXPECT_EQ(f->text, "abcde") << "a text from the program is cut too";
    f->setMaxLength(-3);
    EXPECT_EQ(f->text, "");
}

// Tab walks the holder's children in the order they were added, wrapping at the end and passing
// over what is not a field or is disabled. The label added last lies on the way from the third
// field round to the first.
TEST_F(TextFieldTest, TabGoesToTheNextFieldWrappingWithItsTextSelected) {
    std::vector<CTextField*> fields;  // in the order added
    for (const char* text : {"one", "two", "three"}) {
        auto* f = new CTextField;
        f->addTo(&holder, makeTag("fld1"));
        f->setFieldText(text);
        fields.push_back(f);
    }
    auto* label = new CComponent;  // not a field: passed over
    label->addTo(&holder, makeTag("lbl1"));
    holder.takeFocus(fields[2]);
    heard.events.clear();
    fields[2]->typeKey(15);
    EXPECT_EQ(keyboardFocus.get(), fields[0]) << "from the last added, round to the first";
    EXPECT_EQ(heard.events, std::vector<std::string>{"tent"});
    int end = 0, start = 0;
    // The first argument receives the caret's end and the second the mark's. Tab leaves the caret
    // behind the last character, so for "one" they are 3 and 0.
    fields[0]->getSelection(end, start);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 3) << "its whole text selected";
    fields[0]->typeKey(15);
    EXPECT_EQ(keyboardFocus.get(), fields[1]);
    keyDown[kFieldRightShift] = 1;
    fields[1]->typeKey(15);
    EXPECT_EQ(keyboardFocus.get(), fields[0]) << "Shift goes back";
    // Were Shift still held, the next Tab would go backwards, and the test of the disabled field
    // would go the wrong way round.
    keyDown[kFieldRightShift] = 0;
    fields[1]->setEnabled(false);
    fields[0]->typeKey(15);
    EXPECT_EQ(keyboardFocus.get(), fields[2]) << "a disabled field is passed over";
}

// A point anywhere in a character gives the index after it, and with letters 6 pixels apart
// character k covers 2 + 6k to 6 + 6k of the field. The presses are chosen to fall inside
// characters, away from the gaps.
TEST_F(TextFieldTest, TheMouseSetsTheCaretDragsTheMarkAndADoubleClickTakesAWord) {
    uitesting::ScopedTestClock clock;
    CTextField* f = field("ab cd ef", 0, 0);
    f->setPosition(10, 10);
    // Characters begin at 2, 8, 14 ... of the field, which lies at (10, 10) of the screen.
    const int at = 10;  // the holder at (0, 0)
    uitesting::move(at + 15, 15);
    // Field x 15 lies in the third character, which covers 14 to 18, so caret and mark both go to
    // 3.
    uitesting::press(at + 15, 15);
    EXPECT_EQ(keyboardFocus.get(), f) << "a press gives the focus first";
    EXPECT_EQ(f->caret, 3);
    EXPECT_EQ(f->mark, 3);
    // Field x 33 lies in the sixth character, 32 to 36, so the mark goes to 6 while the button is
    // held.
    uitesting::move(at + 33, 15);
    EXPECT_EQ(f->caret, 3) << "a drag moves only the mark";
    EXPECT_EQ(f->mark, 6);
    uitesting::release(at + 33, 15);
    // A full second separates the drag from the next click, so that click begins a new pair and
    // only the one 0.1 seconds after it makes a double click.
    clock.advance(1);
    uitesting::click(at + 22, 15);
    clock.advance(0.1);
    // Field x 22 is in the c, which covers 20 to 24. The word "cd" runs from index 3 to 5, so the
    // caret goes to its start and the mark to its end.
    uitesting::click(at + 22, 15);
    EXPECT_EQ(f->caret, 3) << "the word under the pointer";
    EXPECT_EQ(f->mark, 5);
}

TEST(TextFieldKeyNotice, AKeypadDigitWithNumLockWaitsForItsCharacter) {
    ScopedDesktop screen(320, 200);
    struct Case {
        std::int32_t kind, keyCode, character;
        std::uint8_t numLock, keypad;
        const char* after;
        int caret;
    };
    // Each row starts from "ab" with the caret at 1, so a Left shows as caret 0 and an inserted
    // character as caret 2. With Num Lock the keypad's key-down must do nothing, since the digit
    // follows in a notice of its own. The last two rows show that a key-up and a control character
    // change nothing.
    const Case cases[] = {
        {kKeyDown, 0x4B, -1, 1, 1, "ab", 1},  // keypad 4 with Num Lock: not Left
        {kKeyCharacter, -1, '4', 1, 0, "a4b", 2}, {kKeyDown, 0x4B, -1, 0, 1, "ab", 0},  // without Num Lock it is Left
        {kKeyDown, 0x14B, -1, 1, 0, "ab", 0},                                           // the grey Left: the low byte
        {kKeyUp, 0x4B, -1, 0, 0, "ab", 1},        {kKeyCharacter, -1, 0x07, 0, 0, "ab", 1},
    };
    for (const Case& c : cases) {
        CTextField f;
        f.addTo(nullptr, makeTag("fld1"));
        f.setFieldText("ab");
        f.setSelection(1, 1);
        SKeyNotice key;
        key.target = &f;
        key.kind = c.kind;
        key.keyCode = c.keyCode;
        key.character = c.character;
        key.numLock = c.numLock;
        key.keypad = c.keypad;
        f.keyNotice(key);
        EXPECT_EQ(f.text, c.after) << c.kind << " " << c.keyCode;
        EXPECT_EQ(f.caret, c.caret) << c.kind << " " << c.keyCode;
        // The same notice again, with another target. If the field ignored the target, the row
        // with the character 4 would end as "a44b".
        SKeyNotice other = key;
        other.target = nullptr;
        f.keyNotice(other);
        EXPECT_EQ(f.text, c.after) << "a notice for another component";
    }
}

// ---- the template twins and their keys ----

std::string fieldWindowTemplate(const std::string& controls) {
    // Each tag and each value stands on its own line, and the controls must lie before the closing
    // endo to belong to the window.
    return "<bgno>\n<size>\n200\n100\n" + controls + "<endo>\n";
}

// Tags are four characters, padded with spaces as in "ID  ". The extra settings are placed after
// the text and the size, so a pass key is read when the field's text has already been set.
std::string fieldControlBody(const char* type, const char* id, const char* text, const std::string& more = "") {
    return std::string("<") + type + ">\n<bgno>\n<ID  >\n" + id + "\n<text>\n" + text +
           "\n<loc >\n10\n10\n<size>\n100\n16\n" + more + "<endo>\n";
}

CZylWindow* fieldWindowFrom(const std::string& text) {
    // The bytes and the stream are locals, so the window must have read all it needs by the end of
    // its constructor. The caller owns the window and has to delete it.
    std::vector<char> bytes(text.begin(), text.end());
    CMemoryStream stream(bytes.data(), static_cast<std::uint32_t>(bytes.size()), nullptr, 0, CStream::kTextMode);
    return new CZylWindow(stream);
}

// Keys go through dispatchKey to the bindings of the windows, which needs controlEventManager set
// and keyboardToUi at 0 before a window is built. manager_ is declared after state_ and so is
// destroyed before it.
class TextFieldKeys : public ::testing::Test {
protected:
    TextFieldKeys() {
        controlEventManager = &manager_;
        keyboardToUi = 0;
        std::memset(keyDown, 0, sizeof keyDown);
    }
    // The key by scan code (with the extended bit) and its character, as the keyboard control
    // offers it; whether a binding kept it.
    static int type(std::uint32_t code, char ch = 0) { return controlEventManager->dispatchKey(code, ch); }
    // The characters all go with scan code 0x1E, so what is inserted comes from the character and
    // not from the key.
    static void typeText(const char* text) {
        for (const char* c = text; *c; ++c) type(0x1E, *c);
    }

    ScopedWindowState window_;
    ScopedKeyManager keys_{true};
    ScopedControlState state_;
    CControlEventManager manager_;
    ScopedDesktop screen_{320, 200};
};

// The window's close key (Ctrl+W) reaches past the focused field; the field keeps its own
// editing keys, with Control too.
TEST_F(TextFieldKeys, CommandKeysGoOnPastTheFocusedFieldAndItsEditingKeysStay) {
    // The binding must exist before the next line reads its code, hence the fatal form of the
    // check.
    ASSERT_NE(keyManager->findKey(makeTag("clos")), nullptr);
    ASSERT_EQ(keyManager->findKey(makeTag("clos"))->code(), 0x10011u) << "Ctrl+W closes a window";
    struct Case {
        const char* type;
        std::uint32_t key;
        const char* what;
        bool windowCloses;
        const char* text;  // the field's text afterwards, typed "Hi!" with the caret at its end
        int caret;
    };
    // A code is the scan code in the low byte, 0x100 for an extended key and 0x10000 for Control:
    // 0x1014B is Control with the extended key 0x4B, Left. Control comes only in the code here;
    // the test sets nothing in keyDown. The text and caret of the rows that close the window are
    // not compared.
    const Case cases[] = {
        {"edit", 0x10011, "Ctrl+W", true, "", 0},
        {"txta", 0x10011, "Ctrl+W", true, "", 0},
        {"edit", 0x1000E, "Ctrl+Backspace", false, "Hi", 2},
        {"txta", 0x1014B, "Ctrl+Left", false, "Hi!", 2},
        {"edit", 0x10147, "Ctrl+Home", false, "Hi!", 0},
    };
    for (const Case& c : cases) {
        CZylWindow* window = fieldWindowFrom(
            fieldWindowTemplate(fieldControlBody(c.type, "text", "") + fieldControlBody(c.type, "othr", "")));
        // Closing may delete the window, and the raw pointer would not show it. alive is tested
        // before the window is used again or deleted, and typed is read only when the window
        // stayed open, since it would go with it.
        SafePtr<CComponent> alive(window);
        window->takeFocusById(makeTag("text"));
        auto* typed = dynamic_cast<CTextField*>(window->findById(makeTag("text")));
        ASSERT_NE(typed, nullptr) << c.type;
        typeText("Hi!");
        ASSERT_EQ(typed->text, "Hi!") << c.type;
        // The same control character goes with each key, so a field that inserted it would fail
        // the text comparison. A result of 1 means that some binding kept the key, whether the
        // field's or the window's.
        EXPECT_EQ(type(c.key, 0x17), 1) << c.type << " " << c.what;
        const bool closed = !alive || !window->isVisible();
        EXPECT_EQ(closed, c.windowCloses) << c.type << " " << c.what;
        if (!closed) {
            EXPECT_EQ(typed->text, c.text) << c.type << " " << c.what;
            EXPECT_EQ(typed->caret, c.caret) << c.type << " " << c.what;
        }
        if (alive) delete window;
    }
}

TEST_F(TextFieldKeys, TheFocusedFieldTypesAndEnterAndEscapeGoOnToTheButtonsPastAnArea) {
    struct Case {
        const char* type;
        std::uint32_t key;
        char ch;
        std::vector<std::string> heard;
    };
    // Enter in an edit field is heard twice, first as the field's tent and then as the button's
    // actn. A text area sends no tent, but the key still goes on to the button. 0x11C is Enter
    // with the extended bit, which must act like the plain one.
    const Case cases[] = {
        {"edit", 0x1C, '\r', {"tent", "actn"}}, {"edit", 0x11C, '\r', {"tent", "actn"}}, {"edit", 0x01, 0x1B, {"actn"}},
        {"txta", 0x1C, '\r', {"actn"}},         {"txta", 0x11C, '\r', {"actn"}},         {"txta", 0x01, 0x1B, {"actn"}},
    };
    for (const Case& c : cases) {
        // One button is marked for both ok and canc, so Enter and Escape both end in its actn.
        CZylWindow* window = fieldWindowFrom(
            fieldWindowTemplate(fieldControlBody(c.type, "text", "") + fieldControlBody(c.type, "othr", "") +
                                "<butn>\n<bgno>\n<ID  >\nbutn\n<ok  >\n1\n<canc>\n1\n<endo>\n"));
        CComponent* typed = window->findById(makeTag("text"));
        CComponent* other = window->findById(makeTag("othr"));
        ASSERT_NE(dynamic_cast<CTextField*>(typed), nullptr) << c.type << ": made from the template";
        window->takeFocusById(makeTag("text"));
        FieldNoticesHeard heard;
        window->addEventNotice(&heard);
        typeText("Hi!");
        EXPECT_EQ(textOf(typed), "Hi!") << c.type;
        EXPECT_EQ(textOf(other), "") << c.type << ": only the focused field types";
        type(0x0E, 0x08);
        EXPECT_EQ(textOf(typed), "Hi") << c.type << ": Backspace";
        // The typing and the Backspace sent delt notices; without this they would stand ahead of
        // the expected ones.
        heard.events.clear();
        EXPECT_EQ(type(c.key, c.ch), 1) << c.type << " " << c.key;
        EXPECT_EQ(heard.events, c.heard) << c.type << " " << c.key;
        // heard lives only for this pass of the loop, so the window must let go of it before
        // either is destroyed.
        window->removeEventNotice(&heard);
        delete window;
        // The manager outlives the windows, so a binding left in it would offer later keys to a
        // deleted field.
        EXPECT_EQ(manager_.managers().count(), 0u) << "the bindings went with the window";
    }
}

// The bindings still exist while another window has the focus, so the field itself must check for
// focus and for being enabled on each key. A result of 0 means that nothing kept the key.
TEST_F(TextFieldKeys, AFieldWithoutTheFocusTakesNoKeys) {
    CZylWindow* first = fieldWindowFrom(fieldWindowTemplate(fieldControlBody("edit", "text", "kept")));
    first->takeFocusById(makeTag("text"));
    CComponent* field = first->findById(makeTag("text"));
    ASSERT_EQ(keyboardFocus.get(), field);
    CZylWindow second(nullptr);  // takes the focus without a word to the field
    EXPECT_EQ(type(0x1E, 'a'), 0) << "the key goes on";
    EXPECT_EQ(type(0x0E, 0x08), 0);
    EXPECT_EQ(textOf(field), "kept");
    first->takeFocusById(makeTag("text"));
    type(0x1E, 'a');
    // The a lands in front because the caret of a field read from a template stands at 0.
    EXPECT_EQ(textOf(field), "akept") << "its keys come back with the focus";
    field->setEnabled(false);
    EXPECT_EQ(type(0x1E, 'b'), 0) << "a disabled field takes none";
    EXPECT_EQ(textOf(field), "akept");
    delete first;
}

TEST_F(TextFieldKeys, KeypadFourWithNumLockInsertsTheDigit) {
    keyCodeMask = 0x7F;
    keyboardEnabled = 1;
    manager_.createControls();
    // Keys queued earlier would be handled by the same poll and mix with the three messages below.
    keyQueue.count = 0;
    CZylWindow* window = fieldWindowFrom(fieldWindowTemplate(fieldControlBody("edit", "text", "ab")));
    auto* field = dynamic_cast<CTextField*>(window->findById(makeTag("text")));
    ASSERT_NE(field, nullptr);
    window->takeFocusById(makeTag("text"));
    field->setSelection(1, 1);
    platform::testing::ScopedNumLock numLock(true);
    namespace msg = platform::msg;
    // The key-down arrives before the character, as the platform sends them, and pollControls then
    // handles the whole queue. Had the key-down counted as Left, the caret would go from 1 to 0
    // and the text would end as "4ab".
    windowProc(mainWindow, msg::keyDown, 0x64, platform::keyLParam(0x4B, false, false));
    windowProc(mainWindow, msg::character, '4', platform::keyLParam(0x4B, false, false));
    windowProc(mainWindow, msg::keyUp, 0x64, platform::keyLParam(0x4B, false, true));
    manager_.pollControls();
    EXPECT_EQ(field->text, "a4b");
    EXPECT_EQ(field->caret, 2) << "not taken as Left";
    delete window;
}

TEST_F(TextFieldKeys, TemplatesKeepTheFieldsSettingsButNeverAPasswordsText) {
    struct Case {
        const char* type;
        const char* more;
        bool textWritten;
    };
    // The password row must lose its text in writing but keep its other settings; the first row
    // has pass at 0 and writes the text as usual.
    const Case cases[] = {
        {"edit", "<chrs>\n12\n<numb>\n1\n<pass>\n0\n", true},
        {"edit", "<pass>\n1\n<chrs>\n12\n<numb>\n1\n", false},
        {"txta", "", true},
    };
    for (const Case& c : cases) {
        CZylWindow* window = fieldWindowFrom(fieldWindowTemplate(fieldControlBody(c.type, "text", "hush12", c.more)));
        auto* field = dynamic_cast<CTextField*>(window->findById(makeTag("text")));
        ASSERT_NE(field, nullptr) << c.type;
        // A text stream with a buffer of 65536 bytes of its own, to be read back below.
        CMemoryStream written(1u << 16, nullptr, 1, CStream::kTextMode);
        window->writeTo(written, nullptr, nullptr);
        const std::string text(written.getData());
        EXPECT_EQ(text.find("hush12") != std::string::npos, c.textWritten) << c.type << " " << c.more;
        // Writing left the position at the end; reading has to start at the first byte again.
        written.rewind();
        CZylWindow again(nullptr);
        again.readFrom(written, 1);
        auto* back = dynamic_cast<CTextField*>(again.findById(makeTag("text")));
        ASSERT_NE(back, nullptr) << c.type;
        // A password field comes back empty, since its text was not in the stream.
        EXPECT_EQ(back->text, c.textWritten ? "hush12" : "") << c.type;
        EXPECT_EQ(back->password, field->password) << c.type;
        EXPECT_EQ(back->maxLength, field->maxLength) << c.type;
        EXPECT_EQ(back->numericOnly, field->numericOnly) << c.type;
        EXPECT_EQ(back->width, 100) << c.type;
        // An area must come back as an area: both types pass the cast to CTextField, and only the
        // tag tells them apart.
        EXPECT_EQ(dynamic_cast<CZylUIObject*>(back)->typeTag(), makeTag(c.type));
        delete window;
    }
    // The loop compares one field with its copy, which would also agree if neither had read the
    // settings. Here the values themselves are checked.
    CZylWindow* window =
        fieldWindowFrom(fieldWindowTemplate(fieldControlBody("edit", "text", "", "<chrs>\n12\n<numb>\n1\n")));
    auto* field = dynamic_cast<CTextField*>(window->findById(makeTag("text")));
    EXPECT_EQ(field->maxLength, 12);
    EXPECT_EQ(field->numericOnly, 1);
    delete window;
}

// Fields made in code need the same key bindings as those read from a template, which typing into
// the focused one shows. With only a parent given, the size follows the current font: at a font
// height of 12 the field is 14 high and the area 4 * 12 + 8 = 56.
TEST_F(TextFieldKeys, FieldsBuiltByCodeHaveTheirKeysAndTheEditorsSizes) {
    CZylWindow window(nullptr);
    auto* built = new CZylTextField(30, 40, 120, 18, &window.clientArea, "name");
    EXPECT_EQ(built->id, makeTag("name"));
    EXPECT_EQ(built->x, 30);
    EXPECT_EQ(built->y, 40);
    EXPECT_EQ(built->width, 120);
    EXPECT_EQ(built->height, 18);
    window.takeFocusById(makeTag("name"));
    typeText("ok");
    EXPECT_EQ(built->text, "ok");
    auto* edited = new CZylTextField(&window.clientArea);
    EXPECT_EQ(edited->id, makeTag("?edt"));
    EXPECT_EQ(edited->width, 75);
    EXPECT_EQ(edited->height, CDrawSurface::fontHeight() + 2);
    auto* area = new CZylTextArea(&window.clientArea);
    EXPECT_EQ(area->id, makeTag("?edt"));
    EXPECT_EQ(area->height, 4 * CDrawSurface::fontHeight() + 8);
}

// ---- drawing ----

// Palette entries of the field's colours.
enum : std::uint32_t { kFieldBack = 11, kFieldText = 12, kFieldHilite = 13, kFieldCaret = 14, kFieldDisabled = 15 };

// The colour values must match those given to the inks in the drawing test, which is how a pixel's
// number tells the colour it was drawn in.
const char* const kFieldTheme =
    "WIDGET TextField\nIGNORE_BITMAP_BACKGROUND\nCOLOR BACK 248 248 248\nCOLOR TEXT 24 24 120\n"
    "COLOR HILITE 0 160 0\nCOLOR CARET 200 0 0\nCOLOR FILLDISABLED 96 96 96\nWIDGETEND\n";

TEST(TextFieldDrawing, TheFieldShowsItsTextSelectionAndBlinkingCaretClippedInsideIt) {
    ScopedWidgetTheme theme(kFieldTheme);
    ASSERT_TRUE(theme.load());
    theme.ink(kFieldBack, 248, 248, 248);
    theme.ink(kFieldText, 24, 24, 120);
    theme.ink(kFieldHilite, 0, 160, 0);
    theme.ink(kFieldCaret, 200, 0, 0);
    theme.ink(kFieldDisabled, 96, 96, 96);
    uitesting::ScopedTestClock clock;
    CTextField f;
    f.addTo(nullptr, makeTag("fld1"));
    f.setFont(&theme.font);
    f.setBounds(20, 20, 80, 36);
    f.setFieldText("MMMMMMMMMMMMMMMMMMMM");
    ASSERT_GT(theme.font.textWidth("MMMMMMMMMMMMMMMMMMMM"), 60) << "wider than the field";
    // True as soon as one pixel in the rectangle has the ink, with all four edges included. A
    // false result therefore means that the whole rectangle is free of it.
    auto inkIn = [&](int left, int top, int right, int bottom, std::uint32_t ink) {
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x)
                if (theme.pixel(x, y) == ink) return true;
        return false;
    };
    // Unfocused: the text, no caret, nothing past the field's inside.
    theme.clear();
    f.draw();
    EXPECT_TRUE(inkIn(22, 22, 77, 35, kFieldText)) << "the text";
    // The field spans 20 to 79, and its inside ends 2 pixels before the edge, at 77. The text is
    // wider than the field, so it would show at 78 and beyond if it were not clipped.
    EXPECT_FALSE(inkIn(78, 20, 100, 40, kFieldText)) << "clipped inside the right edge";
    EXPECT_FALSE(inkIn(20, 20, 79, 35, kFieldCaret)) << "no caret without the focus";
    // Focused with the caret after two characters: a caret line, no selection.
    f.takeFocus(&f);
    f.setFieldText("ab");
    f.setSelection(2, 2);
    theme.clear();
    f.draw();
    // caretX counts from the field's left edge, 20. caretBottom is one past the caret's lowest
    // row, hence the - 1 below.
    const int caretColumn = 20 + f.caretX;
    EXPECT_EQ(theme.pixel(caretColumn, 20 + f.caretBottom - 1), kFieldCaret) << "the caret";
    EXPECT_FALSE(inkIn(20, 20, 79, 35, kFieldHilite));
    // Half a period later the caret is off; then on again.
    clock.advance(0.3);
    theme.clear();
    f.draw();
    EXPECT_FALSE(inkIn(20, 20, 79, 35, kFieldCaret)) << "blinked off";
    // The clock is now 0.6 seconds on from the first drawing, and the caret is in its visible half
    // again.
    clock.advance(0.3);
    theme.clear();
    f.draw();
    EXPECT_TRUE(inkIn(20, 20, 79, 35, kFieldCaret)) << "and on";
    // A selection fills from the caret to the mark instead.
    f.setSelection(2, 0);
    theme.clear();
    f.draw();
    // Column 3 of the field is just inside the text, which starts at 2, and the bottom row lies
    // low in the line. The caret is still at 2, so caretColumn remains the right end of the
    // selection.
    EXPECT_EQ(theme.pixel(20 + 3, 20 + f.caretBottom - 1), kFieldHilite) << "the selection";
    EXPECT_NE(theme.pixel(caretColumn + 2, 20 + f.caretBottom - 1), kFieldHilite);
    // Disabled: filled grey, no caret or selection.
    f.setEnabled(false);
    theme.clear();
    f.draw();
    // A point 50 pixels across and 13 down in the field, which shows the face filled with the
    // disabled colour.
    EXPECT_EQ(theme.pixel(70, 33), kFieldDisabled);
    EXPECT_FALSE(inkIn(20, 20, 79, 35, kFieldHilite));
}

// Both widget names must be found in the program's own theme, so that fields and areas each get
// their colours, frame and cursor from it.
TEST(TextFieldTheme, TheDefaultThemeDrawsFieldsAndTheIBeamShowsOverThem) {
    ScopedWidgetTheme theme("");
    ASSERT_TRUE(theme.loadProgramTheme());
    ScopedDesktop screen(320, 200);
    for (const char* widget : {"TextField", "TextArea"}) {
        CTextField f(widget);
        const char* bound = f.getTheme(nullptr);
        ASSERT_NE(bound, nullptr) << widget;
        EXPECT_STREQ(bound, widget);
        EXPECT_EQ(f.backColour[0], 255) << widget << ": a white face";
        EXPECT_NE(f.selectionColour, f.textColour) << widget;
        EXPECT_TRUE(f.hasBitmap("TOPLEFT")) << widget << ": a sunken frame";
        f.addTo(nullptr, makeTag("fld1"));
        // The enabled field sets the I-beam first; the disabled check further down then proves
        // that the cursor was changed back and not merely never set.
        f.updateCursor();
        EXPECT_STREQ(desktop->cursor.name, kIBeamCursorFile) << widget;
        EXPECT_TRUE(desktop->cursor.hasImage()) << widget;
        EXPECT_EQ(desktop->cursor.hotX, 4);
        EXPECT_EQ(desktop->cursor.hotY, 8);
        EXPECT_EQ(desktop->cursor.image.getPixel(4, 8), 255) << "white where it points";
        f.setEnabled(false);
        f.updateCursor();
        EXPECT_STRNE(desktop->cursor.name, kIBeamCursorFile) << widget << ": disabled, the default";
    }
}

}  // namespace
