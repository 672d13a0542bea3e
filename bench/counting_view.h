// A 640 x 480 view looking north from the pipeline's eye, and a renderer that only counts the
// lit lists it is given: for benchmarks of effects drawn through the 3D pipeline. The renderer
// binding and the pipeline are put back when it goes.
#pragma once

#include "engine/mini3d.h"
#include "engine/renderer.h"

class CCountingNorthView {
public:
    CCountingNorthView() : entries_(rendererEntries), active_(rendererActive) {
        rendererEntries = {};
        rendererEntries.APIDLLpolyListD3DL = &countList;
        rendererActive = 1;
        CMini3D::resetState();
        CMini3D::setViewport(0, 0, 639, 479);
        CMini3D::setProjectionScale(1);
        const float identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        const float angles[3] = {0, 0, 0};
        CMini3D::setViewRotation(identity, angles);
    }
    ~CCountingNorthView() {
        rendererEntries = entries_;
        rendererActive = active_;
        CMini3D::resetState();
    }
    CCountingNorthView(const CCountingNorthView&) = delete;
    CCountingNorthView& operator=(const CCountingNorthView&) = delete;

    // The lists every counting view has been given.
    static long long& listsDrawn() {
        static long long lists = 0;
        return lists;
    }

private:
    static int countList(const SLitVertex*, int, const std::uint16_t*, int, int) {
        ++listsDrawn();
        return 0;
    }
    SRendererEntries entries_;
    int active_;
};
