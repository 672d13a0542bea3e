// The welcome scene at the start of a flight: the intro camera circles the user vehicle while
// the window offers the ways in (the flight at once, adventures, flight planner, training)
// under a rotating hint line. The start-up option can skip the scene.
#pragma once

#include <cstdint>

#include "ui/toolkit/uiobject.h"

class CIntroCam;
class CWorldObject;

// A period a timed window fires at from its idle pass, on the clock's ticks.
struct CUITimer {
    std::uint8_t armed = 0;
    std::uint32_t lastFired = 0;  // clock ticks
    float period = 0.0f;          // seconds

    // Whether an armed timer is due at the reading: the ticks since its last firing, either
    // way round the clock, reach the period.
    bool isDue(std::uint32_t now) const;
    void fire(std::uint32_t now) { lastFired = now; }
};

// "welcome.win" ('hwdy'). `startupOptions`: 1 straight to the cockpit, 2 the adventures, 3 the
// flight planner (its checklist unless Shift is held), anything else the scene; those three
// leave no window (it deletes itself at once). In the scene the window starts shown only when
// the options are 0 and this is not the first run; otherwise it appears once the camera
// orbits, and only then do the hints cycle.
class CUIWelcome : public CZylWindow, public CUITimer {
public:
    CUIWelcome(int startupOptions, bool firstRun);
    ~CUIWelcome() override;
    CUIWelcome(const CUIWelcome&) = delete;
    CUIWelcome& operator=(const CUIWelcome&) = delete;

    int eventNotice(CComponent* source, std::uint32_t event, std::intptr_t data) override;
    void idle() override;

    // The hint texts by index; the last is blank.
    static constexpr int kHintCount = 4;
    static const char* const kHints[kHintCount];

    // The hint line cycles on the window's timer.
    std::uint8_t& hintsRunning = armed;
    std::uint32_t& lastHintTime = lastFired;
    float& hintPeriod = period;
    std::uint8_t startRequested = 0;
    CIntroCam* introCam = nullptr;  // one reference held by the window
    CWorldObject* vehicle = nullptr;
    int hintIndex = -1;

private:
    // The cockpit view of the user vehicle, its engines started when the option says so.
    static void enterCockpit();
    // The menu bar's command; the training command has nothing to open yet.
    static void runMenuCommand(std::uint32_t command);
    static void openPlanner();

    bool closing_ = false;
};
