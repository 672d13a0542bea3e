/*
 * Opens the option dialogs on prepared settings, reads and changes their controls by four-letter
 * tags, ends them, and compares the settings afterwards. No mouse input is involved: a test sends
 * the dialog the action notice that a button would send. Most of the settings are process-wide, so
 * scoped values install them and put them back when a test or one of its rounds ends. A dialog is
 * created with new and must not be touched once it has ended.
 */
#include "ui/windows/optiondialogs.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "core/models/aircraftmodel.h"
#include "core/sim/modelobject.h"
#include "core/sim/testing/object_testing.h"
#include "core/sound/soundengine.h"
#include "core/terrain/globe.h"
#include "core/terrain/scenerydetail.h"
#include "core/terrain/sceneryfile.h"
#include "engine/renderer.h"
#include "support/safeptr.h"
#include "support/tag.h"
#include "support/testing/scoped_value.h"
#include "ui/toolkit/menubar.h"
#include "ui/toolkit/notices.h"
#include "ui/toolkit/scrollbars.h"
#include "ui/toolkit/testing/ui_frame.h"
#include "ui/windows/testing/source_data.h"

namespace {

// The members are constructed before the constructor body runs, so the temporary folder is already
// current when copySourceData is called, and the desktop exists before a test creates a dialog.
class OptionDialogsTest : public ::testing::Test {
protected:
    OptionDialogsTest() { copySourceData({"UI"}); }

    // The dialog as a click on its button would end it.
    static void end(CDialog* dialog, const char* button) {
        // The notice goes straight to the dialog with the button as its source, so the dialog's
        // own eventNotice decides what the ending does.
        dialog->eventNotice(dialog->findById(makeTag(button)), kNoticeAction, 0);
    }
    // Gives null when the child is absent or is no slider. The cancel test relies on this, because
    // it asks several kinds of dialog for the same slider.
    static CSlider* slider(CComponent* dialog, const char* id) {
        return dynamic_cast<CSlider*>(dialog->findById(makeTag(id)));
    }

