/*
 * Checks reading, stepping, rendering and voicing of modules against small ones built in code,
 * with the expected numbers worked out by hand. The built bytes go through a temporary file into a
 * ModSong, a SongPlayback is reset onto that song, and the tests advance it by single ticks, by
 * whole rows or by rendered frames. Player tests read the channel states right after a tick, so
 * what they expect depends on how many ticks have run. The voice tests write modules into a
 * "music" folder and go through the engine's handles, where the voices of one file hold counted
 * references to one song.
 */
#include "core/sound/modplayer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "core/sound/testing/mod_files.h"
#include "core/sound/testing/sound_objects_testing.h"
#include "core/sound/testing/wave_files.h"
#include "platform/testing/temp_folder.h"

using modtesting::Cell;
using modtesting::Instrument;
using modtesting::Module;

namespace {

// The reader starts at the file's current position, so the file is rewound after the bytes are
// written. It is closed before the caller looks at the song, which works because the song owns its
// sample data and patterns.
bool readModuleBytes(const std::string& bytes, JEXA::ModSong& song) {
    std::FILE* f = std::tmpfile();
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::rewind(f);
    const bool ok = JEXA::readModule(f, song);
    std::fclose(f);
    return ok;
}

// A module read and a playback of it from the top.
struct Playing {
    JEXA::ModSong song;
    JEXA::SongPlayback play;
    explicit Playing(Module m, bool loop = false) {
        EXPECT_TRUE(readModuleBytes(m.bytes(), song));
        // The playback points at the song member beside it, so a Playing must stay where it was
        // built: a copy would still point into the old object.
        play.song = &song;
        play.loop = loop;
        // Comes after the song is set, because the reset sizes the channel array to the song's
        // channels.
        JEXA::resetSong(play);
    }
    // Ticks until the row changes; false when the song ended first.
    bool nextRow() {
        // At least one tick runs, so the first call after a reset plays tick 0 of row 0. It
        // returns with the new row's tick 0 done and its other ticks still to come. Repeats of a
        // row made by a pattern delay are passed over as part of the same row.
        do {
            if (!JEXA::songTick(play)) return false;
        } while (play.tick != 0 || play.inPatternDelay);
        return true;
    }
};

// One instrument of 2000 samples, finetune 0 and volume 40, without a loop. Later tests rely on
// the length for their cuts and loop ends and on 40 as a note's starting volume.
Module withSample() {
    Module m;
    m.instruments.push_back(Instrument{2000, 0, 40});
    return m;
}

}  // namespace

// A channel count of 0 in the table marks a signature the reader must refuse. Such a module is
// still built with four channels, so that the signature alone is the reason, and the emptied
// record then reports 0 channels too.
TEST(ModReader, SignaturesGiveTheChannelCount) {
    const std::pair<const char*, int> cases[] = {
        {"M.K.", 4}, {"m.k.", 4}, {"M!K!", 4},  {"FLT4", 4},  {"4CHN", 4}, {"6CHN", 6}, {"8chn", 8},
        {"CD81", 8}, {"OKTA", 8}, {"16CN", 16}, {"32CN", 32}, {"    ", 4}, {"5CHN", 0}, {"XXXX", 0},
    };
    for (const auto& [tag, channels] : cases) {
        Module m;
        m.signature = tag;
        m.channels = channels ? channels : 4;
        JEXA::ModSong song;
        EXPECT_EQ(readModuleBytes(m.bytes(), song), channels != 0) << tag;
        EXPECT_EQ(song.channels, channels) << tag;
    }
}

// The title keeps 20 characters, the last one here a space. The pattern count is the highest order
// plus one: orders 2, 0, 1, 2 give 3. The empty second instrument keeps its place, so the
// instrument numbers in the cells still match.
TEST(ModReader, ReadsTheSongAndItsInstruments) {
    Module m;
    m.title = "a title longer than twenty";
    m.orders = {2, 0, 1, 2};
    m.instruments = {Instrument{1000, 3, 50, 200, 300}, Instrument{}, Instrument{400, 9, 64}};
    JEXA::ModSong song;
    ASSERT_TRUE(readModuleBytes(m.bytes(), song));
    EXPECT_STREQ(song.title, "a title longer than ");
    EXPECT_STREQ(song.description, "4-channel MOD");
    EXPECT_EQ(song.orderCount, 4);
    EXPECT_EQ(song.patternCount, 3);
    EXPECT_EQ(song.orders[0], 2);
    EXPECT_EQ(song.instrumentCount, 3);
    const SAMPLE& a = song.instruments[0];
    EXPECT_EQ(a.bits, 8);
    EXPECT_EQ(a.length, 1000);
    EXPECT_EQ(a.rate, 8529);
    EXPECT_EQ(song.instrumentVolumes[0], 50);
    EXPECT_EQ(a.loopMode, 1);
    EXPECT_EQ(a.loopSegmentCount, 1);
    EXPECT_EQ(a.loopStarts[0], 200);
    // Loop ends are inclusive: a start of 200 and a length of 300 end at 200 + 300 - 1 = 499.
    EXPECT_EQ(a.loopEnds[0], 499);
    EXPECT_EQ(static_cast<const std::int8_t*>(a.data)[3], static_cast<std::int8_t>(21));
    EXPECT_EQ(song.instruments[1].length, 0);
    EXPECT_EQ(song.instruments[2].rate, 7941);
    EXPECT_EQ(song.instruments[2].loopMode, 0);
    // The samples follow the patterns in order.
    EXPECT_EQ(static_cast<const std::int8_t*>(song.instruments[2].data)[1], static_cast<std::int8_t>(7));
}

