#include "core/models/partmesh.h"

namespace {

PartMeshMaker partMaker = nullptr;

}  // namespace

PartMeshMaker setPartMeshMaker(PartMeshMaker maker) {
    const PartMeshMaker previous = partMaker;
    partMaker = maker;
    return previous;
}

CPartMesh* makePartMesh() { return partMaker ? partMaker() : nullptr; }
