/*
 * Runs the sky tweak window against a small skies.ini in a temporary folder and compares three
 * places: the text in the fields, the current sky model and the program's sky. The helpers type()
 * and press() send the notices a user's action would cause, straight to the window. Since the
 * model, the blend and the sky are global, the fixture copies them before each test and puts them
 * back at the end.
 */
#include "ui/windows/skytweak.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/weather/domesky.h"
#include "platform/testing/temp_folder.h"
#include "support/tag.h"
#include "ui/toolkit/dialogs.h"
#include "ui/toolkit/notices.h"
#include "ui/toolkit/testing/ui_frame.h"
#include "ui/toolkit/textfields.h"

namespace {

// The first section has no zenith_Y_B but the second does, so loading "clear" shows whether a key
// can leak in from a later section.
constexpr const char* kModels =
    "[clear]\n"
    "zenith_Y_A=4.0453\n"
    "perez_Y_A_T1=0.1787\n"
    "[hazy]\n"
    "zenith_Y_A=2.5\n"
    "zenith_Y_B=-3.25\n";

// The sky models, the blend and the program's sky as they were are put back afterwards.
class SkyTweakWindow : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories("UI/Templates");
        std::filesystem::create_directories("system");
        for (const char* name : {"skytweak.win", "alert.win"})
            std::filesystem::copy_file(std::filesystem::path(ZYL_SOURCE_DATA) / "UI" / "Templates" / name,
                                       std::string("UI/Templates/") + name);
        std::ofstream("system/skies.ini", std::ios::binary) << kModels;
        loadSkyModels("system\\skies.ini");
    }
    // The window has to go first, because its destructor reads the models again and would undo
    // what is restored here. The model and the blend are put back last, after the final
    // loadSkyModels().
    void TearDown() override {
        if (CDomeSkyTweakDlg::open) delete CDomeSkyTweakDlg::open;
        gDomeSky->setTurbidity(turbidity_);
        loadSkyModels("none.ini");
        currentSkyModel() = current_;
        skyBlend() = blend_;
    }

    static std::string field(CDomeSkyTweakDlg& window, const char* tag) {
        return textOf(window.findById(makeTag(tag)));
    }
    // Text typed into a field, as the field tells its window.
    static void type(CDomeSkyTweakDlg& window, const char* tag, const char* text) {
        CComponent* edit = window.findById(makeTag(tag));
        ASSERT_NE(edit, nullptr) << tag;
        edit->setText(text);
        window.eventNotice(edit, kNoticeTextEdited, 0);
    }
    static void press(CDomeSkyTweakDlg& window, const char* tag) {
        window.eventNotice(window.findById(makeTag(tag)), kNoticeAction, 0);
    }
    static int alerts() {
        int count = 0;
        // The comparison adds 1 for a child that is an alert and 0 for any other.
        for (CComponent* child : desktop->children()) count += dynamic_cast<CAlert*>(child) != nullptr;
        return count;
    }

    // The order of these members matters: the current folder needs the temporary one's path, and
    // the three saved values are copied before SetUp() loads the test's own models.
    TempFolder folder_;
    ScopedCurrentFolder current_folder_{folder_.path()};
    ScopedDesktop screen_{800, 600};
    const SSkyModel current_ = currentSkyModel();
    const SSkyBlend blend_ = skyBlend();
    const float turbidity_ = gDomeSky->turbidity();
};

TEST_F(SkyTweakWindow, ShowsEveryValueRoundedAndHoldsTheBlendWhileOpen) {
    SSkyModel& model = currentSkyModel();
    model.coefficient[kZenithLuminance] = 0.123456f;
    // The groups run from A1, A0 to E1, E0, so offset 9 is the last field, "pyE0".
    model.coefficient[kPerezY + 9] = -2.0f;  // perez_y_E_T0
    std::snprintf(model.name, sizeof model.name, "clear");
    gDomeSky->setTurbidity(3.14159f);
    toggleSkyTweakWindow();
    CDomeSkyTweakDlg* const window = CDomeSkyTweakDlg::open;
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(field(*window, "zY_A"), "+0.1235");
    EXPECT_EQ(field(*window, "pyE0"), "-2.0000");
    EXPECT_EQ(field(*window, "turb"), "+3.1416");
    EXPECT_EQ(field(*window, "name"), "clear");
    EXPECT_FLOAT_EQ(model.coefficient[kZenithLuminance], 0.1235f) << "read back from what is shown";
    EXPECT_FLOAT_EQ(gDomeSky->turbidity(), 3.1416f);

    // Blending would take the model to the loaded one; it stands still instead.
    skyBlend().fraction = 0.0f;
    // The fraction was set to 0 just before, so a blend that ran would have room to move the
    // value.
    blendSkyModels(0.5f, 2451545.0);
    EXPECT_FLOAT_EQ(model.coefficient[kZenithLuminance], 0.1235f);

    // The key again closes the window; the models are read again and blending goes on.
    toggleSkyTweakWindow();
    EXPECT_EQ(CDomeSkyTweakDlg::open, nullptr);
    EXPECT_FALSE(skyBlend().tweakWindowOpen);
    EXPECT_EQ(skyModelCount(), 2);
    // The same call as before now has an effect, since the destructor cleared the flag. The loaded
    // models hold 4.0453 and 2.5 for this value, both far from 0.1235.
    blendSkyModels(0.5f, 2451545.0);
    EXPECT_NE(model.coefficient[kZenithLuminance], 0.1235f);
}

