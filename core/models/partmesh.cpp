#include "core/models/partmesh.h"

#include "core/models/recordmesh.h"

namespace {

// Parts keep their records until the drawable simple model is set as the maker.
PartMeshMaker partMaker = &makeRecordMesh;

}  // namespace

PartMeshMaker setPartMeshMaker(PartMeshMaker maker) {
    const PartMeshMaker previous = partMaker;
    partMaker = maker;
    return previous;
}

CPartMesh* makePartMesh() { return partMaker ? partMaker() : nullptr; }
