/*
 * Loads a renderer library at run time, fills a table of its functions by name and drives the
 * display through them. Starting goes from loading and initialising the library to setting a video
 * mode and registering it with the video layer; stopping undoes this before the library is freed.
 * Three flags carry the state: rendererLoaded while the functions are bound, rendererActive while
 * the library may draw, and rendererFrameLocked once software drawing has gone into the frame.
 * Locking a frame clears rendererActive and switches bitsPerPixel to the renderer's depth, and
 * unlocking reverses both, so each successful lock needs its unlock. Many library functions are
 * optional and are tested for null before use.
 */
#include "engine/renderer.h"

#include <cstring>

#include "engine/framebuffer.h"
#include "engine/texturecache.h"
#include "platform/system.h"
#include "platform/window.h"
#include "wincore/video.h"
#include "wincore/winmain.h"

// Filled by loadRendererDll and emptied by releaseRendererBindings. A null entry means that no
// library is bound or that it lacks this function.
SRendererEntries rendererEntries;
// Drops to 0 during a frame lock as well as without a video mode, so 0 does not by itself mean
// that no library is loaded.
int rendererActive = 0;
// Outlives an unlock with release 0. It then tells rendererPresent that the frame already holds
// drawing which the software rows must not overwrite.
int rendererFrameLocked = 0;
std::int32_t rendererBitsPerPixel = 32;
int rendererLoaded = 0;
void* rendererLibrary = nullptr;

std::int32_t renderFlagWord = 0;
std::int32_t destBlendWord = 0;
std::int32_t alphaLevel = 255;
std::int32_t shadeKind = 0;
std::int32_t mipMapping = 1;
std::uint32_t drawColor = 0xFF000000u;
std::int32_t farViewDistance = 0x3C000;
// The library receives the addresses of these words. setRendererVideoMode reads words 0, 3 and 6
// and then 2, 5 and 8 into the channel layout of the mode.
std::int32_t channelWords[9] = {11, 8, 3, 5, 4, 2, 0, 8, 3};
std::int32_t polygonIntensity = 0;
std::int32_t textureEdge = 0;
std::int32_t textureEdgeLog2 = 0;
std::int32_t situationCreatedWord = 0;
// Also cleared when the library cannot be loaded or refuses to initialise, so later starts give up
// at once until it is set again.
int useDirect3D = 0;
int rendererVideoCard = 0;
int filterFlag = 1;
int ditherFlag = 1;
int useAGPFlag = 0;
// Takes precedence over dllName when it is not empty.
char rendererDLLPath[256] = "";

