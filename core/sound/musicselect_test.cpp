/*
 * Checks which song plays, what the two slots hold and what stays remembered after requests,
 * stops, fades and engine switches. The fixture supplies two modules and a WAV file, and clears
 * the slots around a test because they are global and would carry over. The tests compare the
 * handles from playSong with musicSlots and the voices' state. Fades are advanced by mixFor in
 * small blocks, and the CD case uses a fake drive.
 */
#include "core/sound/musicselect.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/sound/cdaudio.h"
#include "core/sound/modplayer.h"
#include "core/sound/testing/fake_cd_drive.h"
#include "core/sound/testing/mod_files.h"
#include "core/sound/testing/sound_objects_testing.h"

namespace {

class MusicSelection : public soundobjectstesting::SoundObjectsTest {
protected:
    void SetUp() override {
        SoundObjectsTest::SetUp();
        JEXA::resetMusicSlots();
        // Without a drive, requests that name a CD track fall back to the file unless a test sets
        // its own drive.
        JEXA::setCdDrive(nullptr);
        modtesting::Module m;
        m.instruments.push_back(modtesting::Instrument{1000, 0, 64, 0, 1000});
        m.at(0, 0, 0) = modtesting::Cell{428, 1};
        // Both modules have the same bytes, so only their names and handles tell them apart.
        folder.write("music/one.mod", m.bytes());
        folder.write("music/two.mod", m.bytes());
        writeSound("three.wav", soundobjectstesting::steadyWave(kRate, 4 * kRate));
    }
    void TearDown() override {
        JEXA::stopSong();
        JEXA::resetMusicSlots();
        JEXA::setCdDrive(nullptr);
        SoundObjectsTest::TearDown();
        // The songs are freed last, after stopSong has ended the voices in the slots and the base
        // fixture has been torn down.
        JEXA::freeAllSongs();
    }
    static bool playing(std::uint32_t h) { return JEXA::isSoundPlaying(h) != 0; }
    // Runs the voices' per-block steps for `seconds` in blocks of 0.05 s.
    static void mixFor(float seconds) {
        std::vector<float> block(800);
        for (float t = 0; t < seconds; t += 0.05f) {
            // The voices are collected first because a step can end a fade and stop a voice while
            // the list is being walked; the active check then skips voices that stopped in the
            // meantime.
            std::vector<SOUND*> voices;
            for (SOUND* v = JEXA::activeVoices(); v; v = v->next) voices.push_back(v);
            for (SOUND* v : voices) {
                if (!v->active) continue;
                JEXA::updateVoice(*v, 0.05f, 1.0f, JEXA::VoiceListener{});
                JEXA::renderVoice(*v, 400, block.data(), 400, nullptr, 0, 0);
            }
        }
    }
};

}  // namespace

TEST_F(MusicSelection, TheSameSongKeepsPlayingAndAnotherTakesItsPlace) {
    const std::uint32_t one = JEXA::playSong("one.mod", 0, 0, 0.0f, 0);
    ASSERT_NE(one, 0u);
    EXPECT_EQ(JEXA::voiceOf(one)->kind, SOUND::kSong);
    EXPECT_EQ(JEXA::voiceOf(one)->flags, JEXA::kSongVoiceFlags);
    // File names are compared without regard to case, so this counts as the same song and returns
    // the handle already playing.
    EXPECT_EQ(JEXA::playSong("ONE.MOD", 0, 0, 0.0f, 0), one);
    // Restart plays it anew; the old voice stops.
    const std::uint32_t again = JEXA::playSong("one.mod", 0, 1, 0.0f, 0);
    EXPECT_NE(again, one);
    EXPECT_FALSE(playing(one));
    const std::uint32_t wav = JEXA::playSong("three.wav", 0, 0, 0.0f, 0);
    ASSERT_NE(wav, 0u);
    EXPECT_EQ(JEXA::voiceOf(wav)->kind, SOUND::kEffect);
    EXPECT_FALSE(playing(again));
    EXPECT_EQ(JEXA::musicSlots().current, wav);
    // The previous slot keeps the handle of a song that has been stopped, so a nonzero value there
    // does not mean that it still sounds.
    EXPECT_EQ(JEXA::musicSlots().previous, again);
    EXPECT_STREQ(JEXA::musicSlots().rememberedName, "three.wav");
}

