// The host side of the renderer binding: the table of display-interface entries (each null
// when the bound library does not offer it, and all null until one is bound), the flags
// that switch drawing between the renderer and the software paths, the host words handed to
// the renderer, and the thin wrappers that forward only while a renderer is active.
#pragma once
#include <cstdint>
#include <functional>
#include <type_traits>

#include "engine/vertex.h"

// Entries in binding order; the ones the host never calls with arguments are typed bare.
struct SRendererEntries {
    int (*APIDLLinit)(void* window, const std::uintptr_t* block) = nullptr;
    int (*APIDLLkill)() = nullptr;
    int (*APIDLLtoggle)() = nullptr;
    int (*APIDLLisInWindowMode)() = nullptr;
    int (*APIDLLtoggleWindowMode)() = nullptr;
    int (*APIDLLsetVideoMode)(std::uint8_t** scanLines) = nullptr;
    int (*APIDLLsetVideoMode2)(int width, int height, int bits, std::uint8_t** scanLines) = nullptr;
    int (*APIDLLrestoreVideoMode)() = nullptr;
    int (*APIDLLbeginScene)() = nullptr;
    int (*APIDLLendScene)() = nullptr;
    int (*APIDLLlockFrame)() = nullptr;
    int (*APIDLLunlockFrame)(int release) = nullptr;
    int (*APIDLLlockFrameForScreenshot)() = nullptr;
    int (*APIDLLsetDirtyRect)(int left, int top, int right, int bottom) = nullptr;
    int (*APIDLLselectTexture)(const void* record, int ignored, const std::uint8_t* pixels, const std::uint8_t* palette,
                               const std::uint8_t* opacity, int slot) = nullptr;
    int (*APIDLLupdateTexture)(const void* record, int ignored, const std::uint8_t* pixels, const std::uint8_t* palette,
                               const std::uint8_t* opacity, int slot) = nullptr;
    int (*APIDLLselectTextureBGRA)(const void* record, int ignored, const std::uint32_t* pixels, int hasAlpha,
                                   int slot) = nullptr;
    int (*APIDLLupdateTextureBGRA)(const void* record, int ignored, const std::uint32_t* pixels, int hasAlpha,
                                   int slot) = nullptr;
    int (*APIDLLsetMipMapLevel)(int level) = nullptr;
    int (*APIDLLdrawPolygon)(SPolygonVertex* vertices, int count, int flags) = nullptr;
    int (*APIDLLdrawPolygon2)(SPolygonVertex** vertices, int count, int flags) = nullptr;
    int (*APIDLLdrawPolyList)() = nullptr;
    int (*APIDLLdrawPolyList2)() = nullptr;
    int (*APIDLLdrawPolyList3)() = nullptr;
    int (*APIDLLaddParticle)() = nullptr;
    int (*APIDLLflushParticleList)() = nullptr;
    int (*APIDLLadd3dLine)() = nullptr;
    int (*APIDLLflushLineList)() = nullptr;
    int (*APIDLLclear)() = nullptr;
    int (*APIDLLsetFogColor)(int red, int green, int blue) = nullptr;
    int (*APIDLLsync)() = nullptr;
    int (*APIDLLclearZBuffer)() = nullptr;
    int (*APIDLLclearZBox)(int a, int b, int c, int d) = nullptr;
    int (*APIDLLsetColorTable16)(const std::uint8_t* palette, std::uint16_t* table) = nullptr;
    int (*APIDLLGetDisplayContext)() = nullptr;
    int (*APIDLLReleaseDisplayContext)() = nullptr;
    int (*APIDLLmasterZBuffer)() = nullptr;
    int (*APIDLLrestoreZBuffer)() = nullptr;
    int (*APIDLLgetVideoMemory)(std::uint32_t* total, std::uint32_t* second, std::uint32_t* third) = nullptr;
    int (*APIDLLselectCard)(int index) = nullptr;
    int (*APIDLLbuildCardList)(int* count, const char** names, const char** descriptions, std::uint32_t* vendors,
                               std::uint32_t* devices) = nullptr;
    int (*APIDLLlockHoldBuffer)() = nullptr;
    int (*APIDLLunlockHoldBuffer)() = nullptr;
    int (*APIDLLlockTexture)() = nullptr;
    int (*APIDLLunlockTexture)() = nullptr;
    int (*APIDLLgetTextureInfo)(int edge) = nullptr;
    int (*APIDLLsetVideoModeX)() = nullptr;
    int (*APIDLLrestoreVideoModeX)() = nullptr;
    int (*APIDLLlockFrameX)() = nullptr;
    int (*APIDLLunlockFrameX)() = nullptr;
    int (*APIDLLtoggleX)() = nullptr;
    int (*APIDLLsetViewport)(float left, float top, float right, float bottom, float nearZ, float farZ) = nullptr;
    int (*APIDLLsetLightConstants)(float diffuse, float specular, float power, float alpha) = nullptr;
    int (*APIDLLsetLightVector)(const float* direction, float intensity) = nullptr;
    int (*APIDLLsetAmbientLight)(float level) = nullptr;
    int (*APIDLLsetLightColor)(float red, float green, float blue) = nullptr;
    int (*APIDLLsetTransform)(const float* matrix, float scaleX, float scaleY, int orthographic, const float* light,
                              const float* eye) = nullptr;
    int (*APIDLLsetTransformW2L)(const float* matrix, int value) = nullptr;
    int (*APIDLLsetTransformO2W)(const float* matrix) = nullptr;
    int (*APIDLLpolyList)(const SVertex* v, int n, const std::uint16_t* indices, int triangles, int flags) = nullptr;
    void (*APIDLLpolyListL)(SColorVertex* v, int n, const std::uint16_t* indices, int triangles, int flags) = nullptr;
    int (*APIDLLpolyListD3DL)(const SLitVertex* v, int n, const std::uint16_t* indices, int triangles,
                              int flags) = nullptr;
    int (*APIDLLpolyListD3DL2)(const std::uint8_t* v, int n, const std::uint16_t* indices, int triangles,
                               int flags) = nullptr;
    void (*APIDLLpolyListD3DTL)(SD3DTLVertex* v, int n, const std::uint16_t* indices, int triangles,
                                int flags) = nullptr;
    int (*APIDLLpolyListTL)(const SClipVertex* v, int n, const std::uint16_t* indices, int triangles,
                            int flags) = nullptr;
    int (*APIDLLdotListD3DL)(SLitVertex* v, int n, int flags) = nullptr;
    int (*APIDLLdotListD3DTL)(const SD3DTLVertex* v, int n, int flags) = nullptr;
    void (*APIDLLlineListD3DL)(SLitVertex* v, int n, int flags) = nullptr;
    int (*APIDLLlineListD3DTL)(const SD3DTLVertex* v, int n, int flags) = nullptr;
    int (*APIDLLgetTextureHandle)() = nullptr;
    int (*APIDLLselectTextureByHandle)(int handle, int slot) = nullptr;
    int (*APIDLLresetTextureCache)() = nullptr;
    int (*APIDLLenableCulling)(int mode) = nullptr;
    int (*APIDLLenableClipping)(int on) = nullptr;
    int (*APIDLLsetTextureClamp)(int uClamp, int vClamp, int stage) = nullptr;
    int (*APIDLLsetFog)(float red, float green, float blue, float start, float end) = nullptr;
    int (*APIDLLresetDynamicLight)() = nullptr;
    int (*APIDLLaddDynamicLight)(const float* matrix, float range, std::uint32_t colour3, std::uint32_t colour2,
                                 std::uint32_t colour1) = nullptr;
    int (*APIDLLdynamicLightHint)(const std::uint8_t* on) = nullptr;
    int (*APIDLLenableLighting)(int on) = nullptr;
    int (*APIDLLdrawPixels)() = nullptr;
    int (*APIDLLvideoSave)() = nullptr;
    int (*APIDLLvideoRestore)() = nullptr;
    int (*APIDLLsetMultiTextureBlend)(int mode) = nullptr;
    int (*APIDLLbeginCubeMapRender)(int index, int face) = nullptr;
    int (*APIDLLendCubeMapRender)() = nullptr;
    int (*APIDLLselectCubeTexture)(int index, int slot) = nullptr;
    int (*APIDLLbeginRenderToTexture)(int index) = nullptr;
    int (*APIDLLendRenderToTexture)() = nullptr;
    int (*APIDLLselectRenderTexture)(int index) = nullptr;
    int (*APIDLLallocOptimizedMesh)(int vertexCount, int kind, int userWord, int withBasis) = nullptr;
    int (*APIDLLfreeOptimizedMesh)(int handle) = nullptr;
    int (*APIDLLrenderOptimizedMesh)(void** mesh, std::uint32_t* uploadState, const SVertex* v, int n,
                                     const std::uint16_t* indices, int triangles, const SUVBasisVectors* basis,
                                     int flags) = nullptr;
    int (*APIDLLsetAlphaRef)(int reference) = nullptr;
    int (*APIDLLsetStencilEnable)(int on) = nullptr;
    int (*APIDLLsetStencilPass)(int mode) = nullptr;
    int (*APIDLLsetStencilFunc)(int flag) = nullptr;
    int (*APIDLLsetSrcBlend)(int mode) = nullptr;
    int (*APIDLLsetDestBlend)(int mode) = nullptr;
    // The 2D layer: the frame's 2D drawn into a surface of the library's own, laid over the
    // target before it is drawn on, read or shown (no read-back of the frame); the expose entry
    // gives the surface the frame's pixels under a rectangle (both corners included) where it
    // holds none of its own, for drawing that mixes with what lies under it.
    int (*APIDLLlockLayer)() = nullptr;
    int (*APIDLLunlockLayer)() = nullptr;
    int (*APIDLLexposeLayer)(int left, int top, int right, int bottom) = nullptr;
    // An anti-aliased pixel over a layer pixel that holds nothing of its own: the colour
    // (0xRRGGBB) with 1 - keep as its cover, blended with the frame when the layer is drawn.
    int (*APIDLLmixLayer)(int x, int y, std::uint32_t colour, float keep) = nullptr;
    // Counters since the library was loaded, as many as asked (it returns how many it keeps):
    // frame read-backs, texels of 2D sent to textures, whole-frame uploads, texture binds,
    // layer composites.
    int (*APIDLLframeStatistics)(std::uint32_t* counters, int count) = nullptr;
};

