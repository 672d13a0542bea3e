// A mesh's material: lighting constants, transparency, environment mapping, a texture and
// an optional bump texture (a height map; a name makes the mesh bump-mapped).
#pragma once
#include <cstdint>

#include "engine/pipeline_seams.h"

class CInStream;

struct SMaterial {
    float diffuse = 1.0f;
    float specular = 1.0f;
    float power = 32.0f;
    std::int32_t transparent = 0;
    std::int32_t environmentMapped = 0;
    STextureRef texture;
    STextureRef bumpTexture;

    // Reads the material lines of a simple model record; fatal on a corrupt or newer record.
    // The texture's slot hint becomes 0.
    void load(CInStream& in);
    // The material dialog: a pick list of the constants and switches, repeated until
    // cancelled.
    void edit(const char* partName);
};
