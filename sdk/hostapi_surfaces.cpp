// Host API entries for plug-in drawing: surfaces, screen copies, fonts, text and bitmaps.
#include "sdk/hostapi_surfaces.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "cockpit/framework/gauge.h"
#include "core/sim/screen/floatingwindows.h"
#include "engine/bitfont.h"
#include "engine/blit.h"
#include "engine/packedbitmap.h"
#include "sdk/dllmanager.h"
#include "sdk/hostapi.h"
#include "sdk/include/zylsdk_entries.h"
#include "sdk/wrappers.h"
#include "support/tag.h"
#include "ui/toolkit/uifonts.h"

// A refused surface returns before any global is touched, so active_ stays false and the
// destructor has nothing to undo. pluginSurfaceBytes answers 0 for a size that gets no buffer, and
// that is refused here as well. Callers must ask active() before drawing, or their pixels go to
// whatever frame is current.
CSurfaceDrawScope::CSurfaceDrawScope(const SSurface& surface) {
    if (!surface.buffer || pluginSurfaceBytes(surface) == 0 || isFrameBufferMapped()) return;
    // The row table holds kMaxRows rows: the rows below are cut as if off the frame.
    mapFrameBuffer(surface.buffer, surface.width, std::min(surface.height, kMaxRows), 32, surface.pitch * 4);
    // The screen's layout is saved before it is overwritten. Colours turned into pixels from here
    // until the destructor come out as 0x00RRGGBB, even where the display keeps red and blue the
    // other way round.
    savedChannels_ = displayChannels32;
    displayChannels32 = SChannelLayout{16, 8, 0, 0, 0, 0};
    active_ = true;
}

CSurfaceDrawScope::~CSurfaceDrawScope() {
    // Only a scope that mapped its surface may unmap: an inactive one can sit inside another
    // mapping, which has to stay in place for its own holder.
    if (!active_) return;
    unmapFrameBuffer();
    displayChannels32 = savedChannels_;
}

namespace {

// A 16-bit format whose every field lies at or below its place in 0x00RRGGBB: each kept field
// is masked where it is and shifted down by a count the whole row shares.
struct SDownShift {
    // Works out, per channel, a mask for the bits the display keeps and the distance down to their
    // place. For red with shift 11 and loss 3 the mask is 0xF80000 and the distance 16 + 3 - 11 =
    // 8, so 0x00F80000 becomes 0xF800.
    explicit SDownShift(const SChannelLayout& c) {
        const int from[3] = {16, 8, 0}, loss[3] = {c.redLoss, c.greenLoss, c.blueLoss},
                  to[3] = {c.redShift, c.greenShift, c.blueShift};
        usable = true;
        for (int k = 0; k < 3; ++k) {
            shift[k] = from[k] + loss[k] - to[k];
            // A field that would have to move up gives a negative distance, which a right shift
            // can't do: blue with shift 11 and loss 3 gives 0 + 3 - 11 = -8. One such channel
            // rules out the whole layout, and the caller then converts pixel by pixel.
            if (loss[k] < 0 || loss[k] > 8 || shift[k] < 0 || shift[k] > 31) usable = false;
            mask[k] = ((0xFFu >> (loss[k] & 7)) << (loss[k] & 7)) << from[k];
        }
    }
    // Requires usable, since the shift counts are taken as unsigned without another check. Both
    // loops give the same pixels: the wide one takes groups of eight where SSE2 is there, and the
    // plain one takes the rest, or the whole row without SSE2.
    void convert(const std::uint32_t* from, std::uint16_t* to, std::size_t count) const {
        // The masks and counts are copied to locals, so the writes through the output pointer
        // can't oblige the compiler to read the members again for each pixel.
        const std::uint32_t m0 = mask[0], m1 = mask[1], m2 = mask[2];
        const unsigned s0 = static_cast<unsigned>(shift[0]), s1 = static_cast<unsigned>(shift[1]),
                       s2 = static_cast<unsigned>(shift[2]);
        std::size_t i = 0;
#if defined(__SSE2__)
        // Eight pixels at a time: the low 16 bits of each word, sign-extended, pack exactly.
        const __m128i v0 = _mm_set1_epi32(static_cast<int>(m0)), v1 = _mm_set1_epi32(static_cast<int>(m1)),
                      v2 = _mm_set1_epi32(static_cast<int>(m2));
        const __m128i c0 = _mm_cvtsi32_si128(static_cast<int>(s0)), c1 = _mm_cvtsi32_si128(static_cast<int>(s1)),
                      c2 = _mm_cvtsi32_si128(static_cast<int>(s2));
        for (; i + 8 <= count; i += 8) {
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i + 4));
            __m128i x = _mm_or_si128(_mm_or_si128(_mm_srl_epi32(_mm_and_si128(a, v0), c0),
                                                  _mm_srl_epi32(_mm_and_si128(a, v1), c1)),
                                     _mm_srl_epi32(_mm_and_si128(a, v2), c2));
            __m128i y = _mm_or_si128(_mm_or_si128(_mm_srl_epi32(_mm_and_si128(b, v0), c0),
                                                  _mm_srl_epi32(_mm_and_si128(b, v1), c1)),
                                     _mm_srl_epi32(_mm_and_si128(b, v2), c2));
            // The pack instruction saturates signed values, so 0x0000F800 would be clamped to
            // 0x7FFF. Shifting up and arithmetically back down makes it 0xFFFFF800, which is -2048
            // and fits in 16 signed bits, and it packs to 0xF800 unchanged.
            x = _mm_srai_epi32(_mm_slli_epi32(x, 16), 16);
            y = _mm_srai_epi32(_mm_slli_epi32(y, 16), 16);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i), _mm_packs_epi32(x, y));
        }
