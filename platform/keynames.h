// Names of keyboard keys by their set-1 scan code, as the key setup window and the menus
// show them next to a command.
#pragma once
#include <cstdint>

namespace platform {

// The name of the key whose message word is given: scan code in bits 16..23, the
// extended-key flag in bit 24, and bit 25 set when left and right Control and Shift are
// not to be told apart. Copies at most size - 1 characters and a NUL into the buffer and
// returns the number of characters copied; 0 (and an empty text) for an unknown key.
int keyNameText(std::int32_t messageWord, char* buffer, int size);

}  // namespace platform
