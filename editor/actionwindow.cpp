/*
 * Builds the scenery editor's control panel and plugs the editor's windows into the editor core.
 * Button and menu notices arrive in eventNotice, which deals with the slew buttons itself and
 * passes other tags to handleButton or handleMenu. Those act on the marker (gEditObject), the
 * selected object, the gathered selection or the camera, or raise one of the other windows. Open
 * windows are tracked through one global pointer each, where null means closed. CEditorWindowSet
 * gives the editor core the same windows behind an interface, so it must be installed before the
 * editor can open them and removed afterwards.
 */
#include "editor/actionwindow.h"

#include <vector>

#include "core/models/exteriorcamera.h"
#include "core/sim/airportbeacon.h"
#include "core/sim/editobject.h"
#include "core/sim/situation.h"
#include "core/sim/windsock.h"
#include "core/input/keys.h"
#include "core/terrain/sceneryfile.h"
#include "editor/createscenery.h"
#include "editor/gotowindows.h"
#include "editor/infowindows.h"
#include "editor/pathwindows.h"
#include "editor/placemodel.h"
#include "editor/placevehicle.h"
#include "editor/propertywindows.h"
#include "editor/sceneryeditor.h"
#include "editor/substitution.h"
#include "editor/templates.h"
#include "support/tag.h"
#include "shape/dbeditor.h"
#include "ui/toolkit/dialogs.h"
#include "ui/toolkit/notices.h"

// Set by the window's constructor and cleared by its destructor, so a non-null value means a live
// window.
CSEActionWindow* gSEActionWindow = nullptr;
// Stays 1 after the button is let go until the next event reaches the window, because only
// eventNotice clears it.
std::int32_t gButtonSlewing = 0;

namespace {

constexpr float kSlewRepeatPeriod = 0.01f;

// Gives null when the parent is null, the tag is not found or the component is not a button.
// Callers keep the null and test it at each use, so a layout without some button still works.
CZylButton* buttonIn(CComponent* parent, const char* id) {
    return parent ? dynamic_cast<CZylButton*>(parent->findById(makeTag(id))) : nullptr;
}

void enableButton(CZylButton* button, bool flag) {
    if (button) button->setEnabled(flag);
}

// The open window comes to the front; otherwise a new one is made (and stored by it).
template <typename Window>
void raiseOrOpen(Window*& open) {
    // The global is the only test for an open window. A window whose destructor left it set would
    // be raised after it was gone, and no new one could ever be opened.
    if (open) {
        if (desktop) desktop->bringToFront(open);
        return;
    }
    open = new Window;
}

using MarkerOperation = void (CModelObject::*)();

// Runs one slewing method on the marker, and does nothing while there is no edit object. This lets
// the event code fire slews without checking first.
void markerDo(MarkerOperation operation) {
    if (gEditObject) (gEditObject->*operation)();
}

// Puts a newly made object into the world at the current object's place and makes it the
// selection. The old selection is dropped before the new object is set up, and the object joins
// the situation only once it is prepared, placed and held by the marker.
void placeEditorObject(CModelObject* object) {
    deselectSceneryObject();
    object->setGestalt(gestalt::scenery);
    object->Prepare();
    object->setStateBits(CWorldObject::kStatePrepared);
    // The position is set before followGround is called, so that call already finds the object at
    // its final spot. Without a current object it keeps the position it was built with.
    if (gCurrentObject) object->setPosition(gCurrentObject->position());
    object->followGround();
    object->setHolder(gEditObject);
    // The gathered objects show again and the marker takes the object's ground following.
    selectForEditing(object);
    if (situation) situation->addObject(object);
}

void showProperties() {
    if (!gSelectedObject) return;
    showScenerySelectedProperties(gSelectedObject);
}

// Deletes the one selected object if there is one, otherwise the gathered ones. With one selected
// and two gathered, a press removes just the selected object, and the gathered ones need a second
// press.
void deleteSelection() {
    // The pointer is kept in a local because deselecting comes first and the global can no longer
    // be relied on to name the object.
    if (CWorldObject* selected = gSelectedObject) {
        deselectSceneryObject();
        if (situation) situation->removeObject(selected, 1);
        return;
    }
    if (gSelection.count() == 0) return;
    // Copied first: removing an object takes it out of the selection.
    std::vector<CModelObject*> members;
    // The selection counts from 1, so the loop runs up to and including count().
    for (std::uint32_t i = 1; i <= gSelection.count(); ++i)
        if (CModelObject* member = gSelection.at(i)) members.push_back(member);
    for (CModelObject* member : members)
        if (situation) situation->removeObject(member, 1);
    // Runs after the removals so that the selection ends empty even if no situation took the
    // objects out of it.
    clearSceneryEditorSelection();
}

void saveScenery() {
    // The blink's hidden frames are not the objects' own state: they are written shown, or a
    // later run would load them hidden.
    if (gSelectedObject) gSelectedObject->setGestalt(gestalt::visible);
    for (std::uint32_t i = 1; i <= gSelection.count(); ++i)
        if (CModelObject* member = gSelection.at(i)) member->setGestalt(gestalt::visible);
    // A file that could not be written keeps its old contents: the user must not be told
    // the changes are safe.
    const bool saved = !currentSceneryManager || currentSceneryManager->saveEditedScenery();
    // With no scenery manager there is nothing to write, and that counts as saved. The alert is
    // not kept here: it lives among the desktop's children.
    new CAlert(saved ? "Scenery changes saved." : "Scenery changes could not be saved.", 0, false);
}

// Finds the camera the view uses now, or null when the current object is not a model or its camera
// is not an exterior one. The camera buttons then do nothing.
CExteriorCam* exteriorCamera() {
    auto* current = dynamic_cast<CModelObject*>(gCurrentObject);
    return current ? dynamic_cast<CExteriorCam*>(current->currentCamera()) : nullptr;
}

void moveCamera(void (CExteriorCam::*move)()) {
    if (CExteriorCam* camera = exteriorCamera()) (camera->*move)();
}

// Without a key manager Ctrl counts as not held, so the rotate buttons turn continuously.
bool actionControlHeld() { return keyManager && keyManager->isControlDown(); }

}  // namespace

