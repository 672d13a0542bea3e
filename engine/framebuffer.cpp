/*
 * Drawing goes through rowTable: a pixel at (x, y) is found from the row's pointer and
 * bitsPerPixel, and colorIndex is turned into a stored value by colorTable16 or colorTable32, or
 * stored as it is at 8 bits. The video layer fills the rows, size and depth rows through the
 * hooks, and mapFrameBuffer swaps in a caller's buffer until unmapFrameBuffer puts the screen
 * back. Lines are cut to the clip window first and stepped pixel by pixel afterwards, while spans
 * clip themselves. A change to vgaPalette shows at 16 and 32 bits once setColorTable16 has run
 * again.
 */
#include "engine/framebuffer.h"
#include "engine/linestep.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "engine/draw2d.h"
#include "engine/renderer.h"
#include "engine/text2d.h"
#include "platform/atomicfile.h"
#include "support/charstream.h"
#include "support/filelookup.h"
#include "support/gtfo.h"
#include "wincore/video.h"
#include "wincore/winmain.h"

std::int32_t bitsPerPixel = 32;
std::int32_t xSize = 0;
std::int32_t ySize = 0;
std::uint8_t* rowTable[kMaxRows] = {};
std::uint32_t* zRowTable[kMaxRows] = {};
std::uint32_t colorIndex = 0;
std::uint8_t vgaPalette[768] = {};
std::uint16_t colorTable16[256] = {};
std::uint32_t colorTable32[256] = {};
float paletteBrightness[256] = {};
std::uint8_t quickMap[32768] = {};
std::uint32_t reciprocalTable[1920] = {};

// The edges are inclusive, so right and bottom at -1 make an empty window: hLine, vLine and
// fillRect draw nothing until a screen is attached or a buffer mapped.
std::int32_t clipLeft = 0, clipTop = 0, clipRight = -1, clipBottom = -1;
std::int32_t clipWidth = 0, clipHeight = 0;
std::int32_t projScaleX = 0, projScaleY = 0, projCenterX = 0, projCenterY = 0;

// 16 bits: 5-6-5; 32 bits: 8-8-8 with red highest, the layout the window presents.
SChannelLayout displayChannels16 = {11, 5, 0, 3, 2, 3};
SChannelLayout displayChannels32 = {16, 8, 0, 0, 0, 0};

namespace {

// The screen's state while a caller's buffer stands in for it. There is one such record, so maps
// do not nest.
struct SMappedScreen {
    std::int32_t xSize = 0;  // nonzero while a caller's buffer is mapped
    std::int32_t ySize = 0;
    std::int32_t bits = 0;
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
    std::uint8_t* firstRow = nullptr;
    std::ptrdiff_t stride = 0;
} mapped;

// Keeps a product in 32 bits the way the drawing code's integers wrap.
std::int32_t shl16(std::int32_t v) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(v) << 16); }

}  // namespace

// The row count is capped at kMaxRows because both row tables have that many entries. Depth rows
// are width values apart whatever strideBytes is, and without a depth buffer their pointers are
// null, which clearDepthRows tests for.
void attachScreenBuffer(void* firstRow, int width, int height, int bits, int strideBytes, std::uint32_t* depthRows) {
    xSize = width;
    ySize = height < kMaxRows ? height : kMaxRows;
    bitsPerPixel = bits;
    auto* base = static_cast<std::uint8_t*>(firstRow);
    for (int y = 0; y < ySize; ++y) {
        rowTable[y] = base + static_cast<std::ptrdiff_t>(y) * strideBytes;
        zRowTable[y] = depthRows ? depthRows + static_cast<std::ptrdiff_t>(y) * width : nullptr;
    }
    setClipWindow(0, 0, width - 1, height - 1);
    setColorTable16();
}

// Each palette byte loses its low bits and moves to its channel's place. With the initial layouts
// the entry (8, 4, 8) gives 1 << 11 | 1 << 5 | 1 = 0x0821 at 16 bits and 0x080408 at 32. Both
// tables are built whatever the current depth, so either is ready when the mode changes.
void setColorTable16() {
    for (int i = 0; i < 256; ++i) {
        const std::uint32_t r = vgaPalette[i * 3], g = vgaPalette[i * 3 + 1], b = vgaPalette[i * 3 + 2];
        const SChannelLayout& c16 = displayChannels16;
        colorTable16[i] =
            static_cast<std::uint16_t>(((r >> c16.redLoss) << c16.redShift) | ((g >> c16.greenLoss) << c16.greenShift) |
                                       ((b >> c16.blueLoss) << c16.blueShift));
        const SChannelLayout& c32 = displayChannels32;
        colorTable32[i] = ((r >> c32.redLoss) << c32.redShift) | ((g >> c32.greenLoss) << c32.greenShift) |
                          ((b >> c32.blueLoss) << c32.blueShift);
    }
}

