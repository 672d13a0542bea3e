#include <cstddef>
#include <cstring>

#include "plugins/pyhost/pynavigation.h"
#include "plugins/pyhost/zylsdkmodule.h"

namespace {

// A record's text field as a str: at most the field's width less one byte, decoded in code
// page 1252, so a database text that is no UTF-8 still converts and a field without its zero
// is never read past its end.
template <std::size_t N>
PyObject* fieldText(const char (&field)[N]) {
    char text[N];
    std::memcpy(text, field, N - 1);
    text[N - 1] = '\0';
    return hostTextToPython(text);
}

int byteValue(char value) { return value; }

PyObject* positionItem(PyObject* dict) {
    return dict != nullptr && PyDict_Check(dict) ? PyDict_GetItemString(dict, "pos") : nullptr;  // borrowed
}

PyObject* navaidDict(const SNavaid& navaid) {
    return Py_BuildValue("{s:N,s:N,s:i,s:i,s:i,s:N,s:f,s:f,s:f,s:f}", "name", fieldText(navaid.name), "id",
                         fieldText(navaid.id), "type", navaid.type, "classification", navaid.classification,
                         "usage", navaid.usage, "pos", buildPositionDict(navaid.pos), "freq",
                         static_cast<double>(navaid.freq), "range", static_cast<double>(navaid.range),
                         "magneticVariation", static_cast<double>(navaid.magneticVariation), "slavedVariation",
                         static_cast<double>(navaid.slavedVariation));
}

PyObject* ilsDict(const SILS& ils) {
    return Py_BuildValue("{s:N,s:N,s:i,s:i,s:N,s:f,s:f,s:f,s:f,s:b}", "airportKey", fieldText(ils.airportKey),
                         "runwayID", fieldText(ils.runwayID), "type", ils.type, "classification",
                         ils.classification, "pos", buildPositionDict(ils.pos), "range",
                         static_cast<double>(ils.range), "magneticVariation",
                         static_cast<double>(ils.magneticVariation), "glideslopeAngle",
                         static_cast<double>(ils.glideslopeAngle), "approachBearing",
                         static_cast<double>(ils.approachBearing), "backCourseAvailable",
                         byteValue(ils.backCourseAvailable));
}

PyObject* commDict(const SComm& comm) {
    PyObject* freq = Py_BuildValue("(fffff)", static_cast<double>(comm.freq[0]), static_cast<double>(comm.freq[1]),
                                   static_cast<double>(comm.freq[2]), static_cast<double>(comm.freq[3]),
                                   static_cast<double>(comm.freq[4]));
    return Py_BuildValue("{s:N,s:N,s:i,s:N,s:N}", "airportKey", fieldText(comm.airportKey), "name",
                         fieldText(comm.name), "type", comm.type, "freq", freq, "pos", buildPositionDict(comm.pos));
}

PyObject* waypointDict(const SWaypoint& waypoint) {
    return Py_BuildValue("{s:N,s:b,s:i,s:i,s:f,s:f,s:N,s:N}", "name", fieldText(waypoint.name), "colocated",
                         byteValue(waypoint.colocated), "type", waypoint.type, "usage", waypoint.usage,
                         "bearingToNavaid", static_cast<double>(waypoint.bearingToNavaid), "distanceToNavaid",
                         static_cast<double>(waypoint.distanceToNavaid), "pos", buildPositionDict(waypoint.pos),
                         "navaid", fieldText(waypoint.navaid));
}

PyObject* runwayDict(const SRunway& runway) {
    return Py_BuildValue("{s:N,s:f,s:f,s:i,s:i,s:b,s:i,s:i,s:i,s:b,s:b,s:b,s:f,s:N,s:N}", "airportKey",
                         fieldText(runway.airportKey), "length", static_cast<double>(runway.length), "width",
                         static_cast<double>(runway.width), "surfaceType", runway.surfaceType, "surfaceCondition",
                         runway.surfaceCondition, "pavementType", byteValue(runway.pavementType), "pcn", runway.pcn,
                         "subgradeStrength", runway.subgradeStrength, "tirePressure", runway.tirePressure, "closed",
                         byteValue(runway.closed), "pcl", byteValue(runway.pcl), "pattern",
                         byteValue(runway.pattern), "elevation", static_cast<double>(runway.elevation), "base",
                         buildRunwayEndDict(runway.baseEnd), "recip", buildRunwayEndDict(runway.reciprocalEnd));
}

PyObject* airportDict(const SAirport& airport) {
    return Py_BuildValue(
        "{s:N,s:N,s:N,s:i,s:N,s:N,s:N,s:N,s:N,s:f,s:i,s:i,s:f,s:f,s:b,s:b,s:b,s:b,s:b,s:b,s:b,s:b,"
        "s:i,s:i,s:i,s:i,s:i,s:i,s:i,s:i,s:i,s:i,s:i,s:i,s:N,s:N,s:N}",
        "airportKey", fieldText(airport.airportKey), "faaID", fieldText(airport.faaID), "icaoID",
        fieldText(airport.icaoID), "type", airport.type, "name", fieldText(airport.name), "country",
        fieldText(airport.country), "state", fieldText(airport.state), "county", fieldText(airport.county), "city",
        fieldText(airport.city), "elevation", static_cast<double>(airport.elevation), "ownership", airport.ownership,
        "usage", airport.usage, "magneticVariation", static_cast<double>(airport.magneticVariation),
        "trafficAltitude", static_cast<double>(airport.trafficAltitude), "fssAvailable",
        byteValue(airport.fssAvailable), "notamAvailable", byteValue(airport.notamAvailable), "atcAvailable",
        byteValue(airport.atcAvailable), "segmentedCircle", byteValue(airport.segmentedCircle),
        "landingFeesCharged", byteValue(airport.landingFeesCharged), "jointUseAirport",
        byteValue(airport.jointUseAirport), "militaryLandingRights", byteValue(airport.militaryLandingRights),
        "customsEntryPoint", byteValue(airport.customsEntryPoint), "fuelTypes", airport.fuelTypes, "frameService",
        airport.frameService, "engineService", airport.engineService, "bottledOxygen", airport.bottledOxygen,
        "bulkOxygen", airport.bulkOxygen, "beaconLensColor", airport.beaconLensColor, "basedAircraft",
        airport.basedAircraft, "annualCommercialOps", airport.annualCommercialOps, "annualGeneralAvOps",
        airport.annualGeneralAvOps, "annualMilitaryOps", airport.annualMilitaryOps, "attendanceFlags",
        airport.attendanceFlags, "lightingFlags", airport.lightingFlags, "pos", buildPositionDict(airport.pos),
        "runways", buildRunwayList(airport.runways), "comms", buildCommDicts(airport.comms, 0));
}

template <class Record, PyObject* (*Build)(const Record&)>
PyObject* buildDicts(const Record* first, int list) {
    if (list == 0) {
        if (first != nullptr) return Build(*first);
        const Record empty{};
        return Build(empty);
    }
    PyObject* dicts = PyList_New(0);
    for (const Record* record = first; dicts != nullptr && record != nullptr; record = record->next) {
        PyObject* dict = Build(*record);
        if (dict == nullptr || PyList_Append(dicts, dict) != 0) Py_CLEAR(dicts);
        Py_XDECREF(dict);
    }
    return dicts;
}

}  // namespace

