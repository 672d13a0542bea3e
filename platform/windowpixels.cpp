#include "platform/windowpixels.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <cstdlib>

namespace platform {

// Two images filled in turn: the display reads one while the next frame is written into the
// other, and a put is waited for only before its image is written again.
struct SImage {
    XImage* image = nullptr;
    XShmSegmentInfo segment{};
    bool shared = false;
};

struct WindowPixels {
    Display* display = nullptr;
    ::Window window = 0;
    GC gc = nullptr;
    SImage images[2];
    int next = 0;          // the image written next
    bool unread = false;   // a put may not have been read yet
    int width = 0, height = 0;
};

namespace {

bool attachFailed = false;
int noteAttachFailure(Display*, XErrorEvent*) {
    attachFailed = true;
    return 0;
}

// The image in memory the display maps too, where it is on this machine; false leaves nothing made.
bool makeSharedImage(WindowPixels& p, SImage& m, Visual* visual, int depth) {
    if (!XShmQueryExtension(p.display)) return false;
    m.image = XShmCreateImage(p.display, visual, static_cast<unsigned>(depth), ZPixmap, nullptr, &m.segment,
                              static_cast<unsigned>(p.width), static_cast<unsigned>(p.height));
    if (!m.image) return false;
    const auto bytes = static_cast<std::size_t>(m.image->bytes_per_line) * static_cast<std::size_t>(p.height);
    m.segment.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    void* memory = m.segment.shmid >= 0 ? shmat(m.segment.shmid, nullptr, 0) : reinterpret_cast<void*>(-1);
    if (memory == reinterpret_cast<void*>(-1)) {
        if (m.segment.shmid >= 0) shmctl(m.segment.shmid, IPC_RMID, nullptr);
        XDestroyImage(m.image);
        m.image = nullptr;
        return false;
    }
    m.segment.shmaddr = m.image->data = static_cast<char*>(memory);
    m.segment.readOnly = False;
    // A display on another machine refuses the segment with an error, not a result.
    XSync(p.display, False);
    attachFailed = false;
    auto* previous = XSetErrorHandler(noteAttachFailure);
    const bool attached = XShmAttach(p.display, &m.segment) && (XSync(p.display, False), !attachFailed);
    XSetErrorHandler(previous);
    // Gone with the last detach.
    shmctl(m.segment.shmid, IPC_RMID, nullptr);
    if (!attached) {
        shmdt(m.segment.shmaddr);
        m.image->data = nullptr;
        XDestroyImage(m.image);
        m.image = nullptr;
        return false;
    }
    m.shared = true;
    return true;
}

bool makeImage(WindowPixels& p, SImage& m, Visual* visual, int depth) {
    if (!makeSharedImage(p, m, visual, depth)) {
        m.image = XCreateImage(p.display, visual, static_cast<unsigned>(depth), ZPixmap, 0, nullptr,
                               static_cast<unsigned>(p.width), static_cast<unsigned>(p.height), 32, 0);
        if (m.image)
            m.image->data = static_cast<char*>(
                std::calloc(static_cast<std::size_t>(m.image->bytes_per_line) * static_cast<std::size_t>(p.height), 1));
    }
    return m.image && m.image->data && m.image->bits_per_pixel == 32 && m.image->bytes_per_line == p.width * 4 &&
           m.image->byte_order == LSBFirst;
}

}  // namespace

WindowPixels* openWindowPixels(void* sdlWindow, int width, int height) {
    if (!sdlWindow || width <= 0 || height <= 0) return nullptr;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(static_cast<SDL_Window*>(sdlWindow), &info) || info.subsystem != SDL_SYSWM_X11)
        return nullptr;
    auto* p = new WindowPixels;
    p->width = width;
    p->height = height;
    p->window = info.info.x11.window;
    p->display = XOpenDisplay(DisplayString(info.info.x11.display));
    XWindowAttributes attributes{};
    if (!p->display || !XGetWindowAttributes(p->display, p->window, &attributes) || !attributes.visual ||
        attributes.visual->red_mask != 0xFF0000u || attributes.visual->green_mask != 0xFF00u ||
        attributes.visual->blue_mask != 0xFFu || (attributes.depth != 24 && attributes.depth != 32)) {
        closeWindowPixels(p);
        return nullptr;
    }
    for (SImage& m : p->images)
        if (!makeImage(*p, m, attributes.visual, attributes.depth)) {
            closeWindowPixels(p);
            return nullptr;
        }
    p->gc = XCreateGC(p->display, p->window, 0, nullptr);
    return p;
}

void closeWindowPixels(WindowPixels* p) {
    if (!p) return;
    for (SImage& m : p->images) {
        if (!m.image) continue;
        if (m.shared) {
            XShmDetach(p->display, &m.segment);
            XSync(p->display, False);
            shmdt(m.segment.shmaddr);
        } else {
            std::free(m.image->data);
        }
        m.image->data = nullptr;
        XDestroyImage(m.image);
    }
    if (p->gc) XFreeGC(p->display, p->gc);
    if (p->display) XCloseDisplay(p->display);
    delete p;
}

std::uint32_t* windowPixelMemory(WindowPixels* p) {
    if (!p) return nullptr;
    // The display may still read this image's last put: a round trip makes sure it has.
    if (p->unread) {
        XSync(p->display, False);
        p->unread = false;
    }
    return reinterpret_cast<std::uint32_t*>(p->images[p->next].image->data);
}
int windowPixelsWidth(const WindowPixels* p) { return p ? p->width : 0; }
int windowPixelsHeight(const WindowPixels* p) { return p ? p->height : 0; }

bool showWindowPixels(WindowPixels* p) {
    if (!p) return false;
    SImage& m = p->images[p->next];
    const auto w = static_cast<unsigned>(p->width), h = static_cast<unsigned>(p->height);
    if (m.shared) {
        XShmPutImage(p->display, p->window, p->gc, m.image, 0, 0, 0, 0, w, h, False);
        XFlush(p->display);
        // The other image was put a frame ago: the next memory asked for waits for that put.
        p->unread = true;
    } else {
        XPutImage(p->display, p->window, p->gc, m.image, 0, 0, 0, 0, w, h);
        XFlush(p->display);
    }
    p->next ^= 1;
    return true;
}

}  // namespace platform
