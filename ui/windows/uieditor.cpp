/*
 * Edits the desktop's windows in place. Attachments on the edited window and its controls see
 * mouse, key and focus notices first and turn them into selecting, moving, resizing and deleting,
 * while the controls in the editor's own window form a palette from which fresh copies are
 * dragged. Menu choices to open or insert, and deletions by key, are queued as tasks, so that they
 * run outside the notice that asked for them; the file dialogs are polled in idle. All of this
 * shares editedWindow, and editWindow must unhook the old window before it hooks the next.
 */
#include "ui/windows/uieditor.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <strings.h>

#include "core/base/stream.h"
#include "core/input/controls.h"
#include "core/input/keys.h"
#include "support/tag.h"
#include "support/translate.h"
#include "ui/toolkit/menubar.h"
#include "ui/toolkit/notices.h"
#include "ui/toolkit/tabs.h"
#include "wincore/winmain.h"

CUIEditor* CUIEditor::instance = nullptr;

namespace {

constexpr std::uint32_t kEdMenuBar = makeTag("menu");
constexpr std::uint32_t kEdActions = makeTag("actn");
constexpr std::uint32_t kEdFileMenu = makeTag("file");
constexpr std::uint32_t kEdInsert = makeTag("inst");
constexpr std::uint32_t kEdWindows = makeTag("wins");
constexpr std::uint32_t kEdPalette = makeTag("cpal");
constexpr std::uint32_t kEdTest = makeTag("test");
constexpr std::uint32_t kEdDisconnect = makeTag("disc");
constexpr std::uint32_t kEdEditKey = makeTag("EDIT");
constexpr int kEdRightShift = 54;

// The controls the editor makes, by the tags templates give them.
constexpr std::uint32_t kEdControlTags[] = {
    makeTag("boxx"), makeTag("butn"), makeTag("canv"), makeTag("chkb"), makeTag("edit"), makeTag("gaug"),
    makeTag("grbx"), makeTag("grph"), makeTag("labl"), makeTag("line"), makeTag("list"), makeTag("mbar"),
    makeTag("pict"), makeTag("popu"), makeTag("prog"), makeTag("radb"), makeTag("scra"), makeTag("scrb"),
    makeTag("slid"), makeTag("tabs"), makeTag("txta")};

// createControl refuses every tag outside the table, before it looks for a creator.
bool isEditorControlTag(std::uint32_t tag) {
    for (std::uint32_t t : kEdControlTags)
        if (t == tag) return true;
    return false;
}

CMenuBar* editorMenuBarOf(CZylWindow& window) { return dynamic_cast<CMenuBar*>(window.findById(kEdMenuBar)); }

CComponentMenu* editorMenuOf(CZylWindow& window, std::uint32_t menuId) {
    CMenuBar* bar = editorMenuBarOf(window);
    return bar ? bar->findMenu(static_cast<std::int32_t>(menuId)) : nullptr;
}

int editorEditKey(CEventHandler* target, SCallbackItem*, std::intptr_t) {
    if (auto* attachment = dynamic_cast<CUIEditorAttachment*>(target)) attachment->keyCommand();
    return 1;
}

// Templates are named within "UI\Templates"; the dialogs answer program-folder paths.
std::string editorTemplateNameOf(const char* path) {
    static constexpr char kFolder[] = "UI\\Templates\\";
    // Leaves out the closing null, so the compare covers just the folder, in either case:
    // "ui\templates\Main.win" gives "Main.win". A path elsewhere comes back whole, and null gives
    // an empty name.
    const std::size_t n = sizeof kFolder - 1;
    if (path && std::strlen(path) >= n && strncasecmp(path, kFolder, n) == 0) return path + n;
    return path ? path : "";
}

// Must list the same codes as the switch in CUIEditorAttachment::beforeKey: 72, 80, 75 and 77
// move, 14 and 83 delete. keyCommand hands on any code that is not here.
bool isEditorArrowOrDelete(std::int32_t code) {
    return code == 14 || code == 72 || code == 75 || code == 77 || code == 80 || code == 83;
}

}  // namespace

// ---- the attachments ----

