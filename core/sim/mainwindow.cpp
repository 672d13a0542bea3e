#include "core/sim/mainwindow.h"

std::int32_t mainWinXPos = -1, mainWinYPos = -1, mainWinXSize = -1, mainWinYSize = -1;

namespace {
MainWindowMaker mainWindowMaker = nullptr;
}  // namespace

void setMainWindowMaker(MainWindowMaker maker) { mainWindowMaker = maker; }

CMainWindowLink* makeMainWindow() { return mainWindowMaker ? mainWindowMaker() : nullptr; }
