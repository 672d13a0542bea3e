/*
 * Puts recording functions in place of the renderer's texture entries and checks what the cache
 * hands them as textures are bound, evicted, flushed and built in memory. A test calls makeCache
 * before any bind, since that installs the recorders, creates the cache and empties the shared
 * call list. It then writes small files under art in a temporary folder, binds references to them,
 * and compares the recorded calls, the slots and the global binding with what the file lengths and
 * names imply. TearDown destroys the cache and then clears the binding globals, so no state passes
 * to the next test.
 */
#include "engine/texturecache.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/testing/draw_state.h"
#include "platform/testing/temp_folder.h"
#include "support/testing/fatal_testing.h"
#include "support/testing/scoped_value.h"

namespace {

// What the renderer was handed, in order.
struct SCall {
    std::string entry;
    std::string name;
    std::int32_t hint;
    int size;
    int stage;
    // Kept only to be compared as an address; the buffer may already be freed when a test looks at
    // the call.
    const void* pixels;
};
std::vector<SCall> calls;
int resets = 0;

// Copies the name and hint at the time of the call, so later changes to the caller's record don't
// alter what was recorded.
SCall recordOf(const char* entry, const void* record, int size, const void* pixels, int stage) {
    const auto* ref = static_cast<const STextureRef*>(record);
    return {entry, ref->name, ref->hint, size, stage, pixels};
}
int selectIndexed(const void* r, int size, const std::uint8_t* p, const std::uint8_t*, const std::uint8_t*, int s) {
    calls.push_back(recordOf("select", r, size, p, s));
    return 1;
}
int updateIndexed(const void* r, int size, const std::uint8_t* p, const std::uint8_t*, const std::uint8_t*, int s) {
    calls.push_back(recordOf("update", r, size, p, s));
    return 1;
}
int selectBGRA(const void* r, int size, const std::uint32_t* p, int, int s) {
    calls.push_back(recordOf("selectBGRA", r, size, p, s));
    return 1;
}
int updateBGRA(const void* r, int size, const std::uint32_t* p, int, int s) {
    calls.push_back(recordOf("updateBGRA", r, size, p, s));
    return 1;
}
int resetCache() {
    ++resets;
    return 1;
}

// A program folder with an art folder, a recording renderer and a cache of the given size.
class TextureCacheTest : public ::testing::Test {
protected:
    // May run several times in one test. The list and the counter are emptied after initTexture,
    // so whatever creating the cache calls is not counted.
    void makeCache(int capacity) {
        rendererEntries.APIDLLselectTexture = selectIndexed;
        rendererEntries.APIDLLupdateTexture = updateIndexed;
        rendererEntries.APIDLLselectTextureBGRA = selectBGRA;
        rendererEntries.APIDLLupdateTextureBGRA = updateBGRA;
        rendererEntries.APIDLLresetTextureCache = resetCache;
        rendererActive = 1;
        initTexture(capacity);
        calls.clear();
        resets = 0;
    }
    void TearDown() override {
        shutdownTexture();
        // The slots' pixels are freed with the cache: no later test may find the binding.
        currentTexturePixels = nullptr;
        currentTextureOpacity = nullptr;
        currentTexturePalette = nullptr;
        currentTexturePixels32 = nullptr;
        currentTextureIs32 = 0;
    }
    // The length is what matters, as the loader derives the edge from it; each byte has the same
    // value, so every index in an indexed texture is equal to `fill`.
    void art(const std::string& name, std::size_t bytes, char fill = 1) {
        folder.write("art/" + name, std::string(bytes, fill));
    }
    // The default hint 0 names slot 0 whatever that holds, so a new reference is right only if the
    // cache compares names as well.
    static STextureRef ref(const char* name, std::int32_t hint = 0) {
        STextureRef r;
        std::strcpy(r.name, name);
        r.hint = hint;
        return r;
    }

