/*
 * Copies pixel windows out of world-sized rasters into an SRawImage that owns its buffer. Both
 * readers bring columns into range modulo the raster width and split a window that crosses the
 * east edge into two copies, so the inner copy routines see plain column ranges. The packed reader
 * finds a block through a presence bitmap and per-row offsets and keeps recent blocks in a small
 * cache, while the raw reader seeks to each row. A reader has to be opened first: while its width
 * is 0, a load gives an empty image.
 */
#include "core/terrain/imagedb.h"

#include <cstring>

#include "support/filelookup.h"
#include "support/gtfo.h"

namespace {

// Builds the value from single bytes, low byte first, so the host's byte order plays no part: 02
// 01 00 00 gives 258. A short read returns false and leaves out unchanged.
bool readInt32(std::FILE* f, std::int32_t& out) {
    std::uint8_t b[4];
    if (std::fread(b, 1, 4, f) != 4) return false;
    out = static_cast<std::int32_t>(b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<std::uint32_t>(b[3]) << 24));
    return true;
}

// Seeks to the end and then back, because openFile goes on to read the header from the position it
// had. The result counts from the start of the stream, not from that position.
long fileLength(std::FILE* f) {
    const long here = std::ftell(f);
    if (here < 0 || std::fseek(f, 0, SEEK_END) != 0) return -1;
    const long end = std::ftell(f);
    std::fseek(f, here, SEEK_SET);
    return end;
}

}  // namespace

std::uint32_t SRawImage::pixelAt(int x, int y) const {
    const std::uint8_t* p = pixelAddress(x, y);
    switch (bytesPerPixel) {
        case 1:
            return p[0];
        case 2:
            return p[0] | (p[1] << 8);
        case 4:
            return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
        default:
            return 0;
    }
}

// Clearing the pointer lets allocate and the destructor call this again without a second delete.
// The shape fields keep their old values.
void SRawImage::freeRecordBuffer() {
    delete[] pixels;
    pixels = nullptr;
}

// The zero fill is relied on by CRawImageFile::readPortion, which leaves rows outside the file as
// they were allocated. An empty shape still takes one byte, so pixels is not null afterwards.
void SRawImage::allocate(int bpp, int columns, int rows) {
    freeRecordBuffer();
    bytesPerPixel = bpp;
    width = columns;
    height = rows;
    const std::size_t size = static_cast<std::size_t>(columns) * rows * bpp;
    pixels = new std::uint8_t[size ? size : 1]();
}

// ---- block-packed image file ----

CPackedImageDatabase::CPackedImageDatabase(int cacheBlocks) : cacheSize_(cacheBlocks > 0 ? cacheBlocks : 1) {}

CPackedImageDatabase::~CPackedImageDatabase() { reset(); }

// The failure paths of openFile end here, so a rejected header leaves no sizes behind. A width of
// 0 is what makes loadRegion return an empty image.
void CPackedImageDatabase::reset() {
    if (file_) closePodFileStream(file_);
    file_ = nullptr;
    rowOffsets_.clear();
    presence_.clear();
    cache_.clear();
    transparent_.clear();
    blockWidthShift_ = blockHeightShift_ = blocksAcross_ = blocksDown_ = 0;
    width_ = height_ = bytesPerPixel_ = 0;
    dataStart_ = 0;
}

std::size_t CPackedImageDatabase::blockBytes() const {
    return (static_cast<std::size_t>(1) << blockWidthShift_) * (static_cast<std::size_t>(1) << blockHeightShift_) *
           bytesPerPixel_;
}

// Blocks are numbered row by row, with the high bit of each byte first. With 8 blocks across,
// block (1, 1) is bit 9, which is mask 0x40 in byte 1.
bool CPackedImageDatabase::isStored(int bx, int by) const {
    const std::size_t bit = static_cast<std::size_t>(bx) + static_cast<std::size_t>(blocksAcross_) * by;
    return (presence_[bit >> 3] & (0x80 >> (bit & 7))) != 0;
}

bool CPackedImageDatabase::open(const char* path) {
    reset();
    std::FILE* f = openPodFileStream("", path, "rb");
    if (!f) {
        GTFO("Unable to open PCK file");
        return false;
    }
    return openFile(f, path);
}

