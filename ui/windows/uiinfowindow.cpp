// The UI editor's property window.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "support/tag.h"
#include "ui/toolkit/fonttable.h"
#include "ui/toolkit/menubar.h"
#include "ui/toolkit/notices.h"
#include "ui/toolkit/pbgbuttons.h"
#include "ui/toolkit/tabs.h"
#include "ui/toolkit/textfields.h"
#include "ui/windows/uieditor.h"

namespace {

constexpr std::uint32_t kInfText = makeTag("text");
constexpr std::uint32_t kInfId = makeTag("id  ");
constexpr std::uint32_t kInfX = makeTag("xpos");
constexpr std::uint32_t kInfY = makeTag("ypos");
constexpr std::uint32_t kInfWidth = makeTag("widt");
constexpr std::uint32_t kInfHeight = makeTag("heig");
constexpr std::uint32_t kInfVisible = makeTag("visi");
constexpr std::uint32_t kInfEnabled = makeTag("enab");
constexpr std::uint32_t kInfDelta = makeTag("delt");
constexpr std::uint32_t kInfCheck = makeTag("chek");
constexpr std::uint32_t kInfUncheck = makeTag("uchk");

struct SInfoAnchorField {
    std::uint32_t field, bit;
};
constexpr SInfoAnchorField kInfAnchorFields[] = {
    {makeTag("btop"), kAnchorTop},     {makeTag("bvct"), kAnchorCentreY}, {makeTag("bbot"), kAnchorBottom},
    {makeTag("blft"), kAnchorLeft},    {makeTag("bhct"), kAnchorCentreX}, {makeTag("brgt"), kAnchorRight},
};

constexpr std::uint32_t kInfTextFields[] = {kInfText, makeTag("back"), kInfId, kInfX, kInfY, kInfWidth, kInfHeight};
constexpr std::uint32_t kInfCheckFields[] = {kInfAnchorFields[0].field, kInfAnchorFields[1].field,
                                             kInfAnchorFields[2].field, kInfAnchorFields[3].field,
                                             kInfAnchorFields[4].field, kInfAnchorFields[5].field,
                                             kInfVisible,               kInfEnabled};

// The id as the field shows it: small numbers in decimal, tags as their four characters.
void infoIdText(std::uint32_t id, char (&out)[12]) {
    if (id <= 999) {
        std::snprintf(out, sizeof out, "%u", id);
        return;
    }
    char tag[5];
    tagToString(id, tag);
    std::memcpy(out, tag, sizeof tag);
}

void setChildNumber(CZylWindow& window, std::uint32_t field, int value) {
    char number[12];
    std::snprintf(number, sizeof number, "%d", value);
    window.setChildText(field, number);
}

// The common fields take edits only while an object is shown; the colour popup never does.
void enableCommonFields(CZylWindow& window, bool on) {
    const auto enable = [&window](std::uint32_t field, bool enabled) {
        if (CComponent* c = window.findById(field)) c->setEnabled(enabled);
    };
    for (std::uint32_t field : kInfTextFields) enable(field, on);
    for (std::uint32_t field : kInfCheckFields) enable(field, on);
    enable(makeTag("font"), on);
    enable(makeTag("colr"), false);
}

}  // namespace

CUIInfoWindow::CUIInfoWindow() : CZylWindow(static_cast<const char*>(nullptr)) {
    loadPages(nullptr);
    refresh();
}

CZylUIObject* CUIInfoWindow::shownObject() const { return dynamic_cast<CZylUIObject*>(object.get()); }

void CUIInfoWindow::setPosition(int newX, int newY) {
    if (!loading) CZylWindow::setPosition(newX, newY);
}

void CUIInfoWindow::loadPages(const char* kind) {
    // The fields are ours: the client area only lets go of them.
    for (CComponent* field : clientArea.children()) delete field;
    loading = 1;
    loadTemplate("Edt-Std.win");
    if (kind && kind[0]) {
        char page[16];
        std::snprintf(page, sizeof page, "Edt-%s.win", kind);
        loadTemplate(page);
    }
    loading = 0;
    if (auto* field = dynamic_cast<CTextField*>(findById(kInfId))) field->setMaxLength(4);
}

