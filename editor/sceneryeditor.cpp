/*
 * Runs the in-simulator scenery editor around a marker object that becomes the current object
 * while the editor is active. startSceneryEditor saves the current and camera objects and the
 * detail level, and stopSceneryEditor puts them back. Clicks select, copy, drag or gather objects
 * by changing shared globals, and updateSceneryEditor acts on those at each pass: it places the
 * selected object at the current object's position plus gEditOffset and makes it blink by flipping
 * its visible flag. Windows are reached through a replaceable CSceneryEditorWindows. Whoever drops
 * an object must make it visible again, and sceneryObjectDestroyed must hear of objects that go
 * away, since the globals hold plain pointers.
 */
#include "editor/sceneryeditor.h"

#include <cmath>

#include "core/flight/groundvehicle.h"
#include "core/input/keys.h"
#include "core/input/mouse.h"
#include "core/math/intersect.h"
#include "core/math/viewpoint.h"
#include "core/sim/objectcache.h"
#include "core/sim/editobject.h"
#include "core/sim/recorder.h"
#include "core/sim/simobject.h"
#include "core/sim/situation.h"
#include "core/sim/situationkeys.h"
#include "core/sim/vehicle.h"
#include "core/terrain/globe.h"
#include "core/terrain/scenerydetail.h"
#include "core/terrain/tiling.h"
#include "engine/mini3d.h"
#include "support/stringsb.h"
#include "support/tag.h"

// The marker. startSceneryEditor makes one when this is null, so a later start reuses one that is
// still there; releaseSceneryEditor deletes it.
CEditObject* gEditObject = nullptr;
CWorldObject* gSelectedObject = nullptr;
// Selected object's position minus the current object's. updateSceneryEditor adds it back at each
// pass, so zero puts the object exactly on the marker.
SVector gEditOffset;
// Set by a second click on the selected object and cleared by the first update that finds the left
// button up.
std::int32_t gDraggingSelected = 0;
// Model objects gathered by the circle. They blink like the selection, so the list is emptied
// through releaseGathered, which shows them again.
CModelObjectList gSelection;
std::int32_t gCircleSelecting = 0;
SPosition gCircleCentre;
SPosition gCircleEdge;
std::int32_t gShowVehicleTrack = 0;
std::int32_t gPathPlotterOpen = 0;
std::int32_t gDraggingPathPoint = 0;
std::int32_t gShowEditMarker = 1;
// Taken from gCurrentObject at the start; gSavedUserObject below comes from gCameraObject.
// sceneryObjectDestroyed nulls either one if its object goes away in the meantime.
CWorldObject* gSavedCurrentObject = nullptr;
CWorldObject* gSavedUserObject = nullptr;
std::int32_t gSavedDetailLevel = 0;

