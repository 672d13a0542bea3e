#include "ui/windows/uieditor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/base/deferred.h"
#include "core/sim/testing/object_testing.h"
#include "support/tag.h"
#include "ui/toolkit/menubar.h"
#include "ui/toolkit/notices.h"
#include "ui/toolkit/pbgbuttons.h"
#include "ui/toolkit/tabs.h"
#include "ui/toolkit/testing/ui_frame.h"
#include "ui/toolkit/testing/ui_input.h"
#include "ui/windows/testing/source_data.h"

namespace {

// Counts the mouse notices addressed to it that its own handling sees.
class Tile : public CComponent {
public:
    void draw() override {}
    void mouseNotice(SMouseNotice& mouse) override {
        if (mouse.isFor(this)) ++seen;
    }
    int seen = 0;
};

bool hasAttachment(const CComponent* component, const CAttachment* attachment) {
    for (int i = 0; i < component->attachmentCount(); ++i)
        if (component->attachmentAt(i) == attachment) return true;
    return false;
}

class UIEditorTest : public ::testing::Test {
protected:
    UIEditorTest() {
        copySourceData({"UI"});
        deferredTaskManager = &tasks_;
        editor = new CUIEditor;
        editor->setPosition(500, 300);
        window = new CZylWindow(static_cast<const char*>(nullptr));
        window->setBounds(20, 40, 320, 280);
        client = &window->clientArea;
    }
    ~UIEditorTest() override {
        delete editor;
        for (CComponent* child : std::vector<CComponent*>(desktop->children())) delete child;
        tasks_.runTasks();
        deferredTaskManager = previous_;
    }
    void command(std::uint32_t menu, const char* item) {
        CMenuBar* bar = dynamic_cast<CMenuBar*>(editor->findById(makeTag("menu")));
        ASSERT_NE(bar, nullptr);
        CComponentMenu* m = bar->findMenu(static_cast<std::int32_t>(menu));
        ASSERT_NE(m, nullptr);
        editor->eventNotice(m, kNoticeSelect, static_cast<std::intptr_t>(makeTag(item)));
    }
    CComponent* control(CContainer* parent, const char* tag, int x, int y) {
        CComponent* made = editor->createControl(parent, makeTag(tag));
        if (made) made->setBounds(x, y, x + 60, y + 20);
        return made;
    }
    void nextFrame() { tasks_.runTasks(); }