bool CUIEditorWindowAttachment::beforeMouse(CComponent* component, SMouseNotice& mouse) {
    auto* edited = dynamic_cast<CWinder*>(window);
    // A click on a control has that control as its target, so this picks out clicks on the bare
    // client area, which select the window itself.
    const bool onClient = edited && mouse.target == &edited->clientArea;
    if (enabled && onClient && (mouse.isClick() || mouse.isDoubleClick())) {
        // A single click only changes what the info window describes; a double click also shows
        // that window and brings it to the front.
        const bool twice = mouse.isDoubleClick();
        editor->select(component, twice, twice);
    }
    return true;
}

void CUIEditorWindowAttachment::afterFocusGained(CComponent* component) {
    if (enabled) editor->select(component, false, false);
}

CUIEditorAttachment::CUIEditorAttachment(CUIEditor* owner) : editor(owner) {
    CDarkenAttachment::shift = 1;
    darkenDragged = 1;
    red = green = blue = 128;
    drawGrip = 1;
    gripSize = -1;
    controls = new CControlManager(1);
    controls->setTarget(this);
    // The binding covers whole classes of keys, so keyCommand has to sort out the few it wants and
    // release the rest.
    if (keyManager) controls->bindNewKey(kEdEditKey, editorEditKey, keyclass::invert | keyclass::printable);
}

CUIEditorAttachment::~CUIEditorAttachment() {
    // Deactivated before the delete, so that the manager is not left active once it and its target
    // are gone.
    controls->setActive(nullptr);
    delete controls;
}

// The control being dragged is drawn darkened; any other gets the resizing attachment's drawing.
void CUIEditorAttachment::afterDraw(CComponent* component) {
    if (component && component == CDragAttachment::dragged.get())
        CDarkenAttachment::afterDraw(component);
    else
        CResizeAttachment::afterDraw(component);
}

bool CUIEditorAttachment::beforeMouse(CComponent* component, SMouseNotice& mouse) {
    // A click selects only when it is aimed at this very component and no drag or resize is under
    // way. Everything else goes to the resizing and dragging below.
    if (!resizing() && !dragging() && (mouse.isClick() || mouse.isDoubleClick()) && mouse.isFor(component)) {
        if (enabled) {
            const bool twice = mouse.isDoubleClick();
            editor->select(component, twice, twice);
        }
    } else {
        CResizeAttachment::beforeMouse(component, mouse);
        // Resizing has the first say. Once it has hold of this component, dragging is left out, or
        // the same mouse movement would both size and move it.
        const bool resizingThis = resizing() && CResizeAttachment::source.get() == component;
        if (!resizingThis) CDragAttachment::beforeMouse(component, mouse);
    }
    // While editing, no notice reaches the control itself.
    return !enabled;
}

bool CUIEditorAttachment::beforeKey(CComponent* component, SKeyNotice& key) {
    // The result tells whether the key may go on to the control: false while editing, even for
    // keys that do nothing here, and true when editing is off.
    if (!enabled || !component || key.kind != kKeyDown || key.target != component) return !enabled;
    const int step = keyDown[kEdRightShift] ? 2 : 1;
    switch (key.keyCode) {
        case 77: component->setPosition(component->x + step, component->y); break;
        case 75: component->setPosition(component->x - step, component->y); break;
        case 72: component->setPosition(component->x, component->y - step); break;
        case 80: component->setPosition(component->x, component->y + step); break;
        case 83:
        case 14:
            // The control is still handling this key, so its deletion is queued. Clearing selected
            // at once keeps a further key from acting on a control that is about to go.
            editor->deleteLater(component);
            selected = nullptr;
            break;
        default: break;
    }
    return false;
}

void CUIEditorAttachment::afterFocusGained(CComponent* component) {
    if (enabled) editor->select(component, false, false);
    selected = component;
    controls->setActive(this);  // the 'EDIT' binding is live while an edited control has the focus
}

// A loss reported for some other control leaves the selection as it is.
void CUIEditorAttachment::afterFocusLost(CComponent* component) {
    if (component && component == selected.get()) selected = nullptr;
    controls->setActive(nullptr);
}

// Turns a key caught by the binding into a key-down notice for the selected control and runs it
// through beforeKey, so both routes act alike. Code 77, for example, moves the control right by 1,
// or by 2 with the right shift held.
void CUIEditorAttachment::keyCommand() {
    CControlEvent* event = controlEventManager ? controlEventManager->currentEvent() : nullptr;
    if (!event) return;
    const auto code = static_cast<std::int32_t>(event->code);
    if (!selected.get() || !isEditorArrowOrDelete(code)) {
        event->handled = 0;  // the key goes on to the other bindings
        return;
    }
    SKeyNotice key;
    key.target = selected.get();
    key.kind = kKeyDown;
    key.keyCode = code;
    beforeKey(selected.get(), key);
}

