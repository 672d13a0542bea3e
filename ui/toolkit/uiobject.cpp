#include "ui/toolkit/uiobject.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/base/stream.h"
#include "engine/framebuffer.h"
#include "engine/text2d.h"
#include "support/stringsb.h"
#include "support/translate.h"
#include "ui/toolkit/menubar.h"
#include "ui/toolkit/tablelist.h"

CComponent* currentTemplateObject = nullptr;

namespace {

// The templates being read, outermost first: a template naming one of them again is not read.
std::vector<std::string>& templatesOpen() {
    static std::vector<std::string> names;
    return names;
}

bool sameName(const std::string& a, const char* b) {
    std::size_t i = 0;
    for (; i < a.size() && b[i]; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return i == a.size() && !b[i];
}

constexpr int kObjectLineHeight = kGlyphRows;

void copyName(char (&to)[64], const char* from) {
    std::strncpy(to, from ? from : "", sizeof to - 1);
    to[sizeof to - 1] = 0;
}

// The lines of a text, each drawn from (x, y) down.
void drawLines(const char* text, int x, int y, int colour) {
    std::string line;
    for (const char* p = text;; ++p) {
        if (*p == '\n' || *p == 0) {
            drawStringRun(line.c_str(), x, y, colour);
            line.clear();
            y += kObjectLineHeight + 1;
            if (*p == 0) return;
        } else if (*p != '\r') {
            line += *p;
        }
    }
}

}  // namespace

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
        case makeTag("back"):
        case makeTag("psiz"):  // sizes come from theme art, which does not exist yet
            stream.readString(text);
            return kHandled;
        case makeTag("bind"):
            stream.readLong(a);
            self_.anchor = static_cast<std::uint32_t>(a);
            return kHandled;
        case makeTag("enab"):
            stream.readInt(a);
            self_.setEnabled(a != 0);
            return kHandled;
        case makeTag("file"):
            stream.readString(text);
            loadTemplate(text.text());
            return kHandled;
        case makeTag("font"):
            stream.readCode();  // the font table joins with the bitmap fonts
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
        case makeTag("widg"):
            stream.readString(text);
            stream.readCode();
            return kHandled;
        default:
            return CStreamableObject::handleTag(tagText, stream);
    }
}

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
        if (stream.isOpen()) readFrom(stream, 1);
    }
    open.pop_back();
    currentTemplateObject = previous;
}

// ---- stream container ----

void CZylStreamContainer::setTemplateName(const char* name) { copyName(templateName, name); }

void CZylStreamContainer::loadTemplateNamed(const char* name, bool remember) {
    if (!name || !*name) return;
    if (remember) setTemplateName(name);
    CZylUIObject::loadTemplate(name);
}

int CZylStreamContainer::handleTag(const char* tagText, CStream& stream) {
    CZylUIObject* child = nullptr;
    switch (makeTag(tagText)) {
        case makeTag("labl"):
            child = new CZylLabel(stream, childContainer);
            break;
        case makeTag("butn"):
            child = new CZylButton(stream, childContainer);
            break;
        case makeTag("pict"):
            child = new CZylPicture(stream, childContainer);
            break;
        case makeTag("mbar"):
            child = new CZylMenuBar(stream, childContainer);
            break;
        case makeTag("list"):
            child = new CZylList(stream, childContainer);
            break;
        case makeTag("fwin"):
            child = new CZylWindow(stream);
            break;
        case makeTag("grpb"):
            return kHandled;
        default:
            return CZylUIObject::handleTag(tagText, stream);
    }
    childCreated(child);
    return kHandled;
}

// ---- label ----

CZylLabel::CZylLabel(CContainer* parent) : CZylUIObject(static_cast<CComponent&>(*this)) {
    drawsBackground = false;
    addTo(parent, makeTag("?lbl"));
    setText("Label");
    setSize(textWidth("Label"), kObjectLineHeight);
    centerWindow(parent, this);
}

