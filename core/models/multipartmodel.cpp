/*
 * Loads, converts, draws and saves a model held as an array of meshes that it owns, with a name
 * and an enabled flag in the matching slot of parallel arrays. load picks one of three readers by
 * extension; each replaces the parts, then has classifyParts work out the detail classes from the
 * names and resetBounds the box from the vertices. render depends on both to choose between
 * detailed and simplified parts. Welding goes through an editable mesh and back, which rebuilds
 * the parts. Drawing and welding change settings shared with other code, so they save and restore
 * most of them around their work.
 */
#include "core/models/multipartmodel.h"

#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/base/stream.h"
#include "core/models/edmesh.h"
#include "core/models/kfmfile.h"
#include "core/models/modeltools.h"
#include "core/models/simplepart.h"
#include "core/object/alerthook.h"
#include "engine/mini3d.h"
#include "engine/modelfile.h"
#include "platform/system.h"
#include "support/gtfo.h"

namespace {

// The order is that of the slots in classes_ and of the on table in applyDetailSwitch: simplified
// at 0 and 2, detailed at 1 and 3. The three must change together.
const char* const kClassNames[4] = {"OPAQUEL", "OPAQUE", "TRANSPL", "TRANSP"};

// Cuts at the first CR or LF, so "tree\r\n" becomes "tree"; a line without an ending is left as it
// is, because strcspn then gives its full length.
bool multipartNextTextLine(CStream& stream, char* line, std::uint32_t size) {
    if (!stream.nextLine(line, size - 1)) return false;
    line[std::strcspn(line, "\r\n")] = 0;
    return true;
}

// The path's extension, from its last dot.
bool hasExtension(const char* path, const char* extension) {
    // A path without a dot has no extension, so load reads it as a text model. Case is ignored:
    // "tree.bin" matches ".BIN".
    const char* dot = std::strrchr(path, '.');
    return dot && strcasecmp(dot, extension) == 0;
}

// One set of hooks for all models; a null member falls back on its own, so a program may set just
// one.
SModelMessages messages;

void showModelError(const char* text) {
    if (messages.error)
        messages.error(text);
    else
        showAlert(text);
}

void showModelWarning(const char* text) {
    if (messages.warning)
        messages.warning(text);
    else
        platform::debugOutput(text);
}

}  // namespace

// Returns the hooks it replaces, so a caller can put them back afterwards.
SModelMessages setModelMessages(const SModelMessages& next) {
    const SModelMessages previous = messages;
    messages = next;
    return previous;
}

// Flags start on for all slots, because allocMemory and fromEdMesh add parts without setting them.
C3DModel::C3DModel() { std::fill(std::begin(enabled_), std::end(enabled_), 1); }

// Names, flags, classes and bounds keep their old values; whoever fills the model next has to set
// those it needs.
void C3DModel::freeParts() {
    for (int i = 0; i < count_; ++i) {
        delete parts_[i];
        parts_[i] = nullptr;
    }
    count_ = 0;
}

// The old parts are gone even when the count is refused, which leaves an empty model. A count of
// zero or less also gives an empty one.
void C3DModel::allocMemory(int count) {
    freeParts();
    if (count > kMaxParts) {
        GTFO("C3DModel::allocMemory - too many parts (%d, max is %d)", count, kMaxParts);
        return;
    }
    for (int i = 0; i < count; ++i) {
        parts_[i] = makePartMesh();
        if (!parts_[i]) {
            count_ = i;
            GTFO("C3DModel::allocMemory - Out of it!");
            return;
        }
        // Raised after each success, so count_ covers only slots that hold a mesh if a later
        // allocation fails.
        count_ = i + 1;
    }
}

void C3DModel::assign(const C3DModel& other) {
    // Without this, freeParts would delete the very parts about to be cloned.
    if (&other == this) return;
    freeParts();
    std::memset(names_, 0, sizeof names_);
    std::fill(std::begin(enabled_), std::end(enabled_), 0);
    for (int i = 0; i < other.count_; ++i) {
        parts_[i] = other.parts_[i]->clone();
        // Names and flags are copied after the loop, so a failure here leaves the parts cloned so
        // far unnamed and switched off.
        if (!parts_[i]) {
            GTFO("Out of memory");
            return;
        }
        count_ = i + 1;
    }
    std::memcpy(names_, other.names_, sizeof names_);
    std::copy(std::begin(other.enabled_), std::end(other.enabled_), enabled_);
    minimum_ = other.minimum_;
    maximum_ = other.maximum_;
    detailSwitch_ = other.detailSwitch_;
    switchSize_ = other.switchSize_;
    std::copy(std::begin(other.classes_), std::end(other.classes_), classes_);
}

