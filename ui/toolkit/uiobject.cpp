/*
 * Reads, creates and saves the objects of UI templates, which are streams of four-character tags
 * each followed by its values. A constructor that takes a stream sets defaults and then calls
 * readFrom, and the handleTag chain runs from the most derived class down to CZylUIObject, with
 * containers creating a child when a tag names a registered class. The writeBody methods write the
 * same tags back, so the two sides must agree on the type and order of values. Key bindings follow
 * a second path: an object hands its control manager to the nearest enclosing stream container,
 * and a window switches the managers on and off with the focus. Windows also restore their place
 * from a settings store once their tags are read, and save it when destroyed.
 */
#include "ui/toolkit/uiobject.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "core/base/stream.h"
#include "core/input/keys.h"
#include "engine/bitfont.h"
#include "engine/framebuffer.h"
#include "engine/packedbitmap.h"
#include "engine/text2d.h"
#include "support/filelookup.h"
#include "support/stringsb.h"
#include "support/translate.h"
#include "ui/toolkit/dllview.h"
#include "ui/toolkit/fonttable.h"
#include "ui/toolkit/imagecanvas.h"
#include "ui/toolkit/latloncanvas.h"
#include "ui/toolkit/menubar.h"
#include "ui/toolkit/tablelist.h"
#include "ui/toolkit/textfields.h"
#include "ui/toolkit/zylcontrols.h"

// Set by loadTemplate for the time of one read and put back afterwards, so after a nested template
// it points to the outer object again.
CComponent* currentTemplateObject = nullptr;