// A period becomes the lowest note whose own period is not above it: 453 is exactly note 47, while
// 452 already gives 48. A period above the lowest note's, such as 2000, gives note 24, and one
// below the highest note's, such as 50, gives 0, which means no note. Instruments 16, 17 and 31
// matter because the format splits the number over two bytes of the cell.
TEST(ModReader, CellsBecomeNotesInstrumentsAndEffects) {
    // (Amiga period, instrument, effect, parameter) -> stored note.
    const struct {
        Cell in;
        int note;
    } cases[] = {
        {{428, 1, 0xC, 0x20}, 48}, {{1712, 31, 0xF, 0x7D}, 24}, {{2000, 16, 0x3, 1}, 24},
        {{57, 17, 0xA, 0x0F}, 83}, {{56, 2, 0, 0}, 83},         {{50, 0, 0xD, 0x72}, 0},
        {{0, 5, 0xE, 0xD3}, 0},    {{453, 0, 0, 0}, 47},        {{452, 0, 0, 0}, 48},
    };
    Module m;
    // Each case gets its own row, in channel 1 rather than 0, so the row and channel parts of the
    // cell address are checked as well.
    for (std::size_t i = 0; i < std::size(cases); ++i) m.at(0, static_cast<int>(i), 1) = cases[i].in;
    JEXA::ModSong song;
    ASSERT_TRUE(readModuleBytes(m.bytes(), song));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const std::uint8_t* c = song.cell(0, static_cast<int>(i), 1);
        EXPECT_EQ(c[0], cases[i].note) << i;
        EXPECT_EQ(c[1], cases[i].in.instrument) << i;
        EXPECT_EQ(c[2], cases[i].in.effect) << i;
        EXPECT_EQ(c[3], cases[i].in.parameter) << i;
    }
}

TEST(ModReader, RefusesWhatItCannotPlay) {
    struct Case {
        const char* what;
        void (*spoil)(Module&);
        std::size_t cut = 0;  // bytes cut from the end
    };
    // Each case spoils one thing in a module that reads well otherwise. The cuts count back from
    // the end of the file: 2000 sample bytes come last, and before them one pattern of 64 rows x 4
    // channels x 4 bytes = 1024. A cut of 2600 therefore ends inside the pattern, and one of 3034
    // ten bytes inside the header.
    const Case cases[] = {
        {"no orders", [](Module& m) { m.orderCountByte = 0; }},
        // The order list holds 128 entries: a longer count would read past the header.
        {"129 orders",
         [](Module& m) {
             // Enough patterns for the count the signature's first byte would give.
             m.orders.assign(128, 0);
             m.orders[5] = 'M' - 1;
             m.orderCountByte = 129;
         }},
        {"255 orders", [](Module& m) { m.orderCountByte = 255; }},
        {"129 patterns",
         [](Module& m) {
             // The pattern count follows from the highest order, so naming pattern 128 asks for
             // 129 patterns, one over the limit of 128.
             m.orders = {0, 128};
         }},
        {"a loop of 50 bytes", [](Module& m) { m.instruments[0].loopLengthBytes = 50; }},
        {"a loop of 4 bytes", [](Module& m) { m.instruments[0].loopLengthBytes = 4; }},
        {"sample data cut short", [](Module&) {}, 1},
        {"patterns cut short", [](Module&) {}, 2000 + 600},
        {"header cut short", [](Module&) {}, 2000 + 1024 + 10},
    };
    for (const Case& c : cases) {
        Module m = withSample();
        c.spoil(m);
        std::string bytes = m.bytes();
        bytes.resize(bytes.size() - c.cut);
        JEXA::ModSong song;
        EXPECT_FALSE(readModuleBytes(bytes, song)) << c.what;
        // A refusal must leave nothing half read: patterns, sample pointer and owned data are
        // empty even when the failure comes after some of them were filled.
        EXPECT_EQ(song.patterns.size(), 0u) << c.what;
        EXPECT_EQ(song.instruments[0].data, nullptr) << c.what;
        EXPECT_EQ(song.instrumentData[0], nullptr) << c.what;
    }
    // The accepting side of the limits: exactly 128 orders are allowed, and a loop of 100 bytes
    // passes where 50 was refused.
    Module fine = withSample();
    fine.instruments[0].loopLengthBytes = 100;
    fine.orderCountByte = 128;
    fine.orders.resize(128, 0);
    JEXA::ModSong song;
    EXPECT_TRUE(readModuleBytes(fine.bytes(), song));
}

