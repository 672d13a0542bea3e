/*
 * Lets the user edit a CPath by clicking points and drive a vehicle's black box recorder, through
 * two windows that register themselves in globals when built. Notices from child controls arrive
 * in eventNotice, which sorts them by event and four-letter tag and calls the handler. The
 * plotter's fields are a form: refreshFields fills them from the current point, and addPointAt
 * reads them for a new one, so typing in them does not change a point already placed. The recorder
 * window switches the vehicle between being held by the edit object and running free, in step with
 * the recorder's state. File names come through a replaceable prompt object that both windows
 * share.
 */
#include "editor/pathwindows.h"

#include <cstdio>
#include <cstdlib>

#include "core/base/stream.h"
#include "core/sim/editobject.h"
#include "core/sim/recorder.h"
#include "core/sim/scriptedpath.h"
#include "core/sim/vehicle.h"
#include "editor/sceneryeditor.h"
#include "shape/filepicker.h"
#include "shape/inputstring.h"
#include "support/filelookup.h"
#include "support/tag.h"
#include "ui/toolkit/notices.h"
#include "ui/toolkit/pbgbuttons.h"

CSEPathPlotterWindow* gSEPathPlotterWindow = nullptr;
CSEPathRecorderWindow* gSEPathRecorderWindow = nullptr;

namespace {

constexpr const char* kPathFolder = "path";
// Compared with a strict less-than, so a point exactly 20 ft away is not a hit.
constexpr double kPlotterPointReach = 20.0;  // ft
constexpr int kPathNameSize = 260;
constexpr std::int32_t kPathRecorderBytes = 100000;

CPathFilePrompts toolkitPathPrompts;
// Points at the static default until setPathFilePrompts swaps it. It is not null at any time, so
// callers use it unchecked.
CPathFilePrompts* pathPrompts = &toolkitPathPrompts;

// The result may be null when the window has no such control. The helpers below accept null, so
// callers need no checks of their own.
CComponent* plotterChild(CComponent& window, const char* id) { return window.findById(makeTag(id)); }

void putFieldText(CComponent* field, const char* text) {
    if (field) field->setText(text ? text : "");
}

// A missing field and a null answer from getText both read as an empty string, and through
// fieldNumberOf as 0.
StringSB fieldTextOf(const CComponent* field) {
    char text[CInputString::kCapacity] = {};
    const char* got = field ? field->getText(text, sizeof text) : nullptr;
    return StringSB(got ? got : "");
}

// Text that is no number reads as 0.
float fieldNumberOf(const CComponent* field) { return static_cast<float>(std::atof(fieldTextOf(field).text())); }

// Two decimals, so 12 shows as "12.00". A point added from a refreshed form takes the number as
// rounded here.
void putFieldNumber(CComponent* field, float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(value));
    putFieldText(field, text);
}

bool controlIsOn(const CComponent* control) { return control && control->getValue() != 0; }

void setControlOn(CComponent* control, bool on) {
    if (control) control->setValue(on ? 1 : 0);
}

// Radio buttons of one group switch each other off already; this covers buttons without one.
void turnControlOff(CComponent* control) {
    if (controlIsOn(control)) setControlOn(control, false);
}

// The inverse of the "actn" choices in the plotter's eventNotice; change the two together. Action
// 1 and values outside 0 to 3 show as "loop", but the path keeps its own value.
std::uint32_t endActionItem(std::int32_t action) {
    switch (action) {
        case 0: return makeTag("stop");
        case 2: return makeTag("rev1");
        case 3: return makeTag("revX");
        default: return makeTag("loop");
    }
}

}  // namespace

// ---- the file prompts ----

bool CPathFilePrompts::chooseFile(const char* title, char* name, int nameSize) {
    // May answer true with an empty name, so callers also test name[0].
    return ::chooseFile(title, kPathFolder, "*.pth", name, nameSize, name[0] ? 1 : 0) != 0;
}

