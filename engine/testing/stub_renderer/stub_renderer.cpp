// A renderer library exporting only the names the host requires. It draws nothing: it keeps
// a small back buffer the host can lock and counts what it is asked, which the tests read
// through zylStubState. Built once whole and once without APIDLLsync.
#include <cstdint>
#include <cstring>

#include "engine/renderer.h"

// C linkage keeps each name unmangled, so the host can look it up as spelled here, and default
// visibility keeps it exported even when the build hides symbols.
#define STUB_EXPORT extern "C" __attribute__((visibility("default")))

namespace {
// One instance serves the whole library and nothing here resets it, so the counts run on across
// scenes and modes. The -1 values mean "not set yet", which a test can tell from a real 0.
// zylStubState hands it out as a bare pointer, so a reader must use this same layout.
struct SStubState {
    int inits = 0, kills = 0, presents = 0, locks = 0, unlocks = 0, selectedCard = -1;
    int modeWidth = 0, modeHeight = 0, modeBits = 0;
    int polygons = 0, lastPolygonCount = 0, lastPolygonFlags = 0;
    int fogRed = -1, fogGreen = -1, fogBlue = -1;
    // Nothing in this library writes it: a test sets it to 0 through zylStubState to make
    // APIDLLlockFrame refuse.
    int lockResult = 1;
    // The host's own address, kept beside the copy in block; later changes to the host's array do
    // not show in the copy.
    const std::uintptr_t* blockSeen = nullptr;
    std::uintptr_t block[36] = {};
    // The host's table of row pointers, not a copy; null until a video mode is set.
    std::uint8_t** scanLines = nullptr;
    std::uint8_t* savedRows[8] = {};
    std::uint32_t backBuffer[8][8] = {};
};
SStubState state;

// The block entries are addresses of the host's variables, so this writes into the host. One
// channel takes three entries in a row: first = 3 fills those behind entries 3, 4 and 5.
// APIDLLinit must have run, or the addresses are still zero.
void setChannel(int first, int shift, int divisor, int loss) {
    *reinterpret_cast<std::int32_t*>(state.block[first]) = shift;
    *reinterpret_cast<std::int32_t*>(state.block[first + 1]) = divisor;
    *reinterpret_cast<std::int32_t*>(state.block[first + 2]) = loss;
}
}  // namespace

STUB_EXPORT void* zylStubState() { return &state; }

// Reads 36 entries, so the host's block must hold at least that many.
STUB_EXPORT int APIDLLinit(void*, const std::uintptr_t* block) {
    ++state.inits;
    state.blockSeen = block;
    std::memcpy(state.block, block, sizeof state.block);
    return 1;
}
STUB_EXPORT int APIDLLkill() { return ++state.kills, 1; }
STUB_EXPORT int APIDLLtoggle() { return ++state.presents, 1; }
STUB_EXPORT int APIDLLsetVideoMode(std::uint8_t** lines) { return state.scanLines = lines, 1; }
// Only this entry records the depth; APIDLLsetVideoMode alone leaves modeBits as it was, and
// APIDLLsetColorTable16 chooses its layout by it.
STUB_EXPORT int APIDLLsetVideoMode2(int w, int h, int bits, std::uint8_t** lines) {
    state.modeWidth = w;
    state.modeHeight = h;
    state.modeBits = bits;
    return APIDLLsetVideoMode(lines);
}
STUB_EXPORT int APIDLLrestoreVideoMode() { return 1; }
STUB_EXPORT int APIDLLbeginScene() { return 1; }
STUB_EXPORT int APIDLLendScene() { return 1; }
STUB_EXPORT int APIDLLlockFrame() {
    // A refused lock is not counted and leaves the host's rows alone.
    if (!state.lockResult || !state.scanLines) return 0;
    ++state.locks;
    // Points the host's first eight rows at the back buffer, so its table needs at least eight
    // entries. Locks and unlocks must alternate: a second lock in a row would save the stub's rows
    // over the host's.
    for (int y = 0; y < 8; ++y) {
        state.savedRows[y] = state.scanLines[y];
        state.scanLines[y] = reinterpret_cast<std::uint8_t*>(state.backBuffer[y]);
    }
    return 1;
}
// Valid only after a lock that succeeded, since it puts back the pointers saved there.
STUB_EXPORT int APIDLLunlockFrame(int) {
    ++state.unlocks;
    for (int y = 0; y < 8; ++y) state.scanLines[y] = state.savedRows[y];
    return 1;
}
STUB_EXPORT int APIDLLselectTexture(const void*, int, const std::uint8_t*, const std::uint8_t*, const std::uint8_t*,
                                    int) {
    return 1;
}
STUB_EXPORT int APIDLLupdateTexture(const void*, int, const std::uint8_t*, const std::uint8_t*, const std::uint8_t*,
                                    int) {
    return 1;
}
STUB_EXPORT int APIDLLsetMipMapLevel(int) { return 1; }
// The vertices are never read, which is why APIDLLdrawPolygon2 can pass null; both kinds add to
// the same count.
STUB_EXPORT int APIDLLdrawPolygon(SPolygonVertex*, int count, int flags) {
    ++state.polygons;
    state.lastPolygonCount = count;
    state.lastPolygonFlags = flags;
    return 1;
}
STUB_EXPORT int APIDLLdrawPolygon2(SPolygonVertex**, int count, int flags) {
    return APIDLLdrawPolygon(nullptr, count, flags);
}
STUB_EXPORT int APIDLLaddParticle() { return 0; }
STUB_EXPORT int APIDLLflushParticleList() { return 0; }
STUB_EXPORT int APIDLLadd3dLine() { return 0; }
STUB_EXPORT int APIDLLflushLineList() { return 0; }
STUB_EXPORT int APIDLLclear() { return 1; }
STUB_EXPORT int APIDLLsetFogColor(int r, int g, int b) {
    state.fogRed = r;
    state.fogGreen = g;
    state.fogBlue = b;
    return 1;
}
#ifndef STUB_WITHOUT_SYNC
STUB_EXPORT int APIDLLsync() { return 0; }
#endif
STUB_EXPORT int APIDLLclearZBuffer() { return 1; }
STUB_EXPORT int APIDLLclearZBox(int, int, int, int) { return 0; }
// Needs 768 palette bytes and room for 256 table entries, and a block from APIDLLinit for the
// channel values.
STUB_EXPORT int APIDLLsetColorTable16(const std::uint8_t* palette, std::uint16_t* table) {
    // In each call the divisor is 2 to the power of the loss. With 16 bits, red 255 / 8 = 31 goes
    // to bit 11; otherwise channels keep all eight bits.
    if (state.modeBits == 16) {
        setChannel(0, 11, 8, 3);
        setChannel(3, 5, 4, 2);
        setChannel(6, 0, 8, 3);
    } else {
        setChannel(0, 16, 1, 0);
        setChannel(3, 8, 1, 0);
        setChannel(6, 0, 1, 0);
    }
    // The table is packed 5-6-5 whatever the mode: red 255, green 128, blue 0 gives 31 << 11 | 32
    // << 5 | 0 = 0xFC00.
    for (int i = 0; i < 256; ++i)
        table[i] = static_cast<std::uint16_t>(((palette[i * 3] >> 3) << 11) | ((palette[i * 3 + 1] >> 2) << 5) |
                                              (palette[i * 3 + 2] >> 3));
    return 1;
}
STUB_EXPORT int APIDLLGetDisplayContext() { return 0; }
STUB_EXPORT int APIDLLReleaseDisplayContext() { return 0; }
STUB_EXPORT int APIDLLmasterZBuffer() { return 0; }
STUB_EXPORT int APIDLLrestoreZBuffer() { return 0; }
STUB_EXPORT int APIDLLgetVideoMemory(std::uint32_t* a, std::uint32_t* b, std::uint32_t* c) {
    // All three pointers are tested before any is written, so a failed call changes nothing.
    if (!a || !b || !c) return 0;
    *a = 1 << 20;
    *b = *c = 0;
    return 1;
}
STUB_EXPORT int APIDLLselectCard(int index) { return state.selectedCard = index, 1; }
// Reports no cards and leaves the other arrays untouched.
STUB_EXPORT int APIDLLbuildCardList(int* count, const char**, const char**, std::uint32_t*, std::uint32_t*) {
    *count = 0;
    return 1;
}
STUB_EXPORT int APIDLLgetTextureInfo(int edge) { return edge == 256 ? 7 : 0; }