    ScopedTempCurrentFolder folder_;
    ScopedDesktop screen_{1024, 768};
};

// Settings of the SIM section as the settings file leaves them.
struct SRealismSettings {
    // The 15 matches neither the ticked nor the clear value of its box. That makes visible what
    // the dialog does with a setting it cannot represent.
    std::map<std::string, int> values{{"autoMixture", 15},     {"noPfactor", 0},          {"noPropTorque", 0},
                                      {"rudderSteer", 1},      {"aileronSteer", 0},       {"objectCollisions", 7},
                                      {"ignoreRotorIcing", 0}, {"rotorDamperAdjust", 40}, {"finiteFuel", 1}};
    // The returned pointers lead into the map, so the SRealismSettings object must stay in place
    // and outlive the dialog that uses the lookup. Using find rather than the index operator keeps
    // an unknown key from being inserted, which would upset the comparison of the whole map in the
    // cancel test.
    RealismSettingLookup lookup() {
        return [this](const char* key) -> int* {
            auto it = values.find(key);
            return it == values.end() ? nullptr : &it->second;
        };
    }
};

// One box can drive two settings with opposite meanings. For 'pfac', ticked means noPfactor 0 and
// noPropTorque 1. Here both start at 1, so the first row says clear and the second says ticked.
// The box shows ticked because the later row decides, and OK then brings both settings into line
// with it.
TEST_F(OptionDialogsTest, RealismShowsEachBoxFromItsLastRowAndOKWritesEveryRow) {
    SRealismSettings settings;
    settings.values["noPropTorque"] = 1;  // 'pfac' shows the torque row
    settings.values["noPfactor"] = 1;
    auto* dialog = new CUIRealism(settings.lookup());
    EXPECT_EQ(dialog->id, makeTag("real"));
    EXPECT_EQ(dialog->getChildValue(makeTag("pfac")), 1);
    EXPECT_EQ(dialog->getChildValue(makeTag("stir")), 0) << "aileronSteer 0 is the clear value";
    EXPECT_EQ(dialog->getChildValue(makeTag("coll")), 1);
    EXPECT_EQ(dialog->getChildValue(makeTag("mixt")), 0) << "15 is neither value: not ticked";
    EXPECT_EQ(slider(dialog, "angg")->getValue(), 40);

    dialog->setChildValue(makeTag("stir"), 1);
    dialog->setChildValue(makeTag("coll"), 0);
    // Written to the field directly to place a fraction there. Truncation stores -12, where
    // rounding down would store -13.
    slider(dialog, "angg")->value = -12.75f;
    // Becomes null when the dialog is destroyed, which is how the test sees that OK also deletes
    // it.
    SafePtr<CComponent> alive(dialog);
    end(dialog, "butn");
    EXPECT_FALSE(alive);
    // The 15 shown as unticked does not survive OK, even though nobody touched the box.
    EXPECT_EQ(settings.values["autoMixture"], 1) << "an unticked box writes its clear value";
    EXPECT_EQ(settings.values["noPfactor"], 0);
    EXPECT_EQ(settings.values["noPropTorque"], 1);
    EXPECT_EQ(settings.values["rudderSteer"], 0);
    EXPECT_EQ(settings.values["aileronSteer"], 1);
    EXPECT_EQ(settings.values["objectCollisions"], 1);
    EXPECT_EQ(settings.values["ignoreRotorIcing"], 0) << "the template holds only 'irtr'";
    EXPECT_EQ(settings.values["rotorDamperAdjust"], -12) << "toward zero";
}

// Two endings are tried on three dialogs with the settings kept across both rounds, so a change
// leaking from the first round would still show at the end.
TEST_F(OptionDialogsTest, CancelOrTheCloseBoxLeaveEveryDialogsSettingsAlone) {
    SRealismSettings settings;
    const auto before = settings.values;
    int startup = 2;
    ScopedValue<int> detail(sceneryDetailLevel, 3), traffic(numDynamicScenery, 10), water(animateWater, 1);
    // The null entry stands for deleting the dialog without sending it a notice. The casts give
    // both entries one type, without which the braced list has no element type to deduce.
    for (const char* ending : {static_cast<const char*>("canc"), static_cast<const char*>(nullptr)}) {
        CDialog* dialogs[] = {new CUIRealism(settings.lookup()), new CUIScenery, new CStartupOptions(&startup)};
        for (CDialog* dialog : dialogs) {
            // The same edits go to all three dialogs, whichever of these controls each one has.
            dialog->setChildValue(makeTag("mixt"), 1);
            dialog->setChildValue(makeTag("watr"), 0);
            dialog->setChildValue(makeTag("feat"), 4);
            if (CSlider* s = slider(dialog, "airs")) s->setValue(30);
            // Either branch finishes with the dialog, so the pointer is not used again.
            if (ending)
                end(dialog, ending);
            else
                delete dialog;
        }
    }
    EXPECT_EQ(settings.values, before);
    EXPECT_EQ(startup, 2);
    EXPECT_EQ(animateWater, 1);
    EXPECT_EQ(numDynamicScenery, 10);
}

// Runs the same dialog without and with AGP textures. A traffic setting of 75 lies above the
// template's slider range, so the range has to grow before the value is set, or the 75 would be
// cut and OK would store the smaller number.
TEST_F(OptionDialogsTest, SceneryWidensTheTrafficSliderAndFollowsTheTextureChoice) {
    struct Case {
        int agp;
        bool highEnabled, warningShown;
    } cases[] = {{0, false, true}, {1, true, false}};
    for (const Case& c : cases) {
        // These are renewed for each case, so what OK stored in the first round, such as detail 2,
        // does not reach the second.
        ScopedValue<int> agp(useAGPFlag, c.agp), traffic(numDynamicScenery, 75), high(highDetailRadius, 4),
            medium(medDetailRadius, 12), shadow(airShadowFlag, 0), detail(sceneryDetailLevel, 5);
        ScopedValue<float> visibility(maxUserVisibility, 22.5f);
        auto* dialog = new CUIScenery;
        // The dialog frees itself when it ends, which is why the test has no delete.
        EXPECT_EQ(dialog->autoDelete, 1);
        EXPECT_GE(slider(dialog, "airs")->maximum, 75.0f);
        EXPECT_EQ(slider(dialog, "airs")->getValue(), 75) << "not cut to the template's maximum";
        EXPECT_EQ(dialog->findById(makeTag("hirs"))->isEnabled(), c.highEnabled);
        for (const char* id : {"icon", "mesg", "warn"})
            EXPECT_EQ(dialog->findById(makeTag(id))->isVisible(), c.warningShown) << id;
        EXPECT_EQ(dialog->getChildValue(makeTag("detl")), 5);

        dialog->setChildValue(makeTag("detl"), 2);
        dialog->setChildValue(makeTag("shad"), 1);
        // The radius setting is a whole number, so 20.9 is stored as 20.
        slider(dialog, "mdrs")->value = 20.9f;
        end(dialog, "butn");
        EXPECT_EQ(sceneryDetailLevel, 2);
        EXPECT_EQ(airShadowFlag, 1);
        EXPECT_EQ(medDetailRadius, 20);
        // Holds in both cases: a disabled slider still keeps its value, and OK writes the same 4
        // back.
        EXPECT_EQ(highDetailRadius, 4);
        // Visibility is a float setting, and its half must survive the trip through the control. A
        // conversion to a whole number would leave 22.
        EXPECT_FLOAT_EQ(maxUserVisibility, 22.5f);
        EXPECT_EQ(numDynamicScenery, 75);
    }
}

// An engine with two devices that remembers what it was told.
class CRecordingSoundEngine : public CSoundEngine {
public:
    int getDeviceCount() override { return 2; }
    std::string getDeviceName(int index) override { return index == 0 ? "Speakers" : "Headset"; }
    // Derived from the index, so the reported name follows as soon as another device is selected.
    std::string getCurrentDeviceName() override { return getDeviceName(device); }
    bool selectDeviceByIndex(int index) override {
        device = index;
        return true;
    }
    float getSfxVolume() override { return sfx; }
    // Kept apart from the music volume, so the test can tell that the one volume control sets
    // both.
    void setSfxVolume(float v) override { sfx = v; }
    void setMusicVolume(float v) override { music = v; }
    int getSpeakerMode() override { return mode; }
    void setSpeakerMode(int m) override { mode = m; }
    int getOutputBits() override { return bits; }
    void setOutputBits(int b) override { bits = b; }
    bool isMuted() override { return muted; }
    void setMute(bool m) override { muted = m; }

