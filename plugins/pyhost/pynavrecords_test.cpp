/*
 * Checks the conversions between navigation records and Python dictionaries in both directions:
 * records filled by hand are built into dictionaries, and dictionaries are read back into records.
 * Most tests put a built object into the script namespace with `keep`, then compare the text that
 * `eval` returns for a Python expression on it, so `keep` has to come first. Tests that need no
 * script pass a new reference straight to `shown` or `keysOf`, which release it. The read-back
 * tests compare whole records byte by byte, then change the dictionary in Python and read it into
 * the same record again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "plugins/pyhost/pynavigation.h"
#include "plugins/pyhost/testing/module_testing.h"

namespace {

// A new reference shown as Python shows it ("<null>" for a failed build).
std::string shown(PyObject* object) {
    if (object == nullptr) {
        // The failed build's exception is dropped here, so that the next Python call does not
        // start with an error pending.
        PyErr_Clear();
        return "<null>";
    }
    PyObject* text = PyObject_Repr(object);
    // The reference is consumed, so a caller must not touch the object after this call.
    Py_DECREF(object);
    if (text == nullptr) return "<repr failed>";
    const char* utf8 = PyUnicode_AsUTF8(text);
    // The UTF-8 buffer belongs to `text`, so it is copied into the string before `text` is
    // released.
    std::string result = utf8 == nullptr ? "<not utf-8>" : utf8;
    Py_DECREF(text);
    return result;
}

// The width is deduced from the array, so a text too long is cut to N - 1 characters and a zero
// always follows. In a field of 10 bytes, "XZVA" leaves six zero bytes behind it. Clearing the
// whole field first keeps old bytes out of the byte comparisons.
template <std::size_t N>
void putText(char (&field)[N], const char* text) {
    std::memset(field, 0, N);
    std::memcpy(field, text, std::min(std::strlen(text), N - 1));
}

class NavRecordsTest : public ZylsdkModuleTest {
protected:
    // Puts a new reference under `name` in the namespace of `run`.
    void keep(const char* name, PyObject* object) {
        // A failed assertion returns from `keep` alone; the calling test goes on without the name
        // being stored.
        ASSERT_NE(object, nullptr);
        PyDict_SetItemString(globals_, name, object);
        // The dictionary takes a reference of its own, so the caller's is given up here and the
        // namespace keeps the object alive.
        Py_DECREF(object);
    }
    // Takes the repr inside the script, so any result arrives as one string. A script that raises
    // gives back its error as text, which makes the comparison fail with the cause in its message.
    // Each call overwrites `shown_`.
    std::string eval(const std::string& expression) {
        if (!run("shown_ = repr(" + expression + ")\n")) return "<raised " + error_ + ">";
        const char* text = PyUnicode_AsUTF8(global("shown_"));
        return text == nullptr ? "" : text;
    }
};

// Joins the keys in the order they were inserted, each followed by a space, which is why the
// expected strings end in one. A missing, extra or moved key changes the string. The reference is
// consumed on both paths.
std::string keysOf(PyObject* dict) {
    if (dict == nullptr || !PyDict_Check(dict)) {
        Py_XDECREF(dict);
        return "<no dict>";
    }
    std::string keys;
    // The walk has to start from 0. The key and value it hands out are borrowed, so only the
    // dictionary itself is released afterwards.
    Py_ssize_t position = 0;
    PyObject* key = nullptr;
    PyObject* value = nullptr;
    while (PyDict_Next(dict, &position, &key, &value)) keys += std::string(PyUnicode_AsUTF8(key)) + " ";
    Py_DECREF(dict);
    return keys;
}

TEST_F(NavRecordsTest, DictionariesHoldTheirKeysInBuildingOrder) {
    // The last row's lambda captures this by reference, so it has to outlive the loop that runs
    // the builders.
    const SRunwayEnd end{};
    struct Row {
        const char* kind;
        std::function<PyObject*()> build;
        const char* keys;
    };
    const Row rows[] = {
        {"navaid", [] { return buildNavaidDicts(nullptr, 0); },
         "name id type classification usage pos freq range magneticVariation slavedVariation "},
        {"ILS", [] { return buildILSDicts(nullptr, 0); },
         "airportKey runwayID type classification pos range magneticVariation glideslopeAngle approachBearing "
         "backCourseAvailable "},
        {"comm", [] { return buildCommDicts(nullptr, 0); }, "airportKey name type freq pos "},
        {"waypoint", [] { return buildWaypointDicts(nullptr, 0); },
         "name colocated type usage bearingToNavaid distanceToNavaid pos navaid "},
        {"airport",
         [] {
             const SAirport airport{};
             return buildAirportDicts(&airport, 0);
         },
         "airportKey faaID icaoID type name country state county city elevation ownership usage magneticVariation "
         "trafficAltitude fssAvailable notamAvailable atcAvailable segmentedCircle landingFeesCharged "
         "jointUseAirport militaryLandingRights customsEntryPoint fuelTypes frameService engineService "
         "bottledOxygen bulkOxygen beaconLensColor basedAircraft annualCommercialOps annualGeneralAvOps "
         "annualMilitaryOps attendanceFlags lightingFlags pos runways comms "},
        {"runway",
         [] {
             // Zeroed memory gives a runway whose `next` is null, so the list holds exactly one
             // entry.
             SRunway* runway = static_cast<SRunway*>(std::calloc(1, sizeof(SRunway)));
             PyObject* list = buildRunwayList(runway);
             std::free(runway);
             // The list only lends its item. The extra reference is taken before the list is
             // released, since the dictionary would otherwise go with it.
             PyObject* first = list == nullptr ? nullptr : Py_XNewRef(PyList_GetItem(list, 0));
             Py_XDECREF(list);
             return first;
         },
         "airportKey length width surfaceType surfaceCondition pavementType pcn subgradeStrength tirePressure "
         "closed pcl pattern elevation base recip "},
        {"runway end", [&end] { return buildRunwayEndDict(end); },
         "id trueHeading magneticHeading markings pos thresholdCrossingHeight displacedThreshold rvr rvv "
         "edgeLights endLights centerlineLights touchdownLights alignLights thresholdLights sequenceFlashing "
         "numLightSystems lightSystems edgeLightIntensity glideslopeType glideslopePlacement "
         "glideslopeConfiguration glideslope localizer "},
    };
    for (const Row& row : rows) EXPECT_EQ(keysOf(row.build()), row.keys) << row.kind;
}

TEST_F(NavRecordsTest, AnAirportListsEveryRunwayAndOnlyItsFirstStation) {
    SRunway runways[3] = {};
    const char* ids[3][2] = {{"06", "24"}, {"15", "33"}, {"10", "28"}};
    for (int i = 0; i < 3; ++i) {
        putText(runways[i].airportKey, "XZVA");
        putText(runways[i].baseEnd.id, ids[i][0]);
        putText(runways[i].reciprocalEnd.id, ids[i][1]);
        runways[i].length = 5000.0f + 1000.0f * static_cast<float>(i);
        // The last runway's `next` stays null and ends the chain.
        if (i < 2) runways[i].next = &runways[i + 1];
    }
    SILS localizer{};
    putText(localizer.airportKey, "XZVA");
    putText(localizer.runwayID, "24");
    localizer.approachBearing = 242.5f;
    // Just this one end gets an ILS part; the other pointers stay null, so the checks below can
    // compare a filled end with empty ones.
    runways[0].reciprocalEnd.localizer = &localizer;
    SComm comms[2] = {};
    putText(comms[0].name, "XZVA TOWER");
    putText(comms[1].name, "XZVA GROUND");
    comms[0].freq[0] = 118.5f;
    // The second station is linked so that the test can tell the head alone from the whole chain:
    // `comms` has to be one dictionary, that of the tower, and not a list.
    comms[0].next = &comms[1];
    SAirport airport{};
    putText(airport.airportKey, "XZVA");
    airport.runways = runways;
    airport.comms = comms;
    keep("airport", buildAirportDicts(&airport, 0));

    EXPECT_EQ(eval("[(r['base']['id'], r['recip']['id'], r['length']) for r in airport['runways']]"),
              "[('06', '24', 5000.0), ('15', '33', 6000.0), ('10', '28', 7000.0)]");
    EXPECT_EQ(eval("(airport['comms']['name'], airport['comms']['freq'])"),
              "('XZVA TOWER', (118.5, 0.0, 0.0, 0.0, 0.0))");
    EXPECT_EQ(eval("[(e['runwayID'], e['approachBearing']) for e in (airport['runways'][0]['recip']['localizer'],)]"),
              "[('24', 242.5)]");
    // An end without an ILS part gets the empty ILS dictionary, never None.
    EXPECT_EQ(eval("airport['runways'][0]['recip']['glideslope']"),
              "{'airportKey': '', 'runwayID': '', 'type': 0, 'classification': 0, 'pos': {'lat': 0.0, 'lon': 0.0, "
              "'alt': 0.0}, 'range': 0.0, 'magneticVariation': 0.0, 'glideslopeAngle': 0.0, 'approachBearing': 0.0, "
              "'backCourseAvailable': 0}");
    EXPECT_EQ(eval("airport['runways'][1]['base']['localizer'] == airport['runways'][0]['recip']['glideslope']"),
              "True");
}

TEST_F(NavRecordsTest, ChainsBecomeListsInOrderAndNothingBecomesEmpty) {
    SNavaid navaids[3] = {};
    const char* names[3] = {"ALPHA", "BRAVO", "CHARLIE"};
    for (int i = 0; i < 3; ++i) {
        putText(navaids[i].id, names[i]);
        navaids[i].type = i == 2 ? 8 : 1;
        if (i < 2) navaids[i].next = &navaids[i + 1];
    }
    // The same chain is built twice: with 1 it becomes a list of all three records, with 0 a
    // single dictionary of the head.
    keep("navaids", buildNavaidDicts(navaids, 1));
    keep("first", buildNavaidDicts(navaids, 0));
    EXPECT_EQ(eval("[(n['id'], n['type']) for n in navaids]"), "[('ALPHA', 1), ('BRAVO', 1), ('CHARLIE', 8)]");
    EXPECT_EQ(eval("first['id']"), "'ALPHA'");

    // Both objects are new references made while the table is initialised, and `shown` releases
    // them. A null `empty` marks a kind whose single form is not checked here.
    struct Row {
        const char* kind;
        PyObject* list;
        PyObject* single;
        const char* empty;
    };
    const Row rows[] = {
        {"navaid", buildNavaidDicts(nullptr, 1), buildNavaidDicts(nullptr, 0),
         "{'name': '', 'id': '', 'type': 0, 'classification': 0, 'usage': 0, 'pos': {'lat': 0.0, 'lon': 0.0, "
         "'alt': 0.0}, 'freq': 0.0, 'range': 0.0, 'magneticVariation': 0.0, 'slavedVariation': 0.0}"},
        {"comm", buildCommDicts(nullptr, 1), buildCommDicts(nullptr, 0),
         "{'airportKey': '', 'name': '', 'type': 0, 'freq': (0.0, 0.0, 0.0, 0.0, 0.0), 'pos': {'lat': 0.0, "
         "'lon': 0.0, 'alt': 0.0}}"},
        {"waypoint", buildWaypointDicts(nullptr, 1), buildWaypointDicts(nullptr, 0),
         "{'name': '', 'colocated': 0, 'type': 0, 'usage': 0, 'bearingToNavaid': 0.0, 'distanceToNavaid': 0.0, "
         "'pos': {'lat': 0.0, 'lon': 0.0, 'alt': 0.0}, 'navaid': ''}"},
        {"ILS", buildILSDicts(nullptr, 1), nullptr, nullptr},
        {"airport", buildAirportDicts(nullptr, 1), nullptr, nullptr},
        {"runway", buildRunwayList(nullptr), nullptr, nullptr},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(shown(row.list), "[]") << row.kind;
        if (row.empty != nullptr) {
            EXPECT_EQ(shown(row.single), row.empty) << row.kind;
        }
    }
}

TEST_F(NavRecordsTest, ValuesAreTheFieldsWidened) {
    SWaypoint waypoint{};
    putText(waypoint.name, "ZEBRA");
    waypoint.colocated = 1;
    waypoint.type = 3;
    waypoint.usage = 2;
    waypoint.bearingToNavaid = 271.25f;
    // 0.1 has no exact float, so widening to double shows the float's true value,
    // 0.10000000149011612; 271.25 is exact and prints unchanged.
    waypoint.distanceToNavaid = 0.1f;
    waypoint.pos = {-3600.5, 7200.25, 0.0};
    putText(waypoint.navaid, "ZVA");
    keep("w", buildWaypointDicts(&waypoint, 0));
    EXPECT_EQ(eval("w"),
              "{'name': 'ZEBRA', 'colocated': 1, 'type': 3, 'usage': 2, 'bearingToNavaid': 271.25, "
              "'distanceToNavaid': 0.10000000149011612, 'pos': {'lat': -3600.5, 'lon': 7200.25, 'alt': 0.0}, "
              "'navaid': 'ZVA'}");

    SRunwayEnd end{};
    // Eight different values, 0 to 77, so a lost or swapped entry shows in the tuple.
    for (int i = 0; i < 8; ++i) end.lightSystems[i] = i * 11;
    end.numLightSystems = 8;
    end.edgeLightIntensity = 3;
    end.sequenceFlashing = 1;
    keep("end", buildRunwayEndDict(end));
    EXPECT_EQ(eval("(end['lightSystems'], end['numLightSystems'], end['edgeLightIntensity'], end['sequenceFlashing'])"),
              "((0, 11, 22, 33, 44, 55, 66, 77), 8, 3, 1)");
}

TEST_F(NavRecordsTest, TextsStopShortOfTheirFieldsEnd) {
    // Fields filled to the last byte with no zero: the dictionary keeps width - 1 characters.
    SNavaid navaid{};
    // No zero is left in the field, so a conversion that searched for one without a limit would
    // run on into the bytes behind it. The 40 bytes here give 39 characters.
    std::memset(navaid.name, 'N', sizeof(navaid.name));
    std::memset(navaid.id, 'I', sizeof(navaid.id));
    SComm comm{};
    std::memset(comm.airportKey, 'K', sizeof(comm.airportKey));
    std::memset(comm.name, 'C', sizeof(comm.name));
    SWaypoint waypoint{};
    std::memset(waypoint.navaid, 'V', sizeof(waypoint.navaid));
    SRunwayEnd end{};
    std::memset(end.id, 'E', sizeof(end.id));
    keep("navaid", buildNavaidDicts(&navaid, 0));
    keep("comm", buildCommDicts(&comm, 0));
    keep("waypoint", buildWaypointDicts(&waypoint, 0));
    keep("end", buildRunwayEndDict(end));
    EXPECT_EQ(eval("(len(navaid['name']), len(navaid['id']), len(comm['airportKey']), len(comm['name']), "
                   "len(waypoint['navaid']), len(end['id']))"),
              "(39, 7, 9, 21, 11, 3)");
}

TEST_F(NavRecordsTest, DatabaseTextsThatAreNoUtf8StillBecomeStrings) {
    SAirport airport{};
    // The bytes C3 BC would be one character in UTF-8, but the text as a whole is not valid UTF-8,
    // and they come out as two. The closing 81 becomes U+FFFD.
    putText(airport.name, "Z\xC3\xBCrich \xE9\x81");  // UTF-8 bytes, a code page byte, an unassigned one
    putText(airport.city, "S\xE3o Paulo");
    keep("airport", buildAirportDicts(&airport, 0));
    // The doubled backslashes leave the escapes for Python to read, so the comparison is made by
    // code point.
    EXPECT_EQ(eval("airport['name'] == 'Z\\xc3\\xbcrich \\xe9\\ufffd'"), "True");
    EXPECT_EQ(eval("airport['city'] == 'S\\xe3o Paulo'"), "True");
}

TEST_F(NavRecordsTest, AnAirportDictionaryReadsBackIntoItsRecord) {
    SAirport original;
    // The records are compared with memcmp, padding included, so both are cleared byte by byte.
    // The list pointers stay null in the original because reading a dictionary does not fill them.
    std::memset(&original, 0, sizeof(original));
    putText(original.airportKey, "XZVA");
    putText(original.faaID, "ZVA");
    putText(original.icaoID, "XZVA");
    putText(original.name, "Vane Field");
    putText(original.country, "ZY");
    putText(original.state, "VA");
    putText(original.county, "Lee");
    putText(original.city, "Vane");
    original.type = 1;
    original.elevation = 1480.5f;
    original.ownership = 2;
    original.usage = 3;
    original.magneticVariation = -4.25f;
    original.trafficAltitude = 2480.0f;
    original.atcAvailable = 1;
    original.customsEntryPoint = 1;
    original.fuelTypes = 6;
    original.frameService = 7;
    original.lightingFlags = 9;
    original.annualMilitaryOps = 1200;
    original.pos = {1.5, -2.5, 1480.5};
    keep("airport", buildAirportDicts(&original, 0));

    SAirport read;
    std::memset(&read, 0, sizeof(read));
    readAirportDict(global("airport"), &read);
    // Floats survive the trip bit for bit, since widening to double and narrowing back loses
    // nothing.
    EXPECT_EQ(std::memcmp(&read, &original, sizeof(read)), 0);

    // A name too long keeps 39 characters; a missing key reads 0 over whatever was there.
    ASSERT_TRUE(run("airport['name'] = 'x' * 45\ndel airport['frameService']\nairport['airportKey'] = 'K' * 15\n"));
    // The record still holds the first result, with `frameService` at 7, so the 0 below proves
    // that a missing key is written and not skipped.
    readAirportDict(global("airport"), &read);
    EXPECT_EQ(std::string(read.name), std::string(39, 'x'));
    EXPECT_EQ(std::string(read.airportKey), std::string(9, 'K'));
    EXPECT_EQ(read.frameService, 0);
    EXPECT_EQ(read.fuelTypes, 6);
}

TEST_F(NavRecordsTest, ANavaidDictionaryReadsBackIntoItsRecord) {
    SNavaid original;
    std::memset(&original, 0, sizeof(original));
    putText(original.name, "VANE");
    putText(original.id, "ZVA");
    original.type = 9;
    original.classification = 4;
    original.usage = 2;
    original.pos = {100.0, 200.0, 300.0};
    original.freq = 113.9f;
    original.range = 40.0f;
    original.magneticVariation = 3.5f;
    original.slavedVariation = -1.0f;
    keep("navaid", buildNavaidDicts(&original, 0));
    SNavaid read;
    std::memset(&read, 0, sizeof(read));
    readNavaidDict(global("navaid"), &read);
    EXPECT_EQ(std::memcmp(&read, &original, sizeof(read)), 0);

    // A value that is no number reads 0 and leaves the script call's error pending.
    ASSERT_TRUE(run("navaid['freq'] = 'fast'\nnavaid['id'] = 'ABCDEFGHIJ'\n"));
    // `freq` still holds 113.9 from the first read, so the 0 has to come from this one. The id has
    // 8 bytes and keeps 7 of the ten characters.
    readNavaidDict(global("navaid"), &read);
    EXPECT_EQ(read.freq, 0.0f);
    EXPECT_EQ(std::string(read.id), "ABCDEFG");
    EXPECT_NE(PyErr_Occurred(), nullptr);
    // Cleared here because the last check expects that no error is pending.
    PyErr_Clear();

    SNavaid fromNothing{};
    // A value other than 0 shows that a null dictionary still overwrites the fields, and does so
    // without raising.
    fromNothing.type = 5;
    readNavaidDict(nullptr, &fromNothing);
    EXPECT_EQ(fromNothing.type, 0);
    EXPECT_EQ(PyErr_Occurred(), nullptr);
}

}  // namespace
