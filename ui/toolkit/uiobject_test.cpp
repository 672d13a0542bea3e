/*
 * Reads tagged template text into labels, buttons, pictures, menu bars and windows, then checks
 * the fields, child trees and text that come out. Many tests make a round trip: readInto applies a
 * text, writtenText gives it back, and a second object read from that text must agree with the
 * first, often down to the same written text. Each test starts with a ScopedDesktop, because
 * windows and parentless components attach to the global desktop. Files go to relative paths such
 * as "UI/Templates", which the tests share, so a test writes or clears what it depends on. The
 * last tests turn to the desktop itself: notices, stacking order, coordinate limits and the
 * cursor.
 */
#include "ui/toolkit/uiobject.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/base/stream.h"
#include "engine/bitfont.h"
#include "ui/toolkit/fonttable.h"
#include "ui/toolkit/imagecanvas.h"
#include "ui/toolkit/menubar.h"
#include "ui/toolkit/uifonts.h"
#include "ui/toolkit/testing/template_text.h"
#include "ui/toolkit/testing/ui_frame.h"
#include "ui/toolkit/testing/widget_theme.h"

namespace {

// The font set's slots pointing at fonts of the test's own, the table built over them.
class ScopedFontSlots {
public:
    // Saves each global font pointer before replacing it, so the destructor can put back exactly
    // what was there, null included.
    ScopedFontSlots() {
        for (std::size_t i = 0; i < std::size(slots_); ++i) {
            kept_[i] = *slots_[i];
            *slots_[i] = &fonts_[i];
        }
        // Built after the loop, when all thirteen slots already point at the test's fonts.
        buildUIFontTable();
    }
    // The table is cleared while fonts_ still exists, since members die after this body; no table
    // entry is left pointing at a font that is gone. The slots then get their old pointers back.
    ~ScopedFontSlots() {
        clearUIFontTable();
        for (std::size_t i = 0; i < std::size(slots_); ++i) *slots_[i] = kept_[i];
    }
    ScopedFontSlots(const ScopedFontSlots&) = delete;
    ScopedFontSlots& operator=(const ScopedFontSlots&) = delete;

private:
    CBitFont** slots_[13] = {&uiFontSmal, &uiFontMono, &uiFontMo12, &uiFontDigi, &uiFontDg13,
                             &uiFontMicr, &uiFontTiny, &uiFontTall, &uiFontEsml, &uiFontEmic,
                             &uiFontEtin, &uiFontEtlt, &uiFontButn};
    CBitFont* kept_[13] = {};
    CBitFont fonts_[13];
};

// A radio button for the tests: it joins its container's current group, or starts one.
class TestRadio : public CComponent, public CZylUIObject {
public:
    TestRadio(CStream& stream, CContainer* parent) : CZylUIObject(static_cast<CComponent&>(*this)) {
        // Must be read before addTo, which clears the container's current group.
        group = parent->getRadioGroup();  // adding a child ends the group
        addTo(parent, makeTag("?rad"));
        // The first button of a group finds null and uses its own address as the group's identity;
        // later ones take over that address. Setting it on the parent again undoes the clearing by
        // addTo, so the next button can join. With rad1, rad2, 'grpb', rad3: rad1 starts a group,
        // rad2 joins it, and rad3 finds null and starts another.
        parent->setRadioGroup(group = group ? group : this);
        // The creator is called with the stream standing at the object's body, so the body is read
        // here, once the object is in its container.
        readFrom(stream, 1);
    }
    std::uint32_t typeTag() const override { return makeTag("radb"); }
    const void* radioGroupOf() const override { return group; }
    void* group = nullptr;