namespace {

CSceneryEditorWindows defaultEditorWindows;
// Never null: setSceneryEditorWindows puts the default object back when given null, so callers use
// it without a check.
CSceneryEditorWindows* editorWindows = &defaultEditorWindows;

constexpr double kNearbyBox = 12152.0;  // ft: two nautical miles each way
constexpr double kPathPointReach = 20.0;

bool shiftHeld() { return keyManager && keyManager->isShiftDown(); }
bool controlHeld() { return keyManager && keyManager->isControlDown(); }
bool leftButtonDown() { return situation && (situation->mouseButtons & kMouseLeft) != 0; }

// The "user" is whatever object is current, so once the editor has started it is normally the
// marker and not the aircraft flown before.
CWorldObject* userObject() { return gCurrentObject; }

double groundAt(const SPosition& position) { return groundAltitudeAt(position); }

// The situation's objects in list order, by index: the list's neighbour lookup searches.
template <typename Visit>
void forEachWorldObject(Visit visit) {
    if (!situation || !situation->allObjects) return;
    CWorldObjectList& objects = *situation->allObjects;
    // List indices start at 1 and the count is read again at each step. Empty slots are skipped.
    for (std::uint32_t i = 1; i <= objects.count(); ++i)
        if (CWorldObject* object = objects.at(i)) visit(object);
}

// Shows every gathered object again and empties the list.
void releaseGathered() {
    // Blinking may have left an object in its hidden phase, so the flag is set outright and not
    // toggled.
    for (std::uint32_t i = 1; i <= gSelection.count(); ++i)
        if (CModelObject* object = gSelection.at(i)) object->setGestalt(gestalt::visible);
    gSelection.removeAll();
}

void toggleBlink(CWorldObject* object) { object->toggleGestalt(gestalt::visible); }

// Does nothing unless both are model objects; the null that dynamic_cast gives for a null argument
// is covered too.
void copyOrientation(CWorldObject* target, const CWorldObject* source) {
    auto* to = dynamic_cast<CModelObject*>(target);
    auto* from = dynamic_cast<const CModelObject*>(source);
    if (to && from) to->setAngularPosition(from->getAngularPosition());
}

StringSB trimmedLatitude(const SPosition& position) {
    StringSB text;
    formatLatitude(position, text, true);
    text.trimLeft();
    return text;
}

StringSB trimmedLongitude(const SPosition& position) {
    StringSB text;
    formatLongitude(position, text, true);
    text.trimLeft();
    return text;
}

StringSB pairText(int a, int b) {
    StringSB text("<<1>>,<<2>>");
    text.fillInt(a);
    text.fillInt(b);
    return text;
}

StringSB tileTextureName(const SPosition& position) {
    StringSB name;
    // Away from the loaded terrain the name stays empty.
    if (globe)
        globe->detailTileTextureName(globeTileX(position), globeTileZ(position), detailTileX(position) & 63,
                                     detailTileZ(position) & 63, name);
    const char* text = name.text();
    const char* last = text;
    // Keeps what follows the last separator of either kind, so "a\b/grass.bmp" becomes
    // "grass.bmp"; a name without separators stays whole.
    for (const char* p = text; *p; ++p)
        if (*p == '\\' || *p == '/') last = p + 1;
    return StringSB(last);
}

void setField(const char* id, const StringSB& text) { editorWindows->setLocationField(makeTag(id), text.text()); }
void setField(const char* id, const char* text) { editorWindows->setLocationField(makeTag(id), text); }

// The six fields of a place: latitude, longitude, ground elevation, texture, globe tile and
// detail tile.
void setPlaceFields(const char* const ids[6], const SPosition& position) {
    setField(ids[0], trimmedLatitude(position));
    setField(ids[1], trimmedLongitude(position));
    StringSB elevation;
    elevation += groundAt(position);
    setField(ids[2], elevation);
    setField(ids[3], tileTextureName(position));
    setField(ids[4], pairText(globeTileX(position), globeTileZ(position)));
    setField(ids[5], pairText(detailTileX(position) & 63, detailTileZ(position) & 63));
}

// The ground point under the mouse along the hover ray; the zero position when none.
SPosition mouseGroundPoint() {
    SPosition none;
    if (!situation || !situation->isMouseOverWorldView()) return none;
    float point[3];
    CMini3D::screenToWorld(static_cast<float>(situation->mouseX), static_cast<float>(situation->mouseY), point);
    SVector eye;
    CMini3D::getEyePosition(eye);
    // The mouse point minus the eye gives the viewing direction; only the direction matters, as
    // the length is replaced below.
    SVector ray{point[0] - eye.x, point[1] - eye.y, point[2] - eye.z};
    // Written as a negated test so that a NaN length is rejected along with zero.
    if (!(ray.length() > 0.0)) return none;
    ray.setLength(kSceneryHoverRay);
    const SPosition from = SViewPoint::eye;
    const SPosition to = addVector(from, ray);
    SSegmentHit hit;
    clearSegmentHit(hit);
    if (!situation->intersectSegment(from, to, 1, hit, nullptr, 0) || !hit.hasHit) return none;
    // A side effect the circle depends on: each hit moves its edge to the mouse. When the ray
    // misses, the last edge stays.
    gCircleEdge = hit.position;
    return hit.position;
}

void updateCircleSelection() {
    // Releasing the button ends the drawing but keeps the gathered objects, which go on blinking
    // until something releases them.
    if (!leftButtonDown()) {
        gCircleSelecting = 0;
        return;
    }
    const double radius = static_cast<float>(greatCircleDistance(gCircleCentre, gCircleEdge));
    SPosition previous;
    // Steps of 15 degrees give 25 points and 24 lines. The first point only starts the chain, and
    // the one at 360 closes the ring.
    for (int bearing = 0; bearing <= 360; bearing += 15) {
        SPosition point;
        point.setFromPolar(gCircleCentre, SPolar{radius, 0.0, bearing * (M_PI / 180.0)});
        if (bearing > 0) drawWorldLine(previous, point, 0x00FF00);
        previous = point;
    }
    // The list is rebuilt at each pass, so objects that a shrinking circle leaves behind are
    // visible again and no longer blink.
    releaseGathered();
    if (!situation) return;
    forEachWorldObject([&](CWorldObject* object) {
        // The isModelObject test comes first because the static_cast below relies on it.
        if (object->isModelObject() && object->testGestalt(gestalt::scenery) &&
            greatCircleDistance(gCircleCentre, object->position()) <= radius)
            gSelection.append(static_cast<CModelObject*>(object));
    });
}

}  // namespace

