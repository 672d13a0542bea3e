/*
 * Holds the frame as a bitmap in memory and shows it in a window of 32-bit pixels, or lets an
 * active renderer present instead. CDibVideoBackEnd fetches the program's palette, sets the mode
 * and describes the rows to draw into; CDibVideo owns the bitmap, the depth buffer and the palette
 * tables. present leads through showScreen to videoPaint2, which converts the whole frame.
 * createBitmap clears the rows and can move them, so a described frame must be renewed after a
 * mode or colour table change.
 */
#include "devbuild/dibvideo.h"

#include <algorithm>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
// Wider stores where the processor has them, chosen when the program runs.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define ZYL_DIB_AVX2 1
#include <immintrin.h>
#endif

#include "support/gtfo.h"
#include "wincore/video.h"
#include "wincore/winmain.h"

namespace {

constexpr std::size_t kDepthValues = 786432;  // 1024 x 768
// Red, green, blue: five, six and five bits from bits 11, 5 and 0, or eight bits each from 16, 8
// and 0.
constexpr std::uint32_t kMasks16[3] = {0xF800, 0x07E0, 0x001F};
constexpr std::uint32_t kMasks32[3] = {0xFF0000, 0xFF00, 0xFF};

#if defined(ZYL_DIB_AVX2)

// Four window pixels from the indices in bytes k..k+3 of e, built in a register from the table.
__attribute__((target("avx2"), always_inline)) inline __m128i lookFour(const std::uint32_t* table, std::uint64_t e,
                                                                       int k) {
    // Byte 0 in memory is the lowest byte of e, so index k + n sits 8 * (k + n) bits up; with k at
    // most 4 the shift stays within 56.
    const auto at = [&](int n) { return static_cast<int>(table[e >> (8 * (k + n)) & 0xFF]); };
    __m128i q = _mm_cvtsi32_si128(at(0));
    q = _mm_insert_epi32(q, at(1), 1);
    q = _mm_insert_epi32(q, at(2), 2);
    return _mm_insert_epi32(q, at(3), 3);
}

// Sixteen indices a load, eight pixels a store: the table loads bound it, so the fewer other
// instructions around them the better. Returns the pixels done.
__attribute__((target("avx2"))) std::size_t convertIndexedAvx2(const std::uint8_t* __restrict in,
                                                               const std::uint32_t* __restrict table,
                                                               std::uint32_t* __restrict out, std::size_t count) {
    std::size_t i = 0;
    for (; i + 16 <= count; i += 16) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        const auto low = static_cast<std::uint64_t>(_mm_cvtsi128_si64(x));
        const auto high = static_cast<std::uint64_t>(_mm_extract_epi64(x, 1));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i),
                            _mm256_inserti128_si256(_mm256_castsi128_si256(lookFour(table, low, 0)),
                                                    lookFour(table, low, 4), 1));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i + 8),
                            _mm256_inserti128_si256(_mm256_castsi128_si256(lookFour(table, high, 0)),
                                                    lookFour(table, high, 4), 1));
    }
    return i;
}
#endif

// The frame's indices through the palette's window pixels; neither side aliases the table.
void convertIndexed(const std::uint8_t* __restrict in, const std::uint32_t* __restrict table,
                    std::uint32_t* __restrict out, std::size_t count) {
    // One position runs through the stages, each starting where the last stopped: with AVX2, 45
    // pixels go as 32, then 8, then 5 one at a time.
    std::size_t i = 0;
#if defined(ZYL_DIB_AVX2)
    // Asked once for the program. The AVX2 routine must not run without it, as the processor would
    // stop on an unknown instruction.
    static const bool avx2 = __builtin_cpu_supports("avx2");
    if (avx2) i = convertIndexedAvx2(in, table, out, count);
#endif
#if defined(__SSE2__)
    // Eight indices a load and four pixels a store: the lookups, not the memory, bound the loop.
    for (; i + 8 <= count; i += 8) {
        std::uint64_t e;
        std::memcpy(&e, in + i, 8);
        const auto at = [&](int k) { return static_cast<int>(table[e >> (8 * k) & 0xFF]); };
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_setr_epi32(at(0), at(1), at(2), at(3)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i + 4), _mm_setr_epi32(at(4), at(5), at(6), at(7)));
    }
