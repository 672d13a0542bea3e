// The loading screen's state that tests and the frame read, and the pictures it draws (the
// screen itself is drawn by the situation: beginLoadingScreen, loadingStep, endLoadingScreen).
#pragma once

#include <cstdint>

class CBitFont;
class CPackedBitmap;

// The index (0 to 10) of the loading screen's percentage picture loaded; -1 for none.
extern std::int32_t loadingPercentIndex;

// The art picture of that name, made for the caller. A picture that is not there is null and
// not drawn: the loading screen is no reason to stop.
CPackedBitmap* loadPicture(const char* name);
// The percentage picture of that index (0 to 10, for 0 % to 100 %).
CPackedBitmap* loadPercentPicture(int index);
bool hasPixels(const CPackedBitmap* picture);
// The part of the picture `w` x `h` about its centre, drawn centred on the screen.
void drawCentredPart(const CPackedBitmap& picture, int w, int h);
// A line of text centred on the screen at row `y`, over its shadow one pixel right and down.
void drawNewsLine(CBitFont& font, const char* text, int y);