#endif
        for (; i < count; ++i) {
            const std::uint32_t p = from[i];
            to[i] = static_cast<std::uint16_t>(((p & m0) >> s0) | ((p & m1) >> s1) | ((p & m2) >> s2));
        }
    }
    bool usable;
    int shift[3];
    std::uint32_t mask[3];
};

// A row of pixels copied in 16-byte pieces. The C library's copy of a few kilobytes moves the
// bytes as one string instruction, which runs ten times slower where the frame's row starts
// 8 or 16 bytes past the surface's row within a page: a plug-in's buffer lands anywhere.
void copyPixelRow(std::uint32_t* to, const std::uint32_t* from, std::size_t count) {
    std::size_t i = 0;
#if defined(__SSE2__)
    // One round moves 16 pixels, or 64 bytes, with unaligned loads and stores, so neither row
    // needs any alignment. A row of 35 pixels takes two rounds and leaves 3 pixels, 12 bytes, to
    // the copy below.
    for (; i + 16 <= count; i += 16) {
        const auto* s = reinterpret_cast<const __m128i*>(from + i);
        auto* d = reinterpret_cast<__m128i*>(to + i);
        const __m128i a = _mm_loadu_si128(s), b = _mm_loadu_si128(s + 1), e = _mm_loadu_si128(s + 2),
                      f = _mm_loadu_si128(s + 3);
        _mm_storeu_si128(d, a);
        _mm_storeu_si128(d + 1, b);
        _mm_storeu_si128(d + 2, e);
        _mm_storeu_si128(d + 3, f);
    }
#endif
    if (i < count) std::memcpy(to + i, from + i, (count - i) * 4);
}

}  // namespace