// Compares with part 0 and stops at the first difference, so a model gives at most one message
// however many parts differ.
void C3DModel::checkTextures(const char* path) {
    if (count_ < 2) return;
    const std::string first = parts_[0]->textureName();
    for (int i = 1; i < count_; ++i)
        if (parts_[i]->textureName() != first) {
            char text[512];
            std::snprintf(text, sizeof text, "Model %s has more than one texture", path);
            showModelError(text);
            return;
        }
}

// A null name becomes empty, and a longer one is cut to the 31 characters that fit the slot.
void C3DModel::setPartName(int index, const char* name) {
    std::snprintf(names_[index], sizeof names_[index], "%s", name ? name : "");
}

void C3DModel::load(const char* path) {
    if (hasExtension(path, ".BIN")) {
        loadBin(path);
        return;
    }
    if (hasExtension(path, ".KFM")) {
        loadKFM(path);
        return;
    }
    CPodFileStream stream("models", path, "rb", "none", CStream::kTextMode);
    if (!stream.isOpen()) {
        GTFO("C3DModel::load - Can't open : %s", path);
        return;
    }
    read(stream);
    checkTextures(path);
}

// The text holds a heading, the version, the part count, from version 4 the detail switch and
// size, then for each part its name, from version 2 its enabled flag, and the mesh's own data.
// Each mesh must read exactly what it saved, or the next name is taken from the wrong line.
void C3DModel::read(CStream& stream) {
    freeParts();
    char line[CStream::kLineBufferSize];
    multipartNextTextLine(stream, line, sizeof line);  // "C3DModel"
    int version = 0, count = 0;
    if (multipartNextTextLine(stream, line, sizeof line)) std::sscanf(line, "%d", &version);
    if (multipartNextTextLine(stream, line, sizeof line)) std::sscanf(line, "%d", &count);
    // Values for files older than version 4, which have no such line.
    int detail = 0;
    float size = 50.0f;
    if (version >= 4 && multipartNextTextLine(stream, line, sizeof line)) std::sscanf(line, "%d,%f", &detail, &size);
    detailSwitch_ = detail;
    switchSize_ = size;
    allocMemory(count);
    // Runs to count_ rather than the count read, so a refused allocation reads no parts.
    for (int i = 0; i < count_; ++i) {
        multipartNextTextLine(stream, line, sizeof line);
        setPartName(i, line);
        int enabled = 1;
        if (version >= 2 && multipartNextTextLine(stream, line, sizeof line)) std::sscanf(line, "%d", &enabled);
        enabled_[i] = enabled ? 1 : 0;
        parts_[i]->load(stream);
    }
    // Needs the names, so it follows the loop. It sets detailSwitch_ anew from them, whatever the
    // file said; the switch size stays as read.
    classifyParts();
    resetBounds();
}

// Writes version 4, so both the detail line and the enabled flags must be there for read. A
// two-part model with the switch on and size 50 starts "C3DModel", "4", "2", "1,50".
void C3DModel::write(CStream& stream) {
    char line[128];
    int n = std::snprintf(line, sizeof line, "C3DModel\n%d\n%d\n%d,%g\n", 4, count_, detailSwitch_, switchSize_);
    stream.writeBytes(line, static_cast<std::uint32_t>(n));
    for (int i = 0; i < count_; ++i) {
        n = std::snprintf(line, sizeof line, "%s\n%d\n", names_[i], enabled_[i]);
        stream.writeBytes(line, static_cast<std::uint32_t>(n));
        parts_[i]->save(stream);
    }
}

void C3DModel::save(const char* path) {
    // Replaced whole: a model file cut short would not load.
    CReplacingFileStream stream("models", path, "w", "none", 0, CStream::kTextMode);
    if (!stream.isOpen()) {
        GTFO("C3DModel::save - Unable to write %s", path);
        return;
    }
    write(stream);
    if (!stream.commit()) {
        GTFO("C3DModel::save - Unable to write %s", path);
        return;
    }
    // Comes after the commit: a model with differing textures is still saved, and only reported.
    checkTextures(path);
}