// One argument gives both the text to look up and the field to fill, so a field must be spelled
// exactly like the library's export.
#define ZYL_ENTRY(name, required) \
    { #name, reinterpret_cast < void**>(&rendererEntries.name), required }
// A missing required entry makes the whole library unusable; a missing optional one just leaves
// its pointer null. Before turning a required entry optional, check its callers, since several
// call required entries without a null test.
const SRendererEntryName rendererEntryNames[kRendererEntryCount] = {
    ZYL_ENTRY(APIDLLinit, true),
    ZYL_ENTRY(APIDLLkill, true),
    ZYL_ENTRY(APIDLLtoggle, true),
    ZYL_ENTRY(APIDLLisInWindowMode, false),
    ZYL_ENTRY(APIDLLtoggleWindowMode, false),
    ZYL_ENTRY(APIDLLsetVideoMode, true),
    ZYL_ENTRY(APIDLLsetVideoMode2, true),
    ZYL_ENTRY(APIDLLrestoreVideoMode, true),
    ZYL_ENTRY(APIDLLbeginScene, true),
    ZYL_ENTRY(APIDLLendScene, true),
    ZYL_ENTRY(APIDLLlockFrame, true),
    ZYL_ENTRY(APIDLLunlockFrame, true),
    ZYL_ENTRY(APIDLLlockFrameForScreenshot, false),
    ZYL_ENTRY(APIDLLsetDirtyRect, false),
    ZYL_ENTRY(APIDLLselectTexture, true),
    ZYL_ENTRY(APIDLLupdateTexture, true),
    ZYL_ENTRY(APIDLLselectTextureBGRA, false),
    ZYL_ENTRY(APIDLLupdateTextureBGRA, false),
    ZYL_ENTRY(APIDLLsetMipMapLevel, true),
    ZYL_ENTRY(APIDLLdrawPolygon, true),
    ZYL_ENTRY(APIDLLdrawPolygon2, true),
    ZYL_ENTRY(APIDLLdrawPolyList, false),
    ZYL_ENTRY(APIDLLdrawPolyList2, false),
    ZYL_ENTRY(APIDLLdrawPolyList3, false),
    ZYL_ENTRY(APIDLLaddParticle, true),
    ZYL_ENTRY(APIDLLflushParticleList, true),
    ZYL_ENTRY(APIDLLadd3dLine, true),
    ZYL_ENTRY(APIDLLflushLineList, true),
    ZYL_ENTRY(APIDLLclear, true),
    ZYL_ENTRY(APIDLLsetFogColor, true),
    ZYL_ENTRY(APIDLLsync, true),
    ZYL_ENTRY(APIDLLclearZBuffer, true),
    ZYL_ENTRY(APIDLLclearZBox, true),
    ZYL_ENTRY(APIDLLsetColorTable16, true),
    ZYL_ENTRY(APIDLLGetDisplayContext, true),
    ZYL_ENTRY(APIDLLReleaseDisplayContext, true),
    ZYL_ENTRY(APIDLLmasterZBuffer, true),
    ZYL_ENTRY(APIDLLrestoreZBuffer, true),
    ZYL_ENTRY(APIDLLgetVideoMemory, true),
    ZYL_ENTRY(APIDLLselectCard, true),
    ZYL_ENTRY(APIDLLbuildCardList, true),
    ZYL_ENTRY(APIDLLlockHoldBuffer, false),
    ZYL_ENTRY(APIDLLunlockHoldBuffer, false),
    ZYL_ENTRY(APIDLLlockTexture, false),
    ZYL_ENTRY(APIDLLunlockTexture, false),
    ZYL_ENTRY(APIDLLgetTextureInfo, true),
    ZYL_ENTRY(APIDLLsetVideoModeX, false),
    ZYL_ENTRY(APIDLLrestoreVideoModeX, false),
    ZYL_ENTRY(APIDLLlockFrameX, false),
    ZYL_ENTRY(APIDLLunlockFrameX, false),
    ZYL_ENTRY(APIDLLtoggleX, false),
    ZYL_ENTRY(APIDLLsetViewport, false),
    ZYL_ENTRY(APIDLLsetLightConstants, false),
    ZYL_ENTRY(APIDLLsetLightVector, false),
    ZYL_ENTRY(APIDLLsetAmbientLight, false),
    ZYL_ENTRY(APIDLLsetLightColor, false),
    ZYL_ENTRY(APIDLLsetTransform, false),
    ZYL_ENTRY(APIDLLsetTransformW2L, false),
    ZYL_ENTRY(APIDLLsetTransformO2W, false),
    ZYL_ENTRY(APIDLLpolyList, false),
    ZYL_ENTRY(APIDLLpolyListL, false),
    ZYL_ENTRY(APIDLLpolyListD3DL, false),
    ZYL_ENTRY(APIDLLpolyListD3DL2, false),
    ZYL_ENTRY(APIDLLpolyListD3DTL, false),
    ZYL_ENTRY(APIDLLpolyListTL, false),
    ZYL_ENTRY(APIDLLdotListD3DL, false),
    ZYL_ENTRY(APIDLLdotListD3DTL, false),
    ZYL_ENTRY(APIDLLlineListD3DL, false),
    ZYL_ENTRY(APIDLLlineListD3DTL, false),
    ZYL_ENTRY(APIDLLgetTextureHandle, false),
    ZYL_ENTRY(APIDLLselectTextureByHandle, false),
    ZYL_ENTRY(APIDLLresetTextureCache, false),
    ZYL_ENTRY(APIDLLenableCulling, false),
    ZYL_ENTRY(APIDLLenableClipping, false),
    ZYL_ENTRY(APIDLLsetTextureClamp, false),
    ZYL_ENTRY(APIDLLsetFog, false),
    ZYL_ENTRY(APIDLLresetDynamicLight, false),
    ZYL_ENTRY(APIDLLaddDynamicLight, false),
    ZYL_ENTRY(APIDLLdynamicLightHint, false),
    ZYL_ENTRY(APIDLLenableLighting, false),
    ZYL_ENTRY(APIDLLdrawPixels, false),
    ZYL_ENTRY(APIDLLvideoSave, false),
    ZYL_ENTRY(APIDLLvideoRestore, false),
    ZYL_ENTRY(APIDLLsetMultiTextureBlend, false),
    ZYL_ENTRY(APIDLLbeginCubeMapRender, false),
    ZYL_ENTRY(APIDLLendCubeMapRender, false),
    ZYL_ENTRY(APIDLLselectCubeTexture, false),
    ZYL_ENTRY(APIDLLbeginRenderToTexture, false),
    ZYL_ENTRY(APIDLLendRenderToTexture, false),
    ZYL_ENTRY(APIDLLselectRenderTexture, false),
    ZYL_ENTRY(APIDLLallocOptimizedMesh, false),
    ZYL_ENTRY(APIDLLfreeOptimizedMesh, false),
    ZYL_ENTRY(APIDLLrenderOptimizedMesh, false),
    ZYL_ENTRY(APIDLLsetAlphaRef, false),
    ZYL_ENTRY(APIDLLsetStencilEnable, false),
    ZYL_ENTRY(APIDLLsetStencilPass, false),
    ZYL_ENTRY(APIDLLsetStencilFunc, false),
    ZYL_ENTRY(APIDLLsetSrcBlend, false),
    ZYL_ENTRY(APIDLLsetDestBlend, false),
    ZYL_ENTRY(APIDLLlockLayer, false),
    ZYL_ENTRY(APIDLLunlockLayer, false),
    ZYL_ENTRY(APIDLLexposeLayer, false),
    ZYL_ENTRY(APIDLLmixLayer, false),
    ZYL_ENTRY(APIDLLframeStatistics, false),
};
#undef ZYL_ENTRY
// Holds only while the structure consists of exactly kRendererEntryCount pointers. A new function
// needs a field, a row above and a higher count; without the row, the last name would be null and
// the lookup would be handed that null.
static_assert(sizeof(SRendererEntries) == kRendererEntryCount * sizeof(void*));

namespace {
// Meaningful only between a successful lock and its unlock.
std::int32_t savedHostBitsPerPixel = 32;
void* savedWindow = nullptr;
// Remembered while no mode is set, and sent to the library with the next one.
std::uint8_t fogColour[3] = {};

char dllName[256] = "qeld3d.dll";

// Words the block points at that nothing else owns.
std::int32_t constantOne = 1, constantSixtyFour = 64, constantZero = 0;
// The library gets the address of this variable rather than its value, so it has to be kept up to
// date on loading and release.
void* drawPixelsHolder = nullptr;

void (*screenDeviceOpenHook)() = nullptr;
void (*screenDeviceCloseHook)() = nullptr;

template <class F, class... A>
int forwardActive(F entry, A... args) {
    if (!rendererActive || !entry) return 0;
    return entry(args...);
}

template <class T>
std::uintptr_t address(T* p) {
    return reinterpret_cast<std::uintptr_t>(p);
}

// The lock holds the 2D layer, whose first row the host's rows then start with.
bool layerLocked = false;
const std::uint8_t* layerFirstRow = nullptr;

// Shared by the layer, frame and screenshot locks. State changes only after the library has
// granted the lock, so a refusal needs no undoing.
int lockWith(int (*lock)()) {
    if (!lock || !lock()) return 0;
    savedHostBitsPerPixel = bitsPerPixel;
    bitsPerPixel = rendererBitsPerPixel;
    rendererFrameLocked = 1;
    rendererActive = 0;  // the 2D layer now draws into the back buffer itself
    return 1;
}
}  // namespace

const char* rendererDllName() { return rendererDLLPath[0] ? rendererDLLPath : dllName; }
void setRendererDllName(const char* name) {
    // Null or an empty name keeps the current one.
    if (!name || !*name) return;
    std::strncpy(dllName, name, sizeof dllName - 1);
    // strncpy adds no terminator when the name fills the space; a longer name is cut to 255
    // characters.
    dllName[sizeof dllName - 1] = '\0';
}

// Lays out the words handed to the library at initialisation. Most are addresses, so the library
// can see later changes to these variables without another call, and the variables must stay in
// place as long as it runs. The position of each word is the agreement with the library and cannot
// be rearranged here alone.
void buildDisplayBlock(std::uintptr_t block[kDisplayBlockWords]) {
    std::memset(block, 0, sizeof(std::uintptr_t) * kDisplayBlockWords);
    for (int i = 0; i < 9; ++i) block[i] = address(&channelWords[i]);
    block[9] = address(&shadeKind);
    block[10] = address(&polygonIntensity);
    block[11] = address(&alphaLevel);
    block[12] = address(&colorIndex);
    block[13] = address(&clipLeft);
    block[14] = address(&clipTop);
    block[15] = address(&clipRight);
    block[16] = address(&clipBottom);
    block[17] = address(&constantOne);
    block[18] = address(&textureEdge);
    block[19] = address(&textureEdgeLog2);
    block[20] = address(&farViewDistance);
    block[21] = address(&ditherFlag);
    block[22] = address(&constantSixtyFour);
    block[23] = address(&constantZero);
    block[24] = address(&filterFlag);
    block[25] = address(&useAGPFlag);
    block[26] = address(&situationCreatedWord);
    block[27] = address(&mipMapping);
    // These seven words are plain values, not addresses: word 30 is the number 12 itself.
    const std::uintptr_t constants[7] = {48, 44, 12, 32, 40, 36, 44};
    for (int i = 0; i < 7; ++i) block[28 + i] = constants[i];
    block[35] = address(&drawPixelsHolder);
}

int initRenderer(void* window) {
    // The window is remembered before any check can fail, so that a later call with null, as from
    // setRendererVideoMode, can reuse it.
    if (window)
        savedWindow = window;
    else
        window = savedWindow;
    if (!useDirect3D) return 0;
    if (!loadRendererDll()) return 0;
    std::uintptr_t block[kDisplayBlockWords];
    buildDisplayBlock(block);
    // On a refusal the functions stay bound; startRendererVideo unloads them.
    if (!rendererEntries.APIDLLinit(window, block)) {
        useDirect3D = 0;
        return 0;
    }
    if (rendererLoaded) rendererEntries.APIDLLselectCard(rendererVideoCard);
    return 1;
}

int loadRendererDll() {
    void* library = platform::loadLibrary(rendererDllName());
    if (!library) {
        useDirect3D = 0;
        return 0;
    }
    // Stored before the lookups so that releaseRendererBindings can free the library if a required
    // function is missing.
    rendererLibrary = library;
    bool missing = false;
    for (const SRendererEntryName& e : rendererEntryNames) {
        void* proc = platform::getProcAddress(library, e.name);
        // Copies the bits of the pointer into the slot, which avoids converting between object and
        // function pointer types.
        std::memcpy(e.slot, &proc, sizeof proc);
        if (!proc && e.required) missing = true;
    }
    drawPixelsHolder = reinterpret_cast<void*>(rendererEntries.APIDLLdrawPixels);
    if (missing) {
        releaseRendererBindings();
        useDirect3D = 0;
        return 0;
    }
    rendererLoaded = 1;
    return 1;
}

// Does not tell the library to shut down, because it also serves a load that failed halfway.
// Clearing the table matters: its pointers lead into code that is no longer mapped once the
// library is freed.
void releaseRendererBindings() {
    rendererLoaded = 0;
    rendererActive = 0;
    layerLocked = false;
    if (rendererLibrary) platform::freeLibrary(rendererLibrary);
    rendererLibrary = nullptr;
    rendererEntries = {};
    drawPixelsHolder = nullptr;
}

int unloadRendererDll() {
    if (rendererLoaded) {
        // Must come before the release, which frees the code being called. After a first unload
        // the flag is 0, so a second call does nothing.
        rendererEntries.APIDLLkill();
        releaseRendererBindings();
    }
    return 1;
}

// Loads and initialises the library on demand, then sets the mode and everything that depends on
// it. Depths below 16 are raised, so a request for 8 bits gives 16.
int setRendererVideoMode(int width, int height, int bits) {
    if (bits < 16) bits = 16;
    if (!rendererLoaded && !initRenderer(nullptr)) return 0;
    if (!rendererEntries.APIDLLsetVideoMode2(width, height, bits, rowTable)) {
        rendererActive = 0;
        return 0;
    }
    rendererEntries.APIDLLsetColorTable16(vgaPalette, colorTable16);
    // Read after the mode is set, because the library holds the addresses of these words and may
    // have filled them for this mode.
    SChannelLayout& layout = bits == 16 ? displayChannels16 : displayChannels32;
    layout = {channelWords[0], channelWords[3], channelWords[6], channelWords[2], channelWords[5], channelWords[8]};
    setColorTable16();
    rendererEntries.APIDLLsetFogColor(fogColour[0], fogColour[1], fogColour[2]);
    rendererActive = 1;
    rendererBitsPerPixel = bits;
    // Locks the frame once and copies its first pixel out and back, which leaves the picture
    // unchanged. The host's depth is put back before the unlock, and a refused lock does not make
    // the mode fail.
    if (rendererEntries.APIDLLlockFrame()) {
        const std::int32_t host = bitsPerPixel;
        bitsPerPixel = rendererBitsPerPixel;
        if (rowTable[0]) {
            if (bitsPerPixel == 16) {
                std::uint16_t p;
                std::memcpy(&p, rowTable[0], 2);
                std::memcpy(rowTable[0], &p, 2);
            } else {
                std::uint32_t p;
                std::memcpy(&p, rowTable[0], 4);
                std::memcpy(rowTable[0], &p, 4);
            }
        }
        bitsPerPixel = host;
        rendererActive = 1;
        rendererEntries.APIDLLunlockFrame(0);
    }
    return 1;
}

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
int rendererGetTextureInfo(int size) { return forwardActive(rendererEntries.APIDLLgetTextureInfo, size); }

// This and the next query need only the function, not an active renderer, so they also answer
// while a frame is locked.
int rendererToggleWindowMode() {
    return rendererEntries.APIDLLtoggleWindowMode ? rendererEntries.APIDLLtoggleWindowMode() : 0;
}
int rendererIsInWindowMode() {
    return rendererEntries.APIDLLisInWindowMode ? rendererEntries.APIDLLisInWindowMode() : 0;
}

int rendererRestoreVideoMode() {
    if (!rendererActive) return 0;
    // Cleared first, so a second call returns 0 without reaching the library. The functions stay
    // bound and a new mode can be set without loading again.
    rendererActive = 0;
    return rendererEntries.APIDLLrestoreVideoMode ? rendererEntries.APIDLLrestoreVideoMode() : 0;
}

int rendererSetDirtyRect(int left, int top, int right, int bottom) {
    if (rendererEntries.APIDLLsetDirtyRect) rendererEntries.APIDLLsetDirtyRect(left, top, right, bottom);
    return 1;
}

int rendererSetFogColorIndex(int index) {
    const int i = index & 0xFF;
    // Entries take three bytes, so index 0x102 is masked to 2 and reads bytes 6 to 8. The colour
    // is stored even when the renderer is inactive and the call returns 0.
    std::memcpy(fogColour, &vgaPalette[i * 3], 3);
    if (!rendererActive || !rendererEntries.APIDLLsetFogColor) return 0;
    return rendererEntries.APIDLLsetFogColor(fogColour[0], fogColour[1], fogColour[2]);
}

// Copies the software rows into the frame and shows it. The copy is skipped on request or when the
// frame was already drawn into directly, as it would cover that drawing.
int rendererPresent(int noCopy) {
    if (!rendererActive) return 0;
    if (!noCopy && !rendererFrameLocked) {
        static std::uint8_t* softwareRows[kMaxRows];
        // The lock can point rowTable at the frame's rows, so the software rows are saved first.
        // The static array makes this function unsuitable for nested calls.
        std::memcpy(softwareRows, rowTable, sizeof softwareRows);
        // Computed before the lock because that replaces bitsPerPixel: 640 pixels at 16 bits are
        // 1280 bytes. The copy below moves raw bytes and converts nothing.
        const int rowBytes = xSize * bitsPerPixel / 8;
        const int rows = ySize < kMaxRows ? ySize : kMaxRows;
        if (screenDeviceOpenHook) screenDeviceOpenHook();
        if (lockScreenFrame()) {
            for (int y = 0; y < rows; ++y)
                if (rowTable[y] && softwareRows[y]) std::memcpy(rowTable[y], softwareRows[y], rowBytes);
            unlockScreenFrame(0);
        }
        if (screenDeviceCloseHook) screenDeviceCloseHook();
    }
    // Also undoes the mark left by the lock above, so the next frame copies its software rows
    // again.
    rendererFrameLocked = 0;
    return rendererEntries.APIDLLtoggle ? rendererEntries.APIDLLtoggle() : 0;
}

int rendererFillClipWindow(int colour) {
    // The new drawing colour stays set after the call.
    colorIndex = static_cast<std::uint32_t>(colour);
    SPolygonVertex corners[4] = {};
    const int xs[4] = {clipLeft, clipRight, clipRight, clipLeft};
    const int ys[4] = {clipTop, clipTop, clipBottom, clipBottom};
    for (int i = 0; i < 4; ++i) {
        // Coordinates carry the pixel in their upper 16 bits, so 10 becomes 655360. Shifting as
        // unsigned keeps this well defined for a negative edge.
        corners[i].x = static_cast<std::int32_t>(static_cast<std::uint32_t>(xs[i]) << 16);
        corners[i].y = static_cast<std::int32_t>(static_cast<std::uint32_t>(ys[i]) << 16);
        // Puts the rectangle at the far view distance.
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
    // The 2D layer is preferred; the whole frame is locked only if the library has no layer or
    // refuses it.
    if (lockWith(rendererEntries.APIDLLlockLayer)) {
        layerLocked = true;
        // Kept to recognise later whether rowTable still shows the layer or has been pointed at
        // other memory.
        layerFirstRow = rowTable[0];
        return 1;
    }
    return lockWith(rendererEntries.APIDLLlockFrame);
}

int lockScreenFrameForCapture() {
    // With its own function a capture does not need an active renderer; without it, the ordinary
    // frame lock and its condition apply. The layer is never used here.
    if (rendererEntries.APIDLLlockFrameForScreenshot) return lockWith(rendererEntries.APIDLLlockFrameForScreenshot);
    if (!rendererActive) {
        rendererFrameLocked = 0;
        return 0;
    }
    return lockWith(rendererEntries.APIDLLlockFrame);
}

// Ends a lock from either function above and restores drawing and the host's depth. With release 0
// the locked mark stays, so the next present keeps what was drawn instead of copying the software
// rows.
int unlockScreenFrame(int release) {
    if (!rendererFrameLocked) return 0;
    rendererActive = 1;
    bitsPerPixel = savedHostBitsPerPixel;
    if (release) rendererFrameLocked = 0;
    // The layer has its own unlock function, which takes no release argument.
    if (layerLocked) {
        layerLocked = false;
        return rendererEntries.APIDLLunlockLayer ? rendererEntries.APIDLLunlockLayer() : 0;
    }
    return rendererEntries.APIDLLunlockFrame ? rendererEntries.APIDLLunlockFrame(release) : 0;
}

void exposeFramePixels(int left, int top, int right, int bottom) {
    // Rows mapped elsewhere for the while (a picture drawn in memory) are not the frame's.
    if (layerLocked && rowTable[0] == layerFirstRow && rendererEntries.APIDLLexposeLayer)
        rendererEntries.APIDLLexposeLayer(left, top, right, bottom);
}

// Returns false, with nothing mixed, when no layer is held, the rows point elsewhere or the
// function is missing, and also when the library itself answers 0.
bool mixFramePixel(int x, int y, std::uint32_t colour, float keep) {
    return layerLocked && rowTable[0] == layerFirstRow && rendererEntries.APIDLLmixLayer &&
           rendererEntries.APIDLLmixLayer(x, y, colour, keep) != 0;
}

std::uint32_t rendererFrameReadBacks() {
    // Stays 0 when the library offers no statistics.
    std::uint32_t readBacks = 0;
    if (rendererEntries.APIDLLframeStatistics) rendererEntries.APIDLLframeStatistics(&readBacks, 1);
    return readBacks;
}

// Runs the drawing in any case: into the frame if it can be locked, otherwise into whatever rows
// are current. Unlocking with 0 keeps the next present from covering the result.
void drawOverFrame(const std::function<void()>& draw) {
    const bool locked = lockScreenFrame() != 0;
    draw();
    if (locked) unlockScreenFrame(0);
}

namespace {

// The bound library as the video layer sees it: it presents the frames while it is active.
class CLibraryVideoRenderer : public CVideoRenderer {
public:
    bool bound() const override { return bound_; }
    // Also false during a frame lock, because it follows the shared flag.
    bool active() const override { return bound_ && rendererActive != 0; }
    // Writes the shared rendererActive flag too, so it affects all the forwarding functions and
    // not just this object.
    void setState(bool bound, bool active) override {
        bound_ = bound;
        rendererActive = active ? 1 : 0;
    }
    void present() override { rendererPresent(0); }
    bool setVideoMode(int width, int height, int bits) override { return setRendererVideoMode(width, height, bits); }
    // The library's device goes before the software frame buffer presents into the window.
    void restoreDesktopMode() override { rendererRestoreVideoMode(); }
    bool isOpenGL() const override { return true; }
    // The library frees its device resources on deactivation and makes them again after.
    bool saveVideo() override { return rendererEntries.APIDLLvideoSave && rendererEntries.APIDLLvideoSave() != 0; }
    bool restoreVideo() override {
        return rendererEntries.APIDLLvideoRestore && rendererEntries.APIDLLvideoRestore() != 0;
    }
    void reloadTextures() override { reloadTextureCache(); }

private:
    bool bound_ = false;
};

CLibraryVideoRenderer libraryRenderer;

}  // namespace

CVideoRenderer& libraryVideoRenderer() { return libraryRenderer; }

bool startRendererVideo(int width, int height, int bits) {
    if (!useDirect3D) return false;
    // Without a window that carries GL (a run without a display) there is nothing to bind the
    // library to: the software frame buffer draws, and the user's choice of renderer stays.
    void* window = platform::glWindow(mainWindow);
    if (!window) return false;
    if (!initRenderer(window)) {
        // If the library was loaded but refused to initialise, this shuts it down and frees it; if
        // loading failed, there is nothing left to do.
        unloadRendererDll();
        return false;
    }
    // The window carries one drawer at a time: the library's GL context from here on.
    platform::dropPresenter(mainWindow);
    if (!setRendererVideoMode(width, height, bits)) {
        unloadRendererDll();
        return false;
    }
    // The state is set before the object is registered, so the video layer never meets it unbound.
    libraryRenderer.setState(true, rendererActive != 0);
    setVideoRenderer(&libraryRenderer);
    return true;
}

void stopRendererVideo() {
    rendererFrameLocked = 0;
    // Has to run while rendererActive is still set, as it does nothing otherwise. The video layer
    // then lets go of the object before the library is freed, so no call can reach unloaded code.
    rendererRestoreVideoMode();
    setVideoRenderer(nullptr);
    libraryRenderer.setState(false, false);
    unloadRendererDll();
}
