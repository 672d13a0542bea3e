/*
 * Writes the current frame to disk one row buffer at a time, either as a bottom-up BMP or as a
 * top-down dump without a header. saveScreenshot finds a free name and passes it to the writer for
 * the depth. Both writers open their file before taking the capture lock, so a failed open never
 * locks the frame. Pixel size and channel layout follow the global bitsPerPixel, which is looked
 * up again for each pixel and must not change during a capture.
 */
#include "engine/screenshot.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/framebuffer.h"
#include "engine/renderer.h"
#include "support/gtfo.h"

namespace {

constexpr int kScreenshotNameSize = 80;

// One frame pixel at the frame's depth (16 or 32 bits).
std::uint32_t capturedPixel(int x, int y) {
    if (bitsPerPixel == 16) {
        std::uint16_t value;
        // memcpy needs no aligned address. Every depth but 16 takes the four-byte read below, so
        // the depth has to be settled before this is called.
        std::memcpy(&value, rowTable[y] + 2 * x, sizeof value);
        return value;
    }
    std::uint32_t value;
    std::memcpy(&value, rowTable[y] + 4 * x, sizeof value);
    return value;
}

const SChannelLayout& capturedChannels() { return bitsPerPixel == 16 ? displayChannels16 : displayChannels32; }

// Stores the low byte first whatever the host's byte order, as BMP fields need: 921654 is 0x0E1036
// and becomes 36 10 0E 00.
void putBmpWord(std::uint8_t* at, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) at[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

bool screenshotExists(const char* name) {
    std::FILE* file = std::fopen(name, "rb");
    if (!file) return false;
    std::fclose(file);
    return true;
}

// The capture lock around reading the frame: a renderer's back buffer, else the frame's rows.
class CScreenCaptureLock {
public:
    // Zero means nothing was locked, and the destructor then skips the unlock. Copying is deleted
    // so that one lock is not released twice.
    CScreenCaptureLock() : locked_(lockScreenFrameForCapture() != 0) {}
    ~CScreenCaptureLock() {
        if (locked_) unlockScreenFrame(0);
    }
    CScreenCaptureLock(const CScreenCaptureLock&) = delete;
    CScreenCaptureLock& operator=(const CScreenCaptureLock&) = delete;

private:
    bool locked_;
};

int saveScreenRawAt(const char* fileName, const char* who) {
    char name[kScreenshotNameSize];
    // The extension is overwritten in this copy, not in the caller's string. A null name becomes
    // empty and ends in the no-extension case.
    std::snprintf(name, sizeof name, "%s", fileName ? fileName : "");
    char* dot = std::strchr(name, '.');
    if (!dot) {
        GTFO_AT("PCX", 0, "%s - No ext found", who);
        return 0;
    }
    // ".RAW" fits wherever the dot is: the buffer is cut short of the end otherwise.
    const std::size_t at = static_cast<std::size_t>(dot - name);
    std::snprintf(name + at, sizeof name - at, ".RAW");
    std::FILE* file = std::fopen(name, "wb");
    if (!file) {
        std::fprintf(stderr, "%s - Unable to open output (%s)\n", who, name);
        return 0;
    }
    CScreenCaptureLock lock;
    const SChannelLayout& c = capturedChannels();
    const std::uint32_t divisors[3] = {1u << c.redLoss, 1u << c.greenLoss, 1u << c.blueLoss};
    std::vector<std::uint8_t> row(static_cast<std::size_t>(xSize) * 3);
    for (int y = 0; y < ySize; ++y) {
        for (int x = 0; x < xSize; ++x) {
            const std::uint32_t pixel = capturedPixel(x, y);
            std::uint8_t* out = &row[static_cast<std::size_t>(x) * 3];
            // The cast drops the channels that lie above this one. For 16-bit white with a green
            // shift of 5 and loss of 2, 0xFFFF >> 5 is 0x7FF, times 4 is 0x1FFC, and the low byte
            // is 252.
            out[0] = static_cast<std::uint8_t>((pixel >> c.redShift) * divisors[0]);
            out[1] = static_cast<std::uint8_t>((pixel >> c.greenShift) * divisors[1]);
            out[2] = static_cast<std::uint8_t>((pixel >> c.blueShift) * divisors[2]);
        }
        std::fwrite(row.data(), 1, row.size(), file);
    }
    std::fclose(file);
    return 1;
}

}  // namespace

bool nextScreenshotName(char* name, int size) {
    const char* pattern = bitsPerPixel >= 16 ? "zyl%04d.bmp" : "zyl%04d.pcx";
    for (int n = 1; n <= kLastScreenshotNumber; ++n) {
        std::snprintf(name, static_cast<std::size_t>(size), pattern, n);
        if (!screenshotExists(name)) return true;
    }
    return false;
}

int saveScreenshot() {
    char name[kScreenshotNameSize];
    if (!nextScreenshotName(name, sizeof name)) {
        std::fprintf(stderr, "saveScreenshot - every name up to zyl%04d is taken\n", kLastScreenshotNumber);
        return 0;
    }
    return bitsPerPixel >= 16 ? saveScreenBMP(name) : saveScreenRaw(name);
}

int saveScreenBMP(const char* fileName) {
    std::FILE* file = std::fopen(fileName, "wb");
    if (!file) {
        std::fprintf(stderr, "saveScreenBMP - Unable to open file for writing. (%s)\n", fileName);
        return 0;
    }
    CScreenCaptureLock lock;
    const int width = xSize, height = ySize;
    // BMP rows are padded to a multiple of four bytes: a width of 3 gives (9 + 3) & ~3 = 12, and
    // 1366 gives 4101 & ~3 = 4100.
    const std::uint32_t rowSize = (static_cast<std::uint32_t>(width) * 3 + 3) & ~3u;
    const std::uint32_t imageSize = rowSize * static_cast<std::uint32_t>(height);
    std::uint8_t header[54] = {'B', 'M'};
    putBmpWord(header + 2, 54 + imageSize, 4);
    putBmpWord(header + 10, 54, 4);
    putBmpWord(header + 14, 40, 4);
    putBmpWord(header + 18, static_cast<std::uint32_t>(width), 4);
    // A positive height tells readers that the bottom row comes first, so the row loop has to run
    // downwards. Header bytes not set here, such as the compression field at 30, stay zero from
    // the initialiser.
    putBmpWord(header + 22, static_cast<std::uint32_t>(height), 4);
    putBmpWord(header + 26, 1, 2);
    putBmpWord(header + 28, 24, 2);
    putBmpWord(header + 34, imageSize, 4);
    std::fwrite(header, 1, sizeof header, file);
    // Other depths get the headers only.
    if (bitsPerPixel == 16 || bitsPerPixel == 32) {
        const SChannelLayout& c = capturedChannels();
        // Zeroed once: the loop overwrites only the first width * 3 bytes, so the padding stays 0
        // in every row.
        std::vector<std::uint8_t> row(rowSize, 0);
        for (int y = height - 1; y >= 0; --y) {
            std::uint8_t* out = row.data();
            for (int x = 0; x < width; ++x, out += 3) {
                const std::uint32_t pixel = capturedPixel(x, y);
                out[0] = static_cast<std::uint8_t>((pixel >> c.blueShift) << c.blueLoss);
                out[1] = static_cast<std::uint8_t>((pixel >> c.greenShift) << c.greenLoss);
                out[2] = static_cast<std::uint8_t>((pixel >> c.redShift) << c.redLoss);
            }
            std::fwrite(row.data(), 1, rowSize, file);
        }
    }
    std::fclose(file);
    return 1;
}

int saveScreenRaw(const char* fileName) {
    if (bitsPerPixel == 16) return saveScreenRaw16(fileName);
    if (bitsPerPixel == 32) return saveScreenRaw32(fileName);
    return bitsPerPixel;
}

// Both names run the same code. The name goes only into messages; the pixel size still comes from
// bitsPerPixel.
int saveScreenRaw16(const char* fileName) { return saveScreenRawAt(fileName, "saveScreenRaw16"); }
int saveScreenRaw32(const char* fileName) { return saveScreenRawAt(fileName, "saveScreenRaw32"); }