void C3DModel::loadKFM(const char* path) {
    char warning[512];
    std::snprintf(warning, sizeof warning, "Upgrading legacy model %s", path);
    showModelWarning(warning);
    freeParts();
    CPodFileStream stream("models", path, "rb", "none", CStream::kTextMode);
    if (!stream.isOpen()) {
        GTFO("C3DModel::loadKFM - can't open %s", path);
        return;
    }
    SKfmModel file;
    // Welding needs a complete read; after a failed one the classes and bounds below are still
    // reset to match the parts.
    if (readKfmFile(stream, path, file)) {
        buildFromKfm(file);
        weld();
    }
    classifyParts();
    resetBounds();
}

// Faces come in one list for all parts, so every part is opened for import first, the faces are
// handed out by part number, and only then are the parts closed.
void C3DModel::buildFromKfm(const SKfmModel& file) {
    allocMemory(file.partCount);
    for (int p = 0; p < count_; ++p) {
        char name[32];
        std::snprintf(name, sizeof name, "kfmp%d", p + 1);
        setPartName(p, name);
        parts_[p]->beginImport(file.textures[p].c_str());
    }
    for (const SKfmFace& face : file.faces) {
        // Skips faces of parts that were not allocated.
        if (face.part >= count_) continue;
        SPartVertex corners[4];
        for (int c = 0; c < face.corners; ++c) {
            // Position and normal share the vertex index, while the texture coordinates belong to
            // the face's corner, so one vertex can have different ones in different faces.
            corners[c].position = file.positions[face.vertex[c]];
            corners[c].normal = file.normals[face.vertex[c]];
            corners[c].u = face.u[c];
            corners[c].v = face.v[c];
        }
        parts_[face.part]->addFace(face.corners, corners);
    }
    // A part whose import fails is switched off but keeps its slot, so the numbers of the others
    // do not move.
    for (int p = 0; p < count_; ++p) enabled_[p] = parts_[p]->endImport() ? 1 : 0;
}

void C3DModel::loadBin(const char* path) {
    freeParts();
    std::int32_t* block = loadModelFile(path);
    // A file that gives no block leaves an empty model, and the calls below bring classes and
    // bounds in line with that.
    if (block) {
        buildFromBin(block, modelBlockLength(block), path);
        freeModelStruct(block);
    }
    classifyParts();
    resetBounds();
}

