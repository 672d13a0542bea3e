// Test support: the keyboard's Num Lock state as SDL keeps it, set for a test and put back.
#pragma once
#include <SDL.h>

namespace platform::testing {

class ScopedNumLock {
public:
    explicit ScopedNumLock(bool on) : saved_(SDL_GetModState()) {
        SDL_SetModState(static_cast<SDL_Keymod>(on ? (saved_ | KMOD_NUM) : (saved_ & ~KMOD_NUM)));
    }
    ~ScopedNumLock() { SDL_SetModState(saved_); }
    ScopedNumLock(const ScopedNumLock&) = delete;
    ScopedNumLock& operator=(const ScopedNumLock&) = delete;

private:
    SDL_Keymod saved_;
};

}  // namespace platform::testing
