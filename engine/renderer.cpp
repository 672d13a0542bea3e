#include "engine/renderer.h"

#include "engine/framebuffer.h"

SRendererEntries rendererEntries;
int rendererActive = 0;
int rendererFrameLocked = 0;
std::int32_t rendererBitsPerPixel = 32;

std::int32_t renderFlagWord = 0;
std::int32_t destBlendWord = 0;
std::int32_t alphaLevel = 255;
std::int32_t shadeKind = 0;
std::int32_t mipMapping = 1;
std::uint32_t drawColor = 0xFF000000u;
std::int32_t farViewDistance = 0x3C000;

namespace {
std::int32_t savedHostBitsPerPixel = 32;

template <class F, class... A>
int forwardActive(F entry, A... args) {
    if (!rendererActive || !entry) return 0;
    return entry(args...);
}
}  // namespace

int rendererBeginScene() { return forwardActive(rendererEntries.APIDLLbeginScene); }
int rendererEndScene() { return forwardActive(rendererEntries.APIDLLendScene); }
int rendererClear() { return forwardActive(rendererEntries.APIDLLclear); }
int rendererClearZBuffer() { return forwardActive(rendererEntries.APIDLLclearZBuffer); }
int rendererDrawPolygon(SPolygonVertex* vertices, int count, int flags) {
    return forwardActive(rendererEntries.APIDLLdrawPolygon, vertices, count, flags);
}
int rendererDrawPolygon2(SPolygonVertex** vertices, int count, int flags) {
    return forwardActive(rendererEntries.APIDLLdrawPolygon2, vertices, count, flags);
}

int rendererRestoreVideoMode() {
    if (!rendererActive) return 0;
    rendererActive = 0;
    return rendererEntries.APIDLLrestoreVideoMode ? rendererEntries.APIDLLrestoreVideoMode() : 0;
}

int rendererSetDirtyRect(int left, int top, int right, int bottom) {
    if (rendererEntries.APIDLLsetDirtyRect) rendererEntries.APIDLLsetDirtyRect(left, top, right, bottom);
    return 1;
}

int rendererPresent(int) {
    if (!rendererActive) return 0;
    rendererFrameLocked = 0;
    return rendererEntries.APIDLLtoggle ? rendererEntries.APIDLLtoggle() : 0;
}

int rendererFillClipWindow(int colour) {
    colorIndex = static_cast<std::uint32_t>(colour);
    SPolygonVertex corners[4] = {};
    const int xs[4] = {clipLeft, clipRight, clipRight, clipLeft};
    const int ys[4] = {clipTop, clipTop, clipBottom, clipBottom};
    for (int i = 0; i < 4; ++i) {
        corners[i].x = static_cast<std::int32_t>(static_cast<std::uint32_t>(xs[i]) << 16);
        corners[i].y = static_cast<std::int32_t>(static_cast<std::uint32_t>(ys[i]) << 16);
        corners[i].z = farViewDistance;
    }
    if (rendererActive && rendererEntries.APIDLLdrawPolygon) rendererEntries.APIDLLdrawPolygon(corners, 4, 0x10);
    return 1;
}

int lockScreenFrame() {
    if (!rendererActive) {
        rendererFrameLocked = 0;
        return 0;
    }
    if (!rendererEntries.APIDLLlockFrame || !rendererEntries.APIDLLlockFrame()) return 0;
    savedHostBitsPerPixel = bitsPerPixel;
    bitsPerPixel = rendererBitsPerPixel;
    rendererFrameLocked = 1;
    rendererActive = 0;  // the 2D layer now draws into the back buffer itself
    return 1;
}

int unlockScreenFrame(int release) {
    if (!rendererFrameLocked) return 0;
    rendererActive = 1;
    bitsPerPixel = savedHostBitsPerPixel;
    if (release) rendererFrameLocked = 0;
    return rendererEntries.APIDLLunlockFrame ? rendererEntries.APIDLLunlockFrame(release) : 0;
}
