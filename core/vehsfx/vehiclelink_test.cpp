#include "core/vehsfx/vehiclelink.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>

#include "core/base/stream.h"
#include "core/base/testing/streamtext.h"
#include "core/flight/airplane.h"
#include "core/object/registry.h"
#include "core/propulsion/enginemanager.h"
#include "core/propulsion/pistonengine.h"
#include "core/radio/adf.h"
#include "core/radio/audiopanel.h"
#include "core/radio/commradio.h"
#include "core/radio/navradio.h"
#include "core/radio/testing/radio_vehicle.h"
#include "core/radio/vehicleradios.h"
#include "core/sim/testing/partmaker_testing.h"
#include "core/sim/vehicle.h"
#include "core/sim/worldobject.h"
#include "core/sound/soundengine.h"
#include "core/subsystems/dependent.h"
#include "core/subsystems/flapcontrol.h"
#include "core/subsystems/testing/subsystem_testing.h"
#include "core/systems/systems.h"
#include "core/vehsfx/testing/link_vehicle.h"
#include "core/vehsfx/testing/sfx_testing.h"
#include "core/vehsfx/vehsfx.h"
#include "support/testing/scoped_seam.h"

namespace {

struct ScopedVehicleSfxMaker : ScopedVehicleSoundSetMaker {
    ScopedVehicleSfxMaker() : ScopedVehicleSoundSetMaker(&makeVehicleSoundSet) {}
};

struct ScopedCurrentObject {
    explicit ScopedCurrentObject(CWorldObject* object) : previous(gCurrentObject) { gCurrentObject = object; }
    ~ScopedCurrentObject() { gCurrentObject = previous; }
    CWorldObject* previous;
};

// A ground vehicle gets the base set, reads what the link gives of it, and plays its
// touchdown through the flight engine's key: the vehicle itself.
TEST(VehicleSfxLink, AVehicleReadingItsDescriptionGetsADrivenSet) {
    ScopedVehicleSfxMaker maker;
    CRecordingSfxSound sound;
    CVehicle vehicle("plan");
    std::string text = "<bgno>\n<sfxd>\nzzzz\nmissing.sfx\n<endo>\n";
    CMemoryStream in(text.data(), static_cast<std::uint32_t>(text.size()), "sveh", 1, CStream::kTextMode);
    vehicle.readFrom(in, 1);
    auto* link = dynamic_cast<CVehicleSfxLink*>(vehicle.soundSet());
    ASSERT_NE(link, nullptr);
    ASSERT_NE(link->set(), nullptr);
    EXPECT_FALSE(link->isAirVehicle());
    EXPECT_EQ(link->engineCount(), -1);
    EXPECT_EQ(link->soundObject(), static_cast<const CWorldObject*>(&vehicle));
    CWorldObject* previous = gCurrentObject;
    gCurrentObject = &vehicle;
    EXPECT_TRUE(link->isCurrentObject());
    vehicle.updateSounds();  // no names: nothing plays, nothing breaks
    gCurrentObject = previous;
    EXPECT_TRUE(sound.started.empty());
}

// An airplane whose touchdown the test sets up: the load at contact and the ground.
class CLinkTestPlane : public CAirplane {
public:
    void touchDownWith(double loadFactor, int contact, int ground) {
        totalMass_ = 70.0;
        totalWeight_ = totalMass_ * kGravity;
        gravityForce_ = SVector(0.0, -totalWeight_, 0.0);
        accelerationBody_ = SVector(0.0, (loadFactor - 1.0) * kGravity, 0.0);
        groundContact_ = contact;
        groundType_ = ground;
    }
};

// The set's description: the trainer's own lines for the sounds the links drive.
const char* kLinkSfx =
    "<bgno>\n<tire>\n1\ntire1.wav\n\n<flap>\n3\nnotch1.wav\n\nnotch2.wav\n\nnotch3.wav\n\n"
    "<gyro>\ngyrostart.wav\ngyro.wav\n<elt_>\nelt.wav\n<outr>\nouter.wav\n<midl>\nmiddle.wav\n<innr>\ninner.wav\n"
    "<gmsg>\n<bgno>\n<grou>\nmstr\n<endo>\n<endo>\n";

class VehicleSfxLinkPlane : public ::testing::Test {
protected:
    VehicleSfxLinkPlane() {
        std::filesystem::create_directories("world");
        std::ofstream("world/link.sfx", std::ios::binary) << kLinkSfx;
        readFromText(plane, sfxLinkPlaneText("link.sfx", 0), "sveh");
        link = dynamic_cast<CVehicleSfxLink*>(plane.soundSet());
    }

    template <class T>
    T* subsystem() {
        auto* systems = dynamic_cast<CSystems*>(plane.systems()->eventHandler());
        for (CSubsystem* each : systems->subsystems())
            if (auto* found = dynamic_cast<T*>(each)) return found;
        return nullptr;
    }
    CDependent* master() {
        auto* systems = dynamic_cast<CSystems*>(plane.systems()->eventHandler());
        for (CSubsystem* each : systems->subsystems())
            if (each->unitId() == makeTag("mstr")) return dynamic_cast<CDependent*>(each);
        return nullptr;
    }
    void frame() { plane.updateSounds(); }

