// The editable mesh of one node of an articulated model: a fixed-capacity vertex array, a
// fixed-capacity polygon array with texture names and coordinates, and the vertex normals.
// It reads and writes itself as a part stream, writes the binary models of its node and
// offers the mesh edits of the model editors.
#pragma once

#include <cstdint>
#include <memory>

#include "core/base/streamable.h"
#include "core/math/affine.h"
#include "core/math/vector.h"

struct SModelHit;

class CPartVertex : public CStreamableObject {
public:
    CPartVertex() = default;
    CPartVertex(float px, float py, float pz) : x(px), y(py), z(pz) {}
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;

    float x = 0.0f, y = 0.0f, z = 0.0f;
    int used = 1;
};

class CPartPolygon : public CStreamableObject {
public:
    static constexpr int kMaxVertices = 16;
    static constexpr int kNameSize = 16;

    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    // The facet code a binary model gets; `defaultFacet` is the drawing default's.
    int facetType(int defaultFacet = 41) const;
    // Keeps at most 15 characters.
    void setTexture(const char* name);
    void setOriginalTexture(const char* name);

    char originalTexture[kNameSize] = {};
    int vertexCount = 0;
    float normal[3] = {0.0f, 0.0f, 0.0f};
    float distance = 0.0f;
    char texture[kNameSize] = {};
    int refs[kMaxVertices] = {};
    float u[kMaxVertices] = {};
    float v[kMaxVertices] = {};
    int useDefaultFacet = 1;
    int facet = -1;
    int shading = 2;  // 2 smooth, 1 flat
    int textured = 1;
    int zBuffer = 1;
    int transparent = 0;
};

// One 8-bit texture with its palette, embedded in an editor stream.
class CPartTexture : public CStreamableObject {
public:
    static constexpr int kMaxRaw = 65536;

    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    // Keeps 14 characters; the raw size is the art file's (-1 when missing).
    void setName(const char* text);

    char name[16] = {};
    std::int32_t rawSize = 0;
    std::unique_ptr<std::uint8_t[]> raw{new std::uint8_t[kMaxRaw]()};
    std::uint8_t palette[768] = {};
};

class CArticPart : public CStreamableObject {
public:
    static constexpr int kMaxVertices = 5000;
    static constexpr int kMaxPolygons = 5000;
    static constexpr int kMaxWorkVertices = 2000;
    static constexpr int kMaxImport = 3000;

    CArticPart();
    ~CArticPart() override;
    CArticPart(const CArticPart&) = delete;
    CArticPart& operator=(const CArticPart&) = delete;

    void readStarting() override;
    void readFinished() override;
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;

    void setName(const char* text);
    const char* name() const { return name_; }
    // Fatal past the vertex array.
    void addVertex(float x, float y, float z);
    // The texture is the import list's name at that position.
    void addTriangle(int texture, int a, float ua, float va, int b, float ub, float vb, int c, float uc, float vc);
    // Appends a copy; fatal past the polygon array.
    CPartPolygon& addPolygon(const CPartPolygon& polygon);

    void computePlanes();
    void ComputeIntensities();
    void getBounds(SVector& minimum, SVector& maximum) const;
    void centre();
    void scale(double factor);
    void transformVertices(const SAffineTransform& t);
    void sortByTexture();

    void splitCreases(float angle);
    void flattenCreases(float angle);
    float edgeAngle(int a, int apex, int b) const;
    void mergePolygons(int a, int b);
    void removeUnusedVertices();
    // The part editor's edits: every use of the vertex after its first gets a copy of its
    // own; the polygons after the one deleted move down a place.
    void unshareVertex(int index);
    void deletePolygon(int index);

    bool segmentHitNearest(const SVector& start, const SVector& end, SModelHit& hit) const;
    // Through the 3D pipeline, in the current model frame.
    void draw();

    // ---- the editors' views, in the software 3D layer's current frame ----
    // Lines along the normals of the polygons facing the eye: a smooth polygon's vertex
    // normals that face the eye (colour 250), a flat polygon's face normal from its middle
    // (colour 249), each `normalDisplayLength` long.
    void drawNormals();
    // The vertex of a polygon facing the eye whose projection lies nearest the screen point;
    // -1 when none projects.
    int pickVertex(float x, float y);
    // The polygon facing the eye that covers the screen point with the nearest of its vertices
    // nearer than `depth` (which it lowers to that); -1 when none.
    int pickPolygon(float x, float y, std::int32_t& depth);

    // Through the designer's buffers: saved as a designer model file, welded, or its coplanar
    // polygons merged, then taken back.
    void saveThroughDesigner(const char* fileName);
    void weldThroughDesigner(double tolerance, double second);
    void mergeCoplanarThroughDesigner(double angle);

    // The designer's buffers (the model tools).
    void exportToDesigner(int partNumber, bool reset = false, const SAffineTransform* transform = nullptr) const;
    void importDesignerModel();
    void importDesignerPart(const SAffineTransform& transform, int partNumber);

    // By extension: ".bin" a binary model, any other a part stream; none is fatal.
    void save(const char* fileName);
    // "models\" and the name; 0 when the file cannot be made.
    int writeBinary(const char* fileName, std::int32_t vertexBase);
    int writeBinaryFlat(const char* fileName);

    int vertexCount() const { return vertexCount_; }
    int faceCount() const { return faceCount_; }
    CPartVertex& vertex(int i) { return vertices_[i]; }
    const CPartVertex& vertex(int i) const { return vertices_[i]; }
    CPartPolygon& polygon(int i) { return polygons_[i]; }
    const CPartPolygon& polygon(int i) const { return polygons_[i]; }
    // Three 16.16 ints per vertex; null before ComputeIntensities.
    const std::int32_t* normals() const { return normals_.get(); }
    void collectTextureNames(class StringList& list) const;

private:
    void ensureArrays();
    int writeBinaryForm(const char* fileName, std::int32_t vertexBase, bool flat);
    int copyVertex(int index);
    float polygonAngle(int a, int b) const;
    void redirect(int polygon, int from, int to);
    // Projects every vertex into the layer's vertex list; false when the part is too big for it.
    bool projectVertices() const;
    bool facesEye(const CPartPolygon& polygon) const;

    char name_[16] = {};
    int vertexCount_ = 0;
    int faceCount_ = 0;
    std::unique_ptr<CPartVertex[]> vertices_;
    std::unique_ptr<CPartPolygon[]> polygons_;
    std::unique_ptr<std::int32_t[]> normals_;
};

// The length the editors draw normals with, 16.16 ft.
extern std::int32_t normalDisplayLength;

// The texture names of the S3D import; triangles name them by 0-based position.
void clearImportTextures();
void addImportTexture(const char* name);
int importTextureCount();

// ---- what the part editors select and set, shared by the part module ----
struct SPartSelection {
    int vertex = -1;   // the selected vertex of the part under edit, -1 none
    int polygon = -1;  // the selected polygon, -1 none
    int defaultFacet = 41;  // the facet code of the polygons that use the default
    int clip = 0;           // the clip switch and its four values, 1/256 units
    std::int32_t clipValues[4] = {};
};
extern SPartSelection partSelection;
// The factor of the last "scale" command of the part editor.
extern float lastScale;
