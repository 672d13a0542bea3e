// The listener the plug-in host attaches to a window it opens for a plug-in: the events of
// the window's controls go to the plug-in that owns the reference, with the window's id.
#pragma once

#include <cstdint>

#include "sdk/include/zylsdk.h"
#include "ui/toolkit/notices.h"

class CContainer;

class CZylSDKEventNotice : public CEventNotice {
public:
    // Listens to the window from now on; `owner` null drops the events.
    CZylSDKEventNotice(CContainer* window, std::uint32_t windowId, SDLLObject* owner);
    ~CZylSDKEventNotice() override;
    CZylSDKEventNotice(const CZylSDKEventNotice&) = delete;
    CZylSDKEventNotice& operator=(const CZylSDKEventNotice&) = delete;

    // The window's own 'dead' deletes the notice (0); every other notice goes to the owner's
    // event-notice callback while the owner's record is listed (1).
    int eventNotice(CComponent* component, std::uint32_t event, std::intptr_t data) override;

    std::uint32_t windowId() const { return windowId_; }
    SDLLObject* owner() const { return owner_; }

private:
    std::uint32_t windowId_;
    SDLLObject* owner_;
    CContainer* window_;
};
