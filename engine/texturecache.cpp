/*
 * Texture names resolve to slots of a fixed table, and the bound slot's image goes to the software
 * rasteriser's globals and, while a renderer is active, to its entry points. A bind looks the name
 * up, loads the file through the engine world when the lookup fails, stores the slot number in the
 * reference as a hint and then calls bindSlot, which relies on that hint. Images handed over by a
 * caller take the same path but skip the file. Slots own their pixel buffers and the published
 * globals merely point into them, so texels have to be withdrawn or replaced when their buffers
 * go. initTexture must run first; without a cache the entry points do nothing or report failure.
 */
#include "engine/texturecache.h"

#include <strings.h>

#include <cstdio>
#include <cstring>
#include <new>

#include "engine/framebuffer.h"
#include "engine/renderer.h"
#include "platform/system.h"
#include "support/charstream.h"
#include "support/filelookup.h"
#include "support/gtfo.h"
#include "engine/engineworld.h"

CTextureCache* gTextureCache = nullptr;
int textureCacheSize = 512;
// The slot last bound on each stage, written by the bind and image routines and read back by
// getCurrentTextureRef. Clearing the cache leaves these numbers alone, so they may then name an
// empty slot.
int stageSlots[kTextureStageCount] = {};
char textureErrorText[512] = {};
// Number of the current counting period. bindSlot stamps it on the slot and formatStatistics
// advances it, so comparing the two tells whether a slot was bound since the last report.
int textureStatisticsPeriod = 0;

// These pointers own nothing: they look into the buffers of the last bound slot. A bind sets
// either the indexed group or the 32-bit pointer and nulls the other.
const std::uint8_t* currentTexturePixels = nullptr;
const std::uint8_t* currentTextureOpacity = nullptr;
const std::uint8_t* currentTexturePalette = nullptr;
const std::uint32_t* currentTexturePixels32 = nullptr;
int currentTextureIs32 = 0;
std::int32_t textureSizeWords[6] = {};
std::uint16_t textureColorTable16[256] = {};
std::uint32_t textureColorTable32[256] = {};

