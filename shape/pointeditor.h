// The shape designer's point editor: the vertices in one of three axis views with a cursor
// that follows the mouse, and deleting vertices.
#pragma once
#include "shape/faceteditor.h"

// The 3D layer's zoom word of the point editor's drawing: it magnifies 16 times, so the eye at
// zoom x 16 model units shows the model at the scale the cursor measures.
constexpr int kPointLayerZoom = 4096;
// The zoom word's largest value: the eye's distance, zoom x 16 model units, is kept in a
// 16.16 word of feet.
constexpr int kPointZoomMaximum = 511 * 1024;

struct SPointView {
    int view = 0;  // 0 top (x, z), 1 side (z, y), 2 front (x, y)
    int zoom = 65536;
    // The model's drawing: the eye and rotation of the view, and the toggles it serves.
    SFacetView model = [] {
        SFacetView v;
        v.zoom = kPointLayerZoom;
        return v;
    }();
    int mode = 0;  // 0 "Insert at end", 1 "Move point"
    int point = -1;
    float cursor[3] = {};
    bool leftWasDown = false;
};

// Removes the vertex; later vertices move down and every corner at or past it names the one
// before it (vertex 0's corners the new vertex 0). False for an index outside the table.
bool removeVertex(int index);
// Prompts "Point to delete : " and removes that vertex.
void deletePoint();
// One frame's keys of the point editor; false when Esc leaves.
bool servePointEditorKeys(SPointView& view);
// A left click off the depth strip: "Insert at end" appends a vertex at the cursor (refused
// with a message when the table is full), "Move point" puts the chosen point there and goes
// back to inserting.
void servePointEditorClick(SPointView& view);
// The view's eye and its turn in `view.model`: 0 a quarter turn of pitch with the eye above,
// 1 three quarter turns of heading with the eye at +x, 2 no turn with the eye at -z, each at
// zoom x 16 model units from the origin.
void setPointEditorView(SPointView& view);
void drawPointEditorFrame(SPointView& view);
void runPointEditor();
