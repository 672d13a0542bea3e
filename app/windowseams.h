// The situation's own windows as the program fills their seams: the main window it makes,
// the loading screen's fonts, the frame-rate, map and GPS windows its key commands toggle, and
// the movie capture its movie key starts and stops; and what the program's windows ask of the
// rest of it (`CWindowsWorld`).
#pragma once

class CDisplayServices;
class CSituationKeyServices;
class CWindowsWorld;

void installWindowSeams();
void removeWindowSeams();
CWindowsWorld& programWindowsWorld();
// What the situation's key commands open and toggle.
CSituationKeyServices& programWindowKeys();
// The loading screen's fonts and the fonts' reload after a display change.
CDisplayServices& programDisplayServices();

// Closes the frame-rate window when one is open (writing "rate.txt"), else opens one.
void toggleFrameRateWindow();