// Walks the block record by record: a head record, the positions, perhaps normals, then textures
// and polygons up to a record of type 0. Each texture record opens a part that receives the
// polygons after it.
void C3DModel::buildFromBin(const std::int32_t* block, std::int64_t length, const char* path) {
    freeParts();
    const auto* end = reinterpret_cast<const char*>(block) + length;
    // The next record, or none when the block ends before it (a record's head is three words).
    auto next = [&](const std::int32_t* record) -> const std::int32_t* {
        const std::int64_t size = MRGLSize(record);
        const char* at = reinterpret_cast<const char*>(record) + size;
        // In a 100-byte block a record at byte 80 with size 8 leads to 88, and 88 + 12 = 100 is
        // accepted; with size 12 it leads to 92, and 104 ends the walk. A size of zero ends it
        // too, as the walk would otherwise stay on one record.
        return size > 0 && at + 12 <= end ? reinterpret_cast<const std::int32_t*>(at) : nullptr;
    };
    // A record is used only when the whole of it lies in the block.
    auto fits = [&](const std::int32_t* record) {
        const std::int64_t size = MRGLSize(record);
        return size > 0 && size <= end - reinterpret_cast<const char*>(record);
    };
    // Another first word leaves the model empty without a message, whereas a bad position record
    // below is fatal.
    if (length < 12 || block[0] != 20) return;
    const std::int32_t* record = next(block);
    if (!record || record[0] != 2 || record[2] < 0 || !fits(record)) {
        GTFO("C3DModel::load - Bad MRGL model");
        return;
    }
    const int firstIndex = record[1];
    const int positionCount = record[2];
    const std::int32_t* positions = record + 3;
    const std::int32_t* normals = nullptr;
    record = next(record);
    if (record && record[0] == 3 && fits(record)) {
        // A normal list shorter than the positions is not used.
        if (record[2] >= positionCount) normals = record + 3;
        // Moves past the normals even when the list is too short to be used; normals then stays
        // null.
        record = next(record);
    }
    // No part is open yet; startPart sets this to the slot it fills.
    int current = -1;
    auto startPart = [&](const char* texture) {
        if (count_ >= 99) {
            GTFO("C3DModel::loadBin - Too many parts");
            return false;
        }
        CPartMesh* part = makePartMesh();
        if (!part) {
            GTFO("C3DModel::loadBin - Out of mem");
            return false;
        }
        current = count_++;
        parts_[current] = part;
        char name[32];
        std::snprintf(name, sizeof name, "mrglp%d", current + 1);
        setPartName(current, name);
        part->beginImport(texture);
        return true;
    };
    for (; record && record[0] != 0 && fits(record); record = next(record)) {
        const int type = record[0];
        switch (type) {
            // Passed over without the warning that other unhandled types get.
            case 10:
            case 29:
                break;
            case 13: {
                // The name fills the record's last 16 bytes, with or without its terminator.
                char texture[17] = {};
                // The name starts at byte 8. The buffer is one byte longer and zeroed, so a name
                // that uses all 16 bytes still ends.
                std::memcpy(texture, record + 2, 16);
                if (!startPart(texture)) return;
                break;
            }
            case 14:
            case 17:
            case 24:
            case 25:
            case 30:
            case 34:
            case 41:
            case 51:
            case 52:
            case 56:
            case 62:
            case 65: {
                // Polygons ahead of the first texture record need a part to go into, so one is
                // opened with this texture.
                if (current < 0 && !startPart("BBWHITE.RAW")) return;
                if (type == 25)
                    parts_[current]->addMRGLPolygon(record, positions, positionCount);
                else
                    parts_[current]->addMRGLFace(record, positions, normals, firstIndex, positionCount);
                // Transparency belongs to the part, so one polygon of these types makes all of it
                // draw with the transparent parts.
                if (type == 17 || type == 51 || type == 56 || type == 62 || type == 65)
                    parts_[current]->setTransparent();
                break;
            }
            default: {
                char warning[512];
                std::snprintf(warning, sizeof warning, "Unused primitive found in %s: %d", path, type);
                showModelWarning(warning);
            } break;
        }
    }
    for (int p = 0; p < count_; ++p) enabled_[p] = parts_[p]->endImport() ? 1 : 0;
}

void C3DModel::toEdMesh(CEdMesh& mesh) {
    mesh.clear();
    // Sized once before the loop, because pointers keeps addresses of its elements and growing the
    // vector would move them. A part that is not a simple model contributes an empty mesh.
    std::vector<CEdMesh> meshes(static_cast<std::size_t>(count_));
    std::vector<const CEdMesh*> pointers;
    for (int i = 0; i < count_; ++i) {
        auto* part = dynamic_cast<CSimpleModelPart*>(parts_[i]);
        if (part) part->model.toEdMesh(meshes[i]);
        // The name travels with the mesh, which is how fromEdMesh can give it back to the rebuilt
        // part.
        if (meshes[i].partCount() > 0)
            std::snprintf(meshes[i].part(0).name, sizeof meshes[i].part(0).name, "%s", names_[i]);
        pointers.push_back(&meshes[i]);
    }
    mesh.buildFromMeshes(count_, pointers.data());
    mesh.isValid();
}

// Makes one model part for each pair of part and material that has faces, so a part with two
// materials in use becomes two model parts with the same name.
void C3DModel::fromEdMesh(CEdMesh& mesh) {
    freeParts();
    mesh.isValid();
    for (int p = 0; p < mesh.partCount(); ++p)
        for (int m = 0; m < mesh.materialCount(); ++m) {
            CEdMesh one;
            mesh.extractOnePartOneMaterial(p, m, one);
            if (one.faceCount() == 0 || one.vertexCount() == 0) continue;
            one.prepareForMini3D();
            // Tested again because the preparation works on the mesh itself; one it leaves empty
            // makes no part.
            if (one.faceCount() == 0 || one.vertexCount() == 0) continue;
            if (count_ >= kMaxParts) {
                GTFO("C3DModel::fromEdMesh - too many parts (max is %d)", kMaxParts);
                return;
            }
            auto* part = new CSimpleModelPart;
            parts_[count_] = part;
            setPartName(count_, one.partCount() > 0 ? one.part(0).name : "");
            ++count_;
            part->model.fromEdMesh(one);
        }
    resetBounds();
}

