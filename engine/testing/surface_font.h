// Test support: a bitmap font written into a folder of its own (its raw pixels, a flat palette
// and its description) and made the surfaces' font for the while. The previous font and raw
// text pixel are put back afterwards. Map the frame first: a font loads its colours for the
// frame's depth.
#pragma once

#include <cstdint>
#include <string>

#include "engine/bitfont.h"
#include "engine/drawsurface.h"
#include "platform/testing/temp_folder.h"

class ScopedSurfaceFont {
public:
    // raw: width x height palette indices, row by row (255 transparent).
    ScopedSurfaceFont(const std::string& stem, const std::string& raw, int width, int height, int firstCode,
                      int lastCode, int shadowOffset)
        : here_(folder_.path()), surfaceFont_(CDrawSurface::font()), rawPixel_(fontRawTextPixel()) {
        folder_.write("art/" + stem + ".raw", raw);
        folder_.write("art/" + stem + ".act", std::string(768, '\x40'));
        const std::string shadow = std::to_string(shadowOffset);
        folder_.write("art/" + stem + ".fnt", "Font bitmap\r\n" + stem + ".raw\r\nBitmap width, height\r\n" +
                                                  std::to_string(width) + "," + std::to_string(height) +
                                                  "\r\nFirst, last character\r\n" + std::to_string(firstCode) + "," +
                                                  std::to_string(lastCode) +
                                                  "\r\nTransparent colour index\r\n255\r\nSpace width\r\n3\r\n"
                                                  "Shadow offset x, y\r\n" +
                                                  shadow + "," + shadow + "\r\n");
        loaded = font.loadFont((stem + ".fnt").c_str());
        CDrawSurface::setFont(&font);
    }
    ~ScopedSurfaceFont() {
        CDrawSurface::setFont(surfaceFont_);
        setFontTextPixel(rawPixel_);
    }
    ScopedSurfaceFont(const ScopedSurfaceFont&) = delete;
    ScopedSurfaceFont& operator=(const ScopedSurfaceFont&) = delete;

    CBitFont font;
    bool loaded = false;

private:
    TempFolder folder_;
    ScopedCurrentFolder here_;
    CBitFont* surfaceFont_;
    std::uint32_t rawPixel_;
};