    // The order of these members matters: `here` needs the folder's path, and as members are
    // destroyed in reverse, it ends before the folder does.
    TempFolder folder;
    ScopedCurrentFolder here{folder.path()};
    ScopedDrawState state;
};

// With a palette a texel is one byte, so 65536 bytes make 256 x 256; without one it is four bytes,
// so the same length makes 128 x 128. Likewise 4096 bytes without a palette give edge 32.
TEST_F(TextureCacheTest, RawLengthAndPaletteDecideTheKindAndEdge) {
    makeCache(16);
    struct Case {
        const char* name;
        std::size_t bytes;
        bool act;
        int edge;
        const char* entry;
    };
    const Case cases[] = {
        {"a.raw", 65536, true, 256, "update"},    {"b.raw", 65536, false, 128, "updateBGRA"},
        {"c.raw", 1024, true, 32, "update"},      {"d.RAW", 4096, false, 32, "updateBGRA"},
        {"e.raw", 4194304, true, 2048, "update"},
    };
    for (const Case& c : cases) {
        art(c.name, c.bytes);
        // The companion's extension is in capitals while most of the textures' are not, so the
        // palette must be found regardless of case. Taking one character works because the names
        // have a single letter before the dot.
        if (c.act) art(std::string(c.name).substr(0, 1) + ".ACT", 768);
        STextureRef r = ref(c.name);
        useTextureRef(r, 2);
        ASSERT_FALSE(calls.empty()) << c.name;
        EXPECT_EQ(calls.back().entry, c.entry) << c.name;
        EXPECT_EQ(calls.back().size, c.edge) << c.name;
        EXPECT_EQ(calls.back().stage, 2) << c.name;
        EXPECT_EQ(textureEdge, c.edge) << c.name;
        EXPECT_EQ(gTextureCache->slots[r.hint].translucent, c.act ? 0 : 1) << c.name;
    }
}

// 2048 and 300 are neither an accepted square nor four times one. pic.bmp exists, so its message
// comes from the extension, while none.raw is never written.
TEST_F(TextureCacheTest, LoadFailuresEndTheProgramWithTheirReason) {
    makeCache(4);
    art("short.raw", 2048);
    art("odd.raw", 300);
    art("pic.bmp", 10);
    struct Case {
        const char* name;
        const char* message;
    };
    for (const Case& c : {Case{"short.raw", "Can't load texture short.raw: Bad file length: 2048"},
                          Case{"odd.raw", "Can't load texture odd.raw: Bad file length: 300"},
                          Case{"none.raw", "Can't load texture none.raw: File not found"},
                          Case{"pic.bmp", "Can't load texture pic.bmp: Unknown file format"}}) {
        STextureRef r = ref(c.name);
        EXPECT_FATAL(useTextureRef(r, 0), c.message);
    }
    STextureRef longName = ref(std::string(64, 'x').c_str());
    EXPECT_FATAL(useTextureRef(longName, 0), "Texture name is too big : " + std::string(64, 'x'));
    // Each failure has to come before the renderer is called, so nothing may have been recorded.
    EXPECT_TRUE(calls.empty());
}

// Ten bytes of palette fill entries 0 to 9 of the byte array and leave 10 to 767 zero. Even a
// short .act makes the texture indexed, so 1024 bytes give edge 32 and the last opacity byte is
// 1023.
TEST_F(TextureCacheTest, ShortCompanionsLeaveZerosAndTheOpacityIsRead) {
    makeCache(4);
    art("t.raw", 1024, 7);
    art("t.act", 10, 9);  // short palette
    art("t.opa", 1024, 5);
    STextureRef r = ref("t.raw");
    useTextureRef(r, 0);
    const STextureSlot& s = gTextureCache->slots[r.hint];
    EXPECT_EQ(s.palette[9], 9);
    EXPECT_EQ(s.palette[10], 0);
    EXPECT_EQ(s.palette[767], 0);
    EXPECT_EQ(s.opacity[1023], 5);
    EXPECT_EQ(s.pixels[0], 7);
    // The globals point at the slot's own buffers, not at copies, which is why they must be
    // cleared when the slot goes.
    EXPECT_EQ(currentTexturePixels, s.pixels.get());
    EXPECT_EQ(currentTextureOpacity, s.opacity.get());
    EXPECT_EQ(currentTextureIs32, 0);
}

TEST_F(TextureCacheTest, RebindsSelectAndStaleHintsAreCorrected) {
    makeCache(8);
    for (const char* n : {"a.raw", "b.raw", "c.raw"}) art(n, 4096);
    STextureRef a = ref("a.raw"), b = ref("b.raw"), c = ref("c.raw");
    useTextureRef(a, 0);
    useTextureRef(b, 0);
    useTextureRef(c, 0);
    EXPECT_EQ(a.hint, 0);
    EXPECT_EQ(c.hint, 2);
    calls.clear();
    STextureRef staleC = ref("C.RAW", 1);      // points at b's slot
    STextureRef farC = ref("c.raw", 0x70002);  // only the low 16 bits count
    // With capacity 8, hint 9 lies outside the slots; the name must still lead to slot 0.
    STextureRef pastCapacity = ref("a.raw", 9);
    useTextureRef(staleC, 1);
    useTextureRef(farC, 0);
    useTextureRef(pastCapacity, 0);
    ASSERT_EQ(calls.size(), 3u);
    for (const SCall& call : calls) EXPECT_EQ(call.entry, "selectBGRA");
    EXPECT_EQ(staleC.hint, 2);
    EXPECT_EQ(farC.hint, 2);
    EXPECT_EQ(pastCapacity.hint, 0);
    // Stage 1 keeps slot 2 although the two later binds went to stage 0. The cached name is the
    // one first loaded, not the C.RAW that was asked for.
    EXPECT_EQ(stageSlots[1], 2);
    EXPECT_EQ(std::string(getCurrentTextureRef(1)->name), "c.raw");
    EXPECT_EQ(getCurrentTextureRef(1)->kind, 13);
}

TEST_F(TextureCacheTest, AFullCacheEvictsTheTextureBoundLongestAgo) {
    makeCache(3);
    for (const char* n : {"a.raw", "b.raw", "c.raw", "d.raw", "e.raw"}) art(n, 4096);
    STextureRef a = ref("a.raw"), b = ref("b.raw"), c = ref("c.raw"), d = ref("d.raw"), e = ref("e.raw");
    useTextureRef(a, 0);
    useTextureRef(b, 0);
    useTextureRef(c, 0);
    useTextureRef(a, 0);  // a is used every frame; b is now the oldest
    useTextureRef(d, 0);
    // a, b and c took slots 0, 1 and 2. Binding a again leaves b with the oldest stamp, so d gets
    // slot 1.
    EXPECT_EQ(d.hint, 1);
    EXPECT_EQ(isTextureCached(b), 0);
    EXPECT_EQ(isTextureCached(a), 1);
    useTextureRef(a, 0);
    useTextureRef(e, 0);  // c is oldest now
    EXPECT_EQ(e.hint, 2);
    EXPECT_EQ(isTextureCached(c), 0);
    calls.clear();
    useTextureRef(b, 0);  // loads again into the oldest (d's) slot, with its stale hint put right
    EXPECT_EQ(b.hint, 1);
    // A single update, not a select: b's texels were dropped on eviction and must be sent again.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].entry, "updateBGRA");
}

// Slot 0 holds 2147483648 read as unsigned, but the lowest possible value read as signed.
// Unsigned, slots 1 and 2 tie at 5 and the lower one is chosen.
TEST_F(TextureCacheTest, EqualStampsEvictTheLowestSlotAndStampsCompareUnsigned) {
    makeCache(3);
    for (const char* n : {"a.raw", "b.raw", "c.raw", "d.raw"}) art(n, 4096);
    STextureRef refs[] = {ref("a.raw"), ref("b.raw"), ref("c.raw")};
    for (STextureRef& r : refs) useTextureRef(r, 0);
    gTextureCache->slots[0].lastBound = 0x80000000u;  // would be smallest if signed
    gTextureCache->slots[1].lastBound = 5;
    gTextureCache->slots[2].lastBound = 5;
    EXPECT_EQ(gTextureCache->findFreeSlot(), 1);
}

// Requests are limited to the range 1 to 512.
TEST_F(TextureCacheTest, CapacityOutsideTheTableIsLimited) {
    for (const auto& [asked, kept] : {std::pair{0, 1}, std::pair{-5, 1}, std::pair{512, 512}, std::pair{100000, 512}}) {
        makeCache(asked);
        EXPECT_EQ(gTextureCache->capacity, kept) << asked;
    }
    makeCache(100000);
    // The first 512 requests use up the slots; the other 88 must reuse one, so `used` stays at 512
    // and `wrapped` is set.
    for (int i = 0; i < 600; ++i) ASSERT_LT(gTextureCache->findFreeSlot(), 512) << i;
    EXPECT_EQ(gTextureCache->used, 512);
    EXPECT_EQ(gTextureCache->wrapped, 1);
}

// The first bind uploads, the second only selects. The flush also resets the renderer's cache
// once, so the third bind has to upload.
TEST_F(TextureCacheTest, FlushForgetsEverythingAndTheNextBindUploads) {
    makeCache(4);
    art("a.raw", 1024);
    art("a.act", 768);
    STextureRef a = ref("a.raw");
    useTextureRef(a, 0);
    useTextureRef(a, 0);
    flushTextureCache();
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(isTextureCached(a), 0);
    useTextureRef(a, 0);
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].entry, "update");
    EXPECT_EQ(calls[1].entry, "select");
    EXPECT_EQ(calls[2].entry, "update");
}