bool CPathFilePrompts::askFileName(const char* title, char* name, int nameSize) {
    // An empty name counts as a cancel here, and savePath relies on that: a replacement must not
    // answer true with an empty name.
    return ::askFileName(title, kPathFolder, "pth", name, nameSize, 0) != 0 && name[0];
}

// The pointer is kept, not copied, so a replacement must stay alive until it is swapped out again.
void setPathFilePrompts(CPathFilePrompts* replacement) { pathPrompts = replacement ? replacement : &toolkitPathPrompts; }

// ---- the plotter ----

CSEPathPlotterWindow::CSEPathPlotterWindow() : CZylWindow("editplot.win"), path_(std::make_unique<CPath>()) {
    gSEPathPlotterWindow = this;
    startDelayField = plotterChild(*this, "sdly");
    startSoundField = plotterChild(*this, "swav");
    endDelayField = plotterChild(*this, "edly");
    endSoundField = plotterChild(*this, "ewav");
    loopSoundField = plotterChild(*this, "cwav");
    timeToPointField = plotterChild(*this, "ttpt");
    secondsButton = plotterChild(*this, "secs");
    mphButton = plotterChild(*this, "mph_");
    circuitBox = plotterChild(*this, "circ");
    actionMenu = plotterChild(*this, "actn");
    gPathPlotterOpen = 1;
    path_->closedCircuit = 1;
    path_->action = 1;
    refreshFields();
}

CSEPathPlotterWindow::~CSEPathPlotterWindow() {
    // These globals are shared with the rest of the editor, so they are put back here; otherwise a
    // drag begun in this window would outlive it.
    gPathPlotterOpen = 0;
    gDraggingPathPoint = 0;
    // Closed while adding: the marker shows again.
    if (adding) gShowEditMarker = 1;
    if (gSEPathPlotterWindow == this) gSEPathPlotterWindow = nullptr;
}

void CSEPathPlotterWindow::refreshFields() {
    // An index outside the path is brought back to -1 here, so handlers may change the path first
    // and refresh afterwards. The defaults then describe a leg at 20 mph with no delays or sounds.
    if (current < 0 || current >= path_->pointCount) {
        current = -1;
        putFieldText(startDelayField, "0.0");
        putFieldText(startSoundField, "");
        putFieldText(endDelayField, "0.0");
        putFieldText(endSoundField, "");
        putFieldText(loopSoundField, "");
        putFieldText(timeToPointField, "20");
        setControlOn(mphButton, true);
        turnControlOff(secondsButton);
    } else {
        const SPathPoint& point = path_->points[current];
        putFieldNumber(startDelayField, point.startDelay);
        putFieldText(startSoundField, point.startSound.text());
        putFieldNumber(endDelayField, point.endDelay);
        putFieldText(endSoundField, point.endSound.text());
        putFieldText(loopSoundField, point.loopSound.text());
        putFieldNumber(timeToPointField, point.timeToPoint);
        // timeToPointUnits is 1 for miles per hour and 0 for seconds. The chosen button goes on
        // first, then the other is turned off if it is still on.
        CComponent* on = point.timeToPointUnits ? mphButton : secondsButton;
        CComponent* off = point.timeToPointUnits ? secondsButton : mphButton;
        setControlOn(on, true);
        turnControlOff(off);
    }
    // Both controls belong to the whole path, so they are refreshed whether or not a point is
    // current.
    if (actionMenu) actionMenu->setValue(static_cast<int>(endActionItem(path_->action)));
    setControlOn(circuitBox, path_->closedCircuit != 0);
}

void CSEPathPlotterWindow::drawPath() {
    for (int i = 0; i < path_->pointCount; ++i) {
        const SPosition& at = path_->points[i].position;
        // Style 1 marks the current point and style 2 the others. Each line runs back to the
        // previous point, so the first has none.
        drawWorldMarker(at, 10.0f, i == current ? 1 : 2, 0);
        if (i > 0) drawWorldLine(path_->points[i - 1].position, at, 0xFFFFFF);
    }
    // With two points the closing line lies over the one already drawn; with one point there is
    // nothing to close.
    if (path_->closedCircuit && path_->pointCount >= 2)
        drawWorldLine(path_->points[0].position, path_->points[path_->pointCount - 1].position, 0xFFFFFF);
}

