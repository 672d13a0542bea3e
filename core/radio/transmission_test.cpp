/*
 * Checks radio messages and their ring: copying, duration, saving in text and binary mode, order
 * and overflow. Generated wave files in a temporary folder and a fake ATC link with a simple font
 * width make the durations easy to work out by hand. Overflow is tested in both its forms, as a
 * fatal stop when a caller pushes an eighth message and as a logged drop when a saved queue holds
 * too many.
 */
#include "core/radio/transmission.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "core/base/stream.h"
#include "core/base/testing/streamtext.h"
#include "core/radio/radio.h"
#include "core/sound/testing/flight_sound_testing.h"
#include "core/sound/testing/wave_files.h"
#include "platform/testing/temp_folder.h"
#include "support/testing/fatal_testing.h"
#include "support/testing/scoped_seam.h"

namespace {

// Without a tag the message has no phrases. With one it has a single phrase whose read-back
// number, 13, makes needsReadback true.
CRadioTransmission queuedMessage(const char* text, const char* firstPhraseTag = nullptr) {
    CRadioTransmission m;
    m.text = text;
    m.frequency = CFreq(121.5, 1);
    if (firstPhraseTag) {
        m.phraseCount = 1;
        m.phrases[0].phrase = 12;
        m.phrases[0].readbackPhrase = 13;
        // The field has room for four characters and the NUL, so the tests must pass tags no
        // longer than that.
        std::strcpy(m.phrases[0].tag, firstPhraseTag);
    }
    return m;
}

// Every line of the radio text window's font measures its own length in hundreds of pixels.
int hundredPixelsPerCharacterLine(const char* line) { return 100 * static_cast<int>(std::strlen(line)); }

// Takes the place of the program's ATC link, so that widths do not depend on a real font:
// "abcdefg" is 700 pixels wide.
class CHundredPixelLines : public CRadioATCLink {
public:
    int textLineWidth(const char* line) override { return hundredPixelsPerCharacterLine(line); }
};

}  // namespace

// Fills and empties the ring twice and checks that misuse at both ends is fatal.
TEST(RadioTransmissionQueue, HoldsSevenAndStopsOnTheEighth) {
    CRadioTransmissionQueue queue;
    for (int round = 0; round < 2; ++round) {  // the second round runs over the wrapped indices
        // The first round leaves head and tail at 7, so the second one fills slot 7 and then slots
        // 0 to 5.
        for (int i = 0; i < 7; ++i) queue.push(queuedMessage(std::to_string(i).c_str()));
        EXPECT_TRUE(queue.isFull());
        EXPECT_EQ(queue.count(), 7);
        // The refused message must not disturb the ring: the pops below still find the first seven
        // in order.
        EXPECT_FATAL(queue.push(queuedMessage("eighth")), "Message queue is full");
        for (int i = 0; i < 7; ++i) {
            CRadioTransmission out;
            queue.pop(out);
            EXPECT_STREQ(out.text.text(), std::to_string(i).c_str());
        }
        EXPECT_TRUE(queue.isEmpty());
    }
    CRadioTransmission out;
    EXPECT_FATAL(queue.pop(out), "Message queue is Empty");
    EXPECT_FATAL(queue.front(), "Can't peek at empty queue");
    EXPECT_FATAL(queue.peekTag(), "Can't peek at empty queue");
}

// Guards against a tag left in a reused slot being taken for the new message's.
TEST(RadioTransmissionQueue, PeekedTagsAreTheOldestMessagesOwn) {
    CRadioTransmissionQueue queue;
    queue.push(queuedMessage("cleared", "rdbk"));
    EXPECT_STREQ(queue.peekTag(), "rdbk");
    EXPECT_STREQ(queue.front().text.text(), "cleared");
    CRadioTransmission out;
    queue.pop(out);
    EXPECT_TRUE(out.needsReadback());
    // Seven later the ring is back at the slot that held "rdbk": a message without phrases
    // there has no tag.
    for (int i = 0; i < 7; ++i) {
        queue.push(queuedMessage("plain"));
        queue.pop(out);
    }
    // This push lands in slot 0 again. The assignment copies no phrases from a message without
    // them, so "rdbk" is still stored there and just the count of 0 hides it.
    queue.push(queuedMessage("plain"));
    EXPECT_STREQ(queue.peekTag(), "");
}

