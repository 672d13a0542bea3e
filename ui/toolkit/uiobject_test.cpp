#include "ui/toolkit/uiobject.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/base/stream.h"
#include "ui/toolkit/menubar.h"
#include "ui/toolkit/testing/ui_frame.h"

namespace {

void writeObjectTemplate(const char* name, const std::string& text) {
    std::filesystem::create_directories("UI/Templates");
    std::ofstream(std::string("UI/Templates/") + name, std::ios::binary) << text;
}

void readInto(CZylUIObject& object, const std::string& text) {
    std::vector<char> bytes(text.begin(), text.end());
    CMemoryStream stream(bytes.data(), static_cast<std::uint32_t>(bytes.size()), nullptr, 0, CStream::kTextMode);
    object.readFrom(stream, 1);
}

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
    writeObjectTemplate("panel.win",
                        "<bgno>\n<text>\nPanel\n<size>\n100\n60\n"
                        "<labl>\n<bgno>\n<ID  >\nname\n<text>\nA label\n<endo>\n"
                        "<grpb>\n"
                        "<slid>\n<bgno>\n<ID  >\nslid\n<curv>\n0.5\n<endo>\n"
                        "<butn>\n<bgno>\n<ID  >\ngogo\n<ok  >\n1\n<rate>\n0.25\n<stat>\nup\n<endo>\n"
                        "<mbar>\n<bgno>\n<menu>\nfile\nFile\n<item>\nopen\nOpen\n<endo>\n"
                        "<endo>\n");
    CZylWindow window("panel.win");
    EXPECT_STREQ(window.getTemplateName(), "panel.win");
    EXPECT_EQ(textOf(&window), "Panel");
    EXPECT_EQ(window.getParent(), desktop);
    ASSERT_NE(window.findById(makeTag("name")), nullptr);
    EXPECT_EQ(textOf(window.findById(makeTag("name"))), "A label");
    EXPECT_EQ(window.findById(makeTag("slid")), nullptr) << "the slider joins later";
    auto* button = dynamic_cast<CZylButton*>(window.findById(makeTag("gogo")));
    ASSERT_NE(button, nullptr) << "the slider's body was skipped whole";
    EXPECT_TRUE(button->enterActivates);
    auto* bar = dynamic_cast<CZylMenuBar*>(window.findById(makeTag("?mbr")));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->width, 100) << "a bar spans its window";
    EXPECT_NE(bar->findItem(makeTag("open")), nullptr);
    EXPECT_EQ(window.children().size(), 3u);
}

TEST(UIObject, ANamedTemplateAppliesInPlaceAndATemplateNamingItselfEnds) {
    ScopedDesktop screen(320, 200);
    writeObjectTemplate("size.win", "<bgno>\n<size>\n30\n40\n<text>\nInner\n<endo>\n");
    writeObjectTemplate("loop.win", "<bgno>\n<file>\nloop.win\n<text>\nLooped\n<endo>\n");
    CZylWindow window(nullptr);
    readInto(window, "<bgno>\n<text>\nOuter\n<file>\nsize.win\n<file>\nmissing.win\n<endo>\n");
    EXPECT_EQ(textOf(&window), "Inner") << "the named template's tags come after the earlier ones";
    EXPECT_EQ(window.width, 30);
    EXPECT_STREQ(window.getTemplateName(), "missing.win") << "the last name is remembered";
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
    for (const Case& c : {Case{100, 50, 110, 75}, Case{400, 50, 0, 75}, Case{101, 300, 110, 0}}) {
        CComponent component;
        component.setSize(c.w, c.h);
        centerWindow(desktop, &component);
        EXPECT_EQ(component.x, c.x) << c.w << "x" << c.h;
        EXPECT_EQ(component.y, c.y) << c.w << "x" << c.h;
    }
}

TEST(Desktop, NoticesClimbThroughTheListenersOfEveryContainer) {
    ScopedDesktop screen(320, 200);
    struct Listener : CEventNotice {
        int eventNotice(CComponent* source, std::uint32_t event, std::intptr_t) override {
            heard.push_back({source, event});
            return 1;
        }
        std::vector<std::pair<CComponent*, std::uint32_t>> heard;
    } inner, outer;
    CZylWindow window(nullptr);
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
    desktop->removeEventNotice(&outer);
}

TEST(Desktop, BringsAComponentToTheFrontOfItsLayerAndHitsTheFrontOne) {
    ScopedDesktop screen(320, 200);
    CComponent back, front, menu;
    menu.layer = 4;
    for (CComponent* c : {&menu, &back, &front}) {
        c->setSize(50, 50);
        c->addTo(nullptr, 0);
    }
    EXPECT_EQ(desktop->children(), (std::vector<CComponent*>{&menu, &front, &back}));
    desktop->bringToFront(&back);
    EXPECT_EQ(desktop->children(), (std::vector<CComponent*>{&menu, &back, &front})) << "menus stay in front";
    EXPECT_EQ(desktop->componentAtPoint(10, 10), &menu);
    menu.setVisible(false);
    EXPECT_EQ(desktop->componentAtPoint(10, 10), &back);
    EXPECT_EQ(desktop->componentAtPoint(100, 100), desktop) << "under no child";
    EXPECT_EQ(desktop->childAtPoint(100, 100), nullptr);
}

TEST(Desktop, TemplateNumbersOutsideTheScreensRangeAreHeldToIt) {
    ScopedDesktop screen(320, 200);
    CZylWindow window(nullptr);
    readInto(window, "<bgno>\n<loc >\n2147483647\n-2147483648\n<size>\n2147483647\n-5\n<endo>\n");
    EXPECT_EQ(window.x, CComponent::kMaxExtent);
    EXPECT_EQ(window.y, -CComponent::kMaxExtent);
    EXPECT_EQ(window.width, 1599) << "a window is held to its largest size";
    EXPECT_EQ(window.height, 10) << "and its least";
    EXPECT_EQ(window.absX(), CComponent::kMaxExtent);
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
    std::filesystem::remove_all("UI/Cursors");
    cursor.set(select, 0, 0);
    EXPECT_FALSE(cursor.hasImage());
    EXPECT_STREQ(cursor.name, "");
    std::filesystem::create_directories("UI/Cursors");
    std::ofstream("UI/Cursors/cursor_select.PBM", std::ios::binary) << "not a picture";
    cursor.set(select, 0, 0);
    EXPECT_FALSE(cursor.hasImage());
    std::filesystem::copy_file(std::filesystem::path(ZYL_PROGRAM_DIR) / "UI" / "Cursors" / "cursor_select.PBM",
                               "UI/Cursors/cursor_select.PBM", std::filesystem::copy_options::overwrite_existing);
    cursor.setDefault();
    EXPECT_TRUE(cursor.hasImage());
    EXPECT_STREQ(cursor.name, select);
    EXPECT_EQ(cursor.hotX, 4);
    std::ofstream("UI/Cursors/cursor_select.PBM", std::ios::binary) << "not a picture";
    cursor.set(select, 9, 9);
    EXPECT_TRUE(cursor.hasImage()) << "the image loaded under that name is not read again";
    EXPECT_EQ(cursor.hotX, 9);
    cursor.set("UI\\Cursors\\missing.PBM", 1, 1);
    EXPECT_FALSE(cursor.hasImage()) << "a file that does not load leaves no image";
    EXPECT_STREQ(cursor.name, select) << "and the name as it was";
}

}  // namespace