TEST_F(MusicSelection, AnUnknownExtensionPlaysNothingAndKeepsTheSong) {
    const std::uint32_t one = JEXA::playSong("one.mod", 0, 0, 0.0f, 0);
    // Only the text after the last dot counts: "music.mod.txt" is judged by ".txt", and "one" has
    // no dot at all.
    for (const char* name : {"one.mid", "one", "music.mod.txt", "two.mo"})
        EXPECT_EQ(JEXA::playSong(name, 0, 0, 0.0f, 0), 0u) << name;
    EXPECT_TRUE(playing(one));
    EXPECT_STREQ(JEXA::musicSlots().rememberedName, "one.mod");
    // A file that does not load leaves the song too.
    EXPECT_EQ(JEXA::playSong("gone.mod", 0, 0, 0.0f, 0), 0u);
    EXPECT_TRUE(playing(one));
}

TEST_F(MusicSelection, ARequestWhileMutedIsRememberedAndPlaysWhenResumed) {
    const std::uint32_t one = JEXA::playSong("one.mod", 0, 0, 0.0f, 0);
    JEXA::state().mute = 1;
    EXPECT_EQ(JEXA::playSong("two.mod", 0, 0, 0.0f, 0), 0u);
    EXPECT_FALSE(playing(one));
    EXPECT_EQ(JEXA::musicSlots().current, 0u);
    EXPECT_STREQ(JEXA::musicSlots().rememberedName, "two.mod");
    JEXA::state().mute = 0;
    const std::uint32_t two = JEXA::resumeSong(0);
    ASSERT_NE(two, 0u);
    EXPECT_TRUE(playing(two));
    // The remembered song is already live, so resuming without restart returns its handle instead
    // of starting a second voice.
    EXPECT_EQ(JEXA::resumeSong(0), two);
    // Remember-only requests likewise stop what plays.
    EXPECT_EQ(JEXA::playSong("one.mod", 0, 0, 0.0f, 1), 0u);
    EXPECT_FALSE(playing(two));
    EXPECT_STREQ(JEXA::musicSlots().rememberedName, "one.mod");
    EXPECT_EQ(JEXA::stopSong(), 0u);
    EXPECT_STREQ(JEXA::musicSlots().rememberedName, "");
    // stopSong cleared the name and track, so there is nothing to replay and the empty current
    // slot is returned.
    EXPECT_EQ(JEXA::resumeSong(0), 0u);
}

TEST_F(MusicSelection, WithoutACdTheTrackGivesWayToTheFile) {
    const std::uint32_t h = JEXA::playSong("one.mod", 3, 0, 0.0f, 0);
    ASSERT_NE(h, 0u);
    EXPECT_FALSE(JEXA::isCdSongHandle(h));
    // The track stays remembered although the file played, so a later resume can try the CD again.
    EXPECT_EQ(JEXA::musicSlots().rememberedTrack, 3);
    // With music off and no CD: nothing plays, the request is remembered.
    JEXA::stopSong();
    JEXA::state().useModMusic = 0;
    EXPECT_EQ(JEXA::playSong("two.mod", 3, 0, 0.0f, 0), 0u);
    EXPECT_STREQ(JEXA::musicSlots().rememberedName, "two.mod");
}

TEST_F(MusicSelection, ACdTrackPlaysFromTheDriveAndStopsForAFile) {
    cdtesting::FakeCdDrive drive;
    JEXA::setCdDrive(&drive);
    const std::uint32_t cd = JEXA::playSong("one.mod", 3, 0, 0.0f, 0);
    ASSERT_TRUE(JEXA::isCdSongHandle(cd));
    // Bit 31 marks a CD handle, which makes it negative when read as a signed number.
    EXPECT_LT(static_cast<std::int32_t>(cd), 0);
    EXPECT_EQ(cd & 0xFF, 0xFFu);
    ASSERT_EQ(drive.plays.size(), 1u);
    EXPECT_EQ(drive.plays[0].first, JEXA::cdPosition(3, 0, 0, 0));
    EXPECT_EQ(JEXA::playSong("one.mod", 3, 0, 0.0f, 0), cd);
    // Asking for the track that already plays sends no second play command to the drive.
    EXPECT_EQ(drive.plays.size(), 1u);
    // Music off leaves a CD song playing.
    JEXA::stopFileSongs();
    EXPECT_EQ(JEXA::musicSlots().current, cd);
    // Track 0 rules out the CD, so the file starts and the CD song moves to the previous slot,
    // where it is stopped at once.
    const std::uint32_t file = JEXA::playSong("two.mod", 0, 0, 0.0f, 0);
    ASSERT_NE(file, 0u);
    EXPECT_EQ(drive.stops, 1);
    EXPECT_EQ(JEXA::getCdPlayState().playing, 0);
    // The drive is a local object and TearDown calls stopSong before it clears the drive, so it
    // has to be detached here.
    JEXA::setCdDrive(nullptr);
}

