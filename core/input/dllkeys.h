// What the keyboard control asks of the plug-ins about each key press: code is the key
// code's low 16 bits, modifiers its modifier nibble (the code shifted right by 16).
#pragma once
#include <cstdint>

// Offers the press to every plug-in.
void dllKeyPressed(std::uint32_t code, std::uint32_t modifiers);
// Non-zero when a plug-in takes the key.
int dllKeyIntercept(std::uint32_t code, std::uint32_t modifiers);

// Until the plug-in host is built no plug-in is loaded; these stand in for its answers.
using DllKeyPressedHook = void (*)(std::uint32_t code, std::uint32_t modifiers);
using DllKeyInterceptHook = int (*)(std::uint32_t code, std::uint32_t modifiers);
void setDllKeyHooks(DllKeyPressedHook pressed, DllKeyInterceptHook intercept);