// The property, rotate and trash buttons are looked up inside the "edit" group, but the slew
// buttons in the whole window. If "edit" is missing, the first four stay null and refresh passes
// over them.
CSEActionWindow::CSEActionWindow() : CZylWindow("editactn.win") {
    gSEActionWindow = this;
    CComponent* edit = findById(makeTag("edit"));
    propButton = buttonIn(edit, "prop");
    rotateLeftButton = buttonIn(edit, "rotl");
    rotateRightButton = buttonIn(edit, "rotr");
    trashButton = buttonIn(edit, "trsh");
    // The order up, down, left, right must match kSlewIds and kSlews in eventNotice, since all
    // three are paired by index.
    const char* const slewIds[4] = {"slup", "sldn", "sllt", "slrt"};
    for (int i = 0; i < 4; ++i) {
        slewButtons[i] = buttonIn(this, slewIds[i]);
        // Repeating makes a held button send its action again and again, and each action moves the
        // marker one step.
        if (slewButtons[i]) slewButtons[i]->setRepeat(kSlewRepeatPeriod, true);
    }
}

CSEActionWindow::~CSEActionWindow() {
    // The check keeps an older window from clearing the pointer when a newer one has already taken
    // it over.
    if (gSEActionWindow == this) gSEActionWindow = nullptr;
}

void CSEActionWindow::refresh() {
    const bool selected = gSelectedObject != nullptr;
    enableButton(propButton, selected);
    enableButton(rotateLeftButton, selected);
    enableButton(rotateRightButton, selected);
    // Trash also works on gathered objects, while properties and rotation need a single selected
    // one.
    enableButton(trashButton, selected || gSelection.count() > 0);
}