CZylLabel::CZylLabel(CStream& stream, CContainer* parent) : CZylUIObject(static_cast<CComponent&>(*this)) {
    drawsBackground = false;
    addTo(parent, makeTag("?lbl"));
    readFrom(stream, 1);
}

int CZylLabel::handleTag(const char* tagText, CStream& stream) {
    std::int32_t value = 0;
    StringSB text;
    switch (makeTag(tagText)) {
        case makeTag("just"):
            stream.readInt(value);
            align = static_cast<std::uint32_t>(value);
            return kHandled;
        case makeTag("wrap"):
            stream.readInt(value);
            return kHandled;
        case makeTag("file"):
            stream.readString(text);  // label text files join with the label's own reader
            return kHandled;
        default:
            return CZylUIObject::handleTag(tagText, stream);
    }
}

void CZylLabel::draw() { drawLines(getText(), absX(), absY(), textColour.index()); }

// ---- button ----

CZylButton::CZylButton(CContainer* parent) : CZylUIObject(static_cast<CComponent&>(*this)) {
    addTo(parent, makeTag("?btn"));
    setText("Button");
    setSize(60, 17);
    centerWindow(parent, this);
}

CZylButton::CZylButton(CStream& stream, CContainer* parent) : CZylUIObject(static_cast<CComponent&>(*this)) {
    addTo(parent, makeTag("?btn"));
    setSize(60, 17);
    readFrom(stream, 1);
}

int CZylButton::handleTag(const char* tagText, CStream& stream) {
    std::int32_t a = 0, b = 0;
    float rate = 0;
    StringSB text;
    switch (makeTag(tagText)) {
        case makeTag("bsiz"):
        case makeTag("lsiz"):
            stream.readInt(a);
            stream.readInt(b);
            return kHandled;
        case makeTag("canc"):
            stream.readInt(a);
            escapeActivates = a != 0;
            return kHandled;
        case makeTag("ok  "):
            stream.readInt(a);
            enterActivates = a != 0;
            return kHandled;
        case makeTag("pres"):
        case makeTag("rrpt"):
            stream.readInt(a);
            return kHandled;
        case makeTag("rate"):
            stream.readFloat(rate);
            return kHandled;
        case makeTag("stat"):
            stream.readString(text);
            return kHandled;
        default:
            return CZylUIObject::handleTag(tagText, stream);
    }
}

void CZylButton::draw() {
    const int left = absX(), top = absY(), right = left + width - 1, bottom = top + height - 1;
    const SColour face = pressed ? SColour{128, 128, 128} : SColour{192, 192, 192};
    drawFramedRect(left + 1, top + 1, right - 1, bottom - 1, face.index(), SColour{0, 0, 0}.index());
    const SColour ink = isEnabled() ? SColour{0, 0, 0} : SColour{128, 128, 128};
    drawStringRun(getText(), left + (width - textWidth(getText())) / 2, top + (height - kObjectLineHeight) / 2,
                  ink.index());
}

int CZylButton::mouseNotice(SMouseNotice& event) {
    if (event.target != this || !isEnabled()) {
        if (event.kind == kMouseUp || event.kind == kMouseLeave) pressed = false;
        return 0;
    }
    if (event.kind == kMouseDown) {
        pressed = true;
        return 1;
    }
    if (event.kind == kMouseUp && pressed) {
        pressed = false;
        notice(this, kNoticeAction, static_cast<std::intptr_t>(id));  // may delete the button
        return 1;
    }
    return 0;
}

// ---- picture ----

CZylPicture::CZylPicture(CContainer* parent) : CZylUIObject(static_cast<CComponent&>(*this)) {
    drawsBackground = false;
    addTo(parent, makeTag("?pic"));
    centerWindow(parent, this);
}

CZylPicture::CZylPicture(CStream& stream, CContainer* parent) : CZylUIObject(static_cast<CComponent&>(*this)) {
    drawsBackground = false;
    addTo(parent, makeTag("?pic"));
    readFrom(stream, 1);
}