TEST_F(TextureCacheTest, AnEmptyNameBindsNothingAndReturnsPastTheRecord) {
    makeCache(4);
    STextureRef empty;
    // The returned address is 24 bytes past the start of the record even though nothing was bound.
    EXPECT_EQ(useTextureRef(empty, 0), reinterpret_cast<char*>(&empty) + 24);
    EXPECT_EQ(isTextureCached(empty), 0);
    EXPECT_TRUE(calls.empty());
}

// The setters take over arrays made with new[]; the test never deletes them, and the renderer
// receives the very same address.
TEST_F(TextureCacheTest, ImagesMadeInMemoryReplaceTheirNameAndUpload) {
    makeCache(4);
    STextureRef r = ref("made");
    auto* pixels = new std::uint32_t[64 * 64]();
    setTextureImageBGRA(r, 64, pixels, 1);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].entry, "updateBGRA");
    EXPECT_EQ(calls[0].pixels, pixels);
    auto* indices = new std::uint8_t[32 * 32]();
    auto* palette = new std::uint8_t[768]();
    // Hint 3 names an unused slot and the name differs in case, yet the slot already holding
    // "made" must be found and its 32-bit pixels dropped.
    STextureRef again = ref("MADE", 3);
    setTextureImage(again, 32, indices, palette, nullptr);
    EXPECT_EQ(again.hint, r.hint);  // the same slot, refilled
    EXPECT_EQ(calls.back().entry, "update");
    EXPECT_EQ(gTextureCache->used, 1);
    EXPECT_EQ(gTextureCache->slots[r.hint].pixels32, nullptr);
    STextureRef empty;
    setTextureImage(empty, 32, new std::uint8_t[1024], nullptr, nullptr);  // taken and freed
    EXPECT_EQ(calls.size(), 2u);
}