// With 2000 samples the last valid index is 1999. A loop from 1500 over 1000 samples would end at
// 2499 and is cut to 1999, while one that starts at 4000 has nothing left and is dropped. The loop
// at 1990 keeps ten samples and is still accepted, so the refusal of short loops goes by the
// length written in the file, not by what the cut leaves. The length 0x1FFFE is the largest that a
// 16-bit count of two-byte words can give.
TEST(ModReader, ALoopPastTheSampleEndIsCutAtIt) {
    const struct {
        std::uint32_t start, length;
        int mode, loopStart, loopEnd;
    } cases[] = {
        {1000, 1000, 1, 1000, 1999}, {1500, 1000, 1, 1500, 1999}, {1990, 200, 1, 1990, 1999},
        {4000, 200, 0, 0, 0},        {0, 0x1FFFE, 1, 0, 1999},
    };
    for (const auto& c : cases) {
        Module m = withSample();
        m.instruments[0].loopStartBytes = c.start;
        m.instruments[0].loopLengthBytes = c.length;
        JEXA::ModSong song;
        ASSERT_TRUE(readModuleBytes(m.bytes(), song)) << c.start;
        const SAMPLE& ins = song.instruments[0];
        EXPECT_EQ(ins.loopMode, c.mode) << c.start;
        EXPECT_EQ(ins.loopStarts[0], c.loopStart) << c.start;
        EXPECT_EQ(ins.loopEnds[0], c.loopEnd) << c.start;
        EXPECT_LT(ins.loopEnds[0], ins.length);
    }
}

TEST(ModPlayer, EightOrdersPlayInTurnAndLoopBackToTheFirst) {
    Module m;
    // Pattern 3 stands twice in a row, so the position in the list must move on even when the
    // pattern does not change.
    m.orders = {0, 1, 2, 3, 3, 2, 1, 0};
    for (bool loop : {false, true}) {
        Playing p(m, loop);
        std::vector<int> orders;
        int rows = 0;
        // The limit of nine patterns stops the looping run, which would not end by itself. It is
        // just enough to see order 0 start a second time.
        while (rows < 64 * 9 && p.nextRow()) {
            ++rows;
            if (p.play.row == 0) orders.push_back(p.play.orderPosition);
            EXPECT_EQ(p.play.pattern, m.orders[static_cast<std::size_t>(p.play.orderPosition)]);
        }
        if (loop) {
            EXPECT_EQ(orders, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 0}));
        } else {
            EXPECT_EQ(orders, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
            EXPECT_EQ(rows, 64 * 8);
        }
    }
}

// Parameters from 32 up set the tick to 2.5 / parameter seconds, so 125 gives 0.02. Those from 1
// to 31 set the ticks per row, and 0 changes nothing.
TEST(ModPlayer, SpeedEffectSetsTickLengthOrTicksPerRow) {
    const struct {
        int parameter;
        float seconds;
        int ticks;
    } cases[] = {{125, 0.02f, 6}, {255, 2.5f / 255, 6}, {32, 2.5f / 32, 6},
                 {31, 0.02f, 31}, {1, 0.02f, 1},        {0, 0.02f, 6}};
    for (const auto& c : cases) {
        Module m;
        m.at(0, 1, 2) = Cell{0, 0, 0xF, static_cast<std::uint32_t>(c.parameter)};
        Playing p(m);
        ASSERT_TRUE(p.nextRow());
        ASSERT_TRUE(p.nextRow());
        EXPECT_FLOAT_EQ(p.play.tickDuration, c.seconds) << c.parameter;
        // Tick 0 of row 1 has already run, and the loop also counts the tick that opens row 2, so
        // the two cancel out and the count is the length of row 1. At speed 1 the very next tick
        // leaves the row.
        int ticks = 0;
        do {
            ASSERT_TRUE(JEXA::songTick(p.play));
            ++ticks;
        } while (p.play.row == 1);
        EXPECT_EQ(ticks, c.ticks) << c.parameter;
    }
}

// The break parameter is read as two decimal digits, so 0x12 means row 12 and not 18. A jump back
// plays on even without the loop flag, because the song ends only when its order list runs out.
TEST(ModPlayer, JumpsMoveThePlaybackOrEndTheList) {
    const struct {
        const char* what;
        Cell effect;
        bool loop;
        int order, row;  // where the next row plays; order -1: the song has ended
    } cases[] = {
        {"break to row 12", {0, 0, 0xD, 0x12}, false, 2, 12},
        // Row 72 is held to 64, past the pattern: row 0 of the order after next.
        {"break to row 72", {0, 0, 0xD, 0x72}, false, 3, 0},
        {"jump to order 3", {0, 0, 0xB, 3}, false, 3, 0},
        {"jump back", {0, 0, 0xB, 0}, false, 0, 0},
        // Past the orders the list ends, as at its last order.
        {"jump past the orders", {0, 0, 0xB, 0x40}, false, -1, 0},
        {"jump past the orders, looping", {0, 0, 0xB, 0x40}, true, 0, 0},
    };
    for (const auto& c : cases) {
        Module m;
        // Pattern 1, which holds the effect, is played at positions 1 and 4, so the wait below
        // goes by the order position and not by the pattern.
        m.orders = {0, 1, 2, 3, 1};
        m.at(1, 5, 3) = c.effect;
        Playing p(m, c.loop);
        while (p.play.orderPosition != 1 || p.play.row != 5) ASSERT_TRUE(p.nextRow()) << c.what;
        const bool more = p.nextRow();
        EXPECT_EQ(more, c.order >= 0) << c.what;
        if (!more) continue;
        EXPECT_EQ(p.play.orderPosition, c.order) << c.what;
        EXPECT_EQ(p.play.row, c.row) << c.what;
        EXPECT_EQ(p.play.pattern, m.orders[static_cast<std::size_t>(c.order)]) << c.what;
    }
}

