// A frame of pixels put straight into an SDL window of the X display, from any one thread: a
// display connection of its own and a shared-memory image of the frame's size. For a renderer
// that keeps its frame itself and shows it without a GL swap, whose wait for the rasteriser
// would hold up the next frame's drawing.
#pragma once

#include <cstdint>

namespace platform {

struct WindowPixels;

// Null where the window is not an X window, its pixels are not 32-bit words 0x00RRGGBB, or
// the display refuses the image. Opened on the window's own thread.
WindowPixels* openWindowPixels(void* sdlWindow, int width, int height);
void closeWindowPixels(WindowPixels* pixels);
// The image to fill next: height rows of width words, the top row first. Two images are filled
// in turn, so the display reads one while the other is written.
std::uint32_t* windowPixelMemory(WindowPixels* pixels);
int windowPixelsWidth(const WindowPixels* pixels);
int windowPixelsHeight(const WindowPixels* pixels);
// Puts the image filled last into the window's upper left, without waiting for the display.
bool showWindowPixels(WindowPixels* pixels);

}  // namespace platform
