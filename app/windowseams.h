// The situation's own windows as the program fills their seams: the main window it makes,
// the loading screen's fonts, the frame-rate, map and GPS windows its key commands toggle, and
// the movie capture its movie key starts and stops.
#pragma once

void installWindowSeams();
void removeWindowSeams();

// Closes the frame-rate window when one is open (writing "rate.txt"), else opens one.
void toggleFrameRateWindow();
