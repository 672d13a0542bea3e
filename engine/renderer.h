// The host side of the renderer binding: the table of display-interface entries (each null
// when the bound library does not offer it, and all null until one is bound), the flags
// that switch drawing between the renderer and the software paths, the host words handed to
// the renderer, and the thin wrappers that forward only while a renderer is active.
#pragma once
#include <cstdint>

#include "engine/vertex.h"

struct SRendererEntries {
    int (*APIDLLtoggle)() = nullptr;
    int (*APIDLLrestoreVideoMode)() = nullptr;
    int (*APIDLLbeginScene)() = nullptr;
    int (*APIDLLendScene)() = nullptr;
    int (*APIDLLlockFrame)() = nullptr;
    int (*APIDLLunlockFrame)(int release) = nullptr;
    int (*APIDLLsetDirtyRect)(int left, int top, int right, int bottom) = nullptr;
    int (*APIDLLdrawPolygon)(SPolygonVertex* vertices, int count, int flags) = nullptr;
    int (*APIDLLdrawPolygon2)(SPolygonVertex** vertices, int count, int flags) = nullptr;
    int (*APIDLLclear)() = nullptr;
    int (*APIDLLclearZBuffer)() = nullptr;
    void (*APIDLLsetViewport)(float left, float top, float right, float bottom, float nearZ, float farZ) = nullptr;
    void (*APIDLLresetDynamicLight)() = nullptr;
    void (*APIDLLsetTransform)(const float* matrix, float scaleX, float scaleY, int orthographic, const float* light,
                               const float* eye) = nullptr;
    void (*APIDLLsetTransformO2W)(const float* matrix) = nullptr;
    int (*APIDLLsetTransformW2L)(const float* matrix, int value) = nullptr;
    void (*APIDLLpolyList)(SVertex* v, int n, const std::uint16_t* indices, int triangles, int flags) = nullptr;
    void (*APIDLLpolyListL)(SColorVertex* v, int n, const std::uint16_t* indices, int triangles, int flags) = nullptr;
    void (*APIDLLpolyListD3DL)(SLitVertex* v, int n, const std::uint16_t* indices, int triangles, int flags) = nullptr;
    void (*APIDLLpolyListD3DTL)(SD3DTLVertex* v, int n, const std::uint16_t* indices, int triangles,
                                int flags) = nullptr;
    void (*APIDLLpolyListTL)(SClipVertex* v, int n, const std::uint16_t* indices, int triangles, int flags) = nullptr;
    void (*APIDLLlineListD3DL)(SLitVertex* v, int n, int flags) = nullptr;
    void (*APIDLLlineListD3DTL)(SD3DTLVertex* v, int n, int flags) = nullptr;
    void (*APIDLLrenderOptimizedMesh)(void** mesh, std::uint32_t* uploadState, SVertex* v, int n,
                                      const std::uint16_t* indices, int triangles, SUVBasisVectors* basis,
                                      int flags) = nullptr;
    void (*APIDLLsetFog)(float red, float green, float blue, float start, float end) = nullptr;
    void (*APIDLLsetAmbientLight)(float level) = nullptr;
    void (*APIDLLsetLightVector)(const float* direction, float intensity) = nullptr;
    void (*APIDLLsetLightConstants)(float diffuse, float specular, float power, float alpha) = nullptr;
    void (*APIDLLsetLightColor)(float red, float green, float blue) = nullptr;
    int (*APIDLLsetMultiTextureBlend)(int mode) = nullptr;
    void (*APIDLLsetTextureClamp)(int uClamp, int vClamp, int stage) = nullptr;
    int (*APIDLLsetDestBlend)(int mode) = nullptr;
    int (*APIDLLenableCulling)(int mode) = nullptr;
    void (*APIDLLenableClipping)(int on) = nullptr;
};

extern SRendererEntries rendererEntries;
// Nonzero while a renderer library is bound and owns the frame.
extern int rendererActive;
// The back buffer is locked for software drawing this frame.
extern int rendererFrameLocked;
// The renderer's frame depth while it is active.
extern std::int32_t rendererBitsPerPixel;

// Host words the renderer reads through the addresses handed over at its start.
extern std::int32_t renderFlagWord;
extern std::int32_t destBlendWord;
extern std::int32_t alphaLevel;
extern std::int32_t shadeKind;
extern std::int32_t mipMapping;
extern std::uint32_t drawColor;
extern std::int32_t farViewDistance;

// Forwarders: 0 without an active renderer, else the entry's result.
int rendererBeginScene();
int rendererEndScene();
int rendererClear();
int rendererClearZBuffer();
int rendererDrawPolygon(SPolygonVertex* vertices, int count, int flags);
int rendererDrawPolygon2(SPolygonVertex** vertices, int count, int flags);
int rendererRestoreVideoMode();
int rendererSetDirtyRect(int left, int top, int right, int bottom);
// Presents the renderer's back buffer; the software frame is not copied here.
int rendererPresent(int noCopy);
// Sets colorIndex and, while active, has the renderer fill the clip window flat.
int rendererFillClipWindow(int colour);
// The frame lock around software drawing into the renderer's back buffer.
int lockScreenFrame();
int unlockScreenFrame(int release);