// Cuts the rectangle twice, first to the surface and then to the clip window and frame, and only
// then forms pointers. Each row left over takes one of four routes: a straight copy or a keyed one
// for 32 bits, the shared-shift conversion or a pixel loop for 16 bits.
void blitPluginSurface(const SSurface& surface, std::int32_t left, std::int32_t top, std::int32_t right,
                       std::int32_t bottom, const std::uint32_t* key) {
    if (!surface.buffer || pluginSurfaceBytes(surface) == 0) return;
    if (bitsPerPixel != 16 && bitsPerPixel != 32) return;
    // The source is cut to the surface, so no rectangle reads past its buffer.
    const std::int64_t sourceLeft = std::max(left, 0), sourceTop = std::max(top, 0);
    // From here the edges are 64-bit, so adding a plug-in's x or y near the limits of 32 bits
    // can't wrap round and pass the comparisons below.
    const std::int64_t sourceRight = std::min(right, surface.width), sourceBottom = std::min(bottom, surface.height);
    // The clip window's right and bottom are its last pixels; the frame's rows end it too.
    const std::int64_t x0 = std::max<std::int64_t>({surface.x + sourceLeft, clipLeft, 0});
    // The result is an exclusive end, hence the 1 added to the inclusive clip edge. A surface 8
    // wide at x = -5 on an unclipped frame gives x0 = 0 and x1 = 3.
    const std::int64_t x1 = std::min<std::int64_t>({surface.x + sourceRight, std::int64_t{clipRight} + 1, xSize});
    const std::int64_t y0 = std::max<std::int64_t>({surface.y + sourceTop, clipTop, 0});
    const std::int64_t y1 =
        std::min<std::int64_t>({surface.y + sourceBottom, std::int64_t{clipBottom} + 1, ySize, kMaxRows});
    // An empty or inverted rectangle, or one wholly outside the frame, ends here. Past this point
    // the width is positive, so the cast to an unsigned count holds.
    if (x0 >= x1 || y0 >= y1) return;
    const auto count = static_cast<std::size_t>(x1 - x0);
    const SChannelLayout c = displayChannels16;
    const SDownShift down(c);
    for (std::int64_t row = y0; row < y1; ++row) {
        // Frame coordinates are turned back into surface ones. With the surface at x = -5 and x0 =
        // 0 the row starts at source column 5. The row product is made in 64 bits, and pitch
        // counts pixels, not bytes.
        const std::uint32_t* from =
            surface.buffer + (row - surface.y) * static_cast<std::int64_t>(surface.pitch) + (x0 - surface.x);
        if (bitsPerPixel == 32) {
            auto* to = reinterpret_cast<std::uint32_t*>(rowTable[row]) + x0;
            if (!key) {
                copyPixelRow(to, from, count);
                continue;
            }
            for (std::size_t i = 0; i < count; ++i)
                if (from[i] != *key) to[i] = from[i];
            continue;
        }
        auto* to = reinterpret_cast<std::uint16_t*>(rowTable[row]) + x0;
        // A key has to be tested against the source pixel before conversion, because several
        // 32-bit colours fall on one 16-bit value. Keyed copies therefore take the loop below, as
        // do layouts the shared shift can't express.
        if (!key && down.usable) {
            down.convert(from, to, count);
            continue;
        }
        for (std::size_t i = 0; i < count; ++i) {
            const std::uint32_t p = from[i];
            if (key && p == *key) continue;
            to[i] = static_cast<std::uint16_t>((((p >> 16) & 0xFFu) >> c.redLoss) << c.redShift |
                                               (((p >> 8) & 0xFFu) >> c.greenLoss) << c.greenShift |
                                               ((p & 0xFFu) >> c.blueLoss) << c.blueShift);
        }
    }
}

