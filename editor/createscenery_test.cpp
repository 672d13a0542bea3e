/*
 * Tests the form's rules against an in-memory table of controls, then the real window over its
 * template. The table tests call the form functions directly and read the result back by tag, so
 * they need no desktop. Importing shows a group only when its file opens, so those tests first
 * make a temporary folder current and write small files there. The window test presses OK through
 * the same notices a user would cause and reads the slicer's message from recording services.
 */
#include "editor/createscenery.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "editor/slicejob.h"
#include "editor/testing/slice_sources.h"
#include "platform/testing/temp_folder.h"
#include "support/tag.h"
#include "ui/toolkit/pbgbuttons.h"
#include "ui/toolkit/testing/ui_frame.h"

namespace {

// The controls as a table: checked, enabled, text and chosen item per tag.
class FormTable : public CCreateSceneryControls {
public:
    struct Control {
        // Enabled starts true, so a control reads as disabled only when the form code has turned
        // it off.
        bool checked = false, enabled = true;
        std::string text;
        std::uint32_t choice = 0;
    };
    // Looking up a tag that was never set creates a default entry, so a misspelt tag reads as
    // unchecked, enabled and empty instead of failing.
    bool checked(std::uint32_t tag) override { return controls[tag].checked; }
    void setChecked(std::uint32_t tag, bool on) override { controls[tag].checked = on; }
    void enable(std::uint32_t tag, bool on) override { controls[tag].enabled = on; }
    std::string text(std::uint32_t tag) override { return controls[tag].text; }
    void setFieldText(std::uint32_t tag, const char* value) override { controls[tag].text = value; }
    std::uint32_t choice(std::uint32_t tag) override { return controls[tag].choice; }
    void setChoice(std::uint32_t tag, std::uint32_t item) override { controls[tag].choice = item; }

    // Writing through this changes the control silently; no check event reaches the form's rules.
    Control& operator[](const char* tag) { return controls[makeTag(tag)]; }
    std::map<std::uint32_t, Control> controls;
};

struct Form : FormTable {
    Form() { initCreateSceneryForm(*this); }
    // The box changes before its event goes out, so rules that read the box see the new state.
    void check(const char* tag, bool on) {
        (*this)[tag].checked = on;
        createSceneryCheckEvent(*this, makeTag(tag), on ? kNoticeCheck : kNoticeUncheck);
    }
};

TEST(CreateSceneryForm, StartsWithOnlyTheTwoGroupBoxesToChoose) {
    Form form;
    EXPECT_FALSE(form["okay"].enabled);
    EXPECT_TRUE(form["gtex"].enabled);
    EXPECT_FALSE(form["gwtr"].enabled);
    EXPECT_FALSE(form["illt"].enabled);
    EXPECT_EQ(form["ipth"].text, "(none specified)");
    EXPECT_EQ(form["subd"].text, "500");
    EXPECT_EQ(form["litc"].text, "20");
    EXPECT_EQ(form["maxd"].choice, makeTag("4x4_"));
    EXPECT_EQ(form["iuew"].choice, makeTag("west"));
    EXPECT_EQ(form["elns"].choice, makeTag("nort"));
    EXPECT_TRUE(form["keep"].checked && form["dtex"].checked && form["pure"].checked);
}

// Unticking gtex also unticks gwtr, which hangs below it, while OK stays on as long as gelv is
// ticked.
TEST(CreateSceneryForm, GroupBoxesEnableTheirControlsAndOkWhileEitherIsTicked) {
    Form form;
    form.check("gtex", true);
    EXPECT_TRUE(form["okay"].enabled && form["ifil"].enabled && form["gwtr"].enabled && form["iuln"].enabled);
    form.check("gwtr", true);
    EXPECT_TRUE(form["wfil"].enabled && form["pure"].enabled);
    form.check("gelv", true);
    // Set without an event, to show that clearing the other group leaves this tick alone.
    form["mpod"].checked = true;
    form.check("gtex", false);
    EXPECT_FALSE(form["gwtr"].checked || form["gwtr"].enabled || form["illt"].enabled || form["keep"].enabled);
    EXPECT_TRUE(form["okay"].enabled);  // the elevations are still wanted
    EXPECT_TRUE(form["mpod"].checked);
    form.check("gelv", false);
    EXPECT_FALSE(form["okay"].enabled || form["mpod"].enabled || form["efil"].enabled);
}

TEST(CreateSceneryForm, SettingsFollowTheFields) {
    struct Case {
        const char* cutoff;
        float fraction;
        const char* density;
        int level;
    };
    // The cutoff is typed as a percentage, held to 0 to 100 and stored as a fraction: 150 gives
    // 1.0, -5 gives 0.0 and 35 gives 0.35. The density item maps to a level, and "16x1" gives 1,
    // not 16.
    for (const Case& k : {Case{"150", 1.0f, "2x2_", 2}, Case{"-5", 0.0f, "8x8_", 8}, Case{"35", 0.35f, "16x1", 1}}) {
        Form form;
        form["litc"].text = k.cutoff;
        form["maxd"].choice = makeTag(k.density);
        const SSliceSettings s = createScenerySettings(form);
        EXPECT_FLOAT_EQ(s.nightCutoff, k.fraction) << k.cutoff;
        EXPECT_EQ(s.subdivideDensity, k.level) << k.density;
        // The label's placeholder goes into the record as it stands; it is not turned into an
        // empty name.
        EXPECT_STREQ(s.textureFile, "(none specified)");
    }
}

TEST(CreateSceneryForm, WesternLongitudeIsStoredEastAndImportedBackWest) {
    TempFolder folder;
    ScopedCurrentFolder here(folder.path());
    folder.write("day.tga", "x");
    Form form;
    form["illt"].text = "12.5";
    form["ilns"].choice = makeTag("sout");
    form["illn"].text = "170";
    form["ilew"].choice = makeTag("west");
    form["iuln"].text = "10";
    form["iuew"].choice = makeTag("east");
    SSliceSettings s = createScenerySettings(form);
    // Positions are stored in arc seconds, with longitude counted eastward: 170 west is 360 - 170
    // = 190 degrees, or 684000. A southern latitude is just negated, so 12.5 south becomes -45000.
    EXPECT_DOUBLE_EQ(s.textureLowerLeft.longitude.value, 190 * 3600.0);
    EXPECT_DOUBLE_EQ(s.textureLowerLeft.latitude, -12.5 * 3600);
    EXPECT_DOUBLE_EQ(s.textureUpperRight.longitude.value, 10 * 3600.0);

    // One byte is enough for day.tga, because the import only needs the file to open, not to hold
    // an image.
    std::snprintf(s.textureFile, sizeof s.textureFile, "day.tga");
    Form shown;
    showImportedSliceSettings(shown, s);
    EXPECT_TRUE(shown["gtex"].checked);
    EXPECT_TRUE(shown["okay"].enabled);
    EXPECT_EQ(shown["ipth"].text, "day.tga");
    // Compared as a number, so the test doesn't depend on how many decimals the field shows.
    EXPECT_DOUBLE_EQ(std::atof(shown["illn"].text.c_str()), 170);
    EXPECT_EQ(shown["ilew"].choice, makeTag("west"));
    EXPECT_DOUBLE_EQ(std::atof(shown["illt"].text.c_str()), 12.5);
    EXPECT_EQ(shown["ilns"].choice, makeTag("sout"));
    EXPECT_EQ(shown["iuew"].choice, makeTag("east"));
}

// Each group is judged by its own file. gone.tga is never written, so the texture group keeps its
// starting state although the job asks for textures.
TEST(CreateSceneryForm, ImportWithAMissingDayImageStillFillsTheElevations) {
    TempFolder folder;
    ScopedCurrentFolder here(folder.path());
    folder.write("dem.ras", "xx");
    folder.write("job.txt",
                 "#\ntextures.create=true\ntextures.filename=gone.tga\nelevations.filename=dem.ras\n"
                 "elevations.numsamples.x=30\nelevations.numsamples.y=20\nelevations.lowerleft.latitude=1\n");
    SSliceSettings s;
    ASSERT_TRUE(readSliceJobFile("job.txt", s));
    Form form;
    showImportedSliceSettings(form, s);
    EXPECT_FALSE(form["gtex"].checked);
    EXPECT_FALSE(form["illt"].enabled);
    EXPECT_EQ(form["ipth"].text, "(none specified)");
    EXPECT_TRUE(form["gelv"].checked);
    EXPECT_EQ(form["epth"].text, "dem.ras");
    EXPECT_EQ(form["elvw"].text, "30");
    EXPECT_EQ(form["elvh"].text, "20");
    EXPECT_DOUBLE_EQ(std::atof(form["ellt"].text.c_str()), 1);
}

}  // namespace