PyObject* buildNavaidDicts(const SNavaid* first, int list) { return buildDicts<SNavaid, navaidDict>(first, list); }
PyObject* buildILSDicts(const SILS* first, int list) { return buildDicts<SILS, ilsDict>(first, list); }
PyObject* buildCommDicts(const SComm* first, int list) { return buildDicts<SComm, commDict>(first, list); }
PyObject* buildWaypointDicts(const SWaypoint* first, int list) {
    return buildDicts<SWaypoint, waypointDict>(first, list);
}
PyObject* buildAirportDicts(const SAirport* first, int list) {
    return buildDicts<SAirport, airportDict>(first, list);
}
PyObject* buildRunwayList(const SRunway* first) { return buildDicts<SRunway, runwayDict>(first, 1); }

PyObject* buildRunwayEndDict(const SRunwayEnd& end) {
    const std::int32_t* lights = end.lightSystems;
    PyObject* lightSystems = Py_BuildValue("(iiiiiiii)", lights[0], lights[1], lights[2], lights[3], lights[4],
                                           lights[5], lights[6], lights[7]);
    return Py_BuildValue(
        "{s:N,s:f,s:f,s:i,s:N,s:i,s:i,s:i,s:b,s:b,s:b,s:b,s:b,s:b,s:b,s:b,s:i,s:N,s:b,s:i,s:i,s:i,s:N,s:N}", "id",
        fieldText(end.id), "trueHeading", static_cast<double>(end.trueHeading), "magneticHeading",
        static_cast<double>(end.magneticHeading), "markings", end.markings, "pos", buildPositionDict(end.pos),
        "thresholdCrossingHeight", end.thresholdCrossingHeight, "displacedThreshold", end.displacedThreshold, "rvr",
        end.rvr, "rvv", byteValue(end.rvv), "edgeLights", byteValue(end.edgeLights), "endLights",
        byteValue(end.endLights), "centerlineLights", byteValue(end.centerlineLights), "touchdownLights",
        byteValue(end.touchdownLights), "alignLights", byteValue(end.alignLights), "thresholdLights",
        byteValue(end.thresholdLights), "sequenceFlashing", byteValue(end.sequenceFlashing), "numLightSystems",
        end.numLightSystems, "lightSystems", lightSystems, "edgeLightIntensity", byteValue(end.edgeLightIntensity),
        "glideslopeType", end.glideslopeType, "glideslopePlacement", end.glideslopePlacement,
        "glideslopeConfiguration", end.glideslopeConfiguration, "glideslope", buildILSDicts(end.glideslope, 0),
        "localizer", buildILSDicts(end.localizer, 0));
}