void buildReciprocalTable() {
    // Division by zero is avoided by giving entry 0 the largest value, the same as entry 1. The
    // other quotients are truncated.
    reciprocalTable[0] = 0xFFFFFFFFu;
    for (std::uint32_t n = 1; n < 1920; ++n) reciprocalTable[n] = 0xFFFFFFFFu / n;
}

void pointFrameRows(void* firstRow, int strideBytes) {
    auto* base = static_cast<std::uint8_t*>(firstRow);
    // Relies on ySize from the last attach, so the new buffer must have at least that many rows.
    for (int y = 0; y < ySize; ++y) rowTable[y] = base + static_cast<std::ptrdiff_t>(y) * strideBytes;
}

void rebuildPixelConversionTables(int bits, const SVideoChannels& channels) {
    // Any depth other than 16 updates the 32-bit layout. A channel with a loss of 8 contributes
    // nothing, since a byte shifted right by 8 is 0.
    SChannelLayout& layout = bits == 16 ? displayChannels16 : displayChannels32;
    // The divisor's logarithm is the bits a channel drops from 8; 32 (no divisor) drops them all.
    auto loss = [](const SVideoChannel& c) { return c.divisorLog > 8 ? 8 : c.divisorLog; };
    layout = {channels.red.shift, channels.green.shift, channels.blue.shift,
              loss(channels.red), loss(channels.green), loss(channels.blue)};
    setColorTable16();
}

namespace {

void writeScreenLine(const char* text, int row) { drawText(text, 0, row); }

}  // namespace

void installScreenHooks() {
    SScreenHooks hooks;
    hooks.attach = attachScreenBuffer;
    hooks.pointRows = pointFrameRows;
    hooks.rebuildColours = rebuildPixelConversionTables;
    hooks.clearScreen = clearFrameBuffer;
    hooks.writeLine = writeScreenLine;
    // The palette is handed over as the array itself, so colours loaded into vgaPalette later are
    // seen through the hook without installing it again.
    hooks.palette = vgaPalette;
    setScreenHooks(hooks);
    // Back in the foreground the keyboard is emptied the 2D layer's way, the queue drained too.
    setKeyboardFlush(flushKeyboard);
}

// The order matters: the hooks go in before the mode is set, so that the new buffers reach
// attachScreenBuffer. That attach builds the colour tables from whatever vgaPalette holds then,
// which is why setColorTable16 runs once more after the palette is loaded.
void init2d() {
    debugPrint("init2d {\n");
    bitsPerPixel = 32;
    installScreenHooks();
    initVideoMemory();
    setScreenResolution(640, 480, 32);
    loadVgaPalette("vga.act");
    loadQuickMap("vga.map");
    setColorTable16();
    buildReciprocalTable();
    // Frames go through the renderer library when the settings name one that binds.
    startRendererVideo(screenWidth, screenHeight, 32);
    debugPrint("} init2d\n");
}

// The row tables point into buffers owned by the video layer, so they are cleared once those are
// released. With ySize at 0 the loops over the frame's rows do nothing.
void shutdown2d() {
    stopRendererVideo();
    releaseVideo();
    setScreenHooks(SScreenHooks{});
    xSize = ySize = 0;
    std::memset(rowTable, 0, sizeof rowTable);
    std::memset(zRowTable, 0, sizeof zRowTable);
}

// Replaces the palette bytes and nothing else; the caller runs setColorTable16 afterwards. A file
// that cannot be opened is fatal.
void loadVgaPalette(const char* name) {
    CInStreamFile file;
    if (!file.open("art", name, 1)) GTFO("Unable to open VGA palette");
    file.read(vgaPalette, sizeof vgaPalette);
    file.close();
}

