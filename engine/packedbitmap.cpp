#include "engine/packedbitmap.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "engine/framebuffer.h"
#include "support/filelookup.h"
#include "support/gtfo.h"

namespace {

std::uint32_t word32(const std::uint8_t* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint32_t word16(const std::uint8_t* p) { return p[0] | (p[1] << 8); }

constexpr std::size_t kHeaderSize = 28;

std::uint32_t displayPixel(const std::uint8_t* rgb, const SChannelLayout& layout) {
    return (static_cast<std::uint32_t>(rgb[0] >> layout.redLoss) << layout.redShift) |
           (static_cast<std::uint32_t>(rgb[1] >> layout.greenLoss) << layout.greenShift) |
           (static_cast<std::uint32_t>(rgb[2] >> layout.blueLoss) << layout.blueShift);
}

// A run's length with its padding to the next 4-byte boundary.
std::size_t runBytes(std::uint32_t count) { return 4 + ((count + 3) & ~3u); }

}  // namespace

CPackedBitmap::~CPackedBitmap() { freePackedBitmap(); }

void CPackedBitmap::freePackedBitmap() {
    delete[] runData;
    delete[] rowOffset;
    runData = nullptr;
    rowOffset = nullptr;
    width = height = 0;
    if (flags & 1) {
        delete[] palette;
        delete[] scaledPalette;
        palette = scaledPalette = nullptr;
        flags &= ~1u;
    }
}

bool CPackedBitmap::readPBM(const std::uint8_t* data, std::size_t size) {
    delete[] runData;
    delete[] rowOffset;
    runData = nullptr;
    rowOffset = nullptr;
    width = height = 0;
    if (!data || size < kHeaderSize || word32(data) != kPbmMagic) return false;
    const auto w = static_cast<std::int32_t>(word32(data + 4));
    const auto h = static_cast<std::int32_t>(word32(data + 8));
    if (w < 1 || h < 1 || w > 0xFFFF) return false;
    if (word32(data + 12) != 0 || word32(data + 16) != 0) return false;
    if (static_cast<std::int32_t>(word32(data + 20)) != w - 1 || static_cast<std::int32_t>(word32(data + 24)) != h - 1)
        return false;
    // The offset table and the runs must lie in the file before anything is allocated.
    const std::size_t tableBytes = 4 * (static_cast<std::size_t>(h) + 1);
    if (tableBytes > size - kHeaderSize) return false;
    const std::uint8_t* table = data + kHeaderSize;
    const std::uint8_t* runs = table + tableBytes;
    const std::size_t runsAvailable = size - kHeaderSize - tableBytes;
    const std::uint32_t total = word32(table + 4 * h);
    if (total > runsAvailable || word32(table) != 0) return false;
    for (std::int32_t r = 0; r < h; ++r) {
        const std::uint32_t begin = word32(table + 4 * r), end = word32(table + 4 * (r + 1));
        if (begin > end || end > total) return false;
        std::uint32_t at = begin;
        std::int64_t nextColumn = 0;
        while (at < end) {
            if (end - at < 4) return false;
            const std::uint32_t x = word16(runs + at), n = word16(runs + at + 2);
            if (x < nextColumn || static_cast<std::int64_t>(x) + n > w) return false;
            if (runBytes(n) > end - at) return false;
            nextColumn = static_cast<std::int64_t>(x) + n;
            at += static_cast<std::uint32_t>(runBytes(n));
        }
    }
    rowOffset = new (std::nothrow) std::uint32_t[h + 1];
    runData = new (std::nothrow) std::uint8_t[total ? total : 1];
    if (!rowOffset || !runData) {
        delete[] rowOffset;
        delete[] runData;
        rowOffset = nullptr;
        runData = nullptr;
        return false;
    }
    for (std::int32_t r = 0; r <= h; ++r) rowOffset[r] = word32(table + 4 * r);
    std::memcpy(runData, runs, total);
    width = w;
    height = h;
    return true;
}

void CPackedBitmap::loadPBM(const char* fileName) {
    freePackedBitmap();
    std::snprintf(name, sizeof name, "%s", fileName ? fileName : "");
    std::FILE* file = openPodFileStream("art", name, "rb");
    if (!file) {
        GTFO("Unable to open PBM file %s", name);
        return;
    }
    std::vector<std::uint8_t> bytes;
    std::uint8_t block[65536];
    std::size_t got = 0;
    while ((got = std::fread(block, 1, sizeof block, file)) > 0) bytes.insert(bytes.end(), block, block + got);
    closePodFileStream(file);
    if (!readPBM(bytes.data(), bytes.size())) std::fprintf(stderr, "PBM file %s is damaged\n", name);

    char actName[64];
    std::snprintf(actName, sizeof actName, "%s", name);
    if (char* dot = std::strrchr(actName, '.')) std::snprintf(dot, sizeof actName - (dot - actName), ".ACT");
    std::FILE* act = openPodFileStream("art", actName, "rb");
    if (!act) return;
    if (!palette) {
        palette = new std::uint8_t[768]();
        scaledPalette = new std::uint8_t[768]();
        flags |= 1;
    }
    const std::size_t read = std::fread(palette, 1, 768, act);
    closePodFileStream(act);
    std::memset(palette + read, 0, 768 - read);
    for (int i = 0; i < 768; ++i)
        scaledPalette[i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(palette[i] * brightness));
}

int CPackedBitmap::getPixel(int x, int y) const {
    if (isEmpty() || y < 0 || y >= height) return -1;
    for (std::uint32_t at = rowOffset[y]; at < rowOffset[y + 1];) {
        const std::uint32_t rx = word16(runData + at), n = word16(runData + at + 2);
        if (x >= static_cast<int>(rx) && x < static_cast<int>(rx + n)) return runData[at + 4 + (x - rx)];
        at += static_cast<std::uint32_t>(runBytes(n));
    }
    return -1;
}

void CPackedBitmap::draw(int x, int y) const {
    if (isEmpty()) return;
    const std::uint8_t* colours = scaledPalette ? scaledPalette : vgaPalette;
    for (std::int32_t r = 0; r < height; ++r) {
        if (y + r < 0 || y + r >= ySize || y + r >= kMaxRows || !rowTable[y + r]) continue;
        std::uint8_t* row = rowTable[y + r];
        for (std::uint32_t at = rowOffset[r]; at < rowOffset[r + 1];) {
            const std::uint32_t rx = word16(runData + at), n = word16(runData + at + 2);
            const std::uint8_t* indices = runData + at + 4;
            for (std::uint32_t i = 0; i < n; ++i) {
                const int column = x + static_cast<int>(rx + i);
                if (column < 0 || column >= xSize) continue;
                const std::uint8_t* rgb = colours + 3 * indices[i];
                if (bitsPerPixel == 8)
                    row[column] = indices[i];
                else if (bitsPerPixel == 16)
                    reinterpret_cast<std::uint16_t*>(row)[column] =
                        static_cast<std::uint16_t>(displayPixel(rgb, displayChannels16));
                else if (bitsPerPixel == 32)
                    reinterpret_cast<std::uint32_t*>(row)[column] = displayPixel(rgb, displayChannels32);
            }
            at += static_cast<std::uint32_t>(runBytes(n));
        }
    }
}