    static CZylUIObject* make(CStream& stream, CContainer* parent) { return new TestRadio(stream, parent); }
};

// Registers a creator for one scope. The creator it displaced is put back at the end; if that was
// null, the tag names no class again, so other tests see the registry unchanged.
class ScopedUIClass {
public:
    ScopedUIClass(std::uint32_t tag, UIObjectCreator creator) : tag_(tag), previous_(registerUIObjectClass(tag, creator)) {}
    ~ScopedUIClass() { registerUIObjectClass(tag_, previous_); }
    ScopedUIClass(const ScopedUIClass&) = delete;
    ScopedUIClass& operator=(const ScopedUIClass&) = delete;

private:
    std::uint32_t tag_;
    UIObjectCreator previous_;
};

// Each row is read into a fresh label, so a field the row does not mention shows its default.
TEST(UIObject, ReadsTheSharedTags) {
    ScopedDesktop screen(320, 200);
    struct Case {
        const char* tags;
        std::uint32_t id;
        int x, y, width, height;
        bool shown, enabled;
        const char* text;
        std::uint32_t anchors;
    };
    // Rows without 'bind' expect the default anchors 0x11, and the second row replaces them with
    // 19. 'abcdef' gives the id of its first four characters, while '42' is too short for a tag
    // and is a number. The third row puts 'text' after ignored and unknown tags: "After" arrives
    // just if the reader keeps its place past their value lines.
    const Case cases[] = {
        {"<ID  >\nmesg\n<loc >\n3\n4\n<size>\n50\n12\n<text>\nHello\n", makeTag("mesg"), 3, 4, 50, 12, true, true,
         "Hello", 0x11},
        {"<ID  >\nabcdef\n<show>\n0\n<enab>\n0\n<bind>\n19\n", makeTag("abcd"), 0, 0, 0, 0, false, false, "", 19},
        {"<ID  >\n42\n<back>\nignored\n<psiz>\nBIG\n<font>\nsmal\n<widg>\nLabel\n****\n<zzzz>\n7\n<text>\nAfter\n", 42,
         0, 0, 0, 0, true, true, "After", 0x11},
    };
    for (const Case& c : cases) {
        CZylLabel label(nullptr);
        readInto(label, std::string("<bgno>\n") + c.tags + "<endo>\n");
        EXPECT_EQ(label.id, c.id) << c.tags;
        // A zero width marks a row that gives no place or size; nothing is claimed about its
        // geometry.
        if (c.width) {
            EXPECT_EQ(label.x, c.x) << c.tags;
            EXPECT_EQ(label.y, c.y) << c.tags;
            EXPECT_EQ(label.width, c.width) << c.tags;
            EXPECT_EQ(label.height, c.height) << c.tags;
        }
        if (*c.text) {
            EXPECT_EQ(textOf(&label), c.text) << c.tags;
        }
        EXPECT_EQ(label.isVisible(), c.shown) << c.tags;
        EXPECT_EQ(label.isEnabled(), c.enabled) << c.tags;
        EXPECT_EQ(label.anchors, c.anchors) << c.tags;
    }
}

TEST(UIObject, AWindowMakesItsChildrenAndSkipsClassesNotBuilt) {
    ScopedDesktop screen(320, 200);
    // The template mixes known classes with 'wxyz', which has no creator, and puts more children
    // after it. If the reader stopped at the wrong 'endo', the button and the menu bar would be
    // lost or their tags applied to the window.
    writeTemplateFile("panel.win",
                        "<bgno>\n<text>\nPanel\n<size>\n100\n60\n"
                        "<labl>\n<bgno>\n<ID  >\nname\n<text>\nA label\n<endo>\n"
                        "<grpb>\n"
                        "<canv>\n<bgno>\n<ID  >\ncanv\n<size>\n9\n9\n<endo>\n"
                        "<wxyz>\n<bgno>\n<ID  >\nwxyz\n<size>\n9\n9\n<endo>\n"
                        "<butn>\n<bgno>\n<ID  >\ngogo\n<ok  >\n1\n<rate>\n0.25\n<stat>\nup\n<endo>\n"
                        "<mbar>\n<bgno>\n<menu>\nfile\nFile\n<item>\nopen\nOpen\n<endo>\n"
                        "<endo>\n");
    CZylWindow window("panel.win");
    EXPECT_STREQ(window.getTemplateName(), "panel.win");
    EXPECT_EQ(textOf(&window), "Panel");
    EXPECT_EQ(window.getParent(), desktop);
    ASSERT_NE(window.findById(makeTag("name")), nullptr);
    EXPECT_EQ(textOf(window.findById(makeTag("name"))), "A label");
    EXPECT_NE(dynamic_cast<CUIImageCanvas*>(window.findById(makeTag("canv"))), nullptr);
    EXPECT_EQ(window.findById(makeTag("wxyz")), nullptr) << "no class of that tag";
    auto* button = dynamic_cast<CZylButton*>(window.findById(makeTag("gogo")));
    ASSERT_NE(button, nullptr) << "the unknown object's body was skipped whole";
    EXPECT_TRUE(button->enterActivates);
    // The bar's body has no 'ID  ' tag, so it is found under the id it gives itself.
    auto* bar = dynamic_cast<CZylMenuBar*>(window.findById(makeTag("?mbr")));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->width, window.clientArea.width) << "a bar spans its window";
    EXPECT_NE(bar->findItem(makeTag("open")), nullptr);
    // Label, canvas, button and menu bar; 'grpb' makes no child and 'wxyz' is skipped.
    EXPECT_EQ(window.clientArea.children().size(), 4u);
}

