#include "core/sim/serialindex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "core/sim/objectcache.h"
#include "core/sim/worldobject.h"

namespace {

// A list over the indexed store; each case changes it through one list operation and the
// index must then name exactly the objects the list holds.
struct SIndexedList {
    SIndexedList() { delete list.setArray(index = new CSerialIndexedArray); }
    CWorldObjectList list{true};
    CSerialIndexedArray* index = nullptr;
    CWorldObject objects[4];
};

struct SIndexCase {
    const char* name;
    std::function<void(SIndexedList&)> change;
    std::vector<int> listed;  // which of the four objects stay listed
};

TEST(SerialIndexTest, FindsExactlyTheListedObjectsAfterEachKindOfChange) {
    const std::vector<SIndexCase> cases = {
        {"append", [](SIndexedList&) {}, {0, 1, 2, 3}},
        {"remove", [](SIndexedList& l) { l.list.remove(&l.objects[1]); }, {0, 2, 3}},
        {"removeAt front", [](SIndexedList& l) { l.list.removeAt(1); }, {1, 2, 3}},
        {"removeAt back", [](SIndexedList& l) { l.list.removeAt(4); }, {0, 1, 2}},
        {"removeAll", [](SIndexedList& l) { l.list.removeAll(); }, {}},
        {"remove then insert first",
         [](SIndexedList& l) {
             l.list.remove(&l.objects[3]);
             l.list.array()->insertAt(1, &l.objects[3]);
         },
         {0, 1, 2, 3}},
        {"replace", [](SIndexedList& l) { l.list.array()->setAt(2, &l.objects[0]); }, {0, 2, 3}},
        {"listed twice, removed once",
         [](SIndexedList& l) {
             l.list.append(&l.objects[2]);
             l.list.remove(&l.objects[2]);
         },
         {0, 1, 2, 3}},
        {"shrunk block", [](SIndexedList& l) { l.list.array()->setCapacity(2); }, {0, 1}},
        {"sorted and reversed", [](SIndexedList& l) { l.list.reverse(); }, {0, 1, 2, 3}},
    };
    for (const SIndexCase& c : cases) {
        SCOPED_TRACE(c.name);
        SIndexedList l;
        for (CWorldObject& object : l.objects) l.list.append(&object);
        c.change(l);
        for (int i = 0; i < 4; ++i) {
            const bool listed = std::find(c.listed.begin(), c.listed.end(), i) != c.listed.end();
            EXPECT_EQ(l.index->findSerial(l.objects[i].serial()), listed ? &l.objects[i] : nullptr) << i;
        }
    }
}

TEST(SerialIndexTest, SerialZeroAndUnknownSerialsNameNoObject) {
    SIndexedList l;
    l.list.append(&l.objects[0]);
    EXPECT_EQ(l.index->findSerial(0), nullptr);
    EXPECT_EQ(l.index->findSerial(CWorldObject::nextSerialNumber()), nullptr);
}

TEST(SerialIndexTest, AnObjectLeavesTheIndexWithoutBeingRead) {
    // Removal compares addresses only, so a list may drop an object that was already deleted;
    // the index must not read it then (the address sanitizer would see it).
    SIndexedList l;
    auto* doomed = new CWorldObject;
    const std::uint32_t serial = doomed->serial();
    l.list.append(doomed);
    delete doomed;
    l.list.remove(doomed);
    EXPECT_EQ(l.index->findSerial(serial), nullptr);
}

}  // namespace