namespace {

// The kind tells which type the record's untyped bitmap pointer holds, and each cast in this code
// relies on it. kNoBitmap goes with a null pointer, so the two fields must change together.
constexpr std::int32_t kNoBitmap = static_cast<std::int32_t>(makeTag("    "));
constexpr std::int32_t kBitmapSet = static_cast<std::int32_t>(makeTag("pbg "));
constexpr std::int32_t kSingleBitmap = static_cast<std::int32_t>(makeTag("pbm "));

// A missing record and a record without a font both come out as null, which lets the entries make
// a single test.
CBitFont* hostFontOf(const SFont* font) { return font ? static_cast<CBitFont*>(font->font) : nullptr; }

// The font a built-in file name stands for (null when the set is not loaded), or no match.
bool builtInFont(const char* name, CBitFont*& font) {
    struct BuiltIn {
        const char* file;
        CBitFont** slot;
    };
    // The table holds the addresses of the font variables, not their values, so a font loaded or
    // replaced later is seen at the next call.
    const BuiltIn fonts[] = {
        {"FTMONO14B.RAW", &uiFontMono}, {"FTMONO12.RAW", &uiFontMo12}, {"FTASCI10.RAW", &uiFontSmal},
        {"FTMICRO5.RAW", &uiFontMicr},  {"FTTINY7.RAW", &uiFontTiny},  {"FTDIGI9.RAW", &uiFontDigi},
        {"FTDIGI13.RAW", &uiFontDg13},  {"FTTHIN24.RAW", &uiFontTall},
    };
    for (const BuiltIn& b : fonts)
        if (std::strcmp(name, b.file) == 0) {
            // True with a null font still counts as a match: the caller stores the null and does
            // not go looking for a file of that name.
            font = *b.slot;
            return true;
        }
    return false;
}

// The text entries' common path: colour and bracket, then the font's own placement.
template <class Draw>
void drawPluginText(SSurface* surface, SFont* record, std::int32_t colour, const char* text, Draw draw) {
    // The checks come before the bracket, so a call with nothing to draw leaves the frame mapping
    // alone. The caller's lambda supplies only the alignment and runs while the surface is the
    // frame.
    CBitFont* font = hostFontOf(record);
    if (!surface || !font || !text) return;
    const CSurfaceDrawScope scope(*surface);
    if (!scope.active()) return;
    // The true colour's pixel is made in the surface's format, so only inside the bracket.
    CBitFont::setTrueColor((colour >> 16) & 0xFF, (colour >> 8) & 0xFF, colour & 0xFF);
    draw(*font);
}

// The loaded frame a draw entry takes, or null.
const CPackedBitmap* frameOf(const SBitmap* record, std::int32_t frame) {
    // The kind decides the cast, so an unknown kind is refused and not guessed at. A single bitmap
    // ignores the frame number; in a set of 3 the numbers 0 to 2 are taken.
    if (!record || !record->bitmap) return nullptr;
    if (record->kind == kSingleBitmap) return static_cast<const CPackedBitmap*>(record->bitmap);
    if (record->kind != kBitmapSet) return nullptr;
    const auto* set = static_cast<const CPackedBitmapSet*>(record->bitmap);
    // A frame outside the set draws nothing.
    if (frame < 0 || frame >= set->count || !set->frames) return nullptr;
    return &set->frames[frame];
}

// The bitmap colour table is kept for the last palette only, whatever the pixel format: it is
// made anew for the surface and again for the screen after.
template <class Draw>
void drawPluginBitmap(SSurface* surface, const CPackedBitmap* bitmap, Draw draw) {
    if (!surface || !bitmap || bitmap->isEmpty()) return;
    // A private copy is needed because setBitmapPalette replaces the current palette, and after
    // that the screen's own could not be recovered.
    std::uint8_t screenPalette[sizeof bitmapPalette];
    std::memcpy(screenPalette, bitmapPalette, sizeof screenPalette);
    {
        const CSurfaceDrawScope scope(*surface);
        if (!scope.active()) return;
        // The palette is set inside the bracket so that its colour table is made in the surface's
        // pixel format. The scaled palette is preferred when the bitmap has one.
        if (const std::uint8_t* own = bitmap->scaledPalette ? bitmap->scaledPalette : bitmap->palette)
            setBitmapPalette(own);
        draw(*bitmap);
    }
    // This must come after the inner block closes: the scope's destructor has then put the
    // screen's channel layout back, and the table is rebuilt in that format. Inside the block the
    // screen would be left with red and blue in the surface's places.
    setBitmapPalette(screenPalette);
}

// Deleting needs the real type, which only the kind gives. The record is left empty afterwards, so
// a second free finds no kind to match and deletes nothing.
void deleteHostBitmap(SBitmap& record) {
    if (record.kind == kBitmapSet)
        delete static_cast<CPackedBitmapSet*>(record.bitmap);
    else if (record.kind == kSingleBitmap)
        delete static_cast<CPackedBitmap*>(record.bitmap);
    record.bitmap = nullptr;
    record.kind = kNoBitmap;
}

}  // namespace