// Takes ownership of f. It is stored in file_ before the first read, so the reset on a failure
// closes it; the reset at the top comes earlier and closes just the previous file.
bool CPackedImageDatabase::openFile(std::FILE* f, const char* path) {
    reset();
    std::snprintf(path_, sizeof path_, "%s", path ? path : "");
    file_ = f;
    const long start = std::ftell(f);
    const long length = fileLength(f);
    std::int32_t h[8];
    for (std::int32_t& v : h)
        if (!readInt32(f, v)) return reset(), false;
    blockWidthShift_ = h[0];
    blockHeightShift_ = h[1];
    blocksAcross_ = h[2];
    blocksDown_ = h[3];
    width_ = h[4];
    height_ = h[5];
    bytesPerPixel_ = h[6];
    reserved_ = h[7];
    // The header's sizes must describe the file: blocks that cover the image, a bitmap of
    // whole bytes, and every stored block inside the file.
    const bool shapeOk = blockWidthShift_ >= 0 && blockWidthShift_ <= 12 && blockHeightShift_ >= 0 &&
                         blockHeightShift_ <= 12 && blocksAcross_ > 0 && blocksAcross_ % 8 == 0 &&
                         blocksAcross_ <= 65536 && blocksDown_ > 0 && blocksDown_ <= 65536 && width_ > 0 &&
                         height_ > 0 && (bytesPerPixel_ == 1 || bytesPerPixel_ == 2 || bytesPerPixel_ == 4) &&
                         static_cast<std::int64_t>(blocksAcross_) << blockWidthShift_ >= width_ &&
                         static_cast<std::int64_t>(blocksDown_) << blockHeightShift_ >= height_ &&
                         blockBytes() <= (1u << 24);
    // One 4-byte offset per block row plus one bit per block: 8 x 2 blocks need 8 + 2 = 10 bytes
    // after the 32-byte header. The sum is 64-bit because the largest accepted grid has 2^32
    // blocks.
    const std::int64_t tables =
        4 * static_cast<std::int64_t>(blocksDown_) + static_cast<std::int64_t>(blocksAcross_) * blocksDown_ / 8;
    if (!shapeOk || length < 0 || start + 32 + tables > length) return reset(), false;
    rowOffsets_.resize(blocksDown_);
    for (std::int32_t& v : rowOffsets_)
        if (!readInt32(f, v)) return reset(), false;
    presence_.resize(static_cast<std::size_t>(blocksAcross_) * blocksDown_ / 8);
    if (std::fread(presence_.data(), 1, presence_.size(), f) != presence_.size()) return reset(), false;
    dataStart_ = std::ftell(f);
    // Row offsets count from the first byte after the bitmap, so they are compared with the bytes
    // left from there.
    const std::int64_t dataBytes = length - dataStart_;
    const std::size_t rowBytes = blocksAcross_ / 8;
    for (int by = 0; by < blocksDown_; ++by) {
        std::int64_t stored = 0;
        for (std::size_t i = 0; i < rowBytes; ++i) stored += __builtin_popcount(presence_[by * rowBytes + i]);
        // A row without stored blocks has no data, so its offset may hold any value.
        if (stored == 0) continue;
        if (rowOffsets_[by] < 0 || rowOffsets_[by] + stored * static_cast<std::int64_t>(blockBytes()) > dataBytes)
            return reset(), false;
    }
    cache_.resize(cacheSize_);
    for (SBlock& b : cache_) b.pixels.assign(blockBytes(), 0);
    if (std::ferror(f)) GTFO("Error writing packed database file");
    return true;
}

// Stored blocks of a row lie packed together in column order, so a block's place is the number of
// present blocks before it in that row times the block size. A failed seek or read gives a block
// of the fill value and clears the stream's error state for the next read.
void CPackedImageDatabase::readBlock(std::uint8_t* buffer, int bx, int by) {
    ++blockReads_;
    const std::uint8_t* row = presence_.data() + static_cast<std::size_t>(by) * (blocksAcross_ / 8);
    int count = 0;
    for (int i = 0; i < bx / 8; ++i) count += __builtin_popcount(row[i]);
    // Keeps the bits to the left of bx in its own byte. For bx = 10 the shift by 2 leaves mask
    // 0xC0, which is blocks 8 and 9.
    if (bx % 8) count += __builtin_popcount(row[bx / 8] & (0xFF00 >> (bx % 8)) & 0xFF);
    const long at = dataStart_ + rowOffsets_[by] + static_cast<long>(count) * static_cast<long>(blockBytes());
    if (std::fseek(file_, at, SEEK_SET) != 0 || std::fread(buffer, 1, blockBytes(), file_) != blockBytes()) {
        std::memset(buffer, fillValue_, blockBytes());
        std::clearerr(file_);
    }
}