CUIDragNewAttachment::CUIDragNewAttachment(CUIEditor* owner) : editor(owner) {
    shift = 1;
    darkenDragged = 1;
}

// What is dragged is a new control without a parent, made from the palette control's id, which
// doubles as its tag; the palette's own control stays where it is. An id outside the table gives
// null.
CComponent* CUIDragNewAttachment::dragObject(CComponent* component) {
    return component ? editor->createControl(nullptr, component->id) : nullptr;
}

bool CUIDragNewAttachment::beforeMouse(CComponent* component, SMouseNotice& mouse) {
    CDragAttachment::beforeMouse(component, mouse);
    // The palette's controls never act as what they show.
    return !enabled;
}

void CUIDragNewAttachment::drop(CComponent* target) {
    (void)target;
    CComponent* made = dragged.get();
    if (!made || !desktop) return;
    // Read while the control is still on the desktop, since the drop point is needed after it has
    // been taken off.
    const int screenX = made->absX(), screenY = made->absY();
    // Taken off first, or the search below would find the dragged control instead of what lies
    // under it.
    desktop->removeChild(made);
    CComponent* under = desktop->componentAtPoint(screenX, screenY);
    auto* into = dynamic_cast<CContainer*>(under);
    // A drop on a simple control goes into the container that holds it.
    if (!into && under) into = under->getParent();
    const bool onEditor = into && (into == editor || editor->isOrContains(into));
    // The control has no parent at this point, so when the drop lands on nothing, on the bare
    // desktop or on the editor itself, it must be deleted here.
    if (!into || into == desktop || onEditor) {
        delete made;
        return;
    }
    // Turns screen coordinates into the container's own: dropped at 300,200 in a container at
    // 250,120, the control is placed at 50,80.
    made->setPosition(screenX - into->absX(), screenY - into->absY());
    into->addChild(made);
    into->bringToFront(made);
    editor->attachEditing(made);
}

// ---- the deferred work ----

CEditorTask::CEditorTask(CUIEditor* owner, int taskKind)
    : CDeferredTask(nullptr, 0, kNextPass), editor(owner), kind(taskKind) {}

bool CEditorTask::run() {
    switch (kind) {
        case kOpenWindow: {
            // An empty file name asks for a new window without a template, as newWindow does.
            auto* window = new (std::nothrow) CZylWindow(fileName[0] ? fileName : nullptr);
            if (window) {
                centerWindow(desktop, window);
                editor->editWindow(window);
            }
            break;
        }
        case kInsertControl: editor->insertControl(controlTag); break;
        case kDeleteComponent:
            delete component.get();
            component = nullptr;
            break;
        default: break;
    }
    // A task marked done falls through to the default case if it is run again.
    kind = kDone;
    return false;
}

// ---- the editor ----

CUIEditor::CUIEditor() : CZylWindow(static_cast<const char*>(nullptr)) {
    // The attachments must exist before the template is loaded, because childCreated hooks
    // paletteAttachment onto the controls. For the same reason the base class gets no template:
    // during its constructor this class's childCreated could not be reached.
    windowAttachment = new CUIEditorWindowAttachment(this);
    editingAttachment = new CUIEditorAttachment(this);
    paletteAttachment = new CUIDragNewAttachment(this);
    loadTemplate("UIEditor.win");
    restorePlacement();
    // Taken after the placement is restored, so the palette opens again to the size the user left.
    // Collapsing keeps the width and cuts the height to 48.
    fullWidth = width;
    fullHeight = height;
    collapsedWidth = fullWidth;
    collapsedHeight = 48;
    refreshWindowList();
    if (CComponentMenu* actions = editorMenuOf(*this, kEdActions)) {
        actions->setItemChecked(static_cast<std::int32_t>(kEdPalette), paletteShown != 0);
        infoWindow = new (std::nothrow) CUIInfoWindow;
        if (infoWindow.get()) infoWindow->show(false);
    }
    if (!instance) instance = this;
}

