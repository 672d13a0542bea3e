// The legacy keyframe model file (".KFM", text): vertex positions of the first frame, faces of
// up to four corners with their part and texture coordinates, and one texture name per part.
// What the multi-part model builds its parts from.
#pragma once

#include <string>
#include <vector>

#include "core/math/vector.h"

class CStream;

struct SKfmFace {
    int part = 0;
    int corners = 0;
    int vertex[4] = {};
    float u[4] = {};
    float v[4] = {};
    SVector normal;  // of the first three corners, normalised
};

struct SKfmModel {
    int version = 0;
    int partCount = 0;
    std::vector<SVector> positions;  // frame 0
    std::vector<SVector> normals;    // per vertex: the faces' normals summed, normalised
    std::vector<SKfmFace> faces;
    std::vector<std::string> textures;  // one per part
};

// False for a file that holds no model (no leading '/', no parts); a file that does not read
// as the format says is fatal, naming the path.
bool readKfmFile(CStream& stream, const char* path, SKfmModel& model);
