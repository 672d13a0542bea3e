// The desktop's mouse cursor: an image drawn at the pointer less its hot spot. Attachments,
// windows and the mouse device set it; the desktop draws it once a frame.
#pragma once
#include <cstdint>

#include "engine/packedbitmap.h"

struct SCursorSpec {
    // Stores the hot spot and loads the image unless it is the one loaded already. A file that
    // does not load leaves no image and the stored name as it was.
    void set(const char* fileName, int hotSpotX, int hotSpotY);
    // The selection cursor, hot spot (4, 4).
    void setDefault();
    bool hasImage() const { return !image.isEmpty(); }

    std::int32_t hotX = 4;
    std::int32_t hotY = 4;
    CPackedBitmap image;
    char name[256] = {};
};

inline constexpr const char* kDefaultCursorFile = "UI\\Cursors\\cursor_select.PBM";