// Slewing has no release notice of its own, so the held state is read from the buttons on each
// event. The first event that finds none of them pressed stops the marker.
int CSEActionWindow::eventNotice(CComponent* source, std::uint32_t event, std::intptr_t data) {
    bool slewHeld = false;
    // All four buttons must exist before their state is read. If one is missing, slewHeld stays
    // false and the next event that is not a slew action ends the slew.
    if (slewButtons[0] && slewButtons[1] && slewButtons[2] && slewButtons[3]) {
        for (CZylButton* button : slewButtons)
            if (button->pressed) slewHeld = true;
        if (slewHeld) gButtonSlewing = 1;
    }
    // The base class sees the event before the panel acts on it, while the window is certain to
    // exist still.
    CZylWindow::eventNotice(source, event, data);
    if (!source || source == this) return 1;
    const std::uint32_t id = source->id;
    if (event == kNoticeAction) {
        static const std::uint32_t kSlewIds[4] = {makeTag("slup"), makeTag("sldn"), makeTag("sllt"), makeTag("slrt")};
        static const MarkerOperation kSlews[4] = {&CModelObject::slewForward, &CModelObject::slewBackward,
                                                  &CModelObject::slewLeft, &CModelObject::slewRight};
        for (int i = 0; i < 4; ++i) {
            if (id != kSlewIds[i]) continue;
            markerDo(kSlews[i]);
            // The direction is set first and one step is taken at once, so even a short click
            // moves the marker.
            markerDo(&CModelObject::stepSlew);
            gButtonSlewing = 1;
            // Returning here leaves out the step further down. Otherwise one action from a held
            // button would move the marker twice.
            return 1;
        }
    }
    // Leaving the editor deletes this window: nothing below touches it.
    if (event == kNoticeAction)
        handleButton(id);
    else if (event == kNoticeSelect)
        handleMenu(id, static_cast<std::uint32_t>(data));
    // Uses only the global flag, the marker and the local slewHeld, which was read at the top for
    // this reason: after "exit" the button members are gone. If the marker is gone too, markerDo
    // does nothing and the flag is still cleared.
    if (gButtonSlewing) {
        if (slewHeld) {
            markerDo(&CModelObject::stepSlew);
        } else {
            markerDo(&CModelObject::slewStop);
            gButtonSlewing = 0;
        }
    }
    return 1;
}

void CSEActionWindow::handleButton(std::uint32_t id) {
    switch (id) {
        case makeTag("rotl"):
        case makeTag("rotr"): {
            const bool left = id == makeTag("rotl");
            CZylButton* button = left ? rotateLeftButton : rotateRightButton;
            // With Ctrl each press is one 45 degree step, so two presses turn the marker 90
            // degrees. Repeat is switched off, or holding the button would pile up further steps.
            // The plain press switches it on again, because the setting stays on the button
            // between presses.
            if (actionControlHeld()) {
                if (button) button->setRepeat(false);
                markerDo(left ? &CModelObject::slewRotateLeft45 : &CModelObject::slewRotateRight45);
            } else {
                if (button) button->setRepeat(true);
                markerDo(left ? &CModelObject::slewRotateLeft : &CModelObject::slewRotateRight);
            }
            break;
        }
        case makeTag("becn"): placeEditorObject(new CAirportBeacon); break;
        case makeTag("sock"): placeEditorObject(new CWindsock); break;
        case makeTag("bldg"): raiseOrOpen(gSEPlaceModelWindow); break;
        case makeTag("vehi"): raiseOrOpen(gSEPlaceVehicleWindow); break;
        case makeTag("towr"): raiseOrOpen(gSEPlaceTowerWindow); break;
        case makeTag("prop"): showProperties(); break;
        case makeTag("trsh"): deleteSelection(); break;
        case makeTag("save"): saveScenery(); break;
        case makeTag("lite"): deselectSceneryObject(); break;
        // Ends with this window deleted through deleteEditorWindows, so nothing after this call
        // may use a member.
        case makeTag("exit"): stopSceneryEditor(); break;
        case makeTag("left"): moveCamera(&CExteriorCam::panLeft); break;
        case makeTag("rght"): moveCamera(&CExteriorCam::panRight); break;
        case makeTag("up__"): moveCamera(&CExteriorCam::panUp); break;
        case makeTag("down"): moveCamera(&CExteriorCam::panDown); break;
        case makeTag("zin_"): moveCamera(&CExteriorCam::zoomIn); break;
        case makeTag("zout"): moveCamera(&CExteriorCam::zoomOut); break;
        default: break;
    }
}

// Item tags have meaning only within their menu, so the menu is matched first. Unknown menus and
// items are ignored. "save", "exit" and "prop" run the same functions as the buttons with those
// tags.
void CSEActionWindow::handleMenu(std::uint32_t menu, std::uint32_t item) {
    if (menu == makeTag("file")) {
        if (item == makeTag("save")) saveScenery();
        else if (item == makeTag("exit")) stopSceneryEditor();
    } else if (menu == makeTag("edit")) {
        if (item == makeTag("dele")) deleteSelection();
        else if (item == makeTag("prop")) showProperties();
        else if (item == makeTag("dtpl")) raiseOrOpen(gSEDefineTemplateWindow);
        else if (item == makeTag("ptpl")) raiseOrOpen(gSEPlaceTemplateWindow);
    } else if (menu == makeTag("tool")) {
        if (item == makeTag("mprt")) raiseOrOpen(gCreateSceneryWindow);
        else if (item == makeTag("data")) CDatabaseEditor::run();
    } else if (menu == makeTag("wind")) {
        switch (item) {
            case makeTag("goto"): raiseOrOpen(gSEGotoLocationWindow); break;
            case makeTag("gtoa"): raiseOrOpen(gSEGotoAirportWindow); break;
            case makeTag("loca"): openSceneryLocationWindow(); break;
            case makeTag("tile"): openSceneryTileInfoWindow(); break;
            case makeTag("stil"): openScenerySubtileInfoWindow(); break;
            case makeTag("subs"): raiseOrOpen(gSESubstituteBldgWindow); break;
            case makeTag("path"): openSceneryPathRecorderWindow(); break;
            case makeTag("plot"): openSceneryPathPlotterWindow(); break;
            default: break;
        }
    }
}

