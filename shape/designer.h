// The shape designer's model: vertex and normal tables, polygons, part names and the
// shading flag. The designer's screens have not joined yet; the model tools fill and read
// these buffers.
#pragma once
#include <vector>

constexpr int kDesignerMaxVertices = 30000;
constexpr int kDesignerMaxPolygons = 30000;
constexpr int kDesignerPartNameLength = 32;

struct SDesignerVertex {
    float x = 0, y = 0, z = 0;
};

struct SDesignerPolygon {
    int count = 0;  // corners
    int part = 0;
    float normal[3] = {};
    float distance = 0;
    int textured = 2;  // 2 textured, 1 plain
    char texture[64] = {};
    char originalTexture[64] = {};
    std::vector<int> vertices;
    std::vector<int> u, v;  // times 256
};

struct SDesignerModel {
    std::vector<SDesignerVertex> vertices;
    std::vector<SDesignerVertex> normals;
    int vertexCount = 0;
    std::vector<SDesignerPolygon> polygons;
    int polygonCount = 0;
    std::vector<std::vector<char>> partNames;  // kDesignerPartNameLength bytes each
    int partCount = 0;
    int partNumber = 0;  // the part new polygons go to
    bool gouraud = false;
};

extern SDesignerModel designerModel;

void clearDesignerModel();
// Grows the vertex and normal tables to hold index; false past the designer's limit.
bool reserveDesignerVertex(int index);
// Adds a polygon with its plane from its first three corners; false when the table is full
// or a corner lies outside the vertex count.
bool registerDesignerPolygon(const SDesignerPolygon& polygon);
// Sets the name of a part (cut to 31 characters), growing the list to hold it.
void setDesignerPartName(int part, const char* name);
const char* designerPartName(int part);