TEST(ModPlayer, PatternLoopAndDelayRepeatRows) {
    Module m;
    m.at(0, 2, 0) = Cell{0, 0, 0xE, 0x60};
    m.at(0, 4, 1) = Cell{0, 0, 0xE, 0x62};  // rows 2..4 three times
    m.at(0, 6, 2) = Cell{0, 0, 0xE, 0xE2};  // row 6 lasts three rows
    Playing p(m);
    std::vector<int> rows;
    // Counts every pass through a row by its ticks instead of calling nextRow, which would hide
    // the two repeats of the delayed row 6. The loop parameter 2 means two repeats after the first
    // pass, hence rows 2 to 4 three times.
    for (int i = 0; i < 16; ++i) {
        ASSERT_TRUE(JEXA::songTick(p.play));
        while (p.play.tick != 0) ASSERT_TRUE(JEXA::songTick(p.play));
        rows.push_back(p.play.row);
    }
    EXPECT_EQ(rows, (std::vector<int>{0, 1, 2, 3, 4, 2, 3, 4, 2, 3, 4, 5, 6, 6, 6, 7}));
}

// Periods are kept times four: 428 becomes 1712, and 14318184 / 1712 gives about 8363 Hz.
TEST(ModPlayer, NotesSetPeriodRateAndVolume) {
    Module m = withSample();
    m.instruments.push_back(Instrument{500, 8, 20});  // middle C at 7985 Hz
    m.at(0, 0, 0) = Cell{428, 1};
    m.at(0, 0, 1) = Cell{214, 2, 0xC, 0x30};
    m.at(0, 0, 2) = Cell{428, 0};  // no instrument yet: nothing plays
    Playing p(m);
    ASSERT_TRUE(JEXA::songTick(p.play));
    const JEXA::ModChannel& a = p.play.channels[0];
    EXPECT_EQ(a.period, 1712);
    EXPECT_FLOAT_EQ(a.voice.sampleRate, 14318184.0f / 1712);
    EXPECT_EQ(a.outputVolume, 40);
    EXPECT_EQ(a.voice.playState, SAMPLE_VOICE::kPlayOnce);
    const JEXA::ModChannel& b = p.play.channels[1];
    // The period is scaled by 8363 over the instrument's own middle-C rate, in whole numbers: 1712
    // * 8363 / 2 / 7985 = 896. The halving is the octave between Amiga periods 428 and 214.
    EXPECT_EQ(b.period, 1712 * 8363 / 2 / 7985);
    // The cell's volume effect replaces the instrument's volume of 20: 0x30 is 48.
    EXPECT_EQ(b.outputVolume, 48);
    EXPECT_EQ(p.play.channels[2].voice.playState, SAMPLE_VOICE::kStopped);
    EXPECT_EQ(p.play.channels[2].instrument, nullptr);
    EXPECT_EQ(p.play.channels[0].panning, -4096);
    EXPECT_EQ(p.play.channels[1].panning, -4096);
    EXPECT_EQ(p.play.channels[2].panning, 0);
    EXPECT_EQ(p.play.channels[3].panning, 0);
    // A middle-C rate of 0 must not become a divisor. 4242 stands in for it and gives 14317456 /
    // 4242 = 3375.
    EXPECT_EQ(JEXA::modNotePeriod(48, 0), 27392 * 8363 / 16 / 4242);
}