TEST(UIObject, ANamedTemplateAppliesInPlaceAndATemplateNamingItselfEnds) {
    ScopedDesktop screen(320, 200);
    writeTemplateFile("size.win", "<bgno>\n<size>\n130\n40\n<text>\nInner\n<endo>\n");
    // The template names itself on its first tag. The inner load is refused because the file is
    // already being read, and reading goes on to 'text', so the window still ends up as "Looped".
    writeTemplateFile("loop.win", "<bgno>\n<file>\nloop.win\n<text>\nLooped\n<endo>\n");
    CZylWindow window(nullptr);
    // Tags apply in the order read: "Outer" is set first, then size.win overwrites it and sets the
    // width. missing.win does not open and changes no setting, yet its name replaces size.win as
    // the remembered one.
    readInto(window, "<bgno>\n<text>\nOuter\n<file>\nsize.win\n<file>\nmissing.win\n<endo>\n");
    EXPECT_EQ(textOf(&window), "Inner") << "the named template's tags come after the earlier ones";
    EXPECT_EQ(window.width, 130);
    EXPECT_STREQ(window.getTemplateName(), "missing.win") << "the last name is remembered";
    // The pointer must be null again once the outermost load ends, also after a nested template
    // that failed to open.
    EXPECT_EQ(currentTemplateObject, nullptr);

    CZylWindow looped("loop.win");
    EXPECT_EQ(textOf(&looped), "Looped");
    EXPECT_EQ(currentTemplateObject, nullptr);
}

TEST(UIObject, CentresInTheParentNeverAboveOrLeftOfIt) {
    ScopedDesktop screen(320, 200);
    struct Case {
        int w, h, x, y;
    };
    // The middle is found by halving each size separately: for width 101, 160 - 50 gives 110,
    // where (320 - 101) / 2 would give 109. Width 400 would give 160 - 200 = -40 and height 300
    // would give 100 - 150 = -50; both are held at 0.
    for (const Case& c : {Case{100, 50, 110, 75}, Case{400, 50, 0, 75}, Case{101, 300, 110, 0}}) {
        CComponent component;
        component.setSize(c.w, c.h);
        centerWindow(desktop, &component);
        EXPECT_EQ(component.x, c.x) << c.w << "x" << c.h;
        EXPECT_EQ(component.y, c.y) << c.w << "x" << c.h;
    }
}


TEST(UIObject, IdsShorterThanFourCharactersAreNumbersAndOnlyNumbersBelowAThousandAreWrittenAsText) {
    ScopedDesktop screen(320, 200);
    struct Case {
        const char* line;
        std::uint32_t id;
    };
    // "ok" is below four characters, so it is read as a decimal number, and having no digits it
    // gives 0. "okay then" is cut to its first four characters.
    for (const Case& c : {Case{"ok", 0}, Case{"12", 12}, Case{"okay", makeTag("okay")}, Case{"okay then", makeTag("okay")}}) {
        CZylLabel label(nullptr);
        readInto(label, std::string("<bgno>\n<ID  >\n") + c.line + "\n<endo>\n");
        EXPECT_EQ(label.id, c.id) << c.line;
    }
    // Small numbers are written in decimal and other ids as their four characters. Both -5 and
    // 0xE9E9E9E9 are negative as signed 32-bit values, yet the first must be written as a number
    // and the second as its bytes, so a signed comparison with 1000 is not enough to tell them
    // apart.
    struct Written {
        std::uint32_t id;
        const char* line;
    };
    // 1000 as a code: its first byte is zero, which ends a code's text.
    for (const Written& w : {Written{999, "999"}, Written{1000, ""}, Written{makeTag("okay"), "okay"}, Written{0, "0"},
                             Written{static_cast<std::uint32_t>(-5), "-5"}, Written{0xE9E9E9E9u, "\xE9\xE9\xE9\xE9"}}) {
        CZylLabel label(nullptr);
        label.id = w.id;
        const std::string text = writtenText(label);
        const std::vector<std::string> lines = linesAfterTag(text, "ID  ", 1);
        ASSERT_EQ(lines.size(), 1u) << text;
        EXPECT_EQ(lines[0], w.line) << w.id;
        CZylLabel back(nullptr);
        readInto(back, text);
        // 1000 is written as a blank line, which holds nothing to read the id back from, so no
        // round trip is expected of it.
        if (w.id != 1000) {
            EXPECT_EQ(back.id, w.id) << w.line;
        }
    }
}

