// Components read from window templates: tagged text files under "UI\Templates" that list a
// window's settings and, nested inside, each control with its own. `CZylUIObject` reads the
// tags every component shares; `CZylStreamContainer` also makes the children its tags name;
// `CZylWindow` is a window on the desktop made from a template.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/base/streamable.h"
#include "core/input/controls.h"
#include "core/object/eventhdl.h"
#include "support/safeptr.h"
#include "support/stringsb.h"
#include "ui/toolkit/component.h"
#include "ui/toolkit/labels.h"
#include "ui/toolkit/pbgbuttons.h"
#include "ui/toolkit/winder.h"

class CStream;
class CZylStreamContainer;

// Also the target of its key bindings.
class CZylUIObject : public CStreamableObject, public CEventHandler {
public:
    explicit CZylUIObject(CComponent& self) : self_(self) {}
    // The key bindings go with the object, and out of the window that kept them.
    ~CZylUIObject() override;

    // 'ID  ', 'back', 'bind', 'enab', 'file', 'font', 'loc ', 'psiz', 'show', 'size', 'text',
    // 'widg'; others go to the base.
    int handleTag(const char* tagText, CStream& stream) override;
    // A component left without a font takes the font table's default.
    void readFinished() override;
    // The tags handleTag reads, as it reads them back.
    void writeBody(CStream& stream) override;
    // Applies the template's tags to this object; a template that does not open changes
    // nothing, nor does one already being read further out (a template naming itself).
    virtual void loadTemplate(const char* name);
    // The tag under which a container writes the object as its child.
    virtual std::uint32_t typeTag() const { return makeTag("gobj"); }
    // The group of a radio button; null for every other object.
    virtual const void* radioGroupOf() const { return nullptr; }
    // The UI object of the component with that id in this one's tree; null when there is
    // none or it is a plain component.
    CComponent& uiComponent() const { return self_; }

    // Makes the object's key-binding group (priority 1, this object the target) once and binds
    // its keys; registering hands it to the enclosing window, whose focus then makes it live.
    void createControlManager(bool registerIt);
    // Binds the object's keys in its control manager.
    virtual void bindKeys() {}
    // The nearest enclosing stream container keeps the manager.
    virtual void addControlManager(CControlManager* manager);
    // A manager the container kept goes (its object is going).
    virtual void removeControlManager(CControlManager*) {}
    // The enclosing container's bindings and this object's own become live, or stop.
    virtual void activateControls();
    virtual void deactivateControls();
    // The stream container around the component; null when there is none below the desktop.
    CZylStreamContainer* enclosingStreamContainer() const;

    CControlManager* controlManager = nullptr;  // owned

    // Templates naming other templates stop at this depth.
    static constexpr std::size_t kMaxTemplateDepth = 8;

protected:
    // Whether writeBody writes the component's text as 'text'.
    virtual bool writesText() const { return true; }

private:
    CComponent& self_;
    // The container that keeps this object's manager, while both live.
    CZylStreamContainer* keeper_ = nullptr;
    SafePtr<CComponent> keeperComponent_;
};

// The component whose template is being read; null outside loadTemplate.
extern CComponent* currentTemplateObject;

// An id line: four or more characters give the tag of the first four, fewer a decimal number.
std::uint32_t idFromLine(const char* line);

// The classes templates make by their tags. A creator makes the object in the container from
// the stream, which holds its body; null when it made none. Registering a tag again replaces
// its creator (null removes it); the previous one is answered so that it can be put back.
using UIObjectCreator = CZylUIObject* (*)(CStream& stream, CContainer* container);
UIObjectCreator registerUIObjectClass(std::uint32_t tag, UIObjectCreator creator);
UIObjectCreator findUIObjectClass(std::uint32_t tag);

class CZylStreamContainer : public CZylUIObject {
public:
    // Names longer than this are not kept: saving must never go to another file than the one read.
    static constexpr std::size_t kTemplateNameSize = 64;

    CZylStreamContainer(CComponent& self, CContainer* children) : CZylUIObject(self), childContainer(children) {}

    // Makes the child whose class the tag names (its body follows in the stream); 'grpb' ends
    // the container's radio group. Tags of no class go to the UI object.
    int handleTag(const char* tagText, CStream& stream) override;
    // Own tags, then the children.
    void writeBody(CStream& stream) override;
    void loadTemplate(const char* name) override { loadTemplateNamed(name, true); }
    void loadTemplateNamed(const char* name, bool remember);
    virtual void childCreated(CZylUIObject*) {}
    virtual void writeOwnTags(CStream& stream) { CZylUIObject::writeBody(stream); }
    // Every child that is a UI object, last to first, so that reading them back (each in
    // front of the ones before) gives the same order; a 'grpb' line between radio buttons of
    // different groups.
    virtual void writeChildren(CStream& stream);
    // Writes the object to its template in "UI\Templates"; nothing without a name.
    virtual void saveTemplate();

    const char* getTemplateName() const { return templateName; }
    // A name that does not fit leaves none.
    void setTemplateName(const char* name);

    CContainer* childContainer;

    // Children nested deeper than this in one template are skipped: each level holds the
    // reader's frames on the stack.
    static constexpr int kMaxNesting = 32;
    // The levels of children being read.
    static int nestingDepth();
    // One level deeper while it lives.
    struct SNesting {
        SNesting();
        ~SNesting();
        SNesting(const SNesting&) = delete;
        SNesting& operator=(const SNesting&) = delete;
    };

private:
    char templateName[kTemplateNameSize] = {};
};

// The text a component keeps for setText and getText.
class CComponentText {
public:
    void set(const char* text) { value_ = text ? text : ""; }
    // Cut to the buffer; answers the buffer.
    const char* get(char* buffer, std::size_t size) const;
    const char* text() const { return value_.c_str(); }

private:
    std::string value_;
};

