// The intro about to open waits for a button: its "Fly Now", where the same window made now
// lies, is clicked once the dialog reads the input.
#pragma once

#include <cstdint>

#include "platform/testing/sdl_input.h"
#include "support/tag.h"
#include "ui/toolkit/component.h"
#include "ui/windows/shellwindows.h"

// False when the intro has no such button.
inline bool clickIntroButton(std::uint32_t id) {
    CUIIntroDialog probe;
    centerWindow(desktop, &probe);
    const CComponent* button = probe.findById(id);
    if (!button) return false;
    platform::testing::pushClick(button->absX() + button->width / 2, button->absY() + button->height / 2);
    return true;
}
inline bool clickIntroFlyNow() { return clickIntroButton(makeTag("defa")); }
