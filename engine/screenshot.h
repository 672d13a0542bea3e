// Screenshots and raw captures of the frame: the next free "zyl%04d.bmp" in the current
// folder as a 24-bit BMP, or the frame as headerless red, green, blue bytes. Both read the
// frame's rows at 16 or 32 bits per pixel, through the capture lock while a renderer is bound.
// A file that cannot be written is reported on standard error and nothing is written: a
// screenshot never ends the flight.
#pragma once

// The highest number a screenshot name takes; past it no screenshot is written.
inline constexpr int kLastScreenshotNumber = 9999;

// Writes the next free numbered screenshot. Returns what the writer returns (1 written,
// 0 not), the depth below 16 bits per pixel, and 0 when every number is taken.
int saveScreenshot();
// The next free screenshot name for the frame's depth into `name` (80 characters); false
// when every number up to kLastScreenshotNumber is taken.
bool nextScreenshotName(char* name, int size);
// Writes the frame as a 24-bit BMP; 1 when written, 0 when the file cannot be made.
int saveScreenBMP(const char* fileName);
// At 16 bits per pixel saveScreenRaw16, at 32 saveScreenRaw32; otherwise writes nothing and
// returns the depth.
int saveScreenRaw(const char* fileName);
// Write the frame's pixels as red, green, blue bytes, top row first, to the name with its
// extension (from the first '.') replaced by ".RAW". 1 when written, 0 when the name has no
// extension or the file cannot be made.
int saveScreenRaw16(const char* fileName);
int saveScreenRaw32(const char* fileName);
