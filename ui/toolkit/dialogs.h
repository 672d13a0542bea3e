// Dialogs: windows that end when one of their controls acts. The control ids the code relies
// on: 'mesg' the message label, 'butn' the confirming button, 'canc' the cancelling one,
// 'icon' the picture. A dialog tells its listeners 'dlog' with the acting control's id, then
// 'dlOK' for 'butn' or 'dlCn' for 'canc', and deletes itself unless it is persistent or a
// listener handled 'dlog'.
#pragma once
#include <cstdint>

#include "ui/toolkit/uiobject.h"

class CDialog : public CZylWindow, public CEventNotice {
public:
    // Centred on the screen, with the keys.
    explicit CDialog(const char* templateName);

    int eventNotice(CComponent* source, std::uint32_t event, std::intptr_t data) override;
    // A control's 'actn' ends the dialog here instead of travelling on.
    int notice(CComponent* source, std::uint32_t event, std::intptr_t data) override;
    // Ends the dialog as the control of the id acting would; the dialog may be gone after.
    void end(std::uint32_t controlId);
    // A key down for the dialog or a control in it: Enter presses the shown, enabled button
    // that Enter activates, Escape the one Escape does; the key is then handled.
    void keyNotice(SKeyNotice& key) override;

    std::uint8_t handled = 0;
    std::uint32_t resultId = 0;
    bool autoDelete = true;
};

class CAlert : public CDialog {
public:
    // "alert.win"; button mode 1 labels the button "Cancel", 2 hides it.
    CAlert(const char* message, int buttonMode, bool persistent);
    CAlert(const char* templateName, bool persistent, const char* message);

    void setPersistent(bool flag) { autoDelete = !flag; }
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

// Opens a non-persistent alert with the text: what reports shown to the user go through.
void openAlert(const char* text);
