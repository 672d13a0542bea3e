/*
 * Loads MOD music files and plays them as voices. readModule decodes the header, patterns and
 * samples into a ModSong, and loadSong shares loaded songs through a list with reference counts
 * and a mutex of its own. createSongVoice ties a song to a voice, whose render calls renderSong;
 * that cuts the block at tick boundaries, has songTick apply notes and effects to the channels,
 * and lets mixModChannels add their sound. Voices share the song's data, while position, tempo and
 * channel state belong to each SongPlayback. resetSong must prepare a playback before its first
 * tick.
 */
#include "core/sound/modplayer.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <new>

#include "core/sound/jexa.h"

namespace JEXA {
namespace {

// 20 bytes of title, 31 instrument entries of 30 bytes, the order count and one more byte, 128
// orders and the 4-byte tag: 20 + 930 + 2 + 128 + 4 = 1084.
constexpr int kModHeaderBytes = 1084;

struct ModSignature {
    char tag[5];
    int channels;
};
// Tags must be written in upper case here, because modSignatureChannels raises the file's letters
// before it compares; a lower-case entry would never match.
constexpr ModSignature kModSignatures[] = {
    {"M.K.", 4}, {"M!K!", 4}, {"FLT4", 4},  {"4CHN", 4},  {"6CHN", 6}, {"8CHN", 8},
    {"CD81", 8}, {"OKTA", 8}, {"16CN", 16}, {"32CN", 32}, {"    ", 4},
};

constexpr std::int32_t kModFinetuneRates[16] = {8363, 8413, 8463, 8529, 8581, 8651, 8723, 8757,
                                                7985, 7941, 7985, 8046, 8107, 8169, 8232, 8202};

// The Amiga periods of the five octaves that pattern notes are read against.
constexpr std::int32_t kModReadPeriods[60] = {
    1712, 1616, 1524, 1440, 1356, 1280, 1208, 1140, 1076, 1016, 960, 906, 856, 808, 762, 720, 678, 640, 604, 570,
    538,  508,  480,  453,  428,  404,  381,  360,  339,  320,  302, 285, 269, 254, 240, 226, 214, 202, 190, 180,
    170,  160,  151,  143,  135,  127,  120,  113,  107,  101,  95,  90,  85,  80,  75,  71,  67,  63,  60,  56};

constexpr std::int32_t kModNotePeriods[12] = {27392, 25856, 24384, 23040, 21696, 20480,
                                              19328, 18240, 17216, 16256, 15360, 14512};

constexpr std::int32_t kModVibratoTable[32] = {0,   24,  49,  74,  97,  120, 141, 161, 180, 197, 212,
                                               224, 235, 244, 250, 253, 255, 253, 250, 244, 235, 224,
                                               212, 197, 180, 161, 141, 120, 97,  74,  49,  24};

std::uint32_t modWord(const unsigned char* p) { return static_cast<std::uint32_t>(p[0]) << 8 | p[1]; }

int modSignatureChannels(const unsigned char* tag) {
    for (const ModSignature& s : kModSignatures) {
        bool same = true;
        for (int i = 0; i < 4 && same; ++i) same = std::toupper(tag[i]) == static_cast<unsigned char>(s.tag[i]);
        if (same) return s.channels;
    }
    return 0;
}

// Frees whatever a partial read has left. An instrument's data pointer refers to memory owned by
// instrumentData, so the two are cleared together. Title and orders keep their old bytes, but the
// counts of 0 put them out of use.
void emptyModSong(ModSong& song) {
    for (int i = 0; i < 64; ++i) {
        song.instruments[i] = SAMPLE{};
        song.instrumentData[i].reset();
        song.instrumentVolumes[i] = 0;
    }
    song.patterns.clear();
    song.patterns.shrink_to_fit();
    song.instrumentCount = song.channels = song.orderCount = song.patternCount = 0;
}

bool rejectModule(ModSong& song) {
    emptyModSong(song);
    return false;
}

// Bytes from the current position to the end of the file, or -1 when it cannot be told.
long modBytesLeft(std::FILE* file) {
    const long here = std::ftell(file);
    if (here < 0 || std::fseek(file, 0, SEEK_END) != 0) return -1;
    const long end = std::ftell(file);
    // The position is restored because the caller goes on reading from it.
    if (std::fseek(file, here, SEEK_SET) != 0 || end < here) return -1;
    return end - here;
}

std::timed_mutex& songListMutex() {
    // Created on first use, so it exists however early a song is loaded. It is a timed mutex so
    // that callers can give up after ten seconds instead of blocking forever.
    static std::timed_mutex m;
    return m;
}
// Linked through next with the newest song first; guarded by songListMutex.
ModSong* gSongList = nullptr;

// The pointer must point into this song's own instrument array, since the index is a pointer
// difference. It counts from 0, whereas pattern cells number instruments from 1.
int instrumentIndexOf(const ModSong& song, const SAMPLE* instrument) {
    return static_cast<int>(instrument - song.instruments);
}

std::int32_t clampModValue(std::int32_t v, std::int32_t lo, std::int32_t hi) { return std::clamp(v, lo, hi); }

// The signed offset of a vibrato or tremolo waveform at an 8-bit position.
std::int32_t modWaveValue(std::int32_t position, std::int32_t waveform) {
    // Four positions share a table entry, so 128 positions make a half wave and bit 7 gives the
    // sign. Position 32 has index 8 and yields 180 on waveform 0; position 160 has the same index
    // and yields -180. On waveform 1 the second half climbs from -255 to -7.
    const std::int32_t index = (position / 4) % 32;
    std::int32_t value = 0;
    const bool negative = (position & 0x80) != 0;
    if (waveform == 0)
        value = kModVibratoTable[index];
    else if (waveform == 1)
        value = negative ? 255 - index * 8 : index * 8;
    else if (waveform == 2)
        value = 255;
    return negative ? -value : value;
}

std::int32_t modVibratoOffset(std::int32_t position, std::int32_t depth, std::int32_t waveform) {
    const std::int32_t value = modWaveValue(position, waveform);
    // The sign is set aside before the shift so that both half waves get the same size. A value of
    // 180 at depth 4 gives 720 >> 5 = 22, and the mask makes it 20, a whole number of Amiga period
    // steps of 4.
    const std::int32_t magnitude = ((std::abs(value) * depth) >> 5) & ~3;
    return value < 0 ? -magnitude : magnitude;
}

void restartModChannel(ModChannel& ch, std::int32_t start) {
    SAMPLE_VOICE& v = ch.voice;
    v.sample = ch.instrument;
    v.positionFraction = 0;
    v.segment = 0;
    // An offset at or past the sample's end silences the channel instead of reading beyond the
    // data: a start of 8192 in a sample of 6000 bytes stops it.
    if (v.sample->length <= 0 || start >= v.sample->length) {
        v.positionWhole = 0;
        v.playState = SAMPLE_VOICE::kStopped;
        return;
    }
    v.positionWhole = start;
    v.playState = v.sample->loopMode ? SAMPLE_VOICE::kLoopForward : SAMPLE_VOICE::kPlayOnce;
}

}  // namespace

// Gives a period four times as fine as the Amiga's. Note 48 at a rate of 8363 is 27392 * 8363 >>
// 4, divided by 8363, which is 1712, where the file held 428. A higher rate shortens the period:
// 8413 gives 1701. The note must not be negative.
std::int32_t modNotePeriod(int note, std::int32_t middleCRate) {
    // Keeps the division below from meeting a zero rate.
    if (middleCRate == 0) middleCRate = 4242;
    const std::int64_t base = static_cast<std::int64_t>(kModNotePeriods[note % 12]) * 8363 >> (note / 12);
    return static_cast<std::int32_t>(base / middleCRate);
}

bool readModule(std::FILE* file, ModSong& song) {
    // Emptied first, so a failed read never leaves an earlier song's data behind. The checks up to
    // the title can simply return, as nothing has been filled in yet; later failures go through
    // rejectModule.
    emptyModSong(song);
    if (!file) return false;
    unsigned char header[kModHeaderBytes];
    if (std::fread(header, 1, sizeof header, file) != sizeof header) return false;
    const int channels = modSignatureChannels(header + 1080);
    if (channels == 0 || channels % 2 != 0 || channels > kModMaxChannels) return false;
    const int orderCount = header[950];
    // The order list holds 128 entries; a longer count would read past it.
    if (orderCount == 0 || orderCount > 128) return false;
    int patternCount = 0;
    for (int i = 0; i < orderCount; ++i) patternCount = std::max(patternCount, header[952 + i] + 1);
    if (patternCount > kModMaxPatterns) return false;

    std::memcpy(song.title, header, 20);
    song.title[20] = '\0';
    std::snprintf(song.description, sizeof song.description, "%u-channel MOD", static_cast<unsigned>(channels));
    std::memcpy(song.orders, header + 952, static_cast<std::size_t>(orderCount));
    song.channels = channels;
    song.orderCount = orderCount;
    song.patternCount = patternCount;
    song.initialSpeed = 6;
    // The same as tempo 125 under effect 15: 2.5 / 125 = 0.02 seconds.
    song.initialTickDuration = 0.02f;

    std::int64_t sampleBytes = 0;
    for (int i = 0; i < 31; ++i) {
        const unsigned char* e = header + 20 + 30 * i;
        SAMPLE& ins = song.instruments[i];
        // The file counts lengths in 16-bit big-endian words, so they are doubled to bytes.
        const std::int32_t length = static_cast<std::int32_t>(modWord(e + 22) * 2);
        // An unused slot stays empty but can lie between used ones, which is why the later loops
        // over instrumentCount test the length again.
        if (length == 0) continue;
        ins.bits = 8;
        ins.length = ins.lengthBytes = length;
        ins.rate = kModFinetuneRates[e[24] & 0x0F];
        song.instrumentVolumes[i] = e[25];
        const std::int32_t loopStart = static_cast<std::int32_t>(modWord(e + 26) * 2);
        const std::int32_t loopLength = static_cast<std::int32_t>(modWord(e + 28) * 2);
        if (loopLength > 2 && loopLength < 100) return rejectModule(song);
        if (loopLength > 2) {
            // A loop running past the sample's end is cut at it, so it never reads beyond.
            const std::int32_t end = std::min(loopStart + loopLength - 1, length - 1);
            // loopEnds names the last sample of the loop. With length 1000, loop start 600 and
            // loop length 500, the end is min(1099, 999) = 999. If no room is left after the
            // start, the sample plays once without a loop.
            if (loopStart < end) {
                ins.loopMode = 1;
                ins.loopSegmentCount = 1;
                ins.loopStarts[0] = loopStart;
                ins.loopEnds[0] = end;
            }
        }
        sampleBytes += length;
        // The highest used slot plus one, not the number of used slots.
        song.instrumentCount = i + 1;
    }

    const std::size_t patternBytes =
        static_cast<std::size_t>(patternCount) * kModRows * static_cast<std::size_t>(channels) * 4;
    // Nothing is allocated for more bytes than the file still holds.
    const long left = modBytesLeft(file);
    if (left < 0 || static_cast<std::int64_t>(patternBytes) + sampleBytes > left) return rejectModule(song);
    try {
        song.patterns.resize(patternBytes);
        for (int i = 0; i < song.instrumentCount; ++i)
            if (song.instruments[i].length > 0) {
                // instrumentData owns the memory; the SAMPLE just points at it, so the song must
                // outlive any voice that plays it.
                song.instrumentData[i].reset(new std::int8_t[static_cast<std::size_t>(song.instruments[i].length)]);
                song.instruments[i].data = song.instrumentData[i].get();
            }
    } catch (const std::bad_alloc&) {
        return rejectModule(song);
    }

    // The size is a multiple of four, so a cell never straddles two reads.
    unsigned char block[512];
    for (std::size_t at = 0; at < patternBytes; at += sizeof block) {
        const std::size_t n = std::min(sizeof block, patternBytes - at);
        if (std::fread(block, 1, n, file) != n) return rejectModule(song);
        for (std::size_t c = 0; c < n; c += 4) {
            // A cell packs a 12-bit period, an 8-bit instrument split over two bytes, an effect
            // and its parameter. The bytes 01 AC 1C 20 hold period 0x1AC = 428, instrument 1,
            // effect 12 and parameter 0x20. Period 428 stops the search at index 24, so the note
            // is 48. A period below 56 matches no entry and counts as no note.
            const unsigned a = block[c], b = block[c + 1], cc = block[c + 2], d = block[c + 3];
            const std::int32_t period = static_cast<std::int32_t>((a & 0x0F) * 256 + b);
            std::uint8_t note = 0;
            if (period != 0)
                for (int k = 0; k < 60; ++k)
                    if (period >= kModReadPeriods[k]) {
                        note = static_cast<std::uint8_t>(24 + k);
                        break;
                    }
            std::uint8_t* out = &song.patterns[at + c];
            out[0] = note;
            out[1] = static_cast<std::uint8_t>((a & 0xF0) | (cc >> 4));
            out[2] = static_cast<std::uint8_t>(cc & 0x0F);
            out[3] = static_cast<std::uint8_t>(d);
        }
    }
    // The sample data follows the patterns in slot order, so the patterns must have been read in
    // full before this loop.
    for (int i = 0; i < song.instrumentCount; ++i) {
        SAMPLE& ins = song.instruments[i];
        if (ins.length <= 0) continue;
        if (std::fread(ins.data, 1, static_cast<std::size_t>(ins.length), file) != static_cast<std::size_t>(ins.length))
            return rejectModule(song);
    }
    return true;
}

ModSong* loadSong(const char* fileName) {
    if (!fileName || !*fileName) return nullptr;
    // Held while the file is read too, so two callers asking for the same name cannot both load
    // it. Failing to get the mutex in time looks to the caller like a song that could not be
    // loaded.
    std::unique_lock<std::timed_mutex> lock(songListMutex(), std::chrono::seconds(10));
    if (!lock.owns_lock()) return nullptr;
    for (ModSong* s = gSongList; s; s = s->next)
        if (strcasecmp(s->fileName, fileName) == 0) {
            // A hit returns the song already in memory, so every successful loadSong needs a
            // releaseSong of its own.
            ++s->references;
            return s;
        }
    std::FILE* file = openSoundFile(fileName, "music");
    if (!file) return nullptr;
    // The unique_ptr frees the song if reading fails; ownership passes to the list at the end.
    auto song = std::make_unique<ModSong>();
    const bool ok = readModule(file, *song);
    std::fclose(file);
    if (!ok) return nullptr;
    std::snprintf(song->fileName, sizeof song->fileName, "%s", fileName);
    song->references = 1;
    song->next = gSongList;
    gSongList = song.release();
    return gSongList;
}

void releaseSong(ModSong* song) {
    if (!song) return;
    std::unique_lock<std::timed_mutex> lock(songListMutex(), std::chrono::seconds(10));
    if (!lock.owns_lock()) return;
    if (--song->references > 0) return;
    // Walking the links instead of the nodes lets the first song be unlinked like any other.
    for (ModSong** link = &gSongList; *link; link = &(*link)->next)
        if (*link == song) {
            *link = song->next;
            break;
        }
    delete song;
}

// Deletes the songs whatever their reference counts, so no voice may still be playing one.
void freeAllSongs() {
    std::unique_lock<std::timed_mutex> lock(songListMutex(), std::chrono::seconds(10));
    if (!lock.owns_lock()) return;
    while (gSongList) {
        ModSong* next = gSongList->next;
        delete gSongList;
        gSongList = next;
    }
}

const ModSong* loadedSongs() { return gSongList; }

void resetSong(SongPlayback& play) {
    const ModSong& song = *play.song;
    play.orderPosition = 0;
    play.pattern = song.orders[0];
    // Row -1 and the last tick of a row make the first songTick step onto row 0, tick 0. With a
    // speed of 6 the tick goes from 5 to 6, which starts a new row.
    play.row = -1;
    play.ticksPerRow = song.initialSpeed;
    play.tick = play.ticksPerRow - 1;
    play.tickDuration = song.initialTickDuration;
    // With no time left in a tick, renderSong runs songTick before it mixes any frames.
    play.tickLeft = 0.0f;
    play.jumpPending = false;
    play.jumpRow = play.jumpOrder = 0;
    play.patternDelayRows = play.pendingPatternDelay = 0;
    play.inPatternDelay = false;
    play.loopOrder = play.loopRow = play.loopCounter = 0;
    play.channels.assign(static_cast<std::size_t>(song.channels), ModChannel{});
    for (std::size_t i = 0; i < play.channels.size(); ++i) play.channels[i].panning = (i & 2) ? 0 : -4096;
}

namespace {

// Moves the playback to the next row, or to the row a jump asked for; false at the end of
// the order list without the loop flag.
bool advanceModRow(SongPlayback& play) {
    const ModSong& song = *play.song;
    // A delay of 2 holds the row for two more passes: the rows left go from 2 to 1 to 0, and each
    // time the row stays put. A jump asked for on that row waits until the delay is over.
    if (play.pendingPatternDelay > 0) {
        play.patternDelayRows = play.pendingPatternDelay;
        play.pendingPatternDelay = 0;
    }
    if (play.patternDelayRows > 0) {
        --play.patternDelayRows;
        play.inPatternDelay = true;
        return true;
    }
    play.inPatternDelay = false;
    if (play.jumpPending) {
        play.row = play.jumpRow;
        play.orderPosition = play.jumpOrder;
        play.jumpPending = false;
    } else {
        ++play.row;
    }
    if (play.row >= kModRows) {
        play.row = 0;
        ++play.orderPosition;
    }
    // A jump beyond the orders ends the list like the last order does.
    if (play.orderPosition >= song.orderCount) {
        if (!play.loop) return false;
        // resetSong leaves the playback one step before row 0, but this call is already making
        // that step. Tick and row are therefore set to 0 here; otherwise the caller would read the
        // cells of row -1.
        resetSong(play);
        play.tick = 0;
        play.row = 0;
    }
    play.pattern = song.orders[play.orderPosition];
    return true;
}

// A second call on a row replaces the first, so effects that combine must pass on the values
// already pending.
void setModJump(SongPlayback& play, std::int32_t order, std::int32_t row) {
    play.jumpPending = true;
    play.jumpOrder = order;
    play.jumpRow = row;
}

}  // namespace

// Runs one tick for all channels: steps the row when its ticks are used up, then takes notes,
// effects and finally the resulting rate and volume of each channel. Returns false when the song
// has ended.
bool songTick(SongPlayback& play) {
    ModSong& song = *play.song;
    if (++play.tick >= play.ticksPerRow) {
        play.tick = 0;
        if (!advanceModRow(play)) return false;
    }
    const std::int32_t tick = play.tick;
    // False on the repeats of a delayed row, so notes, jumps and tempo changes act once, while
    // effects that test for tick 0 alone act again on each repeat.
    const bool rowStart = tick == 0 && !play.inPatternDelay;
    bool orderJumpThisRow = false;
    for (int c = 0; c < song.channels; ++c) {
        ModChannel& ch = play.channels[static_cast<std::size_t>(c)];
        const std::uint8_t* cell = song.cell(play.pattern, play.row, c);
        const int note = cell[0], instrument = cell[1], effect = cell[2], p = cell[3];
        const int x = p >> 4, y = p & 0x0F;
        // A cell without a valid instrument number keeps the channel's last instrument, so a note
        // alone can sound again.
        if (rowStart && instrument >= 1 && instrument <= song.instrumentCount) {
            ch.instrumentNumber = instrument;
            ch.instrument = &song.instruments[instrument - 1];
        }
        // The note waits until tick y. If y is not below the ticks per row, as with 7 at a speed
        // of 6, that tick never comes and the note is not played.
        const bool delayed = effect == 14 && x == 13 && y > 0;
        const bool noteNow = note != 0 && ch.instrument && (delayed ? (tick == y && !play.inPatternDelay) : rowStart);
        bool restart = false;
        if (noteNow) {
            const std::int32_t period = modNotePeriod(note, ch.instrument->rate);
            ch.portamentoTarget = period;
            ch.lastNote = note;
            ch.retriggerCounter = 0;
            // Effects 3 and 5 slide towards the note: it becomes the target, while period, volume
            // and sample position carry on.
            if (effect != 3 && effect != 5) {
                ch.period = period;
                // Set before the effects below run, so effect 12 on the same row can override it.
                ch.volume = song.instrumentVolumes[instrumentIndexOf(song, ch.instrument)];
                restart = true;
            }
        }
        std::int32_t vibrato = 0, tremolo = 0;
        // Stops exactly on the target. From 1712 to 1600 at speed 32 the period goes 1680, 1648,
        // 1616, 1600.
        auto tonePortamento = [&ch] {
            if (ch.period < ch.portamentoTarget)
                ch.period = std::min(ch.period + ch.portamentoSpeed, ch.portamentoTarget);
            else if (ch.period > ch.portamentoTarget)
                ch.period = std::max(ch.period - ch.portamentoSpeed, ch.portamentoTarget);
        };
        // The offset stays out of ch.period and is added just for the rate further down, so the
        // pitch returns to the note when the vibrato ends. Tick 0 uses the current position
        // without moving it.
        auto vibratoStep = [&] {
            vibrato = modVibratoOffset(ch.vibratoPosition, ch.vibratoDepth, ch.vibratoWaveform);
            if (tick > 0) ch.vibratoPosition = (ch.vibratoPosition + ch.vibratoSpeed) & 0xFF;
        };
        switch (effect) {
            case 1:
            case 2:
                // A parameter of 0 keeps the last speed, which effects 1, 2, 3 and 5 share. The
                // factor 4 turns Amiga period steps into the finer ones used here: a parameter of
                // 2 moves 8 per tick, or 40 over the five later ticks of a six-tick row.
                if (p) ch.portamentoSpeed = p * 4;
                if (tick > 0) ch.period += effect == 1 ? -ch.portamentoSpeed : ch.portamentoSpeed;
                break;
            case 3:
                if (p) ch.portamentoSpeed = p * 4;
                if (tick > 0) tonePortamento();
                break;
            case 4:
                if (y) ch.vibratoDepth = y;
                if (x) ch.vibratoSpeed = x * 4;
                vibratoStep();
                break;
            case 5:
                if (tick > 0) {
                    tonePortamento();
                    // The parameter belongs to the volume slide here, so the slide of the pitch
                    // uses the remembered speed and target.
                    ch.volume += x - y;
                }
                break;
            case 6:
                vibratoStep();
                if (tick > 0) ch.volume += x - y;
                break;
            case 7:
                if (y) ch.tremoloDepth = y;
                if (x) ch.tremoloSpeed = x * 4;
                // At depth 4 a wave value of 180 adds 720 >> 6 = 11. The sum goes to outputVolume
                // alone, so the channel's own volume is left as it was.
                tremolo = (ch.tremoloDepth * modWaveValue(ch.tremoloPosition, ch.tremoloWaveform)) >> 6;
                if (tick > 0) ch.tremoloPosition = (ch.tremoloPosition + ch.tremoloSpeed) & 0xFF;
                break;
            case 8:
                ch.panning = p * 16;
                break;
            case 9:
                if (p) ch.offsetMemory = p * 256;
                break;
            case 10:
                if (tick > 0) ch.volume += x - y;
                break;
            case 11:
                if (rowStart) {
                    // With a break on the same row, the break's row is kept.
                    setModJump(play, p, play.jumpPending ? play.jumpRow : 0);
                    // Lets a break in a later channel of this row keep the order asked for here.
                    // Order 5 and row 32 are thus reached together whichever channel holds which
                    // effect.
                    orderJumpThisRow = true;
                }
                break;
            case 12:
                if (tick == 0) ch.volume = p;
                break;
            case 13:
                // The two digits of the parameter are decimal: 0x32 means row 3 * 10 + 2 = 32, not
                // 50.
                if (rowStart)
                    setModJump(play, orderJumpThisRow ? play.jumpOrder : play.orderPosition + 1,
                               std::min(x * 10 + y, 64));
                break;
            case 14:
                switch (x) {
                    case 1:
                        if (tick == 0) ch.period -= y * 4;
                        break;
                    case 2:
                        if (tick == 0) ch.period += y * 4;
                        break;
                    case 4:
                        if (tick == 0) ch.vibratoWaveform = y;
                        break;
                    case 6:
                        // Counted once per row, not again while a pattern delay repeats it.
                        if (!rowStart) break;
                        if (y == 0) {
                            play.loopOrder = play.orderPosition;
                            play.loopRow = play.row;
                        } else {
                            // With y = 2 the counter goes 0 to 2 and jumps, 2 to 1 and jumps, then
                            // 1 to 0 and goes on, so the section is played three times.
                            if (play.loopCounter == 0)
                                play.loopCounter = y;
                            else
                                --play.loopCounter;
                            if (play.loopCounter != 0) setModJump(play, play.loopOrder, play.loopRow);
                        }
                        break;
                    case 7:
                        if (tick == 0) ch.tremoloWaveform = y;
                        break;
                    case 9:
                        if (y && ch.instrument) {
                            if (ch.retriggerCounter == 0) {
                                restart = true;
                                ch.retriggerCounter = y;
                            } else {
                                --ch.retriggerCounter;
                            }
                        }
                        break;
                    case 10:
                        if (tick == 0) ch.volume += y;
                        break;
                    case 11:
                        if (tick == 0) ch.volume -= y;
                        break;
                    case 12:
                        if (tick == y) ch.volume = 0;
                        break;
                    case 14:
                        // The first channel to ask on a row sets the delay; later ones on that row
                        // are passed over.
                        if (rowStart && play.patternDelayRows == 0 && play.pendingPatternDelay == 0)
                            play.pendingPatternDelay = y;
                        break;
                    default:
                        break;
                }
                break;
            case 15:
                // One effect with two meanings: from 32 up the parameter is a tempo, so 125 gives
                // ticks of 0.02 seconds; from 1 to 31 it is the number of ticks per row. 0 is
                // ignored, which keeps a row at one tick or more.
                if (rowStart && p >= 32)
                    play.tickDuration = 2.5f / static_cast<float>(p);
                else if (rowStart && p >= 1)
                    play.ticksPerRow = p;
                break;
            default:
                break;
        }
        // Slides and the file's own volumes may leave the range during the tick, so the result is
        // brought back before it is used.
        ch.volume = clampModValue(ch.volume, 0, 64);
        if (!ch.instrument) continue;
        // The lower bound also keeps the division below away from zero and negative periods. The
        // vibrato can leave the range again, so the sum is clamped a second time.
        ch.period = clampModValue(ch.period, 40, 8000);
        const std::int32_t playing = clampModValue(ch.period + vibrato, 40, 8000);
        // Period 1712 gives 14318184 / 1712, about 8363 samples per second, the rate modNotePeriod
        // started from.
        ch.voice.sampleRate = 14318184.0f / static_cast<float>(playing);
        // The sample offset applies only on a restart; without a note, effect 9 merely remembers
        // its parameter.
        if (restart) restartModChannel(ch, effect == 9 ? ch.offsetMemory : 0);
        ch.outputVolume = clampModValue(ch.volume + tremolo, 0, 64);
    }
    return true;
}

namespace {

void mixModChannels(SongPlayback& play, float* destination, int frames, const SongMix& mix) {
    const int silent = mix.silent ? 1 : 0;
    const VoicePitch pitch{mix.pitch, mix.pitch};
    for (ModChannel& ch : play.channels) {
        if (ch.voice.playState == SAMPLE_VOICE::kStopped || !ch.voice.sample) continue;
        const float volume = static_cast<float>(ch.outputVolume);
        VoiceGains gains;
        if (mix.channelPanning) {
            // At separation 0, g is 0 and a volume of 64 gives 64 * 4096 / 524288 = 0.5 on both
            // sides, the same as the branch without panning. At g = -4096 the left side gets 1.0
            // and the right side 0.
            const float g = mix.stereoSeparation * play.separation * static_cast<float>(ch.panning);
            constexpr float kPanScale = 1.0f / 524288.0f;  // 2^-19
            gains.left = volume * kPanScale * mix.gains.left * (4096.0f - g);
            gains.right = volume * kPanScale * mix.gains.right * (4096.0f + g);
        } else {
            gains.left = volume / 128.0f * mix.gains.left;
            gains.right = volume / 128.0f * mix.gains.right;
        }
        gains.mono = volume / 64.0f * mix.gains.mono;
        // Called for silent mixes as well, so the sample positions keep moving and the song
        // resumes in the right place. A channel whose sample has run out is skipped until a note
        // restarts it.
        if (!ch.voice.render(destination, frames, gains, silent, pitch, mix.output))
            ch.voice.playState = SAMPLE_VOICE::kStopped;
    }
}

}  // namespace

bool renderSong(SongPlayback& play, float* destination, int frames, const SongMix& mix) {
    const int floatsPerFrame = mix.output.speakers == MONO ? 1 : 2;
    auto framesPerTick = [&] {
        // At 22050 frames per second, a tick of 0.02 seconds and no scaling, this is 441 frames. A
        // higher pitch shortens the ticks too, so the song speeds up with it.
        return static_cast<float>(mix.output.rate) * play.tickDuration / mix.pitch / play.tempoScale;
    };
    float perTick = framesPerTick();
    // Written as a negated comparison so that a NaN fails too. The minimum of ten frames also
    // guarantees that each tick makes progress in the loop below.
    if (!(perTick >= 10.0f)) return false;
    int remaining = frames;
    for (;;) {
        // tickLeft is a fraction of a tick, not a number of frames, so what is left of a tick
        // scales with a change of pitch or rate between blocks.
        const float left = play.tickLeft * perTick;
        if (left < 0.5f) {
            // The next tick is not run until frames are needed from it, so a block that ends on a
            // tick boundary leaves it to the next call.
            if (remaining <= 0) break;
            if (!songTick(play)) return false;
            perTick = framesPerTick();
            if (!(perTick >= 10.0f)) return false;
            // What the last tick ran over or under carries into this one.
            play.tickLeft += 1.0f;
            continue;
        }
        if (remaining <= 0) break;
        // Rounding is carried, not lost. With 459.375 frames per tick the first tick mixes 459 and
        // leaves 0.375; the next has 459.75, mixes 460 and leaves -0.25, so the tempo does not
        // drift.
        const int n = std::min(remaining, static_cast<int>(left + 0.5f));
        mixModChannels(play, destination, n, mix);
        destination += static_cast<std::ptrdiff_t>(n) * floatsPerFrame;
        remaining -= n;
        play.tickLeft = (left - static_cast<float>(n)) / perTick;
    }
    return true;
}

std::uint32_t createSongVoice(const char* fileName, int loop, double x, double y, double z, unsigned flags,
                              int locked) {
    Lock guard;
    State& st = state();
    if (st.mute || !st.deviceOpen) return 0;
    // The music flag decides which switch applies: music needs the module setting, other songs
    // need the bit of the current category, one of sixteen.
    if (!(flags & kSoundMusic) && !(st.sfxMask & (1u << (st.soundCategory & 15)))) return 0;
    if ((flags & kSoundMusic) && !st.useModMusic) return 0;
    ModSong* song = loadSong(fileName);
    if (!song) return 0;
    SOUND_SONG* voice = newVoice<SOUND_SONG>();
    if (!voice) {
        // The reference taken by loadSong has no voice to give it back, so it is returned here.
        releaseSong(song);
        return 0;
    }
    voice->kind = SOUND::kSong;
    voice->category = st.soundCategory & 15;
    voice->positionSet[0] = x;
    voice->positionSet[1] = y;
    voice->positionSet[2] = z;
    voice->flags = flags;
    voice->musicTriple = (flags & kSoundMusic) ? 1 : 0;
    voice->play.song = song;
    voice->play.loop = loop != 0;
    // The setting is a percentage: 50 becomes 0.5.
    voice->play.separation = static_cast<float>(st.modSeparation) * 0.01f;
    resetSong(voice->play);
    // Locks once more than this function undoes, so the caller takes over that lock and must
    // release it. The early returns of 0 do not take it.
    if (locked) lock();
    // Set last: the mixing pass collects active voices alone, and by now the song and its playback
    // are ready.
    voice->active = 1;
    return voice->handle();
}

}  // namespace JEXA

// Gathers the voice's gains and pitch and the output format for renderSong. The pitch at the
// block's end holds for the whole block, and a return of 0 reports that the song has ended.
int SOUND_SONG::render(float* out, int frames, int silent) {
    const JEXA::State& st = JEXA::state();
    JEXA::SongMix mix;
    mix.gains = VoiceGains{gains[0], gains[1], gains[2]};
    mix.channelPanning = (flags & kSoundFixedSeparation) != 0;
    mix.silent = silent != 0;
    mix.stereoSeparation = st.stereoSeparation;
    mix.pitch = blockPitchEnd;
    mix.output = MixOutput{st.outRate, st.speakerCfg};
    return JEXA::renderSong(play, out, frames, mix) ? 1 : 0;
}

void SOUND_SONG::release() {
    // Swapping with an empty vector gives the memory back, which clear alone would not do.
    std::vector<JEXA::ModChannel>().swap(play.channels);
    JEXA::releaseSong(play.song);
    // A second release then passes null to releaseSong, which does nothing, so the reference is
    // given back once.
    play.song = nullptr;
}