// Each entry has exactly the type the host binds it as.
ZYL_CHECK_RENDERER_ENTRY(APIDLLGetDisplayContext)
ZYL_CHECK_RENDERER_ENTRY(APIDLLReleaseDisplayContext)
ZYL_CHECK_RENDERER_ENTRY(APIDLLadd3dLine)
ZYL_CHECK_RENDERER_ENTRY(APIDLLaddParticle)
ZYL_CHECK_RENDERER_ENTRY(APIDLLbeginScene)
ZYL_CHECK_RENDERER_ENTRY(APIDLLbuildCardList)
ZYL_CHECK_RENDERER_ENTRY(APIDLLclear)
ZYL_CHECK_RENDERER_ENTRY(APIDLLclearZBox)
ZYL_CHECK_RENDERER_ENTRY(APIDLLclearZBuffer)
ZYL_CHECK_RENDERER_ENTRY(APIDLLdrawPolygon)
ZYL_CHECK_RENDERER_ENTRY(APIDLLdrawPolygon2)
ZYL_CHECK_RENDERER_ENTRY(APIDLLendScene)
ZYL_CHECK_RENDERER_ENTRY(APIDLLflushLineList)
ZYL_CHECK_RENDERER_ENTRY(APIDLLflushParticleList)
ZYL_CHECK_RENDERER_ENTRY(APIDLLgetTextureInfo)
ZYL_CHECK_RENDERER_ENTRY(APIDLLgetVideoMemory)
ZYL_CHECK_RENDERER_ENTRY(APIDLLinit)
ZYL_CHECK_RENDERER_ENTRY(APIDLLkill)
ZYL_CHECK_RENDERER_ENTRY(APIDLLlockFrame)
ZYL_CHECK_RENDERER_ENTRY(APIDLLmasterZBuffer)
ZYL_CHECK_RENDERER_ENTRY(APIDLLrestoreVideoMode)
ZYL_CHECK_RENDERER_ENTRY(APIDLLrestoreZBuffer)
ZYL_CHECK_RENDERER_ENTRY(APIDLLselectCard)
ZYL_CHECK_RENDERER_ENTRY(APIDLLselectTexture)
ZYL_CHECK_RENDERER_ENTRY(APIDLLsetColorTable16)
ZYL_CHECK_RENDERER_ENTRY(APIDLLsetFogColor)
ZYL_CHECK_RENDERER_ENTRY(APIDLLsetMipMapLevel)
ZYL_CHECK_RENDERER_ENTRY(APIDLLsetVideoMode)
ZYL_CHECK_RENDERER_ENTRY(APIDLLsetVideoMode2)
#ifndef STUB_WITHOUT_SYNC
ZYL_CHECK_RENDERER_ENTRY(APIDLLsync)
#endif
ZYL_CHECK_RENDERER_ENTRY(APIDLLtoggle)
ZYL_CHECK_RENDERER_ENTRY(APIDLLunlockFrame)
ZYL_CHECK_RENDERER_ENTRY(APIDLLupdateTexture)