void CUIInfoWindow::setObject(CZylUIObject* shown) {
    CComponent* component = shown ? &shown->uiComponent() : nullptr;
    if (component == object.get() && (component || shownKind[0] == 0)) return;
    if (!component) {
        loadPages(nullptr);
        shownKind[0] = 0;
        object = nullptr;
        refresh();
        return;
    }
    char kind[5];
    tagToString(shown->typeTag(), kind);
    if (std::strcmp(kind, shownKind) != 0) {
        loadPages(kind);
        std::memcpy(shownKind, kind, sizeof shownKind);
    }
    object = component;
    refresh();
}

void CUIInfoWindow::refresh() {
    CComponent* shown = object.get();
    if (!shown) {
        for (std::uint32_t field : kInfTextFields) setChildText(field, "");
        for (std::uint32_t field : kInfCheckFields) setChildValue(field, 0);
        enableCommonFields(*this, false);
        return;
    }
    enableCommonFields(*this, true);
    auto text = std::make_unique<char[]>(131072);
    shown->getText(text.get(), 131072);
    setChildText(kInfText, text.get());
    char number[12];
    infoIdText(shown->id, number);
    setChildText(kInfId, number);
    const auto put = [this](std::uint32_t field, int value) { setChildNumber(*this, field, value); };
    put(kInfX, shown->x);
    put(kInfY, shown->y);
    put(kInfWidth, shown->width);
    put(kInfHeight, shown->height);
    for (const SInfoAnchorField& a : kInfAnchorFields) setChildValue(a.field, (shown->anchors & a.bit) ? 1 : 0);
    setChildValue(kInfVisible, shown->isVisible() ? 1 : 0);
    setChildValue(kInfEnabled, shown->isEnabled() ? 1 : 0);
    if (auto* button = dynamic_cast<CPBGButton*>(shown); button && std::strcmp(shownKind, "butn") == 0) {
        setChildValue(makeTag("defb"), button->enterActivates ? 1 : 0);
        setChildValue(makeTag("canc"), button->escapeActivates ? 1 : 0);
        setChildValue(makeTag("rept"), button->autoRepeat ? 1 : 0);
        std::snprintf(number, sizeof number, "%.2f", static_cast<double>(button->repeatInterval));
        setChildText(makeTag("rate"), number);
    }
    if (auto* field = dynamic_cast<CTextField*>(shown)) put(makeTag("maxc"), field->maxLength);
    if (auto* window = dynamic_cast<CZylWindow*>(shown)) {
        setChildValue(makeTag("clos"), window->isCloseButtonShown() ? 1 : 0);
        setChildValue(makeTag("mini"), window->isMinimizeButtonShown() ? 1 : 0);
        setChildValue(makeTag("zoom"), window->isZoomButtonShown() ? 1 : 0);
        setChildValue(makeTag("tran"), window->isTransparent() ? 1 : 0);
        setChildValue(makeTag("drag"), window->isMovable() ? 1 : 0);
        setChildValue(makeTag("rsiz"), window->isResizable() ? 1 : 0);
        put(makeTag("hoff"), window->xOffset);
        put(makeTag("voff"), window->yOffset);
    }
    // Every font of the toolkit's table, the object's own chosen.
    if (auto* fonts = dynamic_cast<CPBGPopupMenu*>(findById(makeTag("font"))); fonts && fonts->getMenu()) {
        fonts->getMenu()->removeAllItems();
        for (int i = 0; const SUIFontEntry* entry = uiFontAt(i); ++i)
            fonts->getMenu()->addItem(entry->name, static_cast<std::int32_t>(entry->tag), 255);
        char tag[5];
        uiFontTag(shown->getFont(), tag);
        fonts->selectedId = static_cast<std::int32_t>(makeTag(tag));
    }
}

void CUIInfoWindow::refreshWidgetList() {}

