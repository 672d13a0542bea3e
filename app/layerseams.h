// The software 3D layer behind the drawing seams of the layers below the program: the
// flight plan's guidance arrows.
#pragma once

class CSegmentDrawer;

// The drawer the guidance arrows go through while the program runs.
CSegmentDrawer& layerSegmentDrawer();
void installLayerSeams();
void removeLayerSeams();