// Slides act on ticks 1 to 5 and leave out tick 0, so a slide of 3, times four in stored units,
// moves the period by 5 * 12 = 60. The fine forms act once in the row: 0x15 moves it by 5 * 4 =
// 20. Tone portamento at speed 10 takes 40 a tick, covers the 96 down to 1616 in three ticks and
// is held there; at speed 40 the first tick would already overshoot.
TEST(ModPlayer, EffectsMovePeriodAndVolumeOverTheRow) {
    // After a note at period 1712 x 4 and volume 40 on row 0, the row-1 effect over its six ticks.
    const struct {
        const char* what;
        Cell row1;
        int period, volume;
    } cases[] = {
        {"slide up", {0, 0, 0x1, 3}, 1712 - 5 * 12, 40},
        {"slide down", {0, 0, 0x2, 3}, 1712 + 5 * 12, 40},
        {"tone portamento to a target", {404, 0, 0x3, 10}, 1616, 40},
        {"tone portamento stops at the target", {404, 0, 0x3, 40}, 1616, 40},
        {"volume slide up", {0, 0, 0xA, 0x20}, 1712, 50},
        {"volume slide down held at 0", {0, 0, 0xA, 0x0F}, 1712, 0},
        {"set volume held at 64", {0, 0, 0xC, 0x50}, 1712, 64},
        {"fine slide up", {0, 0, 0xE, 0x15}, 1712 - 20, 40},
        {"fine volume down", {0, 0, 0xE, 0xB5}, 1712, 35},
        {"note cut", {0, 0, 0xE, 0xC2}, 1712, 0},
    };
    for (const auto& c : cases) {
        Module m = withSample();
        m.at(0, 0, 0) = Cell{428, 1};
        m.at(0, 1, 0) = c.row1;
        Playing p(m);
        ASSERT_TRUE(p.nextRow());
        ASSERT_TRUE(p.nextRow());
        // The second nextRow ran tick 0 of row 1, so five more ticks finish the row without
        // starting row 2.
        for (int t = 1; t < 6; ++t) ASSERT_TRUE(JEXA::songTick(p.play));
        EXPECT_EQ(p.play.channels[0].period, c.period) << c.what;
        EXPECT_EQ(p.play.channels[0].outputVolume, c.volume) << c.what;
        EXPECT_FLOAT_EQ(p.play.channels[0].voice.sampleRate, 14318184.0f / c.period) << c.what;
    }
}

TEST(ModPlayer, VibratoSwingsTheRateAroundThePeriod) {
    Module m = withSample();
    m.at(0, 0, 0) = Cell{428, 1, 0x4, 0x8F};  // speed 32, depth 15
    Playing p(m);
    std::vector<float> rates;
    for (int t = 0; t < 6; ++t) {
        ASSERT_TRUE(JEXA::songTick(p.play));
        rates.push_back(p.play.channels[0].voice.sampleRate);
    }
    // Positions 0, 0, 32, 64, 96, 128: table entries 0, 0, 180, 255, 180, then the negative half's 0.
    const int offsets[] = {0, 0, (180 * 15 >> 5) & ~3, (255 * 15 >> 5) & ~3, (180 * 15 >> 5) & ~3, 0};
    // The offset is entry * depth / 32 with its two low bits cleared, which leaves whole Amiga
    // periods: 255 * 15 / 32 = 119 becomes 116.
    for (int t = 0; t < 6; ++t) EXPECT_FLOAT_EQ(rates[t], 14318184.0f / (1712 + offsets[t])) << t;
    // Vibrato bends the playing rate and leaves the stored period alone, so a later slide would
    // start from the note itself and not from a point of the swing.
    EXPECT_EQ(p.play.channels[0].period, 1712);
}

// The delay parameter 0xD3 holds the note back until tick 3. The state is then 2 instead of
// kPlayOnce, because the instrument loops over its whole length. The offset effect counts in steps
// of 256 samples, so parameter 2 starts the other channel at 512.
TEST(ModPlayer, DelayedAndRetriggeredNotesRestartOnTheirTick) {
    Module m = withSample();
    m.instruments[0].loopStartBytes = 0;
    m.instruments[0].loopLengthBytes = 2000;
    m.at(0, 0, 0) = Cell{428, 1, 0xE, 0xD3};
    m.at(0, 0, 1) = Cell{428, 1, 0x9, 0x02};
    Playing p(m);
    std::vector<int> states;
    for (int t = 0; t < 6; ++t) {
        ASSERT_TRUE(JEXA::songTick(p.play));
        states.push_back(p.play.channels[0].voice.playState);
        if (t == 0) {
            // Looked at right after tick 0, before any rendering can move the position.
            EXPECT_EQ(p.play.channels[1].voice.positionWhole, 512);
        }
    }
    EXPECT_EQ(states, (std::vector<int>{0, 0, 0, 2, 2, 2}));
}

TEST(ModSongs, VoicesOfOneFileShareItsSong) {
    TempFolder folder;
    // Songs are looked up in the "music" folder under the current folder, so the test moves into
    // its own temporary one.
    ScopedCurrentFolder here(folder.path());
    Module m = withSample();
    wavetesting::writeFile("music/tune.mod", m.bytes());
    wavetesting::writeFile("music/bad.mod", "not a module");
    JEXA::ModSong* a = JEXA::loadSong("tune.mod");
    ASSERT_NE(a, nullptr);
    JEXA::ModSong* b = JEXA::loadSong("TUNE.MOD");
    EXPECT_EQ(a, b);
    EXPECT_EQ(a->references, 2);
    EXPECT_EQ(JEXA::loadSong("bad.mod"), nullptr);
    EXPECT_EQ(JEXA::loadSong("missing.mod"), nullptr);
    JEXA::releaseSong(a);
    // Besides showing that one reference keeps the song, this shows that the two failed loads left
    // no record behind: newer songs stand first, so a leftover would be the head.
    EXPECT_EQ(JEXA::loadedSongs(), a);
    JEXA::releaseSong(b);
    EXPECT_EQ(JEXA::loadedSongs(), nullptr);

    JEXA::ModSong* c = JEXA::loadSong("tune.mod");
    ASSERT_NE(c, nullptr);
    // Frees the song although its reference was not given back. The pointer is dangling from here
    // on and must not be released.
    JEXA::freeAllSongs();
    EXPECT_EQ(JEXA::loadedSongs(), nullptr);
}