#endif
    for (; i < count; ++i) out[i] = table[in[i]];
}

}  // namespace

// shift is the mask's lowest bit and loss the number of bits an 8-bit value loses: 0xF800 gives
// shift 11 and 255 / 31 = 8, halved three times to 1, so loss 3; 0x07E0 gives 5 and 2. An empty
// mask gets loss 32.
SDibChannel describeChannel(std::uint32_t mask) {
    SDibChannel c;
    if (!mask) return {0, 32};
    while (!(mask >> c.shift & 1)) ++c.shift;
    int step = static_cast<int>(255 / (mask >> c.shift));
    // A channel wider than eight bits, 511 at its top say, gives 255 / 511 = 0 and is marked 32 as
    // well.
    if (step == 0) return {c.shift, 32};
    while (step > 1) step /= 2, ++c.loss;
    return c;
}

bool CDibVideo::initVideoMemory() {
    createBitmap();
    return !depthBlock_.empty();
}

// Returns the bytes in a row, or 0 for a pixel size other than 8, 16 or 32. Builds the palette
// tables too and points the row tables at the new memory.
int CDibVideo::createBitmap() {
    if (bitsPerPixel_ != 8 && bitsPerPixel_ != 16 && bitsPerPixel_ != 32) {
        GTFO("Invalid bitsPerPixel in createBitmap(): bitsPerPixel=%d", bitsPerPixel_);
        return 0;
    }
    const int bytes = bitsPerPixel_ / 8;
    header_ = SBitmapHeader{};
    header_.width = width_;
    // A negative height marks a bitmap stored from the top down, so row 0 is the first in bits_.
    header_.height = -height_;
    header_.bitCount = static_cast<std::uint16_t>(bitsPerPixel_);
    header_.compression = bitsPerPixel_ == 8 ? kBitmapRgb : kBitmapBitFields;
    header_.sizeImage = static_cast<std::uint32_t>(width_ * height_ * bytes);
    createWindowsPalette();
    // A new bitmap: what the old one held is gone.
    bits_.assign(header_.sizeImage, 0);
    ++generation_;
    const int pitch = width_ * bytes;
    // The depth buffer holds a mode's every pixel; the fixed block would be overrun past 1024 x 768.
    const std::size_t values = std::max(kDepthValues, static_cast<std::size_t>(width_) * height_);
    // Up to 1024 x 768 the size stays 786432, so a change from 640 x 480 to 800 x 600 keeps the
    // block and its contents; 1280 x 1024 needs 1310720 and gets a new one.
    if (values != depthValues_) {
        depthBlock_.assign(values + 16 / sizeof(std::uint32_t), 0);
        depthValues_ = values;
    }
    const auto address = reinterpret_cast<std::uintptr_t>(depthBlock_.data());
    // Moves the start to a 16-byte boundary, at most three values into the four spare ones: an
    // address 8 past a boundary skips 8 bytes, two values.
    std::uint32_t* depth = depthBlock_.data() + ((16 - address % 16) % 16) / sizeof(std::uint32_t);
    frameRows_.resize(static_cast<std::size_t>(height_));
    depthRows_.resize(static_cast<std::size_t>(height_));
    for (int y = 0; y < height_; ++y) {
        frameRows_[static_cast<std::size_t>(y)] = bits_.data() + static_cast<std::size_t>(y) * pitch;
        depthRows_[static_cast<std::size_t>(y)] = depth + static_cast<std::size_t>(y) * width_;
    }
    return pitch;
}

