// The printed flight plan: a title with the page number on every page, the equipment, weights
// and times on the first, then a block for each airport (its runways and frequencies) and a row
// for each other waypoint under the leg table's heading. Drawn as PDF on US Letter at 300
// logical units an inch; the document goes to the default printer, or to the next free
// "zylplan%04d.pdf" of the program folder when there is none.
#pragma once
#include <optional>
#include <string>
#include <vector>

class CFlightPlan;
class CFPWaypoint;
class CVehicle;
class CWorldObject;

// The first page's summary of the vehicle; weights in pounds.
struct SFlightPlanEquipment {
    std::string makeAndModel;
    std::string aircraftId;
    double emptyWeight = 0.0;
    double loadWeight = 0.0;
    double fuelWeight = 0.0;
    double fuelGallons = 0.0;
};
SFlightPlanEquipment flightPlanEquipment(const CVehicle& vehicle);

struct SPrintRunway {
    std::string end1, end2;
    int length = 0, width = 0;
    double ilsMHz = 0.0;  // 0: no ILS on either end
};
struct SPrintComm {
    std::string name;
    double mhz = 0.0;
};

// An airport's runways and communication records by its database key.
class CPrintAirportData {
public:
    virtual ~CPrintAirportData() = default;
    virtual std::vector<SPrintRunway> runways(const std::string& airportKey) = 0;
    virtual std::vector<SPrintComm> comms(const std::string& airportKey) = 0;
};
// The navigation database's: the localizer frequency is the first "ils" record flagged 0x40
// of the first runway end, else of the second.
CPrintAirportData& navigationDatabaseAirports();

// The whole document, or nothing for a plan of fewer than two waypoints (or when the fonts are
// missing, which is said on standard error).
std::optional<std::string> renderFlightPlanPdf(const CFlightPlan& plan, const SFlightPlanEquipment& equipment,
                                               CPrintAirportData& airports);

// The 'prnt' command: the user vehicle's plan to the default printer or to a file. Nothing
// unless the user object is a vehicle with a plan of two waypoints or more.
void printFlightPlan(CWorldObject* user);
