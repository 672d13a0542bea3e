// Least form until the plug-in host lands: no plug-in is loaded.
#include "core/input/dllkeys.h"

namespace {
DllKeyPressedHook pressedHook = nullptr;
DllKeyInterceptHook interceptHook = nullptr;
}  // namespace

void setDllKeyHooks(DllKeyPressedHook pressed, DllKeyInterceptHook intercept) {
    pressedHook = pressed;
    interceptHook = intercept;
}

void dllKeyPressed(std::uint32_t code, std::uint32_t modifiers) {
    if (pressedHook) pressedHook(code, modifiers);
}

int dllKeyIntercept(std::uint32_t code, std::uint32_t modifiers) {
    return interceptHook ? interceptHook(code, modifiers) : 0;
}