// The shading is tested before allocMemory, so a refused designer model leaves the present parts
// untouched.
void C3DModel::fromDesigner() {
    IModelTools& tools = modelTools();
    if (!tools.designerIsGouraud()) {
        showModelError("This model isn't gouraud shaded!!!!!");
        return;
    }
    allocMemory(tools.designerPartCount());
    for (int i = 0; i < count_; ++i) {
        parts_[i]->fromDesigner(i);
        setPartName(i, tools.designerPartName(i).c_str());
        enabled_[i] = 1;
    }
    resetBounds();
}

void C3DModel::toDesigner() {
    IModelTools& tools = modelTools();
    tools.emptyDesignerModel();
    for (int i = 0; i < count_; ++i) {
        tools.setDesignerPartName(i, names_[i]);
        parts_[i]->toDesigner();
    }
    // Marks the model with the shading that fromDesigner asks for.
    tools.setDesignerGouraud(true);
}

void C3DModel::weld() {
    // One other mesh type stops the weld for the whole model: toEdMesh would turn it into an empty
    // mesh, and fromEdMesh would then drop it.
    for (int i = 0; i < count_; ++i)
        if (!dynamic_cast<CSimpleModelPart*>(parts_[i])) return;  // meshes of a test or tool stay as they are
    // The tolerances are static and so shared by all editable meshes; they are kept here and put
    // back at the end, so the weld's own values do not reach later work.
    const float tolerance = CEdMesh::weldTolerance;
    const float normals = CEdMesh::normalTolerance;
    CEdMesh::weldTolerance = 0.05f;
    CEdMesh::setNormalTolerance(85.0f);
    unsigned char enabled[kMaxParts];
    std::copy(std::begin(enabled_), std::end(enabled_), enabled);
    CEdMesh mesh;
    toEdMesh(mesh);
    mesh.optimize();
    fromEdMesh(mesh);
    std::copy(std::begin(enabled), std::end(enabled), enabled_);
    CEdMesh::weldTolerance = tolerance;
    CEdMesh::normalTolerance = normals;
}

// Stores the slot of each class by name, ignoring case; with duplicate names the later part wins.
// For "OPAQUE", "OPAQUEL" the classes are 1, 0, -1, -1 and the switch is on. For "OPAQUE",
// "TRANSP" it stays off, as there is no simplified part to change to.
void C3DModel::classifyParts() {
    detailSwitch_ = 0;
    std::fill(std::begin(classes_), std::end(classes_), -1);
    if (count_ != 2 && count_ != 4) return;
    for (int i = 0; i < count_; ++i)
        for (int c = 0; c < 4; ++c)
            if (strcasecmp(names_[i], kClassNames[c]) == 0) classes_[c] = i;
    if (classes_[0] >= 0 || classes_[2] >= 0) detailSwitch_ = 1;
}

// The size must exceed the switch size: at 50 a model still shows its simplified parts with a
// switch size of 50, at 51 the detailed ones. This overwrites the enabled flags of the classed
// parts, including those set through setEnabled.
void C3DModel::applyDetailSwitch(float pixels) {
    const bool detailed = pixels > switchSize_;
    // Simplified classes off and detailed ones on when the model is big enough, else the reverse.
    const bool on[4] = {!detailed, detailed, !detailed, detailed};
    for (int c = 0; c < 4; ++c)
        if (classes_[c] >= 0) enabled_[classes_[c]] = on[c] ? 1 : 0;
}

float multiPartPassAlpha = 0.75f;
int multiPartViewerRunning = 0;