// The name's ending is replaced from its first dot, so "vga.act" and "vga.map" both lead to
// fog/vga.map. A map found there is taken as it stands, without being compared with vgaPalette;
// the map is built and written when the open fails.
void loadQuickMap(const char* name) {
    char mapName[80];
    std::strncpy(mapName, name, sizeof mapName - 1);
    // strncpy leaves no terminator when the name fills the space it is given.
    mapName[sizeof mapName - 1] = 0;
    char* dot = std::strchr(mapName, '.');
    if (!dot) GTFO("hose!");
    // The ending needs five bytes with its terminator. In 80 bytes the last place it fits is
    // offset 75, so a later dot is moved back there and the name is cut.
    if (dot - mapName > static_cast<std::ptrdiff_t>(sizeof mapName) - 5) dot = mapName + sizeof mapName - 5;
    std::strcpy(dot, ".map");
    {
        CInStreamFile file;
        if (file.open("fog", mapName, 1)) {
            file.read(quickMap, sizeof quickMap);
            file.close();
            return;
        }
    }
    buildQuickMap();
    // Replaced whole: a map cut short (a kill, a full disk) would be read at every later
    // start as it was left.
    std::string disk;
    const std::string_view bytes(reinterpret_cast<const char*>(quickMap), sizeof quickMap);
    if (!diskPathForWriting("fog", mapName, disk) || !platform::replaceFile(disk, bytes))
        GTFO("Unable to write quick map!");
}

namespace {
// The maps of the last few palettes: a map is a function of the palette alone (its entries 10 to
// 229 and their brightness), and its search over every entry for each of 32,768 colours is dear.
// A palette shown again (a theme's windows opened anew, the panel's art reloaded) takes its map
// from here.
struct SQuickMapOfPalette {
    std::uint8_t palette[768];
    std::uint8_t map[32768];
};
constexpr std::size_t kRememberedQuickMaps = 4;
std::vector<SQuickMapOfPalette> rememberedQuickMaps;  // the most recent first
}  // namespace

void buildQuickMap() {
    for (int i = 0; i < 256; ++i) {
        const int r = vgaPalette[i * 3], g = vgaPalette[i * 3 + 1], b = vgaPalette[i * 3 + 2];
        // The factor is 1/sqrt(3), which brings the length of the colour vector back to the 0 to
        // 255 range: a grey of (100, 100, 100) has brightness 100. This runs before the remembered
        // maps are tried, so that paletteBrightness fits the palette on a hit as well.
        paletteBrightness[i] = std::sqrt(static_cast<float>(r * r + g * g + b * b)) * 0.57735027f;
    }
    for (std::size_t k = 0; k < rememberedQuickMaps.size(); ++k) {
        if (std::memcmp(rememberedQuickMaps[k].palette, vgaPalette, sizeof vgaPalette) != 0) continue;
        std::memcpy(quickMap, rememberedQuickMaps[k].map, sizeof quickMap);
        // Moves the hit to the front and keeps the order of the rest: a hit on C in A, B, C, D
        // leaves C, A, B, D. The last one is then the least recently used, which is the one
        // dropped below when the list is full.
        std::rotate(rememberedQuickMaps.begin(), rememberedQuickMaps.begin() + static_cast<std::ptrdiff_t>(k),
                    rememberedQuickMaps.begin() + static_cast<std::ptrdiff_t>(k) + 1);
        return;
    }
    searchQuickMap(quickMap);
    if (rememberedQuickMaps.size() == kRememberedQuickMaps) rememberedQuickMaps.pop_back();
    rememberedQuickMaps.insert(rememberedQuickMaps.begin(), SQuickMapOfPalette{});
    std::memcpy(rememberedQuickMaps.front().palette, vgaPalette, sizeof vgaPalette);
    std::memcpy(rememberedQuickMaps.front().map, quickMap, sizeof quickMap);
}

// ---- buffers and clipping ----

bool isFrameBufferMapped() { return mapped.xSize != 0; }

