// Test support: builds MRGL display lists record by record (every record kind the
// interpreter draws), generates the textures they name (64 and 256 texels, the larger with
// an opacity map), and makes the seed lists of the display-list fuzz target.
#pragma once
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "engine/pipeline_seams.h"
#include "engine/texturecache.h"

// Collects a display list as one flat run of 32-bit words. Each call appends a record, its opcode
// first and its operands after, and returns the builder so that calls can be chained. Nothing is
// checked: indices, counts and opcodes go in as given, which lets a test build malformed lists
// too.
class MRGLBuilder {
public:
    using Point = std::array<std::int32_t, 3>;
    using Plane = std::array<std::int32_t, 4>;
    // One corner of a textured face: the vertex it uses and its texture coordinates. The seeds
    // below give u and v in 16.16 fixed point, so 63 << 16 is texel 63.
    struct Texel {
        std::int32_t index, u, v;
    };

    MRGLBuilder& origin(std::int32_t x, std::int32_t y, std::int32_t z) { return add({1, x, y, z}); }
    // The count is taken from the points, so it cannot disagree with the data: four points from
    // index 0 become 2, 0, 4 and then twelve coordinates, 15 words in all.
    MRGLBuilder& vertices(std::int32_t first, const std::vector<Point>& points) {
        return listOf(2, first, points);
    }
    MRGLBuilder& normals(std::int32_t first, const std::vector<Point>& normals) { return listOf(3, first, normals); }
    MRGLBuilder& texels(std::int32_t first, const std::vector<std::array<std::int32_t, 2>>& uv) {
        begin({4, first, static_cast<std::int32_t>(uv.size())});
        for (const auto& t : uv) add({t[0], t[1]});
        return *this;
    }
    MRGLBuilder& uValues(std::int32_t first, const std::vector<std::int32_t>& values) {
        begin({31, first, static_cast<std::int32_t>(values.size())});
        return add(values);
    }
    // Six words of header (opcode, corner count, plane) and then one index per corner, so a face
    // of four corners takes 10 words.
    MRGLBuilder& face(std::int32_t op, const Plane& plane, const std::vector<std::int32_t>& indices) {
        begin({op, static_cast<std::int32_t>(indices.size()), plane[0], plane[1], plane[2], plane[3]});
        return add(indices);
    }
    // Has the same header as face(), but three words per corner: four corners take 6 + 12 = 18
    // words.
    MRGLBuilder& texturedFace(std::int32_t op, const Plane& plane, const std::vector<Texel>& texels) {
        begin({op, static_cast<std::int32_t>(texels.size()), plane[0], plane[1], plane[2], plane[3]});
        for (const Texel& t : texels) add({t.index, t.u, t.v});
        return *this;
    }
    MRGLBuilder& color(std::int32_t value) { return begin({10, value}); }
    MRGLBuilder& alpha(std::int32_t value) { return begin({61, value}); }
    MRGLBuilder& scale(std::int32_t factor) { return begin({20, factor}); }
    // The name takes a fixed 16 bytes, so the record is 6 words long whatever the name's length.
    MRGLBuilder& textureRef(const std::string& name, std::int32_t slot = 0) {
        begin({13, slot});
        return text(name, 16);
    }
    // Seven words of header, then 32 bytes for each name, twice the field textureRef() uses. Four
    // names give 7 + 4 * 8 = 39 words.
    MRGLBuilder& animation(const std::vector<std::string>& names, std::int32_t frameTime, std::int32_t elapsed = 0) {
        begin({29, 0, static_cast<std::int32_t>(names.size()), 0, frameTime, elapsed, 0});
        for (const std::string& name : names) text(name, 32);
        return *this;
    }
    MRGLBuilder& lineStrip(const std::vector<std::int32_t>& indices) {
        begin({22, static_cast<std::int32_t>(indices.size())});
        return add(indices);
    }
    // Appends words as they are, for records that have no method of their own.
    MRGLBuilder& words(const std::vector<std::int32_t>& w) { return begin(w); }
    MRGLBuilder& end() { return begin({0}); }

