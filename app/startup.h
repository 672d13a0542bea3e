// The start-up and shut-down phases around the shell loop, and the shell loop itself.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/messages.h"

class CSoundEngine;
struct SPosition;

// Start-up stops before its next step once SIGINT or SIGTERM came (or the window was closed);
// the shell loop then does nothing and shut-down undoes only the steps that ran.
// startUp installs the services of every area and runs startupSubsystems; shutDown runs
// shutdownSubsystems and removes the services. The words are the command line's, unused.
void startUp(int argc, char** argv);
void startupSubsystems(int wordCount, char** words);
void shellLoop();
void shutdownSubsystems();
void shutDown();

// The shell's hook on the window messages: mouse button presses and releases (a double
// click as a press and a release) go to the current mouse device. Always 0, so the window
// procedure goes on with the message.
int shellMouseHook(platform::WindowHandle window, std::uint32_t message, platform::WParam first,
                   platform::LParam second);

// The sound engine start-up drives: the flight sound engine, null while there is none.
extern CSoundEngine* currentSoundEngine;

// Told the name of each start-up and shut-down step before it runs; null for none. Returns
// the previous one.
using StartupTrace = void (*)(const char* step);
StartupTrace setStartupTrace(StartupTrace trace);
