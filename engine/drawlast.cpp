#include "engine/drawlast.h"

#include <algorithm>

CDrawLastList drawLastList;

void CDrawLastList::add(DrawLastCallback callback, void* userData) {
    static const std::int32_t origin[3] = {0, 0, 0};
    SItem item{callback, userData, vertexList3D[transformVertex(0, origin)].z, {}};
    saveModelTransform(item.view);
    items_.push_back(item);
}

void CDrawLastList::drawAll() {
    if (items_.empty()) return;
    // Taken out first: a callback that queues more cannot move the items being drawn.
    std::vector<SItem> drawing;
    drawing.swap(items_);
    std::sort(drawing.begin(), drawing.end(), [](const SItem& a, const SItem& b) { return a.depth > b.depth; });

    SModelTransform16 current;
    saveModelTransform(current);
    for (const SItem& item : drawing) {
        restoreModelTransform(item.view);
        if (item.callback) item.callback(item.userData);
    }
    restoreModelTransform(current);
    // The list keeps its storage; whatever the callbacks queued belonged to this pass.
    drawing.clear();
    items_.swap(drawing);
}