    // Word index of the last record begun, to read what drawing wrote back.
    std::size_t last() const { return last_; }
    std::vector<std::int32_t>& list() { return words_; }
    // The pointer holds until the next record is added, as growing the vector may move the words.
    std::int32_t* data() { return words_.data(); }
    std::int64_t bytes() const { return static_cast<std::int64_t>(words_.size()) * 4; }

private:
    // Notes where the record starts before appending it; add() leaves that mark alone, so operands
    // added later still belong to the same record.
    MRGLBuilder& begin(const std::vector<std::int32_t>& w) {
        last_ = words_.size();
        return add(w);
    }
    MRGLBuilder& add(const std::vector<std::int32_t>& w) {
        words_.insert(words_.end(), w.begin(), w.end());
        return *this;
    }
    MRGLBuilder& listOf(std::int32_t op, std::int32_t first, const std::vector<Point>& points) {
        begin({op, first, static_cast<std::int32_t>(points.size())});
        for (const Point& p : points) add({p[0], p[1], p[2]});
        return *this;
    }
    // A name field of `bytes` bytes, cut to fit (so without a terminator when it fills it).
    MRGLBuilder& text(const std::string& name, std::size_t bytes) {
        // The field starts as zeros, so a shorter name is padded: the 11 bytes of check64.raw
        // leave 5 zero bytes in a field of 16. The size has to be a multiple of 4 to fill whole
        // words.
        std::vector<std::int32_t> field(bytes / 4, 0);
        std::memcpy(field.data(), name.data(), std::min(name.size(), bytes));
        return add(field);
    }

    std::vector<std::int32_t> words_;
    std::size_t last_ = 0;
};

// ---- generated textures ----

constexpr const char* kCheckTexture64 = "check64.raw";
constexpr const char* kGlassTexture256 = "glass256.raw";

// A grey ramp palette with pure red, green and blue at 1, 2 and 3.
inline std::uint8_t* makeTestPalette() {
    auto* palette = new std::uint8_t[768];
    for (int i = 0; i < 256; ++i) palette[i * 3] = palette[i * 3 + 1] = palette[i * 3 + 2] = static_cast<std::uint8_t>(i);
    const std::uint8_t primaries[3][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    // Overwrites entries 1 to 3 of the ramp, at bytes 3, 6 and 9. Entry 0 stays black.
    for (int i = 0; i < 3; ++i) std::memcpy(palette + (i + 1) * 3, primaries[i], 3);
    return palette;
}

// Squares of 8 texels in red and green.
inline std::uint8_t* makeCheckPixels64() {
    auto* pixels = new std::uint8_t[64 * 64];
    // The parity of the two square numbers picks the colour: texel (0, 0) has an even sum and gets
    // 2, green in the test palette, while (8, 0) has an odd one and gets 1, red.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) pixels[y * 64 + x] = ((x / 8 + y / 8) & 1) ? 1 : 2;
    return pixels;
}

// Blue glass: opaque at its rim, fading to clear in its middle.
inline void makeGlass256(std::uint8_t*& pixels, std::uint8_t*& opacity) {
    pixels = new std::uint8_t[256 * 256];
    opacity = new std::uint8_t[256 * 256];
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            // Distance from the middle, equal on both sides: x = 0 and x = 255 give 127, x = 127
            // and x = 128 give 0. The larger of the two distances is doubled, so opacity runs from
            // 0 in the middle to 254 at the rim and fits a byte.
            const int dx = x < 128 ? 127 - x : x - 128, dy = y < 128 ? 127 - y : y - 128;
            pixels[y * 256 + x] = 3;
            opacity[y * 256 + x] = static_cast<std::uint8_t>(std::max(dx, dy) * 2);
        }
}

// Puts both textures into the texture cache (initTexture first) under their names.
inline void registerTestTextures() {
    STextureRef check;
    std::snprintf(check.name, sizeof check.name, "%s", kCheckTexture64);
    // The check texture has no opacity map, hence the null. Each texture is given a palette array
    // of its own, so the two share no memory.
    setTextureImage(check, 64, makeCheckPixels64(), makeTestPalette(), nullptr);
    STextureRef glass;
    std::snprintf(glass.name, sizeof glass.name, "%s", kGlassTexture256);
    std::uint8_t *pixels = nullptr, *opacity = nullptr;
    makeGlass256(pixels, opacity);
    setTextureImage(glass, 256, pixels, makeTestPalette(), opacity);
}

// ---- the fuzz target's seeds ----