// The returned pointer belongs to the cache and holds until a later call reuses that slot, so copy
// from it before asking for another block. Absent blocks share one filled buffer and take no cache
// slot.
const std::uint8_t* CPackedImageDatabase::getBlock(int bx, int by) {
    ++useCounter_;
    if (!isStored(bx, by)) {
        if (transparent_.empty()) transparent_.assign(blockBytes(), static_cast<std::uint8_t>(fillValue_));
        return transparent_.data();
    }
    SBlock* invalid = nullptr;
    SBlock* oldest = nullptr;
    for (SBlock& b : cache_) {
        if (b.valid && b.column == bx && b.row == by) {
            b.lastUse = useCounter_;
            return b.pixels.data();
        }
        if (!b.valid)
            invalid = &b;
        else if (!oldest || b.lastUse < oldest->lastUse)
            oldest = &b;
    }
    // An unused slot is taken first; once all are filled, the one with the smallest lastUse is
    // overwritten.
    SBlock* use = invalid ? invalid : oldest ? oldest : &cache_[0];
    readBlock(use->pixels.data(), bx, by);
    use->valid = true;
    use->column = bx;
    use->row = by;
    use->lastUse = useCounter_;
    return use->pixels.data();
}

// The source rectangle must already lie inside the raster, since nothing is clamped or wrapped
// here. Each block is cut to its overlap with the rectangle: with 4-pixel blocks and columns 30 to
// 31, block 7 starts at 28 and gives its last two columns.
void CPackedImageDatabase::copyRect(SRawImage& image, int ix, int iy, int sx, int sy, int columns, int rows) {
    const int bw = 1 << blockWidthShift_, bh = 1 << blockHeightShift_;
    const int bpp = bytesPerPixel_;
    for (int by = sy >> blockHeightShift_; by <= (sy + rows - 1) >> blockHeightShift_; ++by) {
        const int rowTop = by * bh;
        const int r0 = rowTop > sy ? rowTop : sy;
        const int r1 = rowTop + bh < sy + rows ? rowTop + bh : sy + rows;
        for (int bx = sx >> blockWidthShift_; bx <= (sx + columns - 1) >> blockWidthShift_; ++bx) {
            const int colLeft = bx * bw;
            const int c0 = colLeft > sx ? colLeft : sx;
            const int c1 = colLeft + bw < sx + columns ? colLeft + bw : sx + columns;
            const std::uint8_t* block = getBlock(bx, by);
            for (int r = r0; r < r1; ++r)
                std::memcpy(image.pixelAddress(ix + c0 - sx, iy + r - sy),
                            block + (static_cast<std::size_t>(r - rowTop) * bw + (c0 - colLeft)) * bpp,
                            static_cast<std::size_t>(c1 - c0) * bpp);
        }
    }
}

// Rows are clamped, so the image can be shorter than asked and its row 0 is then the clamped y0:
// rows -5 to 3 give the four rows 0 to 3. Ask for at most the raster's width in columns, because
// the ends are reduced separately: on a width of 32, columns 0 to 32 become 0 to 0.
void CPackedImageDatabase::loadRegion(int x0, int y0, int x1, int y1, SRawImage& image) {
    if (width_ <= 0) {
        image.allocate(1, 0, 0);
        return;
    }
    auto clampRow = [this](int y) { return y < 0 ? 0 : y >= height_ ? height_ - 1 : y; };
    y0 = clampRow(y0);
    y1 = clampRow(y1);
    // The second modulo is needed because % keeps the sign of a negative column: -1 on a width of
    // 32 becomes 31.
    x0 = ((x0 % width_) + width_) % width_;
    x1 = ((x1 % width_) + width_) % width_;
    const int rows = y1 - y0 + 1;
    if (rows <= 0) {
        image.allocate(bytesPerPixel_, 0, 0);
        return;
    }
    if (x1 >= x0) {
        image.allocate(bytesPerPixel_, x1 - x0 + 1, rows);
        copyRect(image, 0, 0, x0, y0, x1 - x0 + 1, rows);
    } else {
        // Columns 30 to 1 on a width of 32 give 32 - 30 + 1 + 1 = 4. Columns 0 and 1 go to image
        // column 2, and 30 and 31 to image column 0.
        image.allocate(bytesPerPixel_, width_ - x0 + x1 + 1, rows);
        copyRect(image, width_ - x0, 0, 0, y0, x1 + 1, rows);
        copyRect(image, 0, 0, x0, y0, width_ - x0, rows);
    }
}

// ---- raw image file ----

void CRawImageFile::init() {
    close();
    name_[0] = 0;
    width_ = height_ = bytesPerPixel_ = 0;
}