extern "C" {

// The zeroed record starts at place 0, 0 with no buffer. A size that is out of range still answers
// a record, only without pixels, so null here means that the record itself could not be allocated.
SSurface* zylHostCreateSurface(std::int32_t width, std::int32_t height) {
    auto* surface = static_cast<SSurface*>(std::calloc(1, sizeof(SSurface)));
    if (surface) sizePluginSurface(*surface, width, height);
    return surface;
}

// The pixels go before the record, because the record holds the pointer to them. The record came
// from calloc and so goes back through free, not delete.
void zylHostFreeSurface(SSurface* surface) {
    if (!surface) return;
    freePluginSurface(*surface);
    std::free(surface);
}

void zylHostBlitSurface(SSurface* surface) {
    if (surface) blitPluginSurface(*surface, 0, 0, surface->width, surface->height, nullptr);
}

void zylHostBlitSurfaceRect(SSurface* surface, std::int32_t left, std::int32_t top, std::int32_t right,
                            std::int32_t bottom) {
    if (surface) blitPluginSurface(*surface, left, top, right, bottom, nullptr);
}

void zylHostBlitSurfaceTransparent(SSurface* surface, std::uint32_t key) {
    if (surface) blitPluginSurface(*surface, 0, 0, surface->width, surface->height, &key);
}

void zylHostDrawGaugeArt(SSurface* surface, SDLLObject* record) {
    // Index 0 means the record is not in the host's list, where places count from 1. A copy of a
    // listed record has another address and is refused, even with the same contents.
    if (!surface || !record || !record->object || SDLLObjectList.findIndex(record) == 0) return;
    if (record->familyTag != static_cast<std::int32_t>(makeTag("gage"))) return;
    // The integer is read back as a CStreamableObject pointer, so it must have been stored from
    // exactly that base type. The dynamic cast then turns away objects that are not gauges.
    auto* gauge = dynamic_cast<CGauge*>(reinterpret_cast<CStreamableObject*>(record->object));
    if (!gauge) return;
    const CSurfaceDrawScope scope(*surface);
    if (scope.active()) gauge->drawBackgroundAt(0, 0);
}

// Answers 1 on every path, also for a null record or a file that does not open, so a plug-in
// learns the outcome from the record's font pointer and not from the answer.
std::int32_t zylHostLoadFont(SFont* record) {
    if (!record) return 1;
    // The extra zero byte ends the string even when the name fills its whole field. Built-in names
    // are compared before the upper-casing below, so "ftmono12.raw" is not the built-in font but a
    // file.
    char name[sizeof record->fontName + 1] = {};
    std::memcpy(name, record->fontName, sizeof record->fontName);
    CBitFont* font = nullptr;
    if (builtInFont(name, font)) {
        record->font = font;
        return 1;
    }
    for (char* p = name; *p; ++p) *p = static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
    record->font = nullptr;
    // The plug-in manager's list owns the fonts plug-ins load: without it none is kept.
    if (!dllManager) return 1;
    // The list counts from 1. Names are compared in upper case, so two plug-ins that spell one
    // file differently share a single font object.
    for (std::uint32_t i = 1; i <= dllManager->fonts.count(); ++i) {
        CBitFont* loaded = dllManager->fonts.at(i);
        if (loaded && std::strcmp(loaded->fontFileName, name) == 0) {
            record->font = loaded;
            return 1;
        }
    }
    font = new CBitFont;
    font->loadFont(name);
    // The font is listed whether or not its file could be read, so a later request for the same
    // name finds this entry and does not try the file again.
    dllManager->fonts.append(font);
    record->font = font;
    return 1;
}

void zylHostDrawText(SSurface* surface, SFont* font, std::int32_t x, std::int32_t y, std::int32_t colour,
                     const char* text) {
    drawPluginText(surface, font, colour, text, [&](CBitFont& f) { f.drawTextLeft(x, y, -2, -1, text); });
}

void zylHostDrawTextCentered(SSurface* surface, SFont* font, std::int32_t x, std::int32_t y, std::int32_t colour,
                             const char* text) {
    drawPluginText(surface, font, colour, text, [&](CBitFont& f) { f.drawTextCenteredAt(x, y, -2, -1, text); });
}

void zylHostDrawTextRight(SSurface* surface, SFont* font, std::int32_t x, std::int32_t y, std::int32_t colour,
                          const char* text) {
    drawPluginText(surface, font, colour, text, [&](CBitFont& f) { f.drawTextRight(x, y, -2, -1, text); });
}

// Measuring needs no surface and maps nothing. Without a font or a text the answer is 0.
std::int32_t zylHostGetTextHeight(SFont* font, const char* text) {
    CBitFont* f = hostFontOf(font);
    return f && text ? f->textHeight(text) : 0;
}

std::int32_t zylHostGetTextWidth(SFont* font, const char* text) {
    CBitFont* f = hostFontOf(font);
    return f && text ? f->textWidth(text) : 0;
}

std::int32_t zylHostGetCharHeight(SFont* font, std::int32_t code) {
    CBitFont* f = hostFontOf(font);
    return f ? f->charHeight(code) : 0;
}

std::int32_t zylHostGetCharWidth(SFont* font, std::int32_t code) {
    CBitFont* f = hostFontOf(font);
    return f ? f->charWidth(code) : 0;
}

std::int32_t zylHostGetFontHeight(SFont* font) {
    CBitFont* f = hostFontOf(font);
    return f ? f->tallestGlyph : 0;
}

std::int32_t zylHostGetFontWidth(SFont* font) {
    CBitFont* f = hostFontOf(font);
    return f ? f->widestGlyph : 0;
}

std::int32_t zylHostLoadBitmap(SBitmap* record) {
    if (!record) return 0;
    // The record is emptied before the first check that can fail, so each refused name leaves a
    // record that the draw, size and free entries treat as holding nothing. What the pointer held
    // before is not looked at.
    record->bitmap = nullptr;
    record->kind = kNoBitmap;
    char name[sizeof record->fileName + 1] = {};
    std::memcpy(name, record->fileName, sizeof record->fileName);
    // The last dot counts, so "a.b.pbm" is read as a .PBM file. A name without a dot has no
    // extension to choose a loader by.
    const char* dot = std::strrchr(name, '.');
    if (!dot) return 0;
    // Up to seven characters are kept, dot included, and the zeroed eighth ends the string. A
    // longer extension is cut but still has more than four characters, so it can't pass for .PBM
    // or .PBG.
    char extension[8] = {};
    for (std::size_t i = 0; i + 1 < sizeof extension && dot[i]; ++i)
        extension[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(dot[i])));
    const bool set = std::strcmp(extension, ".PBG") == 0;
    if (!set && std::strcmp(extension, ".PBM") != 0) return 0;
    // The loaders end the program on a file that does not open: a name a plug-in made up
    // answers 0 instead.
    if (!artFileFound(name)) return 0;
    if (set) {
        auto* frames = new CPackedBitmapSet;
        frames->load(name, 0, 1);
        record->bitmap = frames;
        record->kind = kBitmapSet;
    } else {
        auto* bitmap = new CPackedBitmap;
        bitmap->loadPBM(name);
        record->bitmap = bitmap;
        record->kind = kSingleBitmap;
    }
    return 1;
}