// The windows object is borrowed, not owned, so it has to outlive its use here or be replaced by
// passing null.
void setSceneryEditorWindows(CSceneryEditorWindows* windows) {
    editorWindows = windows ? windows : &defaultEditorWindows;
}

CSceneryEditorWindows& sceneryEditorWindows() { return *editorWindows; }

CEditObject* getEditedObject() { return gEditObject; }

// Removes each pointer this code holds to the object. For the marker it also shuts the editor's
// display down, without the steps of stopSceneryEditor that need a live marker.
void sceneryObjectDestroyed(CWorldObject* object) {
    if (!object) return;
    if (object->isModelObject()) gSelection.remove(static_cast<CModelObject*>(object));
    if (object == gSelectedObject) {
        // The selection is cleared before the sync, so the property windows are not filled from
        // the object that is going away.
        gSelectedObject = nullptr;
        gEditOffset = SVector();
        gDraggingSelected = 0;
        syncSceneryPropertyWindows();
    }
    if (object == gSavedCurrentObject) gSavedCurrentObject = nullptr;
    if (object == gSavedUserObject) gSavedUserObject = nullptr;
    // The rest concerns the marker alone.
    if (object != gEditObject) return;
    gEditObject = nullptr;
    // Once the editor has stopped, the detail level has already been restored and must not be set
    // again from the saved value.
    if (!sceneryEditorShown) return;
    editorWindows->deleteEditorWindows();
    setSceneryDetailLevel(gSavedDetailLevel);
    sceneryEditorShown = 0;
    gCircleSelecting = 0;
    releaseGathered();
}

void syncSceneryPropertyWindows() { editorWindows->syncPropertyWindows(gSelectedObject); }

void clearSceneryEditorSelection() {
    releaseGathered();
    gCircleSelecting = 0;
}

// Makes an object the selection without touching its position or the offset; callers set
// gEditOffset afterwards. Null is accepted and simply leaves nothing selected.
void selectForEditing(CWorldObject* object) {
    clearSceneryEditorSelection();
    // Set before the sync, because a property window created there reads this global.
    gSelectedObject = object;
    syncSceneryPropertyWindows();
    if (gEditObject && object) {
        // The marker follows the ground exactly when the selected object does.
        if (object->testGestalt(gestalt::noGroundFollow))
            gEditObject->setGestalt(gestalt::noGroundFollow);
        else
            gEditObject->clearGestalt(gestalt::noGroundFollow);
    }
    if (auto* vehicle = dynamic_cast<CWheeledVehicle*>(object); vehicle && vehicle->blackBoxRecorder())
        gShowVehicleTrack = 1;
}

void deselectSceneryObject() {
    if (gSelectedObject) {
        // Settles the object before letting go: it is put on the ground, shown in case blinking
        // had hidden it, and held by the marker, as startSceneryEditor does for the whole
        // situation.
        gSelectedObject->followGround();
        gSelectedObject->setGestalt(gestalt::visible);
        gSelectedObject->setHolder(gEditObject);
        editorWindows->deletePathRecorderWindow();
        gCircleSelecting = 0;
        releaseGathered();
        gSelectedObject = nullptr;
        syncSceneryPropertyWindows();
        gEditOffset = SVector();
        gDraggingSelected = 0;
        if (gEditObject) {
            // Levels the marker but keeps its y angle, so the heading survives the end of the
            // selection while a tilt copied from the object does not.
            SVector angles = gEditObject->getAngularPosition();
            angles.x = 0.0;
            angles.z = 0.0;
            gEditObject->setAngularPosition(angles);
            gEditObject->clearGestalt(gestalt::noGroundFollow);
        }
    }
    // Stands outside the test so that gathered objects are released even when no single object was
    // selected.
    releaseGathered();
}

