/*
 * Checks the lights by stepping and drawing them against fakes instead of a real model or screen.
 * Lights are mostly read from short texts in the stream's tag format, then updated, and the tests
 * look at what reached the fake: parts queued, keys set or vertex lists recorded. An articulated
 * light draws in two steps, since update queues a callback on its part and the fake calls it later
 * from drawParts, whereas a keyframe light sets part keys in update and draws its glow directly.
 * The registry, frame step, pipeline state and projection services are globals, so tests set them
 * for their own length and put them back.
 */
#include "core/sim/vehiclelights.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/base/stream.h"
#include "core/base/testing/framestep_testing.h"
#include "core/base/testing/streamtext.h"
#include "core/models/modelmanager.h"
#include "core/object/registry.h"
#include "core/object/zylinstance.h"
#include "core/sim/testing/lit_list_recorder.h"
#include "core/sim/vehicle.h"
#include "engine/drawlast.h"
#include "engine/framebuffer.h"
#include "engine/mini3d.h"
#include "engine/testing/draw_state.h"
#include "platform/testing/temp_folder.h"
#include "support/stringsb.h"
#include "support/testing/fatal_testing.h"

namespace {

// An articulated model holding the named parts: visits queue on them, and drawing the model
// calls what was queued, as a model does when it reaches the part.
class FakeArticModels : public CArticModelManager {
public:
    explicit FakeArticModels(std::set<std::string> parts) : parts_(std::move(parts)) {}
    // Answers 0 for a name the model lacks, which sends a light on to its alternate part. A found
    // part is only queued here, so a test can tell being asked to draw from having drawn.
    int visitPart(const char* name, void (*callback)(void*), void* object) override {
        if (!parts_.count(name)) return 0;
        queued.push_back({name, {callback, object}});
        return 1;
    }
    // Draws the queued parts in turn, with no frame of their own; the names drawn.
    std::vector<std::string> drawParts() {
        std::vector<std::string> drawn;
        // The queue is taken over before the calls, so a callback that queued again would add to a
        // fresh list and not to the one being walked. The clear is needed because a moved-from
        // vector has no promised content.
        auto calls = std::move(queued);
        queued.clear();
        for (auto& [name, call] : calls) {
            drawn.push_back(name);
            call.first(call.second);
        }
        return drawn;
    }