namespace {

// Binds by size (64 .. 1024), opaque then translucent.
int bindCounts[5][2] = {};

// Sizes 32 and 2048 are valid textures but have no column, so callers must test for -1 before
// indexing the counters.
int sizeColumn(int size) {
    switch (size) {
        case 64:
            return 0;
        case 128:
            return 1;
        case 256:
            return 2;
        case 512:
            return 3;
        case 1024:
            return 4;
        default:
            return -1;
    }
}

bool hasExtension(const char* name, const char* extension) {
    const char* dot = std::strrchr(name, '.');
    return dot && strcasecmp(dot, extension) == 0;
}

// The name with its extension (if any) replaced.
void withExtension(const char* name, const char* extension, char (&out)[80]) {
    // The parameter is a reference to an array, so sizeof yields 80 here and not the size of a
    // pointer. Only the last dot counts: "wall.v2.raw" with ".act" gives "wall.v2.act".
    std::snprintf(out, sizeof out, "%s", name);
    if (char* dot = std::strrchr(out, '.')) *dot = 0;
    std::strncat(out, extension, sizeof out - std::strlen(out) - 1);
}

// The trailing parentheses zero the array, which readArt relies on when a file is shorter than its
// buffer. Callers still test the result for null after the GTFO call.
template <class T>
std::unique_ptr<T[]> allocate(std::size_t count) {
    std::unique_ptr<T[]> p(new (std::nothrow) T[count]());
    if (!p) GTFO("CTextureCache::load - Out of memory");
    return p;
}

// Reads up to `count` bytes of art\name into buffer; what the file lacks stays zero.
void readArt(const char* name, std::uint8_t* buffer, std::int32_t count) {
    CInStreamFile in;
    if (!in.open("art", name, 1)) return;
    in.read(buffer, count);
}

// The length alone has to reveal the edge, as .raw art has no header here. One byte per texel:
// 65536 bytes give 256, and a length that is no such square gives 0.
int edgeOfIndexed(std::int32_t length) {
    for (int edge = 32; edge <= 2048; edge *= 2)
        if (length == edge * edge) return edge;
    return 0;
}

// Four bytes per texel, so the same 65536 bytes give an edge of 128 here. The two readings
// overlap, which is why the caller must first know whether the art is indexed.
int edgeOf32(std::int32_t length) {
    for (int edge = 32; edge <= 1024; edge *= 2)
        if (length == edge * edge * 4) return edge;
    return 0;
}

// Converts 256 red, green, blue triples for the software route. In 32-bit mode only the 32-bit
// table is written; otherwise both are, the 32-bit one then holding plain red-green-blue values
// whatever the display layout.
void fillColourTables(const std::uint8_t* palette) {
    for (int i = 0; i < 256; ++i) {
        const std::uint32_t r = palette[i * 3], g = palette[i * 3 + 1], b = palette[i * 3 + 2];
        if (bitsPerPixel == 32) {
            const SChannelLayout& c = displayChannels32;
            textureColorTable32[i] = (r << c.redShift) | (g << c.greenShift) | (b << c.blueShift);
        } else {
            const SChannelLayout& c = displayChannels16;
            // The loss drops the low bits a channel has no room for before the shift puts it in
            // place: with a loss of 3, a red of 200 becomes 25.
            textureColorTable16[i] =
                static_cast<std::uint16_t>(((r >> c.redLoss) << c.redShift) | ((g >> c.greenLoss) << c.greenShift) |
                                           ((b >> c.blueLoss) << c.blueShift));
            textureColorTable32[i] = r * 65536 + g * 256 + b;
        }
    }
}

// Until the program installs the image formats: .raw art alone, read as the cache always
// has (an .act beside it makes it indexed, an .opa gives indexed art its opacity).
bool readRawArt(const char*, const char* name, STextureImage& image, char* errorText) {
    if (!hasExtension(name, ".raw")) {
        std::snprintf(errorText, 512, "Unknown file format");
        return false;
    }
    const std::int32_t length = getFileSize("art", name);
    if (length < 0) {
        std::snprintf(errorText, 512, "File not found");
        return false;
    }
    char act[80], opa[80];
    withExtension(name, ".act", act);
    withExtension(name, ".opa", opa);
    // The presence of the .act file alone decides how the bytes are read. A length of 4194304 is a
    // 2048 edge of indices with it, and a 1024 edge of 32-bit texels without it.
    const bool indexed = fileExists("art", act) != 0;
    const int edge = indexed ? edgeOfIndexed(length) : edgeOf32(length);
    if (!edge) {
        std::snprintf(errorText, 512, "Bad file length: %d", length);
        return false;
    }
    image.width = image.height = edge;
    image.bitsPerPixel = indexed ? 8 : 32;
    image.pixels = allocate<std::uint8_t>(static_cast<std::size_t>(length));
    if (!image.pixels) return false;
    if (indexed) {
        image.palette = allocate<std::uint8_t>(768);
        if (!image.palette) return false;
        readArt(act, image.palette.get(), 768);
        if (fileExists("art", opa)) {
            image.opacity = allocate<std::uint8_t>(static_cast<std::size_t>(length));
            if (!image.opacity) return false;
            readArt(opa, image.opacity.get(), length);
        }
    }
    readArt(name, image.pixels.get(), length);
    return true;
}

// The file and, for .raw art, the companions that exist.
void listRawArt(const char*, const char* name, std::FILE* file) {
    std::fprintf(file, "art\\%s\n", name);
    if (!hasExtension(name, ".raw")) return;
    char companion[80];
    for (const char* extension : {".act", ".opa"}) {
        withExtension(name, extension, companion);
        if (fileExists("art", companion)) std::fprintf(file, "art\\%s\n", companion);
    }
}

// False for a size the software fillers cannot address (they mask texel rows and columns by
// a power of two from 32 to 2048).
bool setSizeWords(int size) {
    // Tries exponents 5 to 11. A size of 256 stops at k = 8; a size of 96 or 0 runs on to 12 and
    // is refused before the shared words are touched.
    int k = 5;
    while (k <= 11 && (1 << k) != size) ++k;
    if (k > 11) return false;
    // For 256 the words are 256, 8, 16, 8, 255 and 65280. They must change together with
    // textureEdge and textureEdgeLog2, as all describe the same bound texture.
    const std::int32_t words[6] = {size, k, 24 - k, 24 - 2 * k, size - 1, (size - 1) * size};
    std::memcpy(textureSizeWords, words, sizeof words);
    textureEdge = size;
    textureEdgeLog2 = k;
    return true;
}

// The software route's texels withdrawn: nothing is read from a texture that went.
void unpublishTexels() {
    currentTexturePixels32 = nullptr;
    currentTexturePixels = nullptr;
    currentTextureOpacity = nullptr;
    currentTexturePalette = nullptr;
}

// The target needs 64 bytes. Longer names are cut to 63 characters so that the terminator still
// fits.
void copyName(char* to, const char* from) {
    const std::size_t n = strnlen(from, 63);
    std::memcpy(to, from, n);
    to[n] = 0;
}

}  // namespace

