// Small pieces beside the larger controls: an area over a window's bitmap that acts as a
// button, and the alert of commands that open nothing yet.
#pragma once
#include <cstdint>

#include "ui/toolkit/component.h"
#include "ui/toolkit/dialogs.h"

// Draws nothing; tracks whether the pointer is over it and whether a button went down on it.
// A button held stays held while the pointer wanders off, until a button-up anywhere.
class CInvisibleButton : public virtual CComponent {
public:
    explicit CInvisibleButton(int componentLayer = 1);

    void mouseNotice(SMouseNotice& mouse) override;
    // The focused flag alone follows the command: no focus moves.
    void commandNotice(SCommandNotice& command) override;

    std::int32_t pointerInside = 0;
    std::int32_t buttonHeld = 0;
};

// "not yet implemented": frees itself once its button is pressed.
class CUIUnderConstruction : public CAlert {
public:
    explicit CUIUnderConstruction(int flag = 0);
    int eventNotice(CComponent* source, std::uint32_t event, std::intptr_t data) override;
};
