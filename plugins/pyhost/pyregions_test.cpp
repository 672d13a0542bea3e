/*
 * Checks the region, airport, ray and ground methods against a fake host with simple geometry
 * whose answers can be worked out by hand. Region nodes come from the fake's allocator and are
 * tracked until they are given back; TearDown fails a test that leaves one behind. The polygon,
 * circle, airport, ray and release fakes note their arguments, and the tests compare those notes
 * in order. The allocator, the nearest airport, the user object and the ground queries leave no
 * note, so expected lists do not mention them. The last test removes the host's entries and
 * expects zeros.
 */
#include "plugins/pyhost/pyregions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "plugins/pyhost/testing/module_testing.h"
#include "plugins/pyhost/testing/tag_testing.h"

namespace {


// A host that counts the region blocks it hands out and takes back, tests polygons of up to
// six corners (a seventh answers 0, as the program's host does), and holds one airport whose
// bounds are the box 0..1 degrees north and east.
struct RegionFakeHost {
    // Blocks given and not yet returned: allocateCleared adds to it, freeNodes takes from it.
    std::set<void*> liveBlocks;
    // Counts blocks given since the last reset and does not fall when they are freed, so a zero
    // proves that no chain was begun.
    int blocksGiven = 0;
    bool refuseBlocks = false;
    std::vector<std::string> calls;
    bool airportLoaded = true;
};
RegionFakeHost regionHost;

template <class... Values>
void regionNote(int entry, Values... values) {
    std::ostringstream line;
    line << entry;
    ((line << ' ' << values), ...);
    regionHost.calls.push_back(line.str());
}

void* allocateCleared(std::uint32_t size) {
    // With refuseBlocks set, two blocks are given and the third is refused, so a chain fails
    // halfway with two nodes to give back.
    if (regionHost.refuseBlocks && regionHost.blocksGiven >= 2) return nullptr;
    void* block = std::calloc(1, size);
    regionHost.liveBlocks.insert(block);
    ++regionHost.blocksGiven;
    return block;
}
SDLLRegionNode* freeNodes(SDLLRegionNode* first) {
    int freed = 0;
    while (first != nullptr) {
        // Read before the node is freed, since its memory is gone afterwards.
        SDLLRegionNode* next = first->next;
        // erase answers 0 for a pointer that is not in the set, so a node freed twice is caught as
        // well as a foreign one.
        EXPECT_EQ(regionHost.liveBlocks.erase(first), 1u) << "a node the host never gave";
        std::free(first);
        first = next;
        ++freed;
    }
    // Notes how many nodes came back, so "318 4" means the whole chain of four was returned in one
    // call.
    regionNote(kHostFreeNodeList, freed);
    return nullptr;
}
// Even-odd crossings over latitude and longitude; the corners are noted in chain order.
std::int32_t pointInPolygon(const SDLLPosition* p, const SDLLRegionNode* first) {
    std::vector<SDLLPosition> corners;
    std::ostringstream order;
    for (const SDLLRegionNode* node = first; node != nullptr; node = node->next) {
        corners.push_back(node->position);
        order << ' ' << node->position.latitude << '/' << node->position.longitude;
    }
    regionNote(kHostPointInPolygon, corners.size(), order.str());
    // Answered after the note, so the tests still see the corners of a chain that is too short or
    // too long.
    if (corners.size() < 3 || corners.size() > 6) return 0;
    bool inside = false;
    // j trails i and starts at the last corner, so the edge that closes the polygon is tested too.
    // The size check above keeps size() - 1 from wrapping on an empty chain.
    for (std::size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++) {
        const SDLLPosition& a = corners[i];
        const SDLLPosition& b = corners[j];
        // An edge counts if its ends lie on different sides of the point's latitude, which also
        // keeps the division from zero. For (1, 1) in the square, the edge at longitude 0 is not
        // to the right and the edge at 2 is, so one flip leaves it inside. For (3, 1) no edge
        // spans the latitude.
        if ((a.latitude > p->latitude) != (b.latitude > p->latitude) &&
            p->longitude < (b.longitude - a.longitude) * (p->latitude - a.latitude) / (b.latitude - a.latitude) + a.longitude)
            inside = !inside;
    }
    return inside ? 1 : 0;
}
std::int32_t pointInCircle(const SDLLPosition* centre, const SDLLPosition* p, float radius) {
    regionNote(kHostPointInCircle, centre->latitude, p->latitude, radius);
    const double d = std::hypot(p->latitude - centre->latitude, p->longitude - centre->longitude);
    // The rim counts as inside: from (4, 5) to (1, 1) the distance is 5, so radius 5 answers 1 and
    // 4.99 answers 0.
    return d > radius ? 0 : 1;
}
std::int32_t inAirportBounds(const SDLLPosition* p, std::int32_t key) {
    // The tag is noted as readable text, and a tag that is neither of the two expected becomes
    // "other". The quotes make the padding blanks visible.
    regionNote(kHostPointInAirportBounds, key == tagOf("XZVA") ? "XZVA" : key == tagOf("XZ  ") ? "'XZ  '" : "other");
    const bool within = p->latitude >= 0 && p->latitude <= 1 && p->longitude >= 0 && p->longitude <= 1;
    return key == tagOf("XZVA") && within ? 1 : 0;
}
std::int32_t nearestAirport(const SDLLPosition*, SAirport* out, float* distance) {
    // Answers 0 and leaves both outputs untouched when no airport is loaded.
    if (!regionHost.airportLoaded) return 0;
    std::strcpy(out->airportKey, "XZVA");
    *distance = 12.0f;
    return 1;
}
std::int32_t regionUser(SDLLObjectRef* out) {
    *out = {42, tagOf("wobj"), tagOf("plan")};
    return 1;
}
// Flag 1 meets the terrain at the end's latitude and longitude below zero feet; flag 4 meets
// the object 77 on the way.
char intersect(const SDLLPosition* from, const SDLLPosition* to, const SDLLObjectRef* ref, SRayHit* out,
               std::int32_t flags) {
    regionNote(kHostIntersectRayWithWorld, ref != nullptr ? ref->objectPtr : -1, flags);
    *out = SRayHit{};
    // The terrain test comes first, so with both flags set a ray ending below zero meets the
    // ground. Flags 6 lack bit 1 but hold bit 4, so that ray meets object 77.
    if ((flags & 1) != 0 && to->altitude < 0) {
        out->collided = 1;
        out->pos = {to->latitude, to->longitude, 0.0};
    } else if ((flags & 4) != 0) {
        out->collided = 1;
        out->pos = {from->latitude, from->longitude, from->altitude};
        out->object = {77, tagOf("wobj"), tagOf("ship")};
    }
    return out->collided;
}
// The ground fakes derive their answers from the position, so a test can tell that the right
// coordinate arrived: latitude 2.5 gives a height of 250, longitude 1 a normal with z 1.
double groundHeight(const SDLLPosition* p) { return 100.0 * p->latitude; }
SDLLVector groundNormal(const SDLLPosition* p) { return {0.0, 1.0, p->longitude}; }
std::int32_t groundType(const SDLLPosition* p) { return p->latitude > 0 ? 3 : 1; }

class RegionsTest : public ZylsdkModuleTest {
protected:
    void SetUp() override {
        // The fakes share this global, so blocks, notes and switches from the test before must go
        // first.
        regionHost = RegionFakeHost{};
        setEntry(kHostAllocateClearedBlock, allocateCleared);
        setEntry(kHostFreeNodeList, freeNodes);
        setEntry(kHostPointInPolygon, pointInPolygon);
        setEntry(kHostPointInCircle, pointInCircle);
        setEntry(kHostPointInAirportBounds, inAirportBounds);
        setEntry(kHostNearestAirport, nearestAirport);
        setEntry(kHostGetUserObject, regionUser);
        setEntry(kHostIntersectRayWithWorld, intersect);
        setEntry(kHostGroundHeight, groundHeight);
        setEntry(kHostGroundNormal, groundNormal);
        setEntry(kHostGetGroundTypeAtPos, groundType);
        ZylsdkModuleTest::SetUp();
        ASSERT_TRUE(run("import zylsdk\n"
                        "def at(lat, lon, alt=0.0):\n"
                        "    return {'lat': lat, 'lon': lon, 'alt': alt}\n"
                        "square = [at(0, 0), at(0, 2), at(2, 2), at(2, 0)]\n"
                        "xzva = {'airportKey': 'XZVA', 'name': 'ZYLVANE VALLEY'}\n"));
    }
    void TearDown() override {
        // Runs after each test of this fixture, so a leaked chain fails even a test that does not
        // look at the blocks.
        EXPECT_TRUE(regionHost.liveBlocks.empty()) << "region nodes the plug-in kept";
        ZylsdkModuleTest::TearDown();
    }
    std::string eval(const std::string& expression) { return reprOf(expression); }
};

TEST_F(RegionsTest, ARegionIsTheHostsChainInListOrderReleasedWhateverTheAnswer) {
    struct Row {
        const char* call;
        const char* answer;
        std::vector<std::string> host;
    };
    const Row rows[] = {
        {"zylsdk.PointInRegion(at(1, 1), square)", "1", {"314 4  0/0 0/2 2/2 2/0", "318 4"}},
        {"zylsdk.PointInRegion(at(3, 1), square)", "0", {"314 4  0/0 0/2 2/2 2/0", "318 4"}},
        {"zylsdk.PointInRegion(at(1, 1), tuple(square))", "1", {"314 4  0/0 0/2 2/2 2/0", "318 4"}},
        // A seventh corner: the host answers 0, the chain goes back all the same.
        {"zylsdk.PointInRegion(at(1, 1), square + [at(2, -1), at(1, -1), at(0, -1)])", "0",
         {"314 7  0/0 0/2 2/2 2/0 2/-1 1/-1 0/-1", "318 7"}},
        // Items that are no dictionaries are corners at zero.
        {"zylsdk.PointInRegion(at(1, 1), [at(0, 2), 'corner', 5])", "0", {"314 3  0/2 0/0 0/0", "318 3"}},
        // An empty list is a null head, and no chain to give back.
        {"zylsdk.PointInRegion(at(1, 1), [])", "0", {"314 0 "}},
    };
    for (const Row& row : rows) {
        regionHost.calls.clear();
        EXPECT_EQ(eval(row.call), row.answer) << row.call;
        EXPECT_EQ(regionHost.calls, row.host) << row.call;
        // Checked per row, so a leak is reported with the call that caused it.
        EXPECT_TRUE(regionHost.liveBlocks.empty()) << row.call;
    }
    regionHost.calls.clear();
    // A number is no sequence, so this call fails before a chain exists and adds no release to the
    // notes.
    EXPECT_EQ(eval("zylsdk.PointInRegion(at(1, 1), 5)"), "<TypeError>");
    // The first corner is already in the chain when the text latitude raises, so one node has to
    // go back: the "318 1" expected below.
    EXPECT_EQ(eval("zylsdk.PointInRegion(at(1, 1), [at(0, 0), {'lat': 'north'}])"), "<TypeError>");
    EXPECT_EQ(regionHost.calls, std::vector<std::string>{"318 1"});
    // A host that runs out of blocks: MemoryError, and the corners it gave go back.
    regionHost.calls.clear();
    regionHost.refuseBlocks = true;
    // The rows above have raised the count well past two; without this reset the first block would
    // already be refused.
    regionHost.blocksGiven = 0;
    EXPECT_EQ(eval("zylsdk.PointInRegion(at(1, 1), square)"), "<MemoryError>");
    // Two corners were given before the refusal. The polygon entry has no line here, so a partial
    // chain is not asked about.
    EXPECT_EQ(regionHost.calls, std::vector<std::string>{"318 2"});
}

TEST_F(RegionsTest, CirclesAndAirportsAnswerFromTheHostsBounds) {
    const std::pair<const char*, const char*> rows[] = {
        {"zylsdk.PointInCircle(at(1, 1), at(1, 1), 0)", "1"},
        {"zylsdk.PointInCircle(at(1, 1), at(4, 5), 5)", "1"},
        {"zylsdk.PointInCircle(at(1, 1), at(4, 5), 4.99)", "0"},
        {"zylsdk.PointInAirport(at(0.5, 0.5), xzva)", "1"},
        {"zylsdk.PointInAirport(at(1.5, 0.5), xzva)", "0"},
        {"zylsdk.PointInAirport(at(0.5, 0.5))", "1"},
        {"zylsdk.PointInAirport(at(1.5, 0.5))", "0"},
        {"zylsdk.PointInAirport(at(0.5, 0.5), {'airportKey': 'XZ'})", "0"},
        {"zylsdk.PointInAirport(at(0.5, 0.5), {})", "0"},
    };
    // The calls run in row order and the notes are not cleared between them, so the list below
    // follows the rows. Nine rows give eight lines, since the airport without a key stops before
    // the host is asked.
    for (const auto& [call, answer] : rows) EXPECT_EQ(eval(call), answer) << call;
    // The centre goes first; a short key is blank-padded; an empty one asks nothing.
    EXPECT_EQ(regionHost.calls, (std::vector<std::string>{"315 1 1 0", "315 4 1 5", "315 4 1 4.99", "316 XZVA",
                                                          "316 XZVA", "316 XZVA", "316 XZVA", "316 'XZ  '"}));
    // No airport loaded: nothing is near, so nothing is inside.
    regionHost.airportLoaded = false;
    regionHost.calls.clear();
    EXPECT_EQ(eval("zylsdk.PointInAirport(at(0.5, 0.5))"), "0");
    // The bounds entry is not called at all when the lookup finds no airport.
    EXPECT_TRUE(regionHost.calls.empty());
}

TEST_F(RegionsTest, RaysAndGroundQueriesReturnTheHostsAnswers) {
    // The same ray is cast with three arguments and with the user vehicle named as the fourth;
    // equal results show that the short form fills in that vehicle.
    ASSERT_TRUE(run("user = zylsdk.GetUserObject()\n"
                    "three = zylsdk.RayWorldIntersection(at(0.5, 0.5, 100), at(0.6, 0.5, -10), 1)\n"
                    "four = zylsdk.RayWorldIntersection(at(0.5, 0.5, 100), at(0.6, 0.5, -10), user, 1)\n"))
        << error_;
    EXPECT_EQ(eval("three == four"), "True");
    EXPECT_EQ(eval("three"), "{'collided': 1, 'pos': {'lat': 0.6, 'lon': 0.5, 'alt': 0.0}, 'object': "
                             "{'objectPtr': 0, 'superSig': 0, 'classSig': 0}}");
    // The ray ends at 50 feet, above the fake's terrain, and flag 4 is not set, so the hit record
    // stays empty.
    EXPECT_EQ(eval("zylsdk.RayWorldIntersection(at(0.5, 0.5, 100), at(0.6, 0.5, 50), 1)"),
              "{'collided': 0, 'pos': {'lat': 0.0, 'lon': 0.0, 'alt': 0.0}, 'object': "
              "{'objectPtr': 0, 'superSig': 0, 'classSig': 0}}");
    EXPECT_EQ(eval("zylsdk.RayWorldIntersection(at(1, 2, 3), at(1, 2, 50), {'objectPtr': 9}, 6)['object']"
                   "['objectPtr']"),
              "77");
    // The three calls without a foreign reference pass object 42. The last line has 9, so a given
    // reference replaces the user vehicle.
    EXPECT_EQ(regionHost.calls, (std::vector<std::string>{"182 42 1", "182 42 1", "182 42 1", "182 9 6"}));
    const std::pair<const char*, const char*> rows[] = {
        {"zylsdk.GroundHeight(at(2.5, 1))", "250.0"},
        {"zylsdk.GroundNormal(at(2.5, 1))", "{'x': 0.0, 'y': 1.0, 'z': 1.0}"},
        {"zylsdk.GetGroundTypeAtPos(at(2.5, 1))", "3"},
        {"zylsdk.CalculateRunwayRegions(1, 'a', None, [], {}, 2.5)", "None"},
        {"zylsdk.CalculateRunwayRegions({'length': 'long'}, 1, 2, 3, 4, 5)", "None"},
        {"zylsdk.CalculateRunwayRegions(1, 2, 3, 4, 5)", "<TypeError>"},
        {"zylsdk.RayWorldIntersection(at(1, 2), at(1, 2))", "<TypeError>"},
        {"zylsdk.GroundHeight(at(2.5, 1), 1)", "<TypeError>"},
    };
    regionHost.calls.clear();
    for (const auto& [call, answer] : rows) EXPECT_EQ(eval(call), answer) << call;
    // The ground fakes write no notes, so an empty list here shows that the runway calls and the
    // calls with wrong arguments reached none of the noting entries.
    EXPECT_TRUE(regionHost.calls.empty());
    EXPECT_EQ(regionHost.blocksGiven, 0);
}

TEST_F(RegionsTest, AHostWithoutTheEntriesAnswersZeros) {
    // Removes the entries after the module has been set up, so the methods exist but find no host
    // function behind them.
    clearHostApi();
    const std::pair<const char*, const char*> rows[] = {
        {"zylsdk.PointInRegion(at(1, 1), square)", "0"},
        {"zylsdk.PointInCircle(at(1, 1), at(1, 1), 0)", "0"},
        {"zylsdk.PointInAirport(at(0.5, 0.5))", "0"},
        {"zylsdk.GroundHeight(at(2.5, 1))", "0.0"},
        {"zylsdk.RayWorldIntersection(at(1, 2), at(1, 2), 1)['collided']", "0"},
    };
    // PointInRegion gets no block here either, yet answers 0: a missing allocator is told apart
    // from one that ran out, which raises MemoryError.
    for (const auto& [call, answer] : rows) EXPECT_EQ(eval(call), answer) << call;
}

}  // namespace