TEST(UIObject, RadioButtonsKeepTheirGroupsThroughAWriteAndARead) {
    ScopedDesktop screen(320, 200);
    // Without this registration the reader would skip the 'radb' bodies, and the window would have
    // no radio buttons to compare.
    ScopedUIClass radio(makeTag("radb"), &TestRadio::make);
    const std::string groups =
        "<bgno>\n<size>\n100\n80\n<radb>\n<bgno>\n<ID  >\nrad1\n<endo>\n<radb>\n<bgno>\n<ID  >\nrad2\n<endo>\n"
        "<grpb>\n<radb>\n<bgno>\n<ID  >\nrad3\n<endo>\n<endo>\n";
    // EXPECT_TRUE reports a missing button but does not stop the test, so the pointers are tested
    // again before their groups are compared.
    auto groupsOf = [](CZylWindow& window) {
        auto* a = dynamic_cast<TestRadio*>(window.findById(makeTag("rad1")));
        auto* b = dynamic_cast<TestRadio*>(window.findById(makeTag("rad2")));
        auto* c = dynamic_cast<TestRadio*>(window.findById(makeTag("rad3")));
        EXPECT_TRUE(a && b && c);
        return a && b && c && a->group == b->group && b->group != c->group;
    };
    std::string text;
    {
        CZylWindow first(nullptr);
        readInto(first, groups);
        EXPECT_TRUE(groupsOf(first));
        text = writtenText(first);
    }
    std::size_t grpb = 0;
    // The separator has to stand once, between rad2 and rad3: none before the first group, none
    // after the last and none between members of one group.
    for (std::size_t at = text.find("<grpb>"); at != std::string::npos; at = text.find("<grpb>", at + 1)) ++grpb;
    EXPECT_EQ(grpb, 1u) << text;
    const std::size_t r2 = text.find("rad2"), between = text.find("<grpb>"), r3 = text.find("rad3");
    EXPECT_TRUE(r2 < between && between < r3) << "written in the order read:\n" << text;
    CZylWindow second(nullptr);
    readInto(second, text);
    EXPECT_TRUE(groupsOf(second));
    EXPECT_EQ(writtenText(second), text);
}

TEST(UIObject, PlainComponentsAreNotWrittenAndChildrenKeepTheirOrder) {
    ScopedDesktop screen(320, 200);
    CZylWindow window(nullptr);
    readInto(window,
             "<bgno>\n<labl>\n<bgno>\n<ID  >\nuno1\n<endo>\n<butn>\n<bgno>\n<ID  >\ndos2\n<endo>\n"
             "<pict>\n<bgno>\n<ID  >\nthre\n<pfil>\nsun.pbm\n<endo>\n<endo>\n");
    // This child is a CComponent without the UI object part, so the writer has no tags for it and
    // leaves it out of the text.
    auto* plain = new CComponent;
    plain->addTo(&window, makeTag("plai"));
    const std::string text = writtenText(window);
    EXPECT_EQ(text.find("plai"), std::string::npos);
    const std::size_t one = text.find("uno1"), two = text.find("dos2"), three = text.find("thre");
    EXPECT_TRUE(one < two && two < three) << text;
    CZylWindow back(nullptr);
    readInto(back, text);
    std::vector<std::uint32_t> ids;
    for (CComponent* c : back.clientArea.children()) ids.push_back(c->id);
    // A new child goes in front of the earlier ones, so reading uno1, dos2, thre leaves the list
    // as thre, dos2, uno1. Writing runs from last to first to restore the reading order; writing
    // front to back would reverse the children at each save.
    EXPECT_EQ(ids, (std::vector<std::uint32_t>{makeTag("thre"), makeTag("dos2"), makeTag("uno1")}));
    // This test makes no sun.pbm; the name is kept for saving even when no picture could be loaded
    // from it.
    EXPECT_STREQ(dynamic_cast<CZylPicture*>(back.findById(makeTag("thre")))->pictureFile, "sun.pbm");
}