CTextureCache::CTextureCache(int capacityWanted)
    : capacity(capacityWanted < 1                   ? 1
               : capacityWanted > kTextureSlotCount ? kTextureSlotCount
                                                    : capacityWanted) {}

int CTextureCache::find(const STextureRef& ref) const {
    // Only the low 16 bits of the hint are a slot number. A hint of -1 becomes 65535, fails the
    // capacity test and falls through to the scan. The name is compared as well because the slot
    // may have been reused since the hint was stored.
    const int hinted = ref.hint & 0xFFFF;
    if (hinted < capacity && strcasecmp(slots[hinted].name, ref.name) == 0) return hinted;
    for (int i = 0; i < used; ++i)
        if (strcasecmp(slots[i].name, ref.name) == 0) return i;
    return -1;
}

// Hands out slots in order until the capacity is reached, then reuses the one with the smallest
// lastBound. With a capacity of 3 the first calls give 0, 1 and 2, the third sets wrapped, and the
// fourth evicts; on a tie the lowest slot wins.
int CTextureCache::findFreeSlot() {
    int slot = 0;
    if (!wrapped) {
        slot = used++;
        if (used >= capacity) {
            used = capacity;
            wrapped = 1;
        }
    } else {
        for (int i = 1; i < capacity; ++i)
            if (slots[i].lastBound < slots[slot].lastBound) slot = i;
    }
    // Assigning an empty slot frees the old image and erases its name, so the caller receives a
    // blank slot that a lookup can no longer match to the evicted texture.
    slots[slot] = STextureSlot{};
    return slot;
}

int CTextureCache::load(const char* name) {
    if (std::strlen(name) >= 64) {
        GTFO("Texture name is too big : %s", name);
        return -1;
    }
    // The slot is claimed before the file is read, so a failed load still uses one up and may
    // evict a texture. That slot stays blank, with lastBound 0, which makes it an early choice for
    // reuse once the table has wrapped.
    const int slot = findFreeSlot();
    STextureSlot& s = slots[slot];
    textureErrorText[0] = 0;
    STextureImage image;
    if (!engineWorld().readTextureImage("art", name, image, textureErrorText)) return -1;
    // Indexed .raw art comes up to 2048 a side; every other image up to 1024.
    const bool raw = hasExtension(name, ".raw");
    const int w = image.width, h = image.height;
    const int largest = raw && image.bitsPerPixel == 8 ? 2048 : 1024;
    // For a positive width, w & (w - 1) is zero only for a power of two: 64 & 63 is 0, while 96 &
    // 95 is 64 and is refused.
    if (w != h || w < 32 || w > largest || (w & (w - 1))) {
        std::snprintf(textureErrorText, sizeof textureErrorText, "Invalid dimensions: %dx%d", w, h);
        return -1;
    }
    if (image.bitsPerPixel == 8) {
        s.pixels = std::move(image.pixels);
        s.opacity = std::move(image.opacity);
        s.palette = std::move(image.palette);
    } else if (image.bitsPerPixel == 32) {
        // The bytes are copied, not moved, because the slot owns an array of 32-bit words and the
        // reader delivers an array of bytes.
        const std::size_t n = static_cast<std::size_t>(w) * w;
        s.pixels32 = allocate<std::uint32_t>(n);
        if (!s.pixels32) return -1;
        std::memcpy(s.pixels32.get(), image.pixels.get(), n * 4);
        // 32-bit .raw art counts as translucent without a look at its alpha. Other images are
        // scanned, and the first alpha byte other than 255 settles it.
        s.translucent = raw ? 1 : 0;
        for (std::size_t i = 0; i < n && !s.translucent; ++i)
            if (image.pixels[i * 4 + 3] != 255) s.translucent = 1;
    } else {
        std::snprintf(textureErrorText, sizeof textureErrorText, "Invalid bit depth: %d", image.bitsPerPixel);
        return -1;
    }
    s.size = w;
    // The name is set last, so the early returns above leave a slot that find cannot mistake for a
    // loaded texture.
    copyName(s.name, name);
    return slot;
}