// For a renderer library: stops its build unless the entry it defines has exactly the type the
// host binds it as (a call through a pointer of another type is undefined, however alike).
#define ZYL_CHECK_RENDERER_ENTRY(name) \
    static_assert(std::is_same_v<decltype(&name), decltype(SRendererEntries::name)>, #name " is not the host's type");

constexpr int kRendererEntryCount = 104;
constexpr int kRendererRequiredCount = 33;
constexpr int kDisplayBlockWords = 36;

// One row of the binding table: the exported name, its slot in rendererEntries and whether
// a library without it is refused.
struct SRendererEntryName {
    const char* name;
    void** slot;
    bool required;
};
extern const SRendererEntryName rendererEntryNames[kRendererEntryCount];

extern SRendererEntries rendererEntries;
// Nonzero while a renderer library is bound and owns the frame.
extern int rendererActive;
// The back buffer is locked for software drawing this frame.
extern int rendererFrameLocked;
// The renderer's frame depth while it is active.
extern std::int32_t rendererBitsPerPixel;
// The library is loaded and every required name was found.
extern int rendererLoaded;
extern void* rendererLibrary;

// Host words the renderer reads through the addresses handed over at its start.
extern std::int32_t renderFlagWord;
extern std::int32_t destBlendWord;
extern std::int32_t alphaLevel;
extern std::int32_t shadeKind;
extern std::int32_t mipMapping;
extern std::uint32_t drawColor;
extern std::int32_t farViewDistance;
// Red, green and blue: shift, divisor, loss each (words 0 to 8 of the parameter block).
extern std::int32_t channelWords[9];
extern std::int32_t polygonIntensity;
extern std::int32_t textureEdge;
extern std::int32_t textureEdgeLog2;
// Set once the situation exists; the software polygon set-up reads it as its depth switch.
extern std::int32_t situationCreatedWord;

// The Graphics settings the binding reads: useDirect3D asks for the library (and is cleared
// when it does not bind), rendererVideoCard is the card it selects, and the library reads the
// three switches through the display block.
extern int useDirect3D;
extern int rendererVideoCard;
extern int filterFlag;
extern int ditherFlag;
extern int useAGPFlag;
extern char rendererDLLPath[256];  // empty keeps the default name
// The name of the library to bind: rendererDLLPath, or "qeld3d.dll" unless another is set.
const char* rendererDllName();
void setRendererDllName(const char* name);

// Fills the 36-word display parameter block as the renderer expects it.
void buildDisplayBlock(std::uintptr_t block[kDisplayBlockWords]);

// ---- the program's video ----
// Binds the renderer the settings name to the main window and hands it the frame at this
// size; false (silently) leaves the software frame buffer in charge.
bool startRendererVideo(int width, int height, int bits);
// Gives the frame back to the software frame buffer and unbinds the library.
void stopRendererVideo();
// The video layer's view of the bound library; the tests reach its deactivation through it.
class CVideoRenderer;
CVideoRenderer& libraryVideoRenderer();

// ---- binding ----
int initRenderer(void* window);
int loadRendererDll();
void releaseRendererBindings();
int unloadRendererDll();
int setRendererVideoMode(int width, int height, int bitsPerPixel);

// Forwarders: 0 without an active renderer, else the entry's result.
int rendererBeginScene();
int rendererEndScene();
int rendererClear();
int rendererClearZBuffer();
int rendererDrawPolygon(SPolygonVertex* vertices, int count, int flags);
int rendererDrawPolygon2(SPolygonVertex** vertices, int count, int flags);
int rendererGetTextureInfo(int size);
int rendererRestoreVideoMode();
int rendererToggleWindowMode();
int rendererIsInWindowMode();
int rendererSetDirtyRect(int left, int top, int right, int bottom);
int rendererSetFogColorIndex(int index);
// Presents the renderer's back buffer, first copying the software frame into it unless
// the frame was drawn into the locked back buffer or noCopy is set.
int rendererPresent(int noCopy);
// Sets colorIndex and, while active, has the renderer fill the clip window flat.
int rendererFillClipWindow(int colour);
// The frame lock around software drawing over the renderer's frame: its 2D layer where the
// library has one, else its back buffer read into memory.
int lockScreenFrame();
// The lock of code that reads the frame's pixels (a screenshot, a movie frame): always the
// back buffer, with what the 2D layer holds drawn into it first.
int lockScreenFrameForCapture();
int unlockScreenFrame(int release);
// Drawing that mixes its pixels with those under it calls this for the rectangle it reads
// (both corners included) while it draws into the 2D layer, so that it reads the frame's.
void exposeFramePixels(int left, int top, int right, int bottom);
// An anti-aliased pixel of a colour (0xRRGGBB) keeping `keep` of what lies under it, handed
// to the 2D layer where the layer holds nothing of its own at (x, y); false where the caller
// mixes it with the pixel its rows hold.
bool mixFramePixel(int x, int y, std::uint32_t colour, float keep);
// The renderer's counter of frame read-backs (0 without a library that counts).
std::uint32_t rendererFrameReadBacks();
// Runs the 2D drawing laid over a frame (the desktop's part, the menu bar among it): with an
// active renderer into its locked frame (its 2D layer, laid over the scene before the present),
// the frame left marked as holding the picture so the present shows it without copying the
// software frame; else, or when the lock fails, into the software frame that the present copies.
void drawOverFrame(const std::function<void()>& draw);
