/*
 * The cursor functions share one file-local count; the double-click time is a constant.
 */
#include "wincore/syscursor.h"

namespace {
int displayCount = 0;
}

int showCursor(bool show) { return show ? ++displayCount : --displayCount; }
int cursorDisplayCount() { return displayCount; }
bool systemCursorVisible() { return displayCount >= 0; }
unsigned doubleClickTime() { return 500; }
