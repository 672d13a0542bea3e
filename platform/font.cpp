/*
 * Loads DejaVu faces through FreeType and turns Windows-1252 text into extents and one-bit glyph
 * pixels. openFont starts the shared library with the first face and closeFont ends it with the
 * last; both hold a mutex over the library and the count of open faces. measureText and renderText
 * walk the text with the same hinting, so the widths of the one agree with the pen positions of
 * the other. They take no lock and load into the face's single glyph slot, so a face belongs to
 * one thread at a time.
 */
#include "platform/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cctype>
#include <cstring>
#include <mutex>
#include <string>

namespace platform {

class FontFace {
public:
    FT_Face face = nullptr;
    int ascent = 0;
    int lineHeight = 0;
};

namespace {

std::mutex libraryMutex;
FT_Library library = nullptr;
int openFaces = 0;

const char* const kFolders[] = {
    "/usr/share/fonts/truetype/dejavu/",
    "/usr/share/fonts/dejavu/",
    "/usr/share/fonts/TTF/",
    "/usr/local/share/fonts/",
};

// The match is on part of the name and ignores case: "Lucida Console" is fixed through "console".
// A null name matches nothing and gets the proportional font.
bool isFixedFace(const char* name) {
    std::string lower;
    for (const char* p = name; p && *p; ++p) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
    return lower.find("courier") != std::string::npos || lower.find("mono") != std::string::npos ||
           lower.find("console") != std::string::npos || lower.find("fixed") != std::string::npos;
}

// Unicode code point of a Windows-1252 byte.
std::uint32_t codePointOf(unsigned char c) {
    static constexpr std::uint16_t kHigh[32] = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
    };
    // 0x80 gives 0x20AC, the euro sign, from the table; bytes from 0xA0 up equal their Latin-1
    // code points and pass unchanged.
    return c >= 0x80 && c < 0xA0 ? kHigh[c - 0x80] : c;
}

// Glyphs hinted and rasterised for one bit a pixel, as the system draws text without font
// smoothing: a thin stem keeps its pixels where a grey rendering cut at half would drop it.
constexpr FT_Int32 kOneBitLoad = FT_LOAD_TARGET_MONO;

}  // namespace

FontFace* openFont(const char* faceName, int pixelHeight) {
    if (pixelHeight <= 0 || pixelHeight > 1000) return nullptr;
    std::lock_guard<std::mutex> lock(libraryMutex);
    if (!library && FT_Init_FreeType(&library) != 0) return nullptr;
    const char* file = isFixedFace(faceName) ? "DejaVuSansMono.ttf" : "DejaVuSans.ttf";
    FT_Face face = nullptr;
    for (const char* folder : kFolders)
        if (FT_New_Face(library, (std::string(folder) + file).c_str(), 0, &face) == 0) break;
    if (!face) {
        // With no face open nothing else would release the library, as closeFont does so only when
        // the last face goes.
        if (openFaces == 0) {
            FT_Done_FreeType(library);
            library = nullptr;
        }
        return nullptr;
    }
    // The character height, as a negative height asks of the system: the em square.
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelHeight));
    auto* result = new FontFace;
    result->face = face;
    // FreeType's metrics are in 64ths of a pixel; adding 63 rounds up, so 973 (15.2 pixels)
    // becomes 16. The descender is negative below the baseline, so subtracting it adds its depth.
    result->ascent = static_cast<int>((face->size->metrics.ascender + 63) >> 6);
    result->lineHeight = static_cast<int>((face->size->metrics.ascender - face->size->metrics.descender + 63) >> 6);
    ++openFaces;
    return result;
}

void closeFont(FontFace* face) {
    if (!face) return;
    std::lock_guard<std::mutex> lock(libraryMutex);
    FT_Done_Face(face->face);
    delete face;
    if (--openFaces == 0) {
        FT_Done_FreeType(library);
        library = nullptr;
    }
}

bool measureText(FontFace* face, const char* text, int& width, int& height) {
    if (!face || !text) return false;
    long advance = 0;
    for (const char* p = text; *p; ++p) {
        if (FT_Load_Char(face->face, codePointOf(static_cast<unsigned char>(*p)), kOneBitLoad) != 0) continue;
        advance += face->face->glyph->advance.x;
    }
    width = static_cast<int>((advance + 63) >> 6);
    height = face->lineHeight;
    return true;
}

bool renderText(FontFace* face, const char* text, std::uint8_t* coverage, int width, int height, int pitch) {
    if (!face || !text || !coverage || width <= 0 || height <= 0 || pitch < width) return false;
    long penX = 0;  // 26.6
    for (const char* p = text; *p; ++p) {
        if (FT_Load_Char(face->face, codePointOf(static_cast<unsigned char>(*p)), kOneBitLoad | FT_LOAD_RENDER) != 0)
            continue;
        const FT_GlyphSlot g = face->face->glyph;
        const FT_Bitmap& b = g->bitmap;
        if (b.pixel_mode != FT_PIXEL_MODE_MONO) {
            penX += g->advance.x;
            continue;
        }
        const int left = static_cast<int>(penX >> 6) + g->bitmap_left;
        // bitmap_top counts up from the baseline, which lies ascent rows down: ascent 15 and
        // bitmap_top 12 put the first row at 3.
        const int top = face->ascent - g->bitmap_top;
        for (unsigned row = 0; row < b.rows; ++row) {
            const int y = top + static_cast<int>(row);
            if (y < 0 || y >= height) continue;
            // Signed arithmetic, because a FreeType bitmap stored bottom-up has a negative pitch.
            const unsigned char* src = b.buffer + static_cast<std::ptrdiff_t>(row) * b.pitch;
            for (unsigned col = 0; col < b.width; ++col) {
                const int x = left + static_cast<int>(col);
                if (x < 0 || x >= width) continue;
                // The leftmost pixel is the highest bit: column 10 is bit 5 of byte 1.
                if ((src[col / 8] >> (7 - col % 8)) & 1) coverage[static_cast<std::ptrdiff_t>(y) * pitch + x] = 255;
            }
        }
        penX += g->advance.x;
    }
    return true;
}

}  // namespace platform