TEST_F(SkyTweakWindow, TypedNumbersGoIntoTheSkyAndTextThatIsNoNumberChangesNothing) {
    // This window lives on the stack and is destroyed at the end of the test, before TearDown(),
    // which then finds the open pointer null.
    CDomeSkyTweakDlg window;
    SSkyModel& model = currentSkyModel();
    // The rows build on each other: "abc" must leave the 1.5 typed by the row before. The indexes
    // follow the tag table, where "zx01" is the eleventh of its group (offset 10) and "pxC0" the
    // sixth of its own (offset 5).
    const struct {
        const char* tag;
        const char* typed;
        int index;
        float expected;
    } cases[] = {
        {"zY_A", "+1.5000", kZenithLuminance, 1.5f},
        {"zY_A", "abc", kZenithLuminance, 1.5f},
        {"zx01", "-0.25", kZenithX + 10, -0.25f},
        {"pxC0", "7", kPerezX + 5, 7.0f},
    };
    for (const auto& c : cases) {
        type(window, c.tag, c.typed);
        EXPECT_FLOAT_EQ(model.coefficient[c.index], c.expected) << c.tag << " " << c.typed;
    }
    type(window, "turb", "6");
    EXPECT_FLOAT_EQ(gDomeSky->turbidity(), 6.0f);
    EXPECT_FALSE(gDomeSky->coloursValid());
    // Taken after the turbidity edit, so that only the change to "zY_C" can account for a
    // difference.
    const double before = gDomeSky->zenithLuminance();
    type(window, "zY_C", "+40.0");
    EXPECT_NE(gDomeSky->zenithLuminance(), before) << "the zenith follows the edit";
}

TEST_F(SkyTweakWindow, LoadsRestoresAndSavesNamedModels) {
    CDomeSkyTweakDlg window;
    SSkyModel& model = currentSkyModel();
    type(window, "name", "hazy");
    press(window, "load");
    EXPECT_EQ(field(window, "zY_A"), "+2.5000");
    EXPECT_EQ(field(window, "zY_B"), "-3.2500");
    EXPECT_EQ(alerts(), 0);

    type(window, "name", "nowhere");
    // The number goes into the model as it is typed, so the failed load must leave 9.0 standing.
    type(window, "zY_A", "+9.0");
    press(window, "load");
    EXPECT_EQ(alerts(), 1) << "no section of that name";
    EXPECT_FLOAT_EQ(model.coefficient[kZenithLuminance], 9.0f);
    type(window, "name", "");
    press(window, "load");
    EXPECT_EQ(alerts(), 2);

    press(window, "rest");
    SSkyModel defaults;
    EXPECT_EQ(field(window, "name"), "default");
    // The values went through the fields and were rounded to four decimals, which moves each by at
    // most half of the last one, 0.00005.
    for (int i = 0; i < kSkyCoefficientCount; ++i)
        EXPECT_NEAR(model.coefficient[i], defaults.coefficient[i], 0.00005f) << SSkyModel::keyName(i);

    // A key the named section lacks keeps its value: it is not taken from a later section.
    char restored[16];
    // The expected text uses the window's own format, because "clear" says nothing about this
    // value and the restored default must still be on show.
    std::snprintf(restored, sizeof restored, "%+.4f", static_cast<double>(defaults.coefficient[kZenithLuminance + 1]));
    type(window, "name", "clear");
    press(window, "load");
    EXPECT_EQ(field(window, "zY_A"), "+4.0453");
    EXPECT_EQ(field(window, "zY_B"), restored);
    EXPECT_EQ(field(window, "pYA1"), "+0.1787");

    // Saved under a new name, the model is a further one the next time the models are read.
    type(window, "name", "dusky");
    type(window, "pYB1", "-0.5");
    press(window, "save");
    type(window, "name", "");
    press(window, "save");  // nothing: no name
    loadSkyModels("system\\skies.ini");
    // Two sections from the start and "dusky" make three; the save with an empty name added none.
    ASSERT_EQ(skyModelCount(), 3);
    EXPECT_STREQ(skyModel(2).name, "dusky");
    EXPECT_FLOAT_EQ(skyModel(2).coefficient[kPerezLuminance + 2], -0.5f);
    EXPECT_FLOAT_EQ(skyModel(1).coefficient[kZenithLuminance], 2.5f) << "the others unchanged";
}

}  // namespace
