// Host API entries 278, 279, 525 to 527 and 529 to 531: cameras of world objects, keyframed
// model parts, fonts given up, the frame buffer's layout and the focus inside plug-in windows.
#include <algorithm>
#include <cstdint>

#include "core/base/stream.h"
#include "core/models/camera.h"
#include "core/models/modelmanager.h"
#include "core/sim/modelobject.h"
#include "engine/framebuffer.h"
#include "sdk/dllobjectref.h"
#include "sdk/hostapi.h"
#include "sdk/include/zylsdk_entries.h"
#include "sdk/sdkwindow.h"
#include "ui/toolkit/uifonts.h"
#include "wincore/video.h"

namespace {

// Resolves a plug-in's reference on each call instead of keeping a pointer. A null reference gives
// null, and so does one that names no model object, so callers test one result.
CModelObject* referencedModel(const SDLLObjectRef* ref) { return ref ? dllModelObject(ref->objectPtr) : nullptr; }

// Null covers three cases: no such object, an object with no active model manager, and a manager
// of another class, for which dynamic_cast gives null.
CKeyframeModelManager* keyframeManagerOf(const SDLLObjectRef* ref) {
    CModelObject* model = referencedModel(ref);
    return model ? dynamic_cast<CKeyframeModelManager*>(model->activeModelManager()) : nullptr;
}

// The eight fonts LoadFont hands out by their file names stay the toolkit's.
bool isBuiltInFont(const void* font) {
    // The comparison is by address, not by name. Toolkit fonts that are not loaded are null and
    // are skipped, so a null font never counts as built in.
    for (const CBitFont* builtIn :
         {uiFontMono, uiFontMo12, uiFontSmal, uiFontMicr, uiFontTiny, uiFontDigi, uiFontDg13, uiFontTall})
        if (builtIn && font == builtIn) return true;
    return false;
}

CComponent* focusTarget(std::int32_t windowId, std::int32_t componentId) {
    CZylSDKWindow* window = findSDKWindow(static_cast<std::uint32_t>(windowId));
    // Component 0 means the window itself. For an unknown window this same line returns null.
    if (!window || componentId == 0) return window;
    return window->findById(static_cast<std::uint32_t>(componentId));
}

}  // namespace

extern "C" {

std::int32_t zylHostObjectHasCamera(const SDLLObjectRef* ref, std::int32_t tag) {
    CModelObject* model = referencedModel(ref);
    // The && binds tighter than the ?:, so a missing object answers 0 without a call to hasCamera.
    return model && model->hasCamera(static_cast<std::uint32_t>(tag), 0) ? 1 : 0;
}

// A tag no camera class answers to adds nothing: the program goes on.
std::int32_t zylHostAddObjectCamera(const SDLLObjectRef* ref, std::int32_t tag, SStream* stream) {
    CModelObject* model = referencedModel(ref);
    CCameraManager* cameras = model ? model->getCameraManager() : nullptr;
    const auto type = static_cast<std::uint32_t>(tag);
    // The check for a camera of the same type comes before CreateCamera, so a repeated call
    // neither replaces the existing one nor allocates anything.
    if (!cameras || cameras->hasCamera(type)) return 0;
    CCamera* camera = CreateCamera(type);
    if (!camera) return 0;
    // The camera reads its state before it joins the manager. With no stream it keeps the values
    // it was created with. The returns above leave the stream unread.
    if (stream && stream->stream) camera->readFrom(*static_cast<CStream*>(stream->stream), 1);
    cameras->addCamera(camera);
    // The answer is 0 on success as well; zylHostObjectHasCamera tells whether the camera is
    // there.
    return 0;
}

std::int32_t zylHostSetObjectPart(const SDLLObjectRef* ref, const char* part, float value, float key) {
    CKeyframeModelManager* manager = keyframeManagerOf(ref);
    if (!manager) return 0;
    // Only the key is limited: 1.7 becomes 1.0 and -0.2 becomes 0.0, while value passes as given.
    // With a null part nothing moves, yet the entry still answers 1, because 1 means that a
    // keyframe manager was found.
    if (part) manager->setPartKey(part, value, std::clamp(key, 0.0f, 1.0f));
    return 1;
}

std::int32_t zylHostSetObjectPartFrame(const SDLLObjectRef* ref, const char* part, std::int32_t frame) {
    CKeyframeModelManager* manager = keyframeManagerOf(ref);
    if (!manager) return 0;
    // The frame number goes on without a range check here.
    if (part) manager->setPartFrame(part, frame);
    return 1;
}

// A loaded font stays in the plug-in manager's list, which deletes it at the end: other
// records may hold it too. The record lets go of it.
void zylHostFreeFont(SFont* record) {
    // A second call on the same record finds a null font and stops here.
    if (!record || !record->font || isBuiltInFont(record->font)) return;
    record->font = nullptr;
}

void zylHostGetFrameBufferInfo(std::intptr_t* rows, std::int32_t* width, std::int32_t* height, std::int32_t* bits,
                               std::int32_t* redLoss, std::int32_t* redShift, std::int32_t* greenLoss,
                               std::int32_t* greenShift, std::int32_t* blueLoss, std::int32_t* blueShift,
                               std::int32_t* last) {
    // Every depth other than 16 gets the 32-bit layout.
    const SChannelLayout& layout = bitsPerPixel == 16 ? displayChannels16 : displayChannels32;
    // The plug-in receives the address of the host's own row table, not a copy, as an integer.
    // Every output pointer is optional and is tested by itself.
    if (rows) *rows = reinterpret_cast<std::intptr_t>(&rowTable[0]);
    if (width) *width = screenWidth;
    if (height) *height = screenHeight;
    if (bits) *bits = bitsPerPixel;
    if (redLoss) *redLoss = layout.redLoss;
    if (redShift) *redShift = layout.redShift;
    if (greenLoss) *greenLoss = layout.greenLoss;
    if (greenShift) *greenShift = layout.greenShift;
    if (blueLoss) *blueLoss = layout.blueLoss;
    if (blueShift) *blueShift = layout.blueShift;
    if (last) *last = 0;
}

void zylHostFocusUIComponent(std::int32_t windowId, std::int32_t componentId) {
    // This calls the component's handler directly. It sends no focusLost to a component focused
    // earlier; the plug-in pairs the two entries itself.
    if (CComponent* target = focusTarget(windowId, componentId)) target->focusGained();
}

void zylHostUnfocusUIComponent(std::int32_t windowId, std::int32_t componentId) {
    if (CComponent* target = focusTarget(windowId, componentId)) target->focusLost();
}

}  // extern "C"

void fillModelEntries(ZylHostEntry* table) {
    // Each slot drops the function's signature, so the caller must cast it back to the same one.
    // Slots outside this group are left as they are.
    const auto set = [table](int index, auto function) { table[index] = reinterpret_cast<ZylHostEntry>(function); };
    set(kHostObjectHasCamera, zylHostObjectHasCamera);
    set(kHostAddObjectCamera, zylHostAddObjectCamera);
    set(kHostSetObjectPart, zylHostSetObjectPart);
    set(kHostSetObjectPartFrame, zylHostSetObjectPartFrame);
    set(kHostFreeFont, zylHostFreeFont);
    set(kHostGetFrameBufferInfo, zylHostGetFrameBufferInfo);
    set(kHostFocusUIComponent, zylHostFocusUIComponent);
    set(kHostUnfocusUIComponent, zylHostUnfocusUIComponent);
}