// The software fillers read the texels last bound, masked by that texture's size: a texture
// the cache let go, or one of a size they cannot mask, leaves them nothing to read.
TEST_F(TextureCacheTest, TheSoftwareRouteKeepsNoTexelsOfATextureGoneOrOfASizeItCannotMask) {
    makeCache(4);
    STextureRef r = ref("made");
    auto* pixels = new std::uint32_t[64 * 64]();
    setTextureImageBGRA(r, 64, pixels, 1);
    EXPECT_EQ(currentTexturePixels32, pixels);
    // The flush frees the buffer that the global points at, so the pointer has to go with it.
    flushTextureCache();
    EXPECT_EQ(currentTexturePixels32, nullptr);

    setTextureImageBGRA(r, 64, new std::uint32_t[64 * 64](), 1);
    STextureRef small = ref("small");
    setTextureImageBGRA(small, 16, new std::uint32_t[16 * 16](), 1);
    EXPECT_EQ(currentTexturePixels32, nullptr);
    // The size words still describe the 64-wide texture, so the null pointer alone tells that
    // there is nothing to read.
    EXPECT_EQ(textureSizeWords[0], 64);
}

// Slots are uploaded in order, each through the entry for its kind, and the record handed over
// carries the slot number as hint.
TEST_F(TextureCacheTest, ReloadUploadsEveryUsedSlotAgain) {
    makeCache(4);
    art("a.raw", 4096);
    art("b.raw", 1024);
    art("b.act", 768);
    STextureRef a = ref("a.raw"), b = ref("b.raw");
    useTextureRef(a, 0);
    useTextureRef(b, 0);
    calls.clear();
    reloadTextureCache();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].entry, "updateBGRA");
    EXPECT_EQ(calls[0].name, "a.raw");
    EXPECT_EQ(calls[1].entry, "update");
    EXPECT_EQ(calls[1].hint, 1);
}