void openSceneryLocationWindow() { raiseOrOpen(gSELocationWindow); }
void openSceneryTileInfoWindow() { raiseOrOpen(gSETileInfoWindow); }
void openScenerySubtileInfoWindow() { raiseOrOpen(gSESubtileInfoWindow); }

// ---- the editor's window seam ----

namespace {

// The editor core reaches the windows only through this class. Each call copes with a closed
// window, so the core need not know which ones are open.
class CEditorWindowSet : public CSceneryEditorWindows {
public:
    void openLocationWindow() override { openSceneryLocationWindow(); }
    void openActionWindow() override { raiseOrOpen(gSEActionWindow); }
    // Deleting a null pointer does nothing, so closed windows need no test. The action window may
    // be deleted here while its own eventNotice is still running, as happens on "exit".
    void deleteEditorWindows() override {
        delete gSELocationWindow;
        delete gSEActionWindow;
        delete gSETileInfoWindow;
        delete gSESubtileInfoWindow;
        delete gSEPlaceModelWindow;
        delete gSEGotoLocationWindow;
        delete gSEGotoAirportWindow;
        deleteSceneryPathWindows();
        deleteSceneryPropertyWindows();
        delete gSESubstituteBldgWindow;
        // These place objects held by the edit object, or read the editor's selection: left
        // open they would act on an editor that is no longer running.
        delete gSEPlaceVehicleWindow;
        delete gSEPlaceTowerWindow;
        delete gSEDefineTemplateWindow;
        delete gSEPlaceTemplateWindow;
    }
    void refreshActionWindow() override {
        if (gSEActionWindow) gSEActionWindow->refresh();
    }
    void syncPropertyWindows(CWorldObject* selected) override { syncSceneryPropertyWindowsFor(selected); }
    void showProperties(CWorldObject* object) override { showScenerySelectedProperties(object); }
    void deletePathRecorderWindow() override { delete gSEPathRecorderWindow; }
    bool plotterAdding() override { return gSEPathPlotterWindow && gSEPathPlotterWindow->adding; }
    void plotterAddPoint(const SPosition& position) override {
        if (gSEPathPlotterWindow) gSEPathPlotterWindow->addPointAt(position);
    }
    int plotterFindPoint(const SPosition& position) override {
        // With the plotter closed the answer is -1, which stands for no point found.
        return gSEPathPlotterWindow ? gSEPathPlotterWindow->findPointNear(position) : -1;
    }
    void plotterSetCurrent(int index) override {
        if (!gSEPathPlotterWindow) return;
        gSEPathPlotterWindow->current = index;
        // The fields are refreshed after the index changes, so they show the newly chosen point.
        gSEPathPlotterWindow->refreshFields();
    }
    void plotterMoveCurrent(const SPosition& position) override {
        if (gSEPathPlotterWindow) gSEPathPlotterWindow->moveCurrentPoint(position);
    }
    void plotterDrawPath() override {
        if (gSEPathPlotterWindow) gSEPathPlotterWindow->drawPath();
    }
    bool locationWindowOpen() override { return gSELocationWindow != nullptr; }
    void setLocationField(std::uint32_t id, const char* text) override {
        if (gSELocationWindow) gSELocationWindow->setChildText(id, text);
    }
};

// One object for the whole run: the core keeps a pointer to it, so it must outlive every editor
// session.
CEditorWindowSet editorWindowSet;

}  // namespace

void installSceneryEditorWindows() { setSceneryEditorWindows(&editorWindowSet); }
void removeSceneryEditorWindows() { setSceneryEditorWindows(nullptr); }
