// The sample plug-in as the program loads it, driven through a host table of the test's own.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "core/math/position.h"
#include "sdk/include/zylsdk.h"
#include "sdk/include/zylsdk_entries.h"
#include "sdk/testing/sample_plugin.h"
#include "support/tag.h"

namespace {

constexpr std::int32_t kUserSerial = 11;
constexpr std::int32_t kTrainerSerial = 42;

// What the sample asked of its host.
struct RampHost {
    static inline bool hasUser = false;
    static inline SDLLPosition user{};
    static inline SDLLVector userAngles{};
    static inline std::string loaded;
    static inline int loads = 0;
    static inline SDLLObject trainer{};
    static inline SDLLPosition parked{};
    static inline SDLLVector parkedAngles{};
    static inline std::string tail;
    static inline bool secondTailNull = false;

    static std::int32_t getUserObject(SDLLObjectRef* out) {
        *out = SDLLObjectRef{};
        if (!hasUser) return 0;
        *out = SDLLObjectRef{kUserSerial, ZYL_TAG('w', 'o', 'b', 'j'), ZYL_TAG('c', 'o', 'm', 'p')};
        return 1;
    }
    static SDLLObject* loadWorldObject(const char* name, void*) {
        loaded = name;
        ++loads;
        trainer = SDLLObject{};
        trainer.object = kTrainerSerial;
        return &trainer;
    }
    static SDLLPosition getPosition(const SDLLObjectRef* ref) {
        return ref->objectPtr == kUserSerial ? user : SDLLPosition{};
    }
    static SDLLVector getOrientation(const SDLLObjectRef* ref) {
        return ref->objectPtr == kUserSerial ? userAngles : SDLLVector{};
    }
    static std::int32_t setPosition(const SDLLObjectRef* ref, const SDLLPosition* position) {
        if (ref->objectPtr == kTrainerSerial) parked = *position;
        return 1;
    }
    static std::int32_t setOrientation(const SDLLObjectRef* ref, const SDLLVector* angles) {
        if (ref->objectPtr == kTrainerSerial) parkedAngles = *angles;
        return 1;
    }
    static std::int32_t setTail(const SDLLObjectRef* ref, const char* first, const char* second) {
        if (ref->objectPtr == kTrainerSerial && first) tail = first;
        secondTailNull = second == nullptr;
        return 1;
    }
};

class ZylrampSample : public ::testing::Test {
protected:
    void SetUp() override {
        RampHost::hasUser = false;
        RampHost::loaded.clear();
        RampHost::loads = 0;
        RampHost::tail.clear();
        table_[kHostGetUserObject] = reinterpret_cast<ZylHostEntry>(&RampHost::getUserObject);
        table_[kHostLoadWorldObject] = reinterpret_cast<ZylHostEntry>(&RampHost::loadWorldObject);
        table_[kHostGetObjectPosition] = reinterpret_cast<ZylHostEntry>(&RampHost::getPosition);
        table_[kHostGetObjectOrientation] = reinterpret_cast<ZylHostEntry>(&RampHost::getOrientation);
        table_[kHostSetObjectPosition] = reinterpret_cast<ZylHostEntry>(&RampHost::setPosition);
        table_[kHostSetObjectOrientation] = reinterpret_cast<ZylHostEntry>(&RampHost::setOrientation);
        table_[kHostSetObjectTailNumber] = reinterpret_cast<ZylHostEntry>(&RampHost::setTail);
        sample_ = std::make_unique<SamplePlugin>();
        ASSERT_TRUE(sample_->start(table_));
        EXPECT_EQ(sample_->registrations, nullptr);
        ASSERT_NE(sample_->callbacks.DLLIdle, nullptr);
    }
    void TearDown() override { sample_.reset(); }
    void idle() { sample_->callbacks.DLLIdle(0.02f); }

    ZylHostEntry table_[ZYL_HOST_API_ENTRIES] = {};
    std::unique_ptr<SamplePlugin> sample_;
};

TEST_F(ZylrampSample, ParksOneTrainer250FeetLeftOfTheUserWithItsHeadingAndTail) {
    struct Case {
        double latitude;  // arc-seconds
        double heading;   // radians
    };
    const Case cases[] = {{47.5 * 3600.0, 0.0}, {47.5 * 3600.0, 1.2}, {-33.9 * 3600.0, 3.0}, {10.0 * 3600.0, -2.0}};
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        idle();
        EXPECT_EQ(RampHost::loads, 0) << "no user object yet";

        RampHost::hasUser = true;
        RampHost::user = SDLLPosition{c.latitude, -122.3 * 3600.0, 420.0};
        RampHost::userAngles = SDLLVector{0.01, c.heading, -0.02};
        idle();
        idle();
        EXPECT_EQ(RampHost::loads, 1) << "one trainer, on the first idle with a user";
        EXPECT_EQ(RampHost::loaded, "world\\zylhawk.nfo");
        EXPECT_EQ(RampHost::tail, "N462ZH");
        EXPECT_TRUE(RampHost::secondTailNull);
        EXPECT_EQ(RampHost::parkedAngles.y, c.heading);
        EXPECT_EQ(RampHost::parkedAngles.x, 0.01);

        const SPosition user = makePosition(RampHost::user.latitude, RampHost::user.longitude, 420.0);
        const SPosition parked =
            makePosition(RampHost::parked.latitude, RampHost::parked.longitude, RampHost::parked.altitude);
        EXPECT_NEAR(greatCircleDistance(user, parked), 250.0, 2.0) << c.heading;
        EXPECT_EQ(RampHost::parked.altitude, 420.0);
        // a quarter turn left of the nose
        const double left = std::remainder(user.courseTo(parked) - (c.heading - M_PI / 2.0), 2.0 * M_PI);
        EXPECT_NEAR(left, 0.0, 0.01) << c.heading;
    }
}

TEST_F(ZylrampSample, AHostWithoutTheEntriesIsLeftAlone) {
    table_[kHostSetObjectTailNumber] = nullptr;
    RampHost::hasUser = true;
    idle();
    EXPECT_EQ(RampHost::loads, 0);
    EXPECT_STREQ(sample_->info.name, "Zylvane ramp sample");
}

}  // namespace