TEST(UIObject, FontsAreNamedByTheTableAndUnknownOnesFallBackToTheDefault) {
    ScopedDesktop screen(320, 200);
    // Gives each slot a distinct font, so comparing pointers tells which table entry was chosen.
    ScopedFontSlots fonts;
    struct Case {
        const char* code;
        CBitFont* font;
        const char* written;
    };
    // Codes are matched with their case: "MONO" is not "mono" and falls back to the default. The
    // default is the same font as uiFontSmal, and it is written as 'deff'.
    for (const Case& c : {Case{"mono", uiFontMono, "mono"}, Case{"Etlt", uiFontEtlt, "Etlt"},
                          Case{"MONO", uiFontSmal, "deff"}, Case{"", uiFontSmal, "deff"}}) {
        CZylLabel label(nullptr);
        readInto(label, std::string("<bgno>\n<font>\n") + c.code + "\n<endo>\n");
        EXPECT_EQ(label.getFont(), c.font) << c.code;
        EXPECT_EQ(linesAfterTag(writtenText(label), "font", 1), std::vector<std::string>{c.written}) << c.code;
    }
    CZylLabel stranger(nullptr);
    CBitFont notInTable;
    // A font set by code but not in the table has no code to write. The line stays blank, and
    // reading it back gives the default font.
    stranger.setFont(&notInTable);
    const std::string text = writtenText(stranger);
    EXPECT_EQ(linesAfterTag(text, "font", 1), std::vector<std::string>{""});
    CZylLabel back(nullptr);
    readInto(back, text);
    EXPECT_EQ(back.getFont(), uiFontSmal);
}

TEST(UIObject, AWindowIsSavedToTheTemplateItWasReadFromAndALongNameIsNotCut) {
    ScopedDesktop screen(320, 200);
    // 70 characters and ".win" make 74, more than the 64-byte name buffer holds; "saved.win" fits
    // easily.
    const std::string longName = std::string(70, 'w') + ".win";
    for (const std::string& name : {std::string("saved.win"), longName}) {
        writeTemplateFile(name.c_str(), "<bgno>\n<ID  >\nsavd\n<text>\nKept\n<size>\n120\n80\n<endo>\n");
        {
            CZylWindow window(name.c_str());
            EXPECT_EQ(textOf(&window), "Kept") << name;
            // The change reaches the file through saveTemplate alone. With the long name no name
            // was kept, so the save writes nothing and the file still says "Kept".
            window.setText("Changed");
            window.saveTemplate();
        }
        CZylWindow reread(name.c_str());
        // Strictly less, because the terminating zero takes one of the 64 bytes: 63 characters is
        // the longest name kept.
        const bool fits = name.size() < CZylStreamContainer::kTemplateNameSize;
        EXPECT_EQ(textOf(&reread), fits ? "Changed" : "Kept") << name;
        EXPECT_STREQ(reread.getTemplateName(), fits ? name.c_str() : "") << "never a name cut short";
        if (!fits) {
            // 63 characters is what a cut name would have been; a file of that name would mean the
            // save went somewhere other than the template read.
            EXPECT_FALSE(std::filesystem::exists("UI/Templates/" + name.substr(0, 63)));
        }
    }
}

