// A UI bitmap: a surface drawn as a graphic object, read from a map image file (an
// uncompressed 24-bit BMP) into '1555' pixels it owns.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "ui/toolkit/graphicobjects.h"

class GUIBitmap : public GUISurface {
public:
    explicit GUIBitmap(const CUICoordinateSystem* system = nullptr) : GUISurface(system) {}
    // Reads the open image at once (see readImage).
    GUIBitmap(const CUICoordinateSystem* system, std::FILE* image);
    GUIBitmap(const GUIBitmap&) = delete;
    GUIBitmap& operator=(const GUIBitmap&) = delete;

    // Centred: the placed point becomes the bitmap's centre, its size the bitmap's.
    void adjustRect(const CUISurface& surface, SUIRect& rect, const SUIRect& extent) override;
    void setPixels1555(void* buffer, std::int32_t w, std::int32_t h, std::uint32_t bytesPerRow, bool owns) override;
    void setPixelsARGB(void* buffer, std::int32_t w, std::int32_t h, std::uint32_t bytesPerRow, bool owns) override;
    void destroyPixels() override;

    // The file through the file lookup; a file that does not open leaves the bitmap empty
    // without an error. A refused file throws as readImage does.
    virtual void loadFile(const char* name);
    // Destroys the pixels, then reads the open file (none: stays empty). A refused file throws
    // its message text and leaves the bitmap empty.
    virtual void readImage(std::FILE* image);

    // ---- the forms the map layers and icons use: false when the bitmap stays empty ----
    bool load(const char* name);
    bool decode(const std::uint8_t* bytes, std::size_t size);
    void clear() { destroyPixels(); }
    bool isEmpty() const { return pixelFormat == 0; }

    bool centred = false;
    // Mirrors of the buffer, kept by every change of it.
    std::uint32_t format = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t stride = 0;  // pixels from one row to the next

private:
    void mirror();
};