int CZylPicture::handleTag(const char* tagText, CStream& stream) {
    if (makeTag(tagText) == makeTag("pfil")) {
        StringSB name;
        stream.readString(name);
        setPictureFile(name.text());
        return kHandled;
    }
    return CZylUIObject::handleTag(tagText, stream);
}

void CZylPicture::setPictureFile(const char* name) { copyName(pictureFile, name); }

// ---- window ----

namespace {

SettingsIntReader settingsReader = nullptr;
SettingsIntWriter settingsWriter = nullptr;

// The window's keys, "WindowX_wthr" and its kind; false for a window without an id of its own
// or one whose id would not make a key of the settings file.
bool placementKey(std::uint32_t windowId, char axis, char (&key)[16]) {
    if (windowId == 0 || windowId == makeTag("?win")) return false;
    char text[5];
    tagToString(windowId, text);
    for (int i = 0; i < 4; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c <= ' ' || c >= 127 || c == '=' || c == '[' || c == ']' || c == ';') return false;
    }
    std::snprintf(key, sizeof key, "Window%c_%s", axis, text);
    return true;
}

}  // namespace

void setWindowSettingsAccess(SettingsIntReader reader, SettingsIntWriter writer) {
    settingsReader = reader;
    settingsWriter = writer;
}

void notifyProgramEnd() {
    if (!desktop) return;
    const std::vector<CComponent*> now = desktop->children();
    for (CComponent* child : now)
        if (auto* window = dynamic_cast<CZylWindow*>(child); window && desktop->hasChild(window))
            window->programEnding();
}

CZylWindow::CZylWindow(const char* templateName)
    : CZylStreamContainer(static_cast<CComponent&>(*this), static_cast<CContainer*>(this)) {
    addTo(nullptr, id);
    if (templateName) loadTemplateNamed(templateName, true);
}

CZylWindow::CZylWindow(CStream& stream)
    : CZylStreamContainer(static_cast<CComponent&>(*this), static_cast<CContainer*>(this)) {
    addTo(nullptr, id);
    readFrom(stream, 1);
}

CZylWindow::~CZylWindow() {
    savePlacement();
    // The children go before the window's own parts.
    while (!children_.empty()) delete children_.front();
}

void CZylWindow::draw() {
    const int left = absX(), top = absY(), right = left + width - 1, bottom = top + height - 1;
    drawFramedRect(left + 1, top + 1, right - 1, bottom - 1, background.index(), SColour{0, 0, 0}.index());
    fillRect(left + 1, top + 1, right - 1, top + kTitleHeight - 1, titleColour.index());
    drawStringRun(getText(), left + 4, top + 1, titleTextColour.index());
    for (auto it = children_.rbegin(); it != children_.rend(); ++it)
        if ((*it)->isVisible()) (*it)->draw();
}

int CZylWindow::handleTag(const char* tagText, CStream& stream) {
    std::int32_t value = 0;
    switch (makeTag(tagText)) {
        case makeTag("move"):
            stream.readInt(value);
            movable = value != 0;
            return kHandled;
        case makeTag("save"):
            stream.readInt(value);
            noSave = value == 0;
            return kHandled;
        case makeTag("ipos"): {
            std::int32_t v[4] = {};
            for (std::int32_t& one : v) stream.readInt(one);
            horizontalPlacement = v[0];
            xOffset = std::clamp(v[1], -kMaxExtent, kMaxExtent);
            verticalPlacement = v[2];
            yOffset = std::clamp(v[3], -kMaxExtent, kMaxExtent);
            return kHandled;
        }
        default:
            return CZylStreamContainer::handleTag(tagText, stream);
    }
}

void CZylWindow::setPosition(int newX, int newY) {
    CContainer::setPosition(newX, newY);
    if (uniqueId && !applyingPlacement_) placementChanged = true;
}