void CSEPathPlotterWindow::addPointAt(const SPosition& position) {
    SPathPoint point;
    point.position = position;
    point.startDelay = fieldNumberOf(startDelayField);
    point.endDelay = fieldNumberOf(endDelayField);
    point.timeToPoint = fieldNumberOf(timeToPointField);
    point.startSound = fieldTextOf(startSoundField);
    point.endSound = fieldTextOf(endSoundField);
    point.loopSound = fieldTextOf(loopSoundField);
    // Seconds unless the mph button is on. Should both buttons be on, mph wins because it is
    // tested last.
    point.timeToPointUnits = 0;
    if (controlIsOn(secondsButton)) point.timeToPointUnits = 0;
    if (controlIsOn(mphButton)) point.timeToPointUnits = 1;
    // A full path, or a mph leg without a speed, takes nothing.
    path_->addPoint(point);
    // Set from the count, not from a success flag: after a refused 51st point the count is still
    // 50 and current is 49, and a refusal on an empty path gives -1. The form is not refreshed, so
    // the next click reuses the typed values.
    current = path_->pointCount - 1;
}

int CSEPathPlotterWindow::findPointNear(const SPosition& position) const {
    // Takes the lowest index in reach, not the nearest point, when two points lie close together.
    for (int i = 0; i < path_->pointCount; ++i)
        if (greatCircleDistance(path_->points[i].position, position) < kPlotterPointReach) return i;
    return -1;
}

void CSEPathPlotterWindow::moveCurrentPoint(const SPosition& position) {
    if (current < 0 || current >= path_->pointCount) return;
    // Works on a copy and hands it back through setPoint, so the delays, sounds and units stay as
    // they were.
    SPathPoint point = path_->copyPoint(current);
    point.position = position;
    path_->setPoint(current, point);
}

void CSEPathPlotterWindow::toggleAdding(CComponent* button) {
    adding = adding ? 0 : 1;
    putFieldText(button, adding ? "Stop" : "Add Points");
    // The edit marker is hidden while clicks add points. The destructor undoes this if the window
    // closes in that state.
    gShowEditMarker = adding ? 0 : 1;
}

void CSEPathPlotterWindow::loadPath() {
    char name[kPathNameSize] = {};
    // Offers the present file name, so the chooser opens with it preselected.
    std::snprintf(name, sizeof name, "%s", fileName.text() ? fileName.text() : "");
    // The path is emptied only once a file is chosen: a cancelled pick keeps the work.
    if (!pathPrompts->chooseFile("Load path from:", name, sizeof name) || !name[0]) return;
    // The new name is taken and the path emptied before the file is opened. If the file does not
    // open, the result is an empty path under the chosen name, and a plain save then writes to
    // that name.
    fileName = name;
    path_->clear();
    {
        CPodFileStream stream(kPathFolder, name, "rt", nullptr, CStream::kTextMode);
        if (stream.isOpen()) path_->read(stream);
    }
    if (path_->pointCount == 0) {
        current = -1;
    } else {
        // Deselecting comes before the edit object is moved to the first point, so a selected
        // object is let go first. It also closes a recorder window opened over the selection.
        deselectSceneryObject();
        if (gEditObject) gEditObject->setPosition(path_->points[0].position);
        current = 0;
    }
    refreshFields();
}

void CSEPathPlotterWindow::newPath() {
    path_->clear();
    // Without a name the next save has to ask, so the old file is not overwritten by the new path.
    fileName = "";
    current = -1;
    refreshFields();
}

void CSEPathPlotterWindow::savePath(bool ask) {
    // A cancel returns before fileName changes, so "save as" can be abandoned without losing the
    // present name.
    if (ask || fileName.isEmpty()) {
        char name[kPathNameSize] = {};
        if (!pathPrompts->askFileName("Save path to:", name, sizeof name)) return;
        fileName = name;
    }
    writePath();
}