// Seeds are drawn with the identity view from the model origin: points with z above |x|
// and |y| lie inside the view.
inline std::vector<std::pair<std::string, std::vector<std::int32_t>>> mrglSeedLists() {
    using P = MRGLBuilder::Plane;
    // The normal is (0, 0, -1) in 16.16 fixed point and the last word is its dot product with a
    // point of the plane: -1 * 1000 = -1000, scaled by 0x10000. That is -65536000, which still
    // fits 32 bits.
    const P facing = {0, 0, -0x10000, -1000 * 0x10000};  // the plane z = 1000, seen from the origin
    const P none = {0, 0, 0, 0};
    const std::vector<MRGLBuilder::Point> quad = {{-200, -200, 1000}, {200, -200, 1000}, {200, 200, 1000}, {-200, 200, 1000}};
    // Two corners lie inside the view and two outside: the first has |x| = 3000 above z = 1000,
    // the third has z = -100 and so lies behind the eye. Drawing it has to clip.
    const std::vector<MRGLBuilder::Point> straddling = {{-3000, -200, 1000}, {200, -200, 1000}, {200, 900, -100}, {-200, 200, 1000}};
    const std::vector<MRGLBuilder::Point> up = {{0, 0, -0x10000}, {0, 0, -0x10000}, {0, 0, -0x10000}, {0, 0, -0x10000}};
    const std::vector<MRGLBuilder::Texel> texels = {{0, 0, 0}, {1, 63 << 16, 0}, {2, 63 << 16, 63 << 16}, {3, 0, 63 << 16}};
    const std::vector<std::int32_t> indices = {0, 1, 2, 3};
    std::vector<std::pair<std::string, std::vector<std::int32_t>>> seeds;

    // The shared start of each seed. It fills entries 0 to 3 of every list, and has to precede the
    // faces, which refer to them by index.
    auto body = [&](MRGLBuilder& b, const std::vector<MRGLBuilder::Point>& points) {
        b.scale(0x10000).origin(0, 0, 0).vertices(0, points).normals(0, up);
        b.texels(0, {{0, 0}, {0x3F0000, 0}, {0x3F0000, 0x3F0000}, {0, 0x3F0000}}).uValues(0, {0, 63, 63, 0});
    };
    {
        MRGLBuilder b;
        body(b, quad);
        b.color(-7).textureRef(kCheckTexture64);
        // Odd opcodes get the plane facing the eye and even ones the all-zero plane, so 5 is built
        // with facing and 6 with none.
        for (int op : {5, 6, 7, 8, 15, 21, 25, 26, 27, 33, 35, 36, 37, 39, 42, 43, 44, 45, 46, 47, 48, 49, 50, 54, 55, 57,
                       58, 59, 60, 63, 66})
            b.face(op, op & 1 ? facing : none, indices);
        for (int op : {14, 17, 24, 30, 34, 41, 51, 52, 56, 62, 65}) b.texturedFace(op, facing, texels);
        // Naming vertex 0 again at the end closes the strip into a loop.
        b.color(3).lineStrip({0, 1, 2, 3, 0});
        seeds.emplace_back("every_record_kind", b.end().list());
    }
    {
        MRGLBuilder b;
        body(b, quad);
        b.textureRef(kGlassTexture256).alpha(0x8000);
        for (int op : {55, 66, 57, 60, 63}) b.face(op, facing, indices);
        for (int op : {17, 56, 62, 65}) b.texturedFace(op, facing, texels);
        seeds.emplace_back("translucent", b.end().list());
    }
    {
        MRGLBuilder b;
        body(b, straddling);
        b.color(-200).face(25, none, indices).face(36, none, indices).texturedFace(24, none, texels);
        b.lineStrip({0, 1, 2, 3});
        seeds.emplace_back("clipped", b.end().list());
    }
    {
        MRGLBuilder b;
        body(b, quad);
        b.animation({kCheckTexture64, kGlassTexture256, kCheckTexture64, kGlassTexture256}, 0x4000);
        b.texturedFace(30, facing, texels).alpha(0);
        seeds.emplace_back("animation", b.end().list());
    }
    return seeds;
}

// Writes every seed list as a file of its name into the folder.
inline void writeMRGLSeeds(const std::string& folder) {
    for (const auto& [name, words] : mrglSeedLists()) {
        std::FILE* f = std::fopen((folder + "/" + name).c_str(), "wb");
        // A file that cannot be opened is skipped and the rest are still written. The folder must
        // exist already, since fopen does not create it.
        if (!f) continue;
        // Writes the bare words in the machine's own byte order, with no header, so a file is four
        // bytes per word long.
        std::fwrite(words.data(), 4, words.size(), f);
        std::fclose(f);
    }
}