void releaseSceneryEditor() {
    // Stopping comes before the delete because it still uses the marker, as the holder for the
    // deselected object and as the object to remove.
    if (situation && situation->isSceneryEditorActive()) stopSceneryEditor();
    delete gEditObject;
    gEditObject = nullptr;
    setEditObjectReleaseHandler(nullptr);
}

void startSceneryEditor() {
    if (!situation) return;
    situation->setSceneryEditorActive(true);
    sceneryEditorShown = 1;
    // The marker is made first so that it can stand as the holder of the world.
    if (!gEditObject) {
        // Installed before the marker exists, so its release is routed to sceneryObjectDestroyed
        // from the beginning.
        setEditObjectReleaseHandler([](CEditObject* marker) { sceneryObjectDestroyed(marker); });
        gEditObject = new CEditObject;
        gEditObject->Prepare();
        gEditObject->setStateBits(CWorldObject::kStatePrepared);
    }
    situation->setHolderOfAll(gEditObject);
    // The marker joins the situation only further down, so the call above cannot be relied on to
    // reach it and it is made its own holder here.
    gEditObject->setHolder(gEditObject);
    editorWindows->openLocationWindow();
    editorWindows->openActionWindow();
    // The marker starts where the user is. This must come before makeCurrent below, after which
    // the current object is meant to be the marker itself.
    if (CWorldObject* user = userObject()) gEditObject->setPosition(user->position());
    SPosition place = gEditObject->position();
    place.altitude = groundAt(place);
    gEditObject->setPosition(place);
    gEditOffset = SVector();
    gDraggingSelected = 0;
    // Saved before the level is raised to 5; the other order would make 5 the level restored at
    // the end.
    gSavedDetailLevel = sceneryDetailLevel;
    setSceneryDetailLevel(5);
    // Both are saved before the marker becomes current, or stopping would hand control back to the
    // marker.
    gSavedCurrentObject = gCurrentObject;
    gSavedUserObject = gCameraObject;
    gCircleSelecting = 0;
    releaseGathered();
    gSelectedObject = nullptr;
    syncSceneryPropertyWindows();
    // Made while the editor runs, the marker may become the current object.
    gEditObject->setGestalt(gestalt::selectable);
    situation->addObject(gEditObject);
    gEditObject->makeCurrent(1, 1);
    gEditObject->updateCameraTarget();
}

void stopSceneryEditor() {
    if (!situation) return;
    // First, while the marker is still in place, since deselecting gives the object back to it and
    // levels it.
    deselectSceneryObject();
    editorWindows->deleteEditorWindows();
    // A saved object that was destroyed meanwhile has been nulled, the cast then gives null, and
    // the step is skipped.
    if (auto* current = dynamic_cast<CModelObject*>(gSavedCurrentObject)) current->makeCurrent(1, 1);
    if (gSavedUserObject) {
        gCameraObject = gSavedUserObject;
        gFocusObject = gSavedUserObject;
        if (auto* user = dynamic_cast<CModelObject*>(gSavedUserObject)) user->updateCameraTarget();
    }
    setSceneryDetailLevel(gSavedDetailLevel);
    situation->setSceneryEditorActive(false);
    sceneryEditorShown = 0;
    // Removed only after the old objects are current again. gEditObject is not cleared here, so
    // the pointer can serve the next start.
    situation->removeObject(gEditObject, 0);
    situation->setHolderOfAll(nullptr);
}

void selectSceneryObject(CWorldObject* object) {
    if (!object) return;
    CWorldObject* user = userObject();
    // A click on the object already selected begins a drag. The offset is refreshed first, so the
    // object does not jump at the next update.
    if (object == gSelectedObject) {
        selectForEditing(object);
        if (user) gEditOffset = subtractPosition(object->position(), user->position());
        gDraggingSelected = 1;
        return;
    }
    // Runs before the flag test, so clicking an object that cannot be edited still drops the
    // earlier selection.
    deselectSceneryObject();
    if (!object->testGestalt(gestalt::scenery | gestalt::editor1)) return;
    // With shift the user goes to the object and the offset is zero; without it the user stays put
    // and the offset holds the distance between them.
    if (shiftHeld()) {
        if (user) {
            user->setPosition(object->position());
            copyOrientation(user, object);
        }
        selectForEditing(object);
        gEditOffset = SVector();
    } else {
        selectForEditing(object);
        if (user) {
            // The user takes the object's angles because each update copies them the other way;
            // without this the object would turn to the marker's old heading as soon as it is
            // selected.
            copyOrientation(user, object);
            gEditOffset = subtractPosition(object->position(), user->position());
        }
    }
    gDraggingSelected = 0;
}

