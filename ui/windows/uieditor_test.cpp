/*
 * Runs a live editor on an 800 by 600 frame and checks what its edits do to real controls, windows
 * and template files. The fixture sets up a copied UI folder, a queue of deferred tasks, the
 * editor and a plain window whose client area takes the controls. Input arrives as simulated mouse
 * moves and clicks, as notices handed straight to eventNotice in place of a menu or field, or as
 * direct calls of the editor. Inserting, dropping and deleting through the editor show their
 * result after nextFrame has run the queue. The property window tests select an object, change a
 * field and read the object back, or change the object and read the field.
 */
#include "ui/windows/uieditor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

#include "core/base/deferred.h"
#include "core/sim/testing/object_testing.h"
#include "support/tag.h"
#include "ui/toolkit/menubar.h"
#include "ui/toolkit/notices.h"
#include "ui/toolkit/pbgbuttons.h"
#include "ui/toolkit/tablelist.h"
#include "ui/toolkit/tabs.h"
#include "ui/toolkit/testing/ui_frame.h"
#include "ui/toolkit/testing/ui_input.h"
#include "ui/toolkit/theme.h"
#include "ui/toolkit/zylcontrols.h"
#include "ui/windows/testing/source_data.h"

namespace {

// Counts the mouse notices addressed to it that its own handling sees.
class Tile : public CComponent {
public:
    void draw() override {}
    // Runs when no attachment has stopped the notice before it, so a count that stays at 0 under a
    // click shows that the editor kept the mouse to itself. Notices meant for other components
    // pass through here uncounted.
    void mouseNotice(SMouseNotice& mouse) override {
        if (mouse.isFor(this)) ++seen;
    }
    int seen = 0;
};

// Compares addresses, not kinds. That is enough because the editor hands the same attachment
// object to the controls it edits, so finding that pointer means this editor is attached.
bool hasAttachment(const CComponent* component, const CAttachment* attachment) {
    for (int i = 0; i < component->attachmentCount(); ++i)
        if (component->attachmentAt(i) == attachment) return true;
    return false;
}

// Every test starts with the editor made but no window connected; a test calls editWindow itself
// when it needs editing, which lets some build controls beforehand that carry no attachment yet.
class UIEditorTest : public ::testing::Test {
protected:
    UIEditorTest() {
        // The UI folder has to be in the temporary current folder before any window that loads a
        // template is made.
        copySourceData({"UI"});
        // Set before the editor exists: without a queue the editor runs its tasks at once, and the
        // checks that nothing happens until the next frame would fail.
        deferredTaskManager = &tasks_;
        editor = new CUIEditor;
        // The editor's left edge at 500 lies right of the edited window, which spans 20 to 320, so
        // clicks simulated on the window cannot land on the editor.
        editor->setPosition(500, 300);
        // The cast selects the constructor that takes a template name; null gives a bare window
        // with no template and no title.
        window = new CZylWindow(static_cast<const char*>(nullptr));
        // The bounds are left, top, right and bottom, so the window is 300 wide and 240 high.
        window->setBounds(20, 40, 320, 280);
        client = &window->clientArea;
    }
    // The editor goes first, then whatever is left on the desktop, and the queue is run while the
    // global still points to it. The old queue is put back last, before tasks_ itself is
    // destroyed. A derived fixture may have deleted the editor already and set it to null, which
    // makes the first delete do nothing.
    ~UIEditorTest() override {
        delete editor;
        // Walks a copy of the list, since deleting a child takes it out of the desktop's own list.
        for (CComponent* child : std::vector<CComponent*>(desktop->children())) delete child;
        tasks_.runTasks();
        deferredTaskManager = previous_;
    }
    // Does what choosing a menu item does: the notice comes from the menu found by its tag and
    // carries the item's tag as data. A failed ASSERT leaves this helper but not the calling test.
    void command(std::uint32_t menu, const char* item) {
        CMenuBar* bar = dynamic_cast<CMenuBar*>(editor->findById(makeTag("menu")));
        ASSERT_NE(bar, nullptr);
        CComponentMenu* m = bar->findMenu(static_cast<std::int32_t>(menu));
        ASSERT_NE(m, nullptr);
        editor->eventNotice(m, kNoticeSelect, static_cast<std::intptr_t>(makeTag(item)));
    }
    // Goes through the editor, so the control gets the editing attachment if a window is connected
    // at that moment and none otherwise. The control is there at once, without waiting for the
    // queue, and measures 60 by 20; a tag no control has gives null.
    CComponent* control(CContainer* parent, const char* tag, int x, int y) {
        CComponent* made = editor->createControl(parent, makeTag(tag));
        if (made) made->setBounds(x, y, x + 60, y + 20);
        return made;
    }
    // Stands for the start of the next frame: one pass over the tasks queued so far.
    void nextFrame() { tasks_.runTasks(); }

