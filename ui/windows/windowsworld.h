// What the program's windows ask of the rest of the program: the flight plan's start, the
// private chats, the waypoint detail window, the screen a movie's picture goes to, the
// vehicles' network ids, the client's METAR download and the settings file's write. The program
// fills it; until then nothing starts or opens, a waypoint for its detail window is deleted, no
// picture is drawn, every vehicle has network id 0, the download knows no server and nothing is
// written.
#pragma once
#include <cstdint>

class CFPWaypoint;
class CWorldObject;
struct SMovieSurface;
struct SNetAddress;

class CWindowsWorld {
public:
    virtual ~CWindowsWorld() = default;

    // The user vehicle at its plan's first waypoint and the plan activated; true on success.
    virtual bool startFlightPlan() { return false; }
    // Opens (or brings forward) the private chat with a pilot.
    virtual void openPrivateChat(const SNetAddress& node, const char* nick) { (void)node, (void)nick; }
    // The detail window of a waypoint, which owns it from then on; the flag and the
    // neighbours in a plan as the detail window takes them.
    virtual void openWaypointDetail(CFPWaypoint* waypoint, int flag, CFPWaypoint* previous, CFPWaypoint* next);
    // A movie's picture to the screen, clipped and converted to the frame's depth.
    virtual void blitMovieSurface(const SMovieSurface& surface) { (void)surface; }
    // The network object id of a vehicle; 0 for none.
    virtual std::uint32_t networkObjectId(CWorldObject* vehicle) {
        (void)vehicle;
        return 0;
    }

    // The METAR download the panel drives.
    virtual int getMetarStatus(char* text256);  // 1 while a download runs
    virtual void startMetarDownload() {}
    virtual void cancelMetarDownload() {}
    virtual bool getAutoMetar() { return false; }
    virtual void setAutoMetar(bool on) { (void)on; }
    virtual int getMetarInterval() { return 15; }  // minutes
    virtual void setMetarInterval(int minutes) { (void)minutes; }
    virtual float secondsToNextMetar() { return -1.0f; }  // negative while automatic download is off
    virtual bool isMetarAvailable() { return false; }

    // Writes the global settings file (the graphics options after their choice is applied).
    virtual void saveGlobalSettings() {}
};

// Returns the previous world; null puts the silent one back.
CWindowsWorld* setWindowsWorld(CWindowsWorld* world);
CWindowsWorld& windowsWorld();
