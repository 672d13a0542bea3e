// The shape designer's point editor: the vertices in one of three axis views with a cursor
// that follows the mouse, and deleting vertices.
#pragma once

struct SPointView {
    int view = 0;  // 0 top (x, z), 1 side (z, y), 2 front (x, y)
    int zoom = 65536;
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
void drawPointEditorFrame(SPointView& view);
void runPointEditor();
