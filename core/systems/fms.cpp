/*
 * Runs a character display from key press to frame. Keys change the screen number, page,
 * scratchpad and brightness; poll adds up the time on the screen and calls that screen's draw
 * method. The self test shows the usual course: clear the cells, put text, OR colours over it,
 * then render the cells into the pixel buffer, which blitTo scales by the brightness and copies to
 * the frame. setLayout has to come first, since without a buffer poll, render and blitTo return
 * early. The screen state goes through the tagged stream; cells and pixels do not, as they are
 * drawn again.
 */
#include "core/systems/fms.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/base/stream.h"
#include "core/object/eventmsg.h"
#include "core/object/hardwaretype.h"
#include "core/object/registry.h"
#include "engine/framebuffer.h"
#include "support/tag.h"

const SClassInfo CFMSys::classRecord("CFMSys", makeTag("ufms"), &newObjectAs<CSubsystem, CFMSys>,
                                     &CDependent::classRecord, 0);

namespace {

#include "core/systems/fmsfont_tables.inc"

// A glyph record: flag, width, height, x offset, y offset (from the baseline), advance, line
// height, then the cover bytes row by row.
// A glyph as render walks it: only its covered pixels, in record order.
struct SInk {
    // Position inside the glyph. The record holds width and height in one byte, so neither
    // coordinate passes 254.
    std::uint8_t x, y, cover;
};
struct SInkedGlyph {
    int width = 0, height = 0, xOffset = 0, yOffset = 0, advance = 0;
    std::vector<SInk> ink;
};

// Font 0 the small one, 1 the large one; made from the records once.
const SInkedGlyph& inkedGlyph(int font, std::uint8_t code) {
    static const std::vector<SInkedGlyph> glyphs = [] {
        // Two fonts of 256 codes, found at font * 256 + code: code 65 of the large font sits at
        // 321.
        std::vector<SInkedGlyph> out(512);
        for (int f = 0; f < 2; ++f)
            for (int c = 0; c < 256; ++c) {
                const std::uint8_t* record = f ? kFmsLargeFont[c] : kFmsSmallFont[c];
                SInkedGlyph& g = out[static_cast<std::size_t>(f * 256 + c)];
                g.width = record[1];
                g.height = record[2];
                // The offsets are signed bytes, so 0xFE means -2. A negative y offset lifts the
                // glyph above the baseline.
                g.xOffset = static_cast<std::int8_t>(record[3]);
                g.yOffset = static_cast<std::int8_t>(record[4]);
                g.advance = record[5];
                // The cover bytes follow seven header bytes. In a glyph 5 wide, the pixel at x 2,
                // y 3 is byte 7 + 3 * 5 + 2 = 24. Zero cover is dropped, so a glyph without any
                // ends with an empty list.
                for (int y = 0; y < g.height; ++y)
                    for (int x = 0; x < g.width; ++x)
                        if (const std::uint8_t a = record[7 + y * g.width + x])
                            g.ink.push_back({static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), a});
            }
        return out;
    }();
    // The font must be 0 or 1; the index is not checked.
    return glyphs[static_cast<std::size_t>(font * 256 + code)];
}

// A blank or an unlisted letter gives 0, which changes nothing when putColours ORs it in. A mask
// can therefore skip columns with spaces.
std::uint32_t maskColour(char letter) {
    switch (letter) {
        case 'a':
            return 0x808080;
        case 'b':
            return 0xB28352;
        case 'c':
            return 0x00FFFF;
        case 'g':
            return 0x00FF00;
        case 'm':
            return 0xFF00FF;
        case 'r':
            return 0xFF0000;
        case 's':
            return 0xCE6770;
        case 'w':
            return 0xFFFFFF;
        case 'y':
            return 0xFFFF00;
        default:
            return 0;
    }
}

// The self test's brightness ramp: full after a quarter of a second.
constexpr double kRampSeconds = 0.25;
constexpr double kSelfTestSeconds = 6.5;

}  // namespace

