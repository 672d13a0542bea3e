// The window tests' run of the light twin: the program from its copied folders in the twin's
// cockpit from world/zyltwin.sit, drawn by the software frame, with what the tests look at on
// its panels and in the situation it saves at exit.
#pragma once

#include <cstdio>
#include <functional>
#include <string>

#include "app/shell.h"
#include "app/startup.h"
#include "app/testing/panel_window.h"
#include "app/testing/program_window.h"
#include "cockpit/framework/cockpit.h"
#include "platform/paths.h"
#include "platform/testing/sdl_input.h"

namespace twin_window {

// A key pressed and let go with Ctrl held: the cockpit camera's panel keys.
inline void pressWithControl(SDL_Scancode scancode, SDL_Keycode sym) {
    platform::testing::pushKey(SDL_SCANCODE_LCTRL, SDLK_LCTRL, true);
    platform::testing::pushKeyPress(scancode, sym);
    platform::testing::pushKey(SDL_SCANCODE_LCTRL, SDLK_LCTRL, false);
}

// The saved situation's text from the twin's entry on; empty without one.
inline std::string savedTwin() {
    std::FILE* file = platform::openResolved(kAutoSaveFile, "rb");
    if (!file) return {};
    std::string text;
    for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) text += static_cast<char>(c);
    std::fclose(file);
    const std::size_t twin = text.find("zyltwin.nfo");
    return twin == std::string::npos ? std::string{} : text.substr(twin);
}

inline void resumeTheTwin() { program_window::resumeSituation("world/zyltwin.sit"); }

// The twin's run from start-up to shut-down with the shell's trace going to `trace`; `ended`
// runs after shut-down while the copied folders, and the saved situation, are still there.
// 0, or the code the window could not be opened with.
inline int runTheTwin(program_window::SWindowRun& run, ShellTrace trace, const std::function<void()>& ended = {}) {
    return program_window::runInCockpit(run, trace, resumeTheTwin, {}, ended);
}

}  // namespace twin_window