void CDibVideo::createWindowsPalette() {
    if (bitsPerPixel_ == 8) {
        for (int i = 0; i < 256; ++i) {
            const std::uint8_t r = palette_[3 * i], g = palette_[3 * i + 1], b = palette_[3 * i + 2];
            // Windows keeps the first and last ten entries for its own colours, so just 10 to 245
            // are marked reserved for the program.
            logical_[i] = {r, g, b, static_cast<std::uint8_t>(i >= 10 && i <= 245 ? kPaletteReserved : 0)};
            colours_[i] = {b, g, r, 0};
            // Window pixels are 0x00RRGGBB: 0x12, 0x34, 0x56 become 0x123456.
            lookup_[i] = std::uint32_t(r) << 16 | std::uint32_t(g) << 8 | b;
        }
        havePalette_ = true;
        return;
    }
    if (bitsPerPixel_ != 16 && bitsPerPixel_ != 32) {
        GTFO("Invalid bitsPerPixel in createWindowsPalette(): bitsPerPixel=%d", bitsPerPixel_);
        return;
    }
    havePalette_ = false;
    const std::uint32_t* masks = bitsPerPixel_ == 16 ? kMasks16 : kMasks32;
    for (SBitmapColour& c : colours_) c = SBitmapColour{};
    // The first three entries hold the masks, little-endian as the bitmap stores them.
    for (int i = 0; i < 3; ++i)
        colours_[i] = {static_cast<std::uint8_t>(masks[i]), static_cast<std::uint8_t>(masks[i] >> 8),
                       static_cast<std::uint8_t>(masks[i] >> 16), static_cast<std::uint8_t>(masks[i] >> 24)};
    red_ = describeChannel(masks[0]);
    green_ = describeChannel(masks[1]);
    blue_ = describeChannel(masks[2]);
}

bool CDibVideo::setScreenResolution(int width, int height, int bitsPerPixel) {
    // Refused before anything changes, so the old mode stays whole.
    if (width <= 0 || height <= 0 || width > 8192 || height > kVideoMaxRows) return false;
    width_ = width, height_ = height, bitsPerPixel_ = bitsPerPixel;
    if (window_) platform::setWindowSize(window_, width, height);
    createBitmap();
    return true;
}

void CDibVideo::setColorTable16() {
    createBitmap();
    if (renderer_ && renderer_->active()) renderer_->handColourTables();
}

void CDibVideo::showScreen() {
    if (renderer_ && renderer_->active()) {
        renderer_->present();
        return;
    }
    paintPending_ = true;
    // The window's paint, which the invalidation asks for, comes with the messages.
    videoPaint2();
}

void CDibVideo::forceAccelerationBitDepth() {
    acceleration_ = true;
    if (renderer_ && renderer_->bound() && !renderer_->setVideoMode(width_, height_, bitsPerPixel_))
        renderer_->setState(false, false);
}

void CDibVideo::saveVideo() {
    if (!renderer_ || !renderer_->bound() || !acceleration_) return;
    if (renderer_->saveVideo())
        renderer_->setState(true, false);
    else if (!renderer_->isOpenGL())
        renderer_->restoreDesktopMode();
}

// Textures are reloaded only after a successful restore. Otherwise a renderer that is not OpenGL
// tries the mode afresh, and just a failure there clears its state; OpenGL is left as it is.
void CDibVideo::videoRestore() {
    if (!renderer_ || !renderer_->bound() || !acceleration_) return;
    if (renderer_->restoreVideo()) {
        renderer_->setState(true, true);
        renderer_->reloadTextures();
    } else if (!renderer_->isOpenGL() && !renderer_->setVideoMode(width_, height_, bitsPerPixel_)) {
        renderer_->setState(false, false);
    }
}

void CDibVideo::realizePalette() {
    // The window shows 32-bit colour: realising is building the lookup the paint uses.
    if (havePalette_) ++generation_;
}

