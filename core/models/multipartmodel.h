// The multi-part model: up to 100 named parts, each a mesh that can be switched on and off,
// read from its own text file (".smf") or a legacy keyframe file (".KFM") and written to the
// first. Models whose parts are named "OPAQUE", "OPAQUEL", "TRANSP" and "TRANSPL" switch
// between the detailed and the simplified ones by their size on the screen.
#pragma once

#include <cstdint>

#include "core/math/vector.h"
#include "core/models/partmesh.h"

class CEdMesh;
class CStream;
struct SImportOptions;
struct SKfmModel;

// The bump passes' alpha factor, set by every draw (0.75 below three parts, else 0.5), and
// the model viewer's flag that leaves out the environment bump pass.
extern float multiPartPassAlpha;
extern int multiPartViewerRunning;

// The editor toolkit's boxes the model reports through: an error box, and a warning that shows
// only while an editor runs. Until the program sets them, errors go to the alert window and
// warnings to the debug output.
struct SModelMessages {
    void (*error)(const char* text) = nullptr;
    void (*warning)(const char* text) = nullptr;
};
SModelMessages setModelMessages(const SModelMessages& messages);  // the previous ones

class C3DModel {
public:
    static constexpr int kMaxParts = 100;

    C3DModel();
    ~C3DModel() { freeParts(); }
    C3DModel(const C3DModel&) = delete;
    C3DModel& operator=(const C3DModel&) = delete;

    void freeParts();
    void allocMemory(int count);
    // A copy of the other model's parts, names, enabled flags, bounds and detail classes.
    void assign(const C3DModel& other);
    // By the path's extension: ".BIN" the binary model file, ".KFM" the legacy keyframe file,
    // anything else the text file in "models".
    void load(const char* path);
    void save(const char* path);
    void read(CStream& stream);
    void write(CStream& stream);
    void loadKFM(const char* path);
    // A binary model file's polygons, one part per texture record.
    void loadBin(const char* path);
    void buildFromBin(const std::int32_t* block, std::int64_t length, const char* path);
    void buildFromKfm(const SKfmModel& file);
    // Opaque parts, then transparent ones (depth-sorted when the model has at most 4 parts);
    // a model whose part 0 is bump-mapped draws in four blended passes with part 0's material.
    void render(float frame);
    // The level-of-detail step for a size on the screen in pixels.
    void applyDetailSwitch(float pixels);
    void envMap();
    void getBounds(SVector& minimum, SVector& maximum) const {
        minimum = minimum_;
        maximum = maximum_;
    }
    void resetBounds();
    // Conversions with an editable mesh; the parts must be simple models.
    void toEdMesh(CEdMesh& mesh);
    void fromEdMesh(CEdMesh& mesh);
    // The shape designer's model, part by part: read when it is Gouraud-shaded (else the error
    // box), written after emptying it.
    void fromDesigner();
    void toDesigner();
    // What loading a legacy keyframe file ends with: the parts welded through an editable mesh.
    void weld();
    void swapParts(int i, int j);
    // Finds the detail classes of a two- or four-part model.
    void classifyParts();
    // After a text file is read or written: the error box when the parts' textures differ.
    void checkTextures(const char* path);
    // The content tools' simple model editor over this model, until Esc is accepted.
    void editor();
    // The model viewer over this model, until Esc.
    void viewer();
    // An S3D mesh into this model: 1 imported, 0 cancelled (message "Canceled", or the
    // crammer's reason), -1 failed with the reason in message (256 bytes). Without options the
    // defaults are asked about first.
    int importFromS3D(const char* path, char* message, const SImportOptions* options = nullptr);

    int partCount() const { return count_; }
    CPartMesh* part(int index) const { return index >= 0 && index < count_ ? parts_[index] : nullptr; }
    const char* partName(int index) const { return names_[index]; }
    void setPartName(int index, const char* name);
    bool isEnabled(int index) const { return enabled_[index] != 0; }
    void setEnabled(int index, bool on) { enabled_[index] = on ? 1 : 0; }
    bool hasDetailSwitch() const { return detailSwitch_ != 0; }
    float switchSize() const { return switchSize_; }
    void setSwitchSize(float size) { switchSize_ = size; }

private:
    int count_ = 0;
    CPartMesh* parts_[kMaxParts] = {};
    char names_[kMaxParts][32] = {};
    unsigned char enabled_[kMaxParts];
    SVector minimum_;
    SVector maximum_;
    std::int32_t detailSwitch_ = 0;
    float switchSize_ = 50.0f;
    // "OPAQUEL", "OPAQUE", "TRANSPL", "TRANSP"
    int classes_[4] = {-1, -1, -1, -1};
};
