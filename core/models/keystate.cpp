/*
 * Serves held-key queries from the global keyDown table and typed characters from the key ring;
 * scan codes outside the table read as up and clear nothing.
 */
#include "core/models/keystate.h"

#include <cctype>

#include "wincore/winmain.h"

namespace {
CKey theKeyState;

bool validCode(int code) { return code >= 0 && code < kKeyCodeCount; }
}  // namespace

CKey* keyState = &theKeyState;

int CKey::isDown(int scanCode) { return validCode(scanCode) ? keyDown[scanCode] : 0; }

int CKey::takeDown(int scanCode) {
    if (!validCode(scanCode)) return 0;
    const int down = keyDown[scanCode];
    keyDown[scanCode] = 0;
    return down;
}

void CKey::flush() { clearKeyBuffer(); }

signed char getKey() { return static_cast<signed char>(waitKey()); }

// toupper needs an unsigned char value, while getKey returns a signed one, negative for codes
// above 127.
signed char getKeyUpper() { return static_cast<signed char>(std::toupper(static_cast<unsigned char>(getKey()))); }

bool isEitherControlDown() { return keyState->isDown(29) || keyState->isDown(285); }
bool isEitherAltDown() { return keyState->isDown(56) || keyState->isDown(312); }