TEST_F(MusicSelection, AFadeSwapsTheSongsOverItsTime) {
    const std::uint32_t one = JEXA::playSong("one.mod", 0, 0, 0.0f, 0);
    const std::uint32_t two = JEXA::playSong("two.mod", 0, 0, 1.0f, 0);
    ASSERT_NE(two, 0u);
    EXPECT_TRUE(playing(one));
    // The new song starts silent and rises while the old one falls, so both play during the fade.
    EXPECT_EQ(JEXA::voiceOf(two)->volume, 0.0f);
    mixFor(0.5f);
    // About half of the one-second fade has passed; the wide bounds allow for block steps and
    // rounding in the loop's float time.
    EXPECT_GT(JEXA::voiceOf(two)->volume, 0.3f);
    EXPECT_LT(JEXA::voiceOf(one)->volume, 0.7f);
    // About 1.2 s in total takes the fade past its end, where the callback stops the old song.
    mixFor(0.7f);
    EXPECT_FALSE(playing(one));
    EXPECT_FLOAT_EQ(JEXA::voiceOf(two)->volume, 1.0f);
    // A third song stops the faded one's slot and fades the second.
    const std::uint32_t three = JEXA::playSong("three.wav", 0, 0, 1.0f, 0);
    ASSERT_NE(three, 0u);
    EXPECT_TRUE(playing(two));
    EXPECT_EQ(JEXA::musicSlots().previous, two);
}

TEST_F(MusicSelection, HooksFollowTheEngineSwitches) {
    JEXA::installMusicHooks();
    const JEXA::EngineHooks& hooks = JEXA::state().hooks;
    const std::uint32_t one = JEXA::playSong("one.mod", 0, 0, 0.0f, 0);
    // This stops the voices but keeps the request, unlike stopSong, so the next hook can start the
    // song again.
    hooks.stopAllSongs();
    EXPECT_FALSE(playing(one));
    hooks.resumeRememberedSong();
    const std::uint32_t back = JEXA::musicSlots().current;
    EXPECT_NE(back, 0u);
    EXPECT_TRUE(playing(back));
    JEXA::state().useModMusic = 0;
    hooks.stopFileMusic();
    EXPECT_FALSE(playing(back));
    EXPECT_EQ(JEXA::musicSlots().current, 0u);
    // With file music off and no drive there is no source to play from, yet the request survives
    // the attempt.
    hooks.resumeRememberedSong();
    EXPECT_EQ(JEXA::musicSlots().current, 0u);
    EXPECT_STREQ(JEXA::musicSlots().rememberedName, "one.mod");
    JEXA::state().useModMusic = 1;
    hooks.setCdAllowed(1);
    // No playSong call is made here: allowing the CD has to bring the remembered song back, and
    // without a drive that means the file.
    EXPECT_TRUE(playing(JEXA::musicSlots().current));
}

TEST_F(MusicSelection, ShutdownStopsTheVoicesAndThenFreesTheSongs) {
    int voicesStopped = 0;
    // Has to be set before installMusicHooks, which wraps the hook it finds; set afterwards, it
    // would replace the step that frees the songs.
    JEXA::state().hooks.stopObjects = [&voicesStopped] {
        ++voicesStopped;
        JEXA::stopEverything();
    };
    JEXA::installMusicHooks();
    ASSERT_NE(JEXA::playSong("one.mod", 0, 0, 0.0f, 0), 0u);
    ASSERT_NE(JEXA::loadedSongs(), nullptr);
    JEXA::shutdownEngine();
    // The wrapped hook must still run, and only once.
    EXPECT_EQ(voicesStopped, 1);
    EXPECT_EQ(JEXA::loadedSongs(), nullptr);
    EXPECT_EQ(JEXA::musicSlots().current, 0u);
}