// Expects ref.hint to hold a valid slot already; the name is not checked again. A newImage of 0
// selects a texture the renderer has seen, 1 uploads it, and 2 marks an image supplied as 32-bit.
void CTextureCache::bindSlot(STextureRef& ref, int newImage, int stage) {
    STextureSlot& s = slots[ref.hint & 0xFFFF];
    const int column = sizeColumn(s.size);
    if (column >= 0) ++bindCounts[column][s.translucent ? 1 : 0];
    s.statisticsPeriod = textureStatisticsPeriod;

    if (s.pixels32 || newImage == 2) {
        currentTexturePixels32 = s.pixels32.get();
        currentTexturePixels = nullptr;
        currentTextureOpacity = nullptr;
        currentTexturePalette = nullptr;
        currentTextureIs32 = 1;
    } else {
        currentTexturePixels32 = nullptr;
        currentTexturePixels = s.pixels.get();
        currentTextureOpacity = s.opacity.get();
        currentTexturePalette = s.palette.get();
        currentTextureIs32 = 0;
    }
    // The tables serve only the software route and only indexed art, so the conversion is skipped
    // when a renderer is active or the slot holds 32-bit texels.
    if (!rendererActive && !s.pixels32 && s.palette) fillColourTables(s.palette.get());
    // Masked by the last texture's size, a texture of another would be read past its end.
    if (!setSizeWords(s.size)) unpublishTexels();
    // Each bind takes the next clock value, which gives findFreeSlot its order of use.
    s.lastBound = useClock++;

    if (!rendererActive) return;
    const SRendererEntries& api = rendererEntries;
    if (!s.pixels32) {
        // Both entries take the same arguments, so newImage only chooses between upload and
        // select. An entry the renderer does not provide is null and is passed over.
        auto entry = newImage ? api.APIDLLupdateTexture : api.APIDLLselectTexture;
        if (entry) entry(&ref, s.size, s.pixels.get(), s.palette.get(), s.opacity.get(), stage);
    } else {
        auto entry = newImage ? api.APIDLLupdateTextureBGRA : api.APIDLLselectTextureBGRA;
        if (entry) entry(&ref, s.size, s.pixels32.get(), s.translucent, stage);
    }
}

void CTextureCache::clear() {
    // Withdrawn before the slots are emptied, because the published pointers look into buffers
    // that the loop below frees.
    unpublishTexels();
    used = 0;
    useClock = 0;
    wrapped = 0;
    for (STextureSlot& s : slots) s = STextureSlot{};
    if (rendererEntries.APIDLLresetTextureCache) rendererEntries.APIDLLresetTextureCache();
}

void CTextureCache::setSlotImage(int slot, int size, std::uint8_t* pixels, std::uint8_t* palette,
                                 std::uint8_t* opacity) {
    STextureSlot& s = slots[slot];
    // A published buffer is about to be freed by the resets below, so it has to be withdrawn
    // first. The test on the pixels is enough, since opacity and palette are published along with
    // them.
    if ((s.pixels && s.pixels.get() == currentTexturePixels) ||
        (s.pixels32 && s.pixels32.get() == currentTexturePixels32))
        unpublishTexels();
    s.size = size;
    // The slot takes ownership, so the buffers must come from new[]. pixels32 is left as it is,
    // and bindSlot prefers it when set; slotForImage therefore blanks the slot beforehand.
    s.pixels.reset(pixels);
    s.palette.reset(palette);
    s.opacity.reset(opacity);
}

void CTextureCache::setSlotImageBGRA(int slot, int size, std::uint32_t* pixels32, int translucent) {
    STextureSlot& s = slots[slot];
    if ((s.pixels && s.pixels.get() == currentTexturePixels) ||
        (s.pixels32 && s.pixels32.get() == currentTexturePixels32))
        unpublishTexels();
    s.size = size;
    s.pixels32.reset(pixels32);
    s.translucent = translucent;
}

