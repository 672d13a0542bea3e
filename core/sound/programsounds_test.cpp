// Our own sounds and music as the build writes them into the program folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "core/sound/modplayer.h"
#include "core/sound/samplecache.h"
#include "core/sound/testing/sound_objects_testing.h"

namespace {

class ProgramSounds : public soundobjectstesting::SoundObjectsTest {
protected:
    // The base SetUp has to finish first: both copies go to relative paths, so they land in
    // whatever directory is current by then.
    void SetUp() override {
        SoundObjectsTest::SetUp();
        namespace fs = std::filesystem;
        for (const char* f : {"sound", "music"})
            fs::copy(fs::path(ZYL_PROGRAM_DIR) / f, f, fs::copy_options::recursive);
    }
};

}  // namespace

TEST_F(ProgramSounds, TheHumLoopsWholeAndTheClickPlaysAtHalfVolume) {
    const SAMPLE* hum = JEXA::loadSample("hum440.wav", 0);
    ASSERT_NE(hum, nullptr);
    EXPECT_EQ(hum->bits, 16);
    EXPECT_EQ(hum->rate, 22050);
    EXPECT_EQ(hum->length, 22050);
    // The loop runs over all 22050 samples, one second at this rate. loadSample takes loops only
    // from the companion "klp" file, so that file has to be copied along with the WAV.
    EXPECT_EQ(hum->loopMode, 1);
    EXPECT_EQ(hum->loopStarts[0], 0);
    EXPECT_EQ(hum->loopEnds[0], 22050);
    const SAMPLE* tick = JEXA::loadSample("tick8.wav", 0);
    ASSERT_NE(tick, nullptr);
    EXPECT_EQ(tick->bits, 8);
    EXPECT_EQ(tick->loopMode, 0);
    EXPECT_FLOAT_EQ(tick->volume, 0.5f);
}

TEST_F(ProgramSounds, OurModulePlaysItsEightOrdersWithItsEffects) {
    std::FILE* f = std::fopen("music/zylvane.mod", "rb");
    ASSERT_NE(f, nullptr);
    JEXA::ModSong song;
    ASSERT_TRUE(JEXA::readModule(f, song));
    std::fclose(f);
    EXPECT_STREQ(song.description, "4-channel MOD");
    EXPECT_EQ(song.orderCount, 8);
    // Cells whose bytes 2 and 3 are both zero are skipped as empty. A zero effect with a parameter
    // would still add 0 to the set and fail the comparison.
    std::set<int> effects;
    for (int p = 0; p < song.patternCount; ++p)
        for (int r = 0; r < 64; ++r)
            for (int c = 0; c < 4; ++c)
                if (song.cell(p, r, c)[2] || song.cell(p, r, c)[3]) effects.insert(song.cell(p, r, c)[2]);
    EXPECT_EQ(effects, (std::set<int>{0x1, 0x3, 0x4, 0xA, 0xC, 0xD, 0xF}));

    JEXA::SongPlayback play;
    play.song = &song;
    play.loop = true;
    JEXA::resetSong(play);
    std::vector<int> orders;
    // The bound allows nine orders of 64 rows at six ticks a row, 3456 ticks, so a song that
    // stalls ends the loop. The ninth order recorded is the wrap back to 0.
    for (int t = 0; t < 6 * 64 * 9 && orders.size() < 9; ++t) {
        ASSERT_TRUE(JEXA::songTick(play));
        if (play.tick == 0 && play.row == 0) orders.push_back(play.orderPosition);
    }
    EXPECT_EQ(orders, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 0}));
}