namespace {

// The templates being read, outermost first: a template naming one of them again is not read.
std::vector<std::string>& templatesOpen() {
    // Shared by all objects, since the template that names another one belongs to a different
    // object. loadTemplate pushes and pops the names in strict pairs.
    static std::vector<std::string> names;
    return names;
}

// Compares without regard to case, and needs both names to end together: "Main" and "main.t" agree
// for four characters, but b still has '.', so they differ. The casts matter because tolower is
// undefined for negative char values.
bool sameName(const std::string& a, const char* b) {
    std::size_t i = 0;
    for (; i < a.size() && b[i]; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return i == a.size() && !b[i];
}

// A null name becomes an empty one and a longer name is cut to 63 characters. strncpy leaves no
// terminator when the source fills the space, hence the explicit last byte.
void copyName(char (&to)[64], const char* from) {
    std::strncpy(to, from ? from : "", sizeof to - 1);
    to[sizeof to - 1] = 0;
}

}  // namespace

// The length alone decides: "42" gives the number 42, while "1000" has four characters and becomes
// a tag. A short line without digits gives 0. The line must not be null.
std::uint32_t idFromLine(const char* line) {
    if (std::strlen(line) >= 4) return makeTag(line);
    return static_cast<std::uint32_t>(std::strtol(line, nullptr, 10));
}

// ---- UI object ----

int CZylUIObject::handleTag(const char* tagText, CStream& stream) {
    StringSB text;
    std::int32_t a = 0, b = 0;
    switch (makeTag(tagText)) {
        case makeTag("ID  "):
            stream.readString(text);
            self_.setId(idFromLine(text.text()));
            return kHandled;
        // The string is read and dropped, to bring the stream to the next tag. CZylPicture handles
        // this tag itself before it can get here.
        case makeTag("back"):
            stream.readString(text);
            return kHandled;
        case makeTag("psiz"):
            stream.readString(text);
            self_.setSizeFromArtwork(text.text());
            return kHandled;
        // The anchors are a set of unsigned bits stored as a signed number; writeBody makes the
        // opposite cast.
        case makeTag("bind"):
            stream.readLong(a);
            self_.setAnchors(static_cast<std::uint32_t>(a));
            return kHandled;
        case makeTag("enab"):
            stream.readInt(a);
            self_.setEnabled(a != 0);
            return kHandled;
        // The named template is read here, in the middle of the current one, so tags that follow
        // this line are applied after those of the inner file.
        case makeTag("file"):
            stream.readString(text);
            loadTemplate(text.text());
            return kHandled;
        case makeTag("font"):
            self_.setFont(findUIFontByTag(stream.readCode()));
            return kHandled;
        case makeTag("loc "):
            stream.readInt(a);
            stream.readInt(b);
            self_.setPosition(a, b);
            return kHandled;
        case makeTag("show"):
            stream.readInt(a);
            self_.setVisible(a != 0);
            return kHandled;
        case makeTag("size"):
            stream.readInt(a);
            stream.readInt(b);
            self_.setSize(a, b);
            return kHandled;
        case makeTag("text"):
            stream.readString(text);
            self_.setText(translateText(text.text()));
            return kHandled;
        case makeTag("widg"): {
            stream.readString(text);
            // The code follows the name in the stream, so both are read before the theme is
            // applied, in the order writeBody writes them.
            const std::uint32_t themeId = stream.readCode();
            self_.applyTheme(text.text(), themeId);
            return kHandled;
        }
        default:
            return CStreamableObject::handleTag(tagText, stream);
    }
}

// Reads a template into this object. If A names B and B names A again, the second A is found among
// the open names and skipped, so the reading ends. The depth limit stops long chains of different
// names as well.
void CZylUIObject::loadTemplate(const char* name) {
    auto& open = templatesOpen();
    if (!name || !*name || open.size() >= kMaxTemplateDepth) return;
    for (const std::string& outer : open)
        if (sameName(outer, name)) return;
    CComponent* const previous = currentTemplateObject;
    currentTemplateObject = &self_;
    open.emplace_back(name);
    {
        CPodFileStream stream("UI\\Templates", name, "rt", nullptr, CStream::kTextMode);
        // A file that does not open leaves the object as it was, without a report to the caller.
        // The enclosing block closes the stream before the name is taken off the list.
        if (stream.isOpen()) readFrom(stream, 1);
    }
    open.pop_back();
    currentTemplateObject = previous;
}

// The container's list is cleared of the manager before the manager is deleted, so it does not
// keep a pointer to freed memory. keeper_ is used only when keeperComponent_ is set;
// addControlManager sets the two together.
CZylUIObject::~CZylUIObject() {
    if (!controlManager) return;
    if (keeperComponent_) keeper_->removeControlManager(controlManager);
    delete controlManager;  // detaches itself
    controlManager = nullptr;
}

// A second call keeps the existing manager and binds again. Buttons pass true so that their
// container switches the manager; a window passes false because it holds and switches its own
// directly.
void CZylUIObject::createControlManager(bool registerIt) {
    if (!controlManager) controlManager = new CControlManager(1);
    controlManager->setTarget(this);
    bindKeys();
    if (registerIt) addControlManager(controlManager);
}

// Climbs from the parent and returns the nearest stream container, or null once the desktop or the
// top is reached. A container that is its own parent ends the climb too, as the loop would not
// finish otherwise.
CZylStreamContainer* CZylUIObject::enclosingStreamContainer() const {
    for (CContainer* up = self_.parent; up && static_cast<CComponent*>(up) != desktop;) {
        if (auto* container = dynamic_cast<CZylStreamContainer*>(static_cast<CComponent*>(up))) return container;
        CContainer* const next = up->parent;
        if (next == up) break;
        up = next;
    }
    return nullptr;
}

// Without an enclosing container nothing is registered. The container is remembered for the
// object's own manager alone, because that is the one the destructor has to withdraw.
void CZylUIObject::addControlManager(CControlManager* manager) {
    CZylStreamContainer* container = enclosingStreamContainer();
    if (!container) return;
    container->addControlManager(manager);
    if (manager == controlManager) {
        keeper_ = container;
        keeperComponent_ = &container->uiComponent();
    }
}

void CZylUIObject::activateControls() {
    if (CZylStreamContainer* container = enclosingStreamContainer()) container->activateControls();
    if (controlManager) controlManager->setActive(this);
}

void CZylUIObject::deactivateControls() {
    if (CZylStreamContainer* container = enclosingStreamContainer()) container->deactivateControls();
    if (controlManager) controlManager->setActive(nullptr);
}

void CZylUIObject::readFinished() {
    // A font set by a "font" tag or by the constructor is kept; the default fills in only when
    // there is none.
    if (!self_.getFont()) self_.setFont(defaultUIFont());
}

// Counterpart of handleTag: a change to the type, number or order of a tag's values has to be made
// in both.
void CZylUIObject::writeBody(CStream& stream) {
    char code[5];
    stream.writeTag("ID  ", nullptr);
    // Numbers below 1000 as their decimal text; a negative one only while that text is short
    // enough to read back as a number (four characters read as a tag).
    const auto signedId = static_cast<std::int32_t>(self_.id);
    // For example, -99 is written as "-99", three characters that idFromLine reads as a number.
    // -100 and 1000 would take four, so they are written as codes instead. Three characters and
    // the terminator also fit the buffer.
    if (signedId < 1000 && signedId > -100) {
        std::snprintf(code, sizeof code, "%d", static_cast<int>(signedId));
        stream.writeLine(code);
    } else {
        tagToString(self_.id, code);
        stream.writeCode(code);
    }
    stream.writeTag("bind", nullptr);
    stream.writeLong(static_cast<std::int32_t>(self_.getAnchors()));
    std::uint32_t themeId = 0;
    const char* widget = self_.getTheme(&themeId);
    stream.writeTag("widg", nullptr);
    // An object without a theme still writes an empty line and a code made from 0, because the
    // "widg" handler reads two values in either case.
    stream.writeLine(widget ? widget : "");
    tagToString(widget ? themeId : 0, code);
    stream.writeCode(code);
    char text[CStream::kLineBufferSize] = {};
    // The buffer starts zeroed, so a class whose writesText() is false leaves it empty and no
    // "text" tag is written.
    if (writesText()) self_.getText(text, sizeof text);
    if (*text) {
        stream.writeTag("text", nullptr);
        stream.writeLine(text);
    }
    stream.writeTag("loc ", nullptr);
    stream.writeInt(self_.x);
    stream.writeInt(self_.y);
    stream.writeTag("size", nullptr);
    stream.writeInt(self_.width);
    stream.writeInt(self_.height);
    // Written after "size", so on reading the named artwork size is applied after the plain
    // numbers.
    if (const char* sizeName = self_.sizeNameForCurrentSize()) {
        stream.writeTag("psiz", nullptr);
        stream.writeLine(sizeName);
    }
    stream.writeTag("enab", nullptr);
    stream.writeInt(self_.isEnabled() ? 1 : 0);
    stream.writeTag("show", nullptr);
    stream.writeInt(self_.isVisible() ? 1 : 0);
    stream.writeTag("font", nullptr);
    stream.writeCode(uiFontTag(self_.getFont(), code));
}

// ---- the classes templates make ----

namespace {

// The constructor reads the object's tags from the stream before it returns, so the pointer is to
// a finished object. A failed allocation gives null, which the caller tests.
template <class T>
CZylUIObject* makeUIObject(CStream& stream, CContainer* container) {
    return new (std::nothrow) T(stream, container);
}

// The container is ignored: the window's constructor adds it with a null parent instead.
CZylUIObject* makeTemplateWindow(CStream& stream, CContainer*) { return new (std::nothrow) CZylWindow(stream); }

// Built on the first call, so a class may be registered even during the start-up of other static
// objects. Lookups take the first match, and registerUIObjectClass keeps a tag from being entered
// twice.
std::vector<std::pair<std::uint32_t, UIObjectCreator>>& uiObjectClasses() {
    static std::vector<std::pair<std::uint32_t, UIObjectCreator>> classes{
        {makeTag("labl"), &makeUIObject<CZylLabel>},
        {makeTag("butn"), &makeUIObject<CZylButton>},
        {makeTag("chkb"), &makeUIObject<CZylCheckbox>},
        {makeTag("radb"), &makeUIObject<CZylRadioButton>},
        {makeTag("marq"), &makeUIObject<CZylMarquee>},
        {makeTag("hmrq"), &makeUIObject<CZylHorizMarquee>},
        {makeTag("line"), &makeUIObject<CZylLine>},
        {makeTag("boxx"), &makeUIObject<CZylBox>},
        {makeTag("pict"), &makeUIObject<CZylPicture>},
        {makeTag("scrb"), &makeUIObject<CZylScrollBar>},
        {makeTag("gaug"), &makeUIObject<CZylPBGGauge>},
        {makeTag("prog"), &makeUIObject<CZylProgressIndicator>},
        {makeTag("popu"), &makeUIObject<CZylPopupMenu>},
        {makeTag("mbar"), &makeUIObject<CZylMenuBar>},
        {makeTag("slid"), &makeUIObject<CZylSlider>},
        {makeTag("scra"), &makeUIObject<CZylScrollArea>},
        {makeTag("grbx"), &makeUIObject<CZylGroupBox>},
        {makeTag("list"), &makeUIObject<CZylList>},
        {makeTag("grph"), &makeUIObject<CZylGraph>},
        {makeTag("tabs"), &makeUIObject<CZylTabControl>},
        {makeTag("edit"), &makeUIObject<CZylTextField>},
        {makeTag("txta"), &makeUIObject<CZylTextArea>},
        {makeTag("canv"), &makeUIObject<CUIImageCanvas>},
        {makeTag("llcv"), &makeUIObject<CUILatLonCanvas>},
        {makeTag("modl"), &makeUIObject<CZylModelPreview>},
        {makeTag("dllv"), &makeUIObject<CZylDLLView>},
        {makeTag("fwin"), &makeTemplateWindow},
    };
    return classes;
}

}  // namespace

// Adds, replaces or, with a null creator, removes a class. The former creator is returned, so a
// caller can put it back with a second call; null means the tag was free.
UIObjectCreator registerUIObjectClass(std::uint32_t tag, UIObjectCreator creator) {
    auto& classes = uiObjectClasses();
    for (auto it = classes.begin(); it != classes.end(); ++it) {
        if (it->first != tag) continue;
        const UIObjectCreator previous = it->second;
        if (creator)
            it->second = creator;
        else
            classes.erase(it);
        // Leaving the loop here is required after the erase, which makes the iterator invalid.
        return previous;
    }
    if (creator) classes.emplace_back(tag, creator);
    return nullptr;
}

UIObjectCreator findUIObjectClass(std::uint32_t tag) {
    for (const auto& [classTag, creator] : uiObjectClasses())
        if (classTag == tag) return creator;
    return nullptr;
}

// ---- stream container ----

void CZylStreamContainer::setTemplateName(const char* name) {
    // A name that does not fit is dropped whole, since a shortened one would name another file.
    // saveTemplate then has no name and writes nothing.
    if (name && std::strlen(name) >= sizeof templateName) name = nullptr;
    copyName(templateName, name);
}

// The container's own tags come first, so on reading they are applied before the first child is
// created.
void CZylStreamContainer::writeBody(CStream& stream) {
    writeOwnTags(stream);
    writeChildren(stream);
}

// Writes the children from the last in the list to the first, each as its class tag followed by
// its own tags. Children that are not CZylUIObject are left out.
void CZylStreamContainer::writeChildren(CStream& stream) {
    if (!childContainer) return;
    const void* lastGroup = nullptr;
    bool radioWritten = false;
    int position = 0;
    char tag[5];
    for (CComponent* child = childContainer->lastChild(position); child;
         child = childContainer->previousChild(position)) {
        auto* object = dynamic_cast<CZylUIObject*>(child);
        // The comparison with this keeps a container that turns up in its own child list from
        // writing itself without end.
        if (!object || object == this) continue;
        const std::uint32_t type = object->typeTag();
        if (type == makeTag("radb")) {
            // A "grpb" goes between two radio buttons of different groups, and handleTag ends the
            // group there. For groups A, A, B it is written once, before the first B; none
            // precedes the first radio button. Other controls in between do not affect the
            // comparison.
            if (radioWritten && object->radioGroupOf() != lastGroup) stream.writeTag("grpb", nullptr);
            lastGroup = object->radioGroupOf();
            radioWritten = true;
        }
        tagToString(type, tag);
        stream.writeTag(tag, nullptr);
        object->writeTo(stream, nullptr, nullptr);
    }
}

void CZylStreamContainer::saveTemplate() {
    if (!*templateName) return;
    CFileStream stream("UI\\Templates", templateName, "wt", nullptr, 1, CStream::kTextMode);
    if (stream.isOpen()) writeTo(stream, nullptr, nullptr);
}

void CZylStreamContainer::loadTemplateNamed(const char* name, bool remember) {
    if (!name || !*name) return;
    // The remembered name is the file saveTemplate writes to. It is set before the read, and a
    // name too long to remember is still passed to the load.
    if (remember) setTemplateName(name);
    // The qualified name calls the base version directly, without going through an override.
    CZylUIObject::loadTemplate(name);
}

int CZylStreamContainer::handleTag(const char* tagText, CStream& stream) {
    const std::uint32_t tag = makeTag(tagText);
    if (tag == makeTag("grpb")) {
        if (childContainer) childContainer->endRadioGroup();
        return kHandled;
    }
    // Class tags are looked up before the common tags, so a registered class takes precedence over
    // a CZylUIObject tag of the same name.
    const UIObjectCreator creator = findUIObjectClass(tag);
    // At the nesting limit a class tag is no longer used to create an object and goes to the base
    // handler like an ordinary tag.
    if (!creator || nestingDepth() >= kMaxNesting) return CZylUIObject::handleTag(tagText, stream);
    // The creator reads the child's whole body, nested children included, before it returns. The
    // count therefore stands for the depth of objects being read, and falls again when this scope
    // ends.
    SNesting deeper;
    if (CZylUIObject* child = creator(stream, childContainer)) childCreated(child);
    return kHandled;
}

namespace {
// One count for all containers, since each level of nesting is a different object and a member
// could not add them up.
int streamNestingDepth = 0;
}  // namespace

int CZylStreamContainer::nestingDepth() { return streamNestingDepth; }
CZylStreamContainer::SNesting::SNesting() { ++streamNestingDepth; }
CZylStreamContainer::SNesting::~SNesting() { --streamNestingDepth; }

// Copies as much as fits and terminates it: "Label" into a buffer of 4 gives "Lab". A null buffer
// or a size of 0 returns early, as size - 1 would otherwise wrap to a huge value.
const char* CComponentText::get(char* buffer, std::size_t size) const {
    if (!buffer || size == 0) return buffer;
    const std::size_t length = std::min(value_.size(), size - 1);
    std::memcpy(buffer, value_.data(), length);
    buffer[length] = 0;
    return buffer;
}

// ---- label ----

CZylLabel::CZylLabel(CContainer* parent) : CLabel("Label"), CZylUIObject(static_cast<CComponent&>(*this)) {
    addTo(parent, makeTag("?lbl"));
    align = 0x11;
    wrap = 0;
    setText("Label");
    // Measured in the label's own font; the drawing surface's font is left as it is.
    const CBitFont* own = getFont();
    setSize(uiTextWidth(*this, "Label"), own ? own->lineHeight : kGlyphRows);
    centerWindow(parent, this);
}

CZylLabel::CZylLabel(CStream& stream, CContainer* parent)
    : CLabel("Label"), CZylUIObject(static_cast<CComponent&>(*this)) {
    addTo(parent, makeTag("?lbl"));
    // Virtual calls made during this constructor stop at CZylLabel, so tags added by a class
    // derived from it would not reach that class from here.
    readFrom(stream, 1);
}

void CZylLabel::loadTextFile(const char* fileName) {
    // The name is kept because the label needs it again in writeBody; a null name is kept as an
    // empty one and no "file" tag is written.
    textFileName = fileName ? fileName : "";
    CLabel::loadTextFile(fileName);
}

void CZylLabel::writeBody(CStream& stream) {
    CZylUIObject::writeBody(stream);
    writeLabelTags(*this, textFileName, stream);
}

int CZylLabel::handleTag(const char* tagText, CStream& stream) {
    // The label's tags must be tried first: "file" means a text file here, and CZylUIObject would
    // load it as a template.
    if (readLabelTag(*this, tagText, stream)) return kHandled;
    return CZylUIObject::handleTag(tagText, stream);
}

// Returns 0 without having read anything from the stream, so the caller can still offer the tag to
// its base class.
int readLabelTag(CLabel& label, const char* tagText, CStream& stream) {
    std::int32_t value = 0;
    StringSB text;
    switch (makeTag(tagText)) {
        case makeTag("just"):
            stream.readInt(value);
            label.align = static_cast<std::uint32_t>(value);
            return 1;
        case makeTag("wrap"):
            stream.readInt(value);
            label.wrap = value != 0 ? 1 : 0;
            // The text is wrapped again at once, because the flag alone does not rearrange lines
            // already laid out.
            label.wrapText();
            return 1;
        case makeTag("file"):  // the label's text file, not a template
            stream.readString(text);
            label.loadTextFile(text.text());
            return 1;
        default:
            return 0;
    }
}

void writeLabelTags(const CLabel& label, const StringSB& textFileName, CStream& stream) {
    stream.writeTag("just", nullptr);
    stream.writeInt(static_cast<std::int32_t>(label.align));
    stream.writeTag("wrap", nullptr);
    stream.writeInt(label.wrap ? 1 : 0);
    // The file comes last, so that on reading its text is loaded with alignment and wrapping
    // already set.
    if (!textFileName.isEmpty()) {
        stream.writeTag("file", nullptr);
        stream.writeLine(textFileName.text());
    }
}

int uiTextWidth(const CComponent& component, const char* text) {
    const CBitFont* own = component.getFont();
    return own ? own->textWidth(text) : ::textWidth(text);
}

// ---- button ----

CZylButton::CZylButton(CContainer* parent) : CPBGButton("Button"), CZylUIObject(static_cast<CComponent&>(*this)) {
    addTo(parent, makeTag("?btn"));
    setLabelAlign(kButtonLabelCentreX | kButtonLabelCentreY);
    // Has to follow addTo: the manager is registered with the container found by climbing from the
    // parent.
    createControlManager(true);
    setText("Button");
    centerWindow(parent, this);
}

CZylButton::CZylButton(CStream& stream, CContainer* parent)
    : CPBGButton("Button"), CZylUIObject(static_cast<CComponent&>(*this)) {
    addTo(parent, makeTag("?btn"));
    setLabelAlign(kButtonLabelCentreX | kButtonLabelCentreY);
    createControlManager(true);
    readFrom(stream, 1);
}

namespace {

CZylButton* keyButton(CEventHandler* target) { return dynamic_cast<CZylButton*>(target); }

int buttonEnterKey(CEventHandler* target, SCallbackItem*, std::intptr_t) {
    // The action may delete the button, so after enterKey the pointer is not used again and the
    // result is a constant.
    if (CZylButton* button = keyButton(target)) button->enterKey();
    return 1;
}

int buttonEscapeKey(CEventHandler* target, SCallbackItem*, std::intptr_t) {
    if (CZylButton* button = keyButton(target)) button->escapeKey();
    return 1;
}

// The key is not this binding's: the control event manager offers it to the next one.
void passKeyOn() {
    if (controlEventManager)
        if (CControlEvent* event = controlEventManager->currentEvent()) event->handled = 0;
}

}  // namespace

// The keys are bound whatever the button's flags say. enterKey and escapeKey test the flags when a
// key arrives, so tags read later take effect without binding again.
void CZylButton::bindKeys() {
    if (!keyManager || !controlManager) return;
    controlManager->bind(makeTag("retn"), buttonEnterKey);
    controlManager->bind(makeTag("entr"), buttonEnterKey);
    controlManager->bind(makeTag("esc "), buttonEscapeKey);
}

// A button that is hidden, disabled or not meant for Enter gives the key back, so that another
// binding can act on it. Nothing may follow the notice that uses a member.
void CZylButton::enterKey() {
    if (enterActivates && isVisible() && isEnabled())
        notice(this, kNoticeAction, 0);  // may delete the button's window
    else
        passKeyOn();
}

void CZylButton::escapeKey() {
    if (escapeActivates && isVisible() && isEnabled())
        notice(this, kNoticeAction, 0);
    else
        passKeyOn();
}

void CZylButton::writeBody(CStream& stream) {
    CZylUIObject::writeBody(stream);
    stream.writeTag("ok  ", nullptr);
    stream.writeInt(enterActivates ? 1 : 0);
    stream.writeTag("canc", nullptr);
    stream.writeInt(escapeActivates ? 1 : 0);
    stream.writeTag("rrpt", nullptr);
    stream.writeInt(autoRepeat ? 1 : 0);
    stream.writeTag("rate", nullptr);
    stream.writeFloat(repeatInterval);
    stream.writeTag("lsiz", nullptr);
    stream.writeInt(labelSpaceX);
    stream.writeInt(labelSpaceY);
    stream.writeTag("bsiz", nullptr);
    stream.writeInt(artWidth);
    stream.writeInt(artHeight);
}

int CZylButton::handleTag(const char* tagText, CStream& stream) {
    std::int32_t a = 0, b = 0;
    float rate = 0;
    StringSB text;
    switch (makeTag(tagText)) {
        // Here the tag holds the size of the button's artwork; CZylWindow reads the same tag as
        // its border size, with a single number.
        case makeTag("bsiz"):
            stream.readInt(a);
            stream.readInt(b);
            setArtSize(a, b);
            return kHandled;
        case makeTag("lsiz"):
            stream.readInt(a);
            stream.readInt(b);
            setLabelSpace(a, b);
            return kHandled;
        case makeTag("canc"):
            stream.readInt(a);
            escapeActivates = a != 0 ? 1 : 0;
            return kHandled;
        case makeTag("ok  "):
            stream.readInt(a);
            setEnterActivates(a != 0);
            return kHandled;
        // This value and that of "stat" are read and dropped, to keep the stream at the next tag.
        case makeTag("pres"):
            stream.readInt(a);
            return kHandled;
        case makeTag("rrpt"):
            stream.readInt(a);
            setRepeat(a != 0);
            return kHandled;
        case makeTag("rate"):
            stream.readFloat(rate);
            // The present repeat flag is passed along, so that this tag changes the interval
            // without switching repetition on or off.
            setRepeat(rate, autoRepeat != 0);
            return kHandled;
        case makeTag("stat"):
            stream.readString(text);
            return kHandled;
        default:
            return CZylUIObject::handleTag(tagText, stream);
    }
}

// ---- picture ----

CZylPicture::CZylPicture(CContainer* parent) : CPicture("Picture"), CZylUIObject(static_cast<CComponent&>(*this)) {
    addTo(parent, makeTag("?pic"));
    centerWindow(parent, this);
}

CZylPicture::CZylPicture(CStream& stream, CContainer* parent)
    : CPicture("Picture"), CZylUIObject(static_cast<CComponent&>(*this)) {
    addTo(parent, makeTag("?pic"));
    readFrom(stream, 1);
}

int CZylPicture::handleTag(const char* tagText, CStream& stream) {
    StringSB name;
    std::int32_t value = 0;
    switch (makeTag(tagText)) {
        case makeTag("pfil"):
        case makeTag("back"):  // the picture's file, not the UI object's ignored 'back'
            stream.readString(name);
            setPictureFile(name.text());
            return kHandled;
        case makeTag("fram"):
            stream.readInt(value);
            setFrame(value);
            return kHandled;
        case makeTag("pres"):
            stream.readInt(value);
            return kHandled;
        default:
            return CZylUIObject::handleTag(tagText, stream);
    }
}

void CZylPicture::writeBody(CStream& stream) {
    CZylUIObject::writeBody(stream);
    // Without a file name there is no picture for a frame number to refer to, so neither tag is
    // written.
    if (!*pictureFile) return;
    stream.writeTag("back", nullptr);
    stream.writeLine(pictureFile);
    if (!frames || !frames->frames || !bitmap) return;
    // The frame number is the distance of the current bitmap from the start of the frame array: a
    // bitmap two entries in gives 2. Outside 0 to count - 1 no "fram" tag is written. It follows
    // "back", so that the file is loaded before the frame is chosen.
    const std::ptrdiff_t index = bitmap - frames->frames;
    if (index < 0 || index >= frames->count) return;
    stream.writeTag("fram", nullptr);
    stream.writeInt(static_cast<std::int32_t>(index));
}

// The name is stored even when the file cannot be opened, so writeBody still writes it back.
void CZylPicture::setPictureFile(const char* name) {
    copyName(pictureFile, name);
    // The loaders end the program on a file that does not open: a template or dialog naming a
    // missing picture keeps the theme's instead.
    std::FILE* file = *pictureFile ? openPodFileStream("art", pictureFile, "rb") : nullptr;
    if (!file) return;
    // Opened merely to learn whether it exists; it is closed again and load gets the name.
    closePodFileStream(file);
    load(pictureFile);
}

// ---- window ----

namespace {

// Null until setWindowPlaceStore is called; until then places are neither read nor written. The
// store is not deleted here, so it must outlive its use by the windows.
CWindowPlaceStore* placeStore = nullptr;

// The id a window has until an "ID  " tag or a call to setId gives it another.
constexpr std::uint32_t kUnplacedWindowId = makeTag("?win");

// The window's key, "WindowX_wthr" and its kind; false for a window without an id of its own
// or one whose id or name would not make a key of the settings file.
bool placementKey(const char* prefix, std::uint32_t windowId, char axis, char (&key)[96]) {
    // Windows without an id of their own would share one key and overwrite each other's place.
    if (windowId == 0 || windowId == kUnplacedWindowId) return false;
    char text[5];
    tagToString(windowId, text);
    // Refuses spaces, control characters and bytes beyond ASCII, along with the characters that
    // have a meaning in a settings file.
    auto fitsKey = [](unsigned char c) { return c > ' ' && c < 127 && c != '=' && c != '[' && c != ']' && c != ';'; };
    for (int i = 0; i < 4; ++i)
        if (!fitsKey(static_cast<unsigned char>(text[i]))) return false;
    for (const char* c = prefix; *c; ++c)
        if (!fitsKey(static_cast<unsigned char>(*c))) return false;
    const int length = std::snprintf(key, sizeof key, "%s%c_%s", prefix, axis, text);
    // snprintf returns the length the full text would have, so a length of 96 or more shows that
    // the key was cut. A cut key could match that of another window and is refused.
    return length > 0 && static_cast<std::size_t>(length) < sizeof key;
}

// The main menu bar's height while it shows along the top of the screen; 0 otherwise.
int shownMenuBarHeight() {
    if (!desktop) return 0;
    for (CComponent* child : desktop->children())
        if (dynamic_cast<CZylMenuBar*>(child) && child->isVisible()) return child->height;
    return 0;
}

int closeWindowKey(CEventHandler* target, SCallbackItem*, std::intptr_t) {
    // close may delete the window, so the pointer is not used afterwards.
    if (auto* window = dynamic_cast<CZylWindow*>(target)) window->close();
    return 1;
}

}  // namespace

// Returns the former store, so that a caller can put it back. Null switches the storing of places
// off.
CWindowPlaceStore* setWindowPlaceStore(CWindowPlaceStore* store) {
    CWindowPlaceStore* const previous = placeStore;
    placeStore = store;
    return previous;
}

void notifyProgramEnd() {
    if (!desktop) return;
    CComponentIter walker(&desktop->childList);
    while (CComponent* child = walker.getItem(true))
        if (auto* window = dynamic_cast<CZylWindow*>(child)) window->programEnding();
}

// The constructors share one order: defaults first, then the tags that override them, and the
// focus last, when visibility, enabled state and controls are settled.
CZylWindow::CZylWindow() : CZylStreamContainer(static_cast<CComponent&>(*this), static_cast<CContainer*>(this)) {
    setUpWindow();
    takeFocusIfShown();
}

CZylWindow::CZylWindow(const char* templateName)
    : CZylStreamContainer(static_cast<CComponent&>(*this), static_cast<CContainer*>(this)) {
    setUpWindow();
    if (templateName) loadTemplateNamed(templateName, true);
    takeFocusIfShown();
}

CZylWindow::CZylWindow(CStream& stream)
    : CZylStreamContainer(static_cast<CComponent&>(*this), static_cast<CContainer*>(this)) {
    setUpWindow();
    readFrom(stream, 1);
    takeFocusIfShown();
}

void CZylWindow::setUpWindow() {
    addTo(nullptr, kUnplacedWindowId);
    setBorderVisible(true);
    setMovable(true);
    setResizable(true);
    setTitleVisible(true);
    showCloseButton(true);
    showMinimizeButton(false);
    showZoomButton(false);
    setFont(defaultUIFont());
    autoDelete = 1;
    // Not registered with a container: activateControls and deactivateControls handle the window's
    // own manager apart from the list.
    createControlManager(false);
}

void CZylWindow::takeFocusIfShown() {
    // A window that its template hides or disables leaves the focus and the other windows'
    // bindings alone; its own are switched on by a later focus notice.
    if (!desktop || !isEnabled() || !isVisible()) return;
    // Making a container drops the focus without a word to its holder: the bindings of the
    // window that had it stop here.
    for (CComponent* child : desktop->children())
        if (auto* window = dynamic_cast<CZylWindow*>(child); window && window != this && window->controlsActive_)
            window->deactivateControls();
    desktop->focusOnClick(this, false);
    focusGained();
    activateControls();
}

CZylWindow::~CZylWindow() {
    // Comes first, while position, size, id and settings are still those of a complete window.
    savePlacement();
    deactivateControls();
    // The controls go before the window's own parts; each takes its bindings out of the list.
    while (CComponent* child = clientArea.childList.last()) {
        // The loop ends only if the list gets shorter on each pass. A child that names another
        // parent cannot be relied on to leave this list when deleted, so it is taken out by hand.
        if (static_cast<CComponent*>(child->parent) != static_cast<CComponent*>(&clientArea))
            clientArea.childList.remove(child);
        delete child;
    }
    controlManagers.removeAll();
}

int CZylWindow::handleTag(const char* tagText, CStream& stream) {
    std::int32_t value = 0, second = 0;
    switch (makeTag(tagText)) {
        case makeTag("bord"):
            stream.readInt(value);
            setBorderVisible(value != 0);
            return kHandled;
        case makeTag("bsiz"):
            stream.readInt(value);
            computeBorders(std::clamp(value, 0, 255));
            return kHandled;
        case makeTag("clos"):
            stream.readInt(value);
            showCloseButton(value != 0);
            return kHandled;
        // Four numbers: horizontal mode, x offset, vertical mode, y offset. They are only stored
        // here; restorePlacement applies them after reading, so their order relative to the size
        // tags does not matter.
        case makeTag("ipos"): {
            std::int32_t v[4] = {};
            for (std::int32_t& one : v) stream.readInt(one);
            horizontalPlacement = v[0];
            xOffset = std::clamp(v[1], -kMaxExtent, kMaxExtent);
            verticalPlacement = v[2];
            yOffset = std::clamp(v[3], -kMaxExtent, kMaxExtent);
            return kHandled;
        }
        case makeTag("layr"):
            stream.readInt(value);
            setLayer(value);
            return kHandled;
        case makeTag("mini"):
            stream.readInt(value);
            showMinimizeButton(value != 0);
            return kHandled;
        case makeTag("move"):
            stream.readInt(value);
            setMovable(value != 0);
            return kHandled;
        case makeTag("rsiz"):
            stream.readInt(value);
            setResizable(value != 0);
            return kHandled;
        case makeTag("save"):
            stream.readInt(value);
            // The tag says whether to save, the field the opposite: "save" 0 sets noSave to 1, and
            // writeOwnTags turns it round again.
            noSave = value == 0 ? 1 : 0;
            return kHandled;
        case makeTag("titl"):
            stream.readInt(value);
            setTitleVisible(value != 0);
            return kHandled;
        case makeTag("trns"):
            stream.readInt(value);
            setTransparent(value != 0);
            return kHandled;
        case makeTag("wsiz"):
            stream.readInt(value);
            stream.readInt(second);
            setClientSize(std::clamp(value, 0, kMaxExtent), std::clamp(second, 0, kMaxExtent));
            return kHandled;
        case makeTag("zoom"):
            stream.readInt(value);
            showZoomButton(value != 0);
            return kHandled;
        default:
            return CZylStreamContainer::handleTag(tagText, stream);
    }
}

void CZylWindow::readFinished() {
    CZylStreamContainer::readFinished();
    // Placement needs the id, size, title and "ipos" values, so it waits until the tags are read.
    // Null keeps the placement name already set.
    restorePlacement(nullptr);
}

void CZylWindow::writeOwnTags(CStream& stream) {
    CZylStreamContainer::writeOwnTags(stream);
    stream.writeTag("wsiz", nullptr);
    stream.writeInt(clientArea.width);
    stream.writeInt(clientArea.height);
    stream.writeTag("ipos", nullptr);
    for (const int value : {horizontalPlacement, xOffset, verticalPlacement, yOffset}) stream.writeInt(value);
    // Tags that carry one whole number. A new entry needs a matching case in handleTag.
    const std::pair<const char*, int> tags[] = {
        {"clos", isCloseButtonShown()}, {"mini", isMinimizeButtonShown()}, {"zoom", isZoomButtonShown()},
        {"titl", isTitleVisible()},     {"rsiz", isResizable()},            {"bord", isBorderVisible()},
        {"bsiz", getBorderSize()},      {"move", isMovable()},              {"layr", layer},
        {"trns", isTransparent()},      {"save", noSave ? 0 : 1},
    };
    for (const auto& [tag, value] : tags) {
        stream.writeTag(tag, nullptr);
        stream.writeInt(value);
    }
}

void CZylWindow::writeChildren(CStream& stream) {
    // The constructor gave the window itself as child container, but the controls to be written
    // are in its client area. The pointer is switched for this call and then put back.
    CContainer* const own = childContainer;
    childContainer = &clientArea;
    CZylStreamContainer::writeChildren(stream);
    childContainer = own;
}

void CZylWindow::bindKeys() {
    if (controlManager) controlManager->bind(kNoticeClose, closeWindowKey);
}

void CZylWindow::addControlManager(CControlManager* manager) {
    // The list counts from 1 and findIndex gives 0 for a manager it does not hold, so each is
    // entered once.
    if (!manager || controlManagers.findIndex(manager) != 0) return;
    controlManagers.append(manager);
    // A control created while the window has the focus gets its keys at once, without waiting for
    // the next focus notice.
    if (controlsActive_) manager->setActive(this);
}

void CZylWindow::removeControlManager(CControlManager* manager) {
    if (!manager) return;
    // Switched off before it leaves the list, because deactivateControls could not reach it
    // afterwards.
    manager->setActive(nullptr);
    controlManagers.remove(manager);
}

void CZylWindow::activateControls() {
    // The flag is kept for managers that join later, and for takeFocusIfShown to find the window
    // whose bindings still run.
    controlsActive_ = true;
    if (controlManager) controlManager->setActive(this);
    for (std::uint32_t i = 1; i <= controlManagers.count(); ++i) controlManagers.at(i)->setActive(this);
}

void CZylWindow::deactivateControls() {
    controlsActive_ = false;
    if (controlManager) controlManager->setActive(nullptr);
    for (std::uint32_t i = 1; i <= controlManagers.count(); ++i) controlManagers.at(i)->setActive(nullptr);
}

int CZylWindow::eventNotice(CComponent* source, std::uint32_t event, std::intptr_t) {
    // The focus moves in two steps, the old holder losing it first: within the window the
    // bindings go and come back, between windows they follow the focus.
    if (!source || !isOrContains(source)) return 1;
    if (event == kNoticeFocus) activateControls();
    if (event == kNoticeFocusLost) deactivateControls();
    return 1;
}

void CZylWindow::setPosition(int newX, int newY) {
    CWinder::setPosition(newX, newY);
    // Marks the place as worth saving. Moves made by restorePlacement itself do not count, nor do
    // those of a window that shares its id with another, so they cannot overwrite the stored
    // place.
    if (uniqueId && !applyingPlacement && redrawDepth == 0) placementChanged = 1;
}

void CZylWindow::setSize(int newWidth, int newHeight) {
    CWinder::setSize(newWidth, newHeight);
    if (uniqueId && !applyingPlacement && redrawDepth == 0) placementChanged = 1;
}

void CZylWindow::close() {
    // Without a visible close button the call does nothing. Mode 2 destroys the window, so callers
    // may not use it after this; mode 1 hides it, and other modes leave it open.
    if (!isCloseButtonShown()) return;
    if (closeMode() == 2)
        delete this;
    else if (closeMode() == 1)
        show(false);
}

// Chooses the window's place in up to two passes: first the stored one, if there is one, and then
// the one given by the "ipos" modes if the first would be out of reach.
void CZylWindow::restorePlacement(const char* name) {
    if (name) placementName = name;
    char keyX[96], keyY[96], keyW[96], keyH[96];
    const char* prefix = placementName.text() ? placementName.text() : "";
    // The four keys are needed together: if one cannot be made, nothing is read from the store.
    const bool keyed = !noSave && placementKey(prefix, id, 'X', keyX) && placementKey(prefix, id, 'Y', keyY) &&
                       placementKey(prefix, id, 'W', keyW) && placementKey(prefix, id, 'H', keyH);
    // -1 stands for a coordinate that was not stored. The current width and height serve when no
    // size is stored or the window cannot be resized.
    int storedX = -1, storedY = -1, storedW = width, storedH = height;
    if (keyed && placeStore) {
        placeStore->readInt("Windows", keyX, &storedX);
        placeStore->readInt("Windows", keyY, &storedY);
        if (isResizable()) {
            placeStore->readInt("Windows", keyW, &storedW);
            placeStore->readInt("Windows", keyH, &storedH);
        }
    }
    const int screenW = desktop ? desktop->width : xSize, screenH = desktop ? desktop->height : ySize;
    const int parentW = parent ? parent->width : screenW, parentH = parent ? parent->height : screenH;
    const int titleHeight = isTitleVisible() ? titleArea.height : 0;
    placementFromSettings = storedX != -1 && storedY != -1 ? 1 : 0;
    int px = x, py = y, pw = width, ph = height;
    for (int pass = 0; pass < 2; ++pass) {
        if (placementFromSettings) {
            px = storedX;
            py = storedY;
            pw = std::clamp(storedW, 0, kMaxExtent);
            ph = std::clamp(storedH, 0, kMaxExtent);
        } else {
            px = x;
            py = y;
            pw = width;
            ph = height;
            // In a parent 800 wide, a window of 200 is centred at 400 - 100 = 300. Mode 4 with an
            // offset of 10 gives 800 - 10 - 200 = 590, measured from the right edge. Other modes
            // keep the present x.
            if (horizontalPlacement == 1 || horizontalPlacement == 2) px = parentW / 2 - pw / 2;
            if (horizontalPlacement == 3) px = xOffset;
            if (horizontalPlacement == 4) px = parentW - xOffset - pw;
            // In a parent 600 high this gives 100, whatever the window's height. Mode 3 counts
            // from below the menu bar, mode 4 from the bottom edge.
            if (verticalPlacement == 1) py = parentH / 6;
            if (verticalPlacement == 2) py = parentH / 2 - ph / 2;
            if (verticalPlacement == 3) py = yOffset + shownMenuBarHeight();
            if (verticalPlacement == 4) py = parentH - yOffset - ph;
        }
        // Of several windows with one id only the first keeps its place; a later one never
        // covers another exactly.
        uniqueId = 1;
        int shifts = 0;
        // After a shift the search starts over, since the new place may meet a window already
        // passed. With a title height of 20 and others at 100,100 and 120,120, a window meant for
        // 100,100 ends at 140,140 after two shifts. The limit of 100 ends the search when wrapping
        // to 0, or a title height of 0, leads back to occupied places.
        for (bool again = desktop != nullptr; again && shifts < 100;) {
            again = false;
            for (CComponent* child : desktop->children()) {
                auto* other = dynamic_cast<CZylWindow*>(child);
                if (!other || other == this || other->id != id) continue;
                // Cleared for any other window with this id, even at a different place, so that
                // setPosition and setSize do not mark this one for saving.
                uniqueId = 0;
                if (other->x == px && other->y == py) {
                    px += titleHeight;
                    py += titleHeight;
                    if (px > screenW - titleHeight) px = 0;
                    if (py > screenH - titleHeight) py = 0;
                    ++shifts;
                    again = true;
                    break;
                }
            }
        }
        // A place that shows nothing of the title bar (of the window, without one) on the
        // screen cannot be dragged back: whichever edge it is past, it is dropped once.
        const int inset = isBorderVisible() ? leftBorder : 0, top = isBorderVisible() ? topBorder : 0;
        const int barLeft = px + inset, barRight = px + pw - (isBorderVisible() ? rightBorder : 0);
        // Without a title the whole window counts: barTop + ph - top comes to py + ph, its bottom
        // edge.
        const int barTop = py + top, barBottom = barTop + (titleHeight > 0 ? titleHeight : ph - top);
        const bool barShows = barRight > 0 && barLeft < screenW && barBottom > 0 && barTop < screenH;
        // With a screen 800 wide, a stored x of 900 puts the bar past the right edge and the
        // second pass uses the modes. The second pass is not tested again, so its result stands.
        if (pass == 0 && !barShows) {
            placementFromSettings = 0;
            continue;
        }
        break;
    }
    // Keeps the two calls below from marking the place as changed by the user.
    applyingPlacement = 1;
    setPosition(px, py);
    if (isResizable()) setSize(pw, ph);
    applyingPlacement = 0;
}

void CZylWindow::savePlacement() {
    // Nothing is written unless the window was moved or resized since the last save, so a place
    // chosen by the modes does not become a stored one by itself.
    if (!placementChanged || noSave || !placeStore) return;
    char keyX[96], keyY[96], keyW[96], keyH[96];
    const char* prefix = placementName.text() ? placementName.text() : "";
    if (!placementKey(prefix, id, 'X', keyX) || !placementKey(prefix, id, 'Y', keyY) ||
        !placementKey(prefix, id, 'W', keyW) || !placementKey(prefix, id, 'H', keyH))
        return;
    const int left = x, top = y, w = width, h = height;
    placeStore->writeInt("Windows", keyX, &left);
    placeStore->writeInt("Windows", keyY, &top);
    // Matches restorePlacement, which reads a size only for windows that can be resized.
    if (isResizable()) {
        placeStore->writeInt("Windows", keyW, &w);
        placeStore->writeInt("Windows", keyH, &h);
    }
    placementChanged = 0;
}
