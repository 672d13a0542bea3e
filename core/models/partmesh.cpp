/*
 * Holds one shared function that makes part meshes, and tests a segment against a mesh's
 * triangles. Setting the maker changes what later makePartMesh calls return, and a null maker
 * makes them return null. The hit test reaches the mesh through its virtual face and vertex calls,
 * so it works for any mesh class.
 */
#include "core/models/partmesh.h"

#include "core/math/intersect.h"
#include "core/models/model.h"
#include "core/models/simplepart.h"

namespace {

PartMeshMaker partMaker = &makeSimpleModelPart;

}  // namespace

PartMeshMaker setPartMeshMaker(PartMeshMaker maker) {
    const PartMeshMaker previous = partMaker;
    partMaker = maker;
    return previous;
}

CPartMesh* makePartMesh() { return partMaker ? partMaker() : nullptr; }

bool segmentHitsMesh(const CPartMesh& mesh, const SVector& start, const SVector& end, SModelHit& hit) {
    STriangleHit triangle;
    // The search starts from the caller's best so far, so one record can be carried from mesh to
    // mesh.
    triangle.nearest = hit.best;
    triangle.firstHitEnough = hit.stopAtFirst;
    const int vertices = mesh.vertexCount();
    bool any = false;
    for (int f = 0; f < mesh.faceCount(); ++f) {
        int c[3];
        mesh.face(f, c);
        // A face naming a vertex the mesh does not have is passed over.
        if (c[0] < 0 || c[1] < 0 || c[2] < 0 || c[0] >= vertices || c[1] >= vertices || c[2] >= vertices) continue;
        // Cleared for each face, so that an earlier face's hit is not counted again.
        triangle.hasHit = 0;
        if (segmentTriangleIntersect(mesh.vertex(c[0]), mesh.vertex(c[1]), mesh.vertex(c[2]), start, end, triangle) &&
            triangle.hasHit) {
            any = true;
            hit.hit = 1;
            hit.best = triangle.nearest;
            hit.normal = triangle.normal;
            hit.point = triangle.point;
            if (hit.stopAtFirst) break;
        }
    }
    return any;
}
