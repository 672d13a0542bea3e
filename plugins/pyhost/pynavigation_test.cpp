#include "plugins/pyhost/pynavigation.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "plugins/pyhost/testing/module_testing.h"

namespace {

struct FakeNavaid {
    std::string id;
    std::int32_t type;
};

// A navigation database of a few records, handed out as the host does: chains of allocated
// records that only the free entries release. `live` counts what is still out.
struct NavFakeHost {
    std::vector<FakeNavaid> vors;
    std::vector<FakeNavaid> ndbs;
    std::vector<std::string> waypoints;
    bool hasAirport = false;
    std::vector<std::string> texts;  // every search text, in call order
    int hostCalls = 0;
    std::set<void*> live;  // records the fake allocated and no free entry released yet
    std::vector<int> frees;  // the free entries called, with a chain
    SDLLPosition position{};
    float mhz = 0.0f;
    SDLLObjectRef radioRef{};
    std::int32_t radioKind = -1;
    std::int32_t radioUnit = -1;
    bool radioTuned = false;
};
NavFakeHost navHost;

template <class Record>
Record* navAllocate() {
    auto* record = static_cast<Record*>(std::calloc(1, sizeof(Record)));
    navHost.live.insert(record);
    return record;
}
void navRelease(void* record) {
    // The plug-in's own one-record airport chains come here too.
    navHost.live.erase(record);
    std::free(record);
}
template <class Record>
void navAppend(Record** head, Record* record) {
    Record** end = head;
    Record* previous = nullptr;
    while (*end != nullptr) {
        previous = *end;
        end = &(*end)->next;
    }
    record->previous = previous;
    *end = record;
}
template <std::size_t N>
void navText(char (&field)[N], const std::string& text) {
    std::strncpy(field, text.c_str(), N - 1);
}

SRunway* navRunway(const char* base, const char* recip) {
    SRunway* runway = navAllocate<SRunway>();
    navText(runway->airportKey, "XZVA");
    navText(runway->baseEnd.id, base);
    navText(runway->reciprocalEnd.id, recip);
    return runway;
}
void navFillAirport(SAirport& airport) {
    navText(airport.airportKey, "XZVA");
    navText(airport.icaoID, "XZVA");
    navText(airport.name, "Vane Field");
    navAppend(&airport.runways, navRunway("06", "24"));
    navAppend(&airport.runways, navRunway("15", "33"));
    navAppend(&airport.runways, navRunway("10", "28"));
    airport.runways->reciprocalEnd.localizer = navAllocate<SILS>();
    navText(airport.runways->reciprocalEnd.localizer->runwayID, "24");
    for (const char* name : {"VANE TOWER", "VANE GROUND"}) {
        SComm* comm = navAllocate<SComm>();
        navText(comm->name, name);
        navAppend(&airport.comms, comm);
    }
}

std::int32_t navFindNavaids(const char* text, std::int32_t mask, SNavaid** head) {
    ++navHost.hostCalls;
    navHost.texts.emplace_back(text);
    *head = nullptr;
    std::int32_t count = 0;
    const auto take = [&](const std::vector<FakeNavaid>& index) {
        for (const FakeNavaid& navaid : index) {
            if ((navaid.type & mask) == 0) continue;
            SNavaid* record = navAllocate<SNavaid>();
            navText(record->id, navaid.id);
            record->type = navaid.type;
            navAppend(head, record);
            ++count;
        }
    };
    if (mask & 1) take(navHost.vors);
    if (mask & 8) take(navHost.ndbs);
    return count;
}
std::int32_t navFindWaypoints(const char* name, SWaypoint** head) {
    ++navHost.hostCalls;
    navHost.texts.emplace_back(name);
    *head = nullptr;
    for (const std::string& waypoint : navHost.waypoints) {
        SWaypoint* record = navAllocate<SWaypoint>();
        navText(record->name, waypoint);
        navAppend(head, record);
    }
    return static_cast<std::int32_t>(navHost.waypoints.size());
}
std::int32_t navFindAirports(const char* text, SAirport** head) {
    ++navHost.hostCalls;
    navHost.texts.emplace_back(text);
    *head = nullptr;
    if (!navHost.hasAirport) return 0;
    SAirport* airport = navAllocate<SAirport>();
    navFillAirport(*airport);
    navAppend(head, airport);
    return 1;
}
std::int32_t navFindILS(const char* airportKey, const char* runwayId, SILS** head) {
    ++navHost.hostCalls;
    navHost.texts.emplace_back(airportKey);
    navHost.texts.emplace_back(runwayId);
    *head = nullptr;
    return 0;
}
std::int32_t navSearchAirportsByKey(const char* key, SAirport* out) {
    ++navHost.hostCalls;
    navHost.texts.emplace_back(key);
    if (!navHost.hasAirport || std::strcmp(key, "XZVA") != 0) return 0;
    navFillAirport(*out);
    return 1;
}
std::int32_t navNearestAirport(const SDLLPosition* position, SAirport* out, float* distance) {
    ++navHost.hostCalls;
    navHost.position = *position;
    if (!navHost.hasAirport) return 0;
    navFillAirport(*out);
    *distance = 1.5f;
    return 1;
}
std::int32_t navNearestCenterComm(const SDLLPosition* position, float mhz, SComm* out, float* distance) {
    ++navHost.hostCalls;
    navHost.position = *position;
    navHost.mhz = mhz;
    if (mhz != 127.25f) return 0;
    navText(out->name, "ZYL CENTER");
    out->freq[0] = mhz;
    *distance = 42.5f;
    return 1;
}

template <class Record>
void navFreeChain(Record* head) {
    while (head != nullptr) {
        Record* next = head->next;
        navRelease(head);
        head = next;
    }
}
template <int Entry, class Record>
void navFree(Record* head) {
    if (head != nullptr) navHost.frees.push_back(Entry);
    navFreeChain(head);
}
void navFreeAirports(SAirport* head) {
    if (head != nullptr) navHost.frees.push_back(kHostFreeAirportList);
    while (head != nullptr) {
        SAirport* next = head->next;
        for (SRunway* runway = head->runways; runway != nullptr;) {
            SRunway* following = runway->next;
            for (SRunwayEnd* end : {&runway->baseEnd, &runway->reciprocalEnd}) {
                navRelease(end->glideslope);
                navRelease(end->localizer);
            }
            navRelease(runway);
            runway = following;
        }
        navFreeChain(head->comms);
        navRelease(head);
        head = next;
    }
}

std::int32_t navUserObject(SDLLObjectRef* out) {
    *out = {42, ZYL_TAG('w', 'o', 'b', 'j'), ZYL_TAG('p', 'l', 'a', 'n')};
    return 1;
}
void navRadio(const SDLLObjectRef* ref, std::int32_t kind, std::int32_t unit) {
    ++navHost.hostCalls;
    navHost.radioRef = *ref;
    navHost.radioKind = kind;
    navHost.radioUnit = unit;
}
std::int32_t navTunedType(const SDLLObjectRef* ref, std::int32_t kind, std::int32_t unit) {
    navRadio(ref, kind, unit);
    return navHost.radioTuned ? 2 : 0;
}
std::int32_t navTunedNavaid(const SDLLObjectRef* ref, std::int32_t kind, std::int32_t unit, SNavaid* out) {
    navRadio(ref, kind, unit);
    std::memset(out, 0, 4);
    if (!navHost.radioTuned) return 0;
    navText(out->id, "ZVA");
    out->freq = 113.5f;
    return 1;
}
std::int32_t navTunedILS(const SDLLObjectRef* ref, std::int32_t kind, std::int32_t unit, SILS* localizer,
                         SILS* second, SILS* third, SILS* fourth, SILS* fifth, SILS* sixth) {
    navRadio(ref, kind, unit);
    for (SILS* record : {localizer, second, third, fourth, fifth, sixth}) std::memset(record, 0, 4);
    if (!navHost.radioTuned) return 0;
    navText(localizer->runwayID, "24L");
    navText(second->runwayID, "24G");
    navText(fifth->runwayID, "24M");
    return 2;
}
std::int32_t navTunedComm(const SDLLObjectRef* ref, std::int32_t kind, std::int32_t unit, SComm* out) {
    navRadio(ref, kind, unit);
    std::memset(out, 0, 4);
    if (!navHost.radioTuned) return 0;
    navText(out->name, "VANE TOWER");
    return 4;
}

class NavigationTest : public ZylsdkModuleTest {
protected:
    void SetUp() override {
        navHost = NavFakeHost{};
        setEntry(kHostFindNavaidsById, navFindNavaids);
        setEntry(kHostFindNavaidsByName, navFindNavaids);
        setEntry(kHostFindWaypointsByName, navFindWaypoints);
        setEntry(kHostFindAirportsByFAA, navFindAirports);
        setEntry(kHostFindAirportsByICAO, navFindAirports);
        setEntry(kHostFindAirportsByName, navFindAirports);
        setEntry(kHostFindILS, navFindILS);
        setEntry(kHostSearchAirportsByKey, navSearchAirportsByKey);
        setEntry(kHostNearestAirport, navNearestAirport);
        setEntry(kHostNearestCenterComm, navNearestCenterComm);
        setEntry(kHostFreeNavaidList, navFree<kHostFreeNavaidList, SNavaid>);
        setEntry(kHostFreeWaypointList, navFree<kHostFreeWaypointList, SWaypoint>);
        setEntry(kHostFreeILSList, navFree<kHostFreeILSList, SILS>);
        setEntry(kHostFreeAirportList, navFreeAirports);
        setEntry(kHostGetUserObject, navUserObject);
        setEntry(kHostGetRadioTunedType, navTunedType);
        setEntry(kHostGetRadioTunedNavaid, navTunedNavaid);
        setEntry(kHostGetRadioTunedILS, navTunedILS);
        setEntry(kHostGetRadioTunedComm, navTunedComm);
        ZylsdkModuleTest::SetUp();
        ASSERT_TRUE(run("import zylsdk\n"));
    }
    void TearDown() override {
        EXPECT_TRUE(navHost.live.empty()) << "records the plug-in kept";
        ZylsdkModuleTest::TearDown();
    }
    std::string eval(const std::string& expression) {
        if (!run("shown_ = repr(" + expression + ")\n")) return "<raised " + error_ + ">";
        const char* text = PyUnicode_AsUTF8(global("shown_"));
        return text == nullptr ? "" : text;
    }
};

TEST_F(NavigationTest, SearchesOfAnEmptyDatabaseFindNothingAndRaiseNothing) {
    for (const char* call : {"zylsdk.SearchNavaidsByID('ZVA', 9)", "zylsdk.SearchNavaidsByName('VANE', 9)",
                             "zylsdk.SearchWaypointsByName('ZEBRA', 0)", "zylsdk.SearchAirportsByFAA('ZVA')",
                             "zylsdk.SearchAirportsByICAO('XZVA')", "zylsdk.SearchAirportsByName('Vane')",
                             "zylsdk.SearchILS('XZVA', '24')"}) {
        EXPECT_EQ(eval(call), "[]") << call;
    }
    // The one-record searches answer the empty dictionary of their kind.
    ASSERT_TRUE(run("empty = zylsdk.SearchAirportsByKey('')\n"
                    "near, distance = zylsdk.NearestAirport({'lat': 1.0, 'lon': 2.0, 'alt': 3.0})\n"
                    "center, centerDistance = zylsdk.NearestCenterComm({}, 120.0)\n"))
        << error_;
    EXPECT_EQ(eval("(empty['airportKey'], empty['name'], empty['elevation'], empty['runways'], empty['pos'])"),
              "('', '', 0.0, [], {'lat': 0.0, 'lon': 0.0, 'alt': 0.0})");
    EXPECT_EQ(eval("empty['comms']"),
              "{'airportKey': '', 'name': '', 'type': 0, 'freq': (0.0, 0.0, 0.0, 0.0, 0.0), 'pos': {'lat': 0.0, "
              "'lon': 0.0, 'alt': 0.0}}");
    EXPECT_EQ(eval("near == empty and distance == 0.0"), "True");
    EXPECT_EQ(eval("(center == empty['comms'], centerDistance)"), "(True, 0.0)");
    // Only the two one-record airports went back (they may hold lists); no empty chain did.
    EXPECT_EQ(navHost.frees, std::vector<int>(2, kHostFreeAirportList));
}

TEST_F(NavigationTest, NavaidSearchesPassTheTypeMaskToTheHost) {
    navHost.vors = {{"ZVA", 1}, {"ZVA", 1 | 4}};
    navHost.ndbs = {{"ZVA", 8}};
    struct Row {
        int mask;
        const char* found;
    };
    for (const Row& row : {Row{0, "[]"}, Row{1, "[1, 5]"}, Row{8, "[8]"}, Row{9, "[1, 5, 8]"}, Row{4, "[]"}}) {
        for (const char* method : {"SearchNavaidsByID", "SearchNavaidsByName"}) {
            EXPECT_EQ(eval("[n['type'] for n in zylsdk." + std::string(method) + "('ZVA', " +
                           std::to_string(row.mask) + ")]"),
                      row.found)
                << method << " " << row.mask;
        }
    }
    // Each chain the host found went back to the navaid free entry.
    EXPECT_EQ(navHost.frees, std::vector<int>(6, kHostFreeNavaidList));
}

TEST_F(NavigationTest, SearchTextsReachTheHostCutToTheirBuffers) {
    struct Row {
        const char* call;
        std::vector<std::size_t> lengths;
    };
    const Row rows[] = {
        {"zylsdk.SearchNavaidsByID('x' * 63, 1)", {62}},
        {"zylsdk.SearchNavaidsByName('x' * 80, 9)", {62}},
        {"zylsdk.SearchWaypointsByName('x' * 62, 7)", {62}},
        {"zylsdk.SearchAirportsByFAA('x' * 63)", {62}},
        {"zylsdk.SearchAirportsByICAO('x' * 63)", {62}},
        {"zylsdk.SearchAirportsByName('x' * 100)", {62}},
        {"zylsdk.SearchAirportsByKey('x' * 63)", {62}},
        {"zylsdk.SearchILS('x' * 31, 'y' * 40)", {30, 30}},
        {"zylsdk.SearchILS('XZVA', '24')", {4, 2}},
    };
    for (const Row& row : rows) {
        navHost.texts.clear();
        ASSERT_TRUE(run(std::string("result = ") + row.call + "\n")) << row.call << " " << error_;
        std::vector<std::size_t> lengths;
        for (const std::string& text : navHost.texts) lengths.push_back(text.size());
        EXPECT_EQ(lengths, row.lengths) << row.call;
    }
    // The host reads code page 1252.
    navHost.texts.clear();
    ASSERT_TRUE(run("zylsdk.SearchAirportsByName('S\\xe3o')\n"));
    EXPECT_EQ(navHost.texts, std::vector<std::string>{"S\xE3o"});
}

TEST_F(NavigationTest, FoundAirportsComeWithTheirRunwaysAndFirstStation) {
    navHost.hasAirport = true;
    ASSERT_TRUE(run("found = zylsdk.SearchAirportsByICAO('XZVA')\n"
                    "keyed = zylsdk.SearchAirportsByKey('XZVA')\n"
                    "near, distance = zylsdk.NearestAirport({'lat': 10.0, 'lon': -20.0, 'alt': 30.0})\n"))
        << error_;
    EXPECT_EQ(eval("[(a['name'], [r['base']['id'] for r in a['runways']], a['comms']['name']) for a in found]"),
              "[('Vane Field', ['06', '15', '10'], 'VANE TOWER')]");
    EXPECT_EQ(eval("found[0]['runways'][0]['recip']['localizer']['runwayID']"), "'24'");
    EXPECT_EQ(eval("keyed == found[0] and near == keyed"), "True");
    EXPECT_EQ(eval("distance"), "1.5");
    EXPECT_EQ(navHost.position.latitude, 10.0);
    EXPECT_EQ(navHost.position.longitude, -20.0);
    EXPECT_EQ(navHost.position.altitude, 30.0);
    // The list, and the lists hung under the two one-record answers, went back to the host.
    EXPECT_EQ(navHost.frees, std::vector<int>(3, kHostFreeAirportList));
}

TEST_F(NavigationTest, TheNearestCentreIsAskedOnTheFrequencyGiven) {
    ASSERT_TRUE(run("center, distance = zylsdk.NearestCenterComm({'lat': 5.0}, 127.25)\n")) << error_;
    EXPECT_EQ(eval("(center['name'], center['freq'][0], distance)"), "('ZYL CENTER', 127.25, 42.5)");
    EXPECT_EQ(navHost.mhz, 127.25f);
    EXPECT_EQ(navHost.position.latitude, 5.0);
}

TEST_F(NavigationTest, ArgumentErrorsRaiseBeforeAnyHostCall) {
    struct Row {
        const char* call;
        const char* error;
    };
    const Row rows[] = {
        {"zylsdk.SearchNavaidsByID(5, 1)", "TypeError"},
        {"zylsdk.SearchNavaidsByName('ZVA')", "TypeError"},
        {"zylsdk.SearchWaypointsByName('ZEBRA', 'all')", "TypeError"},
        {"zylsdk.SearchAirportsByKey(None)", "TypeError"},
        {"zylsdk.SearchILS('XZVA')", "TypeError"},
        {"zylsdk.NearestAirport({'lat': 'north'})", "TypeError"},
        {"zylsdk.NearestCenterComm({}, 'centre')", "TypeError"},
        {"zylsdk.GetTunedType(1)", "TypeError"},
        {"zylsdk.GetTunedNavaid({'objectPtr': 'me'}, 1, 1)", "TypeError"},
    };
    for (const Row& row : rows) {
        EXPECT_FALSE(run(std::string("zylsdk_result = ") + row.call + "\n")) << row.call;
        EXPECT_EQ(error_, row.error) << row.call;
    }
    EXPECT_EQ(navHost.hostCalls, 0);
}

TEST_F(NavigationTest, TunedRadiosAskTheReferencedVehicleOrTheUsers) {
    navHost.radioTuned = true;
    EXPECT_EQ(eval("zylsdk.GetTunedType({'objectPtr': 7, 'superSig': 1, 'classSig': 2}, 2, 0)"), "2");
    EXPECT_EQ(navHost.radioRef.objectPtr, 7);
    EXPECT_EQ(navHost.radioRef.classSig, 2);
    EXPECT_EQ(navHost.radioKind, 2);
    EXPECT_EQ(navHost.radioUnit, 0);  // the host takes 0 as radio 1

    EXPECT_EQ(eval("zylsdk.GetTunedType(1, 2)"), "2");
    EXPECT_EQ(navHost.radioRef.objectPtr, 42);
    EXPECT_EQ(navHost.radioKind, 1);
    EXPECT_EQ(navHost.radioUnit, 2);

    EXPECT_EQ(eval("(lambda n: (n['id'], n['freq']))(zylsdk.GetTunedNavaid(2, 1))"), "('ZVA', 113.5)");
    EXPECT_EQ(eval("[r['runwayID'] for r in zylsdk.GetTunedILS({'objectPtr': 7}, 2, 1)]"),
              "['24L', '24G', '', '', '24M', '']");
    EXPECT_EQ(navHost.radioRef.objectPtr, 7);
    EXPECT_EQ(eval("zylsdk.GetTunedComm(1, 1)['name']"), "'VANE TOWER'");
    EXPECT_EQ(navHost.radioKind, 1);
}

TEST_F(NavigationTest, ARadioTunedToNothingGivesZeros) {
    ASSERT_TRUE(run("kind = zylsdk.GetTunedType({'objectPtr': 99}, 2, 1)\n"
                    "navaid = zylsdk.GetTunedNavaid({'objectPtr': 99}, 2, 1)\n"
                    "ils = zylsdk.GetTunedILS(2, 1)\n"
                    "comm = zylsdk.GetTunedComm(1, 1)\n"))
        << error_;
    EXPECT_EQ(eval("kind"), "0");
    EXPECT_EQ(eval("(navaid['id'], navaid['type'], navaid['freq'])"), "('', 0, 0.0)");
    EXPECT_EQ(eval("(len(ils), all(r['runwayID'] == '' and r['range'] == 0.0 for r in ils))"), "(6, True)");
    EXPECT_EQ(eval("(comm['name'], comm['freq'])"), "('', (0.0, 0.0, 0.0, 0.0, 0.0))");
}

}  // namespace
