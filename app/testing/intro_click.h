// The intro about to open waits for a button: its "Fly Now", where the same window made now
// lies, is clicked once the dialog reads the input.
#pragma once

#include "platform/testing/sdl_input.h"
#include "support/tag.h"
#include "ui/toolkit/component.h"
#include "ui/windows/shellwindows.h"

// False when the intro has no such button.
inline bool clickIntroFlyNow() {
    CUIIntroDialog probe;
    centerWindow(desktop, &probe);
    const CComponent* fly = probe.findById(makeTag("defa"));
    if (!fly) return false;
    platform::testing::pushClick(fly->absX() + fly->width / 2, fly->absY() + fly->height / 2);
    return true;
}
