// The simple model: a single-material triangle mesh with one vertex list per animation
// frame and one face list shared by all frames. It reads and writes itself as a text record,
// draws through the 3D pipeline (interpolating frames, depth-sorting small transparent meshes,
// an environment-mapped pass) and is built from imported polygons.
#pragma once
#include <cstdint>
#include <cstdio>
#include <unordered_map>

#include "core/models/material.h"
#include "engine/vertex.h"

class CEdMesh;
class CInStream;
class COutStream;
struct SXform;

constexpr int kSimpleModelMaxVertices = 20000;
constexpr int kSimpleModelMaxFaces = 20000;
constexpr int kFrameScratchVertices = 5000;
constexpr int kDepthSortLimit = 300;

// The program-wide list interpolated frames and environment passes are drawn from; made at
// start-up, freed at shut-down.
void allocFrameScratchList();
void freeFrameScratchList();
// On while a multi-part model draws a transparent part that should be sorted.
extern int simpleModelDepthSort;

class CSimpleModel {
public:
    CSimpleModel() = default;
    CSimpleModel(const CSimpleModel&) = delete;
    CSimpleModel& operator=(const CSimpleModel&) = delete;
    ~CSimpleModel() { freeAll(); }

    void freeAll();
    void allocMemory(int vertices, int faces);
    void assign(const CSimpleModel& other);
    SVertex* getVertexList(int frame);
    // A damaged record is fatal; the message names the file when it is given.
    void load(CInStream& in, const char* fileName = nullptr);
    void save(COutStream& out);
    void render(float frame);
    void envMap();
    void extendBounds(double* min, double* max) const;
    void resetBounds();
    void transform(const SXform& xform);
    int logVertex(const SVertex& record);
    void addFace(int count, const SVertex* records);
    // A textured MRGL polygon record (opcode first); positions and normals are the model's
    // lists (normals may be null), firstIndex the base of both. positionCount bounds them.
    void addMRGLFace(const std::int32_t* polygon, const std::int32_t* positions, const std::int32_t* normals,
                     int firstIndex, int positionCount);
    // An untextured MRGL polygon: the count at word 1, position indices from word 6.
    void addMRGLPolygon(const std::int32_t* polygon, const std::int32_t* positions, int positionCount);
    void optimizeFaceOrder();
    // The mesh must hold exactly one material and one part.
    void fromEdMesh(CEdMesh& mesh);
    void toEdMesh(CEdMesh& mesh);
    // Builds from the designer's polygons first .. last - 1 of the part (0, 0: all of them);
    // a polygon with a corner outside the designer's tables is left out.
    void fromDesigner(int part, int first, int last);
    // Appends the first frame to the designer's model as its next part.
    void toDesigner();
    void shrinkLists();
    void listTextureFiles(std::FILE* file) const;

    std::int32_t vertexCount = 0;
    std::int32_t vertexCapacity = 0;
    std::int32_t frameCount = 0;
    SVertex* vertices = nullptr;
    std::int32_t faceCount = 0;
    std::int32_t faceCapacity = 0;
    std::uint16_t* faces = nullptr;  // three indices a face
    void* meshHandle = nullptr;      // the renderer's stored mesh, or none
    std::uint32_t meshState = 0;
    SMaterial material;
    double boundsMin[3] = {};
    double boundsMax[3] = {};
    SUVBasisVectors* basis = nullptr;

private:
    void computeBasis();
    // Room for the builders: one frame of the build limits.
    void prepareToBuild();

    // Frame 0's vertices by their eight values, for logVertex; entries below indexedCount_.
    std::unordered_multimap<std::uint64_t, int> vertexIndex_;
    int indexedCount_ = 0;
};