// The total counts cached textures, the second line counts binds, and the third counts slots bound
// in this period. A texture bound ten times adds ten to the second line and one to the third. With
// numbers of up to four digits the text takes 259 bytes including the terminator, which the
// caller's buffer must hold.
int CTextureCache::formatStatistics(char* text) {
    int total[5][2] = {}, unique[5][2] = {};
    for (int i = 0; i < used; ++i) {
        const int column = sizeColumn(slots[i].size);
        if (column < 0) continue;
        const int kind = slots[i].translucent ? 1 : 0;
        ++total[column][kind];
        if (slots[i].statisticsPeriod == textureStatisticsPeriod) ++unique[column][kind];
    }
    auto line = [](char* out, const char* label, const int(&c)[5][2]) {
        return std::sprintf(out, "%s64: %4d,%4d 128: %4d,%4d 256: %4d,%4d 512: %4d,%4d 1024:%4d,%4d\n", label, c[0][0],
                            c[0][1], c[1][0], c[1][1], c[2][0], c[2][1], c[3][0], c[3][1], c[4][0], c[4][1]);
    };
    char* out = text;
    out += line(out, "Total (o,t) ", total);
    out += line(out, "Max Hits    ", bindCounts);
    line(out, "Unique Hits ", unique);
    std::memset(bindCounts, 0, sizeof bindCounts);
    // Advancing the period makes every slot's stamp out of date at once, so no slot has to be
    // visited to reset the unique count.
    return ++textureStatisticsPeriod;
}

// ---- the program's entry points ----

bool CEngineWorld::readTextureImage(const char* folder, const char* name, STextureImage& image, char* errorText) {
    // The folder is passed along but not used: the .raw reader looks in "art" whatever is given.
    return readRawArt(folder, name, image, errorText);
}

void CEngineWorld::listImageFiles(const char* folder, const char* name, std::FILE* file) {
    listRawArt(folder, name, file);
}

void initTexture(int capacity) {
    platform::debugOutput("initTexture {\n");
    shutdownTexture();
    gTextureCache = new (std::nothrow) CTextureCache(capacity);
    if (!gTextureCache) GTFO("initTexture - out of memory!");
    gTextureCache->clear();
    platform::debugOutput("} initTexture\n");
}

void shutdownTexture() {
    if (!gTextureCache) return;
    gTextureCache->clear();
    delete gTextureCache;
    gTextureCache = nullptr;
}

void flushTextureCache() {
    if (gTextureCache) gTextureCache->clear();
}

void resetTextureCache() {
    if (!gTextureCache) return;
    shutdownTexture();
    // The new cache takes its capacity from the setting, not from the old object, so this is how a
    // changed textureCacheSize takes effect. Without a cache nothing is created.
    initTexture(textureCacheSize);
}

namespace {
// Binds the reference's texture, loading it when it is not cached; false when it cannot load.
bool bindTextureRef(STextureRef& ref, int stage, bool fatal) {
    CTextureCache& cache = *gTextureCache;
    int slot = cache.find(ref);
    int newImage = 0;
    if (slot < 0) {
        slot = cache.load(ref.name);
        if (slot < 0) {
            if (!fatal) return false;
            char trace[700];
            std::snprintf(trace, sizeof trace, "TEXTURE FAIL: %s %s\n", ref.name, textureErrorText);
            platform::debugOutput(trace);
            GTFO("Can't load texture %s: %s", ref.name, textureErrorText);
            return false;
        }
        newImage = 1;
    }
    // The hint must be stored before bindSlot, which finds the slot through it. It also makes the
    // next lookup of this reference succeed without a scan while the slot keeps its name.
    ref.hint = slot;
    if (stage >= 0 && stage < kTextureStageCount) stageSlots[stage] = slot;
    cache.bindSlot(ref, newImage, stage);
    return true;
}
}  // namespace

void* useTextureRef(STextureRef& ref, int stage) {
    // The next record's address is returned even when the name is empty or no cache exists, so a
    // walk through the display list can go on.
    void* next = reinterpret_cast<char*>(&ref) + 24;
    if (ref.name[0] && gTextureCache) bindTextureRef(ref, stage, true);
    return next;
}

bool useTextureRefIfLoadable(STextureRef& ref, int stage) {
    if (!ref.name[0] || !gTextureCache) return false;
    return bindTextureRef(ref, stage, false);
}

// A pure query: it neither loads the texture nor refreshes its place in the order of use.
int isTextureCached(STextureRef& ref) {
    if (!ref.name[0] || !gTextureCache) return 0;
    return gTextureCache->find(ref) >= 0 ? 1 : 0;
}

namespace {
// Reusing the slot that already has this name keeps one name from occupying two slots. In both
// branches the slot is blank before the name is written, so no buffer of the earlier image
// survives beside the new one.
int slotForImage(STextureRef& ref) {
    int slot = gTextureCache->find(ref);
    if (slot >= 0)
        gTextureCache->slots[slot] = STextureSlot{};
    else
        slot = gTextureCache->findFreeSlot();
    copyName(gTextureCache->slots[slot].name, ref.name);
    ref.hint = slot;
    stageSlots[0] = slot;
    return slot;
}
}  // namespace