// The text array has no initialiser of its own and would otherwise hold random codes. The unit
// starts switched off and without a pixel buffer.
CFMSys::CFMSys() : CDependent(makeTag("ufms")) {
    hardware_ = hardware::OTHER;
    std::memset(text, ' ', sizeof text);
}

CFMSys::~CFMSys() { delete[] pixels; }

// Splits the area into whole cells and shares the remainder between the margins. An area of 500 x
// 300 gives cells of 20 x 27, an origin of (10, 1) and a baseline 27 - 6 = 21 pixels below the
// cell's top.
void CFMSys::setLayout(std::int32_t w, std::int32_t h) {
    delete[] pixels;
    // Cleared before the new allocation: an empty area then leaves a null buffer, and a failed
    // allocation leaves no dangling pointer for the destructor.
    pixels = nullptr;
    width = std::max(w, 0);
    height = std::max(h, 0);
    if (width > 0 && height > 0) pixels = new std::uint32_t[static_cast<std::size_t>(width) * height]();
    cellWidth = width / kColumns;
    cellHeight = height / kRows;
    originX = (width - kColumns * cellWidth) / 2;
    originY = (height - kRows * cellHeight) / 2;
    baseline = cellHeight - cellHeight / 4;
}

// A start outside the grid drops the whole text; text running past column 23 is cut there and does
// not wrap. The colour replaces the cell's whole word, so masks have to be applied afterwards.
void CFMSys::putText(std::int32_t column, std::int32_t row, std::uint32_t colour, const char* format, ...) {
    if (column < 0 || column >= kColumns || row < 0 || row >= kRows) return;
    char buffer[512];
    va_list arguments;
    va_start(arguments, format);
    const int made = std::vsnprintf(buffer, sizeof buffer, format, arguments);
    va_end(arguments);
    // A negative result is a formatting error, after which the buffer's content can't be relied
    // on.
    if (made < 0) return;
    for (int i = 0; buffer[i] && column + i < kColumns; ++i) {
        if (buffer[i] == ' ') continue;
        text[row][column + i] = static_cast<std::uint8_t>(buffer[i]);
        colours[row][column + i] = colour;
    }
}

// ORing keeps the large-font bit set by putText: 0x2000000 with 'g' becomes 0x200FF00. It also
// mixes colours, so 'r' and then 'g' on one cell give yellow.
void CFMSys::putColours(std::int32_t column, std::int32_t row, const char* mask) {
    if (column < 0 || column >= kColumns || row < 0 || row >= kRows) return;
    for (int i = 0; mask[i] && column + i < kColumns; ++i) colours[row][column + i] |= maskColour(mask[i]);
}

// Zeroing the colour words matters as much as blanking the text, because putColours can add bits
// but not remove them, and old colours would mix into the new page.
void CFMSys::clearScreen() {
    if (pixels) std::fill_n(pixels, static_cast<std::size_t>(width) * height, kBackground);
    std::memset(text, ' ', sizeof text);
    std::memset(colours, 0, sizeof colours);
}

// The row is copied as raw codes. A zero code, such as the first cell of the character test, ends
// the string early for a reader that treats it as text.
void CFMSys::rowText(int row, char (&out)[kColumns + 1]) const {
    std::memcpy(out, text[row], kColumns);
    out[kColumns] = 0;
}

