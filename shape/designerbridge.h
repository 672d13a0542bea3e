// What the geometry commands, the editors and the reducers reach of the designer's tables:
// the tables themselves and the few state words they change. One place to look when the
// tables move.
#pragma once
#include <cstring>

constexpr int kDesignerVertexLimit = 30000;
constexpr int kDesignerPolygonLimit = 30000;
constexpr int kDesignerPartLimit = 500;
constexpr int kDesignerCornerLimit = 16;

struct DesignerVertex {
    float x = 0, y = 0, z = 0;
    float s = 0, t = 0;
};

struct DesignerPolygon {
    int kind = 1;
    char textureName[80] = {};
    char sourceTextureName[80] = {};
    int vertexCount = 0;
    float normalX = 0, normalY = 0, normalZ = 0;
    float planeD = 0;
    int vertexIndex[16] = {};
    float u[16] = {};
    float v[16] = {};
    int part = 0;
    int colour = 0;
    int colour2 = 0;
};

struct SDesignerTables {
    DesignerVertex vertices[kDesignerVertexLimit];
    DesignerVertex normals[kDesignerVertexLimit];
    int vertexCount = 0;
    DesignerPolygon polygons[kDesignerPolygonLimit];
    int polygonCount = 0;
    char partNames[kDesignerPartLimit][32] = {};
    int partCount = 0;
    char modelName[80] = {};
    int gouraud = 0;
    int selectedPolygon = -1;
    int partNumber = -1;
    int currentColour = 0;
    int vertexReducerPasses = 0, polygonReducerPasses = 0;
};

SDesignerTables& designerTables();

void computePolygonPlane(DesignerPolygon& polygon);
void computeVertexNormals();