CUIEditor::~CUIEditor() {
    if (instance == this) instance = nullptr;
    // Lets go of the edited window while the attachments, the info window and the menus this call
    // uses are all still there.
    editWindow(nullptr);
    delete loadDialog.get();
    delete saveDialog.get();
    delete infoWindow.get();
    // The palette's controls go with the window, and with them their hold on the attachment.
    windowAttachment->release();
    editingAttachment->release();
    paletteAttachment->release();
}

// Takes ownership of the task. Null is accepted, so callers can pass the result of a nothrow new
// unchecked.
void CUIEditor::queue(CEditorTask* task) {
    if (!task) return;
    if (deferredTaskManager)
        deferredTaskManager->addTask(task);
    else
        delete task;  // nothing would ever run it
}

void CUIEditor::childCreated(CZylUIObject* child) {
    if (!child) return;
    CComponent& component = child->uiComponent();
    // The palette attachment holds mouse notices back from its control, so the menu bar must go
    // without it to stay usable.
    if (component.id == makeTag("?lbl") || component.id == kEdMenuBar) return;
    component.addAttachment(paletteAttachment);
}

void CUIEditor::refreshWindowList() {
    CComponentMenu* list = editorMenuOf(*this, kEdWindows);
    if (!list) return;
    list->removeAllItems();
    list->addItem(translateText("Disconnect"), static_cast<std::int32_t>(kEdDisconnect), 255);
    list->addItem(nullptr, 0, 255);
    // The edited window is forgotten and set again only if the walk meets it on the desktop, so a
    // window that has closed drops out of editing. The old pointer is compared, never followed.
    CWinder* before = editedWindow.get();
    editedWindow = nullptr;
    if (desktop)
        for (CComponent* child : desktop->children()) {
            auto* window = dynamic_cast<CZylWindow*>(child);
            if (!window || window == this || window == infoWindow.get()) continue;
            char title[256] = {};
            window->getText(title, sizeof title);
            // The window's id serves as the menu id, and editWindowById searches by it when the
            // item is chosen.
            const auto code = static_cast<std::int32_t>(window->id);
            list->addItem(title[0] ? title : translateText("untitled window"), code, 255);
            if (window == before) {
                list->setItemChecked(code, true);
                editedWindow = window;
            }
        }
    if (before && !editedWindow.get()) select(nullptr, false, false);
}

void CUIEditor::newWindow() { queue(new (std::nothrow) CEditorTask(this, CEditorTask::kOpenWindow)); }

void CUIEditor::openLoadDialog() {
    // One dialog at a time: asking again brings the open one forward. Its answer is picked up in
    // idle.
    if (!loadDialog.get())
        loadDialog = new (std::nothrow) COpenFile("Load Window", "WIN", "", "UI\\Templates\\", false, true, true);
    if (loadDialog.get() && desktop) desktop->bringToFront(loadDialog.get());
}

void CUIEditor::save(bool saveAs) {
    auto* window = dynamic_cast<CZylWindow*>(editedWindow.get());
    if (!window) return;
    const char* name = window->getTemplateName();
    // A window that already has a template name is written straight back; Save As, or a window
    // without a name, goes through the dialog, and idle does the saving.
    if (name[0] && !saveAs) {
        window->saveTemplate();
        return;
    }
    if (!saveDialog.get()) {
        std::string folder = "UI\\Templates\\", file;
        if (name[0]) {
            // Splits the name at its last backslash: "Panels\Main.win" opens the dialog in
            // "UI\Templates\Panels\" with "Main.win" as the file.
            const char* slash = std::strrchr(name, '\\');
            if (slash) folder += std::string(name, static_cast<std::size_t>(slash - name + 1));
            file = slash ? slash + 1 : name;
        }
        saveDialog = new (std::nothrow)
            CSaveFile(translateText("Save Window"), ".WIN", file.c_str(), folder.c_str(), true, true, false);
    }
    if (!saveDialog.get()) return;
    char title[256] = {};
    window->getText(title, sizeof title);
    char caption[300];
    if (title[0])
        std::snprintf(caption, sizeof caption, "Save Window - %s", title);
    else
        std::snprintf(caption, sizeof caption, "Save Window");
    saveDialog->setText(caption);
    if (desktop) desktop->bringToFront(saveDialog.get());
}