void CSEPathPlotterWindow::writePath() const {
    std::FILE* file = openFileInFolder(kPathFolder, fileName.text(), "wt");
    if (!file) return;
    {
        // The stream lives in its own block so that it is finished before fclose ends the file
        // under it.
        CFileStream stream(file, nullptr, 0, CStream::kTextMode);
        path_->write(stream);
    }
    std::fclose(file);
}

int CSEPathPlotterWindow::eventNotice(CComponent* source, std::uint32_t event, std::intptr_t data) {
    CZylWindow::eventNotice(source, event, data);
    // Notices without a source, or from the window itself, belong to the base class, which has
    // already had them.
    if (!source || source == this) return 1;
    const std::uint32_t id = source->id;
    // For a select notice, data carries the tag of the chosen menu item.
    const auto item = static_cast<std::uint32_t>(data);
    if (event == kNoticeAction) {
        switch (id) {
            case makeTag("add_"): toggleAdding(source); break;
            // With no point nothing is removed and none is current.
            case makeTag("del_"): current = removeCurrentPathPoint(*path_, current); break;
            // The step functions wrap: with 3 points, next from 2 gives 0 and prev from 0 gives 2.
            // On an empty path they give -1.
            case makeTag("next"): current = nextPathPoint(*path_, current); break;
            case makeTag("prev"): current = previousPathPoint(*path_, current); break;
            // Leaves before refreshFields, so an unrelated button does not wipe values typed in
            // the form.
            default: return 1;
        }
        refreshFields();
    } else if (event == kNoticeCheck || event == kNoticeUncheck) {
        const bool checked = event == kNoticeCheck;
        if (id == makeTag("circ")) {
            // Goes straight into the path, unlike the two unit buttons below, whose state is read
            // when a point is added.
            path_->closedCircuit = checked ? 1 : 0;
        } else if (checked && id == makeTag("secs")) {
            turnControlOff(mphButton);
        } else if (checked && id == makeTag("mph_")) {
            turnControlOff(secondsButton);
        }
    } else if (event == kNoticeSelect) {
        if (id == makeTag("actn")) {
            switch (item) {
                case makeTag("loop"): path_->action = 1; break;
                case makeTag("rev1"): path_->action = 2; break;
                case makeTag("revX"): path_->action = 3; break;
                case makeTag("stop"): path_->action = 0; break;
                default: break;
            }
        } else if (id == makeTag("file")) {
            switch (item) {
                case makeTag("load"): loadPath(); break;
                case makeTag("new_"): newPath(); break;
                case makeTag("save"): savePath(false); break;
                case makeTag("svas"): savePath(true); break;
                default: break;
            }
        }
    }
    return 1;
}

// ---- the recorder ----

CSEPathRecorderWindow::CSEPathRecorderWindow() : CZylWindow("editpath.win") {
    gSEPathRecorderWindow = this;
    // The cast gives null for no selection or for another kind of object, and recorder then stays
    // null too. The window keeps both pointers without deleting either; the vehicle hands out the
    // same recorder through blackBoxRecorder().
    vehicle = dynamic_cast<CVehicle*>(gSelectedObject);
    if (vehicle) recorder = vehicle->makeBlackBoxRecorder(kPathRecorderBytes);
}

CSEPathRecorderWindow::~CSEPathRecorderWindow() {
    if (gSEPathRecorderWindow == this) gSEPathRecorderWindow = nullptr;
}

// Like the other vehicle helpers, this relies on eventNotice having checked that the vehicle
// exists. The edit object becomes the holder.
void CSEPathRecorderWindow::holdVehicle() { vehicle->setHolder(gEditObject); }

void CSEPathRecorderWindow::releaseVehicle() {
    vehicle->setHolder(nullptr);
    vehicle->setGestalt(gestalt::visible);
}

void CSEPathRecorderWindow::returnToMarker() {
    if (!gEditObject) return;
    // The edit object becomes the user's current object again, and the camera target follows it.
    gEditObject->makeCurrent(1, 1);
    gEditObject->updateCameraTarget();
}