void CUIInfoWindow::applyField(std::uint32_t field, std::uint32_t event, std::intptr_t data) {
    CComponent* shown = object.get();
    if (!shown) return;
    char text[1024] = {};
    if (event == kInfDelta) {
        getChildText(field, text, sizeof text);
        const int value = std::atoi(text);
        const bool empty = text[0] == 0;
        if (field == kInfText) {
            shown->setText(text);
        } else if (field == kInfId) {
            shown->setId(idFromLine(text));
        } else if (field == makeTag("rate")) {
            if (auto* button = dynamic_cast<CPBGButton*>(shown))
                button->setRepeat(static_cast<float>(std::atof(text)), true);
        } else if (auto* window = dynamic_cast<CZylWindow*>(shown);
                   window && (field == makeTag("hoff") || field == makeTag("voff"))) {
            (field == makeTag("hoff") ? window->xOffset : window->yOffset) = value;
        } else if (field == makeTag("maxc")) {
            if (auto* edit = dynamic_cast<CTextField*>(shown); edit && value > 0) edit->setMaxLength(value);
        } else if (empty) {
            return;  // an emptied place or size keeps its value
        } else if (field == kInfX) {
            shown->setPosition(value, shown->y);
        } else if (field == kInfY) {
            shown->setPosition(shown->x, value);
        } else if (field == kInfWidth) {
            shown->setSize(value, shown->height);
        } else if (field == kInfHeight) {
            shown->setSize(shown->width, value);
        }
        return;
    }
    if (event == kNoticeSelect && field == makeTag("font")) {
        if (CBitFont* font = findUIFontByTag(static_cast<std::uint32_t>(data))) shown->setFont(font);
        return;
    }
    if (event == kNoticeAction && field == makeTag("ntab")) {
        if (auto* tabs = dynamic_cast<CTabControl*>(shown))
            tabs->addPage(makeTag("tab0") + static_cast<std::uint32_t>(tabs->pageCount()), "New Tab", false);
        return;
    }
    if (event != kInfCheck && event != kInfUncheck) return;
    const bool ticked = event == kInfCheck;
    if (auto* button = dynamic_cast<CPBGButton*>(shown)) {
        if (field == makeTag("defb")) {
            button->setEnterActivates(ticked);
            button->applyTheme(ticked ? "DefaultButton" : "Button", makeTag("****"));
        }
        if (field == makeTag("canc")) button->escapeActivates = ticked ? 1 : 0;
        if (field == makeTag("rept")) button->setRepeat(ticked);
    }
    if (auto* window = dynamic_cast<CZylWindow*>(shown)) {
        if (field == makeTag("clos")) window->showCloseButton(ticked);
        if (field == makeTag("mini")) window->showMinimizeButton(ticked);
        if (field == makeTag("zoom")) window->showZoomButton(ticked);
        if (field == makeTag("tran")) window->setTransparent(ticked);
        if (field == makeTag("drag")) window->setMovable(ticked);
        if (field == makeTag("rsiz")) {
            window->setResizable(ticked);
            window->applyTheme(ticked ? "Window" : "WindowNoResize", makeTag("****"));
        }
    }
    for (const SInfoAnchorField& a : kInfAnchorFields)
        if (a.field == field) shown->setAnchors(ticked ? (shown->anchors | a.bit) : (shown->anchors & ~a.bit));
    if (field == kInfVisible) shown->setVisible(ticked);
    if (field == kInfEnabled) shown->setEnabled(ticked);
}

int CUIInfoWindow::eventNotice(CComponent* component, std::uint32_t event, std::intptr_t data) {
    CZylWindow::eventNotice(component, event, data);
    CComponent* shown = object.get();
    if (!shown && shownKind[0]) {
        setObject(nullptr);  // the shown object went before its 'dead' came
        return 1;
    }
    if (!shown || !component) return 1;
    if (component == shown) {
        if (event == kNoticeDead) {
            setObject(nullptr);
        } else if (event == kNoticeMove) {
            setChildNumber(*this, kInfX, shown->x);
            setChildNumber(*this, kInfY, shown->y);
        } else if (event == kNoticeSize) {
            setChildNumber(*this, kInfWidth, shown->width);
            setChildNumber(*this, kInfHeight, shown->height);
        } else if (event == kNoticeWidget) {
            refreshWidgetList();
        }
        return 1;
    }
    // A popup's choice comes from its menu, which lies on the desktop.
    auto* popup = dynamic_cast<CPBGPopupMenu*>(findById(component->id));
    const bool fromPopupMenu = popup && popup->getMenu() == component;
    if ((isOrContains(component) && component != this) || fromPopupMenu) applyField(component->id, event, data);
    return 1;
}