// Blends onto whatever the buffer holds, so a fresh page needs clearScreen first; a second render
// over the same pixels would thicken the soft edges.
void CFMSys::render() {
    if (!pixels) return;
    for (int row = 0; row < kRows; ++row)
        for (int column = 0; column < kColumns; ++column) {
            const std::uint8_t code = text[row][column];
            if (code == ' ') continue;
            const std::uint32_t word = colours[row][column];
            const SInkedGlyph& g = inkedGlyph(word & kLarge ? 1 : 0, code);
            if (g.ink.empty()) continue;
            // Centres the advance width in the cell: a cell of 20 and an advance of 12 leave 4
            // pixels on the left before the glyph's own offset.
            const int left = originX + column * cellWidth + (cellWidth - g.advance) / 2 + g.xOffset;
            const int top = originY + row * cellHeight + baseline + g.yOffset;
            const std::uint32_t red = (word >> 16) & 0xFF, green = (word >> 8) & 0xFF, blue = word & 0xFF;
            // Full cover leaves nothing of the old pixel.
            const std::uint32_t solid = (red * 255 / 256) << 16 | (green * 255 / 256) << 8 | (blue * 255 / 256);
            // One test for the whole glyph spares the test per pixel. Glyphs that cross the
            // buffer's edge are still drawn, pixel by pixel, without the part outside.
            const bool inside = left >= 0 && top >= 0 && left + g.width <= width && top + g.height <= height;
            for (const SInk& ink : g.ink) {
                const int px = left + ink.x, py = top + ink.y;
                if (!inside && (px < 0 || px >= width || py < 0 || py >= height)) continue;
                std::uint32_t& p = pixels[static_cast<std::size_t>(py) * width + px];
                const std::uint32_t a = ink.cover;
                // The shortcut gives the same value as the blend below would at cover 255: a
                // channel of 255 becomes 255 * 255 / 256 = 254.
                if (a == 255) {
                    p = solid;
                    continue;
                }
                const std::uint32_t old = p;
                // Weighted mean of old and new. An old channel of 48 under a new 255 at cover 128
                // gives (48 * 127 + 255 * 128) / 256 = 151.
                const std::uint32_t r = (((old >> 16) & 0xFF) * (255 - a) + red * a) / 256;
                const std::uint32_t gr = (((old >> 8) & 0xFF) * (255 - a) + green * a) / 256;
                const std::uint32_t b = ((old & 0xFF) * (255 - a) + blue * a) / 256;
                p = (r << 16) | (gr << 8) | b;
            }
        }
}

// Fills the rectangle between the two points, which is a line only if they share a row or a
// column. Ends outside are clamped; a line wholly outside leaves an empty range and draws nothing.
void CFMSys::straightLine(int x1, int y1, int x2, int y2, std::uint32_t colour) {
    if (!pixels) return;
    const int left = std::max(std::min(x1, x2), 0), right = std::min(std::max(x1, x2), width - 1);
    const int top = std::max(std::min(y1, y2), 0), bottom = std::min(std::max(y1, y2), height - 1);
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) pixels[static_cast<std::size_t>(y) * width + x] = colour;
}

void CFMSys::blitTo(std::int32_t x, std::int32_t y) {
    if (!pixels || (bitsPerPixel != 16 && bitsPerPixel != 32)) return;
    // The clip bounds are inclusive, hence the - 1 on the far edges.
    const int left = std::max(x, clipLeft), right = std::min(x + width - 1, clipRight);
    const int top = std::max(y, clipTop), bottom = std::min(y + height - 1, clipBottom);
    if (left > right || top > bottom || top < 0 || bottom >= kMaxRows) return;  // the clip window keeps to the rows
    const SChannelLayout& c = bitsPerPixel == 16 ? displayChannels16 : displayChannels32;
    const std::uint32_t level = brightness;
    // The usual frame holds the buffer's own layout: red and blue scale in one product.
    const bool sameLayout = bitsPerPixel == 32 && c.redShift == 16 && c.greenShift == 8 && c.blueShift == 0 &&
                            c.redLoss == 0 && c.greenLoss == 0 && c.blueLoss == 0;
    for (int row = top; row <= bottom; ++row) {
        // Skips the clipped part of the source: with x = -10 and left = 0, reading starts at the
        // tenth pixel of the buffer row.
        const std::uint32_t* from = pixels + static_cast<std::size_t>(row - y) * width + (left - x);
        std::uint8_t* to = rowTable[row];
        // A row without a frame address is passed over.
        if (!to) continue;
        if (sameLayout) {
            // Byte by byte, each channel (c * level) / 256; the buffer's top byte is 0.
            const auto* in = reinterpret_cast<const std::uint8_t*>(from);
            std::uint8_t* out = to + left * 4;
            const int bytes = (right - left + 1) * 4;
            // At level 128 a channel of 200 becomes 100. At 255 it loses a little too: 255 becomes
            // 254.
            for (int i = 0; i < bytes; ++i)
                out[i] = static_cast<std::uint8_t>((static_cast<std::uint32_t>(in[i]) * level) >> 8);
            continue;
        }
        for (int column = left; column <= right; ++column) {
            const std::uint32_t p = *from++;
            const std::uint32_t r = ((p >> 16) & 0xFF) * level / 256;
            const std::uint32_t g = ((p >> 8) & 0xFF) * level / 256;
            const std::uint32_t b = (p & 0xFF) * level / 256;
            // Drops the low bits the display lacks, then moves the rest into place: red 200 with a
            // loss of 3 and a shift of 11 is 25 << 11.
            const std::uint32_t packed = ((r >> c.redLoss) << c.redShift) | ((g >> c.greenLoss) << c.greenShift) |
                                         ((b >> c.blueLoss) << c.blueShift);
            if (bitsPerPixel == 32) {
                // Copied as bytes because the row address is a byte pointer with no promised
                // alignment.
                std::memcpy(to + column * 4, &packed, 4);
            } else {
                const auto half = static_cast<std::uint16_t>(packed);
                std::memcpy(to + column * 2, &half, 2);
            }
        }
    }
}