void readAirportDict(PyObject* dict, SAirport* airport) {
    if (airport == nullptr) return;
    readDictText(dict, "airportKey", airport->airportKey, sizeof(airport->airportKey));
    readDictText(dict, "faaID", airport->faaID, sizeof(airport->faaID));
    readDictText(dict, "icaoID", airport->icaoID, sizeof(airport->icaoID));
    airport->type = readDictInt(dict, "type");
    readDictText(dict, "name", airport->name, sizeof(airport->name));
    readDictText(dict, "country", airport->country, sizeof(airport->country));
    readDictText(dict, "state", airport->state, sizeof(airport->state));
    readDictText(dict, "county", airport->county, sizeof(airport->county));
    readDictText(dict, "city", airport->city, sizeof(airport->city));
    airport->elevation = static_cast<float>(readDictFloat(dict, "elevation"));
    airport->ownership = readDictInt(dict, "ownership");
    airport->usage = readDictInt(dict, "usage");
    airport->magneticVariation = static_cast<float>(readDictFloat(dict, "magneticVariation"));
    airport->trafficAltitude = static_cast<float>(readDictFloat(dict, "trafficAltitude"));
    struct Flag {
        const char* key;
        char SAirport::*field;
    };
    static constexpr Flag kFlags[] = {
        {"fssAvailable", &SAirport::fssAvailable},
        {"notamAvailable", &SAirport::notamAvailable},
        {"atcAvailable", &SAirport::atcAvailable},
        {"segmentedCircle", &SAirport::segmentedCircle},
        {"landingFeesCharged", &SAirport::landingFeesCharged},
        {"jointUseAirport", &SAirport::jointUseAirport},
        {"militaryLandingRights", &SAirport::militaryLandingRights},
        {"customsEntryPoint", &SAirport::customsEntryPoint},
    };
    for (const Flag& flag : kFlags) airport->*flag.field = static_cast<char>(readDictFlag(dict, flag.key));
    struct Number {
        const char* key;
        std::int32_t SAirport::*field;
    };
    static constexpr Number kNumbers[] = {
        {"fuelTypes", &SAirport::fuelTypes},
        {"frameService", &SAirport::frameService},
        {"engineService", &SAirport::engineService},
        {"bottledOxygen", &SAirport::bottledOxygen},
        {"bulkOxygen", &SAirport::bulkOxygen},
        {"beaconLensColor", &SAirport::beaconLensColor},
        {"basedAircraft", &SAirport::basedAircraft},
        {"annualCommercialOps", &SAirport::annualCommercialOps},
        {"annualGeneralAvOps", &SAirport::annualGeneralAvOps},
        {"annualMilitaryOps", &SAirport::annualMilitaryOps},
        {"attendanceFlags", &SAirport::attendanceFlags},
        {"lightingFlags", &SAirport::lightingFlags},
    };
    for (const Number& number : kNumbers) airport->*number.field = readDictInt(dict, number.key);
    airport->pos = readPositionDict(positionItem(dict));
}

void readNavaidDict(PyObject* dict, SNavaid* navaid) {
    if (navaid == nullptr) return;
    readDictText(dict, "name", navaid->name, sizeof(navaid->name));
    readDictText(dict, "id", navaid->id, sizeof(navaid->id));
    navaid->type = readDictInt(dict, "type");
    navaid->classification = readDictInt(dict, "classification");
    navaid->usage = readDictInt(dict, "usage");
    navaid->freq = static_cast<float>(readDictFloat(dict, "freq"));
    navaid->range = static_cast<float>(readDictFloat(dict, "range"));
    navaid->magneticVariation = static_cast<float>(readDictFloat(dict, "magneticVariation"));
    navaid->slavedVariation = static_cast<float>(readDictFloat(dict, "slavedVariation"));
    navaid->pos = readPositionDict(positionItem(dict));
}
