#include "core/sim/objectplaces.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <new>
#include <vector>

#include "core/math/position.h"
#include "core/sim/particles.h"

namespace {

// Objects from 0 to 100 arc-seconds north and east count.
bool inSquare(double latitude, double longitude) {
    return latitude >= 0.0 && latitude <= 100.0 && longitude >= 0.0 && longitude <= 100.0;
}

// The plain walk reading each object's position.
std::int32_t walkedCount(const CWorldObjectList& list) {
    std::int32_t n = 0;
    for (std::uint32_t i = 1; i <= list.count(); ++i)
        if (const CWorldObject* object = list.at(i))
            n += inSquare(object->position().latitude, object->position().longitude.value) ? 1 : 0;
    return n;
}

// Moves as simulated objects do: its place is written without anyone being told.
class CDriftingPlace : public CWorldObject {
public:
    bool movesBySimulation() const override { return true; }
    void drift(double latitude, double longitude) { position_ = makePosition(latitude, longitude, 0.0); }
};

class ObjectPlaces : public ::testing::Test {
protected:
    CWorldObject* add(double latitude, double longitude) {
        objects_.push_back(std::make_unique<CWorldObject>());
        objects_.back()->setPosition(makePosition(latitude, longitude, 0.0));
        list_.append(objects_.back().get());
        return objects_.back().get();
    }
    std::int32_t counted() { return places_.count(list_, inSquare); }

    std::vector<std::unique_ptr<CWorldObject>> objects_;
    CWorldObjectList list_{true};
    CObjectPlaces places_;
};

// Between counts objects are placed elsewhere, added, taken out, deleted and swapped for others
// at the same place in the list: each count sees the list as it is then.
TEST_F(ObjectPlaces, TheCountFollowsObjectsPlacedAddedRemovedAndSwapped) {
    CWorldObject* in = add(50.0, 50.0);
    add(100.0, 0.0);  // on the corner
    CWorldObject* out = add(150.0, 50.0);
    CWorldObject* far = add(50.0, 500.0);
    CWorldObject* spare = nullptr;
    struct Step {
        const char* what;
        std::function<void()> change;
        std::int32_t expected;
    };
    const Step steps[] = {
        {"as placed", [] {}, 2},
        {"again, unchanged", [] {}, 2},
        {"one moved in", [&] { out->setPosition(makePosition(10.0, 10.0, 5000.0)); }, 3},
        {"one moved out", [&] { in->setPosition(makePosition(-1.0, 50.0, 0.0)); }, 2},
        {"one added", [&] { spare = add(20.0, 20.0); }, 3},
        {"one taken out", [&] { list_.remove(out); }, 2},
        {"an empty place", [&] { list_.append(nullptr); }, 2},
        {"an outside one swapped for an inside one", [&] { list_.array()->setAt(list_.findIndex(far), out); }, 3},
        {"one deleted",
         [&] {
             list_.remove(spare);
             for (auto& object : objects_)
                 if (object.get() == spare) object.reset();
         },
         2},
    };
    for (const Step& step : steps) {
        step.change();
        EXPECT_EQ(counted(), step.expected) << step.what;
        EXPECT_EQ(counted(), walkedCount(list_)) << step.what;
    }
}

// Objects that move every frame are read where they are at each count, though nobody tells
// the places: a drifting object and an effect that follows its emitter.
TEST_F(ObjectPlaces, ObjectsThatMoveEveryFrameAreReadWhereTheyAreNow) {
    add(50.0, 50.0);
    CDriftingPlace drifting;
    drifting.drift(60.0, 60.0);
    list_.append(&drifting);
    struct GeneratorDeleter {
        void operator()(CParticleGenerator* g) const { delete g; }
    };
    std::unique_ptr<CParticleGenerator, GeneratorDeleter> effect(new (std::nothrow) CParticleGenerator);
    ASSERT_NE(effect, nullptr);
    effect->keepEmittingAt(makePosition(500.0, 500.0, 0.0));
    list_.append(effect.get());
    EXPECT_EQ(counted(), 2);

    const std::uint32_t epoch = worldPlacementEpoch;
    drifting.drift(500.0, 60.0);
    EXPECT_EQ(counted(), 1);
    effect->keepEmittingAt(makePosition(1.0, 1.0, 0.0));
    EXPECT_EQ(counted(), 2);
    drifting.drift(0.0, 0.0);
    EXPECT_EQ(counted(), 3);
    EXPECT_EQ(worldPlacementEpoch, epoch) << "the moves were to go untold";
    list_.removeAll();
}

}  // namespace
