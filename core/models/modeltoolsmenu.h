// The content tools' simple model editor: a full-screen text menu over one multi-part model
// (load, save, materials, part switches, scale, bias, centre, ground bias, shadow model and
// re-welding), its scale and save questions, and the batch importer's list lines. Its
// questions go through the model tools (`modelTools()`).
#pragma once

#include <string>
#include <vector>

#include "core/math/vector.h"

class C3DModel;
struct SXform;

// What the model viewer keeps between its frames.
struct SViewerState {
    double light[2] = {0.7853981633974483, 0.7853981633974483};
    double spin = 0.0;
    bool tripod = false, lightBox = false;
    int frame = 0;
    double seconds = 0.0;  // the last frame's time
};

// One line of a batch import list: "name<tab>cram size<tab>model height".
struct SBatchLine {
    std::string name;
    int cramSize = 0;
    float height = 0.0f;
};

// Reads a list line (leading and trailing blanks already allowed): false when it does not
// hold the three values. The name is trimmed and gets ".s3d" when it has no extension.
bool parseBatchLine(const char* line, SBatchLine& out);

// The scale dialog over a box: true with the factors chosen. `lastChoice` is the row the
// cursor starts on and keeps the one chosen.
bool askScale(const SVector& minimum, const SVector& maximum, SVector& scale, int& lastChoice);

class CSimpleModelEditor {
public:
    // Over the caller's model.
    explicit CSimpleModelEditor(C3DModel& model) : model_(&model) {}
    CSimpleModelEditor(const CSimpleModelEditor&) = delete;
    CSimpleModelEditor& operator=(const CSimpleModelEditor&) = delete;

    // Runs the menu until Esc is accepted.
    void run();
    // One typed key of the menu (upper-cased); false when the editor is to close.
    bool handleKey(int key);
    // The menu's lines as drawn from the top.
    std::vector<std::string> menuLines() const;
    // False when the user cancels the question.
    bool askSaveChanges();

    // The vertex edits: every vertex of every frame of every part.
    void scaleModel(const SVector& factors);
    void biasModel(const SVector& offset);
    void centreModel();
    void groundBiasModel();
    // The model viewer, until Esc.
    void viewer();
    // One pass of the viewer's keys over a frame of that many seconds; false on Esc.
    bool viewerKeys(SViewerState& state, double seconds);
    // Every vertex (and normal) of every part through the transform.
    void transformModel(const SXform& xform);
    // The box of every vertex of every frame of every part.
    void modelBounds(SVector& minimum, SVector& maximum) const;

    C3DModel& model() { return *model_; }
    const std::string& fileName() const { return fileName_; }
    void setFileName(const std::string& name) { fileName_ = name; }
    bool changed() const { return changed_; }
    void setChanged(bool on) { changed_ = on; }

private:
    bool save();
    void load();
    void importS3D();
    void editMaterials();
    void partStatus();
    void makeShadowModel();
    void reduceModel();
    void verticesChanged();
    template <class Edit>
    void eachVertex(Edit edit);

    C3DModel* model_;
    std::string fileName_;
    bool changed_ = false;
    int lastScaleChoice_ = 7;
    int pendingKey_ = 0;
};

// The designer menu's Z entry: the simple model editor over an empty model.
void openSimpleModelEditor();