// The label tags of labels and marquees: 'file' (the label's text file, whose name it keeps),
// 'just' and 'wrap'; 0 for any other tag.
int readLabelTag(CLabel& label, const char* tagText, CStream& stream);
// 'just', 'wrap', then 'file' when the text came from a file.
void writeLabelTags(const CLabel& label, const StringSB& textFileName, CStream& stream);
// The text's width in the component's font, or the drawing font's without one.
int uiTextWidth(const CComponent& component, const char* text);

// A label read from templates: the text wraps at its width when 'wrap' is set; a text read
// from a file is saved as the file's name.
class CZylLabel : public CLabel, public CZylUIObject {
public:
    explicit CZylLabel(CContainer* parent);
    CZylLabel(CStream& stream, CContainer* parent);
    std::uint32_t typeTag() const override { return makeTag("labl"); }
    // 'file', 'just' and 'wrap'; others as the UI object's.
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    // Remembers the name, so that saving writes the name and not the text.
    void loadTextFile(const char* fileName) override;

    StringSB textFileName;

protected:
    bool writesText() const override { return textFileName.isEmpty(); }
};

// A push button: a click on it reports `actn`. Enter and Escape reach it through the key
// bindings its window keeps live while it has the focus, never from elsewhere on the desktop.
class CZylButton : public CPBGButton, public CZylUIObject {
public:
    explicit CZylButton(CContainer* parent);
    CZylButton(CStream& stream, CContainer* parent);
    std::uint32_t typeTag() const override { return makeTag("butn"); }
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    // Keys on the desktop are meant for the window that has them, which presses its button.
    void keyNotice(SKeyNotice&) override {}
    // Return and keypad Enter to enterKey, Escape to escapeKey.
    void bindKeys() override;
    // 'actn' when the button answers the key; otherwise the key goes on to other bindings.
    virtual void enterKey();
    virtual void escapeKey();
};

// A picture by file name: a ".PBG" set shows one of its frames, any other file one bitmap.
class CZylPicture : public CPicture, public CZylUIObject {
public:
    explicit CZylPicture(CContainer* parent);
    CZylPicture(CStream& stream, CContainer* parent);
    std::uint32_t typeTag() const override { return makeTag("pict"); }
    // 'pfil' or 'back' name the file, 'fram' the frame of a set; 'pres' is read and ignored.
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    // Loads the file; an empty name or a file that does not open keeps the theme's picture.
    void setPictureFile(const char* name);

    char pictureFile[64] = {};
};

// Where windows keep their placement: the settings file's integer keys, which the program's
// settings provide. None (the default) keeps nothing.
class CWindowPlaceStore {
public:
    virtual ~CWindowPlaceStore() = default;
    virtual void readInt(const char* section, const char* key, int* value) = 0;
    virtual void writeInt(const char* section, const char* key, const int* value) = 0;
};
CWindowPlaceStore* setWindowPlaceStore(CWindowPlaceStore* store);

// A window of the program: the chrome of `CWinder` (theme widget "Window", or the one a
// 'widg' names) laid out by a template whose controls go into the client area. A window the
// user moved (or resized) keeps its place under "Windows" in the settings when it goes (or
// when the program ends), and the next window with its id opens there. Its key bindings, the
// close key and those of its controls, are live exactly while the focus is inside it.
class CZylWindow : public CWinder, public CZylStreamContainer {
public:
    // Without a template: windows built by code.
    CZylWindow();
    // Reads the template (none for a null name) and places the window on the desktop.
    explicit CZylWindow(const char* templateName);
    // A window inside a template ('fwin'): its body follows in the stream.
    explicit CZylWindow(CStream& stream);
    ~CZylWindow() override;

    std::uint32_t typeTag() const override { return makeTag("fwin"); }
    // The window tags; others as the stream container's.
    int handleTag(const char* tagText, CStream& stream) override;
    // The default font when none was read, then the placement.
    void readFinished() override;
    void writeOwnTags(CStream& stream) override;
    // The client area's children.
    void writeChildren(CStream& stream) override;
    // The close key closes the window.
    void bindKeys() override;
    void addControlManager(CControlManager* manager) override;
    void removeControlManager(CControlManager* manager) override;
    void activateControls() override;
    void deactivateControls() override;
    // Follows the focus into and out of the window.
    int eventNotice(CComponent* source, std::uint32_t event, std::intptr_t data) override;
    // The user's moves and resizes mark the placement as changed; placing and drawing do not.
    void setPosition(int newX, int newY) override;
    void setSize(int newWidth, int newHeight) override;

    // Places (and, resizable, sizes) the window from its stored keys, else by its placement
    // modes, shifted off any window with its id at the very same place. A name replaces the
    // first part of the keys.
    virtual void restorePlacement(const char* name = nullptr);
    // With the close box shown: hides the window (close mode 1) or deletes it (2).
    virtual void close();
    // Writes the place the user gave it, once it was moved.
    void savePlacement();
    // The program ends: the place is kept while the settings can still take it.
    virtual void programEnding() { savePlacement(); }

    std::int32_t horizontalPlacement = 0, xOffset = 0, verticalPlacement = 0, yOffset = 0;
    StringSB placementName{"Window"};
    std::uint8_t noSave = 0;
    std::uint8_t applyingPlacement = 0;
    std::uint8_t uniqueId = 0;
    std::uint8_t placementChanged = 0;
    std::uint8_t placementFromSettings = 0;
    // The key-binding groups of the window's controls; each control owns its own.
    CControlManagerList controlManagers;

private:
    void setUpWindow();
    void takeFocusIfShown();
    bool controlsActive_ = false;
};

// Tells every window of the desktop that the program ends.
void notifyProgramEnd();
