// The current waypoint window: which waypoint the plan manager has selected, stepping through
// the user's flight plan, and picking any waypoint from the directory.
#pragma once
#include <cstdint>
#include <memory>

#include "core/object/senderreceiver.h"
#include "ui/toolkit/uiobject.h"

class CFPWaypoint;

class CUICurWaypoint : public CZylWindow, public CReceiver {
public:
    CUICurWaypoint();
    ~CUICurWaypoint() override;
    CUICurWaypoint(const CUICurWaypoint&) = delete;
    CUICurWaypoint& operator=(const CUICurWaypoint&) = delete;

    int eventNotice(CComponent* source, std::uint32_t event, std::intptr_t data) override;
    void notify(std::uint32_t first, std::uint32_t second, void* data) override;
    // A waypoint directory this window hears the choice of.
    void openDirectory();
    void refresh();

private:
    // A waypoint chosen in a directory is the window's until the selection moves on.
    std::unique_ptr<CFPWaypoint> held_;
};
