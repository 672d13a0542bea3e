// The articulated part editor ("part> "): one part of an articulated model drawn alone; the
// mouse picks vertices, polygons or surface points, and the keys and commands split, merge,
// delete and reshade polygons, reduce, scale, re-centre, save and reload the part.
#pragma once

#include <cstdint>

#include "core/models/articpart.h"
#include "shape/modeleditor.h"
#include "support/stringsb.h"

class CArticPartEditor : public CModelEditor {
public:
    enum ESelectMode { kSelectVertex = 0, kSelectPolygon = 1, kSelectPoint = 2 };

    // The part stays the caller's (borrowed).
    explicit CArticPartEditor(CArticPart* part);
    ~CArticPartEditor() override;

    void handleInput() override;
    void doCommand(StringSB line) override;
    // The angle tool's clicks, once the part is drawn.
    void afterDraw() override;
    void drawObject() override;
    void drawStatus() override;

    virtual void mouseTool();
    // The clicks by select mode: a left click picks, a right click merges into the selection.
    void handleClicks();
    // "load" and "scale" with the rest of their line; each answers the words it used.
    virtual int loadPart(const StringSB& line);
    virtual int scalePart(const StringSB& line);

    CArticPart* part = nullptr;
    StringSB fileName;
    int pointValid = 0;
    double point[3] = {};
    int selectMode = kSelectVertex;
    int borrowed = 1;
    int angleTool = 0;
    int angleStep = 0;
    int firstPolygon = -1;

private:
    // The command a key stands for, its error shown in the box.
    void runKeyCommand(const char* command);
    void convertRunways();
    void requestFitFor(double scale);
    // The part's surface point under the mouse.
    bool pickSurfacePoint(double out[3]) const;
    int polygonUnderMouse() const;
};

// The polygons share an edge: two corners next to each other in both.
bool polygonsShareEdge(const CArticPart& part, int a, int b);

// Builds the editor on the part, runs it and destroys it ("run editor part", E).
void runPartEditor(CArticPart& part);
