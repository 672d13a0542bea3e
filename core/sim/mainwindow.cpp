/*
 * Starts the main window's position and size at -1 and gets its link from situationWorld().
 */
#include "core/sim/mainwindow.h"
#include "core/sim/situationworld.h"

std::int32_t mainWinXPos = -1, mainWinYPos = -1, mainWinXSize = -1, mainWinYSize = -1;

CMainWindowLink* makeMainWindow() { return situationWorld().makeMainWindow(); }
