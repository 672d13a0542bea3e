// The start-up flight choice (aircraft, airport, runway end, engines), the quick flight dialog
// that edits it, and the flight start that puts the chosen aircraft on the chosen runway end.
#pragma once

#include <cstdint>

#include "core/object/senderreceiver.h"
#include "ui/toolkit/dialogs.h"

class CFPAirportWaypoint;
class CVehicleInfo;

// The stored choice, read from and written to section UI of the settings file. A stored text
// holds at most 255 characters.
extern char startupAircraft[256];   // part 1's file name of the description to fly
extern char startupAirport[256];    // database key of the start airport
extern char startupRunway[256];     // database key of its start runway
extern char startupRunwayEnd[256];  // identifier of the runway end
extern int startupEngine;           // 1: start with the engines running

// Only descriptions with bit 31 of their capability word can be offered and flown.
bool isEligibleVehicle(const CVehicleInfo& info);

// Starts a flight from the stored choice: an empty situation at the stored runway end when
// none is loaded, the user vehicle replaced by the stored aircraft (else the first eligible
// one) on that runway end, in its cockpit; its engines started when asked and the stored
// flag says so.
void startQuickFlight(bool startEngines);
// Starts the user vehicle's engines at once (quick starts forced on for the command) unless
// they all run already.
void autoStartEngines();

// Before the user's vehicle is replaced or moved: its windows ('ckpt', 'clst', 'gpsw',
// 'insR') go.
void closeVehicleWindows();
// The view goes back to the user vehicle.
void returnToUserVehicle();

// "quickflight.win" ('qzyl'): the aircraft, the airport and the engine flag; OK stores them,
// 'zyl!' stores them and starts the flight.
class CQuickFlight : public CDialog, public CReceiver {
public:
    CQuickFlight();
    ~CQuickFlight() override;
    CQuickFlight(const CQuickFlight&) = delete;
    CQuickFlight& operator=(const CQuickFlight&) = delete;

    int eventNotice(CComponent* source, std::uint32_t event, std::intptr_t data) override;
    // A waypoint chosen in a directory it opened becomes the airport when it is one.
    void notify(std::uint32_t event, std::uint32_t subject, void* datum) override;

    // Never deleted here: a detail window opened from the dialog keeps referring to it.
    CFPAirportWaypoint* airport = nullptr;

private:
    void showAirport();
};
