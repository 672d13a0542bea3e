// The scenery editor's run-time core: a mode of the running flight in which every world
// object is held, the user steers the editor's marker, and one placed object at a time (or a
// circle's worth) is selected, moved with the marker or dragged across the ground with the
// mouse. The editor's windows read and change the state here.
#pragma once

#include <cstdint>

#include "core/math/position.h"
#include "core/math/vector.h"
#include "core/sim/modelobject.h"
#include "support/dslist.h"

class CEditObject;
class CModelObject;
class CWorldObject;

// A list of model objects that owns none of them.
class CModelObjectList : public DSTypedList<CModelObject> {
public:
    CModelObjectList() : DSTypedList(true) {}
};

// What the editor asks of its windows, which sit above it; the default has no windows.
class CSceneryEditorWindows {
public:
    virtual ~CSceneryEditorWindows() = default;

    // Start: the location window, then the action window.
    virtual void openLocationWindow() {}
    virtual void openActionWindow() {}
    // Stop: every open editor window is deleted, in the editor's order.
    virtual void deleteEditorWindows() {}
    virtual void refreshActionWindow() {}
    // The open property window follows the selection (none selected: they close).
    virtual void syncPropertyWindows(CWorldObject* selected) { (void)selected; }
    // A double click on the selected placed object: raise the open property window or open
    // the one for its class.
    virtual void showProperties(CWorldObject* object) { (void)object; }
    virtual void deletePathRecorderWindow() {}

    // The path plotter, while open: append a point, find the point within 20 ft of a place
    // (-1 for none), make a point the current one, move the current one, draw the path.
    virtual bool plotterAdding() { return false; }
    virtual void plotterAddPoint(const SPosition& position) { (void)position; }
    virtual int plotterFindPoint(const SPosition& position) {
        (void)position;
        return -1;
    }
    virtual void plotterSetCurrent(int index) { (void)index; }
    virtual void plotterMoveCurrent(const SPosition& position) { (void)position; }
    virtual void plotterDrawPath() {}

    // The location window: whether it is open, and one of its fields by control id.
    virtual bool locationWindowOpen() { return false; }
    virtual void setLocationField(std::uint32_t id, const char* text) {
        (void)id;
        (void)text;
    }
};

// Null puts the default back. The caller keeps ownership.
void setSceneryEditorWindows(CSceneryEditorWindows* windows);
CSceneryEditorWindows& sceneryEditorWindows();

// ---- the editor's state ----
extern CEditObject* gEditObject;  // made by the first start, kept for the run
extern CWorldObject* gSelectedObject;
extern SVector gEditOffset;  // the selected object from the user object (ft: x east, y up, z north)
extern std::int32_t gDraggingSelected;
extern CModelObjectList gSelection;
extern std::int32_t gCircleSelecting;
extern SPosition gCircleCentre;
extern SPosition gCircleEdge;
extern std::int32_t gShowVehicleTrack;
extern std::int32_t gPathPlotterOpen;
extern std::int32_t gDraggingPathPoint;
extern std::int32_t gShowEditMarker;
extern CWorldObject* gSavedCurrentObject;
extern CWorldObject* gSavedUserObject;
extern std::int32_t gSavedDetailLevel;

// The ray the frame step traces under the mouse (ft); clicks go along the situation's longer
// pick ray.
inline constexpr double kSceneryHoverRay = 105600.0;

// ---- entry points ----
void startSceneryEditor();
void stopSceneryEditor();
// The frame step, once a frame after the situation's step while the editor runs.
void updateSceneryEditor();
// The globe's part while the editor runs: the marker at the user object (when shown), then
// the overlay.
void drawSceneryEditorPass();
void drawSceneryEditorOverlay();
void selectSceneryObject(CWorldObject* object);
void showSceneryObjectProperties(CWorldObject* object);
void clickSceneryGround(const SPosition& position);
CEditObject* getEditedObject();
// The situation is deleting a world object: the editor lets go of it. When it is the marker
// (the flight ended with the editor on), the editor ends with it.
void sceneryObjectDestroyed(CWorldObject* object);
// At shut-down: the editor stops when it runs and its marker goes.
void releaseSceneryEditor();

// ---- shared with the windows ----
void deselectSceneryObject();
void clearSceneryEditorSelection();
void syncSceneryPropertyWindows();
void selectForEditing(CWorldObject* object);
void updateSceneryLocationWindow(const SPosition& mouse);

// Debug drawing in the 3-D scene: a line in 0xRRGGBB, and a marker (style 1 a box, 2 a flat
// cross, 4 an upright cross) of the size in feet.
void drawWorldLine(const SPosition& from, const SPosition& to, std::uint32_t colour);
void drawWorldMarker(const SPosition& position, float size, int style, int flag);
