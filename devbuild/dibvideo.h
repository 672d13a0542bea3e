// The developer build's video back end: the software frame lives in a plain memory bitmap
// (8, 16 or 32 bits, rows top-down) described as a device-independent bitmap, and the window's
// paint copies it to the screen through the platform's software surface, 8-bit frames through
// the palette.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/window.h"
#include "wincore/video.h"

struct SBitmapHeader {
    std::uint32_t size = 40;
    std::int32_t width = 0;
    std::int32_t height = 0;  // minus the rows: row 0 is the top
    std::uint16_t planes = 1;
    std::uint16_t bitCount = 8;
    std::uint32_t compression = 0;
    std::uint32_t sizeImage = 0;
    std::int32_t xPelsPerMeter = 0;
    std::int32_t yPelsPerMeter = 0;
    std::uint32_t clrUsed = 0;
    std::uint32_t clrImportant = 0;
};
constexpr std::uint32_t kBitmapRgb = 0;
constexpr std::uint32_t kBitmapBitFields = 3;

struct SBitmapColour {
    std::uint8_t blue = 0, green = 0, red = 0, reserved = 0;
};
struct SPaletteColour {
    std::uint8_t red = 0, green = 0, blue = 0, flags = 0;
};
constexpr std::uint8_t kPaletteReserved = 1;

// Per channel: the zero bits below the mask, and the low bits of an 8-bit component it drops.
struct SDibChannel {
    int shift = 0;
    int loss = 0;
};
SDibChannel describeChannel(std::uint32_t mask);

class CDibVideo {
public:
    // The 256 RGB triples 8-bit frames are shown with (the program's palette).
    explicit CDibVideo(const std::uint8_t* palette) : palette_(palette) {}

    bool initVideoMemory();
    // Rebuilds the bitmap, its colour table or masks and the row tables; returns the row pitch.
    int createBitmap();
    void createWindowsPalette();
    bool setScreenResolution(int width, int height, int bitsPerPixel);
    void setColorTable16();
    // Presents through the renderer in use, otherwise asks for a paint.
    void showScreen();
    void forceAccelerationBitDepth();
    void saveVideo();
    void videoRestore();
    void realizePalette();
    // The paint: the whole bitmap converted straight into the window's frame.
    void videoPaint2();

    void setWindow(platform::WindowHandle window) { window_ = window; }
    void setRenderer(CVideoRenderer* renderer) { renderer_ = renderer; }

    const SBitmapHeader& header() const { return header_; }
    const SBitmapColour* colours() const { return colours_; }
    const SPaletteColour* logicalPalette() const { return havePalette_ ? logical_ : nullptr; }
    const SDibChannel& red() const { return red_; }
    const SDibChannel& green() const { return green_; }
    const SDibChannel& blue() const { return blue_; }
    std::uint8_t* frameRow(int y) const { return frameRows_[static_cast<std::size_t>(y)]; }
    std::uint32_t* depthRow(int y) const { return depthRows_[static_cast<std::size_t>(y)]; }
    std::uint8_t* pixels() { return bits_.data(); }
    // The depth values the buffer holds (at least 1024 x 768, more for a larger mode).
    std::size_t depthCapacity() const { return depthValues_; }
    bool paintPending() const { return paintPending_; }
    int bitmapGeneration() const { return generation_; }

private:
    const std::uint8_t* palette_;
    platform::WindowHandle window_ = nullptr;
    CVideoRenderer* renderer_ = nullptr;
    int width_ = 640, height_ = 480, bitsPerPixel_ = 8;
    SBitmapHeader header_;
    SBitmapColour colours_[256];
    SPaletteColour logical_[256];
    bool havePalette_ = false;
    SDibChannel red_, green_, blue_;
    std::vector<std::uint8_t> bits_;
    std::vector<std::uint8_t*> frameRows_;
    std::vector<std::uint32_t> depthBlock_;
    std::size_t depthValues_ = 0;
    std::vector<std::uint32_t*> depthRows_;
    // The palette as window pixels, made when the palette is.
    std::uint32_t lookup_[256] = {};
    bool acceleration_ = false;
    bool paintPending_ = false;
    int generation_ = 0;
};

// The video layer's back end in the developer build: every mode's frame is the memory bitmap,
// shown in the main window by its paint, 8-bit frames in the program's palette.
class CDibVideoBackEnd : public CVideoBackEnd {
public:
    CDibVideoBackEnd() : dib_(palette_) {}
    bool setMode(int width, int height, int bitsPerPixel, SVideoBackEndFrame& frame) override;
    void setColourTable(SVideoBackEndFrame& frame) override;
    void present() override;
    const CDibVideo& dib() const { return dib_; }

private:
    // Copies the program's palette; true when it changed.
    bool takeProgramPalette();
    void describe(SVideoBackEndFrame& frame) const;
    std::uint8_t palette_[768] = {};
    CDibVideo dib_;
};
