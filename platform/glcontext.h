// GL contexts on the SDL window a renderer library is handed (a GL-capable window from
// glWindow), for the renderer libraries: compatibility profile, double-buffered.
#pragma once

namespace platform {

// A context on the window, made current; null when the window or the driver refuses.
void* createGLContext(void* sdlWindow);
void deleteGLContext(void* context);
// A second context on the window sharing the objects of the one current here, to be made
// current on another thread; the current one stays current. Null where the driver refuses.
void* createSharedGLContext(void* sdlWindow);
// Makes the context current on the window for the calling thread (null: none); false on refusal.
bool makeGLContextCurrent(void* sdlWindow, void* context);
// On the thread the context is current on; the window's thread notes the frame shown
// (noteGLFrameShown).
void swapGLWindow(void* sdlWindow);
void* glProcAddress(const char* name);
void glDrawableSize(void* sdlWindow, int& width, int& height);
void setGLWindowSize(void* sdlWindow, int width, int height);
// 0 presents at once, 1 waits for the vertical blank.
void setGLSwapInterval(int interval);
// Adjusts the cursor's show count like the Windows call; returns the new count.
int showCursor(bool show);
void warpCursor(void* sdlWindow, int x, int y);

}  // namespace platform
