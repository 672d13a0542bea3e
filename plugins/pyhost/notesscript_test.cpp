// The sample notes script against a fake host: Ctrl+Shift+N's note, the radio it tunes and the
// sound it plays; Ctrl+Shift+T's tower view and back.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "plugins/pyhost/testing/module_testing.h"

namespace {

// The user's airplane near XZVA, whose first station is on 128.25; what the stream entries
// write, as lines.
struct NotesFakeHost {
    // Only the address of this is used: notesOpen hands it out as a non-null stream handle, and
    // its value is never read.
    int stream = 0;
    // Set by notesOpen for mode "w" alone and cleared by notesClose, so a false value beside a
    // filled lines list shows that the script closed what it wrote.
    bool open = false;
    std::string filename;
    std::vector<std::string> lines;
    float tunedMhz = 0.0f;
    // Starts at -1 so that a script that never tunes, or tunes with arguments notesTune refuses,
    // cannot pass for one that tuned.
    std::int32_t tunedWhich = -1;
    std::vector<std::string> sounds;
    // Starts on a camera other than the tower, so that the way back in the toggle test can be told
    // from the way there.
    std::int32_t camera = ZYL_TAG('c', 'h', 'a', 's');
};
// The entries below are free functions with no context argument, so they share their state through
// this global; SetUp replaces it before each test.
NotesFakeHost notesHost;

std::int32_t notesUser(SDLLObjectRef* out) {
    *out = {5, 1, 2};
    return 1;
}
SDLLPosition notesPosition(const SDLLObjectRef*) { return {100.0, 200.0, 1500.0}; }
std::int32_t notesMSL(const SDLLObjectRef*, float* out) {
    *out = 1482.5f;
    return 1;
}
std::int32_t notesHeading(const SDLLObjectRef*, float* out) {
    *out = 245.0f;
    return 1;
}
// Fills the caller's record in place and allocates only the station list. It leaves next as the
// caller set it, and notesFreeAirports later follows that link.
std::int32_t notesNearestAirport(const SDLLPosition*, SAirport* out, float* distance) {
    std::strcpy(out->airportKey, "XZVA");
    std::strcpy(out->name, "ZYLVANE VALLEY");
    // The zeroed block leaves the other frequencies at 0, and calloc pairs with the std::free in
    // notesFreeAirports.
    out->comms = static_cast<SComm*>(std::calloc(1, sizeof(SComm)));
    // 128.25 has an exact float form, which lets the test compare the tuned frequency for
    // equality.
    out->comms->freq[0] = 128.25f;
    *distance = 1.0f;
    return 1;
}
// Frees the head record as well as its stations, so the head must come from malloc or calloc and
// not from the stack. A null list is a no-op.
void notesFreeAirports(SAirport* head) {
    while (head != nullptr) {
        // The link has to be read before its record is freed.
        SAirport* next = head->next;
        std::free(head->comms);
        std::free(head);
        head = next;
    }
}
void notesWeather(const SDLLPosition*, SWeather* out) {
    out->windHeading = 270;
    out->windSpeed = 12;
    out->visibility = 10.0;
}
// Any mode but "w" answers 0 and leaves the stream handle untouched.
std::int32_t notesOpen(SStream* stream) {
    notesHost.filename = stream->filename;
    notesHost.open = std::strcmp(stream->mode, "w") == 0;
    if (notesHost.open) stream->stream = &notesHost.stream;
    return notesHost.open ? 1 : 0;
}
void notesClose(SStream*) { notesHost.open = false; }
// Each write entry adds exactly one element to lines, numbers already turned to text, so the test
// can compare the whole note in the order it was written.
void notesLine(const char* text, SStream*) { notesHost.lines.emplace_back(text); }
void notesInt(const std::int32_t* value, SStream*) { notesHost.lines.push_back(std::to_string(*value)); }
void notesFloat(const float* value, SStream*) {
    char text[32];
    // Two decimals fix the text the test expects: 1482.5 becomes "1482.50" and the visibility 10.0
    // becomes "10.00".
    std::snprintf(text, sizeof(text), "%.2f", static_cast<double>(*value));
    notesHost.lines.emplace_back(text);
}
void notesWritePosition(const SDLLPosition* position, SStream*) {
    char text[64];
    std::snprintf(text, sizeof(text), "%.0f %.0f %.0f", position->latitude, position->longitude, position->altitude);
    notesHost.lines.emplace_back(text);
}
// Accepts only kind 1 with unit 1. For another radio it answers -1 and records nothing, so
// tunedMhz stays 0 and the test fails.
std::int32_t notesTune(const SDLLObjectRef*, std::int32_t kind, std::int32_t unit, float mhz, std::int32_t which) {
    if (kind != 1 || unit != 1) return -1;
    notesHost.tunedMhz = mhz;
    notesHost.tunedWhich = which;
    return 1;
}
std::int32_t notesPlay(const char* name) {
    notesHost.sounds.emplace_back(name);
    return 1;
}
void notesSelectCamera(std::int32_t tag) {
    // Tag 0 keeps the present camera, the same rule as in the fake host of the camera tests.
    if (tag != 0) notesHost.camera = tag;
}
std::int32_t notesCurrentCamera() { return notesHost.camera; }

class NotesScriptTest : public ZylsdkModuleTest {
protected:
    // The script runs last, once the entries and the base fixture are in place. Its functions stay
    // in the interpreter's globals, where the tests call them by name in later runs.
    void SetUp() override {
        notesHost = NotesFakeHost{};
        setEntry(kHostGetUserObject, notesUser);
        setEntry(kHostGetObjectPosition, notesPosition);
        setEntry(kHostGetObjectMSL, notesMSL);
        setEntry(kHostGetObjectTrueHeading, notesHeading);
        setEntry(kHostNearestAirport, notesNearestAirport);
        setEntry(kHostFreeAirportList, notesFreeAirports);
        setEntry(kHostGetWeather, notesWeather);
        setEntry(kHostOpenStream, notesOpen);
        setEntry(kHostCloseStream, notesClose);
        setEntry(kHostWriteLine, notesLine);
        setEntry(kHostWriteInt, notesInt);
        setEntry(kHostWriteFloat, notesFloat);
        setEntry(kHostWritePosition, notesWritePosition);
        setEntry(kHostTuneVehicleRadio, notesTune);
        setEntry(kHostPlaySoundFile, notesPlay);
        setEntry(kHostSelectCamera, notesSelectCamera);
        setEntry(kHostCurrentCamera, notesCurrentCamera);
        ZylsdkModuleTest::SetUp();
        std::ifstream in(std::filesystem::path(ZYL_SOURCE_DATA) / "modules" / "scripts" / "global" / "zylnotes.py");
        ASSERT_TRUE(run(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()))) << error_;
    }
};

