// The trainer's sound set as the program folder holds it: every sound it names exists, its
// loops loop, and it binds its gyro to the battery master.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/vehsfx/createsfx.h"
#include "core/vehsfx/pistonsfx.h"
#include "core/vehsfx/testing/sfx_testing.h"

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty string rather than an error, so the callers check
// the text itself. Binary mode keeps the line ends as they stand in the file.
std::string programText(const char* relative) {
    std::ifstream in(fs::path(ZYL_PROGRAM_DIR) / relative, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(TrainerSoundSet, NamesOnlySoundsTheBuildMakesAndLoopsItsLoops) {
    const std::string svh = programText("world/zylhawk.svh");
    ASSERT_NE(svh.find("<sfxd>"), std::string::npos);
    // The match needs a bare line feed between the two lines; a CR LF ending would fail it,
    // because programText() does not translate line ends.
    ASSERT_NE(svh.find("psen\nzylhawk.sfx"), std::string::npos);

    CRecordingSfxSound sound;
    CScriptedSfxEngine engine;
    CScriptedSfxVehicle vehicle;
    vehicle.engines = {&engine};
    std::string text = programText("world/zylhawk.sfx");
    ASSERT_FALSE(text.empty());
    std::unique_ptr<CVehicleSfx> set(createSoundSet(makeTag("psen"), vehicle));
    CMemoryStream in(text.data(), static_cast<std::uint32_t>(text.size()), "sfxd", 1, CStream::kTextMode);
    set->readFrom(in, 1);
    set->bind(SfxCamera{true});
    ASSERT_NE(vehicle.bound.power, nullptr);
    EXPECT_EQ(vehicle.bound.power->group, makeTag("mstr"));

    // Listing runs in the program folder, where the companions are found.
    const fs::path here = fs::current_path();
    // The old folder is put back straight after the listing, so the working folder changes for
    // that one call; the checks below build their paths from ZYL_PROGRAM_DIR instead.
    fs::current_path(ZYL_PROGRAM_DIR);
    StringList files;
    set->listFiles(files);
    fs::current_path(here);
    int loops = 0;
    // The list counts from 1, so its last valid index is count() itself.
    for (std::uint32_t i = 1; i <= files.count(); ++i) {
        std::string name = files.at(i)->text();
        // The lookup is case-blind; our files are lower case.
        for (char& c : name) c = c == '\\' ? '/' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        EXPECT_TRUE(fs::exists(fs::path(ZYL_PROGRAM_DIR) / name)) << name;
        // The length is tested first because size() - 4 would wrap round for a shorter name. With
        // "wind.klp", 8 characters, the compare starts at 4 and adds 1; a bare ".klp" adds
        // nothing.
        loops += name.size() > 4 && name.compare(name.size() - 4, 4, ".klp") == 0;
    }
    EXPECT_GE(loops, 1);
    for (const char* loop : {"zh_eng.klp", "wind.klp", "roll.klp", "gyro.klp", "outer.klp"})
        EXPECT_TRUE(fs::exists(fs::path(ZYL_PROGRAM_DIR) / "sound" / loop)) << loop;
}

TEST(TrainerSoundSet, EverySpokenAndMorseSoundIsMade) {
    for (char c : std::string("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"))
        EXPECT_TRUE(fs::exists(fs::path(ZYL_PROGRAM_DIR) / "sound" / phoneticSoundName(c))) << c;
    for (const char* name : {"1020dot.wav", "1020dash.wav", "1350dot.wav", "1350dash.wav", "water.wav",
                             "waves.wav", "i-lit-rn.wav", "i-med-rn.wav", "i-hvy-rn.wav", "e-lit-rn.wav",
                             "e-med-rn.wav", "e-hvy-rn.wav"})
        EXPECT_TRUE(fs::exists(fs::path(ZYL_PROGRAM_DIR) / "sound" / name)) << name;
}

}  // namespace