// Covers clone and needsReadback, which both have to stop at phraseCount.
TEST(RadioTransmission, CopiesCarryTheCountedPhrasesOnly) {
    CRadioTransmission m = queuedMessage("taxi", "rogr");
    m.phrases[1].readbackPhrase = 4;  // past the count: not part of the message
    m.sender = 77;
    m.addressee = 3;
    std::unique_ptr<CRadioTransmission> copy(m.clone());
    EXPECT_EQ(copy->phraseCount, 1);
    EXPECT_STREQ(copy->phrases[0].tag, "rogr");
    // The 4 set above was not copied, so the clone's second phrase still has its default of 0.
    EXPECT_EQ(copy->phrases[1].readbackPhrase, 0);
    EXPECT_EQ(copy->sender, 77);
    EXPECT_EQ(copy->addressee, 3);
    // With the counted phrase at -1, a loop running past the count would find the 4 in the next
    // one and answer true.
    m.phrases[0].readbackPhrase = -1;
    EXPECT_FALSE(m.needsReadback()) << "phrase 1 lies past the count";
}

// Compares computeDuration with sums worked out by hand, including names that have no sound.
TEST(RadioTransmission, LastsAsLongAsItsWavesOrItsTextsScrolling) {
    TempFolder folder;
    ScopedCurrentFolder here(folder.path());
    CScopedFlightSoundEngine engine;  // the wave lengths come from the flight engine
    // This wave lasts one second and the next one half a second; the expected sums below are built
    // from these two.
    wavetesting::writeFile("sound/cleared.wav", wavetesting::monoWave(8000, 8, 8000));
    wavetesting::writeFile("sound/runway.wav", wavetesting::monoWave(8000, 16, 4000));
    CHundredPixelLines font;
    // Installs the fake link for the length of the test, as radioTextReadingTime asks the
    // installed link for its widths.
    const ScopedSeam<CRadioATCLink> width(setRadioATCLink, &font);

    EXPECT_FLOAT_EQ(readingTimeForWidth(700), 11.5f);  // 700 x 1.15 = 805 px at 70 a second
    // The first name has 304 characters and does not fit the 256-byte buffer, so the half second
    // of the second wave is all that counts.
    const std::string tooLong = std::string(300, 'x') + ".wav runway.wav";
    const struct {
        const char* label;
        const char* waves;
        const char* text;
        float seconds;
    } cases[] = {
        {"waves", "cleared.wav \t runway.wav\r\n", "", 1.5f},
        {"unreadable waves, no text", "gone.wav ..\\cleared.wav", "", 0.0f},
        {"the text's widest line", "cleared.wav", "abc\r\nabcdefg\nab", 11.5f},
        {"a short text under the waves", "cleared.wav cleared.wav runway.wav", "a", 2.5f},
        {"a name too long for any file counts nothing", tooLong.c_str(), "", 0.5f},
    };
    // In the third case the widest line has seven characters, or 700 px, and its 11.5 seconds beat
    // the one-second wave. In the fourth, one character is 100 px, or 115 px of scrolling and
    // about 1.64 seconds, less than the 2.5 seconds of the waves.
    for (const auto& c : cases) {
        CRadioTransmission m;
        m.waves = c.waves;
        m.text = c.text;
        EXPECT_FLOAT_EQ(m.computeDuration(), c.seconds) << c.label;
    }
}