TEST_F(NotesScriptTest, TheNoteHoldsTheNearestAirportAndTunesItsStationOnCom1sStandby) {
    ASSERT_TRUE(run("writeNote()\n")) << error_;
    EXPECT_EQ(notesHost.filename, "zylnotes.txt");
    EXPECT_FALSE(notesHost.open);
    const std::vector<std::string> expected = {
        "<bgno> ---- Flight note ----", "<arpt> ---- Nearest airport ----", "XZVA", "ZYLVANE VALLEY",
        "<freq> ---- Station frequency ----", "128.25", "<posn> ---- Position ----", "100 200 1500",
        "<alti> ---- Altitude ----", "1482.50", "<hdng> ---- Heading ----", "245.00", "<wind> ---- Wind ----", "270",
        "12", "<visi> ---- Visibility ----", "10.00", "<endo> ---- End ----"};
    // Comparing the whole list checks order as well as content; the wind section alone holds two
    // values, heading 270 and then speed 12.
    EXPECT_EQ(notesHost.lines, expected);
    EXPECT_EQ(notesHost.tunedMhz, 128.25f);
    EXPECT_EQ(notesHost.tunedWhich, 1);
    EXPECT_EQ(notesHost.sounds, std::vector<std::string>{"sound\\gpsping.wav"});
}

TEST_F(NotesScriptTest, TheTowerKeySelectsTheTowerAndThenTheCameraItLeft) {
    ASSERT_TRUE(run("toggleTower()\n")) << error_;
    EXPECT_EQ(notesHost.camera, ZYL_TAG('t', 'o', 'w', 'r'));
    // The second call has to return to the camera the fake reported before the first one, so the
    // script must keep that tag between calls.
    ASSERT_TRUE(run("toggleTower()\n")) << error_;
    EXPECT_EQ(notesHost.camera, ZYL_TAG('c', 'h', 'a', 's'));
}

}  // namespace
