// Placeholder: the SDL2 window and event translation are being written.
#include "platform/window.h"

namespace platform {
bool initVideo() { return true; }
void shutdownVideo() {}
bool isHeadless() { return true; }
WindowHandle createWindow(const char*, WindowProc) { return nullptr; }
void destroyWindow(WindowHandle) {}
void showWindow(WindowHandle) {}
void setWindowSize(WindowHandle, int, int) {}
bool peekMessage(Message&) { return false; }
LResult dispatchMessage(const Message&) { return 0; }
void postMessage(WindowHandle, std::uint32_t, WParam, LParam) {}
void postQuitMessage(int) {}
LResult defaultWindowProc(WindowHandle, std::uint32_t, WParam, LParam) { return 0; }
bool setCursorPosition(WindowHandle, int, int) { return false; }
void presentFrame(WindowHandle, const std::uint32_t*, int, int, int) {}
bool scanCodeFromSdl(int, std::uint32_t&, bool&) { return false; }
unsigned char toWindows1252(std::uint32_t) { return 0; }
}  // namespace platform
