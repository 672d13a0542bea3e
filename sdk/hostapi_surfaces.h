// Plug-in drawing: surfaces the host or a plug-in owns, copied onto the frame, and the host's
// bitmap fonts and packed bitmaps drawn into them.
#pragma once

#include <cstdint>

#include "engine/framebuffer.h"
#include "sdk/include/zylsdk.h"

void fillSurfaceEntries(ZylHostEntry* table);

// While one lives, the 2D layer draws into the surface: its buffer is the frame (stride
// pitch × 4 bytes) and 32-bit pixels are 0x00RRGGBB. Inactive, and nothing drawn, for a
// surface without a buffer or while another buffer is mapped as the frame.
class CSurfaceDrawScope {
public:
    explicit CSurfaceDrawScope(const SSurface& surface);
    ~CSurfaceDrawScope();
    CSurfaceDrawScope(const CSurfaceDrawScope&) = delete;
    CSurfaceDrawScope& operator=(const CSurfaceDrawScope&) = delete;

    bool active() const { return active_; }

private:
    bool active_ = false;
    SChannelLayout savedChannels_{};
};

// Copies the surface's pixels from (left, top) up to but not including (right, bottom), cut
// to the surface, onto the current frame at the surface's x, y, inside the 2D clip window.
// With a key, pixels equal to it are not written. 32-bit frames take the pixels as they
// are, 16-bit ones in the display's format; other depths get nothing.
void blitPluginSurface(const SSurface& surface, std::int32_t left, std::int32_t top, std::int32_t right,
                       std::int32_t bottom, const std::uint32_t* key);
