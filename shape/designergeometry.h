// The designer's commands that create, move, scale and split geometry. Each command that
// asks its questions has a core that takes the answers, so the model tools and the tests
// reach the same arithmetic.
#pragma once

struct DesignerPolygon;

// ---- cores ----
// A vertex or a flat polygon (current part and colour, plane computed) appended to the
// tables; -1 when the table is full or a corner names no vertex.
int appendDesignerVertex(float x, float y, float z);
int appendDesignerPolygon(const int* corners, int count);
// sides: 'I' inside faces, 'O' outside, 'B' both, anything else none. False (model unchanged)
// when the tables have no room.
bool addBox(const float size[3], const float centre[3], char sides);
// axis 'X', 'Y' or any other for Z; points: vertex indices, the centre, then the profile.
bool addSweep(char axis, const int* points, int pointCount, int sections, char sides);
bool deletePolygons(int first, int last);
void biasAxis(int axis, float value);
// Angles in 16-bit units, each snapped to the nearest quarter turn.
void realignVertices(int pitch, int bank, int heading);
// With minPoint >= 0 the axis uses the two vertices' coordinates as its extent.
void centreVertices(int axis, int minPoint, int maxPoint);
// Reverses the polygon's corners with their u and v, and recomputes its plane.
void turnPolygonInsideOut(DesignerPolygon& polygon);
void turnAllInsideOut();
void groundVertices();
int addCentreVertex(const int* vertices, int count);
// Generators: empty the model, then build; false when the result would not fit.
bool buildGlobe(int headings, int pitches, float radius);
bool buildShell(int headings, int pitches, float radius);
bool buildOctants(int headings, int pitches, float radius);
// Multiplies the chosen axes (bit 0 x, 1 y, 2 z) by distance over the extent of measureAxis
// (or of the two points). False for a zero extent.
bool sizeToDistance(int scaledAxes, int measureAxis, float distance, int minPoint, int maxPoint);
bool stadiumScale(int xPoint, int zPoint, float xSize, float zSize);
// The vertex count after detaching, or minus the count it would need.
int detachAllFaces();
// False (model unchanged) unless every polygon is a triangle and the result fits.
bool bisectTriangles();

// ---- the commands with their prompts ----
void newFacet();
void deletePolygonRange();
void sweepProfile();
void createBox();
void biasModel();
void translateModel();
void realignModel(int pitch, int bank, int heading);
void centreModel();
void turnInsideOut();
void groundModel();
void createCentreVertex();
void generateGlobe();
void generateShell();
void generateOctants();
void sizeModelOneAxis();
void sizeModelToX();
void sizeModelToY();
void sizeModelToZ();
void sizeStadium();
void detachFaces();
void bisectMesh();