// All checks come before the first change, so a refused call leaves the screen's state as it was.
// A negative stride is accepted for bottom-up images, with buffer pointing at the row to be shown
// on top.
void mapFrameBuffer(void* buffer, int width, int height, int bits, int stride) {
    if (mapped.xSize) GTFO("mapFrameBuffer - already mapped!");
    // Zero means tightly packed rows: a width of 2 at 32 bits gives 8 bytes. It is resolved first
    // because the stride check below would refuse 0.
    if (stride == 0) stride = width * bits / 8;
    if (bits != 8 && bits != 16 && bits != 32) GTFO("mapFrameBuffer - invalid bits/pixel");
    if (std::abs(stride) < width * bits / 8) GTFO("mapFrameBuffer - invalid stride");
    if (width < 1 || height < 1) GTFO("mapFrameBuffer - invalid size");
    if (height > kMaxRows) GTFO("mapFrameBuffer - ySize too big!");
    if (!buffer) GTFO("mapFrameBuffer - invalid buffer!");
    mapped.xSize = xSize;
    mapped.ySize = ySize;
    mapped.bits = bitsPerPixel;
    mapped.left = clipLeft;
    mapped.top = clipTop;
    mapped.right = clipRight;
    mapped.bottom = clipBottom;
    mapped.firstRow = rowTable[0];
    // The screen's stride is not stored anywhere, so it is taken from the distance between two
    // rows. A single row needs none.
    mapped.stride = ySize > 1 ? rowTable[1] - rowTable[0] : 0;
    // A screen of no size still needs the mark to be nonzero.
    if (!mapped.xSize) mapped.xSize = -1;
    xSize = width;
    ySize = height;
    bitsPerPixel = bits;
    // The edges are set directly and not through setClipWindow, which leaves the screen's
    // clipWidth, clipHeight and projection in place. For this reason unmapFrameBuffer has just the
    // four edges to restore.
    clipLeft = 0;
    clipTop = 0;
    clipRight = width - 1;
    clipBottom = height - 1;
    auto* base = static_cast<std::uint8_t*>(buffer);
    for (int i = 0; i < height; ++i) rowTable[i] = base + static_cast<std::ptrdiff_t>(i) * stride;
}

void unmapFrameBuffer() {
    if (!mapped.xSize) GTFO("unmapFrameBuffer - frame buffer was not mapped!");
    xSize = mapped.xSize < 0 ? 0 : mapped.xSize;
    ySize = mapped.ySize;
    bitsPerPixel = mapped.bits;
    clipLeft = mapped.left;
    clipTop = mapped.top;
    clipRight = mapped.right;
    clipBottom = mapped.bottom;
    // Rows are recomputed from the first one and the stride, which requires the screen's rows to
    // have been evenly spaced.
    for (int i = 0; i < ySize; ++i) rowTable[i] = mapped.firstRow + static_cast<std::ptrdiff_t>(i) * mapped.stride;
    mapped.xSize = 0;
}

// Derives the 16.16 projection from the inclusive edges. For 10 to 329 the width is 320 and half
// of it 160, so the scale is 159 << 16 and the centre 170 << 16. The vertical scale is negated
// because row numbers grow downward.
void setClipWindow(int left, int top, int right, int bottom) {
    clipLeft = left;
    clipTop = top;
    clipRight = right;
    clipBottom = bottom;
    clipWidth = right - left + 1;
    clipHeight = bottom - top + 1;
    const auto halfW = static_cast<std::int16_t>(clipWidth / 2);
    const auto halfH = static_cast<std::int16_t>(clipHeight / 2);
    projScaleX = shl16(halfW - 1);
    projScaleY = -shl16(halfH - 1);
    projCenterX = shl16(clipLeft + halfW);
    projCenterY = shl16(clipTop + halfH);
}

namespace {
void zeroRun(std::uint8_t* p, std::size_t bytes) { std::memset(p, 0, bytes); }
}  // namespace

void clearFrameBuffer() {
    if (rendererActive && rendererEntries.APIDLLclear) {
        rendererEntries.APIDLLclear();
        return;
    }
    clearFrameRows();
}

// Works row by row because the stride may be wider than the pixels or negative; bytes between the
// rows are left alone.
void clearFrameRows() {
    const std::size_t rowBytes = static_cast<std::size_t>(xSize) * static_cast<std::size_t>(bitsPerPixel) / 8;
    for (int y = 0; y < ySize; ++y)
        if (rowTable[y]) zeroRun(rowTable[y], rowBytes);
}

// Clears whole rows from clipTop to clipBottom in one run, ignoring the left and right edges. This
// needs the depth rows to be contiguous and xSize values long. Zero is the farthest depth, as
// drawLineZ lets larger values win.
void clearDepthRows() {
    if (clipBottom < clipTop || !zRowTable[clipTop]) return;
    const std::size_t count = static_cast<std::size_t>(clipBottom - clipTop + 1) * static_cast<std::size_t>(xSize);
    zeroRun(reinterpret_cast<std::uint8_t*>(zRowTable[clipTop]), count * 4);
}