namespace {

// The window over its template, on a desktop of its own.
struct WindowFolder {
    // The folder must be declared before the member that makes it current: members are built in
    // this order and destroyed in reverse.
    TempFolder folder;
    ScopedCurrentFolder here{folder.path()};
    WindowFolder() {
        std::error_code ignored;
        // The target "UI" is relative, so it lands in the temporary folder only because that is
        // already current. The error code keeps a failed copy from throwing.
        std::filesystem::copy(std::filesystem::path(ZYL_SOURCE_DATA) / "UI", "UI", std::filesystem::copy_options::recursive,
                              ignored);
    }
};

int gClosed = 0;
// Only counts and doesn't delete, so the window can still be used after OK and the test must
// delete it.
void countClose(CSECreateSceneryWindow&) { ++gClosed; }

TEST(CreateSceneryWindow, TemplateControlsStartAsTheFormSaysAndAGroupBoxEnablesOk) {
    // Has to come before the window, whose template is read from the copied UI folder.
    WindowFolder files;
    ScopedDesktop screen(800, 600);
    slicetesting::RecordingServices services;
    setCreateSceneryCloser(countClose);
    gClosed = 0;
    auto* window = new CSECreateSceneryWindow;
    EXPECT_EQ(window->choice(makeTag("ilew")), makeTag("west"));
    EXPECT_EQ(window->choice(makeTag("maxd")), makeTag("4x4_"));
    EXPECT_TRUE(window->checked(makeTag("keep")));
    EXPECT_EQ(window->text(makeTag("ipth")), "(none specified)");
    EXPECT_EQ(window->text(makeTag("litc")), "20");
    CComponent* box = window->findById(makeTag("gelv"));
    ASSERT_NE(box, nullptr);
    box->setValue(1);
    // Sent by hand after the value is set, which is the order the form's rules rely on.
    box->notice(box, kNoticeCheck, 0);
    window->setFieldText(makeTag("elvw"), "12");
    CComponent* ok = window->findById(makeTag("okay"));
    ASSERT_NE(ok, nullptr);
    ok->notice(ok, kNoticeAction, 0);
    // The window asks to be closed even though the slicing failed.
    EXPECT_EQ(gClosed, 1);
    // The raster label still reads "(none specified)": the slicer says it cannot open it.
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0], "Unable to open DEM file (none specified).");
    // The closer is shared by all windows, so it is put back for later tests.
    setCreateSceneryCloser(nullptr);
    delete window;
}

}  // namespace
