/*
 * Checks the navigation methods against a fake host that allocates real chains and tracks every
 * record until it is released. The fill entries add records to localHost.live, the release entries
 * take them out and log their number, so a leaked chain or one sent to the wrong entry shows up
 * after the Python calls. The nearest entries write fixed answers, and one of them stores the
 * position it was asked about. SetUp replaces localHost before each test.
 */
#include "plugins/pyhost/pylocalnav.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <set>
#include <vector>

#include "plugins/pyhost/testing/module_testing.h"

namespace {

// Local chains of a few records each, allocated as the host does; `live` is what no release
// entry has taken back yet and `released` the release entries in call order.
struct LocalFakeHost {
    // While false, the fill entries answer with a null head, which stands for a host with no data.
    bool loaded = false;
    std::set<void*> live;
    std::vector<int> released;
    SDLLPosition asked{};
    float askedMhz = 0.0f;
};
LocalFakeHost localHost;

// Links count records both ways. With count 3 the first record becomes the head and each later one
// is hung on the next pointer of the one before; calloc leaves the last next pointer null, which
// ends the walk in localRelease.
template <class Record>
void localChain(Record** head, int count) {
    *head = nullptr;
    if (!localHost.loaded) return;
    Record* previous = nullptr;
    for (int i = 0; i < count; ++i) {
        auto* record = static_cast<Record*>(std::calloc(1, sizeof(Record)));
        localHost.live.insert(record);
        record->previous = previous;
        if (previous != nullptr) previous->next = record;
        else *head = record;
        previous = record;
    }
}
template <int Entry, class Record>
void localRelease(Record* head) {
    // Logged before the walk, so the release of a null chain counts as well.
    localHost.released.push_back(Entry);
    while (head != nullptr) {
        // Read before the record is freed, since the pointer lies inside it.
        Record* next = head->next;
        localHost.live.erase(head);
        std::free(head);
        head = next;
    }
}
void localNavaids(SNavaid** head) { localChain(head, 2); }
void localILS(SILS** head) { localChain(head, 1); }
void localComms(SComm** head) { localChain(head, 3); }
void localWaypoints(SWaypoint** head) { localChain(head, 2); }
void localAirports(SAirport** head) {
    localChain(head, 1);
    // The head is null while nothing is loaded, so it is tested before the key is written.
    if (*head != nullptr) std::strcpy((*head)->airportKey, "XZVA");
}

std::int32_t localNearestNavaid(const SDLLPosition* position, std::int32_t, SNavaid* out, float* distance) {
    localHost.asked = *position;
    std::strcpy(out->id, "ZVA");
    *distance = 3.5f;
    return 1;
}
std::int32_t localNearestComm(const SDLLPosition*, float mhz, SComm* out, float* distance) {
    localHost.askedMhz = mhz;
    // An exact comparison works because 128.25 has an exact float value. Any other frequency takes
    // the not-found path and leaves the outputs untouched.
    if (mhz != 128.25f) return 0;
    std::strcpy(out->name, "ZYLVANE APPROACH");
    *distance = 2.0f;
    return 1;
}

class LocalNavTest : public ZylsdkModuleTest {
protected:
    void SetUp() override {
        localHost = LocalFakeHost{};
        setEntry(kHostGetLocalNavaids, localNavaids);
        setEntry(kHostGetLocalILS, localILS);
        setEntry(kHostGetLocalComms, localComms);
        // The same filler serves stations and centres, so both lists have three records.
        setEntry(kHostGetLocalCenterComms, localComms);
        setEntry(kHostGetLocalAirports, localAirports);
        setEntry(kHostGetLocalWaypoints, localWaypoints);
        setEntry(kHostFreeNavaidList, localRelease<kHostFreeNavaidList, SNavaid>);
        setEntry(kHostFreeILSList, localRelease<kHostFreeILSList, SILS>);
        setEntry(kHostFreeCommList, localRelease<kHostFreeCommList, SComm>);
        setEntry(kHostFreeAirportList, localRelease<kHostFreeAirportList, SAirport>);
        setEntry(kHostFreeWaypointList, localRelease<kHostFreeWaypointList, SWaypoint>);
        setEntry(kHostNearestNavaid, localNearestNavaid);
        setEntry(kHostNearestComm, localNearestComm);
        setEntry(kHostNearestAirportComm, localNearestComm);
        ZylsdkModuleTest::SetUp();
        ASSERT_TRUE(run("from zylsdk import *\n"));
    }
};

// Calls one list method on an empty host, then all six with data, then LocalAirports again for its
// key. That makes eight releases, with the airport entry first, sixth and last.
TEST_F(LocalNavTest, EveryLocalChainGoesBackToItsKindsReleaseEntry) {
    ASSERT_TRUE(run("none = LocalAirports()\n")) << error_;
    EXPECT_EQ(PyList_Size(global("none")), 0);
    localHost.loaded = true;
    ASSERT_TRUE(run("sizes = [len(LocalNavaids()), len(LocalILS()), len(LocalComms()), len(LocalCenters()),"
                    " len(LocalAirports()), len(LocalWaypoints())]\nkey = LocalAirports()[0]['airportKey']\n"))
        << error_;
    PyObject* expected = Py_BuildValue("[iiiiii]", 2, 1, 3, 3, 1, 2);
    EXPECT_EQ(PyObject_RichCompareBool(global("sizes"), expected, Py_EQ), 1);
    // Py_BuildValue returned a new reference that the test owns.
    Py_DECREF(expected);
    EXPECT_STREQ(PyUnicode_AsUTF8(global("key")), "XZVA");
    EXPECT_TRUE(localHost.live.empty());
    // The empty chain of the first call goes back too.
    EXPECT_EQ(localHost.released, (std::vector<int>{kHostFreeAirportList, kHostFreeNavaidList, kHostFreeILSList, kHostFreeCommList,
                                                    kHostFreeCommList, kHostFreeAirportList, kHostFreeWaypointList,
                                                    kHostFreeAirportList}));
    // The extra argument must raise TypeError.
    EXPECT_FALSE(run("LocalNavaids(1)\n"));
    EXPECT_EQ(error_, "TypeError");
}

// Covers a station that is found, one that is not, and a position dict with keys left out.
TEST_F(LocalNavTest, NearestQueriesAnswerTheRecordAndItsDistanceOrZeros) {
    ASSERT_TRUE(run("found = NearestAirportComm({'lat': 1.0, 'lon': 2.0}, 128.25)\n"
                    "unused = NearestComm({'lat': 1.0}, 133.3)\n"
                    "nav = NearestNavaid({'lat': 10.0, 'lon': 20.0}, 1)\n"))
        << error_;
    PyObject* found = global("found");
    EXPECT_STREQ(PyUnicode_AsUTF8(PyDict_GetItemString(PyTuple_GetItem(found, 0), "name")), "ZYLVANE APPROACH");
    EXPECT_EQ(PyFloat_AsDouble(PyTuple_GetItem(found, 1)), 2.0);
    PyObject* unused = global("unused");
    EXPECT_STREQ(PyUnicode_AsUTF8(PyDict_GetItemString(PyTuple_GetItem(unused, 0), "name")), "");
    EXPECT_EQ(PyFloat_AsDouble(PyTuple_GetItem(unused, 1)), 0.0);
    // Only the navaid fake stores the position, so these values come from the third call; its dict
    // has no altitude, which is read as 0.
    EXPECT_EQ(localHost.asked.latitude, 10.0);
    EXPECT_EQ(localHost.asked.altitude, 0.0);
    EXPECT_FALSE(run("NearestComm({'lat': 'north'}, 128.25)\n"));
    EXPECT_EQ(error_, "TypeError");
}

}  // namespace