void fillClipWindow(int colour) {
    if (rendererActive) {
        rendererFillClipWindow(colour);
        return;
    }
    // Without a renderer the window is cleared, whatever the colour.
    const int bytesPerPixel = bitsPerPixel / 8;
    for (int y = clipTop; y <= clipBottom; ++y)
        zeroRun(rowTable[y] + static_cast<std::ptrdiff_t>(clipLeft) * bytesPerPixel,
                static_cast<std::size_t>(clipWidth) * bytesPerPixel);
}

// ---- pixels and lines ----

namespace {
// Does no clipping: the caller must keep x and y inside the buffer. Any depth other than 8 or 16
// is written as 32 bits.
inline void plot(int x, int y) {
    switch (bitsPerPixel) {
        case 8:
            rowTable[y][x] = static_cast<std::uint8_t>(colorIndex);
            break;
        case 16:
            reinterpret_cast<std::uint16_t*>(rowTable[y])[x] = colorTable16[colorIndex & 0xFF];
            break;
        default:
            reinterpret_cast<std::uint32_t*>(rowTable[y])[x] = colorTable32[colorIndex & 0xFF];
            break;
    }
}
}  // namespace

void putPixel(int x, int y) { plot(x, y); }

void hLine(int x1, int y, int x2) {
    if (y < clipTop || y > clipBottom) return;
    if (x1 < clipLeft) x1 = clipLeft;
    if (x2 > clipRight) x2 = clipRight;
    int count = x2 - x1 + 1;
    if (count <= 0) return;
    std::uint8_t* row = rowTable[y];
    switch (bitsPerPixel) {
        case 8: {
            std::uint8_t* p = row + x1;
            // Repeats the index in all four bytes, so index 7 becomes 0x07070707. The copies go
            // through memcpy because a span may start at an address that is not a multiple of 4.
            const std::uint32_t quad = (colorIndex & 0xFF) * 0x01010101u;
            for (; count >= 4; count -= 4, p += 4) std::memcpy(p, &quad, 4);
            for (; count > 0; --count) *p++ = static_cast<std::uint8_t>(colorIndex);
            break;
        }
        case 16: {
            std::uint8_t* p = row + static_cast<std::ptrdiff_t>(x1) * 2;
            const std::uint16_t pixel = colorTable16[colorIndex & 0xFF];
            const std::uint32_t pair = pixel * 0x10001u;
            for (; count >= 2; count -= 2, p += 4) std::memcpy(p, &pair, 4);
            if (count) std::memcpy(p, &pixel, 2);
            break;
        }
        case 32: {
            auto* p = reinterpret_cast<std::uint32_t*>(row) + x1;
            const std::uint32_t pixel = colorTable32[colorIndex & 0xFF];
            for (int i = 0; i < count; ++i) p[i] = pixel;
            break;
        }
        default:
            GTFO("hLine - invalid bitsPerPixel");
    }
}

void vLine(int x, int y1, int y2) {
    if (x < clipLeft || x > clipRight) return;
    if (y1 < clipTop) y1 = clipTop;
    if (y2 > clipBottom) y2 = clipBottom;
    if (y2 < y1) return;
    // Checked here because plot would treat an unknown depth as 32 bits.
    if (bitsPerPixel != 8 && bitsPerPixel != 16 && bitsPerPixel != 32) GTFO("vLine - invalid bitsPerPixel");
    for (int y = y1; y <= y2; ++y) plot(x, y);
}

void fillRect(int x1, int y1, int x2, int y2, int colour) {
    if (x1 < clipLeft) x1 = clipLeft;
    if (x2 > clipRight) x2 = clipRight;
    if (x2 < x1) return;
    if (y1 < clipTop) y1 = clipTop;
    if (y2 > clipBottom) y2 = clipBottom;
    if (y2 < y1) return;
    // hLine takes its colour from the global colorIndex, so the caller's value is put aside and
    // restored after the last row.
    const std::uint32_t saved = colorIndex;
    colorIndex = static_cast<std::uint32_t>(colour);
    for (int y = y1; y <= y2; ++y) hLine(x1, y, x2);
    colorIndex = saved;
}

// The frame lies one pixel outside the given rectangle: a fill from 3 to 5 gets a frame from 2 to
// 6. Each side is clipped separately, so a frame partly outside the window keeps its visible
// parts.
void drawFramedRect(int x1, int y1, int x2, int y2, int fillColour, int frameColour) {
    fillRect(x1, y1, x2, y2, fillColour);
    const std::uint32_t saved = colorIndex;
    colorIndex = static_cast<std::uint32_t>(frameColour);
    hLine(x1 - 1, y1 - 1, x2 + 1);
    hLine(x1 - 1, y2 + 1, x2 + 1);
    vLine(x1 - 1, y1 - 1, y2 + 1);
    vLine(x2 + 1, y1 - 1, y2 + 1);
    colorIndex = saved;
}

