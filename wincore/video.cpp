/*
 * Turns a requested drawing size and depth into buffers the 2D layer draws into, and shows each
 * finished frame through an active renderer library, an installed back end, or the software
 * buffers and a pair of swapped surfaces. The state is file-wide and shared by all these routes.
 * Drawing goes either into the frame, which showScreen copies out, or, between openScreenDevice
 * and closeScreenDevice, into the back surface, which showScreen flips. Setting a mode rebuilds
 * the buffers, so pointers handed out earlier go stale; the attach hook passes on the new ones.
 */
#include "wincore/video.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

#include "platform/window.h"
#include "support/gtfo.h"
#include "support/seamslot.h"
#include "wincore/winmain.h"

int screenWidth = 320;
int screenHeight = 200;
int screenBitsPerPixel = 8;

namespace {

// The window of the host: any mode it can show, presented in 32-bit colour.
class CHostDisplay final : public CVideoDisplay {
public:
    bool setMode(int width, int height, int bits) override {
        // This refusal sends setScreenResolution on to its 640 x 480 or 24-bit attempts. Without a
        // window an accepted mode still counts as set.
        if (!platform::displayCanShow(width, height, bits)) return false;
        if (mainWindow) platform::setWindowSize(mainWindow, width, height);
        return true;
    }
    void present(const std::uint32_t* pixels, int width, int height, int pitchBytes) override {
        if (mainWindow) platform::presentFrame(mainWindow, pixels, width, height, pitchBytes);
    }
    // The window carries one drawer at a time.
    void yieldToRenderer() override {
        if (mainWindow) platform::dropPresenter(mainWindow);
    }
};

CHostDisplay hostDisplay;
// The display and the renderer are not owned: they are swapped but never deleted here, so whatever
// is installed must outlive its use.
CVideoDisplay* display = &hostDisplay;
CVideoRenderer* renderer = nullptr;
SScreenHooks hooks;
SeamSlot<CVideoBackEnd> backEndSlot;

// A surface of the flip chain, in the display's size and depth.
struct SSurface {
    std::vector<std::uint8_t> bytes;
    int pitch = 0;
    // Empty bytes mean no surface; flip, openScreenDevice and the 24-bit copy test this before
    // touching the back one.
    bool made() const { return !bytes.empty(); }
    void release() {
        bytes.clear();
        bytes.shrink_to_fit();
        pitch = 0;
    }
};

struct SVideoState {
    SVideoDisplayMode mode;
    // The frame is 32-bit while the surfaces are 24-bit, so openScreenDevice gives no direct
    // pointer and showScreen converts.
    bool fallback24 = false;
    // The picture is already in the back surface, so the next showScreen flips and does not copy
    // the frame over it.
    bool backHoldsFrame = false;
    bool accelerationRequested = false;
    // Makes releaseDirectDraw restore the display's mode; cleared there, so a second release
    // leaves the mode alone.
    bool directDrawMade = false;
    bool paletteMade = false;
    bool locked = false;
    SSurface primary;
    SSurface back;
    std::uint8_t* frame = nullptr;
    std::size_t frameBytes = 0;
    // The allocation itself. depth points up to 15 bytes into it, so only this pointer may go to
    // delete.
    std::uint8_t* depthBlock = nullptr;
    std::uint32_t* depth = nullptr;
    SVideoChannels channels;
    std::vector<std::uint32_t> staging;  // the display's picture in 32-bit colour
    bool backEnd = false;                // the mode's frame is the back end's
    SVideoBackEndFrame backEndFrame;
} video;

bool rendererBound() { return renderer && renderer->bound(); }
bool rendererActive() { return renderer && renderer->active(); }

// Rows are packed without padding: 320 pixels at 16 bits take 640 bytes.
int frameRowBytes() { return screenWidth * screenBitsPerPixel / 8; }

void freeBuffers() {
    delete[] video.frame;
    video.frame = nullptr;
    video.frameBytes = 0;
    delete[] video.depthBlock;
    video.depthBlock = nullptr;
    video.depth = nullptr;
}

// Sizes come from the screen globals, so those must be set first. 320 x 200 at 8 bits takes 64000
// bytes of frame and 256064 of depth block, both zeroed.
void allocateBuffers() {
    freeBuffers();
    const auto pixels = static_cast<std::size_t>(screenWidth) * static_cast<std::size_t>(screenHeight);
    const std::size_t frameBytes = pixels * static_cast<std::size_t>(screenBitsPerPixel) / 8;
    video.frame = new (std::nothrow) std::uint8_t[frameBytes]();
    if (!video.frame) GTFO("WDDVMEM: Fatal - out of frame buffer memory");
    video.frameBytes = frameBytes;
    // 64 bytes over, its start on 16 bytes, as the depth loops read ahead.
    video.depthBlock = new (std::nothrow) std::uint8_t[pixels * 4 + 64]();
    if (!video.depthBlock) GTFO("WDDVMEM: Fatal - out of Z buffer memory");
    const auto address = reinterpret_cast<std::uintptr_t>(video.depthBlock);
    // Rounds up to a multiple of 16: an address ending in 0x08 becomes one ending in 0x10. This
    // uses at most 15 of the 64 spare bytes, leaving at least 49 past the last depth value.
    video.depth = reinterpret_cast<std::uint32_t*>((address + 15) & ~static_cast<std::uintptr_t>(15));
}

void releaseSurfaces() {
    video.paletteMade = false;
    video.back.release();
    video.primary.release();
    video.locked = false;
}

// Releases every DirectDraw object, which gives the display its own mode back.
void releaseDirectDraw() {
    releaseSurfaces();
    if (video.directDrawMade) display->restoreMode();
    video.directDrawMade = false;
}

// Sized by the display's mode, not the drawing's: 320 x 200 shown in 640 x 480 at 16 bits gets a
// pitch of 1280 and 614400 bytes. video.mode must be final by now, including a drop to 24 bits.
void makeSurface(SSurface& s) {
    s.pitch = video.mode.width * video.mode.bits / 8;
    s.bytes.assign(static_cast<std::size_t>(s.pitch) * static_cast<std::size_t>(video.mode.height), 0);
}

// Finds the drawing's top left pixel: with offsets 160 and 140 in a 640-wide 8-bit surface that is
// byte 140 * 640 + 160 = 89760.
std::uint8_t* firstDisplayPixel(SSurface& s) {
    return s.bytes.data() + static_cast<std::ptrdiff_t>(video.mode.yOffset) * s.pitch +
           static_cast<std::ptrdiff_t>(video.mode.xOffset) * (video.mode.bits / 8);
}

void pointRowsAt(void* first, int stride) {
    if (hooks.pointRows) hooks.pointRows(first, stride);
}

std::uint32_t fromPalette(std::uint8_t index) {
    // Without a palette the index becomes a grey: 128 gives 0x808080.
    if (!hooks.palette) return index * 0x010101u;
    const std::uint8_t* p = hooks.palette + index * 3;
    return (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
}

// Every 5-6-5 value in 32-bit colour, each channel's top bits repeated into its low ones.
const std::uint32_t* table565() {
    // Built at the first 16-bit conversion and then kept. Repeating the top bits lets a full
    // channel reach 255: red 31 gives 248 | 7 = 255, red 16 gives 128 | 4 = 132.
    static const std::vector<std::uint32_t> table = [] {
        std::vector<std::uint32_t> t(65536);
        for (std::uint32_t v = 0; v < 65536; ++v) {
            const std::uint32_t r = (v >> 11) & 31, g = (v >> 5) & 63, b = v & 31;
            t[v] = (((r << 3) | (r >> 2)) << 16) | (((g << 2) | (g >> 4)) << 8) | ((b << 3) | (b >> 2));
        }
        return t;
    }();
    return table.data();
}

// Converts `rows` rows of `width` pixels at `bits` into 32-bit colour.
void convertRows(const std::uint8_t* src, int srcPitch, int bits, int width, int rows, std::uint32_t* dst,
                 int dstPitchPixels) {
    // Looked up afresh in each call, so a changed palette shows at the next present without a new
    // mode.
    std::uint32_t palette[256];
    if (bits == 8)
        for (int i = 0; i < 256; ++i) palette[i] = fromPalette(static_cast<std::uint8_t>(i));
    const std::uint32_t* to32 = bits == 16 ? table565() : nullptr;
    for (int y = 0; y < rows; ++y) {
        const std::uint8_t* s = src + static_cast<std::ptrdiff_t>(y) * srcPitch;
        std::uint32_t* d = dst + static_cast<std::ptrdiff_t>(y) * dstPitchPixels;
        switch (bits) {
            case 8:
                for (int x = 0; x < width; ++x) d[x] = palette[s[x]];
                break;
            case 16:
                // Low byte first: bytes 0x00, 0xF8 make 0xF800, which the table turns into
                // 0xFF0000.
                for (int x = 0; x < width; ++x) d[x] = to32[s[x * 2] | (s[x * 2 + 1] << 8)];
                break;
            case 24:
                for (int x = 0; x < width; ++x)
                    d[x] = (std::uint32_t{s[x * 3 + 2]} << 16) | (std::uint32_t{s[x * 3 + 1]} << 8) | s[x * 3];
                break;
            default:
                std::memcpy(d, s, static_cast<std::size_t>(width) * 4);
                break;
        }
    }
}

// Shows a surface of the display's size and depth.
void presentSurface(const SSurface& s) {
    const SVideoDisplayMode& m = video.mode;
    if (m.bits == 32) {
        display->present(reinterpret_cast<const std::uint32_t*>(s.bytes.data()), m.width, m.height, s.pitch);
        return;
    }
    video.staging.resize(static_cast<std::size_t>(m.width) * static_cast<std::size_t>(m.height));
    convertRows(s.bytes.data(), s.pitch, m.bits, m.width, m.height, video.staging.data(), m.width);
    display->present(video.staging.data(), m.width, m.height, m.width * 4);
}

void flip() {
    if (!video.back.made()) return;
    // Swaps the vectors without copying pixels. The back surface then holds the picture shown
    // before, so drawing into it starts from old contents.
    std::swap(video.primary, video.back);
    presentSurface(video.primary);
}

// The common present: the frame's rows copied to the display at its offsets.
void copyFrameToDisplay() {
    const SVideoDisplayMode& m = video.mode;
    if (!video.frame || m.width <= 0 || m.height <= 0) return;
    // The frame can go out as it is only when size, depth and position all match the display;
    // otherwise it passes through staging.
    if (m.bits == 32 && m.xOffset == 0 && m.yOffset == 0 && m.width == screenWidth && m.height == screenHeight) {
        display->present(reinterpret_cast<const std::uint32_t*>(video.frame), screenWidth, screenHeight,
                         frameRowBytes());
        return;
    }
    const auto displayPixels = static_cast<std::size_t>(m.width) * static_cast<std::size_t>(m.height);
    // A centred drawing leaves a border that convertRows does not write, so staging is cleared
    // each time or stale pixels would show there.
    if (m.width == screenWidth && m.height == screenHeight)
        video.staging.resize(displayPixels);  // every pixel is written below
    else
        video.staging.assign(displayPixels, 0u);
    // Clips to what fits right of and below the offsets: with 640 - 160 = 480 columns left, a
    // 320-wide drawing keeps its full width.
    const int width = std::min(screenWidth, m.width - m.xOffset);
    const int rows = std::min(screenHeight, m.height - m.yOffset);
    if (width > 0 && rows > 0)
        convertRows(video.frame, frameRowBytes(), screenBitsPerPixel, width, rows,
                    video.staging.data() + static_cast<std::ptrdiff_t>(m.yOffset) * m.width + m.xOffset, m.width);
    display->present(video.staging.data(), m.width, m.height, m.width * 4);
}

// The 24-bit fallback: the 32-bit frame written into the back buffer three bytes a pixel.
void copyFrameTo24BitBack() {
    SSurface& b = video.back;
    if (!b.made() || !video.frame) return;
    std::uint8_t* first = firstDisplayPixel(b);
    const int width = std::min(screenWidth, video.mode.width - video.mode.xOffset);
    const int rows = std::min(screenHeight, video.mode.height - video.mode.yOffset);
    for (int y = 0; y < rows; ++y) {
        const std::uint8_t* s = video.frame + static_cast<std::ptrdiff_t>(y) * frameRowBytes();
        std::uint8_t* d = first + static_cast<std::ptrdiff_t>(y) * b.pitch;
        for (int x = 0; x < width; ++x) {
            // Both layouts store blue first, so dropping the fourth byte is the whole conversion.
            d[x * 3] = s[x * 4];
            d[x * 3 + 1] = s[x * 4 + 1];
            d[x * 3 + 2] = s[x * 4 + 2];
        }
    }
    // In this fallback drawing stays in the frame, so the rows are pointed there and not at the
    // surface.
    pointRowsAt(video.frame, frameRowBytes());
}

// For 0xF800 the shift is 11 and the range 31, so the divisor is 255 / 31 = 8 and its logarithm 3;
// 0xFF0000 gives 16, 1 and 0. An empty mask returns zeros early, as the shift loop would find no
// set bit to stop at.
SVideoChannel channelOf(std::uint32_t mask) {
    SVideoChannel c;
    if (!mask) return c;
    while (!(mask & (1u << c.shift))) ++c.shift;
    c.divisor = static_cast<int>(255 / (mask >> c.shift));
    c.divisorLog = 32;
    for (int i = 0; i < 32; ++i)
        if (c.divisor == (1 << i)) c.divisorLog = i;
    if (c.divisor != 0 && c.divisorLog == 32) {
        // not a power of two: the bits the divisor spans
        c.divisorLog = 0;
        while ((c.divisor >> (c.divisorLog + 1)) != 0) ++c.divisorLog;
    }
    return c;
}

// Whether the installed back end takes the mode's frame; the video layer's own buffers go then.
bool takeBackEndFrame(int width, int height, int bits) {
    // Cleared first, so that nothing of the former mode remains in fields the back end leaves
    // unset.
    video.backEndFrame = SVideoBackEndFrame{};
    video.backEnd = backEndSlot.get().setMode(width, height, bits, video.backEndFrame);
    if (video.backEnd) freeBuffers();
    return video.backEnd;
}

int attachBackEndFrame() {
    const SVideoBackEndFrame& f = video.backEndFrame;
    // Attach goes first: setVideoColorTable lets the back end describe its frame anew, and the
    // pointRows call there must have the last word.
    if (hooks.attach) hooks.attach(f.firstRow, screenWidth, screenHeight, screenBitsPerPixel, f.rowBytes, f.depth);
    setVideoColorTable();
    return 1;
}

// Asks the renderer for its mode; when it refuses, the software frame buffer takes over.
void setRendererModeOrFallBack() {
    if (renderer->setVideoMode(screenWidth, screenHeight, screenBitsPerPixel)) return;
    // Done before the software mode is set: while the renderer counted as active, the colour table
    // and the presents would still go to it.
    renderer->setState(false, false);
    video.directDrawMade = true;
    setScreenResolution(screenWidth, screenHeight, screenBitsPerPixel);
}

}  // namespace

const SVideoDisplayMode& videoDisplayMode() { return video.mode; }
bool videoIn24BitFallback() { return video.fallback24; }
const SVideoChannels& videoChannels() { return video.channels; }

void setVideoDisplay(CVideoDisplay* d) { display = d ? d : &hostDisplay; }
// The struct is copied but the palette it points to is not, so those entries must stay alive while
// the hooks are installed.
void setScreenHooks(const SScreenHooks& h) { hooks = h; }
const SScreenHooks& screenHooks() { return hooks; }
void setVideoRenderer(CVideoRenderer* r) { renderer = r; }
CVideoBackEnd* setVideoBackEnd(CVideoBackEnd* backEnd) { return backEndSlot.install(backEnd); }

std::uint8_t* frameBuffer() { return video.backEnd ? video.backEndFrame.firstRow : video.frame; }
std::uint32_t* depthBuffer() { return video.backEnd ? video.backEndFrame.depth : video.depth; }

int initVideoMemory() {
    if (!takeBackEndFrame(screenWidth, screenHeight, screenBitsPerPixel)) allocateBuffers();
    releaseDirectDraw();
    video.directDrawMade = true;  // the exclusive full-screen window is the main window
    if (renderer) renderer->initRenderer();
    return 1;
}

int setScreenResolution(int width, int height, int bits) {
    // Nothing is touched for a size the row tables cannot hold.
    if (width < 1 || height < 1 || height > kVideoMaxRows) return 0;
    // A failure from here on is not rolled back: the surfaces are gone, and past the depth check
    // the size globals already hold the new values.
    releaseSurfaces();
    if (bits != 8 && bits != 16 && bits != 32) return 0;
    video.fallback24 = false;
    screenWidth = width;
    screenHeight = height;
    screenBitsPerPixel = bits;
    video.mode = {width, height, bits, 0, 0};
    // A back end's frame skips the display mode, the surfaces and the blanking below.
    if (takeBackEndFrame(width, height, bits)) return attachBackEndFrame();
    allocateBuffers();
    if (!display->setMode(width, height, bits)) {
        bool set = false;
        if (height < 480) {
            // Centres a small drawing at the same depth: 320 x 200 gets offsets (640 - 320) / 2 =
            // 160 and (480 - 200) / 2 = 140.
            video.mode = {640, 480, bits, (640 - width) / 2, (480 - height) / 2};
            set = display->setMode(640, 480, bits);
        }
        if (!set) {
            if (bits != 32) return 0;
            // Tries 24 bits at the size the mode now holds, which is 640 x 480 for a drawing under
            // 480 rows. The drawing itself stays at 32 bits.
            if (!display->setMode(video.mode.width, video.mode.height, 24)) return 0;
            video.fallback24 = true;
            video.mode.bits = 24;
        }
    }
    // The first accepted chain ends the search. Whichever it is, the same two software surfaces
    // are made below.
    if (!display->createFlipChain(2, true) && !display->createFlipChain(1, true) && !display->createFlipChain(1, false))
        return 0;
    makeSurface(video.primary);
    makeSurface(video.back);
    if (hooks.attach) hooks.attach(video.frame, width, height, bits, frameRowBytes(), video.depth);
    setVideoColorTable();
    // Blanks every buffer of the chain.
    for (int i = 0; i < 3; ++i) {
        std::fill(video.back.bytes.begin(), video.back.bytes.end(), std::uint8_t{0});
        // Makes showScreen flip the cleared surface. While the program is active each flip brings
        // the other surface to the back, so two passes reach both.
        video.backHoldsFrame = true;
        showScreen();
    }
    return 1;
}

std::uintptr_t openScreenDevice() {
    // The 1 is no address to write through: drawing goes on through the rows already set.
    if (video.fallback24 || rendererActive()) return 1;
    if (video.backEnd) return reinterpret_cast<std::uintptr_t>(video.backEndFrame.firstRow);
    if (!video.back.made()) return 0;
    std::uint8_t* first = firstDisplayPixel(video.back);
    video.locked = true;
    // The rows stay on the back surface until closeScreenDevice points them at the frame again.
    pointRowsAt(first, video.back.pitch);
    return reinterpret_cast<std::uintptr_t>(first);
}

void closeScreenDevice() {
    if (video.fallback24 || video.backEnd) return;  // the rows never left the frame
    if (!rendererActive()) {
        pointRowsAt(video.frame, frameRowBytes());
        video.locked = false;
    }
    // Set for an active renderer too, but showScreen picks the renderer's present before it looks
    // at this flag.
    video.backHoldsFrame = true;
}

void setVideoColorTable() {
    if (rendererActive()) {
        renderer->handColourTables();
        return;
    }
    video.paletteMade = false;
    if (video.backEnd) {
        backEndSlot.get().setColourTable(video.backEndFrame);
        pointRowsAt(video.backEndFrame.firstRow, video.backEndFrame.rowBytes);
        if (video.mode.bits == 8) return;
        video.channels = video.backEndFrame.channels;
        if (hooks.rebuildColours) hooks.rebuildColours(screenBitsPerPixel, video.channels);
        return;
    }
    if (video.mode.bits == 8) {
        video.paletteMade = true;  // the present reads the 2D layer's palette
        return;
    }
    // 16 bits means 5-6-5; the other masks serve 32 and 24 bits alike. In the 24-bit fallback the
    // hook is still given the frame's depth, 32.
    const bool is16 = video.mode.bits == 16;
    video.channels.red = channelOf(is16 ? 0xF800u : 0xFF0000u);
    video.channels.green = channelOf(is16 ? 0x07E0u : 0x00FF00u);
    video.channels.blue = channelOf(is16 ? 0x001Fu : 0x0000FFu);
    if (hooks.rebuildColours) hooks.rebuildColours(screenBitsPerPixel, video.channels);
}

void showScreen() {
    if (appActive == 0) {
        // inactive: nothing is presented
    } else if (rendererActive()) {
        renderer->present();
    } else if (video.backEnd) {
        backEndSlot.get().present();
    } else if (video.backHoldsFrame) {
        // Tested before the 24-bit branch, so that the blanking in setScreenResolution shows its
        // cleared surface and not a copy of the frame.
        flip();
    } else if (video.fallback24) {
        copyFrameTo24BitBack();
        flip();
    } else {
        copyFrameToDisplay();
    }
    // Reset on every path, inactive included: a picture not presented now is dropped, and the next
    // call uses the frame unless closeScreenDevice sets the flag again.
    video.backHoldsFrame = false;
    pumpMessages();
}

void forceAccelerationBitDepth() {
    // Noted even when no renderer is bound; saveVideo and videoRestore act only when both
    // conditions hold.
    video.accelerationRequested = true;
    if (!rendererBound()) return;
    if (screenBitsPerPixel < 16) {
        setScreenResolution(screenWidth, screenHeight, 16);
        if (hooks.clearScreen) hooks.clearScreen();
        if (hooks.writeLine) {
            hooks.writeLine("You have hit a kludge in the program.", 0);
            hooks.writeLine("You are setting acceleration mode without setting", 22);
            hooks.writeLine("the appropriate bit depth first.", 33);
            hooks.writeLine("I am forcing the screen to switch to 16bpp mode.", 44);
            hooks.writeLine("Press any key to continue.", 66);
        }
        showScreen();
        waitKey();
    }
    if (hooks.clearScreen) hooks.clearScreen();
    // The surfaces, the mode and the window are given up before the renderer is asked for its
    // mode. If it refuses, the fallback builds the software side again.
    releaseDirectDraw();
    display->yieldToRenderer();
    setRendererModeOrFallBack();
}

int leaveAcceleration() {
    if (!rendererActive()) return 0;
    renderer->restoreDesktopMode();
    // Inactive but still bound: the mode set below then takes the software route, and acceleration
    // can be asked for again later.
    renderer->setState(true, false);
    releaseDirectDraw();
    video.directDrawMade = true;
    return setScreenResolution(screenWidth, screenHeight, screenBitsPerPixel);
}

void saveVideo() {
    if (!rendererBound() || !video.accelerationRequested) return;
    // A library with its own entry is marked inactive here. Otherwise the state flags stay as they
    // are and the window is minimized.
    if (renderer->saveVideo()) {
        renderer->setState(true, false);
        return;
    }
    if (!renderer->isOpenGL()) renderer->restoreDesktopMode();
    if (mainWindow) platform::minimizeWindow(mainWindow);
}

void videoRestore() {
    if (!rendererBound() || !video.accelerationRequested) {
        // Surfaces in system memory are never lost; the palette is read at each present.
        return;
    }
    if (renderer->restoreVideo()) {
        if (mainWindow) platform::focusWindow(mainWindow);
        renderer->setState(true, true);
        renderer->reloadTextures();
        return;
    }
    // Without a restore entry a renderer that is not OpenGL has its mode set anew, which on
    // refusal ends in the software frame buffer. An OpenGL one just gets the window focused.
    if (!renderer->isOpenGL()) setRendererModeOrFallBack();
    if (mainWindow) platform::focusWindow(mainWindow);
}

void releaseVideo() {
    // May call restoreMode on the installed display, so that display must still exist;
    // ScopedVideoState therefore releases before it puts the host display back. The size globals
    // and video.mode keep their values.
    releaseDirectDraw();
    freeBuffers();
    video.backHoldsFrame = false;
    video.fallback24 = false;
    video.accelerationRequested = false;
    video.staging.clear();
    video.staging.shrink_to_fit();
    video.backEnd = false;
    video.backEndFrame = SVideoBackEndFrame{};
}