// Choosing an instrument takes effect in two steps: the channel's choice changes at once, while
// the sample and its volume follow with the next note. The note in row 2 names no instrument and
// so picks up the one waiting since row 1.
TEST(ModPlayer, AnInstrumentWithoutANoteWaitsForTheNextNote) {
    Module m = withSample();
    m.instruments.push_back(Instrument{100, 0, 30});
    m.at(0, 0, 0) = Cell{428, 1};
    m.at(0, 1, 0) = Cell{0, 2};
    m.at(0, 2, 0) = Cell{428, 0};
    Playing p(m);
    const JEXA::ModChannel& ch = p.play.channels[0];
    ASSERT_TRUE(p.nextRow());
    // Ticks 1 to 5 finish row 0, and the sixth is tick 0 of row 1, where the new instrument is
    // named.
    for (int t = 0; t < 6; ++t) ASSERT_TRUE(JEXA::songTick(p.play));
    EXPECT_EQ(ch.instrument, &p.song.instruments[1]);
    // The playing sample stays the long one, so its position can never pass the short one's end.
    EXPECT_EQ(ch.voice.sample, &p.song.instruments[0]);
    EXPECT_EQ(ch.outputVolume, 40);
    ASSERT_TRUE(p.nextRow());
    EXPECT_EQ(ch.voice.sample, &p.song.instruments[1]);
    EXPECT_EQ(ch.outputVolume, 30);
}

namespace {

// A song whose one instrument holds a steady level, so a channel's output shows its gains.
Module steadyTone() {
    Module m;
    m.instruments.push_back(Instrument{1000, 0, 64, 0, 1000});
    return m;
}

// Overwrites the last 1000 bytes of the file, which are the samples only while the module has a
// single instrument of 1000. The value 64 is half of the signed 8-bit scale.
std::string steadyToneBytes(Module m) {
    std::string bytes = m.bytes();
    const std::size_t samples = bytes.size() - 1000;
    for (std::size_t i = samples; i < bytes.size(); ++i) bytes[i] = 64;
    return bytes;
}

struct Rendering {
    JEXA::ModSong song;
    JEXA::SongPlayback play;
    JEXA::SongMix mix;
    explicit Rendering(const std::string& bytes) {
        EXPECT_TRUE(readModuleBytes(bytes, song));
        // As in Playing, the pointer leads to the member beside it, so the object must not be
        // copied or moved.
        play.song = &song;
        JEXA::resetSong(play);
        mix.gains = VoiceGains{1.0f, 1.0f, 1.0f};
        mix.output = MixOutput{22050, JEXA::STEREO};
    }
    // Renders the frames in blocks of `block`; the stereo frames, or empty when the song ended.
    std::vector<float> render(int frames, int block) {
        // The renderer adds to what the buffer holds, so it has to start silent. Two floats make
        // one frame, hence the doubled offset for each block.
        std::vector<float> out(static_cast<std::size_t>(frames) * 2, 0.0f);
        for (int at = 0; at < frames; at += block)
            if (!JEXA::renderSong(play, out.data() + 2 * at, std::min(block, frames - at), mix)) return {};
        return out;
    }
};

}  // namespace

TEST(ModSongRender, TicksRunOnTheirTimeWhateverTheBlockSize) {
    // One second at 22,050 Hz is 50 ticks of 0.02 s: eight rows of six and two ticks more.
    for (int block : {22050, 1000, 333, 7}) {
        Rendering r(steadyToneBytes(steadyTone()));
        ASSERT_FALSE(r.render(22050, block).empty()) << block;
        // The 50th tick starts at 0.98 s, and the next would be due just as the second ends. 50
        // ticks are 8 * 6 + 2, so the player stands in row 8 at tick 1, counted from 0. Small
        // blocks test that the rest of a tick is carried over: at 441 frames a tick, blocks of 7
        // need 63 calls for one.
        EXPECT_EQ(r.play.row, 8) << block;
        EXPECT_EQ(r.play.tick, 1) << block;
    }
    // A tempo of 250 halves the tick.
    Module fast = steadyTone();
    fast.at(0, 0, 0) = Cell{0, 0, 0xF, 250};
    Rendering r(steadyToneBytes(fast));
    ASSERT_FALSE(r.render(22050, 512).empty());
    // 2.5 / 250 is 0.01 s, so 100 ticks run: 16 * 6 + 4. The tempo must already hold for the tick
    // that sets it; were that one still 0.02 s long, only 99 would fit and the tick would be 2.
    EXPECT_EQ(r.play.row, 16);
    EXPECT_EQ(r.play.tick, 3);
}