void CFMSys::setScreen(std::int32_t n) {
    // The menu and the switch-off question are not remembered, so the page beneath them survives.
    // From navigation to the menu, to the question and back, lastScreen stays kNav.
    if (screen != kDisplayMenu && screen != kConfirmOff) lastScreen = screen;
    screen = n;
    page = 0;
    state = 0;
    // The self test takes its brightness and progress from this time, so entering a screen has to
    // restart it.
    stateTime = 0.0;
    // The whole array is zeroed because the letter and digit keys write one character and rely on
    // the next being the terminator.
    std::memset(scratchpad, 0, sizeof scratchpad);
}

void CFMSys::poll(float& elapsed) {
    CDependent::poll(elapsed);
    // Without power each poll forces the off screen again. When power returns the unit stays dark
    // until function key 14 is pressed.
    if (!isActive()) {
        setScreen(kOff);
        // Must follow setScreen, which has just stored the previous screen here.
        lastScreen = kOff;
        brightness = 0;
        return;
    }
    // Returns before time is added, so the self test does not advance while there is no buffer.
    if (!pixels) return;
    stateTime += elapsed;
    switch (screen) {
        case kOff:
            drawOff();
            break;
        case kSelfTest:
            drawSelfTest();
            break;
        case kInit:
            drawInit();
            break;
        case kFlightPlan:
            drawFlightPlan();
            break;
        case kFlightPlanSummary:
            drawFlightPlanSummary();
            break;
        case kNav:
            drawNav();
            break;
        case kDirectTo:
            drawDirectTo();
            break;
        case kDisplayMenu:
            drawDisplayMenu();
            break;
        case kConfirmOff:
            drawConfirmOff();
            break;
        // Catches numbers without a screen, such as 6, which a stream may deliver. The
        // initialisation page is drawn from the next poll on.
        default:
            screen = kInit;
            break;
    }
}

// Touches the pixels and brightness alone; the cells keep their last characters.
void CFMSys::drawOff() {
    if (pixels) std::fill_n(pixels, static_cast<std::size_t>(width) * height, kBackground);
    brightness = 0;
}

void CFMSys::drawCharacterTest() {
    // The grid has 264 cells, so the cast wraps and the last eight repeat codes 0 to 7.
    for (int i = 0; i < kRows * kColumns; ++i) {
        text[i / kColumns][i % kColumns] = static_cast<std::uint8_t>(i);
        colours[i / kColumns][i % kColumns] = 0x2FFFF80;
    }
    render();
}

void CFMSys::drawGridTest() {
    clearScreen();
    for (int column = 0; column < kColumns; ++column)
        straightLine(columnCentre(column), rowCentre(0), columnCentre(column), rowCentre(kRows - 1), 0xFFFFFF);
    for (int row = 0; row < kRows; ++row)
        straightLine(columnCentre(0), rowCentre(row), columnCentre(kColumns - 1), rowCentre(row), 0xFFFFFF);
}