void showSceneryObjectProperties(CWorldObject* object) {
    if (!object || object != gSelectedObject || !object->testGestalt(gestalt::scenery)) return;
    editorWindows->showProperties(object);
}

void clickSceneryGround(const SPosition& position) {
    if (shiftHeld() && gEditObject) {
        gEditObject->setPosition(position);
        gEditObject->followGround();
        // With a zero offset a selected object follows the marker to the clicked spot at the next
        // update.
        gEditOffset = SVector();
        gDraggingSelected = 0;
        return;
    }
    if (!gSelectedObject || !controlHeld()) {
        if (gPathPlotterOpen) {
            if (editorWindows->plotterAdding()) {
                editorWindows->plotterAddPoint(position);
                return;
            }
            // A click that hits no path point leaves the selection as it is; a hit drops the
            // selection and starts dragging that point.
            const int index = editorWindows->plotterFindPoint(position);
            if (index < 0) return;
            deselectSceneryObject();
            editorWindows->plotterSetCurrent(index);
            gDraggingPathPoint = 1;
        } else if (gSelectedObject) {
            deselectSceneryObject();
        } else {
            // Nothing is selected here, but the call still releases objects gathered by an earlier
            // circle.
            deselectSceneryObject();
            gCircleSelecting = 1;
            gCircleCentre = position;
            // Edge and centre start equal, so the radius is 0 until mouseGroundPoint moves the
            // edge.
            gCircleEdge = position;
        }
        return;
    }
    // Ctrl-click with a selection: a copy of it at the click point.
    if (dynamic_cast<CSimulatedObject*>(gSelectedObject)) return;
    CWorldObject* copy = gSelectedObject->clone();
    auto* model = dynamic_cast<CModelObject*>(copy);
    // A clone of any other kind is not added to the situation, so it is deleted here; deleting a
    // null clone does nothing.
    if (!model) {
        delete copy;
        return;
    }
    model->Prepare();
    model->setStateBits(CWorldObject::kStatePrepared);
    if (situation) situation->addObject(model);
    // Comes after the clone, which needs gSelectedObject, and puts the original back on show
    // before the copy takes over.
    deselectSceneryObject();
    // updateSceneryEditor moves and blinks only an object that has a holder, so the copy needs
    // one.
    model->setHolder(gEditObject);
    model->setPosition(position);
    selectForEditing(model);
    if (CWorldObject* user = userObject()) {
        copyOrientation(user, model);
        gEditOffset = subtractPosition(model->position(), user->position());
    }
    gDraggingSelected = 0;
}

void updateSceneryEditor() {
    if (!situation) return;
    CWorldObject* user = userObject();
    // The marker's altitude is corrected first, since the selected object's position is worked out
    // from it further down.
    if (gEditObject && gSelectedObject && !gSelectedObject->testGestalt(gestalt::noGroundFollow)) {
        SPosition place = gEditObject->position();
        place.altitude = groundAt(place);
        gEditObject->setPosition(place);
    }
    if (CWorldObject* selected = gSelectedObject) {
        // When the selected object is itself current, adding an offset to its own position makes
        // no sense, so it is just grounded and blinked.
        if (selected == gCurrentObject) {
            if (!selected->testGestalt(gestalt::noGroundFollow)) selected->followGround();
            if (selected->getHolder()) toggleBlink(selected);
        } else if (selected->getHolder()) {
            if (gDraggingSelected && leftButtonDown()) {
                SPosition ground;
                if (situation->pickGroundPoint(situation->mouseX, situation->mouseY, ground)) {
                    selected->setPosition(ground);
                    selected->followGround();
                    // The new offset makes the later addVector land on the picked point again;
                    // with the old one the object would spring back in the same pass.
                    if (user) gEditOffset = subtractPosition(ground, user->position());
                }
            } else if (!leftButtonDown()) {
                gDraggingSelected = 0;
            }
            toggleBlink(selected);
            if (user) {
                selected->setPosition(addVector(user->position(), gEditOffset));
                copyOrientation(selected, user);
            }
            selected->followGround();
        }
    }
    for (std::uint32_t i = 1; i <= gSelection.count(); ++i)
        if (CModelObject* object = gSelection.at(i)) toggleBlink(object);
    // The drag ends when the button is up or the plotter has closed. A pick that misses the ground
    // leaves the point where it was.
    if (gDraggingPathPoint) {
        if (leftButtonDown() && gPathPlotterOpen) {
            SPosition ground;
            if (situation->pickGroundPoint(situation->mouseX, situation->mouseY, ground))
                editorWindows->plotterMoveCurrent(ground);
        } else {
            gDraggingPathPoint = 0;
        }
    }
    // The argument is evaluated even when the location window is closed, and the selection circle
    // needs that because it moves gCircleEdge.
    updateSceneryLocationWindow(mouseGroundPoint());
    editorWindows->refreshActionWindow();
}

