#include "app/loadingscreen.h"

int loadingScreenShown = 0;

void showLoadingScreen() { loadingScreenShown = 1; }
void showTitleText(int) {}
void freeLoadingScreen() { loadingScreenShown = 0; }