void CFMSys::drawSelfTest() {
    // 1020 is 255 / 0.25: after 0.1 seconds the level is 102. The comparison keeps the product
    // within a byte.
    brightness = stateTime <= kRampSeconds ? static_cast<std::uint8_t>(static_cast<int>(stateTime * 1020.0)) : 255;
    clearScreen();
    static const char* const kSelfTestRows[kRows] = {
        "        UNS - 1         ", nullptr, nullptr, nullptr, "  CPU                   ", "  RAM                   ",
        "  DATABASE              ", "  CONFIG MODULE         ", "  AUXILIARY             ", "  ARINC                 ",
        "  ANALOG                "};
    // The text goes in with the large-font bit and no colour; fillRow adds the green below, after
    // the steps are in place.
    putRows(kSelfTestRows, kLarge);
    struct SStep {
        double from;
        int column, row;
        const char* format;
        int value;
    };
    // Must stay in time order, since every step already reached is put again and the later text
    // wins: at 2.75 seconds the bank shows 50%. The bank texts are all 11 characters, and the
    // final PASS covers each digit and the percent sign; a shorter one would leave some standing,
    // as blanks don't erase.
    static const SStep kSteps[] = {
        {1.0, 18, 4, "PASS", 0},          {2.0, 18, 5, "PASS", 0},          {2.5, 11, 6, "BANK 1  %d%%", 10},
        {2.6, 11, 6, "BANK 1  %d%%", 20}, {2.65, 11, 6, "BANK 1  %d%%", 30}, {2.7, 11, 6, "BANK 1  %d%%", 40},
        {2.75, 11, 6, "BANK 1  %d%%", 50}, {2.8, 11, 6, "BANK 1  %d%%", 60}, {2.85, 11, 6, "BANK 1  %d%%", 70},
        {2.9, 11, 6, "BANK 1  %d%%", 80}, {2.95, 11, 6, "BANK 1  %d%%", 90}, {3.0, 11, 6, "BANK 2  %d%%", 10},
        {3.5, 11, 6, "BANK 2  %d%%", 20}, {4.0, 11, 6, "BANK 2  %d%%", 30}, {4.5, 11, 6, "BANK 2  %d%%", 40},
        {4.7, 11, 6, "BANK 2  %d%%", 50}, {4.9, 11, 6, "BANK 2  %d%%", 60}, {5.1, 11, 6, "BANK 2  %d%%", 70},
        {5.2, 11, 6, "BANK 2  %d%%", 80}, {5.3, 11, 6, "BANK 2  %d%%", 90}, {5.4, 11, 6, "BANK 2 PASS", 0},
        {5.6, 18, 7, "PASS", 0},          {5.8, 18, 8, "PASS", 0},          {6.0, 18, 9, "PASS", 0},
        {6.2, 18, 10, "PASS", 0}};
    for (const SStep& step : kSteps)
        if (stateTime >= step.from) putText(step.column, step.row, kLarge, step.format, step.value);
    fillRow(0, kRows - 1, "gggggggggggggggggggggggg");
    render();
    // Comes after render, so this poll still shows the finished test and the next one draws the
    // initialisation page.
    if (stateTime >= kSelfTestSeconds) setScreen(kInit);
}

// A null row is skipped. Passing the row through "%s" keeps a percent sign in it from being read
// as a format.
void CFMSys::putRows(const char* const (&rows)[kRows], std::uint32_t colour) {
    for (int row = 0; row < kRows; ++row)
        if (rows[row]) putText(0, row, colour, "%s", rows[row]);
}

void CFMSys::maskRows(const char* const (&masks)[kRows]) {
    for (int row = 0; row < kRows; ++row)
        if (masks[row]) putColours(0, row, masks[row]);
}

void CFMSys::fillRow(int first, int last, const char* mask) {
    for (int row = first; row <= last; ++row) putColours(0, row, mask);
}

