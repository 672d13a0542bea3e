/*
 * Holds 8-bit bitmaps as rows of opaque runs, so that transparent pixels take no space and are
 * stepped over when drawing. Bitmaps come from PBM records, PBG sets or raw pixels; checkRecord
 * examines a record before any of it is kept, and the drawing code relies on the order and bounds
 * it enforces. Each drawing method walks a row from rowOffset[r] to rowOffset[r + 1] and clips run
 * by run. Palettes are either owned by a bitmap, marked by bit 0 of flags, or borrowed from its
 * set.
 */
#include "engine/packedbitmap.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "engine/blit.h"
#include "engine/framebuffer.h"
#include "support/filelookup.h"
#include "support/gtfo.h"
#include "engine/engineworld.h"

namespace {

// Little-endian and read byte by byte, so p needs no alignment. The top byte is widened first
// because shifting it as an int could reach the sign bit.
std::uint32_t word32(const std::uint8_t* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint32_t word16(const std::uint8_t* p) { return p[0] | (p[1] << 8); }
// Stores the low 16 bits and drops the rest, which is why widths above 0xFFFF are refused wherever
// runs are made.
void put16(std::uint8_t* p, std::uint32_t v) {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}

// Seven 4-byte words: the magic, width, height, two zeros, width - 1 and height - 1.
constexpr std::size_t kHeaderSize = 28;

// A run's length with its padding to the next 4-byte boundary.
std::size_t runBytes(std::uint32_t count) { return 4 + ((count + 3) & ~3u); }

}  // namespace

// Reads exactly size bytes from the start of the file; a longer file's tail is ignored and a
// shorter file is an error. With a null buffer the result is a new array that the caller releases
// with delete[]. With the caller's own buffer, that pointer comes back. Failure gives null.
std::uint8_t* readArtBitmapFile(const char* name, std::uint8_t* buffer, std::uint32_t size) {
    // A buffer made here is freed when a fatal report returns or unwinds.
    std::unique_ptr<std::uint8_t[]> owned(buffer ? nullptr : new (std::nothrow) std::uint8_t[size ? size : 1]());
    std::uint8_t* out = buffer ? buffer : owned.get();
    if (!out) {
        GTFO("Unable to allocate %u bytes for bitmap file (%s).", size, name);
        return nullptr;
    }
    std::FILE* file = openPodFileStream("art", name, "rb");
    if (!file) {
        GTFO("Unable to open bitmap file (%s).", name);
        return nullptr;
    }
    const std::size_t got = std::fread(out, 1, size, file);
    closePodFileStream(file);
    if (got != size) {
        GTFO("Unable to read bitmap file (%s).", name);
        return nullptr;
    }
    // From here the array belongs to the caller; without the release it would be deleted on
    // return. For a caller's buffer owned is empty and this does nothing.
    owned.release();
    return out;
}

namespace {

// shortRead means that the bytes end before the record does, corrupt that its fields contradict
// each other. readRecord reports the two differently.
enum class Parse { ok, shortRead, corrupt };

// Checks one PBM record at the start of data and reports how many bytes it takes. Every run
// must lie inside its row's bytes and the bitmap's width, in order.
Parse checkRecord(const std::uint8_t* data, std::size_t size, std::size_t& used) {
    if (size < kHeaderSize) return Parse::shortRead;
    const auto w = static_cast<std::int32_t>(word32(data + 4));
    const auto h = static_cast<std::int32_t>(word32(data + 8));
    // A run stores its column and length in 16 bits, hence the limit on the width.
    if (word32(data) != kPbmMagic || w < 1 || h < 1 || w > 0xFFFF) return Parse::corrupt;
    if (word32(data + 12) != 0 || word32(data + 16) != 0) return Parse::corrupt;
    // The last column and row are stored beside the size and have to agree with it: 639 and 479
    // for a 640 x 480 bitmap.
    if (static_cast<std::int32_t>(word32(data + 20)) != w - 1 || static_cast<std::int32_t>(word32(data + 24)) != h - 1)
        return Parse::corrupt;
    // One offset per row and a closing one, which is the total size of the runs. A height of 2
    // takes 12 bytes. The height is widened before the 1 is added, so the largest one cannot
    // overflow.
    const std::size_t tableBytes = 4 * (static_cast<std::size_t>(h) + 1);
    // Written as a subtraction, which cannot wrap because size is already known to be at least
    // kHeaderSize.
    if (tableBytes > size - kHeaderSize) return Parse::shortRead;
    const std::uint8_t* table = data + kHeaderSize;
    const std::uint8_t* runs = table + tableBytes;
    const std::uint32_t total = word32(table + 4 * static_cast<std::size_t>(h));
    if (word32(table) != 0) return Parse::corrupt;
    for (std::int32_t r = 0; r < h; ++r) {
        const std::uint32_t begin = word32(table + 4 * r), end = word32(table + 4 * (r + 1));
        if (begin > end) return Parse::corrupt;
        if (end > total) return Parse::corrupt;
    }
    // Tested after the table's order, so a disordered table is reported as corrupt even when the
    // runs are cut short as well.
    if (total > size - kHeaderSize - tableBytes) return Parse::shortRead;
    for (std::int32_t r = 0; r < h; ++r) {
        const std::uint32_t end = word32(table + 4 * (r + 1));
        std::uint32_t at = word32(table + 4 * r);
        // The column after the previous run. Runs may touch but not overlap or go back;
        // drawClipped depends on that when it leaves a row early.
        std::int64_t nextColumn = 0;
        while (at < end) {
            if (end - at < 4) return Parse::corrupt;
            const std::uint32_t x = word16(runs + at), n = word16(runs + at + 2);
            if (x < nextColumn || static_cast<std::int64_t>(x) + n > w) return Parse::corrupt;
            // The padding has to lie inside the row too: a run of 5 pixels takes 4 + 8 = 12 bytes.
            if (runBytes(n) > end - at) return Parse::corrupt;
            nextColumn = static_cast<std::int64_t>(x) + n;
            // At least 4 bytes are passed each time, so the walk ends even over runs of length 0.
            at += static_cast<std::uint32_t>(runBytes(n));
        }
    }
    used = kHeaderSize + tableBytes + total;
    return Parse::ok;
}

// Reads the whole of art\name (a name holding a folder is taken as it stands); false when
// it does not open.
bool readArtFile(const char* name, std::vector<std::uint8_t>& bytes) {
    std::FILE* file = openPodFileStream("art", name, "rb");
    if (!file) return false;
    bytes.clear();
    // The file's size is not asked for; blocks are appended until a read brings nothing. An empty
    // file therefore succeeds with no bytes.
    std::uint8_t block[65536];
    std::size_t got = 0;
    while ((got = std::fread(block, 1, sizeof block, file)) > 0) bytes.insert(bytes.end(), block, block + got);
    closePodFileStream(file);
    return true;
}

// The name with everything from its last '.' replaced by ".ACT".
void actNameOf(const char* name, char (&out)[64]) {
    // The result holds at most 63 characters. \"ship.pbm\" gives \"ship.ACT\"; a name without a
    // dot is copied unchanged.
    std::snprintf(out, sizeof out, "%s", name);
    if (char* dot = std::strrchr(out, '.')) std::snprintf(dot, sizeof out - (dot - out), ".ACT");
}

// Reads 256 colours of 3 bytes. The rest of a short file's palette becomes black, and a file that
// does not open leaves palette untouched.
bool readAct(const char* actName, std::uint8_t* palette) {
    std::FILE* file = openPodFileStream("art", actName, "rb");
    if (!file) return false;
    const std::size_t got = std::fread(palette, 1, 768, file);
    closePodFileStream(file);
    std::memset(palette + got, 0, 768 - got);
    return true;
}

// Factors above 1 would wrap; the bytes are held at 255 instead.
void scalePalette(const std::uint8_t* palette, std::uint8_t* scaled, float factor) {
    for (int i = 0; i < 768; ++i) {
        // A byte of 200 at a factor of 1.5 would be 300 and is held at 255; at 0.5 it becomes 100.
        const float v = palette[i] * factor;
        scaled[i] = static_cast<std::uint8_t>(v >= 255.0f ? 255 : v <= 0.0f ? 0 : static_cast<int>(v));
    }
}

// Drops each channel's low bits and moves the rest into place: with a redLoss of 3 and a redShift
// of 11, a red of 200 becomes 25 << 11.
std::uint32_t displayPixel(const std::uint8_t* rgb, const SChannelLayout& layout) {
    return (static_cast<std::uint32_t>(rgb[0] >> layout.redLoss) << layout.redShift) |
           (static_cast<std::uint32_t>(rgb[1] >> layout.greenLoss) << layout.greenShift) |
           (static_cast<std::uint32_t>(rgb[2] >> layout.blueLoss) << layout.blueShift);
}

int bytesPerPixel() { return bitsPerPixel == 8 ? 1 : bitsPerPixel == 16 ? 2 : 4; }

}  // namespace

std::uint8_t* CEngineWorld::readBitmapFile(const char* name, std::uint8_t* buffer, std::uint32_t size) {
    return readArtBitmapFile(name, buffer, size);
}

CPackedBitmap::~CPackedBitmap() { freePackedBitmap(); }

// Empties the pixels but leaves name, brightness and palettes alone, so load and readPBM can
// replace the image under the same palette. The kept colours go as well, since they are indexed by
// offsets into runData.
void CPackedBitmap::freeRuns() {
    colourRuns_.reset();
    delete[] runData;
    delete[] rowOffset;
    runData = nullptr;
    rowOffset = nullptr;
    width = height = 0;
}

void CPackedBitmap::freePackedBitmap() {
    freeRuns();
    // Bit 0 of flags marks the palettes as this bitmap's own. Borrowed ones, such as those of a
    // set's frames, are merely forgotten.
    if (flags & 1) {
        delete[] palette;
        delete[] scaledPalette;
        flags &= ~1u;
    }
    palette = scaledPalette = nullptr;
}

// Gives the bitmap its own zeroed pair. Borrowed pointers are replaced without being freed, and an
// owned pair is kept as it is.
void CPackedBitmap::ownPalettes() {
    if (flags & 1) return;
    palette = new std::uint8_t[768]();
    scaledPalette = new std::uint8_t[768]();
    flags |= 1;
}

void CPackedBitmap::readPalette(const char* actName) {
    // Read into a local array first, so a missing file leaves the current palettes, owned or
    // borrowed, as they were.
    std::uint8_t read[768];
    if (!readAct(actName, read)) return;
    ownPalettes();
    std::memcpy(palette, read, 768);
    scalePalette(palette, scaledPalette, brightness);
}

// Takes one record from memory and ignores bytes after it. On failure it returns false without a
// report and the bitmap is left empty; the old pixels are gone either way. The palettes are not
// touched, which lets a set lend them beforehand.
bool CPackedBitmap::readPBM(const std::uint8_t* data, std::size_t size) {
    freeRuns();
    std::size_t used = 0;
    if (!data || checkRecord(data, size, used) != Parse::ok) return false;
    const auto h = static_cast<std::int32_t>(word32(data + 8));
    const std::uint8_t* table = data + kHeaderSize;
    const std::uint32_t total = word32(table + 4 * static_cast<std::size_t>(h));
    rowOffset = new (std::nothrow) std::uint32_t[static_cast<std::size_t>(h) + 1];
    // A bitmap with no opaque pixel has no run bytes but still gets an array, so null keeps
    // meaning that the allocation failed.
    runData = new (std::nothrow) std::uint8_t[total ? total : 1];
    if (!rowOffset || !runData) {
        freeRuns();
        return false;
    }
    // The closing offset is copied too; it ends the last row's walk and gives colourRuns its size.
    for (std::int32_t r = 0; r <= h; ++r) rowOffset[r] = word32(table + 4 * r);
    std::memcpy(runData, table + 4 * (static_cast<std::size_t>(h) + 1), total);
    width = static_cast<std::int32_t>(word32(data + 4));
    height = h;
    return true;
}

namespace {
// Reads the record at data into the bitmap with the fatal reports of a file; the bytes taken.
std::size_t readRecord(CPackedBitmap& bitmap, const std::uint8_t* data, std::size_t size) {
    std::size_t used = 0;
    const Parse result = checkRecord(data, size, used);
    if (result == Parse::shortRead) {
        GTFO("IO error reading PBM (possibly corrupt file).");
        return 0;
    }
    if (result == Parse::corrupt) {
        GTFO("Corrupt data detected reading PBM.");
        return 0;
    }
    // readPBM repeats the check over exactly the bytes that just passed it, so a failure here can
    // only be one of memory. A valid record takes at least 36 bytes, which leaves 0 free to mean
    // failure.
    if (!bitmap.readPBM(data, used)) {
        GTFO("Out of memory reading PBM");
        return 0;
    }
    return used;
}
}  // namespace

void CPackedBitmap::loadPBM(const char* fileName) {
    // Palettes are dropped together with the pixels, so a file without a matching ACT ends up with
    // none. The brightness stays and is applied to the palette read below.
    freePackedBitmap();
    std::snprintf(name, sizeof name, "%s", fileName ? fileName : "");
    std::vector<std::uint8_t> bytes;
    if (!readArtFile(name, bytes)) {
        GTFO("Unable to open PBM file %s", name);
        return;
    }
    if (!readRecord(*this, bytes.data(), bytes.size())) return;
    char actName[64];
    actNameOf(name, actName);
    readPalette(actName);
}

// Packs raw 8-bit pixels into runs and keeps the current palettes. stride is the distance between
// rows in bytes, 0 meaning w. The comparison with transparent is made as int, so a value outside 0
// to 255, such as -1, makes every pixel opaque. Bad arguments leave the bitmap empty.
void CPackedBitmap::load(const std::uint8_t* pixels, int w, int h, int transparent, int stride) {
    freeRuns();
    if (!pixels || w < 1 || h < 1 || w > 0xFFFF) return;
    if (stride == 0) stride = w;
    rowOffset = new (std::nothrow) std::uint32_t[static_cast<std::size_t>(h) + 1];
    if (!rowOffset) {
        GTFO("Unable to allocate memory for rowOffset table in CPackedBitmap::load");
        return;
    }
    std::size_t capacity = 0, length = 0;
    std::uint8_t* data = nullptr;
    for (int y = 0; y < h; ++y) {
        rowOffset[y] = static_cast<std::uint32_t>(length);
        const std::uint8_t* row = pixels + static_cast<std::ptrdiff_t>(y) * stride;
        for (int x = 0; x < w;) {
            if (static_cast<int>(row[x]) == transparent) {
                ++x;
                continue;
            }
            // The run reaches to the next transparent pixel. With 0 as transparent, the row 0 0 7
            // 8 0 9 gives a run at column 2 of length 2 and one at column 5 of length 1, each 8
            // bytes with header and padding.
            int end = x;
            while (end < w && static_cast<int>(row[end]) != transparent) ++end;
            const auto n = static_cast<std::uint32_t>(end - x);
            const std::size_t need = length + runBytes(n);
            if (need > capacity) {
                // 16384 spare bytes are added, so that small runs do not each cause a new array
                // and a copy.
                auto* grown = new (std::nothrow) std::uint8_t[need + 16384];
                if (!grown) {
                    // Everything is released before the report, which may not return. freeRuns
                    // leaves name as it is, so the message can still use it.
                    delete[] data;
                    freeRuns();
                    GTFO("Out of memory packing file \"%s\" on row %u trying to get %u bytes", name,
                         static_cast<unsigned>(y), static_cast<unsigned>(need + 16384));
                    return;
                }
                if (length) std::memcpy(grown, data, length);
                delete[] data;
                data = grown;
                capacity = need + 16384;
            }
            put16(data + length, static_cast<std::uint32_t>(x));
            put16(data + length + 2, n);
            std::memcpy(data + length + 4, row + x, n);
            length = need;
            x = end;
        }
    }
    rowOffset[h] = static_cast<std::uint32_t>(length);
    // The final array has the exact size, so the spare room of the working one is not kept.
    runData = new (std::nothrow) std::uint8_t[length ? length : 1];
    if (runData && length) std::memcpy(runData, data, length);
    delete[] data;
    if (!runData) {
        freeRuns();
        GTFO("Out of memory packing file \"%s\" on row %u trying to get %u bytes", name, static_cast<unsigned>(h),
             static_cast<unsigned>(length));
        return;
    }
    // The size is set last; until then the bitmap counts as 0 x 0, also on the failure paths
    // above.
    width = w;
    height = h;
}

// Reads a file of bare pixels, sourceWidth x sourceHeight bytes without a header, scales it to w x
// h by picking the nearest lower source pixel, and packs the result. The palette comes from
// paletteFile or, when that is null, from the bitmap's name with .ACT.
void CPackedBitmap::loadScaled(const char* fileName, int sourceWidth, int sourceHeight, int w, int h, int transparent,
                               const char* paletteFile) {
    std::snprintf(name, sizeof name, "%s", fileName ? fileName : "");
    if (sourceWidth < 1 || sourceHeight < 1 || w < 1 || h < 1) return;
    const std::uint32_t size = static_cast<std::uint32_t>(sourceWidth) * static_cast<std::uint32_t>(sourceHeight);
    std::unique_ptr<std::uint8_t[]> source(engineWorld().readBitmapFile(name, nullptr, size));
    if (!source) return;
    std::vector<std::uint8_t> scaled(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
        const int sy = std::min(static_cast<int>(static_cast<float>(y) * sourceHeight / h), sourceHeight - 1);
        for (int x = 0; x < w; ++x) {
            // From 320 to 640 columns, x = 5 gives 2.5 and so source column 2. The minimum catches
            // a float result rounded up to sourceWidth.
            const int sx = std::min(static_cast<int>(static_cast<float>(x) * sourceWidth / w), sourceWidth - 1);
            scaled[static_cast<std::size_t>(y) * w + x] = source[static_cast<std::size_t>(sy) * sourceWidth + sx];
        }
    }
    load(scaled.data(), w, h, transparent, w);
    char actName[64];
    if (paletteFile)
        std::snprintf(actName, sizeof actName, "%s", paletteFile);
    else
        actNameOf(name, actName);
    std::memcpy(paletteName, actName, sizeof paletteName);
    readPalette(actName);
}

// The palette index at a point, or -1 where the bitmap is transparent or the point lies outside.
// The row's runs are searched from the left; x needs no range check because no run holds a column
// outside the width.
int CPackedBitmap::getPixel(int x, int y) const {
    if (isEmpty() || y < 0 || y >= height) return -1;
    for (std::uint32_t at = rowOffset[y]; at < rowOffset[y + 1];) {
        const std::uint32_t rx = word16(runData + at), n = word16(runData + at + 2);
        if (x >= static_cast<int>(rx) && x < static_cast<int>(rx + n)) return runData[at + 4 + (x - rx)];
        at += static_cast<std::uint32_t>(runBytes(n));
    }
    return -1;
}

// Prefers the palette already scaled and otherwise scales the plain one on the way out. With
// neither, out is not written, so the caller's bytes stay.
void CPackedBitmap::getPalette(std::uint8_t* out) const {
    if (scaledPalette)
        std::memcpy(out, scaledPalette, 768);
    else if (palette && brightness == 1.0f)
        std::memcpy(out, palette, 768);
    else if (palette)
        scalePalette(palette, out, brightness);
}

void CPackedBitmap::setBrightness(float factor) {
    if (factor == brightness) return;
    brightness = factor;
    // Scaled from the unscaled palette, so repeated changes do not add up. A borrowed pair is left
    // to its owner, which scales it for all its borrowers.
    if ((flags & 1) && palette && scaledPalette) scalePalette(palette, scaledPalette, factor);
}

namespace {
// Below this many bytes of runs a bitmap's pixels are looked up as they are drawn: a small
// one costs little either way and is not worth the copy's memory.
constexpr std::uint32_t kLeastColourRunBytes = 1024;

// A run's pixels: copied from the kept colours (at the run's offset in `runs`) where there are
// some, else through the span routine.
void putRun(std::uint8_t* out, const std::uint8_t* indices, int count, const std::uint32_t* colours,
            const std::uint8_t* runs, BlitRoutine span) {
    if (colours)
        std::memcpy(out, colours + (indices - runs), static_cast<std::size_t>(count) * 4);
    else
        span(out, indices, count);
}
}  // namespace

// Gives the runs' pixels already looked up for 32-bit drawing, or null where putRun has to use the
// span routine. The result is kept and rebuilt when bitmapColorTable32 differs from the copy it
// was made with. The caller has to exclude an empty bitmap first, since rowOffset is read at once.
// The pointer holds until the next rebuild or freeRuns.
const std::uint32_t* CPackedBitmap::colourRuns(BlitRoutine span) const {
    if (span != expand8to32 || rowOffset[height] < kLeastColourRunBytes) return nullptr;
    if (colourRuns_ && std::memcmp(colourRuns_->table, bitmapColorTable32, sizeof bitmapColorTable32) == 0)
        return colourRuns_->colours.data();
    if (!colourRuns_) colourRuns_ = std::make_unique<SColourRuns>();
    SColourRuns& c = *colourRuns_;
    std::memcpy(c.table, bitmapColorTable32, sizeof c.table);
    // One pixel per byte of runData, so both share their offsets: a run at offset 8 with 5 pixels
    // fills entries 12 to 16. The entries for headers and padding stay 0 and are not drawn.
    c.colours.assign(rowOffset[height], 0);
    for (std::int32_t r = 0; r < height; ++r)
        for (std::uint32_t at = rowOffset[r]; at < rowOffset[r + 1];) {
            const std::uint32_t n = word16(runData + at + 2);
            expand8to32(c.colours.data() + at + 4, runData + at + 4, static_cast<int>(n));
            at += static_cast<std::uint32_t>(runBytes(n));
        }
    return c.colours.data();
}

// Draws the whole bitmap, cut at the frame's edges but not at the clip window. The span routine is
// chosen before colourRuns, which decides by it whether kept colours apply.
void CPackedBitmap::draw(int x, int y) const {
    if (isEmpty()) return;
    if (scaledPalette) setBitmapPalette(scaledPalette);
    const BlitRoutine span = selectBlitRoutine();
    const int bytes = bytesPerPixel();
    const std::uint32_t* colours = colourRuns(span);
    const int rows = std::min<int>(ySize, kMaxRows);
    for (std::int32_t r = 0; r < height; ++r) {
        const int row = y + r;
        // Rows outside the frame or the row table are passed over, as are rows without a line
        // address.
        if (row < 0 || row >= rows || !rowTable[row]) continue;
        std::uint8_t* line = rowTable[row];
        for (std::uint32_t at = rowOffset[r]; at < rowOffset[r + 1];) {
            const std::uint32_t rx = word16(runData + at), n = word16(runData + at + 2);
            int from = x + static_cast<int>(rx), to = from + static_cast<int>(n);  // to is exclusive
            const std::uint8_t* indices = runData + at + 4;
            at += static_cast<std::uint32_t>(runBytes(n));
            if (from < 0) {
                // from is negative here, so this moves forward: at -3 the first three pixels are
                // left out.
                indices -= from;
                from = 0;
            }
            if (to > xSize) to = xSize;
            // This also drops runs of length 0 and runs that lie wholly beside the frame.
            if (to > from)
                putRun(line + static_cast<std::ptrdiff_t>(from) * bytes, indices, to - from, colours, runData, span);
        }
    }
}

// Draws columns left to right and rows top to bottom of the bitmap, both ends included, with
// (left, top) landing on (x, y). The region is first cut to the bitmap, then to the visible area,
// always moving the source and the destination together, so the row loop needs no further tests
// for the frame. inclusive tells whether the clip window's border pixels may be drawn.
void CPackedBitmap::drawClipped(int x, int y, int left, int top, int right, int bottom, bool inclusive) const {
    if (isEmpty()) return;
    right = std::min(right, width - 1);
    bottom = std::min(bottom, height - 1);
    // The visible area: the clip window (or its interior), never past the frame.
    const int minX = std::max(0, inclusive ? clipLeft : clipLeft + 1);
    const int maxX = std::min(xSize - 1, inclusive ? clipRight : clipRight - 1);
    const int minY = std::max(0, inclusive ? clipTop : clipTop + 1);
    const int maxY = std::min(std::min<int>(ySize, kMaxRows) - 1, inclusive ? clipBottom : clipBottom - 1);
    // Columns before the bitmap are empty but still take up room: left = -4 at x = 10 becomes left
    // = 0 at x = 14. This comes before the window test, which needs the corrected x.
    if (left < 0) {
        x -= left;
        left = 0;
    }
    if (top < 0) {
        y -= top;
        top = 0;
    }
    // With x = 5 and minX = 8 the first three columns are hidden, so left grows by 3.
    if (x < minX) {
        left += minX - x;
        x = minX;
    }
    if (y < minY) {
        top += minY - y;
        y = minY;
    }
    // With x = 600, left = 0, right = 99 and maxX = 639, right becomes 39.
    if (x + (right - left) > maxX) right = left + (maxX - x);
    if (y + (bottom - top) > maxY) bottom = top + (maxY - y);
    if (left > right || top > bottom || left >= width || top >= height) return;

    if (scaledPalette && std::memcmp(bitmapPalette, scaledPalette, 768) != 0) setBitmapPalette(scaledPalette);
    const BlitRoutine span = selectBlitRoutine();
    const int bytes = bytesPerPixel();
    const std::uint32_t* colours = colourRuns(span);
    for (int r = top; r <= bottom; ++r) {
        // After the cuts above this index lies between minY and maxY, and so inside the row table.
        std::uint8_t* line = rowTable[y + (r - top)];
        if (!line) continue;
        for (std::uint32_t at = rowOffset[r]; at < rowOffset[r + 1];) {
            const int rx = static_cast<int>(word16(runData + at)), n = static_cast<int>(word16(runData + at + 2));
            const std::uint8_t* indices = runData + at + 4;
            at += static_cast<std::uint32_t>(runBytes(static_cast<std::uint32_t>(n)));
            // Runs lie in ascending order: one that ends before the region is skipped, and the
            // first that starts beyond it ends the row.
            if (rx + n - 1 < left) continue;
            if (rx > right) break;
            // For a run over columns 10 to 19 and a region of 12 to 15, four pixels are drawn,
            // starting at the run's third.
            const int from = std::max(rx, left), to = std::min(rx + n - 1, right);
            putRun(line + static_cast<std::ptrdiff_t>(x + from - left) * bytes, indices + (from - rx), to - from + 1,
                   colours, runData, span);
        }
    }
}

// Draws strictly inside the clip window; drawRegionInclusive also covers its border.
void CPackedBitmap::drawRegion(int x, int y, int left, int top, int right, int bottom) const {
    drawClipped(x, y, left, top, right, bottom, false);
}

void CPackedBitmap::drawRegionInclusive(int x, int y, int left, int top, int right, int bottom) const {
    drawClipped(x, y, left, top, right, bottom, true);
}

// Draws the part of a bitmap placed at (x, y) that falls inside a frame rectangle with inclusive
// edges. At x = 100 with a width of 50, a rectangle from 120 to 130 selects columns 20 to 30,
// drawn from 120 on. The clip window applies as well, through drawRegion.
void CPackedBitmap::drawInRect(int x, int y, int rectLeft, int rectTop, int rectRight, int rectBottom) const {
    if (rectRight < x || rectBottom < y || rectLeft > x + width - 1 || rectTop > y + height - 1) return;
    const int left = std::max(0, rectLeft - x), top = std::max(0, rectTop - y);
    const int right = std::min(width - 1, rectRight - x), bottom = std::min(height - 1, rectBottom - y);
    drawRegion(x + left, y + top, left, top, right, bottom);
}

// Draws dx + 1 by dy + 1 pixels, but only where the mask holds 0 and the index is not 0, even if a
// run contains it. The mask is addressed relative to (x, y), not to the bitmap. Pixels are set one
// by one, with colours computed straight from the palette in the 16- and 32-bit depths.
void CPackedBitmap::drawMasked(int x, int y, int left, int top, const void* mask, int dx, int dy, int inclusive) const {
    if (isEmpty()) return;
    const int minX = std::max(0, inclusive ? clipLeft : clipLeft + 1);
    const int maxX = std::min(xSize - 1, inclusive ? clipRight : clipRight - 1);
    const int minY = std::max(0, inclusive ? clipTop : clipTop + 1);
    const int maxY = std::min(std::min<int>(ySize, kMaxRows) - 1, inclusive ? clipBottom : clipBottom - 1);
    const std::uint8_t* colours = scaledPalette ? scaledPalette : bitmapPalette;
    // The loop starts inside the bitmap, while the destination row is still counted from top, so a
    // negative top shifts the image down instead of moving it up.
    for (int sy = std::max(0, top); sy <= top + dy && sy < height; ++sy) {
        const int py = y + (sy - top);
        if (py < minY || py > maxY || !rowTable[py]) continue;
        std::uint8_t* line = rowTable[py];
        for (std::uint32_t at = rowOffset[sy]; at < rowOffset[sy + 1];) {
            const int rx = static_cast<int>(word16(runData + at)), n = static_cast<int>(word16(runData + at + 2));
            const std::uint8_t* indices = runData + at + 4;
            at += static_cast<std::uint32_t>(runBytes(static_cast<std::uint32_t>(n)));
            for (int sx = std::max(rx, left); sx < rx + n && sx <= left + dx; ++sx) {
                const int px = x + (sx - left);
                if (px < minX || px > maxX) continue;
                const std::uint8_t index = indices[sx - rx];
                const std::uint8_t* m = engineWorld().byteImageAddress(mask, px - x, py - y);
                if (!m || *m != 0 || index == 0) continue;
                if (bitsPerPixel == 8)
                    line[px] = index;
                else if (bitsPerPixel == 16)
                    reinterpret_cast<std::uint16_t*>(line)[px] =
                        static_cast<std::uint16_t>(displayPixel(colours + 3 * index, displayChannels16));
                else
                    reinterpret_cast<std::uint32_t*>(line)[px] = displayPixel(colours + 3 * index, displayChannels32);
            }
        }
    }
}

// Each edge is four 16-bit values: the start column and row, the end column, and a word that packs
// the end row with a flag. Points are relative to (x, y), and the end colours are the bitmap's own
// pixels there, or -1 where it has none.
void CPackedBitmap::drawEdgeList(const std::int16_t* edges, int count, int x, int y) const {
    if (width == 0 || count <= 0 || !edges) return;
    for (int i = 0; i < count; ++i) {
        const std::int16_t* e = edges + 4 * i;
        // Made unsigned so that the shift below gives 0 or 1 and does not spread the sign.
        const auto last = static_cast<std::uint16_t>(e[3]);
        const int flag = last >> 15;
        // Extends the sign of the low 15 bits: 0x7FFF becomes 0x3FFF - 0x4000 = -1, while 5 stays
        // 5.
        const int y1 = ((last & 0x7FFF) ^ 0x4000) - 0x4000;
        engineWorld().drawAntialiasedEdge(x + e[0], y + e[1], x + e[2], y + y1, getPixel(e[0], e[1]), getPixel(e[2], y1),
                                      flag);
    }
}

// Copies columns x0 to x1 - 1 and rows y0 to y1 - 1 into this bitmap. It has to differ from
// source, since its own contents are freed first. The palettes are copied, so the result does not
// depend on source afterwards. An empty region leaves the name and palettes but no pixels.
void CPackedBitmap::extractRegion(const CPackedBitmap& source, int x0, int y0, int x1, int y1) {
    freePackedBitmap();
    const int w = x1 - x0, h = y1 - y0;
    std::memcpy(name, source.name, sizeof name);
    std::memcpy(paletteName, source.paletteName, sizeof paletteName);
    brightness = source.brightness;
    if (source.palette || source.scaledPalette) {
        ownPalettes();
        if (source.palette) std::memcpy(palette, source.palette, 768);
        if (source.scaledPalette) std::memcpy(scaledPalette, source.scaledPalette, 768);
    }
    if (w < 1 || h < 1 || w > 0xFFFF) return;
    // The header plus the padded width, as in runBytes: a width of 5 takes 12 bytes. Every row is
    // one run over the full width, so all rows have the same size.
    const std::size_t rowBytes = (static_cast<std::size_t>(w) + 7) & ~std::size_t{3};
    rowOffset = new (std::nothrow) std::uint32_t[static_cast<std::size_t>(h) + 1];
    runData = new (std::nothrow) std::uint8_t[rowBytes * h]();
    if (!rowOffset || !runData) {
        freeRuns();
        GTFO("Out of memory reading PBM");
        return;
    }
    for (int r = 0; r < h; ++r) {
        std::uint8_t* run = runData + rowBytes * r;
        rowOffset[r] = static_cast<std::uint32_t>(rowBytes * r);
        put16(run, 0);
        put16(run + 2, static_cast<std::uint32_t>(w));
        for (int i = 0; i < w; ++i) {
            const int p = source.getPixel(x0 + i, y0 + r);
            // Transparent pixels and points outside source become index 0, which makes the result
            // opaque throughout.
            run[4 + i] = static_cast<std::uint8_t>(p < 0 ? 0 : p);
        }
    }
    rowOffset[h] = static_cast<std::uint32_t>(rowBytes * h);
    width = w;
    height = h;
}

// ---- sets ----

void CPackedBitmapSet::free() {
    // Deleting the frames runs their destructors, which leave the palettes borrowed from the set
    // alone. The set's own palettes remain.
    delete[] frames;
    frames = nullptr;
    count = 0;
}

void CPackedBitmapSet::alloc(int n) {
    free();
    if (n <= 0) return;
    frames = new (std::nothrow) CPackedBitmap[static_cast<std::size_t>(n)];
    if (!frames) {
        GTFO("Unable to allocate %u bytes for %u CPackedBitmaps in CPackedBitmapSet::alloc",
             static_cast<unsigned>(n * sizeof(CPackedBitmap)), static_cast<unsigned>(n));
        return;
    }
    // Set once the frames exist, so count stays 0 after a failure and the loops over it do
    // nothing.
    count = n;
}

// Finds the size shared by all frames, with width and height judged apart. Widths of 32, 32 and 40
// give 0, meaning that they differ; once at 0 the value stays there.
void CPackedBitmapSet::computeCommonSize() {
    commonWidth = count > 0 ? frames[0].width : 0;
    commonHeight = count > 0 ? frames[0].height : 0;
    for (int i = 1; i < count; ++i) {
        if (frames[i].width != commonWidth) commonWidth = 0;
        if (frames[i].height != commonHeight) commonHeight = 0;
    }
}

// Reads a PBG file: the magic, a frame count, then the records one after another. Of every step
// records the first is kept, so 10 records with a step of 3 give 3 frames, made from records 0, 3
// and 6. A bad record empties the whole set.
void CPackedBitmapSet::load(const char* fileName, int, int step) {
    free();
    std::vector<std::uint8_t> bytes;
    if (!readArtFile(fileName, bytes)) {
        GTFO("Unable to open PBG file %s", fileName);
        return;
    }
    if (bytes.size() < 8) {
        GTFO("IO error reading PBG (possibly corrupt file).");
        return;
    }
    const std::uint32_t frameCount = word32(bytes.data() + 4);
    // Every record takes at least its header and two offsets: a count the file cannot hold
    // is refused before the frames are made.
    if (word32(bytes.data()) != kPbgMagic || frameCount == 0 || frameCount > (bytes.size() - 8) / (kHeaderSize + 8)) {
        GTFO("Corrupt data detected reading PBG.");
        return;
    }
    if (step < 1) step = 1;
    alloc(static_cast<int>(frameCount / static_cast<std::uint32_t>(step)));
    std::size_t at = 8;
    // Records have no table of their places, so a skipped one still has to be parsed to learn its
    // length. It is read into this spare bitmap.
    CPackedBitmap discard;
    for (int i = 0; i < count; ++i) {
        CPackedBitmap& frame = frames[i];
        // The frames borrow the set's palettes, and bit 0 of their flags stays clear, so they do
        // not delete them. The colours themselves are filled in after the loop and reach the
        // frames through these pointers.
        frame.palette = palette;
        frame.scaledPalette = scaledPalette;
        const std::size_t used = readRecord(frame, bytes.data() + at, bytes.size() - at);
        if (!used) {
            free();
            return;
        }
        at += used;
        std::snprintf(frame.name, sizeof frame.name, "%s", fileName);
        frame.brightness = brightness;
        for (int skip = 1; skip < step; ++skip) {
            const std::size_t skipped = readRecord(discard, bytes.data() + at, bytes.size() - at);
            if (!skipped) {
                free();
                return;
            }
            at += skipped;
        }
    }
    std::snprintf(name, sizeof name, "%s", fileName);
    computeCommonSize();
    frameStep = step;
    char actName[64];
    actNameOf(name, actName);
    // Without an ACT file the set keeps the palette it had, which is then scaled again.
    readAct(actName, palette);
    scalePalette(palette, scaledPalette, brightness);
}

// Loads one PBM file per number, last included: 1 to 4 makes four frames. format has to take a
// single int. Each frame reads its own palette through loadPBM. If the frames could not be made,
// the loop does not run.
void CPackedBitmapSet::loadNumbered(const char* format, int first, int last) {
    alloc(last - first + 1);
    for (int i = first; i <= last && frames; ++i) {
        char frameName[64];
        std::snprintf(frameName, sizeof frameName, format, i);
        frames[i - first].loadPBM(frameName);
    }
    computeCommonSize();
}

void CPackedBitmapSet::setBrightness(float factor) {
    if (factor == brightness) return;
    // Scaled once from the unscaled palette; frames that borrow it show the new colours without
    // work of their own.
    scalePalette(palette, scaledPalette, factor);
    for (int i = 0; i < count; ++i) frames[i].brightness = factor;
    brightness = factor;
}

void CPackedBitmapSet::getPalette(std::uint8_t* out) const { std::memcpy(out, scaledPalette, 768); }