    // Each start value differs from what the test later stores, so a setter that is not called
    // shows up. The volume has a third decimal to reveal how it is converted to percent.
    int device = 1, mode = 1, bits = 1;
    float sfx = 0.456f, music = 1.0f;
    bool muted = false;
};

// Follows the values both ways. A volume of 0.456 is shown as 45, and OK stores 45 / 100 = 0.45,
// so the remainder is lost even when the control is not moved.
TEST_F(OptionDialogsTest, SoundShowsTheEngineAndOKStoresItBack) {
    CRecordingSoundEngine engine;
    CFlightSoundEngine flight;
    flight.cockpitSounds = 0;
    // Declared after the engine objects and therefore destroyed before them, so the global
    // pointers are put back while the engines still exist.
    ScopedValue<CSoundEngine*> current(gSoundEngine, &engine);
    ScopedValue<CFlightSoundEngine*> currentFlight(gFlightSoundEngine, &flight);
    auto* bar = new CZylMenuBar(desktop);
    // The tag identifies the bar whose "Mute" item must carry a check mark after OK.
    bar->id = makeTag("MBar");
    CComponentMenu* options = bar->addMenu(1, "Options");
    options->addItem("Mute", static_cast<std::int32_t>(makeTag("mute")), 255);

    auto* dialog = new CUISound;
    EXPECT_EQ(dialog->getChildValue(makeTag("devc")), 1);
    EXPECT_EQ(dialog->getChildValue(makeTag("volm")), 45);
    // A tag is an unsigned 32-bit number while a child value is a signed int, so the value is cast
    // back before the comparison.
    EXPECT_EQ(static_cast<std::uint32_t>(dialog->getChildValue(makeTag("frmt"))), makeTag("ster"));
    EXPECT_EQ(static_cast<std::uint32_t>(dialog->getChildValue(makeTag("qlty"))), makeTag("16bt"));
    EXPECT_EQ(dialog->getChildValue(makeTag("mute")), 0);
    EXPECT_EQ(dialog->getChildValue(makeTag("scpt")), 0);
    EXPECT_EQ(dialog->getChildValue(makeTag("seng")), 1);

    engine.muted = true;  // the key or the menu mutes while the dialog is open
    // Called by hand, since no message loop runs here. It copies the engine's mute state into the
    // box.
    dialog->idle();
    EXPECT_EQ(dialog->getChildValue(makeTag("mute")), 1);

    dialog->findById(makeTag("devc"))->setValue(0);
    // These choices are stored as small numbers: 'arnd' becomes speaker mode 2, and '08bt' on the
    // next line becomes output bits 0.
    dialog->findById(makeTag("frmt"))->setValue(static_cast<int>(makeTag("arnd")));
    dialog->findById(makeTag("qlty"))->setValue(static_cast<int>(makeTag("08bt")));
    dialog->setChildValue(makeTag("scpt"), 1);
    dialog->setChildValue(makeTag("seng"), 0);
    end(dialog, "butn");
    EXPECT_EQ(engine.device, 0);
    EXPECT_FLOAT_EQ(engine.sfx, 0.45f);
    EXPECT_FLOAT_EQ(engine.music, 0.45f);
    EXPECT_EQ(engine.mode, 2);
    EXPECT_EQ(engine.bits, 0);
    // Stays muted only because idle had updated the box. OK stores the box, and one still showing
    // the opening state would have unmuted the engine.
    EXPECT_TRUE(engine.muted);
    EXPECT_EQ(flight.cockpitSounds, 1);
    EXPECT_EQ(flight.engineSounds, 0);
    EXPECT_EQ(options->findItem(static_cast<std::int32_t>(makeTag("mute")), false)->checked, 1);
    // The options pointer came from this bar, so the bar goes after the last check that uses it.
    delete bar;
}

// The dialog holds a pointer to the variable, not a copy, so the variable has to live until the
// dialog has ended.
TEST_F(OptionDialogsTest, StartupStoresTheChoiceOnOK) {
    int startup = 0;
    auto* dialog = new CStartupOptions(&startup);
    EXPECT_EQ(dialog->id, makeTag("gogo"));
    dialog->setChildValue(makeTag("feat"), 4);
    end(dialog, "butn");
    EXPECT_EQ(startup, 4);
}

}  // namespace
