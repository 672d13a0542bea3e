// What the multi-part and aircraft models ask of a part's mesh: its text record, its frame-0
// vertices and faces, its material's transparency and texture, building from faces, and
// drawing. The program sets the maker where the meshes live.
#pragma once

#include <cstdint>
#include <string>

#include "core/math/vector.h"

class CStream;
class StringList;

// One corner as the mesh builders take it.
struct SPartVertex {
    SVector position;
    SVector normal;
    float u = 0.0f;
    float v = 0.0f;
};

class CPartMesh {
public:
    virtual ~CPartMesh() = default;
    virtual void load(CStream& stream) = 0;
    virtual void save(CStream& stream) = 0;
    virtual int vertexCount() const = 0;
    virtual SVector vertex(int index) const = 0;  // of frame 0
    virtual bool isTransparent() const = 0;
    virtual void render(float frame) = 0;
    virtual void envMap() {}
    virtual void collectTextureNames(StringList& list) { (void)list; }
    virtual std::string textureName() const { return {}; }
    // Building from faces: an opaque material of the texture, then faces fanned from their
    // first corner; finishing answers whether the mesh is fit to draw.
    virtual void beginImport(const char* texture) { (void)texture; }
    virtual void addFace(int count, const SPartVertex* corners) {
        (void)count;
        (void)corners;
    }
    virtual bool endImport() { return true; }
    // Binary model polygons: textured ones with the file's position and normal lists (normals
    // may be none) from the first index on, untextured ones by position index alone.
    virtual void addMRGLFace(const std::int32_t* polygon, const std::int32_t* positions, const std::int32_t* normals,
                             int firstIndex, int positionCount) {
        (void)polygon, (void)positions, (void)normals, (void)firstIndex, (void)positionCount;
    }
    virtual void addMRGLPolygon(const std::int32_t* polygon, const std::int32_t* positions, int positionCount) {
        (void)polygon, (void)positions, (void)positionCount;
    }
    virtual void setTransparent() {}
    // Bump-mapped drawing from the renderer's stored mesh: whether the material has a bump
    // texture or is environment-mapped; binding the material's texture, light constants and
    // bump texture for all parts; one draw of the frame-0 mesh in the current states.
    virtual bool hasBumpTexture() const { return false; }
    virtual bool isEnvironmentMapped() const { return false; }
    virtual void bindBumpMaterial() {}
    virtual void drawStoredMesh() {}
    // The shape designer's model: built from its polygons of one part, or appended to it as
    // its next part.
    virtual void fromDesigner(int part) { (void)part; }
    virtual void toDesigner() {}
    // A copy of the whole mesh, or none when the mesh cannot be copied.
    virtual CPartMesh* clone() const { return nullptr; }
    // The triangles, as indices into the frame-0 vertices.
    virtual int faceCount() const { return 0; }
    virtual void face(int index, int corners[3]) const {
        (void)index;
        corners[0] = corners[1] = corners[2] = 0;
    }
};

struct SModelHit;
// Tests the segment against the mesh's triangles; true when it hit one (the record keeps the
// nearest hit, and the first one when it asks to stop there).
bool segmentHitsMesh(const CPartMesh& mesh, const SVector& start, const SVector& end, SModelHit& hit);

using PartMeshMaker = CPartMesh* (*)();
PartMeshMaker setPartMeshMaker(PartMeshMaker maker);  // the previous one
// A new empty mesh: a simple model unless a test or tool sets another maker.
CPartMesh* makePartMesh();
