// Drawing put off to the end of the 3D pass: each queued callback keeps the software 3D
// layer's view of the moment it was queued and the depth of its model origin, and the scene
// draws them farthest first once everything else is drawn.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/fixmatrix.h"

using DrawLastCallback = void (*)(void* userData);

class CDrawLastList {
public:
    void add(DrawLastCallback callback, void* userData);
    // Draws every item farthest first in its own view, puts the view back and empties the list.
    void drawAll();
    int count() const { return static_cast<int>(items_.size()); }

private:
    struct SItem {
        DrawLastCallback callback;
        void* userData;
        std::int32_t depth;  // view z of the model origin when queued
        SModelTransform16 view;
    };
    // Grows as vehicles queue their lights; most frames hold a handful.
    std::vector<SItem> items_;
};

extern CDrawLastList drawLastList;
