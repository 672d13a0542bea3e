/*
 * Keeps a simple model record in memory: frame-0 vertices, triangles and the material's constants
 * and texture names. The data comes in either from a text record through load, or face by face
 * through beginImport, addFace and endImport in that order. Both ways fill the same vectors, which
 * save writes back as text and the base class's hit test reads through face and vertex. A load
 * that fails reports it and returns at once, leaving whatever was stored up to that line.
 */
#include "core/models/recordmesh.h"

#include <cstdio>
#include <cstring>

#include "core/base/stream.h"
#include "support/gtfo.h"
#include "support/stringsb.h"

namespace {

bool nextTextLine(CStream& stream, char* line, std::uint32_t size) {
    if (!stream.nextLine(line, size - 1)) return false;
    // Cuts at the first line-end character; with none present the write lands on the existing
    // terminator and changes nothing.
    line[std::strcspn(line, "\r\n")] = 0;
    return true;
}

}  // namespace

// Has the signature of PartMeshMaker, so it can be handed to setPartMeshMaker as it stands.
CPartMesh* makeRecordMesh() { return new CRecordMesh; }

void CRecordMesh::load(CStream& stream) {
    vertices_.clear();
    faces_.clear();
    char line[CStream::kLineBufferSize];
    int version = 0;
    if (!nextTextLine(stream, line, sizeof line) || std::sscanf(line, "%d", &version) != 1 || version != 1) {
        GTFO("CSimpleModel::load - Bad version : %d", version);
        return;
    }
    int count = 0, frames = 0, faces = 0, spare = 0;
    if (!nextTextLine(stream, line, sizeof line) ||
        std::sscanf(line, "%d,%d,%d,%d", &count, &frames, &faces, &spare) != 4) {
        GTFO("CSimpleModel::load - corrupt");
        return;
    }
    // Every vertex and face takes a line: counts past the stream's size are refused.
    const long long bytes = stream.getLength();
    if (count < 0 || frames < 0 || faces < 0 || static_cast<long long>(count) * frames > bytes || faces > bytes) {
        GTFO("CSimpleModel::load - corrupt");
        return;
    }
    if (!nextTextLine(stream, line, sizeof line)) {
        GTFO("SMaterial::load - corrupt");
        return;
    }
    // Stays 0 when there is no version line. The line already read is then the constants line
    // itself, and no bump texture line is expected after it.
    int material = 0;
    if (line[0] == 'v') {
        std::sscanf(line + 1, "%d", &material);
        if (material > 1) {
            GTFO("SMaterial::load - version %d, I can only handle up to version %d", material, 1);
            return;
        }
        if (material < 1 || !nextTextLine(stream, line, sizeof line)) {
            GTFO("SMaterial::load - corrupt");
            return;
        }
    }
    // The %n is not counted in sscanf's result and is stored only once the fifth comma has
    // matched, so a used of 0 means that comma is missing. For "1,0,1,0,0,hull" the result is 5
    // and used is 10, the offset of "hull".
    int used = 0;
    if (std::sscanf(line, "%f,%f,%f,%d,%d,%n", &diffuse_, &specular_, &power_, &transparent_, &environment_, &used) <
            5 ||
        used == 0) {
        GTFO("SMaterial::load - corrupt");
        return;
    }
    const char* name = line + used;
    while (*name == ' ') ++name;
    texture_.assign(name, std::min<std::size_t>(std::strlen(name), 63));
    if (texture_.empty()) {
        GTFO("SMaterial::load - corrupt");
        return;
    }
    bump_.clear();
    if (material == 1) {
        if (!nextTextLine(stream, line, sizeof line) || line[0] != '"') {
            GTFO("SMaterial::load - corrupt");
            return;
        }
        const char* end = std::strchr(line + 1, '"');
        bump_.assign(line + 1, std::min<std::size_t>(end ? end - line - 1 : std::strlen(line + 1), 63));
    }
    frames_ = frames;
    // The vertex lines of later frames must be read too, because the faces come after them. With 3
    // vertices and 2 frames six lines are read and the first three kept. The product is taken in
    // 64 bits since it can exceed an int.
    for (long long i = 0; i < static_cast<long long>(count) * frames; ++i) {
        SPartVertex v;
        float x, y, z, nx, ny, nz;
        if (!nextTextLine(stream, line, sizeof line) ||
            std::sscanf(line, "%f,%f,%f,%f,%f,%f,%f,%f", &x, &y, &z, &nx, &ny, &nz, &v.u, &v.v) != 8) {
            GTFO("CSimpleModel::load - corrupt");
            return;
        }
        v.position = SVector{x, y, z};
        v.normal = SVector{nx, ny, nz};
        if (i < count) vertices_.push_back(v);
    }
    for (int i = 0; i < faces; ++i) {
        SFace f{};
        if (!nextTextLine(stream, line, sizeof line) || std::sscanf(line, "%d,%d,%d", &f.a, &f.b, &f.c) != 3) {
            GTFO("CSimpleModel::load - corrupt");
            return;
        }
        faces_.push_back(f);
    }
}

