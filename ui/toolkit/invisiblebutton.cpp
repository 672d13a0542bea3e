/*
 * Turns mouse and command notices into flags that other code can read, and shows a fixed alert
 * that reports its events as handled.
 */
#include "ui/toolkit/invisiblebutton.h"

#include "ui/toolkit/notices.h"

CInvisibleButton::CInvisibleButton(int componentLayer) : CComponent(componentLayer) { setName("Invisible Button"); }

void CInvisibleButton::mouseNotice(SMouseNotice& mouse) {
    if (mouse.isFor(this)) {
        if (mouse.isEnter())
            pointerInside = 1;
        else if (mouse.isLeave())
            pointerInside = 0;
        if (mouse.isButtonDown()) buttonHeld = 1;
    }
    // Outside the target check, so a release over another component also ends the hold.
    if (mouse.isButtonUp()) buttonHeld = 0;
}

void CInvisibleButton::commandNotice(SCommandNotice& command) { focused = command.isCommandDown() ? 1 : 0; }

CUIUnderConstruction::CUIUnderConstruction(int)
    : CAlert("This feature is not yet implemented.  Please try again later.", 1, false) {}

int CUIUnderConstruction::eventNotice(CComponent* source, std::uint32_t event, std::intptr_t data) {
    // This call can free the alert, so no member is touched after it.
    CDialog::eventNotice(source, event, data);
    return 1;
}