void drawLineUnclipped(int x1, int y1, int x2, int y2) { stepLine(x1, y1, x2, y2, plot); }

void drawLineZ(int x1, int y1, std::int32_t z1, int x2, int y2, std::int32_t z2) {
    // The depths are swapped with their ends, so that z1 stays with the upper end, where the
    // stepping starts.
    if (y2 < y1) {
        std::swap(x1, x2);
        std::swap(y1, y2);
        std::swap(z1, z2);
    }
    const int dy = y2 - y1;
    const int dx = x2 - x1;
    const int adx = dx < 0 ? -dx : dx;
    const bool xMajor = dy < adx;
    // Dividing by the number of pixels, one more than the longer side, also keeps a single point
    // from dividing by zero. From depth 0 to 400 over x 0 to 3 the step is 100 and the pixels get
    // 0, 100, 200 and 300.
    const auto zStep = static_cast<std::int32_t>((static_cast<std::int64_t>(z2) - z1) / ((xMajor ? adx : dy) + 1));
    std::int32_t z = z1;
    stepLine(x1, y1, x2, y2, [&z, zStep](int x, int y) {
        std::uint32_t& stored = zRowTable[y][x];
        if (stored < static_cast<std::uint32_t>(z)) {  // nearer only, unsigned
            stored = static_cast<std::uint32_t>(z);
            plot(x, y);
        }
        // Advances for hidden pixels too, or the depths after them would lag. The sum is unsigned
        // so that it wraps instead of overflowing.
        z = static_cast<std::int32_t>(static_cast<std::uint32_t>(z) + static_cast<std::uint32_t>(zStep));
    });
}

namespace {
// Bits 1 and 2 mean below and above, 4 and 8 right and left, so code & 3 asks about rows alone.
// With a window from 5 to 14, the point (0, 0) gets 2 | 8 = 10.
int outcode(int x, int y, int left, int top, int right, int bottom) {
    int code = 0;
    if (y > bottom) code |= 1;
    if (y < top) code |= 2;
    if (x > right) code |= 4;
    if (x < left) code |= 8;
    return code;
}
}  // namespace

// Moves one outside end to one edge per pass and recodes it. If both ends share a bit, the line
// lies wholly beyond that edge and is dropped. For (0, 0) to (19, 19) in a window from 5 to 14,
// the first end goes to (4, 5) by truncation, then to (5, 5), and the second to (13, 14).
void clipLine2d(int x1, int y1, int x2, int y2, int left, int top, int right, int bottom) {
    int c1 = outcode(x1, y1, left, top, right, bottom);
    int c2 = outcode(x2, y2, left, top, right, bottom);
    for (int pass = 0; pass < 100; ++pass) {
        if ((c1 | c2) == 0) {
            drawLineUnclipped(x1, y1, x2, y2);
            return;
        }
        if (c1 & c2) return;
        const bool first = c1 != 0;
        const int code = first ? c1 : c2;
        int& px = first ? x1 : x2;
        int& py = first ? y1 : y2;
        if (code & 3) {
            const int e = (code & 1) ? bottom : top;
            if (y2 != y1) {
                // The fraction is 16.16 and computed in 64 bits. It must be taken before py is
                // set, since px and py refer to the very ends it is computed from.
                const std::int64_t t = (static_cast<std::int64_t>(e - y1) * 65536) / (y2 - y1);
                px = x1 + static_cast<int>((static_cast<std::int64_t>(x2 - x1) * t) >> 16);
            }
            py = e;
        } else {
            const int e = (code & 4) ? right : left;
            if (x2 != x1) {
                const std::int64_t t = (static_cast<std::int64_t>(e - x1) * 65536) / (x2 - x1);
                py = y1 + static_cast<int>((static_cast<std::int64_t>(y2 - y1) * t) >> 16);
            }
            px = e;
        }
        (first ? c1 : c2) = outcode(px, py, left, top, right, bottom);
    }
    GTFO("2d line clipping exceeded max iterations");
}

void drawLine(int x1, int y1, int x2, int y2) { clipLine2d(x1, y1, x2, y2, clipLeft, clipTop, clipRight, clipBottom); }
