/*
 * Relays a plug-in window's control events to dllManager until the window reports itself dead; the
 * listener then frees itself, so it must be created with new.
 */
#include "sdk/sdkeventnotice.h"

#include "sdk/dllmanager.h"
#include "ui/toolkit/component.h"

// The id is copied, so events keep carrying it even if the window's id changes later.
CZylSDKEventNotice::CZylSDKEventNotice(CContainer* window, std::uint32_t windowId, SDLLObject* owner)
    : windowId_(windowId), owner_(owner), window_(window) {
    if (window_) window_->addEventNotice(this);
}

CZylSDKEventNotice::~CZylSDKEventNotice() {
    if (window_) window_->removeEventNotice(this);
}

int CZylSDKEventNotice::eventNotice(CComponent* component, std::uint32_t event, std::intptr_t data) {
    if (event == kNoticeDead && component == window_) {
        // The destructor still calls into window_, so 'dead' must arrive before the window is torn
        // down.
        delete this;
        return 0;
    }
    // A record freed while its window is open (its plug-in destroyed the object) names no owner.
    if (owner_ && dllManager && SDLLObjectList.findIndex(owner_) != 0)
        dllManager->eventNotice(owner_, static_cast<std::int32_t>(windowId_),
                                static_cast<std::int32_t>(component ? component->id : 0),
                                static_cast<std::int32_t>(event), static_cast<std::int32_t>(data));
    // Also the result when the event was dropped.
    return 1;
}
