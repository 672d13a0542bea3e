// The one application window over SDL2, and the translation of SDL's events into
// Windows-shaped messages for the window procedure.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/messages.h"

namespace platform {

// Starts SDL's video and event parts. With no display the dummy driver is used, so the
// program runs headless. Returns false when even that fails.
bool initVideo();
void shutdownVideo();
bool isHeadless();

// Creates the pop-up window with its title and procedure; the size 0 x 0 of the Windows
// program becomes 640 x 480 until the video layer sets a mode. Queues one activation
// message so a pump that waits for activation runs. Returns null on failure.
WindowHandle createWindow(const char* title, WindowProc proc);
void destroyWindow(WindowHandle window);
// The SDL window behind the handle when it can carry a GL context, else null.
void* glWindow(WindowHandle window);
// Releases the software presenter; the next presentFrame makes it again. A renderer
// library's GL context and the presenter never draw into the window at once.
void dropPresenter(WindowHandle window);
void showWindow(WindowHandle window);
void setWindowSize(WindowHandle window, int width, int height);
void minimizeWindow(WindowHandle window);
// Raises the window and gives it the keyboard focus.
void focusWindow(WindowHandle window);
// Whether the window is minimised.
bool windowMinimized(WindowHandle window);
// The refresh rate in hertz of the display the window is on; 0 when the display reports none
// (a virtual display, or headless).
int displayRefreshRate(WindowHandle window);

// A display mode: the picture's size and depth in bits.
struct DisplayMode {
    int width = 0;
    int height = 0;
    int bits = 0;
};
// The modes the display can show the window in. The window is presented in 32-bit colour
// whatever its frame's depth, so every size the display reports comes at 8, 16, 24 and 32
// bits. Headless, the display reports nothing and shows any size.
std::vector<DisplayMode> listDisplayModes();
// Whether a window of this size and depth can be shown: a depth of 8, 16, 24 or 32 bits and a
// size no larger than the largest mode of the display.
bool displayCanShow(int width, int height, int bits);

// Takes the next waiting message, translating SDL events first; false when none waits.
// Key presses that produce characters queue their character message behind the key
// message (the translation Windows does in TranslateMessage): typed text as Windows-1252
// bytes, and for Enter 13, Backspace 8, Tab 9, Esc 27, Ctrl+letter 1..26. Key messages
// (system keys while Alt is held, and for F10) carry keyLParam(...) and, in the first
// parameter, the Windows virtual-key code of the key's position. Mouse messages carry the
// MK_ button and modifier flags in the first parameter; the wheel its delta (120 a notch)
// in bits 16..31 of it. Focus changes become activations, a close request (or SIGINT or
// SIGTERM, once) a close message.
bool peekMessage(Message& out);
// Waits at most `timeoutMs` for a message or an SDL event to arrive, without taking it; true
// when one waits. A wait of 0 only looks. A termination request counts as a message.
bool waitMessage(int timeoutMs);
// Hands a message to the window procedure of its window.
LResult dispatchMessage(const Message& m);
// Queues a message to the window as if the system had sent it.
void postMessage(WindowHandle window, std::uint32_t message, WParam first, LParam second);
// Queues the quit message.
void postQuitMessage(int exitCode);
// The default handling: closing destroys the window (which sends the destroy message);
// everything else is ignored.
LResult defaultWindowProc(WindowHandle window, std::uint32_t message, WParam first, LParam second);

// Whether Num Lock is on, as the keyboard last reported it.
bool numLockOn();

// Moves the cursor inside the window; returns true on success.
bool setCursorPosition(WindowHandle window, int x, int y);

// Presents a 32-bit XRGB frame of the given size and pitch (bytes) in the window, scaled
// to its size. A copy is kept (headless runs only keep it).
void presentFrame(WindowHandle window, const std::uint32_t* pixels, int width, int height, int pitchBytes);
// The window's own frame of this size, tightly packed, for a presenter that converts its
// picture straight into it; showWrittenFrame then shows it as presentFrame would. Null when
// the window is gone or the size is empty. What it held before is undefined.
std::uint32_t* frameToWrite(WindowHandle window, int width, int height);
void showWrittenFrame(WindowHandle window);
// Tells the window its GL context put a frame on the screen (the renderer libraries' swap).
void noteGLFrameShown(void* sdlWindow);
// The last frame presented, tightly packed; false when there was none.
bool readPresentedFrame(WindowHandle window, std::vector<std::uint32_t>& pixels, int& width, int& height);

// Translates an SDL scancode to the PC set-1 scan code and its extended flag; returns
// false for keys the table does not know.
bool scanCodeFromSdl(int sdlScancode, std::uint32_t& scanCode, bool& extended);

// Windows-1252 byte for a Unicode code point, or 0 when it has none.
unsigned char toWindows1252(std::uint32_t codePoint);
// UTF-8 text as Windows-1252 bytes; characters outside the code page become '?', malformed
// sequences are dropped.
std::string utf8ToWindows1252(const char* text);

}  // namespace platform