void CZylWindow::restorePlacement() {
    char keyX[16], keyY[16];
    const bool keyed = !noSave && placementKey(id, 'X', keyX) && placementKey(id, 'Y', keyY);
    int storedX = -1, storedY = -1;
    if (keyed && settingsReader) {
        settingsReader("Windows", keyX, &storedX);
        settingsReader("Windows", keyY, &storedY);
    }
    const int screenW = desktop ? desktop->width : xSize, screenH = desktop ? desktop->height : ySize;
    const int parentW = parent_ ? parent_->width : screenW, parentH = parent_ ? parent_->height : screenH;
    bool fromSettings = storedX != -1 && storedY != -1;
    int px = x, py = y;
    for (int pass = 0; pass < 2; ++pass) {
        if (fromSettings) {
            px = storedX;
            py = storedY;
        } else {
            px = x;
            py = y;
            if (horizontalPlacement == 1 || horizontalPlacement == 2) px = parentW / 2 - width / 2;
            if (horizontalPlacement == 3) px = xOffset;
            if (horizontalPlacement == 4) px = parentW - xOffset - width;
            if (verticalPlacement == 1) py = parentH / 6;
            if (verticalPlacement == 2) py = parentH / 2 - height / 2;
            if (verticalPlacement == 3) py = yOffset;
            if (verticalPlacement == 4) py = parentH - yOffset - height;
        }
        // Of several windows with one id only the first keeps its place; a later one never
        // covers another exactly.
        uniqueId = true;
        int shifts = 0;
        for (bool again = true; again && shifts < 100;) {
            again = false;
            if (!desktop) break;
            for (CComponent* child : desktop->children()) {
                auto* other = dynamic_cast<CZylWindow*>(child);
                if (!other || other == this || other->id != id) continue;
                uniqueId = false;
                if (other->absX() == px && other->absY() == py) {
                    px += kTitleHeight;
                    py += kTitleHeight;
                    if (px > screenW - kTitleHeight) px = 0;
                    if (py > screenH - kTitleHeight) py = 0;
                    ++shifts;
                    again = true;
                    break;
                }
            }
        }
        if (pass == 0 && (px > screenW || py > screenH)) {
            fromSettings = false;  // a place beyond the screen is dropped
            continue;
        }
        break;
    }
    applyingPlacement_ = true;
    setPosition(px, py);
    applyingPlacement_ = false;
}

void CZylWindow::savePlacement() {
    if (!placementChanged || noSave || !settingsWriter) return;
    char keyX[16], keyY[16];
    if (!placementKey(id, 'X', keyX) || !placementKey(id, 'Y', keyY)) return;
    const int left = absX(), top = absY();
    settingsWriter("Windows", keyX, &left);
    settingsWriter("Windows", keyY, &top);
    placementChanged = false;
}

int CZylWindow::mouseNotice(SMouseNotice& notice) {
    // A press on a window brings it forward; one on its title starts dragging it, held inside
    // the parent.
    if (notice.kind == kMouseDown && isOrContains(notice.target)) {
        CComponent::bringToFront();
        if (notice.target == this && movable && notice.y < absY() + kTitleHeight) {
            dragging_ = true;
            pressX_ = notice.x;
            pressY_ = notice.y;
            pressLeft_ = x;
            pressTop_ = y;
            return 1;
        }
    }
    if (dragging_ && notice.kind == kMouseUp) dragging_ = false;
    if (dragging_ && notice.kind == kMouseMove) {
        int px = notice.x, py = notice.y;
        if (parent_) {
            px = std::clamp(px, parent_->absX(), parent_->absX() + std::max(0, parent_->width - 1));
            py = std::clamp(py, parent_->absY(), parent_->absY() + std::max(0, parent_->height - 1));
        }
        setPosition(px + pressLeft_ - pressX_, py + pressTop_ - pressY_);
        return 1;
    }
    return CContainer::mouseNotice(notice);
}
