// Test support: input pushed into SDL's queue as a user's would arrive, for the program's one
// window (the first SDL window of the process).
#pragma once
#include <SDL.h>

namespace platform::testing {

inline Uint32 firstWindowId() {
    for (Uint32 id = 1; id < 16; ++id)
        if (SDL_GetWindowFromID(id)) return id;
    return 0;
}

inline void pushMouseButton(int x, int y, bool down, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = firstWindowId();
    e.button.button = button;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
}

inline void pushMotion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = firstWindowId();
    e.motion.x = x;
    e.motion.y = y;
    SDL_PushEvent(&e);
}

inline void pushClick(int x, int y) {
    pushMouseButton(x, y, true);
    pushMouseButton(x, y, false);
}

inline void pushKey(SDL_Scancode scancode, SDL_Keycode sym, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = firstWindowId();
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = scancode;
    e.key.keysym.sym = sym;
    SDL_PushEvent(&e);
}

// A key pressed and let go.
inline void pushKeyPress(SDL_Scancode scancode, SDL_Keycode sym) {
    pushKey(scancode, sym, true);
    pushKey(scancode, sym, false);
}

// A key as a desktop sends it: the press, the text it types (SDL sends that on its own, with
// no scan code; none for a key that types nothing), the release.
inline void pushTypedKey(SDL_Scancode scancode, SDL_Keycode sym, const char* text) {
    pushKey(scancode, sym, true);
    if (text) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        e.text.windowID = firstWindowId();
        SDL_strlcpy(e.text.text, text, sizeof e.text.text);
        SDL_PushEvent(&e);
    }
    pushKey(scancode, sym, false);
}

}  // namespace platform::testing