void updateSceneryLocationWindow(const SPosition& mouse) {
    if (!editorWindows->locationWindowOpen()) return;
    static const char* const kUserFields[6] = {"lati", "long", "elev", "text", "gtxz", "tlxz"};
    static const char* const kMouseFields[6] = {"mlat", "mlon", "mele", "mtex", "mgxz", "mtxz"};
    if (const CWorldObject* user = userObject()) {
        StringSB altitude;
        altitude += user->position().altitude;
        setField("alti", altitude);
        setPlaceFields(kUserFields, user->position());
    }
    // The zero position is how mouseGroundPoint reports no hit; the mouse fields then show "N/A",
    // and the elevation "0.0".
    if (mouse.latitude != 0.0 && static_cast<double>(mouse.longitude) != 0.0) {
        setPlaceFields(kMouseFields, mouse);
    } else {
        for (const char* id : kMouseFields) setField(id, std::string_view(id) == "mele" ? "0.0" : "N/A");
    }
    std::int32_t all = 0, nearby = 0;
    CWorldObject* user = userObject();
    forEachWorldObject([&](CWorldObject* object) {
        if (!object->isModelObject()) return;
        ++all;
        if (!user) return;
        const SVector offset = subtractPosition(object->position(), user->position());
        // The area is a square on x and z and ignores height: an object 12000 ft off along both
        // axes counts, though it is about 16970 ft away.
        if (std::fabs(offset.x) <= kNearbyBox && std::fabs(offset.z) <= kNearbyBox) ++nearby;
    });
    StringSB count("<<1>>");
    count.fillInt(all);
    setField("nobj", count);
    StringSB close("<<1>>");
    close.fillInt(nearby);
    setField("nob2", close);
}

void drawSceneryEditorPass() {
    if (gShowEditMarker && gCurrentObject) drawWorldMarker(gCurrentObject->position(), 25.0f, 4, 0);
    drawSceneryEditorOverlay();
}

void drawSceneryEditorOverlay() {
    if (gShowVehicleTrack) {
        auto* vehicle = dynamic_cast<CVehicle*>(gSelectedObject);
        if (CBlackBoxRecorder* recorder = vehicle ? vehicle->blackBoxRecorder() : nullptr) {
            const int count = recorder->packetCount();
            // Each pair of neighbouring packets gives one line, so 0 or 1 packets draw nothing and
            // 5 draw 4 lines.
            for (int i = 0; i + 1 < count; ++i) {
                // a and b keep the packets alive while the raw pointers taken from them below are
                // in use.
                auto a = recorder->packetByIndex(i);
                auto b = recorder->packetByIndex(i + 1);
                auto* from = dynamic_cast<CBlackBoxBasicEntry*>(a.get());
                auto* to = dynamic_cast<CBlackBoxBasicEntry*>(b.get());
                // A pair in which either packet is of another type is skipped, which leaves a gap
                // in the track.
                if (from && to) drawWorldLine(from->position, to->position, 0xFFFFFF);
            }
        }
    }
    if (gPathPlotterOpen) editorWindows->plotterDrawPath();
    // Gathering happens here, in the drawing pass, so the circle and the list of objects inside it
    // come from the same centre and edge.
    if (gCircleSelecting) updateCircleSelection();
}