TEST(UIObject, ALabelSavesTheNameOfItsTextFileAndWrapsWhenToldTo) {
    ScopedDesktop screen(320, 200);
    std::ofstream("notes.txt", std::ios::binary) << "First line\nSecond line\n";
    struct Case {
        const char* tags;
        const char* text;
        const char* file;  // null: none written
        bool wrapped;
    };
    const Case cases[] = {
        {"<file>\nnotes.txt\n<wrap>\n1\n", "First line\nSecond line\n", "notes.txt", true},
        {"<text>\nJust this\n", "Just this", nullptr, false},
    };
    for (const Case& c : cases) {
        CZylLabel label(nullptr);
        readInto(label, std::string("<bgno>\n<size>\n200\n40\n") + c.tags + "<endo>\n");
        EXPECT_EQ(textOf(&label), c.text) << c.tags;
        EXPECT_EQ(label.wrap != 0, c.wrapped) << c.tags;
        const std::string written = writtenText(label);
        EXPECT_EQ(linesAfterTag(written, "wrap", 1), std::vector<std::string>{c.wrapped ? "1" : "0"}) << written;
        if (c.file) {
            EXPECT_EQ(linesAfterTag(written, "file", 1), std::vector<std::string>{c.file}) << written;
            EXPECT_EQ(written.find("<text>"), std::string::npos) << "the name, not the text:\n" << written;
        } else {
            EXPECT_EQ(written.find("<file>"), std::string::npos) << written;
        }
        // The written text holds the file's name and not its lines, so this label opens notes.txt
        // again; the file must still be there for the texts to agree.
        CZylLabel back(nullptr);
        readInto(back, written);
        EXPECT_EQ(textOf(&back), c.text) << written;
        EXPECT_EQ(writtenText(back), written);
    }
}

TEST(UIObject, AButtonKeepsItsRepeatAndSizesThroughAWriteAndARead) {
    ScopedDesktop screen(320, 200);
    struct Case {
        const char* tags;
        bool repeat;
        float interval;
    };
    // Interval and repeat are independent: 'rate' alone does not switch repeating on, and 'rrpt'
    // alone leaves the interval at 0. The fractions are exact in binary, so the written number can
    // be read back without loss.
    const Case cases[] = {
        {"<rate>\n0.25\n<rrpt>\n1\n", true, 0.25f},
        {"<rate>\n0.5\n", false, 0.5f},
        {"<rrpt>\n1\n<pres>\n1\n", true, 0.0f},
    };
    for (const Case& c : cases) {
        CZylButton button(nullptr);
        readInto(button, std::string("<bgno>\n<size>\n70\n20\n<text>\nGo\n") + c.tags + "<endo>\n");
        EXPECT_EQ(button.autoRepeat != 0, c.repeat) << c.tags;
        EXPECT_FLOAT_EQ(button.repeatInterval, c.interval) << c.tags;
        // The size from the template must reach the art size as well as the component's own.
        EXPECT_EQ(button.artWidth, 70) << c.tags;
        EXPECT_EQ(button.artHeight, 20) << c.tags;
        const std::string written = writtenText(button);
        CZylButton back(nullptr);
        readInto(back, written);
        EXPECT_EQ(back.autoRepeat, button.autoRepeat) << written;
        EXPECT_FLOAT_EQ(back.repeatInterval, button.repeatInterval) << written;
        EXPECT_EQ(back.width, 70) << written;
        EXPECT_EQ(textOf(&back), "Go") << written;
        EXPECT_EQ(writtenText(back), written);
    }
}

TEST(UIObject, APictureShowsTheFrameItsTemplateNamesAndWritesItBack) {
    ScopedDesktop screen(320, 200);
    std::filesystem::create_directories("UI/Themes/p");
    const std::string set = ScopedWidgetTheme::piece("four.PBG", 3, 2, {11, 12, 13, 14});
    // Either tag names the file on reading, but it is written as 'back' in both cases.
    for (const char* fileTag : {"pfil", "back"}) {
        CZylPicture picture(nullptr);
        readInto(picture, std::string("<bgno>\n<") + fileTag + ">\n" + set + "\n<fram>\n3\n<endo>\n");
        ASSERT_NE(picture.frames, nullptr) << fileTag;
        ASSERT_GE(picture.frames->count, 4) << fileTag;
        // Frames count from zero, so 'fram' 3 is the last of the four made above. The bitmap
        // points into the picture's own set, which is why the copy further down is compared with
        // its own frames.
        EXPECT_EQ(picture.bitmap, &picture.frames->frames[3]) << fileTag;
        const std::string written = writtenText(picture);
        EXPECT_EQ(linesAfterTag(written, "fram", 1), std::vector<std::string>{"3"}) << written;
        EXPECT_EQ(linesAfterTag(written, "back", 1), std::vector<std::string>{set}) << "the file's name:\n" << written;
        CZylPicture back(nullptr);
        readInto(back, written);
        ASSERT_NE(back.frames, nullptr) << written;
        EXPECT_EQ(back.bitmap, &back.frames->frames[3]) << written;
    }
    CZylPicture themed(nullptr);
    const std::string none = writtenText(themed);
    EXPECT_EQ(none.find("<back>"), std::string::npos) << "a theme's picture is not the picture's own:\n" << none;
    EXPECT_EQ(none.find("<fram>"), std::string::npos) << none;
}