void C3DModel::render(float frame) {
    multiPartPassAlpha = count_ < 3 ? 0.75f : 0.5f;
    // A global that the last draw may have left on, so it is reset before any part is drawn.
    simpleModelDepthSort = 0;
    if (detailSwitch_) {
        const float origin[3] = {0.0f, 0.0f, 0.0f};
        // Uses the height of the stored bounds, so resetBounds has to follow a change of the
        // vertices for the switch to act at the right size.
        applyDetailSwitch(CMini3D::projectedSize(origin, static_cast<float>(maximum_.y - minimum_.y)));
    }
    // Part 0 decides the way of drawing below, so there must be one.
    if (count_ == 0) return;
    if (!parts_[0]->hasBumpTexture()) {
        for (int i = 0; i < count_; ++i)
            if (enabled_[i] && !parts_[i]->isTransparent()) parts_[i]->render(frame);
        for (int i = 0; i < count_; ++i)
            if (enabled_[i] && parts_[i]->isTransparent()) {
                // Set only when a transparent part is reached, which leaves the opaque parts above
                // unsorted.
                simpleModelDepthSort = count_ <= 4 ? 1 : 0;
                parts_[i]->render(frame);
            }
        return;
    }
    // Bound once for all the passes that follow, whatever texture the other parts have.
    parts_[0]->bindBumpMaterial();
    const auto setBlending = [](int on) {
        if (on)
            CMini3D::enableBlending();
        else
            CMini3D::disableBlending();
    };
    // The base: opaque parts, then transparent ones blended.
    for (int transparent = 0; transparent < 2; ++transparent)
        for (int i = 0; i < count_; ++i) {
            if (!enabled_[i] || parts_[i]->isTransparent() != (transparent == 1)) continue;
            // Each draw puts back the blending it found, since the setting is shared with whatever
            // is drawn next.
            const int blending = CMini3D::blendingEnabled;
            if (transparent) CMini3D::enableBlending();
            CMini3D::setMultiTextureBlend(1);
            parts_[i]->drawStoredMesh();
            CMini3D::setMultiTextureBlend(0);
            setBlending(blending);
        }
    // The environment, then the bump light added over everything.
    for (int i = 0; i < count_ && !multiPartViewerRunning; ++i) {
        if (!enabled_[i] || !parts_[i]->isEnvironmentMapped()) continue;
        const int blending = CMini3D::blendingEnabled;
        const float alpha = CMini3D::alpha;
        CMini3D::enableBlending();
        setMini3DDestBlend(0);
        // Scales the alpha in force instead of replacing it, so a fading model fades here too:
        // 0.75 * 0.8 gives 0.6. The saved value is put back after the draw, or the factors would
        // pile up from part to part.
        CMini3D::setAlpha(multiPartPassAlpha * alpha);
        CMini3D::setMultiTextureBlend(4);
        parts_[i]->drawStoredMesh();
        CMini3D::setMultiTextureBlend(0);
        CMini3D::setAlpha(alpha);
        setBlending(blending);
    }
    for (int i = 0; i < count_; ++i) {
        if (!enabled_[i]) continue;
        const int blending = CMini3D::blendingEnabled;
        const float alpha = CMini3D::alpha;
        CMini3D::enableBlending();
        setMini3DDestBlend(1);
        CMini3D::setMultiTextureBlend(2);
        CMini3D::setAlpha(multiPartPassAlpha * alpha);
        parts_[i]->drawStoredMesh();
        CMini3D::setMultiTextureBlend(0);
        // Put back before the next part, as the additive mode is meant for this pass alone.
        setMini3DDestBlend(0);
        setBlending(blending);
        CMini3D::setAlpha(alpha);
    }
}

void C3DModel::envMap() {
    for (int i = 0; i < count_; ++i)
        if (enabled_[i]) parts_[i]->envMap();
}

// The start values are inverted so that the first vertex replaces both, given coordinates within
// 99999 of zero. Without vertices the minimum stays above the maximum. Parts that are switched off
// count too.
void C3DModel::resetBounds() {
    minimum_ = SVector{99999.0, 99999.0, 99999.0};
    maximum_ = SVector{-99999.0, -99999.0, -99999.0};
    for (int i = 0; i < count_; ++i)
        for (int v = 0; v < parts_[i]->vertexCount(); ++v) {
            const SVector p = parts_[i]->vertex(v);
            minimum_ = SVector{std::min(minimum_.x, p.x), std::min(minimum_.y, p.y), std::min(minimum_.z, p.z)};
            maximum_ = SVector{std::max(maximum_.x, p.x), std::max(maximum_.y, p.y), std::max(maximum_.z, p.z)};
        }
}

void C3DModel::swapParts(int i, int j) {
    if (i < 0 || i >= count_ || j < 0 || j >= count_) {
        GTFO("C3DModel::swapParts - Invalid indices");
        return;
    }
    // Exchanges the pointers, not the meshes, so each mesh still has one owner; name and flag must
    // move along, as they belong to a part only by its index.
    std::swap(parts_[i], parts_[j]);
    char name[32];
    std::memcpy(name, names_[i], sizeof name);
    std::memcpy(names_[i], names_[j], sizeof name);
    std::memcpy(names_[j], name, sizeof name);
    std::swap(enabled_[i], enabled_[j]);
}
