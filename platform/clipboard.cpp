/*
 * Converts between Windows-1252 and UTF-8 around SDL's clipboard calls, which need the video
 * subsystem, so both directions check for it first.
 */
#include "platform/clipboard.h"

#include <SDL.h>

#include "platform/speech.h"
#include "platform/window.h"

namespace platform {

bool putClipboardText(const char* text) {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return false;
    const std::string utf8 = windows1252ToUtf8(text ? text : "");
    return SDL_SetClipboardText(utf8.c_str()) == 0;
}

bool getClipboardText(std::string& out) {
    // Emptied before the checks so that a failed call leaves no old text behind.
    out.clear();
    if (!SDL_WasInit(SDL_INIT_VIDEO) || !SDL_HasClipboardText()) return false;
    char* utf8 = SDL_GetClipboardText();
    if (!utf8) return false;
    out = utf8ToWindows1252(utf8);
    // SDL allocated this string, so SDL must free it.
    SDL_free(utf8);
    return true;
}

}  // namespace platform