// The field starts at column 13 of row 1 and is eight cells wide. The change is in the pixels, so
// each call adds again until the buffer is cleared.
void CFMSys::brightenEntryField() {
    if (!pixels) return;
    const int left = std::max(originX + 13 * cellWidth, 0);
    const int right = std::min(left + kScratchpadLength * cellWidth, width);
    const int top = std::max(originY + cellHeight, 0);
    const int bottom = std::min(top + cellHeight, height);
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) {
            std::uint32_t& p = pixels[static_cast<std::size_t>(y) * width + x];
            // Background 0x303040 becomes 0x707080. Without the limit 0xD0 + 0x40 would carry into
            // the neighbouring channel.
            const std::uint32_t r = std::min<std::uint32_t>(((p >> 16) & 0xFF) + 0x40, 255);
            const std::uint32_t g = std::min<std::uint32_t>(((p >> 8) & 0xFF) + 0x40, 255);
            const std::uint32_t b = std::min<std::uint32_t>((p & 0xFF) + 0x40, 255);
            p = (r << 16) | (g << 8) | b;
        }
}

// ---- keys ----

void CFMSys::letterKey(std::int32_t n) {
    const std::size_t length = std::strlen(scratchpad);
    // n counts from 0 for 'A'. The length limit leaves the zero after the eighth character in
    // place, so strlen keeps working.
    if (isActive() && screen == kDirectTo && length < kScratchpadLength)
        scratchpad[length] = static_cast<char>('A' + n);
}

void CFMSys::digitKey(std::int32_t n) {
    const std::size_t length = std::strlen(scratchpad);
    if (isActive() && screen == kDirectTo && length < kScratchpadLength)
        scratchpad[length] = static_cast<char>('0' + n);
}

void CFMSys::functionKey(std::int32_t n) {
    if (!isActive() || (screen == kOff && n != 14)) return;
    // During the self test and initialisation the page keys do nothing; line key 4 leads on from
    // initialisation.
    const bool pageScreen = screen == kSelfTest || screen == kInit;
    switch (n) {
        case 1:
            if (!pageScreen) setScreen(kNav);
            break;
        case 3:
            if (!pageScreen) setScreen(kDirectTo);
            break;
        case 7:
            if (!pageScreen) setScreen(kFlightPlan);
            break;
        case 5:
            // Pages count from 0, and the test stops the key there.
            if ((screen == kFlightPlan || screen == kFlightPlanSummary || screen == kDirectTo) && page > 0) --page;
            break;
        case 11:
            if (screen == kFlightPlan || screen == kDirectTo) ++page;
            break;
        case 12:
            if (screen == kDirectTo) {
                const std::size_t length = std::strlen(scratchpad);
                // Rubs out the last character; an empty scratchpad has none, and its length - 1
                // would wrap.
                if (length > 0) scratchpad[length - 1] = 0;
            }
            break;
        case 14:
            // The power key: off starts the self test, the menu switches off, and any other screen
            // opens the menu. A second press from a page therefore switches the unit off.
            if (screen == kOff) {
                setScreen(kSelfTest);
            } else if (screen == kDisplayMenu) {
                setScreen(kOff);
                // Darkens the display at once, without waiting for the next poll to do it.
                brightness = 0;
            } else {
                setScreen(kDisplayMenu);
            }
            break;
        default:
            break;
    }
}

void CFMSys::lineKey(std::int32_t n) {
    if (!isActive() || screen == kOff) return;
    switch (n) {
        case 4:
            if (screen == kInit) setScreen(kFlightPlan);
            break;
        case 5:
            // The limit keeps the sum within a byte: 223 goes to 255, and 224 or more stays.
            if (screen == kDisplayMenu && brightness <= 223) brightness = static_cast<std::uint8_t>(brightness + 32);
            if (screen == kConfirmOff) setScreen(kOff);
            break;
        case 6:
            // Stepping down from 255 ends at 31, where another 32 would wrap. This test has to
            // precede the next one, or the press that returns from the question would also dim the
            // screen.
            if (screen == kDisplayMenu && brightness >= 32) brightness = static_cast<std::uint8_t>(brightness - 32);
            if (screen == kConfirmOff) setScreen(kDisplayMenu);
            break;
        case 7:
            // Returns through setScreen, so the page number and scratchpad start afresh.
            if (screen == kDisplayMenu) setScreen(lastScreen);
            break;
        case 9:
            if (screen == kDisplayMenu) setScreen(kConfirmOff);
            break;
        default:
            break;
    }
}