    std::vector<std::pair<std::string, std::pair<void (*)(void*), void*>>> queued;

private:
    std::set<std::string> parts_;
};

class FakeKeyframeModels : public CKeyframeModelManager {
public:
    // Keeps just the last value and key set for a name, so a test reads the state after the latest
    // step.
    void setPartKey(const char* name, float value, float key) override { keys[name] = {value, key}; }
    std::map<std::string, std::pair<float, float>> keys;
};

// Puts a registry of the five light classes in the global pointer and gives back the earlier one
// when it ends. Scopes may nest, as long as they end in the reverse order of their making.
class ScopedLightRegistry {
public:
    ScopedLightRegistry() : previous_(gZylInstance) {
        registry_.registerClass(category::vlit, makeTag("rlit"), &newObject<CRunningLight>);
        registry_.registerClass(category::vlit, makeTag("flsh"), &newObject<CStrobeLight>);
        registry_.registerClass(category::vlit, makeTag("spot"), &newObject<CSpotLight>);
        registry_.registerClass(category::vlit, makeTag("keyd"), &newObject<CKeyframeLight>);
        registry_.registerClass(category::vlit, makeTag("kspt"), &newObject<CKeyframeSpot>);
        gZylInstance = &registry_;
    }
    ~ScopedLightRegistry() { gZylInstance = previous_; }
    // A copy would restore the global pointer a second time, and the pointer would still lead to
    // the first object's registry.
    ScopedLightRegistry(const ScopedLightRegistry&) = delete;
    ScopedLightRegistry& operator=(const ScopedLightRegistry&) = delete;

private:
    CZylInstance registry_;
    CZylInstance* previous_;
};

// Steps the light `frames` times; whether it was lit (asked to draw) after each step.
std::vector<bool> litFrames(CVehicleLight& light, FakeArticModels& models, int frames) {
    std::vector<bool> lit;
    for (int i = 0; i < frames; ++i) {
        // Zero seconds are passed, so blinking that shows up here is driven by the global frame
        // step and not by the argument.
        light.update(0.0f);
        lit.push_back(!models.queued.empty());
        // Emptied after each step, so an entry found next time belongs to that step alone.
        models.queued.clear();
    }
    return lit;
}

// Running lights blink on whole 1/65536 s counts. Both times are given in seconds and must come
// out exact: 0.5 x 65536 = 32768 and 1.5 x 65536 = 98304.
TEST(RunningLight, BlinksOnAndOffTimesOrShinesSteadily) {
    FakeArticModels models({"Wing"});
    ScopedFrameStep step(4096);  // 1/16 s
    CRunningLight blinking;
    readFromText(blinking, "<bgno>\n<part>\nWing\n<blnk>\n0.5,1.5\n<endo>\n");
    EXPECT_EQ(blinking.onTime, 32768);
    EXPECT_EQ(blinking.offTime, 98304);
    blinking.articManager = &models;
    // These four dark steps must not use up the cycle: the pattern below still begins with a full
    // eight lit frames once the light is turned on.
    EXPECT_EQ(litFrames(blinking, models, 4), std::vector<bool>(4, false)) << "off: nothing";
    blinking.turnOn();
    // 0.5 s lit, then 1.5 s dark, twice over.
    const std::vector<bool> lit = litFrames(blinking, models, 64);
    // At 1/16 s a frame, 0.5 s is 8 frames and the whole 2 s cycle is 32, so frames 0 to 7 and 32
    // to 39 are lit.
    for (int i = 0; i < 64; ++i) EXPECT_EQ(lit[i], i % 32 < 8) << "frame " << i;

    // A zero in either place means no blinking, even a zero on time, which could be taken for a
    // light that is never lit.
    for (const char* times : {"0.0,1.5", "0.5,0.0"}) {
        CRunningLight steady;
        readFromText(steady, std::string("<bgno>\n<part>\nWing\n<blnk>\n") + times + "\n<endo>\n");
        steady.articManager = &models;
        steady.turnOn();
        EXPECT_EQ(litFrames(steady, models, 40), std::vector<bool>(40, true)) << times;
    }
}

// The pattern is fixed by the class, so the light gets no blink times here; just a part, a model
// and the switch.
TEST(StrobeLight, ThreeFlashesInTheFirstHalfSecondOfEveryTwo) {
    FakeArticModels models({"Tail"});
    ScopedFrameStep step(655);  // about a hundredth of a second
    CStrobeLight strobe;
    strobe.partName = "Tail";
    strobe.articManager = &models;
    strobe.turnOn();
    const std::vector<bool> lit = litFrames(strobe, models, 1000);
    // A second clock, run beside the light's own, says when a flash is due. It goes back to 0 at
    // two seconds without carrying the remainder over.
    double timer = 0.0;
    int rises = 0;
    for (int i = 0; i < 1000; ++i) {
        timer += 655 / 65536.0;
        if (timer >= 2.0) timer = 0.0;
        const bool expected = (timer < 0.1) || (timer >= 0.2 && timer < 0.3) || (timer >= 0.4 && timer < 0.5);
        // Steps within 0.011 s of a tenth of a second are not compared, because there a rounding
        // difference may move an edge by one frame. At 0.205 s the step is passed over; at 0.25 s
        // it is 0.05 s from an edge and must be lit.
        if (std::fabs(timer - std::round(timer * 10) / 10) > 0.011) {
            EXPECT_EQ(lit[i], expected) << timer;
        }
        // Counts changes from dark to lit; a light already lit on the first frame counts too,
        // having no frame before it.
        if (lit[i] && (i == 0 || !lit[i - 1])) ++rises;
    }
    // 200 steps of 655 make 131000, short of the 131072 in two seconds, so a period takes 201
    // steps. Periods start at 0, 201, 402, 603 and 804, and the last has 196 steps left, well over
    // the half second its flashes need.
    EXPECT_EQ(rises, 15) << "three flashes in each of five periods";
}

// Text in another case gives purpose 0, the same as an empty or unlisted one. The numbers are
// written out instead of the enum's names, so a reordered enum fails here.
TEST(VehicleLight, PurposeTextIsExact) {
    const struct {
        const char* text;
        int purpose;
    } cases[] = {{"NAV", 1},    {"LAND", 2},        {"land", 0}, {"TAXI", 3}, {"BEACON", 4}, {"ICE", 5},
                 {"STROBE", 6}, {"RECOGNITION", 7}, {"Land", 0}, {"", 0},     {"UNKNOWN", 0}};
    for (const auto& c : cases) {
        // A new light for each text, so a purpose of 0 comes from this text and is not left from
        // the one before.
        CRunningLight light;
        readFromText(light, std::string("<bgno>\n<purp>\n") + c.text + "\n<endo>\n");
        EXPECT_EQ(light.purpose, c.purpose) << c.text;
        EXPECT_EQ(light.isLandingLight(), c.purpose == 2) << c.text;
        EXPECT_EQ(light.isNavLight(), c.purpose == 1) << c.text;
    }
}

// Whole numbers under these tags are divided by 256: 512 becomes 2 ft and 64 becomes 0.25 ft. Such
// fractions are exact in binary, so plain equality is enough. The floc and aflo tags used further
// down take feet directly.
TEST(VehicleLight, FixedPointLocationsAreIn256thsOfAFoot) {
    CRunningLight light;
    readFromText(light, "<bgno>\n<loc_>\n256,512,-256\n<aloc>\n128,0,64\n<endo>\n");
    EXPECT_EQ(light.location.x, 1.0);
    EXPECT_EQ(light.location.y, 2.0);
    EXPECT_EQ(light.location.z, -1.0);
    EXPECT_EQ(light.alternateLocation.x, 0.5);
    EXPECT_EQ(light.alternateLocation.z, 0.25);
}

TEST(VehicleLightManager, SwitchesByPurposeOrAll) {
    CVehicleLightManager manager;
    // In the order of the Purpose values, so the index serves as both the light's purpose and the
    // place of its id.
    const char* ids[] = {"UNKN", "NAV_", "LAND", "TAXI", "BCON", "ICE_", "STRB", "RECG"};
    for (int p = 0; p < 8; ++p) {
        auto* light = new CRunningLight;
        light->purpose = p;
        // The manager owns the light from here on, so the test must not delete it.
        manager.addLight(ids[p], light);
    }
    // Gathers the purposes of the lit lights. There is one light to a purpose, so the set tells
    // exactly which lights are on.
    auto onSet = [&] {
        std::set<int> on;
        for (int i = 0; i < manager.lightCount(); ++i)
            if (manager.light(i)->isOn()) on.insert(manager.light(i)->purpose);
        return on;
    };
    // Unknown, ice and recognition lights have no switch of their own, so 0, 5 and 7 are missing
    // from the table.
    const struct {
        void (CVehicleLightManager::*call)(int);
        int purpose;
    } groups[] = {{&CVehicleLightManager::switchNav, 1},
                  {&CVehicleLightManager::switchLanding, 2},
                  {&CVehicleLightManager::switchTaxi, 3},
                  {&CVehicleLightManager::switchBeacon, 4},
                  {&CVehicleLightManager::switchStrobe, 6}};
    for (const auto& g : groups) {
        (manager.*g.call)(1);
        // Comparing the whole set shows that the right light came on and also that no other did.
        EXPECT_EQ(onSet(), std::set<int>{g.purpose});
        (manager.*g.call)(0);
        EXPECT_TRUE(onSet().empty());
    }
    manager.switchAll(1);
    EXPECT_EQ(onSet(), (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    manager.switchAll(0);
    EXPECT_TRUE(onSet().empty());
    // Ice and recognition lights answer to their ids.
    manager.findLight("ICE_")->turnOn();
    // toggle answers the new state: 0 for the light just turned on, 1 for the one still off.
    EXPECT_EQ(manager.findLight("ICE_")->toggle(), 0);
    EXPECT_EQ(manager.findLight("RECG")->toggle(), 1);
    EXPECT_EQ(onSet(), std::set<int>{7});
    EXPECT_EQ(manager.findLight("NONE"), nullptr);
}

// Three lights of known classes with one of an unregistered class between them. That one holds an
// object inside its object, so passing over it must count the nested begin and end tags; stopping
// at the first end would leave the rest to be read as the manager's own. The strobe comes after it
// to show that reading goes on at the right place.
const char* const kLightsFile =
    "<bgno>\n"
    "<lite>\nrlit\nNAVL\n<bgno>\n<part>\nWing\n<floc>\n-18,0.5,0.25\n<aprt>\nLeftTip\n<aflo>\n1,2,3\n"
    "<purp>\nNAV\n<tex1>\nnavigation_red_light.raw\n<tex2>\nnavoff.raw\n<blnk>\n0.5,1.5\n<endo>\n"
    "<lite>\nzzzz\nWHAT\n<bgno>\n<part>\nNowhere\n<bgno>\n<iten>\n5\n<endo>\n<endo>\n"
    "<lite>\nflsh\nSTRB\n<bgno>\n<part>\nTail\n<floc>\n0,3,-20\n<iten>\n30000\n<purp>\nSTROBE\n<tex1>\nstrobe.raw\n"
    "<endo>\n"
    "<lite>\nspot\nLAND\n<bgno>\n<part>\nGear\n<floc>\n0,-1,4\n<purp>\nLAND\n<rdus>\n2\n<ihed>\n0.25\n<ipit>\n-0.1\n"
    "<hssp>\n1.5\n<clen>\n60\n<cnrm>\n8\n<cnbr>\n0.5\n<ctex>\nbeam.raw\n<ltex>\nlamp.raw\n<endo>\n"
    "<endo>\n";

TEST(VehicleLightManager, ReadsLightsSkipsUnknownClassesAndWritesThemBack) {
    ScopedLightRegistry registry;
    CVehicleLightManager manager;
    readFromText(manager, kLightsFile);
    ASSERT_EQ(manager.lightCount(), 3) << "the unknown class's object passed over whole";

    const auto* nav = dynamic_cast<CRunningLight*>(manager.findLight("NAVL"));
    ASSERT_NE(nav, nullptr);
    EXPECT_STREQ(nav->classTag(), "rlit");
    EXPECT_STREQ(nav->texture1.name, "navigation_red_") << "cut to 15 characters";
    const auto* strobe = dynamic_cast<CStrobeLight*>(manager.findLight("STRB"));
    ASSERT_NE(strobe, nullptr);
    EXPECT_EQ(strobe->intensity, 30000);
    const auto* spot = dynamic_cast<CSpotLight*>(manager.findLight("LAND"));
    ASSERT_NE(spot, nullptr);
    // The text gives only the initial angles, ihed and ipit; the current ones have no tag in it
    // and must be filled in by the reading.
    EXPECT_FLOAT_EQ(spot->heading, 0.25f) << "the current heading starts at the initial one";
    EXPECT_FLOAT_EQ(spot->pitch, -0.1f);

    CVehicleLightManager back;
    {
        // A second registry replaces the first for this reading, and the first is back in place
        // when the block ends.
        ScopedLightRegistry again;
        readFromText(back, writeToText(manager));
    }
    ASSERT_EQ(back.lightCount(), 3);
    // Compared by index, so the order of the lights has to survive the writing as well as their
    // fields.
    for (int i = 0; i < 3; ++i) {
        const CVehicleLight* a = manager.light(i);
        const CVehicleLight* b = back.light(i);
        EXPECT_STREQ(a->id(), b->id());
        EXPECT_STREQ(a->classTag(), b->classTag());
        // The exact type matters: a strobe is also a running light, so a cast alone would not
        // notice one read back as the other.
        EXPECT_EQ(typeid(*a), typeid(*b));
        EXPECT_EQ(a->location.x, b->location.x);
        EXPECT_EQ(a->location.y, b->location.y);
        EXPECT_EQ(a->location.z, b->location.z);
        EXPECT_STREQ(a->partName.text(), b->partName.text());
        EXPECT_STREQ(a->alternatePartName.text(), b->alternatePartName.text());
        EXPECT_EQ(a->alternateLocation.z, b->alternateLocation.z);
        EXPECT_EQ(a->intensity, b->intensity);
        EXPECT_EQ(a->purpose, b->purpose);
    }
    const auto* navBack = dynamic_cast<CRunningLight*>(back.findLight("NAVL"));
    EXPECT_EQ(navBack->onTime, nav->onTime);
    EXPECT_EQ(navBack->offTime, nav->offTime);
    EXPECT_STREQ(navBack->texture1.name, nav->texture1.name);
    EXPECT_STREQ(navBack->texture2.name, "navoff.raw");
    const auto* spotBack = dynamic_cast<CSpotLight*>(back.findLight("LAND"));
    EXPECT_FLOAT_EQ(spotBack->spriteRadius, 2.0f);
    EXPECT_FLOAT_EQ(spotBack->headingSpin, 1.5f);
    EXPECT_FLOAT_EQ(spotBack->coneLength, 60.0f);
    EXPECT_FLOAT_EQ(spotBack->coneRimRadius, 8.0f);
    EXPECT_FLOAT_EQ(spotBack->coneBaseRadius, 0.5f);
    EXPECT_STREQ(spotBack->coneTexture.name, "beam.raw");
    EXPECT_STREQ(spotBack->lightTexture.name, "lamp.raw");

    // Only descriptions carry lights.
    EXPECT_EQ(writeToText(manager, "levl").find("lite"), std::string::npos);

    StringList files;
    manager.addDependencies(files);
    std::vector<std::string> names;
    // The list counts from 1, so the last valid index is count() itself.
    for (std::uint32_t i = 1; i <= files.count(); ++i) names.push_back(files.at(i)->text());
    // Names come light by light in the manager's order, a running light's first texture before its
    // second, and a spot's cone before its lamp. The strobe has no second texture and adds no
    // empty name. The first name is the cut one, as the light keeps it.
    EXPECT_EQ(names, (std::vector<std::string>{"navigation_red_", "navoff.raw", "strobe.raw", "beam.raw", "lamp.raw"}));
}

// A clone is a separate set of lights with the same ids and classes. It keeps the model links but
// has no owner, so setOwner must be called on it before its lights can use a vehicle.
TEST(VehicleLightManager, CloneCopiesEveryLightButTheOwner) {
    ScopedLightRegistry registry;
    CVehicleLightManager manager;
    readFromText(manager, kLightsFile);
    CVehicle vehicle;
    manager.setOwner(&vehicle);
    FakeArticModels models({});
    // The fake is an articulated model, so only that link is filled and the keyframe link stays
    // null, in the clone too.
    manager.setModelManager(&models);
    std::unique_ptr<CVehicleLightManager> copy(manager.clone());
    ASSERT_EQ(copy->lightCount(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NE(copy->light(i), manager.light(i));
        EXPECT_STREQ(copy->light(i)->id(), manager.light(i)->id());
        const CVehicleLight* made = copy->light(i);
        const CVehicleLight* source = manager.light(i);
        // Catches a class that does not override clone: a strobe would then come back as a plain
        // running light.
        EXPECT_EQ(typeid(*made), typeid(*source));
        EXPECT_EQ(copy->light(i)->owner, nullptr);
        EXPECT_EQ(copy->light(i)->articManager, &models);
        EXPECT_EQ(copy->light(i)->keyframeManager, nullptr);
    }
}

// A description may take in another lights file by name. The name is looked up under the world
// folder of the current folder, and names that climb out of it or start at the root bring in no
// lights.
TEST(VehicleLightManager, LightsFileNamesStayInTheWorldFolder) {
    ScopedLightRegistry registry;
    TempFolder root;
    std::filesystem::create_directories(root / "program");
    const std::string one = "<bgno>\n<lite>\nrlit\nNAVL\n<bgno>\n<endo>\n<endo>\n";
    root.write("program/world/lights.elt", one);
    // Placed one folder above the current one, where "../out.elt" opened just as it stands would
    // find it and give one light.
    root.write("out.elt", one);
    // Includes itself before its own light, so each level goes deeper first. The expected 4 lights
    // mean the file is read four times, one inside the other, and then the nesting stops.
    root.write("program/world/loop.elt", "<bgno>\n<file>\nloop.elt\n<lite>\nrlit\nLOOP\n<bgno>\n<endo>\n<endo>\n");
    ScopedCurrentFolder current(root / "program");
    const struct {
        const char* name;
        int lights;
    } cases[] = {{"lights.elt", 1}, {"..\\out.elt", 0}, {"../out.elt", 0}, {"/etc/passwd", 0}, {"loop.elt", 4}};
    for (const auto& c : cases) {
        CVehicleLightManager manager;
        readFromText(manager, std::string("<bgno>\n<file>\n") + c.name + "\n<endo>\n");
        EXPECT_EQ(manager.lightCount(), c.lights) << c.name;
    }
    CVehicleLightManager manager;
    readFromText(manager, "<bgno>\n<file>\nlights.elt\n<endo>\n");
    StringList files;
    manager.addDependencies(files);
    // The included file comes first, with its folder and a backslash. More names may follow from
    // its lights, so only a lower bound is asked of the count.
    ASSERT_GE(files.count(), 1);
    EXPECT_STREQ(files.at(1)->text(), "world\\lights.elt");
}

// The pipeline looking down -z from `distance` ft at the origin, 640 x 480.
class LightView : public ::testing::Test {
protected:
    // Puts the eye on the +z axis, turned half round to face the origin, so a light's depth is the
    // distance less its z. The recorded lists are shared by all tests and are emptied here, so
    // call this before each drawing that is to be counted.
    void look(float distance) {
        CMini3D::setViewport(0, 0, 639, 479);
        CMini3D::setProjectionScale(1.0f);
        const float backZ[9] = {-1, 0, 0, 0, 1, 0, 0, 0, -1};
        const float angles[3] = {0, 0, 0};
        CMini3D::setViewRotation(backZ, angles);
        CMini3D::setEyePosition(0, 0, distance);
        CMini3D::translateTo(0, 0, 0);
        LitListRecorder::lists.clear();
    }
    // Half the width of the first list's square along the view's right axis.
    static double halfSize(const SRecordedLitList& list) {
        double lo = 1e9, hi = -1e9;
        for (const SLitVertex& v : list.vertices) {
            lo = std::fmin(lo, v.x);
            hi = std::fmax(hi, v.x);
        }
        return (hi - lo) / 2;
    }

    ScopedDrawState state_;
    LitListRecorder recorder_;
};

// At full intensity the count falls from 6 close in to 5 at 100 ft and 2 at 250 ft, then stays at
// 1 until the range ends between 36900 and 36970 ft. Less intensity lowers it, yet a light of zero
// intensity within range still gets 1.
TEST_F(LightView, GlowPixelsByDepth) {
    const struct {
        float depth;
        std::int32_t intensity;
        int e;
    } cases[] = {{250, 65535, 2}, {100, 65535, 5}, {60, 65535, 6},    {20, 65535, 6},
                 {499, 65535, 1}, {600, 65535, 1}, {36900, 65535, 1}, {36970, 65535, 0},
                 {100, 32768, 3}, {100, 0, 1},     {60, 16384, 2}};
    for (const auto& c : cases) EXPECT_EQ(CRunningLight::glowPixels(c.intensity, c.depth), c.e) << c.depth;
}

TEST_F(LightView, RunningLightGlowCoversItsPixelsAtItsPart) {
    FakeArticModels models({"Wing", "Stub"});
    CRunningLight light;
    // The light stands 10 ft towards the eye, so each depth below is the eye's distance less 10.
    readFromText(light, "<bgno>\n<part>\nWing\n<floc>\n0,0,10\n<tex1>\nnavred.raw\n<endo>\n");
    light.articManager = &models;
    light.turnOn();
    // e pixels either side over half the viewport height less one (239): feet at the depth.
    const struct {
        float eye;
        double half;  // the square's half size, feet
    } cases[] = {{260, 2}, {110, 2}, {70, 1}, {1010, 4}, {20010, 83}, {30, 0}, {40000, 0}};
    // Sizes are cut to whole feet. From 260 ft the depth is 250 and the glow 2 pixels: 2 x 250 /
    // 239 = 2.09, so 2. From 70 ft it is 6 x 60 / 239 = 1.5, so 1. From 30 ft, 6 x 20 / 239 = 0.5
    // becomes 0 and nothing is drawn; from 40000 ft the pixel count itself is 0.
    for (const auto& c : cases) {
        look(c.eye);
        light.update(0.0f);
        // The part is visited in every case, even where no glow follows: the size is settled in
        // the draw callback, not in update.
        EXPECT_EQ(models.drawParts(), std::vector<std::string>{"Wing"});
        if (c.half == 0) {
            EXPECT_TRUE(LitListRecorder::lists.empty()) << c.eye;
            continue;
        }
        ASSERT_EQ(LitListRecorder::lists.size(), 1u) << c.eye;
        EXPECT_EQ(LitListRecorder::lists[0].texture, "navred.raw");
        EXPECT_NEAR(halfSize(LitListRecorder::lists[0]), c.half, 1e-4) << c.eye;
        EXPECT_EQ(LitListRecorder::lists[0].vertices[0].diffuse >> 24, 0x80u) << "half transparent";
    }
    // The callback runs in the middle of the model's drawing, so it must leave the matrix stack,
    // blending and depth flags as it found them.
    EXPECT_EQ(CMini3D::matrixDepth, 0);
    EXPECT_EQ(CMini3D::destBlend, 0);
    EXPECT_EQ(CMini3D::depthFlags & 0xC0, 0xC0) << "depth writes again";

    // Missing from the model, it is drawn on the alternate part at the alternate location.
    CRunningLight moved;
    // At z = -150 with the eye at 100 the depth is 250 ft, the same as in the first case above, so
    // the same 2 ft is expected. Using the main location would give 100 ft.
    readFromText(moved, "<bgno>\n<part>\nGone\n<aprt>\nStub\n<aflo>\n0,0,-150\n<endo>\n");
    moved.articManager = &models;
    moved.turnOn();
    look(100);
    moved.update(0.0f);
    EXPECT_EQ(models.drawParts(), std::vector<std::string>{"Stub"});
    EXPECT_EQ(moved.atAlternatePart, 1);
    ASSERT_EQ(LitListRecorder::lists.size(), 1u);
    EXPECT_NEAR(halfSize(LitListRecorder::lists[0]), 2.0, 1e-4) << "250 ft away: two pixels, 2 ft";
    // Neither part: nothing queued.
    moved.alternatePartName = "AlsoGone";
    moved.update(0.0f);
    EXPECT_TRUE(models.queued.empty());
}

// The spot passes through two queues: update queues it on its part, and the part's callback puts
// it in the draw-last list, which draws lamp and beam when it is emptied.
TEST_F(LightView, SpotLightSpinsQueuesItselfAndDrawsOneSharedBeam) {
    FakeArticModels models({"Gear"});
    CSpotLight spot;
    readFromText(spot, "<bgno>\n<part>\nGear\n<rdus>\n2\n<hssp>\n1\n<clen>\n60\n<cnrm>\n8\n<cnbr>\n1\n<endo>\n");
    spot.articManager = &models;
    spot.update(0.5f);
    EXPECT_TRUE(models.queued.empty()) << "off";
    spot.turnOn();
    spot.update(0.5f);
    // Half a second at 1 radian a second. The earlier step, made while the light was off, must add
    // nothing, or this would be 1.0.
    EXPECT_FLOAT_EQ(spot.heading, 0.5f);
    ASSERT_EQ(models.queued.size(), 1u);
    // The list is global and may hold entries from elsewhere, so the growth is checked and not the
    // total.
    const int before = drawLastList.count();
    models.drawParts();
    EXPECT_EQ(drawLastList.count(), before + 1) << "put off to the end of the frame";

    const std::int32_t bits = bitsPerPixel;
    bitsPerPixel = 32;
    look(300);  // the eye ahead of the lamp, which shines along +z
    spot.heading = 0.0f;
    drawLastList.drawAll();
    // Put back ahead of the assertions, since a failed ASSERT leaves the test at once and would
    // keep the changed depth for later tests.
    bitsPerPixel = bits;
    ASSERT_EQ(LitListRecorder::lists.size(), 2u);
    // The text names no textures, so these two are the ones a spot starts with.
    EXPECT_EQ(LitListRecorder::lists[0].texture, "headlite.raw");
    const SRecordedLitList& beam = LitListRecorder::lists[1];
    EXPECT_EQ(beam.texture, "litefuzz.raw");
    // Seven pairs of a lamp point and a rim point bound six sides, and two triangles a side make
    // 12 x 3 = 36 indices.
    ASSERT_EQ(beam.vertices.size(), 14u);
    EXPECT_EQ(beam.indices.size(), 36u);
    // Points start at the angle pi, where the cosine is -1: half of the base radius 1 gives -0.5.
    // The rim radius is not halved, so its first point is at -8, out at the cone's length of 60.
    EXPECT_NEAR(beam.vertices[0].x, -0.5, 1e-5) << "the lamp ring at half the base radius, from pi";
    EXPECT_NEAR(beam.vertices[1].x, -8.0, 1e-5);
    EXPECT_NEAR(beam.vertices[1].z, 60.0, 1e-5);
    // The same grey at both ends; only the alpha falls, from 0x20 at the lamp to 0 at the rim, so
    // the beam fades out along its length.
    EXPECT_EQ(beam.vertices[0].diffuse, 0x207F7F7Fu);
    EXPECT_EQ(beam.vertices[1].diffuse, 0x007F7F7Fu);
    EXPECT_EQ(CMini3D::matrixDepth, 0);
}

TEST(KeyframeLight, BrightnessIsATentAsWideAsTheDutyCycle) {
    CKeyframeLight light;
    light.cycleLength = 1.0f;
    light.dutyCycle = 0.2f;
    const struct {
        float phase, b;
    } tent[] = {{0.0f, 0},     {0.39f, 0}, {0.4f, 0},  {0.45f, 0.5f}, {0.5f, 1},
                {0.55f, 0.5f}, {0.6f, 0},  {0.61f, 0}, {0.9f, 0}};
    for (const auto& c : tent) EXPECT_NEAR(light.brightness(c.phase), c.b, 1e-5) << c.phase;
    light.dutyCycle = 1.0f;
    for (float phase : {0.0f, 0.3f, 0.99f}) EXPECT_FLOAT_EQ(light.brightness(phase), phase);
}

// The light sets a value and a key on both of its parts, the value being the brightness and the
// key the phase.
TEST(KeyframeLight, DrivesItsPartsAndRestartsOnlyWithReset) {
    FakeKeyframeModels models;
    for (bool resets : {false, true}) {
        CKeyframeLight light;
        readFromText(light, std::string("<bgno>\n<part>\nBulb\n<aprt>\nLens\n<cycl>\n1.0\n") +
                                (resets ? "<rset>\n" : "") + "<endo>\n");
        light.keyframeManager = &models;
        light.turnOn();
        for (int i = 0; i < 3; ++i) light.update(0.25f);
        // The key is set before the timer moves on, so three steps of 0.25 show phases 0, 0.25 and
        // 0.5 and leave the timer at 0.75.
        EXPECT_FLOAT_EQ(models.keys["Bulb"].second, 0.5f) << "the phase of the last step";
        EXPECT_FLOAT_EQ(models.keys["Lens"].first, 0.5f) << "the ramp without a duty cycle";
        light.turnOff();
        light.update(0.25f);
        light.turnOn();
        light.update(0.25f);
        // Time stands still while the light is off: without the reset tag it goes on from 0.75,
        // and with it the cycle starts again from 0.
        EXPECT_FLOAT_EQ(models.keys["Bulb"].second, resets ? 0.0f : 0.75f) << resets;
    }
    // Without a cycle: 1 while on, 0 while off.
    CKeyframeLight steady;
    steady.partName = "Bulb";
    steady.keyframeManager = &models;
    steady.turnOn();
    steady.update(0.1f);
    EXPECT_EQ(models.keys["Bulb"], (std::pair<float, float>{1.0f, 0.0f}));
    steady.turnOff();
    steady.update(0.1f);
    // An unlit light still writes to its part; if it did not, the value 1 from the last lit step
    // would stay there.
    EXPECT_EQ(models.keys["Bulb"], (std::pair<float, float>{0.0f, 0.0f}));
}

// Polar text is radius, pitch and heading, with the angles in degrees but kept in radians. Heading
// 0 points along +z and 90 along +x; pitch lifts the direction towards +y.
TEST(KeyframeLight, PolarColourAndBadPolar) {
    CKeyframeLight light;
    readFromText(light, "<bgno>\n<polr>\n666,0,90\n<colr>\nRed\n<endo>\n");
    EXPECT_EQ(light.polar.radius, CKeyframeLight::kOmnidirectional);
    EXPECT_NEAR(light.polar.heading, 3.14159265358979 / 2, 1e-12);
    EXPECT_NEAR(light.direction.x, 1.0, 1e-12);
    EXPECT_NEAR(light.direction.z, 0.0, 1e-12);
    EXPECT_EQ(light.colour, CKeyframeLight::kRed);
    // Colour names must match exactly: the wrong case, an unknown colour or a trailing space
    // leaves the light without a glow.
    for (const char* colour : {"red", "Blue", "White "}) {
        CKeyframeLight other;
        readFromText(other, std::string("<bgno>\n<colr>\n") + colour + "\n<endo>\n");
        EXPECT_EQ(other.colour, CKeyframeLight::kNoGlow) << colour;
    }
    // Spaces separate the numbers as well as commas do. A pitch of 45 degrees gives a y of sin 45,
    // the square root of one half.
    CKeyframeLight spaced;
    readFromText(spaced, "<bgno>\n<polr>\n10 45 0\n<endo>\n");
    EXPECT_NEAR(spaced.direction.y, std::sqrt(0.5), 1e-12);

    // Here a fatal error is thrown as an exception, so the test can go on. Two numbers out of
    // three are fatal; the missing one is not taken as 0.
    ScopedFatalCatcher fatal;
    CKeyframeLight bad;
    EXPECT_THROW(readFromText(bad, "<bgno>\n<polr>\n10,45\n<endo>\n"), FatalError);
}

// The values differ from the members' defaults (the zoom is 3, not 2.3; the cone 90 long, not
// 150), so a tag lost in writing or reading cannot pass unnoticed.
TEST(KeyframeLight, WritesItsOwnTagsAndReadsThemBack) {
    ScopedLightRegistry registry;
    CVehicleLightManager manager;
    readFromText(
        manager,
        "<bgno>\n<lite>\nkeyd\nGLOW\n<bgno>\n<part>\nBulb\n<_loc>\n1,2,3\n<colr>\nGreen\n<cycl>\n1.5\n"
        "<dcyc>\n0.25\n<polr>\n40,10,90\n<rset>\n<endo>\n"
        "<lite>\nkspt\nSPOT\n<bgno>\n<cone>\nBeam\n<zoom>\n3\n<cnln>\n90\n<cnbr>\n0.75\n<cnrm>\n12\n<endo>\n<endo>\n");
    CVehicleLightManager back;
    readFromText(back, writeToText(manager));
    const auto* glow = dynamic_cast<CKeyframeLight*>(back.findLight("GLOW"));
    ASSERT_NE(glow, nullptr);
    EXPECT_EQ(glow->location.z, 3.0);
    EXPECT_EQ(glow->colour, CKeyframeLight::kGreen);
    EXPECT_FLOAT_EQ(glow->cycleLength, 1.5f);
    EXPECT_FLOAT_EQ(glow->dutyCycle, 0.25f);
    EXPECT_DOUBLE_EQ(glow->polar.radius, 40.0);
    // Kept in radians but written in degrees, so the angle is converted both ways and must come
    // back unchanged within the tolerance.
    EXPECT_NEAR(glow->polar.pitch, 10 * 3.14159265358979 / 180, 1e-12);
    EXPECT_EQ(glow->reset, 1);
    const auto* spot = dynamic_cast<CKeyframeSpot*>(back.findLight("SPOT"));
    ASSERT_NE(spot, nullptr);
    EXPECT_STREQ(spot->conePartName.text(), "Beam");
    EXPECT_FLOAT_EQ(spot->zoom, 3.0f);
    EXPECT_FLOAT_EQ(spot->coneLength, 90.0f);
    EXPECT_FLOAT_EQ(spot->coneBaseRadius, 0.75f);
    EXPECT_FLOAT_EQ(spot->coneRimRadius, 12.0f);
}

// The light's direction and place turn with its owner from body axes into world axes: a light
// on the right wing tip pointing ahead, on a vehicle facing east, points east from south of it.
TEST(KeyframeLight, DirectionAndPlaceTurnWithTheOwnerIntoTheWorld) {
    CVehicle vehicle;
    vehicle.setOrientation(SVector(0.0, 3.14159265358979 / 2, 0.0));  // facing east
    CKeyframeSpot light;
    readFromText(light, "<bgno>\n<_loc>\n10,0,0\n<polr>\n40,0,0\n<endo>\n");
    light.owner = &vehicle;
    const SVector d = light.getWorldDirection();
    EXPECT_NEAR(d.x, 1.0, 1e-9);
    EXPECT_NEAR(d.z, 0.0, 1e-9);
    // getWorldPosition answers a stored place, which update works out, so the step is needed
    // first, even with zero seconds and the light off. getWorldDirection above needs no step.
    light.update(0.0f);
    const SVector offset = subtractPosition(light.getWorldPosition(), vehicle.position());
    EXPECT_NEAR(offset.x, 0.0, 1e-6);
    EXPECT_NEAR(offset.z, -10.0, 1e-6) << "the right wing points south";
}

// The radius 666 marks a light seen alike from all sides, so turning it by 90 or 180 degrees must
// change neither the colour nor the size of its glow.
TEST_F(LightView, OmnidirectionalGlowIsTheSameFromEverySideAndNeedsAColourAndAnOwner) {
    CVehicle vehicle;
    CMini3D::fogEnd = 100000.0f;
    for (const char* heading : {"0", "90", "180"}) {
        CKeyframeLight light;
        readFromText(light, std::string("<bgno>\n<polr>\n666,0,") + heading + "\n<colr>\nGreen\n<endo>\n");
        light.owner = &vehicle;
        look(200);
        light.draw();
        ASSERT_EQ(LitListRecorder::lists.size(), 1u) << heading;
        const SRecordedLitList& glow = LitListRecorder::lists[0];
        EXPECT_EQ(glow.texture, "FLARE2.RAW");
        EXPECT_EQ(glow.vertices[0].diffuse, 0xFF00C800u);
        for (const SLitVertex& v : glow.vertices) {
            // The glow is a square 1.5 ft wide. Its half width is taken across x and z together,
            // so the check holds whichever way the square is turned about the vertical.
            EXPECT_NEAR(std::hypot(v.x, v.z), 0.75, 1e-5) << heading;
            EXPECT_NEAR(std::fabs(v.y), 0.75, 1e-5) << heading;
        }
    }
    EXPECT_EQ(CMini3D::matrixDepth, 0);
    CKeyframeLight light;
    readFromText(light, "<bgno>\n<polr>\n666,0,0\n<endo>\n");
    light.owner = &vehicle;
    light.colour = CKeyframeLight::kNoGlow;
    look(200);
    light.draw();
    EXPECT_TRUE(LitListRecorder::lists.empty());

    ScopedFatalCatcher fatal;
    light.owner = nullptr;
    // The light still has no colour here, so the missing owner is fatal even when there would be
    // no glow to draw.
    EXPECT_THROW(light.draw(), FatalError);
}

// Follows one projection through its life: registered once, asked while off and while on, and
// unregistered when its light goes.
TEST(KeyframeSpot, RegistersItsProjectionAndProjectsOnlyWhileOn) {
    // Static because the services are plain function pointers: only lambdas without captures
    // convert to them, and those can still reach statics. Being static, the list outlives one run
    // of the test, hence the clear below.
    static std::vector<std::string> calls;
    static SProjectedTextureServices::Callback kept = nullptr;
    static void* keptObject = nullptr;
    calls.clear();
    SProjectedTextureServices services;
    services.registerCallback = [](SProjectedTextureServices::Callback callback, void* object) {
        kept = callback;
        keptObject = object;
        calls.push_back("register");
        // An id that is easy to recognise; the same number must come back in the unregister call.
        return 7;
    };
    services.unregisterCallback = [](int id) { calls.push_back("unregister " + std::to_string(id)); };
    services.project = [](const SPosition&, const SVector&, double radius, float zoom) {
        calls.push_back("project " + std::to_string(static_cast<int>(radius)) + " " + std::to_string(zoom));
    };
    // Set before the light is read and given its owner, because a light that finds no services
    // cannot register.
    setProjectedTextureServices(services);
    {
        ScopedLightRegistry registry;
        CVehicle vehicle;
        CVehicleLightManager manager;
        readFromText(manager, "<bgno>\n<lite>\nkspt\nSPOT\n<bgno>\n<polr>\n40,0,0\n<zoom>\n3\n<endo>\n<endo>\n");
        manager.setOwner(&vehicle);
        auto* spot = dynamic_cast<CKeyframeSpot*>(manager.findLight("SPOT"));
        ASSERT_NE(spot, nullptr);
        EXPECT_EQ(spot->projectionId, 7);
        // Asked while off, the light answers 0 and must not project; the list at the end shows a
        // single project call, from when it was on.
        EXPECT_EQ(kept(keptObject), 0) << "off";
        spot->turnOn();
        EXPECT_EQ(kept(keptObject), 1);
        std::unique_ptr<CVehicleLight> copy(spot->clone());
        // The copy holds no registration of its own. Had it taken over the 7, its end would
        // unregister the projection of the light it came from.
        EXPECT_EQ(dynamic_cast<CKeyframeSpot*>(copy.get())->projectionId, -1);
    }
    // Done after the block, so the manager's light can still unregister as it is destroyed, and
    // later tests do not call the functions set here.
    setProjectedTextureServices({});
    EXPECT_EQ(calls, (std::vector<std::string>{"register", "project 40 3.000000", "unregister 7"}));
}

}  // namespace

namespace {

// Checks the trainer's own data files against each other: each bulb named by its electrical system
// must be a light in its lights description.
TEST(TrainerLights, EverySwitchedBulbHasItsLight) {
    ScopedLightRegistry registry;
    std::ifstream file(ZYL_SOURCE_DIR "/data/world/zylhawk.elt", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // A file that cannot be opened also reads as empty text, so this stops the test before the
    // checks on single lights.
    ASSERT_FALSE(text.empty());
    CVehicleLightManager manager;
    readFromText(manager, text);
    // The trainer's model is keyframed: its lights are the keyframe kinds, each with a glow.
    const struct {
        const char* id;
        const char* classTag;
        int purpose;
        int colour;
    } lights[] = {{"NAVL", "keyd", 1, CKeyframeLight::kRed},   {"NAVR", "keyd", 1, CKeyframeLight::kGreen},
                  {"NAVT", "keyd", 1, CKeyframeLight::kWhite}, {"BCON", "keyd", 4, CKeyframeLight::kRed},
                  {"STBL", "keyd", 6, CKeyframeLight::kWhite}, {"STBR", "keyd", 6, CKeyframeLight::kWhite},
                  {"LAND", "kspt", 2, CKeyframeLight::kWhite}};
    ASSERT_EQ(manager.lightCount(), 7);
    for (const auto& l : lights) {
        // Null when the id is missing and also when the light is not of a keyframe kind, so one
        // check covers both.
        const auto* light = dynamic_cast<const CKeyframeLight*>(manager.findLight(l.id));
        ASSERT_NE(light, nullptr) << l.id;
        EXPECT_STREQ(light->classTag(), l.classTag) << l.id;
        EXPECT_EQ(light->purpose, l.purpose) << l.id;
        EXPECT_EQ(light->colour, l.colour) << l.id;
    }
    // The wing tips' lights face out to their own side; the beacon shows all round.
    EXPECT_LT(manager.findLight("NAVL")->getDirection().x, 0.0);
    EXPECT_LT(manager.findLight("NAVL")->getLocation().x, -17.9);
    EXPECT_GT(manager.findLight("NAVR")->getDirection().x, 0.0);
    EXPECT_GT(manager.findLight("NAVR")->getLocation().x, 17.9);
    EXPECT_EQ(manager.findLight("BCON")->getPolarRadius(), CKeyframeLight::kOmnidirectional);
    EXPECT_NE(manager.findLight("LAND")->getPolarRadius(), 0.0) << "a spot is drawn only with a radius";
    // The switches' bulbs, as the trainer's electrical system names them.
    std::ifstream amp(ZYL_SOURCE_DIR "/data/world/zylhawk.amp", std::ios::binary);
    const std::string systems((std::istreambuf_iterator<char>(amp)), std::istreambuf_iterator<char>());
    // The searched text is six characters, a tab, the word and a space, so the four after it are
    // the id: "\tbulb NAVL" gives NAVL. The next search starts one character on, so the same place
    // is not found twice.
    for (std::size_t at = systems.find("\tbulb "); at != std::string::npos; at = systems.find("\tbulb ", at + 1))
        EXPECT_NE(manager.findLight(systems.substr(at + 6, 4).c_str()), nullptr) << systems.substr(at + 6, 4);
}

}  // namespace
