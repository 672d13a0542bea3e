#include "core/sim/serialindex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <unordered_map>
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

// Serials whose probe starts at the slot, none of them in `taken` (which gains them).
std::vector<std::uint32_t> serialsAt(const CSerialTable& table, std::uint32_t slot, int n,
                                     std::vector<std::uint32_t>& taken) {
    std::vector<std::uint32_t> found;
    for (std::uint32_t serial = 1; static_cast<int>(found.size()) < n; ++serial)
        if (table.home(serial) == slot && std::find(taken.begin(), taken.end(), serial) == taken.end())
            found.push_back(serial);
    taken.insert(taken.end(), found.begin(), found.end());
    return found;
}

struct STableCase {
    const char* name;
    std::vector<std::uint32_t> homes;  // one entry per home slot listed, in order of entry
    std::vector<int> erased;           // indexes into the entries, erased in order
};

TEST(SerialTableTest, EntriesSharingAndCrossingRunsStayFoundAfterErasing) {
    // Sixteen slots: every case fits without growing, so the homes are the slots probed.
    const std::vector<STableCase> cases = {
        {"run wraps past the last slot, its head erased", {15, 15, 15, 0}, {0}},
        {"run wraps past the last slot, its tail erased", {15, 15, 15, 0}, {2}},
        {"middle of a run erased", {4, 4, 4, 5}, {1}},
        {"an entry at its own home is not pulled back", {3, 3, 5, 4}, {0}},
        {"two runs merged, then both heads erased", {6, 6, 8, 8, 7}, {0, 2}},
        {"everything erased", {9, 9, 10}, {1, 0, 2}},
    };
    for (const STableCase& c : cases) {
        SCOPED_TRACE(c.name);
        CSerialTable table;
        CWorldObject objects[8];
        table.assign(0xFFFFFFFFu, &objects[7]);  // sizes the table, then leaves it empty
        table.erase(0xFFFFFFFFu);
        ASSERT_EQ(table.capacity(), 16u);
        std::vector<std::uint32_t> taken;
        std::vector<std::uint32_t> serials;
        for (std::uint32_t home : c.homes) serials.push_back(serialsAt(table, home, 1, taken)[0]);
        for (std::size_t i = 0; i < serials.size(); ++i) table.assign(serials[i], &objects[i]);
        ASSERT_EQ(table.capacity(), 16u);
        for (int e : c.erased) table.erase(serials[static_cast<std::size_t>(e)]);
        for (std::size_t i = 0; i < serials.size(); ++i) {
            const bool erased = std::find(c.erased.begin(), c.erased.end(), static_cast<int>(i)) != c.erased.end();
            EXPECT_EQ(table.find(serials[i]), erased ? nullptr : &objects[i]) << i;
        }
        EXPECT_EQ(table.size(), serials.size() - c.erased.size());
        // A serial whose home lies in the run, never entered, is still missing.
        EXPECT_EQ(table.find(serialsAt(table, c.homes[0], 1, taken)[0]), nullptr);
    }
}

TEST(SerialTableTest, ReplacingAndErasingMissingSerialsKeepOneEntryEach) {
    CSerialTable table;
    CWorldObject objects[2];
    EXPECT_EQ(table.find(5), nullptr);
    table.erase(5);  // nothing entered yet
    table.assign(5, &objects[0]);
    table.assign(5, &objects[1]);
    table.assign(0, &objects[0]);  // 0 names no object
    table.erase(6);
    EXPECT_EQ(table.size(), 1u);
    EXPECT_EQ(table.find(5), &objects[1]);
    EXPECT_EQ(table.find(0), nullptr);
    table.clear();
    EXPECT_EQ(table.find(5), nullptr);
    EXPECT_EQ(table.size(), 0u);
    table.assign(5, &objects[0]);
    EXPECT_EQ(table.find(5), &objects[0]);
}

TEST(SerialTableTest, AgreesWithAMapThroughGrowthAndMixedErasing) {
    CSerialTable table;
    std::unordered_map<std::uint32_t, CWorldObject*> model;
    CWorldObject objects[3];
    std::mt19937 random(87);
    // Serials from a narrow band and from the top of the range, so runs form and wrap.
    std::uniform_int_distribution<std::uint32_t> pick(1, 1500);
    for (int step = 0; step < 20000; ++step) {
        std::uint32_t serial = pick(random);
        if (serial > 1200) serial = 0xFFFFFFFFu - (serial - 1200);
        CWorldObject* object = &objects[step % 3];
        // Entering outweighs erasing early, then the other way round, so the table grows and drains.
        if (random() % 10 < (step < 10000 ? 7u : 3u)) {
            table.assign(serial, object);
            model[serial] = object;
        } else {
            table.erase(serial);
            model.erase(serial);
        }
        if (step % 500 == 0 || step == 19999) {
            ASSERT_EQ(table.size(), model.size()) << step;
            ASSERT_GE(table.capacity() * 3, 4 * table.size()) << step;  // runs stay short
            for (std::uint32_t s = 1; s <= 1200; ++s) {
                const auto found = model.find(s);
                ASSERT_EQ(table.find(s), found == model.end() ? nullptr : found->second) << s;
            }
            for (std::uint32_t s = 0xFFFFFFFFu - 300; s != 0; ++s) {
                const auto found = model.find(s);
                ASSERT_EQ(table.find(s), found == model.end() ? nullptr : found->second) << s;
            }
        }
    }
}

}  // namespace
