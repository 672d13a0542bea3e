#include "ui/windows/moviewindow.h"

#include "core/sim/situation.h"
#include "support/tag.h"

CMovieWindow::CMovieWindow(int left, int top, const char* fileName, bool closeWhenDone)
    : CFloatingWindow(makeTag("moov")), closeAtEnd(closeWhenDone) {
    setPosition(left, top);
    // The close box and the frame stay on, though this window draws neither.
    frameFlags &= static_cast<std::uint8_t>(~(kFrameTitleBar | kFrameSizeBox));
    resizable = 0;
    player = openMovie(fileName);
    if (!player) return;
    // The window is the picture, however small.
    setMinimumSize(1, 1);
    setSize(player->surface.width, player->surface.height);
    startMovie(player);
}

CMovieWindow::~CMovieWindow() {
    if (player) freeMovie(player);
}

void CMovieWindow::draw() {
    if (!player) return;
    runMovieTask(player);
    updateMovieFrame(player, x, y);
    if (closeAtEnd && !paused && !isMoviePlaying(player) && situation) {
        // Out of the stack at once, without activating another window; deleted at the next
        // step, as this call may come from a walk over the stack.
        situation->removeFloatingWindow(this, false);
        situation->queueWindowClose(this);
    }
}

void CMovieWindow::regionDoubleClicked(int, int, int) {
    if (!player) return;
    if (paused)
        startMovie(player);
    else
        stopMovie(player);
    paused = !paused;
}

CMovieWindow* openMovieWindow(const char* fileName, int left, int top, bool closeWhenDone) {
    if (!situation) return nullptr;
    auto* window = new CMovieWindow(left, top, fileName, closeWhenDone);
    situation->addWindow(window, false, false);
    return window;
}
