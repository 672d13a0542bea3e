#include "ui/toolkit/dialogs.h"

#include <cstdio>

#include "support/translate.h"

namespace {

constexpr const char* kIconFiles[] = {"ui\\icons\\StopIcon.pbm", "ui\\icons\\WarnIcon.pbm", "ui\\icons\\NoteIcon.pbm"};

}  // namespace

CDialog::CDialog(const char* templateName) : CZylWindow(templateName) {
    centerWindow(desktop, this);
    takeFocus(this);
}

namespace {

// The first shown, enabled button inside the container that the key activates.
CZylButton* buttonFor(const CContainer& container, bool enter) {
    for (std::uint32_t i = 1; i <= container.childList.count(); ++i) {
        CComponent* child = container.childList.at(i);
        if (!child->isVisible() || !child->isEnabled()) continue;
        if (auto* button = dynamic_cast<CZylButton*>(child);
            button && (enter ? button->enterActivates : button->escapeActivates))
            return button;
        if (auto* inner = dynamic_cast<CContainer*>(child))
            if (CZylButton* found = buttonFor(*inner, enter)) return found;
    }
    return nullptr;
}

constexpr int kDialogKeyEscape = 1, kDialogKeyEnter = 28;

}  // namespace

void CDialog::keyNotice(SKeyNotice& key) {
    if (key.kind != kKeyDown || key.handled || !key.target || !isOrContains(key.target)) return;
    if (key.keyCode != kDialogKeyEnter && key.keyCode != kDialogKeyEscape) return;
    CZylButton* button = buttonFor(*this, key.keyCode == kDialogKeyEnter);
    if (!button) return;
    key.handled = 1;
    eventNotice(button, kNoticeAction, 0);  // may delete the dialog
}

int CDialog::eventNotice(CComponent* source, std::uint32_t event, std::intptr_t) {
    if (event != kNoticeAction || !source || !isOrContains(source)) return 1;
    end(source->id);
    return 1;
}

void CDialog::end(std::uint32_t controlId) {
    resultId = controlId;
    handled = 0;
    CContainer::notice(this, kNoticeDialog, static_cast<std::intptr_t>(resultId));
    if (handled) return;
    if (resultId == makeTag("butn"))
        CContainer::notice(this, kNoticeDialogOk, 0);
    else if (resultId == makeTag("canc"))
        CContainer::notice(this, kNoticeDialogCancel, 0);
    if (!handled && autoDelete) delete this;
}

int CDialog::notice(CComponent* source, std::uint32_t event, std::intptr_t data) {
    if (event == kNoticeAction && source != this && isOrContains(source)) {
        eventNotice(source, event, data);  // may delete the dialog
        return 1;
    }
    return CContainer::notice(source, event, data);
}

CAlert::CAlert(const char* message, int buttonMode, bool persistent) : CDialog("alert.win") {
    setMessage(message);
    autoDelete = !persistent;
    if (buttonMode == 1) setChildText(makeTag("butn"), translateText("Cancel"));
    if (buttonMode == 2) showChild(makeTag("butn"), false);
}

CAlert::CAlert(const char* templateName, bool persistent, const char* message) : CDialog(templateName) {
    setMessage(message);
    autoDelete = !persistent;
}

void CAlert::setIcon(int index) {
    if (index < 0 || index > 2) return;
    if (auto* picture = dynamic_cast<CZylPicture*>(findById(makeTag("icon"))))
        picture->setPictureFile(kIconFiles[index]);
}

COKCancel::COKCancel(const char* message, bool yesNo) : CAlert(yesNo ? "YesNo.win" : "OKCancel.win", false, message) {
    setIcon(2);
}

COKCancel::COKCancel(const char* templateName, bool persistent, const char* message)
    : CAlert(templateName, persistent, message) {
    setIcon(2);
}

void COKCancel::setButtonTexts(const char* confirm, const char* cancelText) {
    if (confirm) setChildText(makeTag("butn"), confirm);
    setChildText(makeTag("canc"), cancelText);
}

void openAlert(const char* text) {
    if (!desktop) {
        std::fprintf(stderr, "%s\n", text ? text : "");  // nowhere to show it yet
        return;
    }
    new CAlert(text ? text : "", 0, false);  // owns itself
}
