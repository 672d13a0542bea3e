// Host API entries 217 to 229: the user's view. Every entry acts on the viewed object (the
// world object whose cameras give the view), its current camera or its cockpit camera, and
// one posts a notice in the flight event record. Missing pieces make an entry do nothing.
#include <cstdint>

#include "core/models/camera.h"
#include "core/models/interiorcamera.h"
#include "core/sim/flightevents.h"
#include "core/sim/modelobject.h"
#include "core/sim/situation.h"
#include "core/sim/vehicle.h"
#include "sdk/hostapi.h"
#include "sdk/include/zylsdk_entries.h"
#include "support/translate.h"

namespace {

CModelObject* cameraEntryObject() { return situation ? dynamic_cast<CModelObject*>(situation->viewObject()) : nullptr; }

CCamera* cameraEntryCamera() {
    CModelObject* object = cameraEntryObject();
    return object ? object->currentCamera() : nullptr;
}

CCockpitCam* cameraEntryCockpit() { return dynamic_cast<CCockpitCam*>(cameraEntryCamera()); }

}  // namespace

extern "C" {

void zylHostSelectCamera(std::int32_t tag) {
    CModelObject* object = cameraEntryObject();
    if (tag == 0 || !object) return;
    object->selectCameraByTag(static_cast<std::uint32_t>(tag));
    if (CCamera* camera = object->currentCamera()) camera->attach(object);
}

std::int32_t zylHostCurrentCamera() {
    const CCamera* camera = cameraEntryCamera();
    return camera ? static_cast<std::int32_t>(camera->tag()) : 0;
}

void zylHostSelectPanel(std::int32_t tag) {
    if (CCockpitCam* cockpit = cameraEntryCockpit()) cockpit->selectPanel(static_cast<std::uint32_t>(tag));
}

void zylHostSelectRightPanel() {
    if (CCockpitCam* cockpit = cameraEntryCockpit()) cockpit->panelRight();
}

void zylHostSelectLeftPanel() {
    if (CCockpitCam* cockpit = cameraEntryCockpit()) cockpit->panelLeft();
}

void zylHostSelectUpperPanel() {
    if (CCockpitCam* cockpit = cameraEntryCockpit()) cockpit->panelUp();
}

void zylHostSelectLowerPanel() {
    if (CCockpitCam* cockpit = cameraEntryCockpit()) cockpit->panelDown();
}

void zylHostHomePanel() {
    if (CCockpitCam* cockpit = cameraEntryCockpit()) cockpit->selectMainPanel();
}

// The vehicle serves both requests on its next update, and only when the cockpit in view
// shows (or hides) its panel.
void zylHostShowPanel() {
    if (auto* vehicle = dynamic_cast<CVehicle*>(cameraEntryObject())) vehicle->requestCockpitShown();
}

void zylHostHidePanel() {
    if (auto* vehicle = dynamic_cast<CVehicle*>(cameraEntryObject())) vehicle->requestCockpitHidden();
}

void zylHostPanCamera(float pitchRate, float headingRate, std::int32_t decay) {
    CCamera* camera = cameraEntryCamera();
    if (!camera) return;
    // Radians to the camera layer's angle units (32768 / pi, cut), each product cut.
    camera->setPanRates(radiansTo16(pitchRate), radiansTo16(headingRate), decay != 0);
}

void zylHostZoomCamera(float factor) {
    if (CCamera* camera = cameraEntryCamera())
        camera->setZoom(static_cast<std::int32_t>(static_cast<double>(factor) * 65535.0));
}

void zylHostNoticeToUser(const char* text, std::int32_t seconds) {
    if (!eventManager || !text) return;
    // The event keeps its display time in 1/65,536 s: it shifts the whole seconds itself.
    eventManager->postEvent(translateText(text), 2, nullptr, 0, seconds);
}

}  // extern "C"

void fillCameraEntries(ZylHostEntry* table) {
    table[kHostSelectCamera] = reinterpret_cast<ZylHostEntry>(zylHostSelectCamera);
    table[kHostCurrentCamera] = reinterpret_cast<ZylHostEntry>(zylHostCurrentCamera);
    table[kHostSelectPanel] = reinterpret_cast<ZylHostEntry>(zylHostSelectPanel);
    table[kHostSelectRightPanel] = reinterpret_cast<ZylHostEntry>(zylHostSelectRightPanel);
    table[kHostSelectLeftPanel] = reinterpret_cast<ZylHostEntry>(zylHostSelectLeftPanel);
    table[kHostSelectUpperPanel] = reinterpret_cast<ZylHostEntry>(zylHostSelectUpperPanel);
    table[kHostSelectLowerPanel] = reinterpret_cast<ZylHostEntry>(zylHostSelectLowerPanel);
    table[kHostHomePanel] = reinterpret_cast<ZylHostEntry>(zylHostHomePanel);
    table[kHostShowPanel] = reinterpret_cast<ZylHostEntry>(zylHostShowPanel);
    table[kHostHidePanel] = reinterpret_cast<ZylHostEntry>(zylHostHidePanel);
    table[kHostPanCamera] = reinterpret_cast<ZylHostEntry>(zylHostPanCamera);
    table[kHostZoomCamera] = reinterpret_cast<ZylHostEntry>(zylHostZoomCamera);
    table[kHostNoticeToUser] = reinterpret_cast<ZylHostEntry>(zylHostNoticeToUser);
}
