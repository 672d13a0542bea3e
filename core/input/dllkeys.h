// What the keyboard control asks of the plug-ins about each key press: code is the key
// code's low 16 bits, modifiers its modifier nibble (the code shifted right by 16).
#pragma once
#include <cstdint>

// Offers the press to every plug-in (`CInputPlugins`).
void dllKeyPressed(std::uint32_t code, std::uint32_t modifiers);
// Non-zero when a plug-in takes the key.
int dllKeyIntercept(std::uint32_t code, std::uint32_t modifiers);