void CDibVideo::videoPaint2() {
    // Cleared before the checks, so a paint without a window or a frame to write to does not stay
    // pending.
    paintPending_ = false;
    if (bitsPerPixel_ != 8 && bitsPerPixel_ != 16 && bitsPerPixel_ != 32) {
        GTFO("Invalid bitsPerPixel in videoPaint2(): bitsPerPixel=%d", bitsPerPixel_);
        return;
    }
    std::uint32_t* out = window_ ? platform::frameToWrite(window_, width_, height_) : nullptr;
    if (!out) return;
    const std::size_t count = static_cast<std::size_t>(width_) * height_;
    const std::uint8_t* in = bits_.data();
    if (bitsPerPixel_ == 8) {
        convertIndexed(in, lookup_, out, count);
    } else if (bitsPerPixel_ == 16) {
        for (std::size_t i = 0; i < count; ++i) {
            const std::uint32_t p = std::uint32_t(in[2 * i]) | std::uint32_t(in[2 * i + 1]) << 8;
            // Widens five or six bits to eight by repeating the top bits below: red 31 is 248,
            // then 248 | 7 = 255, and green 63 is 252 | 3 = 255, so full white stays white and 0
            // stays 0.
            const std::uint32_t r = (p >> 11 & 0x1F) << 3, g = (p >> 5 & 0x3F) << 2, b = (p & 0x1F) << 3;
            out[i] = (r | r >> 5) << 16 | (g | g >> 6) << 8 | (b | b >> 5);
        }
    } else {
        for (std::size_t i = 0; i < count; ++i) {
            std::uint32_t p;
            std::memcpy(&p, in + 4 * i, 4);
            out[i] = p & 0xFFFFFF;
        }
    }
    platform::showWrittenFrame(window_);
}

// True only when the program's palette differs from the one held, which spares present the
// rebuilding of tables that would come out the same.
bool CDibVideoBackEnd::takeProgramPalette() {
    const std::uint8_t* program = screenHooks().palette;
    if (!program || std::memcmp(program, palette_, sizeof palette_) == 0) return false;
    std::memcpy(palette_, program, sizeof palette_);
    return true;
}

void CDibVideoBackEnd::describe(SVideoBackEndFrame& frame) const {
    const SBitmapHeader& h = dib_.header();
    frame.firstRow = dib_.frameRow(0);
    frame.rowBytes = h.width * (h.bitCount / 8);
    frame.depth = dib_.depthRow(0);
    auto channel = [](const SDibChannel& c) {
        // The middle value is the step 1 << loss: loss 3 gives 8. Loss 32 marks no usable channel
        // and gets 0, as an int cannot be shifted that far.
        return SVideoChannel{c.shift, c.loss >= 32 ? 0 : 1 << c.loss, c.loss};
    };
    frame.channels = {channel(dib_.red()), channel(dib_.green()), channel(dib_.blue())};
}

bool CDibVideoBackEnd::setMode(int width, int height, int bitsPerPixel, SVideoBackEndFrame& frame) {
    // Comes first because the bitmap's colour tables are built from this palette. When the mode is
    // refused, frame is left unfilled.
    takeProgramPalette();
    dib_.setWindow(mainWindow);
    if (!dib_.setScreenResolution(width, height, bitsPerPixel)) return false;
    describe(frame);
    return true;
}

void CDibVideoBackEnd::setColourTable(SVideoBackEndFrame& frame) {
    takeProgramPalette();
    dib_.setColorTable16();
    describe(frame);
}

void CDibVideoBackEnd::present() {
    // A palette set since the bitmap was made reaches the paint as the palette message would,
    // the frame kept.
    if (dib_.header().bitCount == 8 && takeProgramPalette()) {
        dib_.createWindowsPalette();
        dib_.realizePalette();
    }
    dib_.setWindow(mainWindow);
    dib_.showScreen();
}