    ScopedTempCurrentFolder folder_;
    ScopedUiFrame frame_{800, 600};
    CDeferredTaskManager* previous_ = deferredTaskManager;
    CDeferredTaskManager tasks_;
    CUIEditor* editor = nullptr;
    CZylWindow* window = nullptr;
    CContainer* client = nullptr;
};

TEST_F(UIEditorTest, DeleteOrBackspaceRemovesTheSelectedControlInTheNextFrame) {
    editor->editWindow(window);
    for (int scanCode : {83, 14}) {
        CComponent* button = control(client, "butn", 10, 10);
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(hasAttachment(button, editor->editingAttachment));
        editor->editingAttachment->selected = button;
        SKeyNotice key;
        key.target = button;
        key.kind = kKeyDown;
        key.keyCode = scanCode;
        EXPECT_FALSE(editor->editingAttachment->beforeKey(button, key)) << "the control never sees it";
        EXPECT_EQ(editor->editingAttachment->selected.get(), nullptr) << scanCode;
        EXPECT_EQ(client->children().size(), 1u) << scanCode << ": not while its key is handled";
        nextFrame();
        EXPECT_TRUE(client->children().empty()) << scanCode;
    }
}

TEST_F(UIEditorTest, ArrowsNudgeTheControl) {
    editor->editWindow(window);
    CComponent* label = control(client, "labl", 30, 30);
    struct Case {
        int scanCode, x, y;
    };
    for (const Case& c : {Case{77, 31, 30}, Case{75, 30, 30}, Case{72, 30, 29}, Case{80, 30, 30}}) {
        SKeyNotice key;
        key.target = label;
        key.kind = kKeyDown;
        key.keyCode = c.scanCode;
        editor->editingAttachment->beforeKey(label, key);
        EXPECT_EQ(label->x, c.x) << c.scanCode;
        EXPECT_EQ(label->y, c.y) << c.scanCode;
    }
}

TEST_F(UIEditorTest, EditingSwallowsClicksTestModeLetsThemThroughAndDisconnectingRemovesEditing) {
    auto* group = dynamic_cast<CContainer*>(control(client, "grbx", 10, 10));
    ASSERT_NE(group, nullptr);
    group->setBounds(10, 10, 200, 150);
    CComponent* nested = control(group, "labl", 20, 20);  // made before editing: no attachment yet
    ASSERT_FALSE(hasAttachment(nested, editor->editingAttachment));
    auto* button = new Tile;
    button->addTo(client, makeTag("tile"));
    button->setBounds(220, 20, 260, 40);
    editor->editWindow(window);
    ASSERT_TRUE(hasAttachment(nested, editor->editingAttachment)) << "nested controls are edited too";
    const int x = button->absX() + 5, y = button->absY() + 5;
    uitesting::move(x, y);
    uitesting::click(x, y);
    EXPECT_EQ(button->seen, 0) << "while editing the control sees no mouse notice";

    command(makeTag("actn"), "test");
    EXPECT_EQ(editor->testMode, 1);
    uitesting::click(x, y);
    const int inTestMode = button->seen;
    EXPECT_GT(inTestMode, 0) << "in test mode it does";
    command(makeTag("actn"), "test");
    uitesting::click(x, y);
    EXPECT_EQ(button->seen, inTestMode);

    command(makeTag("wins"), "disc");
    EXPECT_EQ(editor->editedWindow.get(), nullptr);
    for (CComponent* c : {static_cast<CComponent*>(group), nested, static_cast<CComponent*>(button)}) EXPECT_FALSE(hasAttachment(c, editor->editingAttachment));
    EXPECT_FALSE(hasAttachment(window, editor->windowAttachment));
    uitesting::click(x, y);
    EXPECT_GT(button->seen, inTestMode);
}

TEST_F(UIEditorTest, APaletteControlDroppedOnAWindowIsMadeThereAndOnTheDesktopOrEditorNothing) {
    editor->editWindow(window);
    CComponent* palette = editor->findById(makeTag("butn"));
    ASSERT_NE(palette, nullptr);
    ASSERT_TRUE(hasAttachment(palette, editor->paletteAttachment));
    const std::size_t desktopCount = desktop->children().size();
    struct Case {
        const char* where;
        int x, y;
        std::size_t made;
    };
    const int px = palette->absX() + 4, py = palette->absY() + 4;
    const Case cases[] = {
        {"the bare desktop", 700, 100, 0},
        {"the editor itself", px + 10, py + 2, 0},
        {"the edited window", window->absX() + 100, window->absY() + 100, 1},
    };
    for (const Case& c : cases) {
        uitesting::move(px, py);
        uitesting::press(px, py);
        uitesting::move(c.x, c.y);
        uitesting::release(c.x, c.y);
        nextFrame();
        EXPECT_EQ(client->children().size(), c.made) << c.where;
        EXPECT_EQ(desktop->children().size(), desktopCount) << c.where;
    }
    ASSERT_EQ(client->children().size(), 1u);
    EXPECT_TRUE(hasAttachment(client->children()[0], editor->editingAttachment));
}

TEST_F(UIEditorTest, ThePaletteToggleShrinksTheEditorTo48AndBack) {
    const int width = editor->width, height = editor->height;
    ASSERT_GT(height, 48);
    command(makeTag("actn"), "cpal");
    EXPECT_EQ(editor->height, 48);
    EXPECT_EQ(editor->width, width);
    command(makeTag("actn"), "cpal");
    EXPECT_EQ(editor->height, height);
}

TEST_F(UIEditorTest, TheWindowsMenuListsUntitledWindowsAndConnectsByIt) {
    window->setId(makeTag("twin"));
    editor->refreshWindowList();
    CMenuBar* bar = dynamic_cast<CMenuBar*>(editor->findById(makeTag("menu")));
    CComponentMenu* list = bar->findMenu(static_cast<std::int32_t>(makeTag("wins")));
    char text[64] = {};
    ASSERT_TRUE(list->getItemText(static_cast<std::int32_t>(makeTag("twin")), false, text, sizeof text));
    EXPECT_STREQ(text, "untitled window");
    editor->eventNotice(list, kNoticeSelect, static_cast<std::intptr_t>(makeTag("twin")));
    EXPECT_EQ(editor->editedWindow.get(), window);
    EXPECT_TRUE(list->findItem(static_cast<std::int32_t>(makeTag("twin")), false)->checked);
}

TEST_F(UIEditorTest, InsertingAndNewWindowsWaitForTheNextFrame) {
    editor->editWindow(window);
    command(makeTag("inst"), "labl");
    EXPECT_TRUE(client->children().empty());
    nextFrame();
    ASSERT_EQ(client->children().size(), 1u);
    EXPECT_TRUE(hasAttachment(client->children()[0], editor->editingAttachment));
    command(makeTag("file"), "neww");
    EXPECT_EQ(editor->editedWindow.get(), window);
    nextFrame();
    EXPECT_NE(editor->editedWindow.get(), window);
    EXPECT_NE(editor->editedWindow.get(), nullptr);
}

TEST_F(UIEditorTest, ASavedTemplateReopensTheSame) {
    window->setText("Saved");
    editor->editWindow(window);
    CComponent* label = control(client, "labl", 12, 14);
    label->setText("Press");
    label->setId(makeTag("prss"));
    window->setTemplateName("edited.win");
    command(makeTag("file"), "save");
    ASSERT_TRUE(std::filesystem::exists("UI/Templates/edited.win"));
    delete window;  // one window of its id at that place: the copy is not moved aside
    window = nullptr;
    EXPECT_EQ(editor->editedWindow.get(), nullptr);
    auto* again = new CZylWindow("edited.win");
    char text[64] = {};
    again->getText(text, sizeof text);
    EXPECT_STREQ(text, "Saved");
    CComponent* read = again->findById(makeTag("prss"));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->x, 12);
    EXPECT_EQ(read->y, 14);
    read->getText(text, sizeof text);
    EXPECT_STREQ(text, "Press");
    // Written again, the reopened window gives the same file.
    again->setTemplateName("again.win");
    again->saveTemplate();
    const auto bytes = [](const char* path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    EXPECT_EQ(bytes("UI/Templates/again.win"), bytes("UI/Templates/edited.win"));
    delete again;
}

TEST_F(UIEditorTest, ThePropertyWindowWritesEditsIntoTheControlAndFollowsIt) {
    editor->editWindow(window);
    CComponent* button = control(client, "butn", 10, 10);
    editor->select(button, true, true);
    CUIInfoWindow* info = editor->infoWindow.get();
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->isVisible());
    EXPECT_STREQ(info->shownKind, "butn");
    struct Case {
        const char* field;
        const char* typed;
        std::uint32_t id;
        int x, w;
    };
    const Case cases[] = {
        {"id  ", "butn", makeTag("butn"), 10, 60}, {"id  ", "5", 5, 10, 60},  {"xpos", "40", 5, 40, 60},
        {"xpos", "", 5, 40, 60},                  {"widt", "90", 5, 40, 90},
    };
    for (const Case& c : cases) {
        CComponent* field = info->findById(makeTag(c.field));
        ASSERT_NE(field, nullptr) << c.field;
        field->setText(c.typed);
        info->eventNotice(field, makeTag("delt"), 0);
        EXPECT_EQ(button->id, c.id) << c.field << "=" << c.typed;
        EXPECT_EQ(button->x, c.x) << c.field << "=" << c.typed;
        EXPECT_EQ(button->width, c.w) << c.field << "=" << c.typed;
    }
    char text[16] = {};
    EXPECT_STREQ(info->getChildText(makeTag("id  "), text, sizeof text), "5");
    button->setPosition(70, 33);
    EXPECT_STREQ(info->getChildText(makeTag("xpos"), text, sizeof text), "70") << "a move shows at once";
    EXPECT_STREQ(info->getChildText(makeTag("ypos"), text, sizeof text), "33");