// Runs with vehicle and recorder both set. Jumping to either end, pausing and stopping leave the
// vehicle held; playing and recording let it go.
void CSEPathRecorderWindow::handleButton(std::uint32_t id) {
    switch (id) {
        case makeTag("ffwd"):
            recorder->toEnd();
            holdVehicle();
            break;
        case makeTag("frev"):
            recorder->toStart();
            holdVehicle();
            break;
        case makeTag("paus"):
            recorder->pause();
            holdVehicle();
            break;
        case makeTag("play"):
        case makeTag("rev_"):
            if (id == makeTag("play"))
                recorder->play();
            else
                recorder->rewind();
            // Asked after the call, because an empty recording does not start playing; the vehicle
            // then stays held where it is.
            if (recorder->isPlaying()) releaseVehicle();
            break;
        case makeTag("rec_"):
            // One button starts and ends a recording. Ending it does the same as "stop": the
            // marker takes the controls, then the vehicle is held and returns to animated mode.
            if (recorder->isRecording()) {
                recorder->stop();
                returnToMarker();
                holdVehicle();
                vehicle->setAnimatedMode();
            } else {
                recorder->startRecording();
                // The user drives the vehicle while it records.
                vehicle->makeCurrent(1, 1);
                vehicle->updateCameraTarget();
                releaseVehicle();
                // Physics mode lets the vehicle move by simulation while it is recorded; the stop
                // branches put animated mode back.
                vehicle->setPhysicsMode();
            }
            break;
        case makeTag("stop"):
            recorder->stop();
            returnToMarker();
            holdVehicle();
            vehicle->setAnimatedMode();
            break;
        default: break;
    }
}

void CSEPathRecorderWindow::importPath() {
    char name[kPathNameSize] = {};
    if (!pathPrompts->chooseFile("Import path:", name, sizeof name) || !name[0]) return;
    vehicle->setPathFile(name);
    // The user's object is brought to the vehicle, with the same attitude if it is a model. The
    // edit offset is then zeroed and a running drag ended, since both belong to the old position.
    if (CWorldObject* user = gCurrentObject) {
        user->setPosition(vehicle->position());
        if (auto* model = dynamic_cast<CModelObject*>(user)) model->setAngularPosition(vehicle->getAngularPosition());
    }
    gEditOffset = SVector();
    gDraggingSelected = 0;
}

int CSEPathRecorderWindow::eventNotice(CComponent* source, std::uint32_t event, std::intptr_t data) {
    CZylWindow::eventNotice(source, event, data);
    // The single guard for the handlers below. Without a vehicle even the track switch does
    // nothing.
    if (!source || source == this || !vehicle || !recorder) return 1;
    const std::uint32_t id = source->id;
    const auto item = static_cast<std::uint32_t>(data);
    if (event == kNoticeAction) {
        handleButton(id);
    } else if (event == kNoticeSelect) {
        if (id == makeTag("file") && item == makeTag("mprt"))
            importPath();
        else if (id == makeTag("file") && item == makeTag("new_"))
            recorder->reset();
        else if (id == makeTag("view") && item == makeTag("show"))
            gShowVehicleTrack = 1 - gShowVehicleTrack;
    }
    return 1;
}

// ---- opening and closing ----

void openSceneryPathRecorderWindow() {
    // Tested before the open window is looked for, so with no vehicle selected an open recorder is
    // not raised either.
    if (!dynamic_cast<CVehicle*>(gSelectedObject)) return;
    if (gSEPathRecorderWindow) {
        if (desktop) desktop->bringToFront(gSEPathRecorderWindow);
        return;
    }
    // The constructor stores the window in its global, which is how it is found again and deleted.
    new CSEPathRecorderWindow;
}

void openSceneryPathPlotterWindow() {
    if (gSEPathPlotterWindow) {
        if (desktop) desktop->bringToFront(gSEPathPlotterWindow);
        return;
    }
    new CSEPathPlotterWindow;
}

void deleteSceneryPathWindows() {
    // Deleting null does nothing and the destructors clear the globals, so a second call is
    // harmless.
    delete gSEPathRecorderWindow;
    delete gSEPathPlotterWindow;
}
