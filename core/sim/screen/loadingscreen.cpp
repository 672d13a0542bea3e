/*
 * Loads the loading screen's pictures and draws pictures and text about the screen's centre. The
 * loaders return null when the art file does not open, else a new picture that the caller owns.
 * That picture may still hold no image, so hasPixels tests for both cases.
 */
#include "core/sim/screen/loadingscreen.h"

#include <algorithm>
#include <cstdio>

#include "core/sim/screen/floatingwindows.h"
#include "engine/bitfont.h"
#include "engine/framebuffer.h"
#include "engine/packedbitmap.h"

std::int32_t loadingPercentIndex = -1;

CPackedBitmap* loadPicture(const char* name) {
    if (!artFileFound(name)) return nullptr;
    auto* picture = new CPackedBitmap;
    picture->loadPBM(name);
    return picture;
}

CPackedBitmap* loadPercentPicture(int index) {
    char name[64];
    std::snprintf(name, sizeof name, "UI\\Loading Screen\\Load_%d%%.pbm", index * 10);
    return loadPicture(name);
}

bool hasPixels(const CPackedBitmap* picture) { return picture && !picture->isEmpty(); }

// With a picture 640 wide and `w` 200, columns 220 to 419 are drawn; the -1 is there because the
// region's last column and row are included.
void drawCentredPart(const CPackedBitmap& picture, int w, int h) {
    const int partW = std::min(w, picture.width), partH = std::min(h, picture.height);
    if (partW <= 0 || partH <= 0) return;
    const int left = picture.width / 2 - partW / 2, top = picture.height / 2 - partH / 2;
    picture.drawRegionInclusive(xSize / 2 - partW / 2, ySize / 2 - partH / 2, left, top, left + partW - 1,
                                top + partH - 1);
}

void drawNewsLine(CBitFont& font, const char* text, int y) {
    const int x = xSize / 2 - font.textWidth(text) / 2;
    // The shadow goes first so that the text covers it where they overlap.
    font.drawText(text, x + 1, y + 1, 0, -1);
    font.drawText(text, x, y, 255, -1);
}