    delete button;
    EXPECT_EQ(info->object.get(), nullptr);
    EXPECT_STREQ(info->getChildText(makeTag("xpos"), text, sizeof text), "");
    EXPECT_FALSE(info->findById(makeTag("xpos"))->isEnabled()) << "deleting the shown control empties the window";
}

}  // namespace

namespace {

TEST_F(UIEditorTest, ThePropertyWindowLoadsAPagePerKindAndAppliesItsFields) {
    editor->editWindow(window);
    CUIInfoWindow* info = editor->infoWindow.get();
    ASSERT_NE(info, nullptr);
    auto* first = dynamic_cast<CPBGButton*>(control(client, "butn", 10, 10));
    auto* second = dynamic_cast<CPBGButton*>(control(client, "butn", 10, 40));
    CComponent* label = control(client, "labl", 10, 70);
    ASSERT_TRUE(first && second && label);
    editor->select(first, false, false);
    CComponent* page = info->findById(makeTag("defb"));
    ASSERT_NE(page, nullptr) << "a button shows the button page";
    editor->select(second, false, false);
    EXPECT_EQ(info->findById(makeTag("defb")), page) << "another button keeps the page";
    editor->select(label, false, false);
    EXPECT_EQ(info->findById(makeTag("defb")), nullptr) << "a label has no button fields";
    EXPECT_STREQ(info->shownKind, "labl");
    editor->select(second, false, false);
    ASSERT_NE(info->findById(makeTag("defb")), nullptr);

    info->eventNotice(info->findById(makeTag("defb")), kNoticeCheck, 0);
    EXPECT_EQ(second->enterActivates, 1);
    info->eventNotice(info->findById(makeTag("canc")), kNoticeCheck, 0);
    EXPECT_EQ(second->escapeActivates, 1);
    info->findById(makeTag("rate"))->setText("0.25");
    info->eventNotice(info->findById(makeTag("rate")), makeTag("delt"), 0);
    EXPECT_EQ(second->autoRepeat, 1) << "an interval turns repeating on";
    EXPECT_FLOAT_EQ(second->repeatInterval, 0.25f);
    info->eventNotice(info->findById(makeTag("blft")), kNoticeUncheck, 0);
    info->eventNotice(info->findById(makeTag("bbot")), kNoticeCheck, 0);
    EXPECT_EQ(second->anchors, static_cast<std::uint32_t>(kAnchorTop | kAnchorBottom));
    info->eventNotice(info->findById(makeTag("visi")), kNoticeUncheck, 0);
    EXPECT_FALSE(second->isVisible());

    auto* tabs = dynamic_cast<CTabControl*>(control(client, "tabs", 100, 10));
    ASSERT_NE(tabs, nullptr);
    editor->select(tabs, false, false);
    const int pages = tabs->pageCount();
    info->eventNotice(info->findById(makeTag("ntab")), kNoticeAction, 0);
    ASSERT_EQ(tabs->pageCount(), pages + 1);
    EXPECT_NE(tabs->findPage(makeTag("tab0") + static_cast<std::uint32_t>(pages)), nullptr);
}

}  // namespace

namespace {

TEST_F(UIEditorTest, AClickOnTheEditedWindowShowsItsOwnPage) {
    editor->editWindow(window);
    CUIInfoWindow* info = editor->infoWindow.get();
    ASSERT_NE(info, nullptr);
    const int x = client->absX() + 150, y = client->absY() + 150;  // the bare client area
    uitesting::move(x, y);
    uitesting::click(x, y);
    EXPECT_STREQ(info->shownKind, "fwin");
    ASSERT_NE(info->findById(makeTag("rsiz")), nullptr);
    EXPECT_EQ(info->getChildValue(makeTag("rsiz")), window->isResizable() ? 1 : 0);
    info->eventNotice(info->findById(makeTag("rsiz")), kNoticeUncheck, 0);
    EXPECT_FALSE(window->isResizable());
    info->findById(makeTag("hoff"))->setText("12");
    info->eventNotice(info->findById(makeTag("hoff")), makeTag("delt"), 0);
    EXPECT_EQ(window->xOffset, 12);
}

}  // namespace