// Gives the saved fields values other than their defaults, so that one missing from the writer or
// the reader would show.
TEST(RadioTransmission, StreamsItsTextSoundAndPlaceButNotItsPhrases) {
    CRadioTransmission m = queuedMessage("Zylhawk 12, cleared to land", "rdbk");
    m.pilotWasSender = 1;
    m.frequency = CFreq(118.3, 1);
    m.position = makePosition(180000.5, 36000.25, 1500.0);
    m.sender = 5;
    m.atcId = 9;
    m.waves = "a.wav b.wav";
    m.duration = 3.25f;
    m.timer = 1.5f;
    m.transmitterDistance = 5000.0f;
    for (int mode : {CStream::kTextMode, CStream::kBinaryMode}) {
        CRadioTransmission back;
        writeAndReadBack(m, back, "levl", mode);
        EXPECT_EQ(back.pilotWasSender, 1) << mode;
        EXPECT_EQ(back.frequency, CFreq(118.3, 1));
        // The spacing is not in the stream; the reader sets it.
        EXPECT_EQ(back.frequency.spacing, 1u);
        EXPECT_DOUBLE_EQ(back.position.latitude, 180000.5);
        EXPECT_DOUBLE_EQ(back.position.altitude, 1500.0);
        EXPECT_EQ(back.sender, 5);
        EXPECT_EQ(back.atcId, 9);
        EXPECT_STREQ(back.text.text(), "Zylhawk 12, cleared to land");
        EXPECT_STREQ(back.waves.text(), "a.wav b.wav");
        EXPECT_FLOAT_EQ(back.duration, 3.25f);
        EXPECT_FLOAT_EQ(back.timer, 1.5f);
        EXPECT_FLOAT_EQ(back.transmitterDistance, 5000.0f);
        // Phrases are not written, so the one the message had is gone after reading and no
        // read-back is due.
        EXPECT_EQ(back.phraseCount, 0);
        EXPECT_FALSE(back.needsReadback());
        EXPECT_EQ(back.addressee, -1);
    }
    // The text form carries the label after the tag, and these two are checked letter by letter.
    const std::string written = writeToText(m, "levl");
    EXPECT_NE(written.find("<freq> ---- frequency ----"), std::string::npos);
    EXPECT_NE(written.find("<dist> ---- transmitter Distance ----"), std::string::npos);
}

// A frequency that makes no sense must become zero without spoiling the rest: the text after it is
// still read.
TEST(RadioTransmission, DamagedFrequenciesReadAsNone) {
    for (const char* value : {"nan", "-1", "1e30", "inf"}) {
        CRadioTransmission back;
        readFromText(back, std::string("<bgno>\n<freq>\n") + value + "\n<text>\nhello\n<endo>\n", "levl");
        EXPECT_EQ(back.frequency.whole, 0u) << value;
        EXPECT_EQ(back.frequency.fraction, 0u) << value;
        EXPECT_STREQ(back.text.text(), "hello");
    }
}

TEST(RadioTransmissionQueue, SavedMessagesComeBackInOrderAndPastSevenAreDropped) {
    CRadioTransmissionQueue queue;
    for (int i = 0; i < 3; ++i) queue.push(queuedMessage(("message " + std::to_string(i)).c_str()));
    CRadioTransmission skipped;
    // Tail is now 1 and head 3, so the writer has to start from tail and not from slot 0.
    queue.pop(skipped);  // the saved ones start past the ring's first slot
    const std::string saved = writeToText(queue, "levl");
    CRadioTransmissionQueue back;
    readFromText(back, saved, "levl");
    ASSERT_EQ(back.count(), 2);
    EXPECT_STREQ(back.front().text.text(), "message 1");

    // A file holding nine: the first seven stay, the rest are reported, and the program goes on.
    std::string nine = "<bgno>\n";
    // Built by hand, because a queue cannot hold nine messages to write them.
    for (int i = 0; i < 9; ++i) nine += "<radt>\n<bgno>\n<text>\nsaved " + std::to_string(i) + "\n<endo>\n";
    nine += "<endo>\n";
    ScopedFatalCatcher noFatal;
    CRadioTransmissionQueue full;
    testing::internal::CaptureStderr();
    // The reader tests for a full ring before it pushes, so push's fatal stop is not reached.
    readFromText(full, nine, "levl");
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(full.count(), 7);
    EXPECT_STREQ(full.front().text.text(), "saved 0");
    // Messages 0 to 6 fill the ring; the two after them must appear in the log by their text.
    EXPECT_NE(log.find("saved 7"), std::string::npos) << log;
    EXPECT_NE(log.find("saved 8"), std::string::npos) << log;
}
