/*
 * Takes one part out of the designer's global model into a model with its own vertex numbering,
 * and can write it back as the whole designer model. Extraction copies the polygons, lists the
 * distinct vertices they use, renumbers the corners by that list and then copies the vertices in
 * the same order. The list is one table shared by all models, so extractions must not overlap.
 * Centring and fitting change only the vertex coordinates.
 */
#include "shape/vsemodel.h"

#include "engine/modelfile.h"
#include "support/filelookup.h"
#include "support/gtfo.h"

namespace {

// Which designer vertex became which model vertex while a part is taken out.
int vseScratch[MAX_VSE_POINTS];
int vseScratchCount = 0;

}  // namespace

// The polygons arrive with designer indices. logVertex must list those before convertVertex
// overwrites them, and the vertices are copied last through the same list. A part without polygons
// gives an empty model that still has its name.
void CVSEModel::fromDesignerPart(int part) {
    vertexCount = 0;
    polygonCount = 0;
    setDesignerName(name, designerPartName(part));
    for (int i = 0; i < designerModel.polygonCount; ++i) {
        if (designerModel.polygons[i].part != part) continue;
        if (polygonCount >= MAX_VSE_POINTS)
            GTFO_AT("DESIGN", __LINE__, "CVSEModel::fromDesignerPart - more polygons than MAX_VSE_POINTS (%d)",
                    MAX_VSE_POINTS);
        polygons[polygonCount++] = designerModel.polygons[i];
    }
    logVertex();
    convertVertex();
    for (int i = 0; i < vseScratchCount; ++i) vertices[i] = designerModel.vertices[vseScratch[i]];
    vertexCount = vseScratchCount;
}

// Lists vertices in order of first use, and the position in the list becomes the new index:
// corners 7, 6, 5, 4 and then 6, 7, 3 give the list 7, 6, 5, 4, 3.
void CVSEModel::logVertex() {
    vseScratchCount = 0;
    for (int i = 0; i < polygonCount; ++i)
        for (int k = 0; k < polygons[i].vertexCount && k < kDesignerMaxCorners; ++k) {
            const int index = polygons[i].vertexIndex[k];
            bool known = false;
            for (int j = 0; j < vseScratchCount && !known; ++j) known = vseScratch[j] == index;
            if (known) continue;
            if (index < 0 || index >= kDesignerMaxVertices) continue;  // convertVertex reports it
            vseScratch[vseScratchCount++] = index;
            // Tested after storing, so the entry that fills the table is already fatal: 4999
            // distinct vertices pass and 5000 do not.
            if (vseScratchCount >= MAX_VSE_POINTS)
                GTFO_AT("DESIGN", __LINE__, "CVSEModel::logVertex - too many vertices, MAX_VSE_POINTS is %d",
                        MAX_VSE_POINTS);
        }
}

// Rewrites the corners in place, so it may run only once per logVertex: a second run would look up
// the new numbers as if they were designer indices.
void CVSEModel::convertVertex() {
    for (int i = 0; i < polygonCount; ++i)
        for (int k = 0; k < polygons[i].vertexCount && k < kDesignerMaxCorners; ++k) {
            int found = -1;
            for (int j = 0; j < vseScratchCount && found < 0; ++j)
                if (vseScratch[j] == polygons[i].vertexIndex[k]) found = j;
            if (found < 0) GTFO_AT("DESIGN", __LINE__, "CVSEModel::convertVertex - Vertex not found");
            polygons[i].vertexIndex[k] = found;
        }
}

void CVSEModel::storeToDesigner() const {
    SDesignerModel& m = designerModel;
    // Forgets the old parts first, so that naming part 0 leaves the model with exactly one.
    m.partCount = 0;
    setDesignerPartName(0, name);
    for (int i = 0; i < vertexCount; ++i) m.vertices[i] = vertices[i];
    m.vertexCount = vertexCount;
    for (int i = 0; i < polygonCount; ++i) {
        m.polygons[i] = polygons[i];
        m.polygons[i].part = 0;
    }
    m.polygonCount = polygonCount;
    // Comes last because the normals depend on the vertices and polygons just stored.
    computeVertexNormals();
}

void CVSEModel::centreVertices() {
    float low[3] = {999999.9f, 999999.9f, 999999.9f}, high[3] = {-999999.9f, -999999.9f, -999999.9f};
    for (int i = 0; i < vertexCount; ++i) {
        const float c[3] = {vertices[i].x, vertices[i].y, vertices[i].z};
        for (int a = 0; a < 3; ++a) {
            if (c[a] < low[a]) low[a] = c[a];
            if (c[a] > high[a]) high[a] = c[a];
        }
    }
    float centre[3];
    for (int a = 0; a < 3; ++a) centre[a] = low[a] + (high[a] - low[a]) * 0.5f;
    for (int i = 0; i < vertexCount; ++i) {
        vertices[i].x -= centre[0];
        vertices[i].y -= centre[1];
        vertices[i].z -= centre[2];
    }
}

bool CVSEModel::fitToModel(const char* file) {
    if (!fileExists("models", file)) return false;
    std::int32_t* block = loadModelFile(file);
    if (!block) return false;
    std::int32_t extents[kExtentsCount] = {};
    getModelExtents(extents, block);
    freeModelStruct(block);
    // Centring first makes the scaling below work about the middle of the box, so the fitted model
    // stays centred on the origin.
    centreVertices();
    for (int a = 0; a < 3; ++a) {
        // Extents hold the three lows, then the three highs, in 1/256 of a designer unit: -2560
        // and 2560 give a target of 20. An axis 7 long is then scaled by 20 / 7.
        const double target = (extents[3 + a] - extents[a]) / 256.0;
        float low = 999999.875f, high = -999999.875f;
        for (int i = 0; i < vertexCount; ++i) {
            const float c = vertexAxis(vertices[i], a);
            if (c < low) low = c;
            if (c > high) high = c;
        }
        // An axis without extent has nothing to scale: its coordinates stay.
        if (!(high > low)) continue;
        const auto factor = static_cast<float>(target / (high - low));
        for (int i = 0; i < vertexCount; ++i) vertexAxis(vertices[i], a) *= factor;
    }
    return true;
}