// ---- messages, streams, clone ----

int CFMSys::receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) {
    // Unit 0 in the address reaches this unit whatever its number. Otherwise unit, group and
    // hardware must all match, or the message is left unhandled with 0.
    const std::int32_t unit = message.addressPart(kAddressUnit);
    if ((unit != 0 && unit != unitNumber_) || message.group != unitId_ ||
        message.addressPart(kAddressHardware) != hardware::OTHER)
        return 0;
    if (id == kMessageGetData) {
        // Hands out the object's own address; the receiver must not delete it.
        message.setVoidPointer(this, static_cast<void*>(this));
        return 1;
    }
    return CDependent::receiveMessage(id, group, message);
}

int CFMSys::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("cscr"):
            // Stored unchecked; poll replaces a number it has no screen for.
            stream.readInt(screen);
            return kHandled;
        case makeTag("lscr"):
            stream.readInt(lastScreen);
            return kHandled;
        case makeTag("cpge"):
            stream.readInt(page);
            return kHandled;
        case makeTag("cstt"):
            stream.readInt(state);
            return kHandled;
        case makeTag("sttt"): {
            // The stream carries a float, while the member is a double.
            float seconds = 0.0f;
            stream.readFloat(seconds);
            stateTime = seconds;
            return kHandled;
        }
        case makeTag("brit"): {
            // One byte in a binary stream; its number in a text one.
            if (stream.isText()) {
                std::int32_t level = 0;
                stream.readInt(level);
                // A number outside the byte is limited, not wrapped: 300 becomes 255 and -5
                // becomes 0.
                brightness = static_cast<std::uint8_t>(std::clamp(level, 0, 255));
            } else {
                char level = 0;
                stream.readChar(level);
                // The cast restores levels above 127 where char is signed: -56 is 200 again.
                brightness = static_cast<std::uint8_t>(level);
            }
            return kHandled;
        }
        default:
            return CDependent::handleTag(tagText, stream);
    }
}

// Tags and value types must match handleTag. The scratchpad is not written, so a typed entry is
// lost on reload.
void CFMSys::writeBody(CStream& stream) {
    CDependent::writeBody(stream);
    stream.writeTag("cscr", "-- Current Screen --");
    stream.writeInt(screen);
    stream.writeTag("lscr", "-- Last Screen --");
    stream.writeInt(lastScreen);
    stream.writeTag("cpge", "-- Current Page --");
    stream.writeInt(page);
    stream.writeTag("cstt", "-- Current State --");
    stream.writeInt(state);
    stream.writeTag("sttt", "-- state time --");
    stream.writeFloat(static_cast<float>(stateTime));
    stream.writeTag("brit", "-- brightness --");
    // The raw byte would leave a text line empty when dark, or cut it in two at 10 and 13.
    if (stream.isText())
        stream.writeInt(brightness);
    else
        stream.writeChar(static_cast<char>(brightness));
}

// The pixel buffer is not copied, since two owners would delete it twice. The copy has the size
// and grid but a null buffer, and draws nothing until setLayout is called on it.
CFMSys* CFMSys::clone() const {
    auto* copy = new CFMSys;
    static_cast<CDependent&>(*copy) = *this;
    std::memcpy(copy->text, text, sizeof text);
    std::memcpy(copy->colours, colours, sizeof colours);
    copy->screen = screen;
    copy->lastScreen = lastScreen;
    copy->page = page;
    copy->state = state;
    std::memcpy(copy->scratchpad, scratchpad, sizeof scratchpad);
    copy->stateTime = stateTime;
    copy->width = width;
    copy->height = height;
    copy->cellWidth = cellWidth;
    copy->cellHeight = cellHeight;
    copy->originX = originX;
    copy->originY = originY;
    copy->baseline = baseline;
    copy->brightness = brightness;
    return copy;
}
