// Drawing given a colour word rather than a palette index, for the status overlay and the
// floating windows: 0x00RRGGBB at 8 and 16 bits per pixel (8 bits through the quick map with
// the top five bits of each channel), the finished pixel value at 32 bits. Also the history
// plot, the pulsing marker colour and the frame driver's redraw countdown.
#pragma once
#include <cstdint>

// Columns x1 .. x2 - 1 of rows y1 .. y2 - 1, clamped to the clip window.
void fillRectRGB(int x1, int y1, int x2, int y2, int r, int g, int b);
// x1 .. x2 and y1 .. y2 inclusive, each bound clamped into the frame.
void fillRectColor(int x1, int y1, int x2, int y2, std::uint32_t colour);
// The stepping of drawLineUnclipped; only the pixels inside the frame are written.
void drawLineColor(int x1, int y1, int x2, int y2, std::uint32_t colour);
// The four sides (top, bottom, left, right) of the rectangle clamped into the frame.
void drawRectColor(int x1, int y1, int x2, int y2, std::uint32_t colour);
// Two black frames along the frame's edge.
void drawScreenBorder();
// The pixel a colour word makes at the frame's depth.
std::uint32_t colourWordPixel(std::uint32_t colour);
// A colour word of (r, g, b) at the frame's depth: 0x00RRGGBB, or the 32-bit pixel.
std::uint32_t colourWordOf(int r, int g, int b);

// Records values[i] / divisors[i] for i < n (at most 16) in the history ring and plots the
// last 128 records over the top half of the frame.
inline constexpr int kHistoryEntries = 128;
inline constexpr int kHistorySeries = 16;
void plotHistory(const float* values, const float* divisors, int n);
// The ring's entry `back` records before the newest (0 the newest).
float historyValue(int back, int series);

// A palette index whose channels named by the code's low bits (1 blue, 2 green, 4 red) rise
// and fall with the clock; codes 0 and 7 give quick-map entry 0.
int pulsingColor(int code);
int pulsingColorAt(int code, std::uint32_t ticks);

// Frames the frame driver still redraws whole.
extern int redrawFrames;
void requestFullRedraw();
// The frame driver's part, once a frame after the 2D pass: while frames are owed, the whole
// screen (width x height) is marked for the renderer to present again and one is counted off.
// True when this frame was a full redraw.
bool redrawWholeFrame(int width, int height);