CComponent* CUIEditor::createControl(CContainer* parent, std::uint32_t tag) {
    // This tag makes no control: it ends the current radio group, so the caller gets null here
    // too.
    if (tag == makeTag("grpb")) {
        if (childContainer) childContainer->endRadioGroup();
        return nullptr;
    }
    if (!isEditorControlTag(tag)) return nullptr;
    const UIObjectCreator creator = findUIObjectClass(tag);
    if (!creator) return nullptr;
    // An empty body: the control's own defaults.
    char body[] = "<endo>\n";
    CMemoryStream stream(body, static_cast<std::uint32_t>(std::strlen(body)), "UIEditor", 0, CStream::kTextMode);
    CZylUIObject* made = creator(stream, parent);
    if (!made) return nullptr;
    CComponent* control = &made->uiComponent();
    if (tag == makeTag("mbar")) control->setSize(100, control->height);
    attachEditing(control);
    return control;
}

void CUIEditor::insertControl(std::uint32_t tag) {
    if (CWinder* window = editedWindow.get()) createControl(window, tag);  // into its client area
}

// Without an edited window nothing is attached, so controls made then stay ordinary ones.
void CUIEditor::attachEditing(CComponent* component) {
    if (component && editedWindow.get()) component->addAttachment(editingAttachment);
}

void CUIEditor::editWindowById(std::uint32_t windowId) {
    if (!desktop) return;
    for (CComponent* child : desktop->children())
        if (child->id == windowId)
            if (auto* window = dynamic_cast<CZylWindow*>(child)) {
                // Returns straight after, taking the first window with this id. A child that has
                // the id but is not a CZylWindow is passed over.
                editWindow(window);
                return;
            }
}

// Adds or removes the editing attachment throughout a container, going down into nested ones.
// Removing walks the live tree, so controls inserted since editing began lose theirs as well.
void CUIEditor::walkAttaching(CContainer* container, bool add) {
    if (!container) return;
    // For a tab control the walk goes through each page, so controls on pages that are not showing
    // are reached too.
    if (auto* tabs = dynamic_cast<CTabControl*>(container)) {
        for (int i = 0; i < tabs->pageCount(); ++i) walkAttaching(tabs->pageAt(i), add);
        return;
    }
    for (CComponent* child : container->children()) {
        // With the attachment on, a tab button would get no clicks while editing, and the pages
        // could not be switched.
        if (dynamic_cast<CTabButton*>(child)) continue;
        if (add)
            child->addAttachment(editingAttachment);
        else
            child->removeAttachment(editingAttachment);
        if (auto* inner = dynamic_cast<CContainer*>(child)) walkAttaching(inner, add);
    }
}

void CUIEditor::editWindow(CWinder* window) {
    // Taking up the window already being edited changes nothing, whereas null always goes on, to
    // disconnect and refresh the menu.
    if (window == editedWindow.get() && window) return;
    // An open save dialog was meant for the old window. Left open, its answer would make idle save
    // the new window under that name.
    delete saveDialog.get();
    saveDialog = nullptr;
    if (CWinder* old = editedWindow.get()) {
        if (infoWindow.get()) old->removeEventNotice(infoWindow.get());
        walkAttaching(&old->clientArea, false);
        old->removeAttachment(windowAttachment);
        windowAttachment->window = nullptr;
        editedWindow = nullptr;
        select(nullptr, false, false);
    }
    if (!window) {
        refreshWindowList();
        return;
    }
    // Set before the refresh below, which ticks the edited window in the menu by comparing with
    // this pointer.
    editedWindow = window;
    walkAttaching(&window->clientArea, true);
    window->addAttachment(windowAttachment);
    windowAttachment->window = window;
    refreshWindowList();
    if (infoWindow.get()) window->addEventNotice(infoWindow.get());
}

void CUIEditor::deleteLater(CComponent* component) {
    auto* task = new (std::nothrow) CEditorTask(this, CEditorTask::kDeleteComponent);
    if (!task) return;
    task->component = component;
    queue(task);
}

// Points the info window at the component; null, or a component that is not a CZylUIObject, leaves
// it with none. Bringing it to the front works only if it is visible, so a plain selection never
// opens it.
void CUIEditor::select(CComponent* component, bool show, bool front) {
    CUIInfoWindow* info = infoWindow.get();
    if (!info) return;
    info->setObject(dynamic_cast<CZylUIObject*>(component));
    if (show) info->show(true);
    if (front && info->isVisible() && desktop) desktop->bringToFront(info);
}

