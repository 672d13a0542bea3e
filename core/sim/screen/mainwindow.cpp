/*
 * Keeps the main window's stored rectangle and passes its making on to the current screen world.
 */
#include "core/sim/screen/mainwindow.h"

#include "core/sim/screen/screenworld.h"

std::int32_t mainWinXPos = -1, mainWinYPos = -1, mainWinXSize = -1, mainWinYSize = -1;

CMainWindowLink* makeMainWindow() { return screenWorld().makeMainWindow(); }
