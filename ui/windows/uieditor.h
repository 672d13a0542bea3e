// The UI editor: connects to a live window of the desktop and lets its controls be selected,
// dragged, resized, nudged with the arrow keys and deleted, new ones dragged out of the palette
// or inserted from the menu, and the window saved back as a template in "UI\Templates".
// Everything that creates or deletes windows or controls waits for the next pass of the
// deferred tasks, so nothing goes while its own notices are being handled.
#pragma once
#include <cstdint>

#include "core/base/deferred.h"
#include "support/safeptr.h"
#include "ui/toolkit/attachmentkinds.h"
#include "ui/toolkit/filedialog.h"
#include "ui/toolkit/uiobject.h"

class CControlManager;
class CUIEditor;

// On the edited window itself: a click on its client area shows the window's properties.
class CUIEditorWindowAttachment : public CAttachment {
public:
    explicit CUIEditorWindowAttachment(CUIEditor* owner) : editor(owner) {}

    bool beforeMouse(CComponent* component, SMouseNotice& mouse) override;
    void afterFocusGained(CComponent* component) override;
    void afterFocusLost(CComponent*) override {}
    int acceptsFocus(CComponent*) override { return 0; }

    CUIEditor* editor;
    CComponent* window = nullptr;
};

// On every control of the edited window (one object shared by all): while enabled, the
// controls see none of the mouse and keys; the editor moves, resizes and deletes them.
class CUIEditorAttachment : public CDragAttachment, public CResizeAttachment, public CEventHandler {
public:
    explicit CUIEditorAttachment(CUIEditor* owner);
    ~CUIEditorAttachment() override;
    CUIEditorAttachment(const CUIEditorAttachment&) = delete;
    CUIEditorAttachment& operator=(const CUIEditorAttachment&) = delete;

    // The arrow keys, Delete and Backspace of the 'EDIT' binding go to the selected control.
    virtual void keyCommand();

    void afterDraw(CComponent* component) override;
    bool beforeMouse(CComponent* component, SMouseNotice& mouse) override;
    bool beforeKey(CComponent* component, SKeyNotice& key) override;
    void afterFocusGained(CComponent* component) override;
    void afterFocusLost(CComponent* component) override;
    bool beforeCursor(CComponent* component) override { return CResizeAttachment::beforeCursor(component); }

    SafePtr<CComponent> selected;
    CUIEditor* editor;
    CControlManager* controls = nullptr;  // owned
};

// On the palette's controls: a drag makes a new control of the palette control's id and the
// drop puts it into the container under it.
class CUIDragNewAttachment : public CDragAttachment {
public:
    explicit CUIDragNewAttachment(CUIEditor* owner);

    bool dragMoved(SMouseNotice&) override { return true; }
    CComponent* dragObject(CComponent* component) override;
    void drop(CComponent* target) override;
    bool beforeMouse(CComponent* component, SMouseNotice& mouse) override;

    CUIEditor* editor;
};

// The editor's property window: the common properties of the shown control or window from
// "Edt-Std.win", those of its kind from "Edt-<tag>.win"; every edit goes straight into the
// live object.
class CUIInfoWindow : public CZylWindow {
public:
    CUIInfoWindow();

    virtual void setObject(CZylUIObject* shown);
    virtual void refresh();
    virtual void refreshWidgetList();

    int eventNotice(CComponent* component, std::uint32_t event, std::intptr_t data) override;
    // Ignored while a page is being loaded.
    void setPosition(int newX, int newY) override;

    std::uint8_t loading = 0;
    char shownKind[5] = {};
    SafePtr<CComponent> object;  // the shown object's component

    CZylUIObject* shownObject() const;

private:
    void loadPages(const char* kind);
    void applyField(std::uint32_t field, std::uint32_t event, std::intptr_t data);
};

class CEditorTask : public CDeferredTask {
public:
    enum Kind : int { kDone = 0, kOpenWindow = 1, kInsertControl = 2, kDeleteComponent = 3 };

    CEditorTask(CUIEditor* owner, int taskKind);
    bool run() override;

    CUIEditor* editor;
    int kind;
    SafePtr<CComponent> component;  // kind 3
    char fileName[64] = {};         // kind 1; empty for a new window
    std::uint32_t controlTag = 0;   // kind 2
};

class CUIEditor : public CZylWindow {
public:
    CUIEditor();
    ~CUIEditor() override;
    CUIEditor(const CUIEditor&) = delete;
    CUIEditor& operator=(const CUIEditor&) = delete;

    virtual void refreshWindowList();
    virtual void newWindow();
    virtual void openLoadDialog();
    virtual void save(bool saveAs);
    // The control of the tag in the parent (the desktop for null), with the editing behaviour
    // when a window is edited; null for a tag no control has.
    virtual CComponent* createControl(CContainer* parent, std::uint32_t tag);
    virtual void insertControl(std::uint32_t tag);
    virtual void attachEditing(CComponent* component);
    virtual void editWindowById(std::uint32_t windowId);
    virtual void editWindow(CWinder* window);
    virtual void deleteLater(CComponent* component);
    virtual void select(CComponent* component, bool show, bool front);

    int eventNotice(CComponent* component, std::uint32_t event, std::intptr_t data) override;
    void childCreated(CZylUIObject* child) override;
    void idle() override;

    // Puts a task on the deferred-task queue (run at once when there is no queue).
    void queue(CEditorTask* task);

    std::uint8_t testMode = 0;
    std::uint8_t paletteShown = 1;
    int fullWidth = 0, fullHeight = 0;
    int collapsedWidth = 0, collapsedHeight = 48;
    SafePtr<CWinder> editedWindow;
    SafePtr<CUIInfoWindow> infoWindow;
    CUIEditorWindowAttachment* windowAttachment = nullptr;
    CUIEditorAttachment* editingAttachment = nullptr;
    CUIDragNewAttachment* paletteAttachment = nullptr;
    SafePtr<COpenFile> loadDialog;
    SafePtr<CSaveFile> saveDialog;

    // The first editor made; cleared when it goes.
    static CUIEditor* instance;

private:
    void walkAttaching(CContainer* container, bool add);
};

// Shows the editor and brings it forward, making it when there is none.
CUIEditor* showUIEditor();
