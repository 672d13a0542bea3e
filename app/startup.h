// The start-up and shut-down phases around the shell loop, and the shell loop itself.
#pragma once
#include <cstdint>

#include "platform/messages.h"

void startUp(int argc, char** argv);
void shellLoop();
void shutDown();

// The shell's hook on the window messages: mouse button presses and releases (a double
// click as a press and a release) go to the current mouse device. Always 0, so the window
// procedure goes on with the message.
int shellMouseHook(platform::WindowHandle window, std::uint32_t message, platform::WParam first,
                   platform::LParam second);