    // The order of these members matters. The temporary folder is entered before the constructor
    // copies data into it, and previous_ stores the global queue before the constructor body
    // replaces it. Destruction runs backwards, so the queue goes before the frame and the folder.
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
    // The scan codes of Delete and Backspace. Each round makes its own button, because the
    // previous one is gone by the end of its round.
    for (int scanCode : {83, 14}) {
        CComponent* button = control(client, "butn", 10, 10);
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(hasAttachment(button, editor->editingAttachment));
        // Sets the selection by hand in place of a click, as the key acts on the selected control.
        editor->editingAttachment->selected = button;
        SKeyNotice key;
        key.target = button;
        key.kind = kKeyDown;
        key.keyCode = scanCode;
        // Calls the attachment directly; false means the key stops here and does not go on to the
        // control.
        EXPECT_FALSE(editor->editingAttachment->beforeKey(button, key)) << "the control never sees it";
        EXPECT_EQ(editor->editingAttachment->selected.get(), nullptr) << scanCode;
        // The selection is dropped at once but the control stays a child until the queue runs, so
        // it is not destroyed inside the handling of its own key.
        EXPECT_EQ(client->children().size(), 1u) << scanCode << ": not while its key is handled";
        nextFrame();
        EXPECT_TRUE(client->children().empty()) << scanCode;
    }
}

// The cases build on one another because the same label is moved throughout. From 30, 30 the right
// arrow gives 31, 30, left returns it to 30, 30, up gives 30, 29 and down brings it back, so each
// key moves one pixel along one axis.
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

// Follows one tile through four states: editing, test mode, editing again and disconnected. The
// tile's count must stand still in the editing states and grow in the other two.
TEST_F(UIEditorTest, EditingSwallowsClicksTestModeLetsThemThroughAndDisconnectingRemovesEditing) {
    auto* group = dynamic_cast<CContainer*>(control(client, "grbx", 10, 10));
    ASSERT_NE(group, nullptr);
    group->setBounds(10, 10, 200, 150);
    CComponent* nested = control(group, "labl", 20, 20);  // made before editing: no attachment yet
    ASSERT_FALSE(hasAttachment(nested, editor->editingAttachment));
    // Added without the editor's createControl, so it can get its attachment only when editWindow
    // walks through the window's controls.
    auto* button = new Tile;
    button->addTo(client, makeTag("tile"));
    button->setBounds(220, 20, 260, 40);
    editor->editWindow(window);
    ASSERT_TRUE(hasAttachment(nested, editor->editingAttachment)) << "nested controls are edited too";
    // Screen coordinates of a point 5 pixels inside the tile, as the simulated mouse works on the
    // whole frame and not on the client area.
    const int x = button->absX() + 5, y = button->absY() + 5;
    uitesting::move(x, y);
    uitesting::click(x, y);
    EXPECT_EQ(button->seen, 0) << "while editing the control sees no mouse notice";

    command(makeTag("actn"), "test");
    EXPECT_EQ(editor->testMode, 1);
    uitesting::click(x, y);
    // One click may bring more than one notice, so the count is kept for comparison and no exact
    // number is expected.
    const int inTestMode = button->seen;
    EXPECT_GT(inTestMode, 0) << "in test mode it does";
    // The same command switches test mode off again; the next click must leave the count where it
    // was.
    command(makeTag("actn"), "test");
    uitesting::click(x, y);
    EXPECT_EQ(button->seen, inTestMode);

    // Disconnecting has to take the attachments off the group, the label nested in it and the
    // tile, and the window's own one off the window. One left behind would go on swallowing clicks
    // after editing has ended.
    command(makeTag("wins"), "disc");
    EXPECT_EQ(editor->editedWindow.get(), nullptr);
    for (CComponent* c : {static_cast<CComponent*>(group), nested, static_cast<CComponent*>(button)})
        EXPECT_FALSE(hasAttachment(c, editor->editingAttachment));
    EXPECT_FALSE(hasAttachment(window, editor->windowAttachment));
    uitesting::click(x, y);
    EXPECT_GT(button->seen, inTestMode);
}

// The order of the cases matters: the client area is never emptied between them, so the two drops
// that make nothing come first and the one that makes a control comes last.
TEST_F(UIEditorTest, APaletteControlDroppedOnAWindowIsMadeThereAndOnTheDesktopOrEditorNothing) {
    editor->editWindow(window);
    CComponent* palette = editor->findById(makeTag("butn"));
    ASSERT_NE(palette, nullptr);
    ASSERT_TRUE(hasAttachment(palette, editor->paletteAttachment));
    // Taken with the editor and window already in place. It must be unchanged after each drop,
    // which also shows that the control made for the drag does not stay behind on the desktop.
    const std::size_t desktopCount = desktop->children().size();
    struct Case {
        const char* where;
        int x, y;
        std::size_t made;
    };
    // A point just inside the palette button, where each drag starts. The second case ends 10
    // pixels right and 2 down from it, still over the editor.
    const int px = palette->absX() + 4, py = palette->absY() + 4;
    const Case cases[] = {
        {"the bare desktop", 700, 100, 0},
        {"the editor itself", px + 10, py + 2, 0},
        {"the edited window", window->absX() + 100, window->absY() + 100, 1},
    };
    // Moves to the button, presses, drags and releases, then runs the queue, because the drop may
    // leave work for the next pass.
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
    // Makes sure there is something to shrink; an editor already 48 high would pass the next check
    // without the toggle doing anything.
    ASSERT_GT(height, 48);
    command(makeTag("actn"), "cpal");
    EXPECT_EQ(editor->height, 48);
    EXPECT_EQ(editor->width, width);
    // The second toggle has to bring back the full height, which the editor must therefore have
    // kept while it was collapsed.
    command(makeTag("actn"), "cpal");
    EXPECT_EQ(editor->height, height);
}

// A window's id doubles as the code of its menu item. The list is rebuilt after the id is set, so
// that the item can be found under it, and choosing that item connects the window and ticks its
// entry.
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

// Checks both sides of the wait: right after each command nothing has changed, and after one pass
// of the queue the label exists with its attachment, or the new window has become the edited one.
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
    // Gives the window the file name that the save command writes to under UI/Templates.
    window->setTemplateName("edited.win");
    command(makeTag("file"), "save");
    ASSERT_TRUE(std::filesystem::exists("UI/Templates/edited.win"));
    delete window;  // one window of its id at that place: the copy is not moved aside
    window = nullptr;
    // The editor holds the window by a SafePtr, which becomes null when the window is deleted, so
    // the editor is left without an edited window and not with a dangling pointer.
    EXPECT_EQ(editor->editedWindow.get(), nullptr);
    auto* again = new CZylWindow("edited.win");
    char text[64] = {};
    again->getText(text, sizeof text);
    EXPECT_STREQ(text, "Saved");
    // The label is looked up from the window although it was made in the client area, by the id
    // that was saved with it.
    CComponent* read = again->findById(makeTag("prss"));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->x, 12);
    EXPECT_EQ(read->y, 14);
    read->getText(text, sizeof text);
    EXPECT_STREQ(text, "Press");
    // Written again, the reopened window gives the same file.
    again->setTemplateName("again.win");
    again->saveTemplate();
    // Reads in binary mode so that the bytes are compared as written, with no conversion of line
    // ends.
    const auto bytes = [](const char* path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    // Comparing whole files also catches properties lost on loading that the checks above do not
    // look at.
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
    // One button goes through the cases in turn, so each row gives its whole expected state and
    // not just the edited field. Four letters typed as an id become a tag, while "5" becomes the
    // number 5. Empty text in the position field leaves x at the 40 of the row before.
    const Case cases[] = {
        {"id  ", "butn", makeTag("butn"), 10, 60},
        {"id  ", "5", 5, 10, 60},
        {"xpos", "40", 5, 40, 60},
        {"xpos", "", 5, 40, 60},
        {"widt", "90", 5, 40, 90},
    };
    for (const Case& c : cases) {
        CComponent* field = info->findById(makeTag(c.field));
        ASSERT_NE(field, nullptr) << c.field;
        field->setText(c.typed);
        // The notice that the field's text has changed. It carries no data, so the window has to
        // read the text from the field.
        info->eventNotice(field, makeTag("delt"), 0);
        EXPECT_EQ(button->id, c.id) << c.field << "=" << c.typed;
        EXPECT_EQ(button->x, c.x) << c.field << "=" << c.typed;
        EXPECT_EQ(button->width, c.w) << c.field << "=" << c.typed;
    }
    char text[16] = {};
    EXPECT_STREQ(info->getChildText(makeTag("id  "), text, sizeof text), "5");
    // Moves the button directly, with no notice sent to the property window by the test; its
    // fields must still show 70 and 33.
    button->setPosition(70, 33);
    EXPECT_STREQ(info->getChildText(makeTag("xpos"), text, sizeof text), "70") << "a move shows at once";
    EXPECT_STREQ(info->getChildText(makeTag("ypos"), text, sizeof text), "33");

    delete button;
    // The shown object is held by a SafePtr, so deleting the button clears it, and the fields are
    // emptied and disabled so that no later edit has a control to go to.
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
    // The same pointer as before means that the page was kept, not loaded again, when the kind did
    // not change.
    EXPECT_EQ(info->findById(makeTag("defb")), page) << "another button keeps the page";
    editor->select(label, false, false);
    EXPECT_EQ(info->findById(makeTag("defb")), nullptr) << "a label has no button fields";
    EXPECT_STREQ(info->shownKind, "labl");
    // Coming back from the label loads the button page anew. The earlier page pointer is no longer
    // valid, so the field is looked up again.
    editor->select(second, false, false);
    ASSERT_NE(info->findById(makeTag("defb")), nullptr);

    info->eventNotice(info->findById(makeTag("defb")), kNoticeCheck, 0);
    EXPECT_EQ(second->enterActivates, 1);
    info->eventNotice(info->findById(makeTag("canc")), kNoticeCheck, 0);
    EXPECT_EQ(second->escapeActivates, 1);
    info->findById(makeTag("rate"))->setText("0.25");
    info->eventNotice(info->findById(makeTag("rate")), makeTag("delt"), 0);
    // The typed interval sets two members: 0.25 goes into repeatInterval and autoRepeat becomes 1.
    EXPECT_EQ(second->autoRepeat, 1) << "an interval turns repeating on";
    EXPECT_FLOAT_EQ(second->repeatInterval, 0.25f);
    // Left is cleared and bottom is ticked. The top bit in the expected value was there from the
    // start, as neither notice touches it, so this also shows that the boxes change their own bits
    // alone.
    info->eventNotice(info->findById(makeTag("blft")), kNoticeUncheck, 0);
    info->eventNotice(info->findById(makeTag("bbot")), kNoticeCheck, 0);
    EXPECT_EQ(second->anchors, static_cast<std::uint32_t>(kAnchorTop | kAnchorBottom));
    info->eventNotice(info->findById(makeTag("visi")), kNoticeUncheck, 0);
    EXPECT_FALSE(second->isVisible());

    auto* tabs = dynamic_cast<CTabControl*>(control(client, "tabs", 100, 10));
    ASSERT_NE(tabs, nullptr);
    editor->select(tabs, false, false);
    // The new page's id is the tag "tab0" plus the number of pages before it was added: with 2
    // pages already there it is makeTag("tab0") + 2.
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
    // 150 pixels in from both edges of a window 300 by 240, with no control under the point, so
    // the click reaches the window's own attachment.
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

namespace {

// Tells the property window what the user did to one of its fields.
void typeInto(CUIInfoWindow& info, const char* field, const char* text) {
    CComponent* c = info.findById(makeTag(field));
    ASSERT_NE(c, nullptr) << field;
    // The text goes in before the notice, since the notice has no data and the property window
    // reads the field when it arrives.
    c->setText(text);
    info.eventNotice(c, makeTag("delt"), 0);
}
// Sends the notice alone and leaves the box's own value as it was. A test that depends on the box
// having changed, as after a real click, sets that value first.
void tick(CUIInfoWindow& info, const char* field, bool on) {
    CComponent* c = info.findById(makeTag(field));
    ASSERT_NE(c, nullptr) << field;
    info.eventNotice(c, on ? kNoticeCheck : kNoticeUncheck, 0);
}
// A choice is reported by the popup's menu and not by the popup, with the code of the item as
// data.
void choose(CUIInfoWindow& info, const char* field, std::int32_t code) {
    auto* popup = dynamic_cast<CPBGPopupMenu*>(info.findById(makeTag(field)));
    ASSERT_NE(popup, nullptr) << field;
    ASSERT_NE(popup->getMenu(), nullptr) << field;
    info.eventNotice(popup->getMenu(), kNoticeSelect, code);
}
// Reads items until itemAt returns null. A missing popup or one without a menu gives an empty
// list, which then fails the caller's comparison.
std::vector<std::string> popupItems(CUIInfoWindow& info, const char* field) {
    std::vector<std::string> out;
    auto* popup = dynamic_cast<CPBGPopupMenu*>(info.findById(makeTag(field)));
    CComponentMenu* menu = popup ? popup->getMenu() : nullptr;
    for (int i = 0; menu && menu->itemAt(i); ++i) out.emplace_back(menu->itemAt(i)->text.get());
    return out;
}
// Returns -2 when the field is missing or is no popup, so the test fails on the comparison without
// using a null pointer.
std::int32_t shownItem(CUIInfoWindow& info, const char* field) {
    auto* popup = dynamic_cast<CPBGPopupMenu*>(info.findById(makeTag(field)));
    return popup ? popup->selectedId : -2;
}

// Each row makes a new control of its kind, selects it, changes one field and reads one value back
// as text, so rows do not affect one another and unchanged parts show the control's defaults.
TEST_F(UIEditorTest, EachKindsPageWritesItsFieldsIntoTheControl) {
    editor->editWindow(window);
    CUIInfoWindow* info = editor->infoWindow.get();
    ASSERT_NE(info, nullptr);
    enum EAction { kType, kTick, kClear };
    struct Case {
        const char* kind;
        const char* field;
        EAction action;
        const char* typed;
        std::function<std::string(CComponent*)> read;
        const char* expected;
    };
    const auto graph = [](CComponent* c) { return dynamic_cast<CGraph*>(c); };
    const auto label = [](CComponent* c) { return dynamic_cast<CLabel*>(c); };
    const auto list = [](CComponent* c) { return dynamic_cast<CTableList*>(c); };
    const auto popup = [](CComponent* c) { return dynamic_cast<CPBGPopupMenu*>(c); };
    const auto progress = [](CComponent* c) { return dynamic_cast<CProgressIndicator*>(c); };
    const auto slider = [](CComponent* c) { return dynamic_cast<CSlider*>(c); };
    // Turns flags, whole numbers and fractions into text in one way, so one table can hold them:
    // true gives "1" and 250.5 gives "250.5".
    const auto str = [](double v) {
        char text[32];
        std::snprintf(text, sizeof text, "%g", v);
        return std::string(text);
    };
    // Writes a prefix for values other than zero: 0x21 gives "0x21", while 0 gives plain "0".
    const auto hex = [](std::uint32_t v) {
        char text[16];
        std::snprintf(text, sizeof text, "%#x", v);
        return std::string(text);
    };
    // Label rows start from align 0x1, left and vertically centred. Ticking vbot puts 2 in the
    // high digit, giving 0x21; ticking hrgt changes the low digit, giving 0x2; clearing vtop,
    // which was not ticked, leaves 0x1. A typed column width also switches automatic width off,
    // hence "80/0". The slider's value is held in its range of 0 to 100, so 500 ends as 100 and -3
    // as 0. Empty text must end in 10, 12 and 0 for stpy, rhgt and minv.
    const Case cases[] = {
        {"grph", "maxx", kType, "250.5", [&](CComponent* c) { return str(graph(c)->gridXMax); }, "250.5"},
        {"grph", "stpy", kType, "", [&](CComponent* c) { return str(graph(c)->gridYStep); }, "10"},
        {"grph", "grid", kClear, nullptr, [&](CComponent* c) { return str(graph(c)->gridOn); }, "0"},
        {"labl", "vbot", kTick, nullptr, [&](CComponent* c) { return hex(label(c)->align); }, "0x21"},
        {"labl", "hrgt", kTick, nullptr, [&](CComponent* c) { return hex(label(c)->align); }, "0x2"},
        {"labl", "vtop", kClear, nullptr, [&](CComponent* c) { return hex(label(c)->align); }, "0x1"},
        {"labl", "wrap", kTick, nullptr, [&](CComponent* c) { return str(label(c)->wrap); }, "1"},
        {"list", "cwid", kType, "80",
         [&](CComponent* c) { return str(list(c)->autoColumnWidth) + "/" + str(list(c)->autoWidth); }, "80/0"},
        {"list", "rhgt", kType, "", [&](CComponent* c) { return str(list(c)->defaultRowHeight); }, "12"},
        {"list", "vscr", kTick, nullptr, [&](CComponent* c) { return str(list(c)->verticalScrollBar() != nullptr); },
         "1"},
        {"list", "msel", kTick, nullptr, [&](CComponent* c) { return str(list(c)->multipleSelection); }, "1"},
        {"list", "ctit", kClear, nullptr, [&](CComponent* c) { return str(list(c)->showTitles); }, "0"},
        {"popu", "inln", kTick, nullptr, [&](CComponent* c) { return str(popup(c)->labelAlign); }, "73"},
        {"popu", "abov", kClear, nullptr, [&](CComponent* c) { return str(popup(c)->labelAlign); }, "145"},
        {"popu", "bwid", kType, "30",
         [&](CComponent* c) { return str(popup(c)->artWidth) + "x" + str(popup(c)->artHeight); }, "30x0"},
        {"popu", "lhgt", kType, "9",
         [&](CComponent* c) { return str(popup(c)->labelSpaceX) + "x" + str(popup(c)->labelSpaceY); }, "0x9"},
        {"prog", "maxv", kType, "50", [&](CComponent* c) { return str(progress(c)->maximum); }, "50"},
        {"prog", "minv", kType, "", [&](CComponent* c) { return str(progress(c)->minimum); }, "0"},
        {"prog", "indt", kTick, nullptr, [&](CComponent* c) { return str(progress(c)->indeterminate); }, "1"},
        {"slid", "curv", kType, "500", [&](CComponent* c) { return str(slider(c)->value); }, "100"},
        {"slid", "curv", kType, "-3", [&](CComponent* c) { return str(slider(c)->value); }, "0"},
        {"slid", "maxv", kType, "40", [&](CComponent* c) { return str(slider(c)->maximum); }, "40"},
        {"slid", "majt", kType, "25", [&](CComponent* c) { return str(slider(c)->largeInterval); }, "25"},
        {"slid", "umnt", kTick, nullptr, [&](CComponent* c) { return str(slider(c)->showSmallTicks); }, "1"},
    };
    for (const Case& c : cases) {
        CComponent* made = control(client, c.kind, 10, 10);
        ASSERT_NE(made, nullptr) << c.kind;
        // The page for the kind is loaded on selection, so the field can be found only after this.
        editor->select(made, false, false);
        ASSERT_STREQ(info->shownKind, c.kind);
        switch (c.action) {
            case kType:
                typeInto(*info, c.field, c.typed);
                break;
            case kTick:
                tick(*info, c.field, true);
                break;
            case kClear:
                tick(*info, c.field, false);
                break;
        }
        EXPECT_EQ(c.read(made), c.expected) << c.kind << " " << c.field;
        delete made;
    }
}

TEST_F(UIEditorTest, KindPagesShowTheControlAndKeepTheirGroupsToOneChoice) {
    editor->editWindow(window);
    CUIInfoWindow* info = editor->infoWindow.get();
    ASSERT_NE(info, nullptr);
    auto* label = dynamic_cast<CLabel*>(control(client, "labl", 10, 10));
    ASSERT_NE(label, nullptr);
    struct Case {
        std::uint32_t align;
        const char* ticked;  // of vtop vctr vbot hlft hctr hrgt
    };
    // The high digit of align is the vertical group and the low one the horizontal, with 1 for top
    // or left, 2 for bottom or right and anything else shown as centred. So 0x22 ticks vbot and
    // hrgt, "001001", while 0x00 and 0x44 both tick the two centre boxes, "010010".
    for (const Case& c : {Case{0x22, "001001"}, Case{0x00, "010010"}, Case{0x44, "010010"}, Case{0x11, "100100"}}) {
        label->align = c.align;
        // align was written directly, so the label is deselected first; selecting it again is then
        // a change of shown object and fills the boxes from the new value.
        editor->select(nullptr, false, false);
        editor->select(label, false, false);
        std::string shown;
        // Collects the six boxes as digits in the order of the list, vertical group first, to
        // compare both groups in one string.
        for (const char* f : {"vtop", "vctr", "vbot", "hlft", "hctr", "hrgt"})
            shown += static_cast<char>('0' + info->getChildValue(makeTag(f)));
        EXPECT_EQ(shown, c.ticked) << std::hex << c.align;
    }
    // Clearing the ticked box of a group changes nothing and shows it ticked again.
    label->align = 0x11;
    editor->select(nullptr, false, false);
    editor->select(label, false, false);
    // Unticks the box as a real click would before the notice goes out. The group must keep one
    // choice, so the handler has to leave align alone and tick the box again.
    info->findById(makeTag("vtop"))->setValue(0);
    tick(*info, "vtop", false);
    EXPECT_EQ(label->align, 0x11u);
    EXPECT_EQ(info->getChildValue(makeTag("vtop")), 1);
    tick(*info, "vctr", true);
    EXPECT_EQ(info->getChildValue(makeTag("vtop")), 0) << "ticking one clears the others";

    auto* popup = dynamic_cast<CPBGPopupMenu*>(control(client, "popu", 10, 40));
    ASSERT_NE(popup, nullptr);
    // 73 is shown as inln and 145 as abov; 0x11 matches neither, so both boxes stay clear and no
    // nearest choice is made up.
    for (const auto& [align, inln, abov] : {std::tuple{73u, 1, 0}, std::tuple{145u, 0, 1}, std::tuple{0x11u, 0, 0}}) {
        popup->setLabelAlign(align);
        editor->select(nullptr, false, false);
        editor->select(popup, false, false);
        EXPECT_EQ(info->getChildValue(makeTag("inln")), inln) << align;
        EXPECT_EQ(info->getChildValue(makeTag("abov")), abov) << align;
    }

    auto* graph = dynamic_cast<CGraph*>(control(client, "grph", 10, 70));
    ASSERT_NE(graph, nullptr);
    graph->gridXStep = 2.5f;
    editor->select(graph, false, false);
    char text[32] = {};
    // Fractions are shown with two decimals, so 2.5 appears as "2.50".
    EXPECT_STREQ(info->getChildText(makeTag("stpx"), text, sizeof text), "2.50");
    auto* list = dynamic_cast<CTableList*>(control(client, "list", 100, 10));
    ASSERT_NE(list, nullptr);
    list->showHorizontalScrollBar(true);
    editor->select(list, false, false);
    EXPECT_EQ(info->getChildValue(makeTag("hscr")), 1);
    EXPECT_EQ(info->getChildValue(makeTag("vscr")), 0);
}

TEST_F(UIEditorTest, ASliderValueIsClampedAppliedOnlyWhenNewAndShownInTheLinkedControl) {
    editor->editWindow(window);
    CUIInfoWindow* info = editor->infoWindow.get();
    ASSERT_NE(info, nullptr);
    CComponent* shows = control(client, "labl", 10, 40);
    // The link field names the control by its id, so the label needs one that can be typed.
    shows->setId(makeTag("valu"));
    auto* slider = dynamic_cast<CZylSlider*>(control(client, "slid", 10, 10));
    ASSERT_NE(slider, nullptr);
    editor->select(slider, false, false);
    typeInto(*info, "link", "valu");
    EXPECT_EQ(slider->valueLabel.get(), shows);
    typeInto(*info, "curv", "75");
    EXPECT_EQ(textOf(shows), "75") << "the linked control shows the new value";
    // A marker text: if typing the value the slider already has were applied again, the label
    // would be rewritten to "75" and the marker lost.
    shows->setText("untouched");
    typeInto(*info, "curv", "75");
    EXPECT_EQ(textOf(shows), "untouched") << "typing the current value changes nothing";
    // Empty text in this field removes the link, unlike an empty position, which keeps the old
    // value.
    typeInto(*info, "link", "");
    EXPECT_EQ(slider->valueLabel.get(), nullptr);
    // Now the other direction: the link is set in code while nothing is shown, and selecting the
    // slider must turn the linked control's id back into the text "valu".
    editor->select(nullptr, false, false);
    slider->setValueLabel(shows);
    editor->select(slider, false, false);
    char text[16] = {};
    EXPECT_STREQ(info->getChildText(makeTag("link"), text, sizeof text), "valu");
}

TEST_F(UIEditorTest, TheWindowsPopupsSetItsLayerAndPlacementAndAnEmptyWindowShowsTheDefaults) {
    editor->editWindow(window);
    CUIInfoWindow* info = editor->infoWindow.get();
    ASSERT_NE(info, nullptr);
    editor->select(window, false, false);
    ASSERT_STREQ(info->shownKind, "fwin");
    // The codes of the layer items are the layer numbers themselves, so the selected code can be
    // compared with the window's member directly, and choosing code 2 below sets layer 2.
    EXPECT_EQ(shownItem(*info, "layr"), window->layer);
    choose(*info, "layr", 2);
    choose(*info, "hpos", 4);
    choose(*info, "vpos", 3);
    EXPECT_EQ(window->layer, 2);
    EXPECT_EQ(window->horizontalPlacement, 4);
    EXPECT_EQ(window->verticalPlacement, 3);
    // With nothing shown the popups must fall back to the default font and colour and not keep
    // what the window had. Selecting the window again then shows that its placement was stored in
    // the window and not just in the popups.
    editor->select(nullptr, false, false);
    EXPECT_EQ(shownItem(*info, "font"), static_cast<std::int32_t>(makeTag("deff"))) << "nothing shown: the defaults";
    EXPECT_EQ(shownItem(*info, "colr"), static_cast<std::int32_t>(makeTag("blck")));
    editor->select(window, false, false);
    EXPECT_EQ(shownItem(*info, "hpos"), 4);
    EXPECT_EQ(shownItem(*info, "vpos"), 3);
    EXPECT_EQ(popupItems(*info, "layr").size(), 5u);
}

// A theme of our own with widgets the look popup lists and sizes the preset popup offers.
class UIEditorThemeTest : public UIEditorTest {
protected:
    // The base fixture has already made the editor and the window by now, so the theme manager
    // changes under them; controls made by the tests come later and find this one.
    UIEditorThemeTest() {
        themeManager = &themes_;
        themes_.load("UI\\Themes\\default.sch", CThemeManager::kDefaultTheme);
        CThemeManager::SThemeEntry* theme = themes_.findTheme(CThemeManager::kDefaultTheme);
        CWidgetData* button = themes_.findWidget("Button", theme);
        if (button) {
            // Drops the sizes that came with the theme file, so the preset popup offers exactly
            // the three set here. Each option is a name, a width and a height.
            button->sizes.clear();
            button->setOption("SIZE", "Small 50 16");
            button->setOption("SIZE", "Same 60 20");
            button->setOption("SIZE", "Wide 120 22");  // listed first: the newest
        }
    }
    ~UIEditorThemeTest() override {
        // The controls go while the widgets they are bound to are still there.
        delete editor;
        // The base destructor runs after this one and deletes the editor again; null makes that do
        // nothing.
        editor = nullptr;
        for (CComponent* child : std::vector<CComponent*>(desktop->children())) delete child;
        themeManager = previous_;
    }

    // Hides the base fixture's member of the same name, which keeps the task queue; this one keeps
    // the theme manager. It is initialised before the constructor body replaces the global.
    CThemeManager* previous_ = themeManager;
    CThemeManager themes_;
};

TEST_F(UIEditorThemeTest, TheLookPopupListsTheThemesWidgetsAndAppliesTheChosenOne) {
    editor->editWindow(window);
    CUIInfoWindow* info = editor->infoWindow.get();
    ASSERT_NE(info, nullptr);
    CComponent* button = control(client, "butn", 10, 10);
    button->applyTheme("Button", CThemeManager::kDefaultTheme);
    ASSERT_NE(button->themeData, nullptr);
    editor->select(button, false, false);
    const std::vector<std::string> looks = popupItems(*info, "back");
    CThemeManager::SWidgetList widgets;
    themes_.listWidgets(widgets, CThemeManager::kDefaultTheme);
    ASSERT_EQ(looks.size(), widgets.size());
    // Item codes count from 1, so the index in the list is raised by one. A name that is not
    // listed gives the size plus one, which the check below turns into a failure.
    const auto place = [&](const char* name) {
        return static_cast<std::int32_t>(std::find(looks.begin(), looks.end(), name) - looks.begin()) + 1;
    };
    ASSERT_LE(place("DefaultButton"), static_cast<std::int32_t>(looks.size()));
    EXPECT_EQ(shownItem(*info, "back"), place("Button"));
    choose(*info, "back", place("DefaultButton"));
    ASSERT_NE(button->themeData, nullptr);
    EXPECT_EQ(button->themeData->name, "DefaultButton");
    // The popup was not selected anew by the test, so the property window itself must have
    // refreshed after the change of look.
    EXPECT_EQ(shownItem(*info, "back"), place("DefaultButton")) << "the list follows the change";
}

TEST_F(UIEditorThemeTest, ThePresetPopupShowsTheMatchingSizeAndSizesTheControl) {
    editor->editWindow(window);
    CUIInfoWindow* info = editor->infoWindow.get();
    ASSERT_NE(info, nullptr);
    CComponent* button = control(client, "butn", 10, 10);  // 60 x 20
    button->applyTheme("Button", CThemeManager::kDefaultTheme);
    editor->select(button, false, false);
    // The size set last is listed first, so the codes are 1 for Wide, 2 for Same and 3 for Small.
    // The button measures 60 by 20, which matches Same, and item 2 is shown.
    EXPECT_EQ(popupItems(*info, "pres"), (std::vector<std::string>{"Wide", "Same", "Small"}));
    EXPECT_EQ(shownItem(*info, "pres"), 2);
    choose(*info, "pres", 1);
    EXPECT_EQ(button->width, 120);
    EXPECT_EQ(button->height, 22);
    char text[16] = {};
    EXPECT_STREQ(info->getChildText(makeTag("widt"), text, sizeof text), "120");
    // There are three presets, so code 9 matches none and the size from the previous choice must
    // stay.
    choose(*info, "pres", 9);  // past the list
    EXPECT_EQ(button->width, 120);
}

}  // namespace
