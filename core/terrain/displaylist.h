// The globe's display list: everything drawn in the world besides the terrain is listed here
// during the frame (position, draw callback and its data, kind) and drawn after the terrain in
// a fixed order of kinds. The pool is made once; nothing is allocated per item.
#pragma once

#include <cstdint>
#include <memory>

#include "core/math/position.h"

// Called with the item's data when the item is drawn; its result is passed back.
using DisplayDrawFunction = int (*)(void* data);

struct SDisplayListItem {
    int nearColumn = 0, nearRow = 0;  // the detail cell of a boxed item nearest the eye
    SPosition position;
    int radius = 0;  // 1/256 ft; 0 unsized, -1 airport surface
    float distance = 0;
    float viewDistance = 0;
    DisplayDrawFunction draw = nullptr;
    void* data = nullptr;
    std::uint8_t drawn = 0;
    std::uint16_t kind = 0;
    std::uint8_t spare = 0;
    // The globe's older entry for world objects: a callback without a result, used instead
    // of draw when set.
    void (*plainDraw)(void* object) = nullptr;
};

// Kinds the drawing passes know; any other kind of 64 or more is a late item.
enum EDisplayKind : std::uint16_t {
    kDisplayWorldObject = 0,
    kDisplayModel = 1,
    kDisplayAirport = 2,
    kDisplayPlacedSelf = 4,
    kDisplayPlacedSelf2 = 8,
    kDisplayProjected = 16,
    kDisplayLate = 64,
    kDisplayPropeller = 128,
    kDisplayCumulus = 384,
    kDisplayThird = 512,
    kDisplayTransparent = 1024,
    kDisplayFirst = 2048,
};

constexpr int kDisplayListPool = 12000;

struct SDisplayList {
    SDisplayList();
    std::unique_ptr<SDisplayListItem[]> pool;
    std::unique_ptr<SDisplayListItem*[]> items;
    // Scratch for the sort by kind and the transparent pass: as large as the pool, so a
    // frame of any mix of kinds is held whole.
    std::unique_ptr<SDisplayListItem*[]> scratch;
    int count = 0;
    int drawnCount = 0;
};

// The fade of the item being drawn, 0 (clear) to 65,535 (fogged away); models read it.
extern int displayFadeLevel;

// The object the user flies: never faded past half. Null: none.
void setDisplayListUserObject(const void* object);

// The position of the model object submitting itself: where `addPositioned` places its items.
extern SPosition displayModelPosition;
