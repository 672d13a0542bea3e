// The 2D layer's built-in font and the string routines on it, and the console line input.
// Text is drawn through the row table, colour tables and clip window of the frame buffer.
#pragma once
#include <cstdint>

constexpr int kGlyphRecordBytes = 145;
constexpr int kGlyphRows = 11;
// Character codes 32..255: width, then 11 rows of width palette indices.
extern const std::uint8_t builtinFont[224][kGlyphRecordBytes];
extern std::int32_t textWrap;   // wrap at the clip window's right edge; initially 1
extern std::int32_t textColor;  // palette index of the coloured routines; initially 248

// Both return the advance (width + 1), or 0 when the glyph does not fit the clip window.
int drawGlyph(int code, int x, int y);
int drawGlyphColored(int code, int x, int y, int colour);

int textWidth(const char* text);
// Draws a string at the pixel position, honouring line breaks and the clip window.
void drawText(const char* text, int x, int y);
void drawString(const char* text, int x, int y);
void drawStringRight(const char* text, int x, int y);
void drawStringCentered(const char* text, int x, int y);
void drawStringCenteredIn(const char* text, int x1, int x2, int y);
void drawStringRun(const char* text, int x, int y, int colour);
void drawTextWrapped(const char* text, int x, int y, int right, int bottom);

void setTextWrap(int value);
int getTextColor();
void setTextColor(int index);

// One key of the line input: edits the buffer; 1 when the key ends the line.
int applyInputKey(char* buffer, int maximum, int key);
// Reads one line from the keyboard into buffer (maximum + 1 bytes) with the prompt drawn at
// (x, y); returns the key that ended it, 13 (Enter) or 27 (Esc, buffer emptied).
int inputString(char* buffer, int maximum, int x, int y, const char* prompt);
