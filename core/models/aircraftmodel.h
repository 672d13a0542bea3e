// The animated exterior model of a vehicle: a tree of up to 100 named parts, each posed by one
// key (0..1) between its 31 keyframes, read from and written to ".acm" text files.
#pragma once

#include <cstdint>
#include <vector>

#include "core/math/vector.h"
#include "core/math/xform.h"
#include "core/models/partmesh.h"
#include "support/stringsb.h"

class CStream;

// The aircraft model viewer's state from one frame to the next (`CAircraftModel::view`).
struct SAircraftViewState {
    SVector position;
    SVector orientation;  // x pitch, y heading, z bank, radians
    float zoom = 28.0f;
    int frame = 0;
    int part = 0;
    int extreme = 0;  // least x, y, z, greatest x, y, z
    SVector extremes[6];
    float duration = 0.0f;  // of the previous frame, seconds
};

using AircraftDrawCallback = void (*)(void* argument);

// The Graphics setting environmentMap: nonzero adds the environment pass ("CLOUDENV.RAW" at
// half alpha) to every draw.
extern int environmentMap;

class CAircraftModel {
public:
    static constexpr int kMaxParts = 100;
    static constexpr int kKeyframes = 31;
    static constexpr int kCallbacks = 4;

    CAircraftModel() = default;
    ~CAircraftModel() { freeParts(); }
    CAircraftModel(const CAircraftModel&) = delete;
    CAircraftModel& operator=(const CAircraftModel&) = delete;

    void freeParts();
    void allocMemory(int count);
    // The file in "models"; a missing one is fatal.
    void load(const char* name);
    void read(CStream& stream);
    void write(CStream& stream);
    void draw();

    int addDrawCallback(AircraftDrawCallback function, void* argument);
    void removeDrawCallback(AircraftDrawCallback function, void* argument);
    void clearDrawCallbacks();

    void setPartVisibility(int index, float visibility);
    void setPartKeyByIndex(int index, float visibility, float key);
    void setPartKey(const char* name, float visibility, float key);
    void getPartStateByIndex(int index, float& visibility, float& key) const;
    void getPartState(const char* name, float& visibility, float& key) const;
    void setPartFrame(const char* name, int frame);
    int findPart(const char* name) const;
    int countDescendants(int index) const;
    int countDescendantsByName(const char* name) const;
    void listDescendants(int index, std::vector<int>& out) const;
    SXform getPartMatrix(int index) const;
    // Least x, least y, least z, greatest x, greatest y, greatest z.
    void getPartExtremes(const char* name, SVector out[6]) const;
    void computeBounds();
    void getBounds(SVector& minimum, SVector& maximum) const {
        minimum = minimum_;
        maximum = maximum_;
    }
    void setSuppressExterior(int flag) { suppressExterior_ = flag; }
    int isExteriorSuppressed() const { return suppressExterior_; }

    int partCount() const { return count_; }
    CPartMesh* part(int index) const { return index >= 0 && index < count_ ? parts_[index] : nullptr; }
    const char* partName(int index) const { return names_[index]; }
    void setPartName(int index, const char* name);
    int parent(int index) const { return parents_[index]; }
    void setParent(int index, int parent) { parents_[index] = parent; }
    const SVector& position(int index) const { return position_[index]; }
    const SVector& orientation(int index) const { return orientation_[index]; }
    SVector& keyPosition(int index, int frame) { return keyPosition_[index][frame]; }
    SVector& keyOrientation(int index, int frame) { return keyOrientation_[index][frame]; }
    const char* fileName() const { return fileName_; }

    // Shared by every aircraft model: a set flag keeps the part at its pose when parts are re-posed.
    static int holdPose[kMaxParts];

    // ---- the model tools: S3D import, the editor menu and its viewer ----
    // Chooses an S3D file of "models" and imports it, writing "<base>.acm"; reports through
    // the tools' boxes.
    void importS3D();
    // World keyframes to body-relative, then parent-relative ones.
    void makeKeysRelative();
    // The full-screen menu: load, save, import, view, materials, part switches; Esc leaves.
    void editMenu();
    // Plays the keyframes; Esc leaves.
    void view();
    // One frame's keys of the viewer: held keys move by the frame's duration, single presses
    // step the frame, part and extreme point.
    void viewerKeys(SAircraftViewState& state);
    float visibility(int index) const { return visibility_[index]; }

private:
    void drawChildren(int parent, int pass);
    void envMapChildren(int parent);
    // Parents outside the parts or in a loop are fatal, naming the part.
    bool checkParents() const;

    int count_ = 0;
    CPartMesh* parts_[kMaxParts] = {};
    char names_[kMaxParts][32] = {};
    SVector position_[kMaxParts];
    SVector orientation_[kMaxParts];
    float visibility_[kMaxParts] = {};
    SVector keyPosition_[kMaxParts][kKeyframes];
    SVector keyOrientation_[kMaxParts][kKeyframes];
    int parents_[kMaxParts] = {};
    float keys_[kMaxParts] = {};
    struct Callback {
        AircraftDrawCallback function = nullptr;
        void* argument = nullptr;
    } callbacks_[kCallbacks];
    char fileName_[256] = {};
    SVector minimum_;
    SVector maximum_;
    int suppressExterior_ = 0;
};