bool CRawImageFile::open(const char* name, int width, int height, int bytesPerPixel) {
    close();
    if (!name || std::strlen(name) >= sizeof name_ || width <= 0 || height <= 0 || bytesPerPixel <= 0) return false;
    std::snprintf(name_, sizeof name_, "%s", name);
    width_ = width;
    height_ = height;
    bytesPerPixel_ = bytesPerPixel;
    file_ = openPodFileStream("", name_, "rb");
    if (!file_) return false;
    // The position right after opening is where this file's first pixel lies, which is not 0 for a
    // member inside an archive. Reads add it to their offsets.
    baseOffset_ = std::ftell(file_);
    return true;
}

void CRawImageFile::close() {
    if (file_) closePodFileStream(file_);
    file_ = nullptr;
}

void CRawImageFile::readPortion(SRawImage& image, int ix, int iy, int sx, int sy, int columns, int rows) {
    const std::size_t bytes = static_cast<std::size_t>(columns) * bytesPerPixel_;
    for (int i = 0; i < rows; ++i) {
        // Rows beyond the file's first and last stay 0.
        if (sy + i < 0 || sy + i >= height_) continue;
        const long at = baseOffset_ + (static_cast<long>(sy + i) * width_ + sx) * bytesPerPixel_;
        if (!file_ || std::fseek(file_, at, SEEK_SET) != 0 ||
            std::fread(image.pixelAddress(ix, iy + i), 1, bytes, file_) != bytes) {
            GTFO("Failed to read portion of raw file");
            return;
        }
    }
}

// Rows are not clamped here, unlike in the packed reader: image row i stays raster row y0 + i, and
// those outside the raster keep the zeros from allocate.
void CRawImageFile::LoadRegion(int x0, int y0, int x1, int y1, SRawImage& image) {
    if (width_ <= 0) {
        image.allocate(1, 0, 0);
        return;
    }
    x0 = ((x0 % width_) + width_) % width_;
    x1 = ((x1 % width_) + width_) % width_;
    const int rows = y1 - y0 + 1;
    if (rows <= 0) {
        image.allocate(bytesPerPixel_, 0, 0);
        return;
    }
    if (x1 >= x0) {
        image.allocate(bytesPerPixel_, x1 - x0 + 1, rows);
        readPortion(image, 0, 0, x0, y0, x1 - x0 + 1, rows);
    } else {
        image.allocate(bytesPerPixel_, width_ - x0 + x1 + 1, rows);
        readPortion(image, width_ - x0, 0, 0, y0, x1 + 1, rows);
        readPortion(image, 0, 0, x0, y0, width_ - x0, rows);
    }
}

// Closes the reading stream before changing the file. The "r+b" mode needs an existing file and
// keeps the bytes around the written rows.
void CRawImageFile::writePortion(const SRawImage& image, int ix, int iy, int sx, int sy, int columns, int rows) {
    close();
    std::FILE* out = openFileInFolder("", name_, "r+b");
    if (!out) {
        GTFO("Failed to write portion of raw file");
        return;
    }
    const std::size_t bytes = static_cast<std::size_t>(columns) * bytesPerPixel_;
    for (int i = 0; i < rows; ++i) {
        if (sy + i < 0 || sy + i >= height_) continue;
        // No base offset is added, because this stream is the disk file itself and its pixels
        // start at byte 0.
        const long at = (static_cast<long>(sy + i) * width_ + sx) * bytesPerPixel_;
        if (std::fseek(out, at, SEEK_SET) != 0 || std::fwrite(image.pixelAddress(ix, iy + i), 1, bytes, out) != bytes) {
            std::fclose(out);
            GTFO("Failed to write portion of raw file");
            return;
        }
    }
    std::fclose(out);
    // Reopened through the lookup so that later loads read the new bytes, with the base offset
    // taken afresh.
    file_ = openPodFileStream("", name_, "rb");
    baseOffset_ = file_ ? std::ftell(file_) : 0;
}

// The patch must be no wider than the raster, since it is split at most once. Rows that fall
// outside the raster are dropped by writePortion.
void CRawImageFile::writeRegion(const SRawImage& image, int x, int y) {
    if (image.bytesPerPixel != bytesPerPixel_) {
        GTFO("raw and image must have same bytes per pixel");
        return;
    }
    if (image.width <= 0 || image.height <= 0) return;
    x = ((x % width_) + width_) % width_;
    // A last column left of x means the patch wraps. Three columns at x = 5 on a width of 6 end at
    // column 1, so one column is written at 5 and the other two at 0.
    const int lastColumn = (image.width + x - 1) % width_;
    if (lastColumn < x) {
        const int before = width_ - x;
        writePortion(image, before, 0, 0, y, image.width - before, image.height);
        writePortion(image, 0, 0, x, y, before, image.height);
    } else {
        writePortion(image, 0, 0, x, y, image.width, image.height);
    }
}