// Each pair of figures is opaque, then translucent. Binding a twice gives 2 hits but 1 unique hit,
// so the loading bind counts too. In the second period a still counts in the totals, being cached,
// but has no hits.
TEST_F(TextureCacheTest, StatisticsCountByKindAndSizeThenStartANewPeriod) {
    makeCache(8);
    art("a.raw", 65536);  // 128, translucent
    art("b.raw", 65536);
    art("b.act", 768);  // 256, opaque
    art("c.raw", 1024);
    art("c.act", 768);  // 32: not counted
    char text[512];
    getTextureCacheStatistics(text);  // starts a period of our own
    STextureRef a = ref("a.raw"), b = ref("b.raw"), c = ref("c.raw");
    useTextureRef(a, 0);
    useTextureRef(a, 0);
    useTextureRef(b, 0);
    useTextureRef(c, 0);
    const int period = getTextureCacheStatistics(text);
    EXPECT_STREQ(text,
                 "Total (o,t) 64:    0,   0 128:    0,   1 256:    1,   0 512:    0,   0 1024:   0,   0\n"
                 "Max Hits    64:    0,   0 128:    0,   2 256:    1,   0 512:    0,   0 1024:   0,   0\n"
                 "Unique Hits 64:    0,   0 128:    0,   1 256:    1,   0 512:    0,   0 1024:   0,   0\n");
    useTextureRef(b, 0);
    EXPECT_EQ(getTextureCacheStatistics(text), period + 1);
    EXPECT_STREQ(text,
                 "Total (o,t) 64:    0,   0 128:    0,   1 256:    1,   0 512:    0,   0 1024:   0,   0\n"
                 "Max Hits    64:    0,   0 128:    0,   0 256:    1,   0 512:    0,   0 1024:   0,   0\n"
                 "Unique Hits 64:    0,   0 128:    0,   0 256:    1,   0 512:    0,   0 1024:   0,   0\n");
}

TEST_F(TextureCacheTest, WithoutARendererThePaletteFillsTheSoftwareTables) {
    makeCache(4);
    // Must follow makeCache, which switches the renderer on.
    rendererActive = 0;
    bitsPerPixel = 16;
    std::string palette(768, '\0');
    palette[3] = static_cast<char>(0xF8);  // entry 1: red 248, green 252, blue 8
    palette[4] = static_cast<char>(0xFC);
    palette[5] = 8;
    folder.write("art/p.raw", std::string(1024, 1));
    folder.write("art/p.act", palette);
    STextureRef p = ref("p.raw");
    useTextureRef(p, 0);
    EXPECT_TRUE(calls.empty());
    // 248 / 8 = 31, 252 / 4 = 63 and 8 / 8 = 1, packed as 31 << 11 | 63 << 5 | 1 = 0xFFE1.
    EXPECT_EQ(textureColorTable16[1], 0xFFE1);
    EXPECT_EQ(textureColorTable32[1], 0xF8FC08u);
    EXPECT_EQ(textureSizeWords[0], 32);
    EXPECT_EQ(textureSizeWords[1], 5);
    EXPECT_EQ(textureSizeWords[2], 19);
    EXPECT_EQ(textureSizeWords[3], 14);
    EXPECT_EQ(textureSizeWords[4], 31);
    EXPECT_EQ(textureSizeWords[5], 31 * 32);
}

TEST_F(TextureCacheTest, ListsARawTextureWithTheCompanionsThatExist) {
    makeCache(4);
    art("w.raw", 1024);
    art("w.act", 768);
    std::FILE* f = std::fopen("list.txt", "w");
    listTextureFiles("w.raw", f);
    // Closing writes out the buffered text, which the read below depends on.
    std::fclose(f);
    EXPECT_EQ(folder.read("list.txt"), "art\\w.raw\nart\\w.act\n");
}

// The new capacity comes from the setting, 7, and not from the 3 the cache was made with; the
// slots start empty.
TEST_F(TextureCacheTest, TheResetRecreatesTheCacheWithTheSetting) {
    const ScopedValue<int> setting(textureCacheSize, 7);
    makeCache(3);
    art("a.raw", 4096);
    STextureRef a = ref("a.raw");
    useTextureRef(a, 0);
    resetTextureCache();
    EXPECT_EQ(gTextureCache->capacity, 7);
    EXPECT_EQ(isTextureCached(a), 0);
}

}  // namespace
