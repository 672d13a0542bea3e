/*
 * Shows an SDL window on an X11 display and copies its pixels out. Both the constructor and
 * readWindowImage first turn the SDL handle into Xlib's display and window, and stop if it is null
 * or not on X11. XGetImage needs a viewable window, which is what CShownWindow waits for.
 */
#include "plugins/renderer/testing/window_image.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace renderer_testing {

namespace {
bool x11Window(void* sdlWindow, Display*& display, ::Window& window) {
    SDL_SysWMinfo info;
    // SDL checks this version before filling the struct, so it must be set first.
    SDL_VERSION(&info.version);
    if (!sdlWindow || !SDL_GetWindowWMInfo(static_cast<SDL_Window*>(sdlWindow), &info) ||
        info.subsystem != SDL_SYSWM_X11)
        return false;
    display = info.info.x11.display;
    window = info.info.x11.window;
    return true;
}
}  // namespace

CShownWindow::CShownWindow(void* sdlWindow) : window_(sdlWindow) {
    Display* display;
    ::Window window;
    if (!x11Window(sdlWindow, display, window)) return;
    auto* w = static_cast<SDL_Window*>(sdlWindow);
    // Read before showing, so the destructor hides only a window that was hidden.
    wasHidden_ = (SDL_GetWindowFlags(w) & SDL_WINDOW_HIDDEN) != 0;
    SDL_ShowWindow(w);
    // Viewable once the display has mapped it.
    for (int i = 0; i < 200; ++i) {
        XWindowAttributes a{};
        XSync(display, False);
        if (XGetWindowAttributes(display, window, &a) && a.map_state == IsViewable) {
            on_ = true;
            break;
        }
        // Up to 200 rounds of 5 ms, about a second; after that on_ is left unset.
        SDL_PumpEvents();
        SDL_Delay(5);
    }
}

CShownWindow::~CShownWindow() {
    if (wasHidden_) SDL_HideWindow(static_cast<SDL_Window*>(window_));
}

bool readWindowImage(void* sdlWindow, int width, int height, std::vector<std::uint32_t>& pixels) {
    Display* display;
    ::Window window;
    if (!x11Window(sdlWindow, display, window)) return false;
    XSync(display, False);
    XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(width),
                              static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (!image) return false;
    pixels.resize(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels[static_cast<std::size_t>(y) * width + x] = static_cast<std::uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFFu;
    // Xlib allocated the image, so it is freed once copied.
    XDestroyImage(image);
    return true;
}

}  // namespace renderer_testing
