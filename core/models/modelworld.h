// What the models ask of the program above them: the shape designer's tools, the designer's
// warning and status boxes, the planar shadow of a model, and whether the viewed object keeps a
// manager's detail or hides its exterior. The program fills it; until then the tools answer
// cancelled, a warning goes to the debug output, no status or shadow is shown and every
// manager answers no.
#pragma once

class CModel;
class CModelManager;
class IModelTools;
struct SVector;

class CModelWorld {
public:
    virtual ~CModelWorld() = default;

    // Null: the answer-cancelled tools.
    virtual IModelTools* tools() { return nullptr; }
    // The warning save gives for vertices without normals.
    virtual void warnSimpleModel(const char* text);
    // A step's status text while CEdMesh::showStatus is on.
    virtual void showMeshStatus(const char* text) { (void)text; }
    // The model's triangles projected onto the plane through the point with that normal.
    virtual void drawPlanarShadow(CModel* model, const SVector& normal, const SVector& point) {
        (void)model, (void)normal, (void)point;
    }
    // The viewed object exists and this manager is its active one, or it keeps its detail.
    virtual bool keepsDetail(const CModelManager* manager) {
        (void)manager;
        return false;
    }
    // The viewed object is drawn from an interior camera that has no 3D model of its own, and
    // this manager is its active one.
    virtual bool suppressesExterior(const CModelManager* manager) {
        (void)manager;
        return false;
    }
};

// Returns the previous world; null puts the silent one back.
CModelWorld* setModelWorld(CModelWorld* world);
CModelWorld& modelWorld();