    ScopedSfxLinkWorld world;
    CRecordingSfxSound sound;
    CLinkTestPlane plane;
    ScopedCurrentObject current{&plane};
    CVehicleSfxLink* link = nullptr;
};

// The gyro follows the battery master: silent while it is off, spinning up when it goes on,
// then running; after unbinding nothing is read any more.
TEST_F(VehicleSfxLinkPlane, TheGyroSpinsUpWhenTheMasterGoesOn) {
    ASSERT_NE(link, nullptr);
    ASSERT_NE(master(), nullptr);
    link->bind(true);
    int state = -1;
    ASSERT_TRUE(link->powerState(state));
    EXPECT_EQ(state, 0);
    frame();
    EXPECT_EQ(sound.lastNamed("gyrostart.wav"), nullptr);

    master()->setState(1);
    frame();
    ASSERT_NE(sound.lastNamed("gyrostart.wav"), nullptr);
    sound.endVoice(sound.started.back());
    frame();
    ASSERT_NE(sound.lastNamed("gyro.wav"), nullptr);
    EXPECT_TRUE(sound.lastNamed("gyro.wav")->playing);

    master()->setState(0);
    frame();
    EXPECT_FALSE(sound.lastNamed("gyro.wav")->playing);

    link->unbind();
    EXPECT_FALSE(link->powerState(state));
}

// The flap control answers its default request: two notches down play the second pair.
TEST_F(VehicleSfxLinkPlane, FlapsMovedTwoNotchesPlayTheSecondPair) {
    ASSERT_NE(link, nullptr);
    CFlapControl* flaps = subsystem<CFlapControl>();
    ASSERT_NE(flaps, nullptr);
    flaps->setState(1);
    link->bind(true);
    double indication = -1.0, selected = -1.0;
    ASSERT_TRUE(link->flapControl(indication, selected));
    EXPECT_EQ(selected, 0.0);
    flaps->setDetent(2);
    float step = 10.0f;
    flaps->poll(step);
    ASSERT_TRUE(link->flapControl(indication, selected));
    EXPECT_EQ(selected, 2.0);
    EXPECT_NE(indication, 0.0);
    frame();
    ASSERT_FALSE(sound.started.empty());
    EXPECT_EQ(sound.startedNames().back(), "notch2.wav");
}

// The locator sounds only while it transmits and COM 1, selected on the audio panel, is on
// 121.5 MHz.
TEST_F(VehicleSfxLinkPlane, TheLocatorIsHeardOnlyOnTheGuardFrequency) {
    ASSERT_NE(link, nullptr);
    CStandInLocator* locator = subsystem<CStandInLocator>();
    ASSERT_NE(locator, nullptr);
    link->bind(true);
    auto* com1 = dynamic_cast<CCommRadio*>(findRadioByKind(&plane, radiokind::kCom, 1));
    ASSERT_NE(com1, nullptr);
    auto* panel = dynamic_cast<CAudioPanelRadio*>(findRadioByKind(&plane, radiokind::kAudioPanel, 1));
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->isComSelected(1));

    struct Case {
        double mhz;
        bool transmitting;
        bool heard;
    };
    for (const Case& c : {Case{121.5, false, false}, Case{118.3, true, false}, Case{121.5, true, true}}) {
        sound.started.clear();
        com1->setActiveFrequency(CFreq(c.mhz, 1));
        locator->transmit(c.transmitting);
        frame();
        SfxTestVoice* tone = sound.lastNamed("elt.wav");
        EXPECT_EQ(tone != nullptr && tone->playing, c.heard) << c.mhz << " " << c.transmitting;
    }
    SfxRadios radios;
    link->radios(radios);
    EXPECT_TRUE(radios.audioPanel);
    EXPECT_TRUE(radios.com1OnGuard);
    EXPECT_FALSE(radios.com2OnGuard);
    EXPECT_TRUE(radios.nav1.present);
    EXPECT_FALSE(radios.nav2.present);
}

// The touchdown's load factor against the description's posG and negG; water splashes.
TEST_F(VehicleSfxLinkPlane, TouchdownsWithinTheLoadLimitsSoundAndWaterSplashes) {
    ASSERT_NE(link, nullptr);
    EXPECT_FLOAT_EQ(static_cast<float>(link->positiveLoadLimit()), 3.8f);
    EXPECT_FLOAT_EQ(static_cast<float>(link->negativeLoadLimit()), -1.52f);
    struct Case {
        double n;
        int ground;
        const char* heard;  // null: silent
    };
    for (const Case& c : {Case{1.0, 0, "tire1.wav"}, Case{3.5, 0, "tire1.wav"}, Case{4.2, 0, nullptr},
                          Case{-2.0, 0, nullptr}, Case{1.0, 8, "water.wav"}}) {
        sound.started.clear();
        plane.touchDownWith(c.n, 0, c.ground);
        frame();  // airborne
        plane.touchDownWith(c.n, 2, c.ground);
        EXPECT_NEAR(link->touchdownLoadFactor(), c.n, 1e-9);
        EXPECT_EQ(link->surfaceType(), c.ground);
        frame();
        const std::vector<std::string> names = sound.startedNames();
        if (c.heard)
            EXPECT_NE(std::find(names.begin(), names.end(), c.heard), names.end()) << c.n << " " << c.ground;
        else
            EXPECT_TRUE(std::find(names.begin(), names.end(), "tire1.wav") == names.end()) << c.n;
    }
}

}  // namespace

