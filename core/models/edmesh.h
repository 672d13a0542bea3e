// The editable mesh of the model tools: vertices per frame, faces shared by all frames,
// materials and parts, with the clean-up steps that take an imported mesh to drawable
// models (welding, splitting vertices where texture coordinates differ, renumbering).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/math/vector.h"

// A box of positions; reset to empty (minimum above maximum).
struct SMeshBox {
    SVector minimum{1e30, 1e30, 1e30};
    SVector maximum{-1e30, -1e30, -1e30};
    void reset() { *this = SMeshBox{}; }
    void extend(const SVector& p);
};

struct SMeshVertex {
    SVector position;
    float u = 0, v = 0;
    SVector normal;
    std::int32_t tag = 0;
    std::int32_t owner = 0;
};

struct SMeshFace {
    std::int32_t vertex[3] = {};
    float u[3] = {};
    float v[3] = {};
    std::int32_t part = 0;
    std::int32_t material = 0;
    SVector normal;
    float plane = 0;
    std::int32_t deleted = 0;
};

struct SMeshMaterial {
    char texture[256] = {};
    char heightMap[256] = {};
    std::int32_t work = 0;
    float minU = 0, maxU = 0, minV = 0, maxV = 0;
    char groundType[32] = {};
};

struct SMeshPart {
    char name[64] = {};
    SMeshBox bounds;
    std::int32_t parent = -1;
    std::int32_t firstFace = 0;
    std::vector<std::string> userText;
};

class CEdMesh {
public:
    CEdMesh();
    ~CEdMesh() { clear(); }
    CEdMesh(const CEdMesh&) = delete;
    CEdMesh& operator=(const CEdMesh&) = delete;

    void clear();
    void copyFrom(const CEdMesh& other);
    void setFrameCount(int n);
    void setVertexCount(int n);
    void setFaceCount(int n);
    void setMaterialCount(int n);
    void setPartCount(int n);

    SMeshVertex& vertex(int index, int frame = 0);
    SMeshFace& face(int index);
    SMeshMaterial& material(int index);
    SMeshPart& part(int index);

    // Reads an S3D text model (a path relative to the program folder). On failure the mesh is
    // empty and the reason goes to errorText (256 bytes); without errorText a failure is fatal.
    bool importS3D(const char* path, char* errorText = nullptr);
    // errorText (256 bytes) takes the first finding; without it a finding is fatal.
    bool isValid(char* errorText = nullptr);
    int addDuplicateVertex(int vertex);
    // Copies a vertex of another mesh with the same frame count, in every frame.
    int addDuplicateVertexFromOtherMesh(const CEdMesh& source, int vertex);
    // A material without a height map takes "<texture>_height" beside its texture when that
    // file is found and not empty.
    void findHeightMaps();
    // Packs the materials' textures into square pages through the content tools' crammer;
    // false with the reason in errorText (256 bytes) when cancelled or refused.
    bool cram(const char* baseName, char* errorText);

    void computeFacePlane(int face, int frame);
    void computeFaceNormals();
    void computeUVBounds();
    void detachFaces();
    void weldVertices();
    void duplicateVerticesForUVs(bool compareNormals);
    void optimizeVertexOrder();
    void discardUnusedMaterials();
    void discardUnusedParts();
    void scale(const SVector& factors);
    void appendMesh(const CEdMesh& other);
    void buildFromMeshes(int count, const CEdMesh* const* meshes);
    void extractOnePartOneMaterial(int partIndex, int materialIndex, CEdMesh& target);
    void optimize();
    void prepareForMini3D();

    int vertexCount() const { return vertexCount_; }
    int faceCount() const { return faceCount_; }
    int frameCount() const { return static_cast<int>(frames_.size()); }
    int materialCount() const { return static_cast<int>(materials_.size()); }
    int partCount() const { return static_cast<int>(parts_.size()); }

    char name[256] = {};
    SMeshBox bounds;

    // The tool settings, shared by every mesh.
    static float weldTolerance;
    static float normalTolerance;  // a cosine
    static bool weldAcrossParts;
    static bool showStatus;
    // A step's status text through the model world while showStatus is on.
    static void showMeshStatus(const char* text);
    static void setNormalTolerance(float degrees);
    static int cramPageSize;  // 0 or less asks
    static float tileClampLimit;
    static bool warnOnClamp;
    static int cramTimeLimit;
    static int cramExtra;

private:
    void reallocateFrames(int capacity);

    int vertexCapacity_ = 0;
    int vertexCount_ = 0;
    std::vector<std::vector<SMeshVertex>> frames_;
    int faceCapacity_ = 0;
    int faceCount_ = 0;
    std::vector<SMeshFace> faces_;
    std::vector<SMeshMaterial> materials_;
    std::vector<SMeshPart> parts_;
};

