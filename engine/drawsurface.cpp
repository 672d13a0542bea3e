#include "engine/drawsurface.h"

#include <algorithm>

#include "engine/framebuffer.h"

CDrawSurface::CDrawSurface() { setViewport(0, 0, xSize - 1, ySize - 1, nullptr); }

CDrawSurface::CDrawSurface(int x, int y, int w, int h, const CDrawSurface* parent) {
    setViewport(x, y, w, h, parent);
}

void CDrawSurface::setViewport(int x, int y, int w, int h, const CDrawSurface* parent) {
    width = w;
    height = h;
    originX = x + (parent ? parent->originX : 0);
    originY = y + (parent ? parent->originY : 0);
    clipLeft = originX;
    clipTop = originY;
    clipRight = originX + w - 1;
    clipBottom = originY + h - 1;
    if (parent) {
        clipLeft = std::max(clipLeft, parent->clipLeft);
        clipTop = std::max(clipTop, parent->clipTop);
        clipRight = std::min(clipRight, parent->clipRight);
        clipBottom = std::min(clipBottom, parent->clipBottom);
    }
    clipLeft = std::max(clipLeft, 0);
    clipTop = std::max(clipTop, 0);
    clipRight = std::min(clipRight, xSize - 1);
    clipBottom = std::min(clipBottom, ySize - 1);
}

// Drawing comes with the surface's own change; until then these draw nothing.
void CDrawSurface::setColor(int, int, int) {}
void CDrawSurface::setColor(int) {}
void CDrawSurface::setBlack() {}
void CDrawSurface::setWhite() {}
static CBitFont* gSurfaceFont = nullptr;
void CDrawSurface::setFont(CBitFont* f) { gSurfaceFont = f; }
CBitFont* CDrawSurface::font() { return gSurfaceFont; }
std::uint8_t CDrawSurface::colorIndex() { return 0; }
std::uint32_t CDrawSurface::currentPixel() { return 0; }
bool CDrawSurface::shading() { return false; }
void CDrawSurface::plot(int, int) const {}
void CDrawSurface::drawLine(int, int, int, int) const {}
void CDrawSurface::hLine(int, int, int) const {}
void CDrawSurface::vLine(int, int, int) const {}
void CDrawSurface::drawRect(int, int, int, int) const {}
void CDrawSurface::drawFrame() const {}
void CDrawSurface::fillRect(int, int, int, int) const {}
void CDrawSurface::clear() const {}
void CDrawSurface::drawCircle(int, int, int) const {}
void CDrawSurface::drawBitmap(int, int, const CPackedBitmap*) const {}
void CDrawSurface::drawTextAligned(const char*, int, int, int, int, int) const {}
void CDrawSurface::drawText(int, int, const char*) const {}
void CDrawSurface::drawTextLeft(const char*, int, int) const {}
void CDrawSurface::drawTextRight(int, int, const char*) const {}
void CDrawSurface::drawTextCentered(int, int, const char*) const {}
void CDrawSurface::drawTextLeftMiddle(int, int, const char*) const {}
void CDrawSurface::drawTextCenteredXY(int, int, const char*) const {}
void CDrawSurface::drawTextInBox(const char*) const {}
void CDrawSurface::drawTextF(int, int, const char*, ...) const {}
void CDrawSurface::drawTextRightF(int, int, const char*, ...) const {}
void CDrawSurface::drawTextCenteredXYF(int, int, const char*, ...) const {}
int CDrawSurface::textWidth(const char*) { return 0; }
int CDrawSurface::fontHeight() { return 11; }