void zylHostDrawBitmap(SSurface* surface, SBitmap* record, std::int32_t x, std::int32_t y, std::int32_t frame) {
    // The frame's edges are the surface's: the bitmap is cut to it.
    drawPluginBitmap(surface, frameOf(record, frame), [&](const CPackedBitmap& bitmap) { bitmap.draw(x, y); });
}

void zylHostDrawBitmapInRect(SSurface* surface, SBitmap* record, std::int32_t x, std::int32_t y, std::int32_t left,
                             std::int32_t top, std::int32_t right, std::int32_t bottom, std::int32_t frame) {
    drawPluginBitmap(surface, frameOf(record, frame), [&](const CPackedBitmap& bitmap) {
        // The rectangle keeps to the clip window's interior: one pixel beyond the surface on
        // each side makes that the whole surface, and the frame's edges still hold it.
        clipLeft = -1;
        // These edges are set inside the bracket, where xSize and ySize are the surface's. For a
        // surface 4 wide the window runs from -1 to 4, and its interior is columns 0 to 3.
        clipTop = -1;
        clipRight = xSize;
        clipBottom = ySize;
        bitmap.drawInRect(x, y, left, top, right, bottom);
    });
}

void zylHostGetBitmapSize(SBitmap* record, std::int32_t* width, std::int32_t* height) {
    // Both answers start at 0 and are written even when no bitmap is loaded, so the caller never
    // reads back its own old values. Either pointer may be null. A set answers its common size,
    // not that of one frame.
    std::int32_t w = 0, h = 0;
    if (record && record->bitmap) {
        if (record->kind == kSingleBitmap) {
            const auto* bitmap = static_cast<const CPackedBitmap*>(record->bitmap);
            w = bitmap->width;
            h = bitmap->height;
        } else if (record->kind == kBitmapSet) {
            const auto* set = static_cast<const CPackedBitmapSet*>(record->bitmap);
            w = set->commonWidth;
            h = set->commonHeight;
        }
    }
    if (width) *width = w;
    if (height) *height = h;
}

