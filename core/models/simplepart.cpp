/*
 * Lets a simple model serve as a part's mesh by handing the work to the CSimpleModel that each
 * object holds. Loading copies one part's record out of a longer stream and has the model parse
 * the copy; saving has the model write to memory first and then passes the bytes on. An import has
 * a fixed order: beginImport() empties the model, addFace() or the MRGL calls fill it, and
 * endImport() checks the result.
 */
#include "core/models/simplepart.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "core/base/stream.h"
#include "core/models/modeltools.h"
#include "engine/mini3d.h"
#include "support/charstream.h"
#include "support/gtfo.h"
#include "support/stringsb.h"

namespace {

// Appends the next line of the stream, with a line feed; false at the end.
bool takeLine(CStream& stream, std::string& record, std::string* copy = nullptr) {
    char line[CStream::kLineBufferSize];
    if (!stream.nextLine(line, sizeof line - 1)) return false;
    // Cuts at the first carriage return or line feed, so the record gets exactly one line feed per
    // line whichever ending the stream uses.
    line[std::strcspn(line, "\r\n")] = 0;
    record += line;
    record += '\n';
    if (copy) *copy = line;
    return true;
}

}  // namespace

CPartMesh* makeSimpleModelPart() { return new CSimpleModelPart; }

void CSimpleModelPart::load(CStream& stream) {
    // The record's length follows from its counts and its material lines.
    std::string record, line;
    // The zeros matter: sscanf leaves a count untouched when its field is missing, so an
    // unreadable counts line asks for no vertex or face lines.
    int vertices = 0, frames = 0, faces = 0, spare = 0;
    if (takeLine(stream, record) && takeLine(stream, record, &line)) {
        std::sscanf(line.c_str(), "%d,%d,%d,%d", &vertices, &frames, &faces, &spare);
        // Without a version line the copying stops here, and the model is given just the lines
        // taken so far.
        if (takeLine(stream, record, &line) && !line.empty() && line[0] == 'v') {
            int version = 0;
            std::sscanf(line.c_str() + 1, "%d", &version);
            // A version 1 record has one line more than the others before its vertices.
            if (takeLine(stream, record) && version == 1) takeLine(stream, record);
        }
        const long long bytes = stream.getLength();
        // One line per vertex per frame, then one per face: 4 vertices, 2 frames and 2 faces make
        // 4 * 2 + 2 = 10 lines. The product is taken in 64 bits because two large int counts would
        // overflow.
        const long long lines = static_cast<long long>(vertices) * frames + faces;
        // Counts the stream cannot hold are left for the record's reader to refuse.
        for (long long i = 0; vertices >= 0 && frames >= 0 && faces >= 0 && i < lines && i <= bytes; ++i)
            if (!takeLine(stream, record)) break;
    }
    CInStreamMemory in;
    in.attach(record.data(), static_cast<std::int32_t>(record.size()));
    model.load(in, stream.getFileName());
}

void CSimpleModelPart::save(CStream& stream) {
    COutStreamMemory out;
    model.save(out);
    stream.writeBytes(out.data(), static_cast<std::uint32_t>(out.highWater()));
}

// The index must be below vertexCount(), which is 0 when the model has no vertex array.
SVector CSimpleModelPart::vertex(int index) const {
    const SVertex& v = model.vertices[index];
    return SVector{v.x, v.y, v.z};
}

void CSimpleModelPart::collectTextureNames(StringList& list) {
    if (model.material.texture.name[0]) list.append(new StringSB(model.material.texture.name));
    if (model.material.bumpTexture.name[0]) list.append(new StringSB(model.material.bumpTexture.name));
}

// Replaces the whole material, so setTransparent() has to come after this call to have an effect.
void CSimpleModelPart::beginImport(const char* texture) {
    model.freeAll();
    model.vertexCount = model.faceCount = 0;
    model.frameCount = 1;
    model.material = SMaterial();
    model.material.diffuse = 1.0f;
    model.material.specular = 0.0f;
    model.material.power = 1.0f;
    // A null texture becomes an empty name, which collectTextureNames() skips; a name too long for
    // the array is cut to fit.
    std::snprintf(model.material.texture.name, sizeof model.material.texture.name, "%s", texture ? texture : "");
}

void CSimpleModelPart::addFace(int count, const SPartVertex* corners) {
    SVertex records[4];
    // Corners after the fourth are dropped, since records has room for four.
    count = count > 4 ? 4 : count;
    for (int i = 0; i < count; ++i) {
        const SPartVertex& c = corners[i];
        records[i] = SVertex{static_cast<float>(c.position.x),
                             static_cast<float>(c.position.y),
                             static_cast<float>(c.position.z),
                             static_cast<float>(c.normal.x),
                             static_cast<float>(c.normal.y),
                             static_cast<float>(c.normal.z),
                             c.u,
                             c.v};
    }
    model.addFace(count, records);
}

bool CSimpleModelPart::endImport() {
    if (model.vertexCount < 3 || model.faceCount < 3) {
        GTFO("CSimpleModel::endMRGLImport - empty!");
        return false;
    }
    if (model.vertexCount > kSimpleModelMaxVertices) {
        GTFO("CSimpleModel::endMRGLImport - Too many verticies");
        return false;
    }
    if (model.faceCount > kSimpleModelMaxFaces) {
        GTFO("CSimpleModel::endMRGLImport - Too many faces");
        return false;
    }
    model.shrinkLists();
    if (model.vertexCount > 65535 || model.faceCount > 65535) return false;
    // Refuses an index equal to the vertex count too: with 4 vertices the highest index a face may
    // name is 3.
    for (int i = 0; i < 3 * model.faceCount; ++i)
        if (model.faces[i] >= model.vertexCount) return false;
    return true;
}

void CSimpleModelPart::face(int index, int corners[3]) const {
    for (int c = 0; c < 3; ++c) corners[c] = model.faces[3 * index + c];
}

void CSimpleModelPart::bindBumpMaterial() {
    CMini3D::useTexture(model.material.texture, 0);
    CMini3D::setLightConstants(model.material.diffuse, model.material.specular, model.material.power);
    CMini3D::useTexture(model.material.bumpTexture, 1);
}

void CSimpleModelPart::drawStoredMesh() {
    if (!model.vertices || !model.faces || model.vertexCount == 0 || model.faceCount == 0) return;
    CMini3D::drawOptimizedMesh(model.meshHandle, model.meshState, model.vertices, model.vertexCount, model.faces,
                               model.faceCount, model.basis);
}

CPartMesh* CSimpleModelPart::clone() const {
    auto* copy = new CSimpleModelPart;
    copy->model.assign(model);
    return copy;
}

void CSimpleModelPart::fromDesigner(int part) {
    IModelTools& tools = modelTools();
    const int count = tools.designerPolygonCount();
    SDesignerPolygonView polygon;
    // Only the first polygon of the part is looked for; its index p goes to the model along with
    // the full polygon count. A part without polygons falls through to the call with zeros.
    for (int p = 0; p < count; ++p)
        if (tools.designerPolygon(p, polygon) && polygon.part == part) {
            model.fromDesigner(part, p, count);
            return;
        }
    model.fromDesigner(part, 0, 0);
}
