// The designer's reducers and welders: merging near vertices, merging triangle pairs into
// quads, the wheel reducer that turns a fan of coplanar polygons into one, the mouse's
// merger, attacher, detacher and welders, and the cleaning steps they share.
#pragma once

struct DesignerPolygon;

// verbosity >= 1 asks its questions and reports in a box, 0 reports in a status box, below 0
// is silent. An angle below 0 skips the normal test (unless asked).
void reduceVertices(float tolerance, float angle, int verbosity);
void reducePolygonsSinglePass(int verbosity);
// The single pass with its answers given.
void reducePolygonsOnce(float tolerance, bool keepPartsApart, int verbosity);
void reducePolygons(float tolerance, bool keepPartsApart, int verbosity);

void removeUnusedVertices();
void removeDegenerateTriangles();
void removeDuplicatePolygons(bool keepPartsApart);
void removeRepeatedCorners();

double polygonAngleSum(const DesignerPolygon& polygon);
double cornerAngle(int a, int p, int q);

// True when the pair became one polygon (b deleted).
bool mergeTrianglePair(int a, int b);
bool mergePolygonPair(int a, int b);
bool mergeClickedPolygons(int a, int b, float tolerance, bool keepPartsApart);
void attachPolygon(int polygon, float tolerance);
void detachPolygon(int polygon);
void weldPolygonCorner(int polygon, float tolerance);
void weldVertices(float tolerance);
// Corner-by-corner and vertex welds with their answers given; false with nothing changed.
bool weldCornerTo(int polygon, int from, int to, float tolerance);
bool weldAllTo(int vertex, float tolerance);
// The new selection, or -1 when the reducer refused (its message shown).
int wheelReducePolygon(int selected);

// The main menu's entries 8 and 9: the vertex reducer with its questions, and the choice of
// the full or the single-pass polygon reducer.
void runVertexReducerMenu();
void runPolygonReducerMenu();
