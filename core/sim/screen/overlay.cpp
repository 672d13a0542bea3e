// Where the overlay's bars and information box go, and the art it lists.
#include "core/sim/screen/overlay.h"

#include "core/base/podset.h"

std::int32_t overlayBlinkTimer = 0;
std::int32_t overlayBlinkPhase = 0;
int drawMessageBoxes = kShowMessageBar | kShowStatusBar;

namespace {

constexpr int kBoxGap = 20;
constexpr int kBoxPointer = 16;

}  // namespace

void listOverlayArt(StringList& list) {
    for (const char* name : kMessageBarImages) findArtFile(name, list);
}

SBarLayout layoutEventBar(int textWidth, int screenWidth, int leftCapWidth, int middleWidth, int rightCapWidth) {
    SBarLayout bar;
    bar.left = kBarMargin;
    // Each piece adds to x what it takes from c, so x + c stays the same throughout the loop:
    // either the pieces cover the whole text or none is laid. With caps 8 wide, a middle of 32 and
    // a text of 100 on an 800 screen, x runs from 18 to 146 in 4 pieces and the bar ends at 154.
    int x = kBarMargin + leftCapWidth;
    // Without a middle piece the bar cannot grow: nothing is repeated.
    for (int c = textWidth; middleWidth > 0 && c > 0 && x + c < screenWidth; c -= middleWidth) {
        x += middleWidth;
        ++bar.middlePieces;
    }
    if (x + rightCapWidth < screenWidth) {
        bar.rightCap = true;
        x += rightCapWidth;
    }
    bar.end = x;
    return bar;
}

SBarLayout layoutStatusBar(int textWidth, int screenWidth, int leftCapWidth, int middleWidth, int rightCapWidth) {
    SBarLayout bar;
    bar.rightCap = true;
    bar.end = screenWidth - kBarMargin;
    int x = bar.end - rightCapWidth;
    // Here the room is tested piece by piece, so a long text gets as many pieces as fit. With the
    // same sizes x runs from 782 down to 654 and the left cap starts at 646.
    for (int c = textWidth; middleWidth > 0 && c > 0 && x - middleWidth > 0; c -= middleWidth) {
        x -= middleWidth;
        ++bar.middlePieces;
    }
    bar.left = x - leftCapWidth;
    return bar;
}

SBoxPlace placeInfoBox(int x, int y, int width, int height, int viewLeft, int viewTop, int viewRight, int viewBottom) {
    // The left and top edges are tested last, so a box larger than the view keeps its top left
    // corner visible and runs over at the right or bottom.
    const auto pushInside = [&](int left) {
        SBoxPlace box{left, y, left + width, y + height};
        if (box.right > viewRight) box = {viewRight - width, box.top, viewRight, box.bottom};
        if (box.left < viewLeft) box = {viewLeft, box.top, viewLeft + width, box.bottom};
        if (box.bottom > viewBottom) box = {box.left, viewBottom - height, box.right, viewBottom};
        if (box.top < viewTop) box = {box.left, viewTop, box.right, viewTop + height};
        return box;
    };
    const auto covers = [](const SBoxPlace& box, int px, int py) {
        return px >= box.left && px <= box.right && py >= box.top && py <= box.bottom;
    };
    // In a view 640 wide, a box 100 wide for a pointer at 600 is pushed back to 540..640 and
    // covers the pointer, so it goes to 480..580 instead. The left place is pushed inside too, but
    // not tested again for covering.
    const SBoxPlace right = pushInside(x + kBoxGap);
    if (!covers(right, x, y) && !covers(right, x + kBoxPointer, y + kBoxPointer)) return right;
    return pushInside(x - kBoxGap - width);
}
