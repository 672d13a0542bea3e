// Dialogs: windows that end when one of their controls acts. The control ids the code relies
// on: 'mesg' the message label, 'butn' the confirming button, 'canc' the cancelling one,
// 'icon' the picture, 'text' the answer's field. A dialog tells its listeners 'dlog' with the
// acting control's id, then 'dlOK' for 'butn' or 'dlCn' for 'canc', and deletes itself unless
// it is persistent (auto-delete clear) or a listener handled 'dlog'.
#pragma once
#include <cstddef>
#include <cstdint>

#include "ui/toolkit/uiobject.h"

class CDialog : public CZylWindow {
public:
    explicit CDialog(const char* templateName);

    // A control's 'actn' inside the dialog ends it; the dialog may be gone after.
    int eventNotice(CComponent* source, std::uint32_t event, std::intptr_t data) override;
    // Ends the dialog as the control of the id acting would; the dialog may be gone after.
    void end(std::uint32_t controlId);

    std::uint8_t handled = 0;
    std::uint32_t resultId = 0;
};

class CAlert : public CDialog {
public:
    // "alert.win"; button mode 1 labels the button "Cancel", 2 hides it.
    CAlert(const char* message, int buttonMode, bool persistent);
    CAlert(const char* templateName, bool persistent, const char* message);

    void setPersistent(bool flag) { autoDelete = flag ? 0 : 1; }
    void setMessage(const char* message) { setChildText(makeTag("mesg"), message); }
    // 0 stop, 1 warning, 2 note; any other index shows none.
    void setIcon(int index);
};

class COKCancel : public CAlert {
public:
    // "YesNo.win" when yesNo is set, else "OKCancel.win"; not persistent.
    COKCancel(const char* message, bool yesNo);
    COKCancel(const char* templateName, bool persistent, const char* message);

    void setButtonTexts(const char* confirm, const char* cancel);
    // What a click on the confirming or cancelling button does.
    void ok() { end(makeTag("butn")); }
    void cancel() { end(makeTag("canc")); }
};

// A question with a field for the answer ("GetText.win"); persistent, so that its owner reads
// the answer after 'dlOK' and deletes it.
class CGetText : public COKCancel {
public:
    // The initial text (or none) in the field, which takes the keys.
    CGetText(const char* message, const char* initialText);
    // The field's text, cut to the buffer; empty without a field. (The window's own text,
    // its title, stays reachable through a const dialog.)
    using CZylWindow::getText;
    const char* getText(char* buffer, std::size_t size);
};

// Opens a non-persistent alert with the text: what reports shown to the user go through.
void openAlert(const char* text);
