// The loading screen shown while the program starts and between flights, and the title text
// drawn over it. The picture is not drawn yet: these only keep its state.
#pragma once

extern int loadingScreenShown;
void showLoadingScreen();
// Draws the title text; with a non-zero hint the start-up hint beneath it.
void showTitleText(int withHint);
void freeLoadingScreen();