void setTextureImage(STextureRef& ref, int size, std::uint8_t* pixels, std::uint8_t* palette, std::uint8_t* opacity) {
    // Ownership is taken before the checks, so the buffers are freed on the early return too. The
    // caller must not use or delete them after the call, whatever the outcome.
    std::unique_ptr<std::uint8_t[]> p(pixels), c(palette), o(opacity);
    if (!ref.name[0] || !gTextureCache) return;
    const int slot = slotForImage(ref);
    gTextureCache->setSlotImage(slot, size, p.release(), c.release(), o.release());
    gTextureCache->bindSlot(ref, 1, 0);
}

void setTextureImageBGRA(STextureRef& ref, int size, std::uint32_t* pixels32, int translucent) {
    std::unique_ptr<std::uint32_t[]> p(pixels32);
    if (!ref.name[0] || !gTextureCache) return;
    const int slot = slotForImage(ref);
    gTextureCache->setSlotImageBGRA(slot, size, p.release(), translucent);
    gTextureCache->bindSlot(ref, 2, 0);
}

STextureRef* getCurrentTextureRef(int stage) {
    // The result lives in a static that the next call overwrites, so a caller that needs it longer
    // must copy it. A stage out of range reports slot 0.
    static STextureRef current;
    current = STextureRef{};
    const int slot = stage >= 0 && stage < kTextureStageCount ? stageSlots[stage] : 0;
    current.hint = slot;
    if (gTextureCache) copyName(current.name, gTextureCache->slots[slot].name);
    return &current;
}

int getTextureCacheStatistics(char* text) {
    if (!gTextureCache) {
        text[0] = 0;
        return textureStatisticsPeriod;
    }
    return gTextureCache->formatStatistics(text);
}

void reloadTextureCache() {
    if (!gTextureCache) return;
    // Sends the images held in memory to the renderer again; no file is read. Each bind also takes
    // a new clock value, so afterwards the order of use is the slot order and the last slot is the
    // published texture.
    for (int i = 0; i < gTextureCache->used; ++i) {
        STextureRef ref;
        ref.hint = i;
        copyName(ref.name, gTextureCache->slots[i].name);
        gTextureCache->bindSlot(ref, 1, 0);
    }
}

void listTextureFiles(const char* name, std::FILE* file) { engineWorld().listImageFiles("art", name, file); }

// ---- the pipeline's seam ----

namespace {

void* pipelineUse(STextureRef& ref, int stage) { return useTextureRef(ref, stage); }

// The pipeline keeps its buffers; the cache takes copies.
void pipelineUpdate(STextureRef& ref, const void* pixels, int width, int height, const void* palette) {
    if (width != height || width <= 0 || !pixels || !palette) return;
    const std::size_t n = static_cast<std::size_t>(width) * width;
    auto p = allocate<std::uint8_t>(n);
    auto c = allocate<std::uint8_t>(768);
    if (!p || !c) return;
    std::memcpy(p.get(), pixels, n);
    std::memcpy(c.get(), palette, 768);
    // setTextureImage becomes the owner of both copies, hence the releases. The pipeline supplies
    // no opacity, so null is passed.
    setTextureImage(ref, width, p.release(), c.release(), nullptr);
}

void pipelineUpdateBGRA(STextureRef& ref, const void* pixels, int width, int height) {
    if (width != height || width <= 0 || !pixels) return;
    const std::size_t n = static_cast<std::size_t>(width) * width;
    auto p = allocate<std::uint32_t>(n);
    if (!p) return;
    std::memcpy(p.get(), pixels, n * 4);
    int translucent = 0;
    // In the 32-bit word the alpha is the top byte, because blue comes first in memory on a
    // little-endian machine. The scan ends at the first texel that is not fully opaque.
    for (std::size_t i = 0; i < n && !translucent; ++i)
        if ((p[i] >> 24) != 255) translucent = 1;
    setTextureImageBGRA(ref, width, p.release(), translucent);
}

bool pipelineLoaded(STextureRef& ref) { return isTextureCached(ref) != 0; }

// The initialisers are matched by position, so their order must follow the members of
// STextureCache.
const STextureCache entries = {pipelineUse, pipelineUpdate, pipelineUpdateBGRA, pipelineLoaded};

}  // namespace

const STextureCache& textureCacheEntries() { return entries; }