// The program's own templates: read, written and read again, they give the same tree.
TEST(UIObject, EveryTemplateOfTheProgramReadsBackAsWritten) {
    ScopedDesktop screen(640, 480);
    // Whether an earlier test made "UI" or not, the copy needs its parent.
    std::filesystem::create_directories("UI");
    std::filesystem::copy(std::filesystem::path(ZYL_SOURCE_DATA) / "UI" / "Templates", "UI/Templates",
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    int templates = 0;
    // Lists the source folder and not the copy, because the loop rewrites files in the copy.
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(ZYL_SOURCE_DATA) / "UI" / "Templates")) {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() != ".win") continue;
        ++templates;
        std::string first, second;
        // The menu bar's template holds the bar alone, not a window.
        if (name == "MenuBar.win") {
            CZylMenuBar bar(nullptr);
            // The bar is emptied first, so the menus counted and written come from the template.
            bar.deleteAllMenus();
            bar.loadTemplate(name.c_str());
            EXPECT_GT(bar.menuCount(), 1) << name;
            first = writtenText(bar);
            CZylMenuBar back(nullptr);
            back.deleteAllMenus();
            readInto(back, first);
            EXPECT_EQ(firstDifference(writtenText(back), first), "") << name;
            continue;
        }
        std::size_t firstChildren = 0;
        {
            // This window must be gone before the next one is made: a second window with the same
            // id at the same place would be shifted off it.
            CZylWindow window(name.c_str());
            first = writtenText(window);
            firstChildren = window.clientArea.children().size();
        }
        {
            // Read back as the program reads a template, so a slider finds the label it links.
            std::ofstream(std::filesystem::path("UI") / "Templates" / name, std::ios::binary) << first;
            CZylWindow window(name.c_str());
            second = writtenText(window);
            EXPECT_EQ(window.clientArea.children().size(), firstChildren) << name;
        }
        EXPECT_EQ(first, second) << name;
    }
    // An empty folder would run the loop zero times and pass without checking anything.
    EXPECT_GT(templates, 0);
}

TEST(Desktop, NoticesClimbThroughTheListenersOfEveryContainer) {
    ScopedDesktop screen(320, 200);
    // Records each notice and answers 1. The outer listener is still expected to hear it, so that
    // answer must not end the climb.
    struct Listener : CEventNotice {
        int eventNotice(CComponent* source, std::uint32_t event, std::intptr_t) override {
            heard.push_back({source, event});
            return 1;
        }
        std::vector<std::pair<CComponent*, std::uint32_t>> heard;
    } inner, outer;
    // A plain container: a window keeps its notices to its own listeners.
    CContainer window;
    // A null parent puts the container on the desktop, which makes the desktop the last stop for
    // the label's notices.
    window.addTo(nullptr, makeTag("pane"));
    CZylLabel label(&window);
    EXPECT_TRUE(window.addEventNotice(&inner));
    EXPECT_FALSE(window.addEventNotice(&inner)) << "once only";
    desktop->addEventNotice(&outer);
    label.setVisible(false);
    label.setVisible(false);  // no change, no notice
    const std::vector<std::pair<CComponent*, std::uint32_t>> expected{{&label, kNoticeHide}};
    EXPECT_EQ(inner.heard, expected);
    EXPECT_EQ(outer.heard, expected);
    window.removeEventNotice(&inner);
    label.setVisible(true);
    EXPECT_EQ(inner.heard.size(), 1u);
    EXPECT_EQ(outer.heard.size(), 2u);
    // Both listeners are locals that go before the desktop does, so it must not keep a pointer to
    // one.
    desktop->removeEventNotice(&outer);
}

