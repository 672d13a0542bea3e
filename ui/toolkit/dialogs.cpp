/*
 * Turns the action of a control inside a window into the dialog's result. Listeners first hear
 * kNoticeDialog with the control's id and can stop the rest by setting handled; the OK or cancel
 * notice follows, and then the dialog deletes itself if autoDelete is set. The alert, question and
 * text dialogs share this course and differ in their template and in the controls they fill by id.
 */
#include "ui/toolkit/dialogs.h"

#include <cstdio>

#include "support/translate.h"

namespace {

constexpr const char* kIconFiles[] = {"ui\\icons\\StopIcon.pbm", "ui\\icons\\WarnIcon.pbm", "ui\\icons\\NoteIcon.pbm"};
constexpr int kNoteIcon = 2;

}  // namespace

CDialog::CDialog(const char* templateName) : CZylWindow(templateName) {}

int CDialog::eventNotice(CComponent* source, std::uint32_t event, std::intptr_t data) {
    if (event != kNoticeAction) return CZylWindow::eventNotice(source, event, data);
    // An action from the dialog itself or from outside it is answered with 1 and goes no further,
    // whatever its id.
    if (!source || source == this || !isOrContains(source)) return 1;
    end(source->id);  // may delete the dialog
    return 1;
}

void CDialog::end(std::uint32_t controlId) {
    resultId = controlId;
    handled = 0;
    // A listener may delete the dialog during a notice. The pointer then turns null, so it is
    // tested before handled or autoDelete is read.
    SafePtr<CComponent> alive(this);
    notice(this, kNoticeDialog, static_cast<std::intptr_t>(resultId));
    if (!alive || handled) return;
    if (resultId == makeTag("butn"))
        notice(this, kNoticeDialogOk, 0);
    else if (resultId == makeTag("canc"))
        notice(this, kNoticeDialogCancel, 0);
    if (alive && !handled && autoDelete) delete this;
}

CAlert::CAlert(const char* message, int buttonMode, bool persistent) : CDialog("alert.win") {
    setMessage(message);
    setPersistent(persistent);
    if (buttonMode == 1) setChildText(makeTag("butn"), translateText("Cancel"));
    if (buttonMode == 2) showChild(makeTag("butn"), false);
}

CAlert::CAlert(const char* templateName, bool persistent, const char* message) : CDialog(templateName) {
    setMessage(message);
    setPersistent(persistent);
}

void CAlert::setIcon(int index) {
    // Keeps the index inside kIconFiles; any other leaves the picture as it is.
    if (index < 0 || index > 2) return;
    if (auto* picture = dynamic_cast<CZylPicture*>(findById(makeTag("icon"))))
        picture->setPictureFile(kIconFiles[index]);
}

COKCancel::COKCancel(const char* message, bool yesNo) : CAlert(yesNo ? "YesNo.win" : "OKCancel.win", false, message) {
    setIcon(kNoteIcon);
}

COKCancel::COKCancel(const char* templateName, bool persistent, const char* message)
    : CAlert(templateName, persistent, message) {
    setIcon(kNoteIcon);
}

void COKCancel::setButtonTexts(const char* confirm, const char* cancelText) {
    if (confirm) setChildText(makeTag("butn"), confirm);
    setChildText(makeTag("canc"), cancelText);
}

CGetText::CGetText(const char* message, const char* initialText) : COKCancel("GetText.win", true, message) {
    if (initialText) setChildText(makeTag("text"), initialText);
    // The field gets the focus in place of the window, so typing goes straight into the answer.
    takeFocusById(makeTag("text"));
}

const char* CGetText::getText(char* buffer, std::size_t size) {
    return getChildText(makeTag("text"), buffer, size);
}

void openAlert(const char* text) {
    if (!desktop) {
        std::fprintf(stderr, "%s\n", text ? text : "");  // nowhere to show it yet
        return;
    }
    new CAlert(text ? text : "", 0, false);  // owns itself
}