// The limit goes by frames, so tempo and output rate decide together. Tempo 255 gives ticks of
// about 0.0098 s, which is 9.8 frames at 1000 Hz and 10.8 at 1100 Hz; tempo 125 gives 12 frames at
// 600 Hz and 8 at 400 Hz.
TEST(ModSongRender, TicksShorterThanTenFramesEndTheSong) {
    const struct {
        int rate, tempo;
        bool plays;
    } cases[] = {{1000, 255, false}, {1100, 255, true}, {22050, 255, true},
                 {600, 125, true},   {600, 250, false}, {400, 125, false}};
    for (const auto& c : cases) {
        Module m = steadyTone();
        m.at(0, 0, 0) = Cell{0, 0, 0xF, static_cast<std::uint32_t>(c.tempo)};
        Rendering r(steadyToneBytes(m));
        r.mix.output.rate = c.rate;
        EXPECT_EQ(!r.render(c.rate, 64).empty(), c.plays) << c.rate << " " << c.tempo;
    }
}

TEST(ModSongRender, ChannelPanningSpreadsTheChannels) {
    Module m = steadyTone();
    m.at(0, 0, 0) = Cell{428, 1};  // panned left
    m.at(0, 0, 2) = Cell{428, 1};  // centre
    const std::string bytes = steadyToneBytes(m);
    // Each channel alone, by muting the other's cell.
    auto levels = [&](int channel, bool panning) {
        Rendering r(bytes);
        r.mix.channelPanning = panning;
        // One tick by hand starts both notes, so that the unwanted channel can be stopped before
        // anything is mixed. The full second set as tickLeft then keeps the renderer from running
        // another tick within the 100 frames.
        JEXA::songTick(r.play);
        r.play.channels[static_cast<std::size_t>(2 - channel)].voice.playState = SAMPLE_VOICE::kStopped;
        r.play.tickLeft = 1.0f;
        std::vector<float> out(200, 0.0f);
        EXPECT_TRUE(JEXA::renderSong(r.play, out.data(), 100, r.mix));
        return std::pair<float, float>(out[100], out[101]);
    };
    const auto [leftPanned, rightPanned] = levels(0, true);
    EXPECT_GT(leftPanned, 0.0f);
    EXPECT_EQ(rightPanned, 0.0f);
    const auto [leftCentre, rightCentre] = levels(2, true);
    EXPECT_FLOAT_EQ(leftCentre, rightCentre);
    // A channel panned to -4096 puts everything on the left, while one in the centre gives half to
    // each side.
    EXPECT_FLOAT_EQ(leftPanned, 2 * leftCentre);
    // Without the flag every channel sits in the middle at half the volume.
    const auto [leftPlain, rightPlain] = levels(0, false);
    EXPECT_FLOAT_EQ(leftPlain, rightPlain);
    EXPECT_FLOAT_EQ(leftPlain, leftCentre);
}

TEST(ModSongRender, ALoopingSongStartsAgainAndAnotherEnds) {
    Module m = steadyTone();
    m.orders = {0, 0};
    // The 2.56 s fit into the three seconds rendered, so both runs pass the end of the order list.
    // An empty result means that the song ended.
    m.at(0, 0, 0) = Cell{0, 0, 0xF, 1};  // a tick a row: 128 rows take 2.56 s
    for (bool loop : {false, true}) {
        Rendering r(steadyToneBytes(m));
        r.play.loop = loop;
        EXPECT_EQ(r.render(22050 * 3, 1024).empty(), !loop) << loop;
    }
}

namespace {

// Contains 0x800, so the channels' own panning spreads these voices.
constexpr unsigned kSongFlags = 0xEDF;

class SongVoices : public soundobjectstesting::SoundObjectsTest {
protected:
    void TearDown() override {
        SoundObjectsTest::TearDown();
        // Frees songs whatever references are left, so it comes after the base class has torn down
        // its part.
        JEXA::freeAllSongs();
    }
    void writeModule(const std::string& name, Module m) { folder.write("music/" + name, steadyToneBytes(m)); }
    // Mixes `blocks` blocks of 400 frames as the mixing pass does; false once the voice has stopped.
    bool mixBlocks(std::uint32_t handle, int blocks, std::vector<float>* heard = nullptr) {
        // The voice is looked up by its handle for every block, because it can stop during the one
        // before and the old pointer could not be used then. Updating comes before rendering, and
        // the block is cleared each time because voices add to it.
        std::vector<float> block(800);
        for (int b = 0; b < blocks; ++b) {
            SOUND* v = JEXA::voiceOf(handle);
            if (!v) return false;
            std::fill(block.begin(), block.end(), 0.0f);
            JEXA::updateVoice(*v, 400.0f / kRate, 1.0f, JEXA::VoiceListener{});
            JEXA::renderVoice(*v, 400, block.data(), 400, nullptr, 0, 0);
            if (heard) heard->insert(heard->end(), block.begin(), block.end());
        }
        return JEXA::voiceOf(handle) != nullptr;
    }
};

// The speed effect sits in a second channel, which leaves the effect of the note's own cell free.
// At one tick a row, 64 rows of 0.02 s make the 1.28 s.
Module playingTone(std::vector<std::uint8_t> orders) {
    Module m = steadyTone();
    m.orders = std::move(orders);
    m.at(0, 0, 0) = Cell{428, 1};
    m.at(0, 0, 1) = Cell{0, 0, 0xF, 1};  // a tick a row: a pattern lasts 1.28 s
    return m;
}

}  // namespace

