#include "engine/drawlast.h"

#include <algorithm>
#include <cstring>

#include "engine/fixmatrix.h"

CDrawLastList drawLastList;

void CDrawLastList::add(DrawLastCallback callback, void* userData) {
    static const std::int32_t origin[3] = {0, 0, 0};
    SItem item{callback, userData, vertexList3D[transformVertex(0, origin)].z, {}, {}, {}};
    std::memcpy(item.rotation, viewMatrix16, sizeof item.rotation);
    std::memcpy(item.eyeOffset, eyeOffset, sizeof item.eyeOffset);
    std::memcpy(item.lightVector, lightVector16, sizeof item.lightVector);
    items_.push_back(item);
}

void CDrawLastList::drawAll() {
    if (items_.empty()) return;
    // Taken out first: a callback that queues more cannot move the items being drawn.
    std::vector<SItem> drawing;
    drawing.swap(items_);
    std::sort(drawing.begin(), drawing.end(), [](const SItem& a, const SItem& b) { return a.depth > b.depth; });

    std::int32_t rotation[9], eye[3], light[3];
    std::memcpy(rotation, viewMatrix16, sizeof rotation);
    std::memcpy(eye, eyeOffset, sizeof eye);
    std::memcpy(light, lightVector16, sizeof light);
    for (const SItem& item : drawing) {
        std::memcpy(viewMatrix16, item.rotation, sizeof item.rotation);
        std::memcpy(eyeOffset, item.eyeOffset, sizeof item.eyeOffset);
        std::memcpy(lightVector16, item.lightVector, sizeof item.lightVector);
        if (item.callback) item.callback(item.userData);
    }
    std::memcpy(viewMatrix16, rotation, sizeof rotation);
    std::memcpy(eyeOffset, eye, sizeof eye);
    std::memcpy(lightVector16, light, sizeof light);
    // The list keeps its storage; whatever the callbacks queued belonged to this pass.
    drawing.clear();
    items_.swap(drawing);
}