TEST(Desktop, BringsAComponentToTheFrontOfItsLayerAndHitsTheFrontOne) {
    ScopedDesktop screen(320, 200);
    CComponent back, front, menu;
    // The higher layer keeps the menu in front of the other two, whatever order they are added or
    // raised in.
    menu.layer = 4;
    for (CComponent* c : {&menu, &back, &front}) {
        c->setSize(50, 50);
        c->addTo(nullptr, 0);
    }
    // The list runs from front to back. Each component goes in at the front of its own layer, so
    // front, added last, stands before back but behind the menu.
    EXPECT_EQ(desktop->children(), (std::vector<CComponent*>{&menu, &front, &back}));
    desktop->bringToFront(&back);
    EXPECT_EQ(desktop->children(), (std::vector<CComponent*>{&menu, &back, &front})) << "menus stay in front";
    // All three cover the same 50 by 50 square at the origin, so the hit depends on order alone;
    // once the menu is hidden it is passed over.
    EXPECT_EQ(desktop->componentAtPoint(10, 10), &menu);
    menu.setVisible(false);
    EXPECT_EQ(desktop->componentAtPoint(10, 10), &back);
    EXPECT_EQ(desktop->componentAtPoint(100, 100), desktop) << "under no child";
    EXPECT_EQ(desktop->childAtPoint(100, 100), nullptr);
}

TEST(Desktop, TemplateNumbersOutsideTheScreensRangeAreHeldToIt) {
    ScopedDesktop screen(320, 200);
    CZylWindow window(nullptr);
    // The extremes of a 32-bit number. The place is held to the general extent on both sides,
    // while a window's size has tighter limits of its own; the label below shows the general
    // limits for sizes, with a negative height held to 0.
    readInto(window, "<bgno>\n<loc >\n2147483647\n-2147483648\n<size>\n2147483647\n-5\n<endo>\n");
    EXPECT_EQ(window.x, CComponent::kMaxExtent);
    EXPECT_EQ(window.y, -CComponent::kMaxExtent);
    EXPECT_EQ(window.width, 1599) << "a window is held to its largest size";
    EXPECT_EQ(window.height, 20) << "and its least";
    EXPECT_EQ(window.absX(), CComponent::kMaxExtent);
    // The window now lies outside the 320 by 200 screen, so the corner point finds the bare
    // desktop.
    EXPECT_EQ(desktop->componentAtPoint(319, 199), desktop);
    CZylLabel label(nullptr);
    readInto(label, "<bgno>\n<size>\n2147483647\n-5\n<endo>\n");
    EXPECT_EQ(label.width, CComponent::kMaxExtent);
    EXPECT_EQ(label.height, 0);
}

TEST(Desktop, TheSelectionCursorLoadsFromItsFileOnceAndAMissingOneLeavesNone) {
    ScopedDesktop screen(320, 200);
    SCursorSpec& cursor = desktop->cursor;
    const char* const select = "UI\\Cursors\\cursor_select.PBM";
    // Clears what an earlier run may have left, so the first load is sure to fail.
    std::filesystem::remove_all("UI/Cursors");
    cursor.set(select, 0, 0);
    EXPECT_FALSE(cursor.hasImage());
    EXPECT_STREQ(cursor.name, "");
    std::filesystem::create_directories("UI/Cursors");
    // The file now exists but does not decode. Neither failure may be remembered against the name,
    // since the same path has to load once the real picture is copied in.
    std::ofstream("UI/Cursors/cursor_select.PBM", std::ios::binary) << "not a picture";
    cursor.set(select, 0, 0);
    EXPECT_FALSE(cursor.hasImage());
    std::filesystem::copy_file(std::filesystem::path(ZYL_PROGRAM_DIR) / "UI" / "Cursors" / "cursor_select.PBM",
                               "UI/Cursors/cursor_select.PBM", std::filesystem::copy_options::overwrite_existing);
    cursor.setDefault();
    EXPECT_TRUE(cursor.hasImage());
    EXPECT_STREQ(cursor.name, select);
    EXPECT_EQ(cursor.hotX, 4);
    // Spoils the file on purpose: a second read would fail and lose the image, so keeping it
    // proves that the file was not opened again. The hot spot is still taken from the new call.
    std::ofstream("UI/Cursors/cursor_select.PBM", std::ios::binary) << "not a picture";
    cursor.set(select, 9, 9);
    EXPECT_TRUE(cursor.hasImage()) << "the image loaded under that name is not read again";
    EXPECT_EQ(cursor.hotX, 9);
    cursor.set("UI\\Cursors\\missing.PBM", 1, 1);
    // The image goes but the name stays, so the name does not tell whether an image is loaded;
    // hasImage does.
    EXPECT_FALSE(cursor.hasImage()) << "a file that does not load leaves no image";
    EXPECT_STREQ(cursor.name, select) << "and the name as it was";
}

}  // namespace