void CRecordMesh::save(CStream& stream) {
    char line[256];
    auto put = [&](int n) { stream.writeBytes(line, static_cast<std::uint32_t>(n)); };
    // The frame count is written as 1 because only frame 0 is held, and the material as v1, which
    // obliges load to read the bump line written below even when its name is empty.
    put(std::snprintf(line, sizeof line, "%d\n%d,%d,%d,%d\nv%d\n", 1, vertexCount(), 1, static_cast<int>(faces_.size()),
                      0, 1));
    put(std::snprintf(line, sizeof line, "%g,%g,%g,%d,%d,%s\n\"%s\"\n", diffuse_, specular_, power_, transparent_,
                      environment_, texture_.c_str(), bump_.c_str()));
    for (const SPartVertex& v : vertices_)
        put(std::snprintf(line, sizeof line, "%g,%g,%g,%g,%g,%g,%g,%g\n", v.position.x, v.position.y, v.position.z,
                          v.normal.x, v.normal.y, v.normal.z, v.u, v.v));
    for (const SFace& f : faces_) put(std::snprintf(line, sizeof line, "%d,%d,%d\n", f.a, f.b, f.c));
}

void CRecordMesh::collectTextureNames(StringList& list) {
    if (!texture_.empty()) list.append(new StringSB(texture_.c_str()));
    if (!bump_.empty()) list.append(new StringSB(bump_.c_str()));
}

void CRecordMesh::beginImport(const char* texture) {
    vertices_.clear();
    faces_.clear();
    diffuse_ = 1.0f;
    specular_ = 0.0f;
    power_ = 1.0f;
    transparent_ = environment_ = 0;
    texture_ = texture ? texture : "";
    bump_.clear();
}

void CRecordMesh::addFace(int count, const SPartVertex* corners) {
    const int base = vertexCount();
    for (int i = 0; i < count; ++i) vertices_.push_back(corners[i]);
    // Corners are not shared between faces, so the indices start at the old vertex count. Four
    // corners added at base 10 give triangles 10,11,12 and 10,12,13; fewer than three corners add
    // vertices but no triangle.
    for (int k = 2; k < count; ++k) faces_.push_back({base, base + k - 1, base + k});
}

bool CRecordMesh::endImport() {
    // Both counts must fit in 16 bits, and a mesh without a triangle is refused.
    if (vertexCount() < 3 || vertexCount() > 65535 || faces_.empty() || faces_.size() > 65535) return false;
    for (const SFace& f : faces_)
        if (f.a < 0 || f.b < 0 || f.c < 0 || f.a >= vertexCount() || f.b >= vertexCount() || f.c >= vertexCount())
            return false;
    return true;
}
