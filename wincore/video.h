// The video layer: the software frame buffer, the depth buffer and the row tables over
// them, the display mode, the flip chain of surfaces in display memory, and the present of
// each frame in the window. A bound renderer library takes the screen over through the
// renderer link; the 2D layer hears of new buffers through the screen hooks.
#pragma once
#include <cstdint>

constexpr int kVideoMaxRows = 1440;

// The drawing size and depth; 320 x 200 at 8 bits before the first mode is set.
extern int screenWidth;
extern int screenHeight;
extern int screenBitsPerPixel;

// The display the drawing is shown on: its size and depth and where the drawing sits in it.
struct SVideoDisplayMode {
    int width = 0;
    int height = 0;
    int bits = 0;
    int xOffset = 0;
    int yOffset = 0;
};
const SVideoDisplayMode& videoDisplayMode();
bool videoIn24BitFallback();

// Per channel of the back buffer's pixel format: the mask's lowest bit, 255 divided by the
// mask's range, and that divisor's base-2 logarithm (32 for a divisor of 0).
struct SVideoChannel {
    int shift = 0;
    int divisor = 0;
    int divisorLog = 0;
};
struct SVideoChannels {
    SVideoChannel red, green, blue;
};
const SVideoChannels& videoChannels();

// The host display. The default one sizes the window and presents in it; tests put in one
// that refuses modes or records frames.
class CVideoDisplay {
public:
    virtual ~CVideoDisplay() = default;
    // Sets the display mode; false when the display cannot show it.
    virtual bool setMode(int width, int height, int bits) = 0;
    // Gives the display back its own mode.
    virtual void restoreMode() {}
    // Builds the flip chain; false when the display cannot hold it.
    virtual bool createFlipChain(int backBuffers, bool videoMemory) {
        (void)backBuffers;
        (void)videoMemory;
        return true;
    }
    // Shows a 32-bit XRGB picture of the display's size.
    virtual void present(const std::uint32_t* pixels, int width, int height, int pitchBytes) = 0;
    // The renderer library is about to draw into the window: the display's own presenting
    // lets go of it until its next present.
    virtual void yieldToRenderer() {}
};
// Null puts back the host display.
void setVideoDisplay(CVideoDisplay* display);

// The 2D layer's side: told of the buffers it draws into. `attach` gives the first row of
// the frame, its size, depth and row length, and the depth buffer (width entries a row);
// `pointRows` moves only the frame's rows; `rebuildColours` rebuilds the pixel tables for
// the back buffer's channels; `clearScreen` and `writeLine` show the mode switch's notice.
struct SScreenHooks {
    void (*attach)(void* firstRow, int width, int height, int bits, int strideBytes,
                   std::uint32_t* depthRows) = nullptr;
    void (*pointRows)(void* firstRow, int strideBytes) = nullptr;
    void (*rebuildColours)(int bits, const SVideoChannels& channels) = nullptr;
    void (*clearScreen)() = nullptr;
    void (*writeLine)(const char* text, int row) = nullptr;
    // The 256 RGB entries the 8-bit display shows.
    const std::uint8_t* palette = nullptr;
};
void setScreenHooks(const SScreenHooks& hooks);
const SScreenHooks& screenHooks();

// The renderer binding's side, null until a renderer library is bound.
class CVideoRenderer {
public:
    virtual ~CVideoRenderer() = default;
    virtual void initRenderer() {}
    virtual bool bound() const = 0;
    virtual bool active() const = 0;
    virtual void setState(bool bound, bool active) = 0;
    virtual void present() {}
    virtual void handColourTables() {}
    // Sets the renderer's display mode; false when it refuses.
    virtual bool setVideoMode(int width, int height, int bits) = 0;
    // The library's own deactivation and reactivation entries; false when it has none.
    virtual bool saveVideo() { return false; }
    virtual bool restoreVideo() { return false; }
    virtual bool isOpenGL() const { return false; }
    virtual void restoreDesktopMode() {}
    virtual void reloadTextures() {}
};
void setVideoRenderer(CVideoRenderer* renderer);

// A back end that keeps the frame in memory of its own and shows it in the window itself (the
// developer build's memory bitmap), in place of the video layer's buffers and flip chain. The
// silent one keeps no frame: the video layer's own buffers, surfaces and present serve.
struct SVideoBackEndFrame {
    std::uint8_t* firstRow = nullptr;
    int rowBytes = 0;
    std::uint32_t* depth = nullptr;  // width values a row
    SVideoChannels channels;         // 16 and 32 bits: the pixel format's
};
class CVideoBackEnd {
public:
    virtual ~CVideoBackEnd() = default;
    // Makes the frame of a mode and describes it; false leaves the mode to the video layer.
    virtual bool setMode(int width, int height, int bits, SVideoBackEndFrame& frame) {
        (void)width;
        (void)height;
        (void)bits;
        (void)frame;
        return false;
    }
    // The colour table is set again: the frame is made anew, described in `frame`.
    virtual void setColourTable(SVideoBackEndFrame& frame) { (void)frame; }
    // Shows the frame in the window.
    virtual void present() {}
};
// Returns the previous one; null puts the silent one back. Takes effect at the next mode.
CVideoBackEnd* setVideoBackEnd(CVideoBackEnd* backEnd);

// ---- the video layer ----
int initVideoMemory();
int setScreenResolution(int width, int height, int bits);
// Non-zero (the first pixel, or 1) when drawing may go on into the back buffer.
std::uintptr_t openScreenDevice();
void closeScreenDevice();
// Applies the palette (8 bits) or reads the back buffer's channels (16 and 32 bits).
void setVideoColorTable();
// Presents the frame and pumps the messages.
void showScreen();
void forceAccelerationBitDepth();
// The return from acceleration: the renderer gives the display back and the software frame
// buffer takes over at the current size and depth. Returns setScreenResolution's result, 0
// when no renderer was active.
int leaveAcceleration();
// Hands the display back while the program is inactive, and takes it again.
void saveVideo();
void videoRestore();
// Frees the buffers and the surfaces and gives the display its mode back.
void releaseVideo();

// The software frame buffer and the depth buffer; null before the first mode.
std::uint8_t* frameBuffer();
std::uint32_t* depthBuffer();