void CUIEditor::idle() {
    CZylWindow::idle();
    // A result other than 0 means the dialog has finished. 'butn' is the answer acted on; any
    // other just closes it.
    if (COpenFile* open = loadDialog.get(); open && open->resultId != 0) {
        if (open->resultId == makeTag("butn")) {
            StringSB path;
            open->getChosenPath(path);
            // A name that does not fit is refused: a cut one would open another file.
            const std::string name = editorTemplateNameOf(path.text());
            // Strictly less, so that the closing null fits as well; the copy below takes size + 1
            // bytes.
            if (name.size() < sizeof CEditorTask::fileName)
                if (auto* task = new (std::nothrow) CEditorTask(this, CEditorTask::kOpenWindow)) {
                    std::memcpy(task->fileName, name.c_str(), name.size() + 1);
                    queue(task);
                }
        }
        // Cleared before the dialog is deleted at the next pass, so its answer is not handled
        // twice and a new request makes a new dialog.
        loadDialog = nullptr;
        deleteComponentAtNextPass(open);
    }
    if (CSaveFile* chooser = saveDialog.get(); chooser && chooser->resultId != 0) {
        auto* window = dynamic_cast<CZylWindow*>(editedWindow.get());
        if (chooser->resultId == makeTag("butn") && window) {
            StringSB path;
            chooser->getChosenPath(path);
            // The name is kept relative to the template folder, and from now on a plain save
            // writes there without asking.
            window->setTemplateName(editorTemplateNameOf(path.text()).c_str());
            window->saveTemplate();
        }
        saveDialog = nullptr;
        deleteComponentAtNextPass(chooser);
    }
}

int CUIEditor::eventNotice(CComponent* component, std::uint32_t event, std::intptr_t data) {
    CZylWindow::eventNotice(component, event, data);
    // Any of these can change which windows the menu should list or what they are called.
    if (event == makeTag("open") || event == makeTag("clos") || event == makeTag("titl")) {
        refreshWindowList();
        return 1;
    }
    if (event != kNoticeSelect || !component) return 1;
    const auto item = static_cast<std::uint32_t>(data);
    if (CComponentMenu* actions = editorMenuOf(*this, kEdActions); actions && component == actions) {
        if (item == kEdPalette) {
            paletteShown = paletteShown ? 0 : 1;
            if (paletteShown)
                setSize(fullWidth, fullHeight);
            else
                setSize(collapsedWidth, collapsedHeight);
            actions->setItemChecked(static_cast<std::int32_t>(kEdPalette), paletteShown != 0);
        } else if (item == makeTag("move")) {
            if (CWinder* window = editedWindow.get())
                if (CComponent* focused = window->clientArea.focusedChild()) window->clientArea.bringToFront(focused);
        } else if (item == kEdTest) {
            testMode = testMode ? 0 : 1;
            // Test mode leaves the attachments in place and only disables them: they then let
            // mouse and key notices through, so the controls work as they would in use.
            editingAttachment->enabled = testMode ? 0 : 1;
            actions->setItemChecked(static_cast<std::int32_t>(kEdTest), testMode != 0);
        }
    } else if (component == editorMenuOf(*this, kEdFileMenu)) {
        if (item == makeTag("load")) openLoadDialog();
        if (item == makeTag("neww")) newWindow();
        if (item == makeTag("sava")) save(true);
        if (item == makeTag("save")) save(false);
    } else if (component == editorMenuOf(*this, kEdInsert)) {
        // Item 0 names no control. The other ids in this menu are control tags, handed to
        // insertControl through the task.
        if (item != 0)
            if (auto* task = new (std::nothrow) CEditorTask(this, CEditorTask::kInsertControl)) {
                task->controlTag = item;
                queue(task);
            }
    } else if (component == editorMenuOf(*this, kEdWindows)) {
        if (item == kEdDisconnect)
            editWindow(nullptr);
        else if (item != 0)
            editWindowById(item);
    }
    return 1;
}

CUIEditor* showUIEditor() {
    CUIEditor* editor = CUIEditor::instance;
    // Only the first editor made becomes instance, and later calls bring that one forward. The
    // result is null if there is no memory for it.
    if (!editor) return new (std::nothrow) CUIEditor;
    editor->show(true);
    if (CContainer* holder = editor->getParent()) holder->bringToFront(editor);
    return editor;
}
