/*
 * Discards keyboard input: clears the tables, pumps messages until the clock's upper half changes
 * or a quit is requested, then clears again.
 */
#include "engine/draw2d.h"

#include <cstring>

#include "wincore/clock.h"
#include "wincore/winmain.h"

namespace {

void clearKeyTables() {
    clearKeyBuffer();
    std::memset(keyDown, 0, sizeof keyDown);
    std::memset(keyReleased, 0, sizeof keyReleased);
}

}  // namespace

void flushKeyboard() {
    clearKeyTables();
    const std::uint32_t start = readTicks() >> 16;
    while ((readTicks() >> 16) == start) {
        pumpMessages();
        clearKeyBuffer();
        if (quitRequested) break;
    }
    // The loop empties only the ring, so the key tables are cleared here.
    clearKeyTables();
}
