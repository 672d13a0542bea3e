// The program's contact with its platform: the entry point, the one application window
// and its procedure, the message pump, the input tables the procedure fills, hardware
// fault reporting and thin platform wrappers.
#pragma once
#include <cstdint>

#include "platform/messages.h"

// ---- platform state, read directly across the program ----
extern platform::WindowHandle mainWindow;
extern int quitRequested;
extern int suspendOnTaskSwitch;  // setting, section Game
extern int appActive;
extern int appInactive;
extern int appForeground;
extern int waitWhileInactive;
extern int keyCodeMask;
// The same mask as the editor toolkit's dialogs name it: 127 folds the grey cursor keys onto
// their keypad twins, 511 keeps them apart as 256 + scan code.
inline int& keyScanMask = keyCodeMask;

constexpr int kKeyCodeCount = 600;
constexpr int kKeyMouseLeft = 512;
constexpr int kKeyMouseRight = 513;
constexpr int kKeyMouseMiddle = 524;
extern std::uint8_t keyDown[kKeyCodeCount];
extern int keyReleased[kKeyCodeCount];
extern int mouseX;
extern int mouseY;
extern int mouseButtons;  // bit 0 left, bit 1 right, bit 2 middle

// ---- the entry point ----
// The phases the entry point runs inside its fault reporting; start-up receives the
// command-line words, which it ignores.
struct SProgramPhases {
    void (*startUp)(int argc, char** argv);
    void (*shellLoop)();
    void (*shutDown)();
};
[[noreturn]] void runWinMain(const char* commandLine, const SProgramPhases& phases);

// Splits a copy of the command line into words in place, as the entry point does. The
// buffer holds 256 bytes (longer text is cut); returns the word count.
int splitCommandLine(const char* commandLine, char (&buffer)[256], char* (&words)[256]);

// ---- window procedure and pump ----
using MessageHook = int (*)(platform::WindowHandle, std::uint32_t, platform::WParam, platform::LParam);
platform::LResult windowProc(platform::WindowHandle window, std::uint32_t message, platform::WParam first,
                             platform::LParam second);
void pumpMessages();
// The messages the pump has handed to the window procedure so far; the frame pace tells by it
// whether a frame took events the next frame must answer.
std::uint32_t pumpedMessageCount();
void addWindowsMessageHook(MessageHook hook);
// Takes out the first installed copy of the hook, keeping the others in their order; false
// when it is not installed. The program never removes one; tests put the table back.
bool removeWindowsMessageHook(MessageHook hook);
bool isWindowsMessageHookInstalled(MessageHook hook);

// What regaining the foreground does to the keyboard: the 2D layer's flushKeyboard once init2d
// installs it, until then only the key tables and the typed-key ring are emptied.
using KeyboardFlush = void (*)();
void setKeyboardFlush(KeyboardFlush flush);  // null restores the plain clearing
void clearMouseButtons();
bool setMousePosition(int x, int y);

// ---- typed-key ring ----
void pushKey(int code);
bool isKeyWaiting();
// Called when a typed key is looked for and none is waiting, so a test can type while a
// dialog waits (keys typed earlier go with its keyboard flushes). Null, the default, types
// nothing. Returns the previous feed.
using KeyFeed = void (*)();
KeyFeed setKeyFeed(KeyFeed feed);
void clearKeyBuffer();
int waitKey();

// ---- platform wrappers ----
using MutexHandle = void*;
using ThreadHandle = void*;
MutexHandle createMutex();
bool waitMutex(MutexHandle handle);
bool waitMutexTimeout(MutexHandle handle, double seconds);
void releaseMutex(MutexHandle handle);
ThreadHandle startThread(void (*function)(void*), void* argument);
void closeHandle(void* handle);
void debugPrint(const char* text);
void debugPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
void* loadLibrary(const char* fileName);
void freeLibrary(void* module);
void* getProcAddress(void* module, const char* exportName);
void getUserAndComputerName(char (&record)[512]);

// ---- hardware exceptions ----
// Names an exception code as the report does; "(unknown)" for any other.
const char* exceptionName(std::uint32_t code);
// True for the codes handed on untranslated (they end the program as an unhandled fault).
bool isPassThroughException(std::uint32_t code);
void reportStructuredException(std::uint32_t code, std::uintptr_t address);