std::int32_t zylHostGetBitmapFrameCount(SBitmap* record) {
    if (!record || !record->bitmap) return 0;
    if (record->kind == kSingleBitmap) return 1;
    if (record->kind == kBitmapSet) return static_cast<const CPackedBitmapSet*>(record->bitmap)->count;
    return 0;
}

// Frees what the record points to and empties it; the record's own memory stays with the caller.
void zylHostFreeBitmap(SBitmap* record) {
    if (record) deleteHostBitmap(*record);
}

}  // extern "C"

// Each function is stored under one common pointer type, so the compiler no longer checks its
// signature. The caller must cast an entry back to the exact type before the call, and the table
// must reach the highest index used here.
void fillSurfaceEntries(ZylHostEntry* table) {
    table[kHostCreateSurface] = reinterpret_cast<ZylHostEntry>(zylHostCreateSurface);
    table[kHostFreeSurface] = reinterpret_cast<ZylHostEntry>(zylHostFreeSurface);
    table[kHostBlitSurface] = reinterpret_cast<ZylHostEntry>(zylHostBlitSurface);
    table[kHostBlitSurfaceRect] = reinterpret_cast<ZylHostEntry>(zylHostBlitSurfaceRect);
    table[kHostBlitSurfaceTransparent] = reinterpret_cast<ZylHostEntry>(zylHostBlitSurfaceTransparent);
    table[kHostDrawGaugeArt] = reinterpret_cast<ZylHostEntry>(zylHostDrawGaugeArt);
    table[kHostLoadFont] = reinterpret_cast<ZylHostEntry>(zylHostLoadFont);
    table[kHostDrawText] = reinterpret_cast<ZylHostEntry>(zylHostDrawText);
    table[kHostDrawTextCentered] = reinterpret_cast<ZylHostEntry>(zylHostDrawTextCentered);
    table[kHostDrawTextRight] = reinterpret_cast<ZylHostEntry>(zylHostDrawTextRight);
    table[kHostGetTextHeight] = reinterpret_cast<ZylHostEntry>(zylHostGetTextHeight);
    table[kHostGetTextWidth] = reinterpret_cast<ZylHostEntry>(zylHostGetTextWidth);
    table[kHostGetCharHeight] = reinterpret_cast<ZylHostEntry>(zylHostGetCharHeight);
    table[kHostGetCharWidth] = reinterpret_cast<ZylHostEntry>(zylHostGetCharWidth);
    table[kHostGetFontHeight] = reinterpret_cast<ZylHostEntry>(zylHostGetFontHeight);
    table[kHostGetFontWidth] = reinterpret_cast<ZylHostEntry>(zylHostGetFontWidth);
    table[kHostLoadBitmap] = reinterpret_cast<ZylHostEntry>(zylHostLoadBitmap);
    table[kHostDrawBitmap] = reinterpret_cast<ZylHostEntry>(zylHostDrawBitmap);
    table[kHostDrawBitmapInRect] = reinterpret_cast<ZylHostEntry>(zylHostDrawBitmapInRect);
    table[kHostGetBitmapSize] = reinterpret_cast<ZylHostEntry>(zylHostGetBitmapSize);
    table[kHostGetBitmapFrameCount] = reinterpret_cast<ZylHostEntry>(zylHostGetBitmapFrameCount);
    table[kHostFreeBitmap] = reinterpret_cast<ZylHostEntry>(zylHostFreeBitmap);
}
