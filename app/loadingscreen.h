// The loading screen shown while the program starts and between flights, and the title text
// drawn over it.
#pragma once

class CPackedBitmap;

// Null when not loaded.
extern CPackedBitmap* loadingScreen;
// Loads the opening picture, or the leaving one once quit is requested, unless one is loaded.
void showLoadingScreen();
// Draws the loading screen into the frame and presents it when `present` is non-zero.
void showTitleText(int present);
void freeLoadingScreen();