namespace {

// The flight engine's effects by name, as the audio panel starts and stops its marker tones,
// reach the vehicle's set.
TEST_F(VehicleSfxLinkPlane, MarkerTonesFromTheFlightEngineReachTheVehiclesSet) {
    ASSERT_NE(link, nullptr);
    link->bind(true);
    class CNamedEffects : public CFlightSoundWorld {
    public:
        void playVehicleEffect(const void* vehicle, const char* name, int flag) override {
            playVehicleEffectNamed(vehicle, name, flag);
        }
        void stopVehicleEffect(const void* vehicle, const char* name) override {
            stopVehicleEffectNamed(vehicle, name);
        }
    } effects;
    const ScopedSeam<CFlightSoundWorld> seam(setFlightSoundWorld, &effects);
    CFlightSoundEngine engine;
    const CVehicle* owner = &plane;  // as the audio panel hands its owner over

    for (const auto& [tag, name] : {std::pair{"outr", "outer.wav"}, {"midl", "middle.wav"}, {"innr", "inner.wav"}}) {
        engine.playVehicleEffect(owner, tag, 0);
        SfxTestVoice* tone = sound.lastNamed(name);
        ASSERT_NE(tone, nullptr) << tag;
        EXPECT_TRUE(tone->playing) << tag;
        engine.stopEffect(owner, tag);
        EXPECT_FALSE(tone->playing) << tag;
    }
    // Names that are no four-character tag reach nothing.
    const std::size_t before = sound.started.size();
    engine.playVehicleEffect(owner, "out", 0);
    engine.playVehicleEffect(owner, "outer", 0);
    EXPECT_EQ(sound.started.size(), before);
}

}  // namespace

namespace {

// A vehicle copied from another makes its set over its own new engines, not the ones the copy
// drops.
TEST_F(VehicleSfxLinkPlane, ACopysSetReadsTheCopysOwnEngines) {
    CLinkTestPlane copy;
    readFromText(copy, sfxLinkPlaneText("link.sfx", 0), "sveh");
    copy = plane;
    auto* copied = dynamic_cast<CVehicleSfxLink*>(copy.soundSet());
    ASSERT_NE(copied, nullptr);
    ASSERT_EQ(copied->engineCount(), 1);
    CSfxEngine* engine = copied->engine(1);
    ASSERT_NE(engine, nullptr);
    EXPECT_EQ(engine->getStatus(), kSfxEngineOff);  // the engine read is alive
    ScopedCurrentObject now(&copy);
    copy.updateSounds();
}

}  // namespace

namespace {

// The vehicle's files name its set's sounds right after the set's description.
TEST_F(VehicleSfxLinkPlane, TheVehiclesFilesListTheSoundsOfItsSet) {
    StringList files;
    plane.listFiles(files);
    std::vector<std::string> names;
    for (std::uint32_t i = 1; i <= files.count(); ++i) names.push_back(files.at(i)->text());
    const auto description = std::find(names.begin(), names.end(), "world\\link.sfx");
    ASSERT_NE(description, names.end());
    ASSERT_NE(description + 1, names.end());
    EXPECT_EQ(*(description + 1), "sound\\tire1.wav");
    for (const char* sound : {"sound\\notch2.wav", "sound\\gyro.wav", "sound\\elt.wav", "sound\\inner.wav"})
        EXPECT_NE(std::find(names.begin(), names.end(), sound), names.end()) << sound;
}

}  // namespace

namespace {

// Engines a set holds stay readable when the vehicle loads a new engine file.
TEST_F(VehicleSfxLinkPlane, TheSetsEnginesFollowANewEngineFile) {
    ASSERT_NE(link, nullptr);
    CSfxEngine* held = link->engine(1);
    ASSERT_NE(held, nullptr);
    std::ofstream("world/other.eng", std::ios::binary) << "<bgno>\n<engn>\nengP Only\n<bgno>\n<endo>\n<endo>\n";
    ASSERT_EQ(plane.loadPartFile(2, "other.eng"), 1);
    EXPECT_EQ(held->getStatus(), kSfxEngineOff);
    frame();
    std::ofstream("world/none.eng", std::ios::binary) << "<bgno>\n<endo>\n";
    ASSERT_EQ(plane.loadPartFile(2, "none.eng"), 1);
    EXPECT_EQ(held->getStatus(), kSfxEngineOff) << "no engine reads as one that is off";
    frame();
}

}  // namespace