// The second name differs in case and must still find the loaded song. Stopping one voice takes
// away one reference and leaves the other voice its song.
TEST_F(SongVoices, VoicesOfOneFileShareTheSongUntilTheLastStops) {
    writeModule("tune.mod", playingTone({0}));
    const std::uint32_t a = JEXA::createSongVoice("tune.mod", 1, 0, 0, 0, kSongFlags, 0);
    const std::uint32_t b = JEXA::createSongVoice("Tune.MOD", 1, 0, 0, 0, kSongFlags, 0);
    ASSERT_NE(a, 0u);
    ASSERT_NE(b, 0u);
    auto* va = static_cast<SOUND_SONG*>(JEXA::voiceOf(a));
    auto* vb = static_cast<SOUND_SONG*>(JEXA::voiceOf(b));
    ASSERT_EQ(va->kind, SOUND::kSong);
    EXPECT_EQ(va->play.song, vb->play.song);
    EXPECT_EQ(va->play.song->references, 2);
    EXPECT_FLOAT_EQ(va->play.separation, 0.7f);
    EXPECT_EQ(va->play.channels.size(), 4u);
    JEXA::stopSound(a);
    ASSERT_NE(JEXA::loadedSongs(), nullptr);
    EXPECT_EQ(JEXA::loadedSongs()->references, 1);
    JEXA::stopSound(b);
    EXPECT_EQ(JEXA::loadedSongs(), nullptr);
}

TEST_F(SongVoices, NoVoiceWhenTheEngineMayNotPlayIt) {
    writeModule("tune.mod", playingTone({0}));
    folder.write("music/bad.mod", "not a module at all");
    const struct {
        const char* what;
        const char* file;
        void (*set)(JEXA::State&);
    } cases[] = {
        {"muted", "tune.mod", [](JEXA::State& st) { st.mute = 1; }},
        {"music off", "tune.mod", [](JEXA::State& st) { st.useModMusic = 0; }},
        {"no device", "tune.mod", [](JEXA::State& st) { st.deviceOpen = 0; }},
        {"no module", "bad.mod", [](JEXA::State&) {}},
        {"no file", "gone.mod", [](JEXA::State&) {}},
    };
    for (const auto& c : cases) {
        JEXA::State& st = JEXA::state();
        // The cases change the engine's shared state, so the old values are put back after each
        // one. Otherwise a later case could fail for an earlier one's reason.
        const int mute = st.mute, music = st.useModMusic, device = st.deviceOpen;
        c.set(st);
        EXPECT_EQ(JEXA::createSongVoice(c.file, 1, 0, 0, 0, kSongFlags, 0), 0u) << c.what;
        // A refused voice must leave no song loaded, whether the refusal came before the module
        // was read or while reading it.
        EXPECT_EQ(JEXA::loadedSongs(), nullptr) << c.what;
        st.mute = mute;
        st.useModMusic = music;
        st.deviceOpen = device;
    }
    // Every voice taken: the song taken for the voice is given back.
    std::vector<std::uint32_t> voices;
    writeSound("s.wav", soundobjectstesting::steadyWave(8000, 8000));
    // Plays effect voices until the engine has no slot left and returns 0. The song request after
    // that fails for want of a voice, although its module reads well.
    for (std::uint32_t h; (h = JEXA::playSound("s.wav")) != 0;) voices.push_back(h);
    EXPECT_EQ(voices.size(), static_cast<std::size_t>(JEXA::kVoiceSlots));
    EXPECT_EQ(JEXA::createSongVoice("tune.mod", 1, 0, 0, 0, kSongFlags, 0), 0u);
    EXPECT_EQ(JEXA::loadedSongs(), nullptr);
}

TEST_F(SongVoices, ASongVoicePlaysItsOrdersAndStopsAtTheEndUnlessLooping) {
    writeModule("two.mod", playingTone({0, 0}));
    for (int loop : {0, 1}) {
        const std::uint32_t h = JEXA::createSongVoice("two.mod", loop, 0, 0, 0, kSongFlags, 0);
        ASSERT_NE(h, 0u);
        std::vector<float> heard;
        // 2.56 s of song in blocks of 0.05 s: 51 blocks play, the song ends within the 52nd.
        EXPECT_TRUE(mixBlocks(h, 51, &heard)) << loop;
        EXPECT_GT(*std::max_element(heard.begin(), heard.end()), 0.05f);
        // 51 blocks reach 2.55 s, just short of the end at 2.56 s, and two more pass it. The
        // looping voice goes on, while the other must be gone, since mixBlocks answers by looking
        // the handle up again.
        EXPECT_EQ(mixBlocks(h, 2), loop == 1) << loop;
        EXPECT_EQ(JEXA::isSoundPlaying(h), loop);
        JEXA::stopSound(h);
    }
    // Neither way of finishing, running out or being stopped while looping, may leave a reference
    // behind.
    EXPECT_EQ(JEXA::loadedSongs(), nullptr);
}
