/*
 * Wraps SDL's OpenGL and window calls for callers that hold windows and contexts as plain void
 * pointers, keeping no state of its own but the cursor's show count.
 */
#include "platform/glcontext.h"

#include <SDL.h>

#include "platform/window.h"

namespace platform {

namespace {
int cursorCount = 0;
}

void* createGLContext(void* sdlWindow) {
    if (!sdlWindow) return nullptr;
    auto* window = static_cast<SDL_Window*>(sdlWindow);
    // SDL reads these attributes when it creates a context, so they come first; they stay in force
    // for later contexts too.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) return nullptr;
    SDL_GL_MakeCurrent(window, context);
    return context;
}

void* createSharedGLContext(void* sdlWindow) {
    // Fetched before the creation, because SDL makes a new context current and the old one has to
    // be put back at the end.
    SDL_GLContext current = SDL_GL_GetCurrentContext();
    if (!sdlWindow || !current) return nullptr;
    auto* window = static_cast<SDL_Window*>(sdlWindow);
    SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 1);
    SDL_GLContext context = SDL_GL_CreateContext(window);
    // The sharing attribute is global; left at 1, contexts made later by createGLContext would
    // share objects too.
    SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 0);
    SDL_GL_MakeCurrent(window, current);
    return context;
}

bool makeGLContextCurrent(void* sdlWindow, void* context) {
    return SDL_GL_MakeCurrent(static_cast<SDL_Window*>(sdlWindow), static_cast<SDL_GLContext>(context)) == 0;
}

void deleteGLContext(void* context) {
    if (context) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context));
}

void swapGLWindow(void* sdlWindow) { SDL_GL_SwapWindow(static_cast<SDL_Window*>(sdlWindow)); }

void* glProcAddress(const char* name) { return SDL_GL_GetProcAddress(name); }

void glDrawableSize(void* sdlWindow, int& width, int& height) {
    SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(sdlWindow), &width, &height);
}

void setGLWindowSize(void* sdlWindow, int width, int height) {
    SDL_SetWindowSize(static_cast<SDL_Window*>(sdlWindow), width, height);
}

void setGLSwapInterval(int interval) { SDL_GL_SetSwapInterval(interval); }

int showCursor(bool show) {
    // From 0 a hide gives -1 and the next show 0, so hides and shows must pair up.
    cursorCount += show ? 1 : -1;
    return cursorCount;
}

void warpCursor(void* sdlWindow, int x, int y) {
    // Without input focus the pointer is left alone, since the user may be working in another
    // window.
    if (sdlWindow && SDL_GetWindowFlags(static_cast<SDL_Window*>(sdlWindow)) & SDL_WINDOW_INPUT_FOCUS)
        SDL_WarpMouseInWindow(static_cast<SDL_Window*>(sdlWindow), x, y);
}

}  // namespace platform
