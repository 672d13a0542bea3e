// The vehicle's tail number, history file, debug graph list and flight recording.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "core/base/testing/framestep_testing.h"
#include "core/base/stream.h"
#include "core/base/testing/streamtext.h"
#include "core/sim/recorder.h"
#include "core/sim/scriptedpath.h"
#include "core/sim/situation.h"
#include "core/sim/testing/partmaker_testing.h"
#include "core/sim/testing/situation_testing.h"
#include "core/sim/vehicle.h"
#include "core/sim/vehicleparts.h"
#include "platform/testing/temp_folder.h"
#include "support/tag.h"
#include "support/testing/fatal_testing.h"

namespace {

// Reads the bytes unconverted; a file that does not open gives an empty string, so a text search
// on it fails instead of throwing.
std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(VehicleIdentity, TheShortCallSignIsTheFirstAndLastThree) {
    struct Case {
        const char* id;
        const char* make;
        const char* wantId;
        const char* wantCall;
    };
    // The rows cover an N id without a make, the same id with one, an id that does not start with
    // N, and one too short to be cut to first and last three.
    const Case cases[] = {
        {"N123AB", "", "N123AB", "N3AB"},
        {"N123AB", "Zylhawk", "123AB", "3AB"},
        {"G-ABCD", "Zylhawk", "G-ABCD", "GBCD"},
        {"N12", "", "N12", "N12"},
    };
    for (const Case& c : cases) {
        CVehicle vehicle("plan");
        // Without the user bit makeTailNumber would replace the given id with a random one, and
        // the expected texts could not match.
        vehicle.setGestalt(gestalt::user);
        readFromText(vehicle, std::string("<bgno>\n<acid>\n") + c.id + "\n<make>\n" + c.make + "\n<endo>\n", "sveh");
        vehicle.makeTailNumber();
        EXPECT_STREQ(vehicle.getAircraftId().text(), c.wantId) << c.id << " " << c.make;
        EXPECT_STREQ(vehicle.getShortCallSign().text(), c.wantCall) << c.id << " " << c.make;
    }
}

// No gestalt is set here, so the vehicle is not the user's and even a given id is replaced.
TEST(VehicleIdentity, AnAIVehicleAlwaysGetsAFreshTailNumber) {
    CVehicle vehicle("plan");
    vehicle.setAircraftId("N123AB");
    vehicle.makeTailNumber();
    const std::string id = vehicle.getAircraftId().text();
    ASSERT_EQ(id.size(), 6u);
    EXPECT_EQ(id[0], 'N');
    for (int i = 1; i <= 3; ++i) EXPECT_TRUE(id[i] >= '1' && id[i] <= '9') << id;
    for (int i = 4; i <= 5; ++i) EXPECT_TRUE(id[i] >= 'A' && id[i] <= 'Z') << id;
    // The id has six characters, so its last three start at index 3. No make was set, so the N
    // stays in the call sign.
    EXPECT_EQ(std::string(vehicle.getShortCallSign().text()), id.substr(0, 1) + id.substr(3));
}

TEST(VehicleHistory, TheFileNameKeepsOnlyTheTailNumbersOwnCharacters) {
    struct Case {
        const char* id;
        const char* name;
    };
    // The last two rows leave no character to use and must give an empty name, not a bare ".HST".
    const Case cases[] = {{"N123AB", "N123AB.HST"},      {"../../etc/passwd", "etcpasswd.HST"},
                          {"..\\..\\zyl", "zyl.HST"},     {"G-AB_C", "G-AB_C.HST"},
                          {"/", ""},                      {"", ""}};
    for (const Case& c : cases) {
        CVehicle vehicle("plan");
        vehicle.setAircraftId(c.id);
        EXPECT_STREQ(vehicle.historyFileName().text(), c.name) << c.id;
    }
}

TEST(VehicleHistory, TheUserVehicleWritesAndReadsItsRepairCount) {
    std::filesystem::remove_all("AIRCRAFT");  // the first history makes the folder
    CVehicle vehicle("plan");
    vehicle.setAircraftId("N123AB");
    // The id is already set, so the missing user bit alone is what keeps the file from being
    // written.
    vehicle.writeHistory();  // not the user's: no file
    EXPECT_FALSE(std::filesystem::exists("AIRCRAFT/N123AB.HST"));
    vehicle.setGestalt(gestalt::user);
    // The count is set through the stream reader, with the same REPR tag the history uses.
    readFromText(vehicle, "<bgno>\n<REPR>\n7\n<endo>\n", "sveh");
    vehicle.writeHistory();
    const std::string text = fileText("AIRCRAFT/N123AB.HST");
    EXPECT_NE(text.find("<bgno> ---- BEGIN HISTORY ----"), std::string::npos) << text;
    EXPECT_NE(text.find("<REPR> ---- Repair Count ----"), std::string::npos) << text;
    // This vehicle has no systems, so no hour meter may appear in its file.
    EXPECT_EQ(text.find("HOBS"), std::string::npos);
    EXPECT_NE(text.find("<endo> ---- END HISTORY ----"), std::string::npos) << text;

    CVehicle back("plan");
    back.setGestalt(gestalt::user);
    back.setAircraftId("N123AB");
    back.readHistory();
    EXPECT_EQ(back.repairCount(), 7);
    // The same vehicle is used again so that a kept count of 7 shows that a missing file changes
    // nothing; a new vehicle would have 0 either way.
    back.setAircraftId("N999ZZ");  // no history yet: nothing read
    back.readHistory();
    EXPECT_EQ(back.repairCount(), 7);
}

// The history is the program's own: a damaged one is set aside unread and said, and the
// vehicle keeps the state it was given.
TEST(VehicleHistory, ADamagedHistoryIsSetAsideUnread) {
    TempFolder folder;
    ScopedCurrentFolder here{folder.path()};
    CVehicle vehicle("plan");
    vehicle.setGestalt(gestalt::user);
    vehicle.setAircraftId("N123AB");
    readFromText(vehicle, "<bgno>\n<REPR>\n7\n<endo>\n", "sveh");
    vehicle.writeHistory();
    // The damaged cases are cut from a history the program really wrote, so its layout need not be
    // repeated here.
    const std::string whole = folder.read("AIRCRAFT/N123AB.HST");
    ASSERT_NE(whole.find("<endo>"), std::string::npos) << whole;
    // The first two cases lose the closing endo. In the third the only endo closes the nested engm
    // object, so the outer one stays open although the text ends with an endo.
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"cut before its end", whole.substr(0, whole.find("<endo>"))},
        {"cut after its first line", whole.substr(0, whole.find('\n') + 1)},
        {"a nested object left open", "<bgno>\n<REPR>\n7\n<engm>\n<bgno>\n<endo>\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        folder.write("AIRCRAFT/N123AB.HST", c.bytes);
        CVehicle back("plan");
        back.setGestalt(gestalt::user);
        back.setAircraftId("N123AB");
        testing::internal::CaptureStderr();
        {
            // With the catcher in place a fatal error arrives as an exception, so the check below
            // proves that a damaged history does not stop the program.
            ScopedFatalCatcher fatal;
            EXPECT_NO_THROW(back.readHistory());
        }
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find("AIRCRAFT\\N123AB.HST was damaged: it is set aside as AIRCRAFT\\N123AB.HST.bad"),
                  std::string::npos)
            << said;
        // The first and third cases hold a complete count of 7 before the damage. A count of 0
        // shows that the file is checked as a whole before any of it is applied.
        EXPECT_EQ(back.repairCount(), 0) << "read from a damaged file";
        EXPECT_FALSE(std::filesystem::exists(folder / "AIRCRAFT/N123AB.HST"));
        // The bytes set aside must equal the damaged ones, so nothing of the player's file is
        // lost.
        EXPECT_EQ(folder.read("AIRCRAFT/N123AB.HST.bad"), c.bytes);
    }
}

TEST(VehicleHistory, ASixthGraphPointIsFatal) {
    CVehicle vehicle("plan");
    // Five points fill the list exactly and must be taken without an error.
    for (int i = 0; i < 5; ++i) vehicle.addListPoint(static_cast<float>(i), 1.0f);
    EXPECT_EQ(vehicle.graphCount(), 5);
    {
        ScopedFatalCatcher fatal;
        try {
            vehicle.addListPoint(6.0f, 1.0f);
            ADD_FAILURE() << "a sixth point was taken";
        } catch (const FatalError& error) {
            EXPECT_STREQ(error.what(), "Exceeded LIST_LEN");
        }
    }
    // The refused point must not have raised the count, and after clearGraph the list takes points
    // again from the start.
    EXPECT_EQ(vehicle.graphCount(), 5);
    vehicle.clearGraph();
    vehicle.addListPoint(1.0f, 2.0f);
    EXPECT_EQ(vehicle.graphCount(), 1);
}

// Systems holding the meters the case names, with their hours.
class MeterSystems : public CVehiclePart {
public:
    // Leaves hours untouched when the meter is absent, so the caller must look at the result
    // before using the value.
    bool hourMeter(std::uint32_t type, double& hours) const override {
        const double* meter = meterOf(type);
        if (meter) hours = *meter;
        return meter != nullptr;
    }
    bool setHourMeter(std::uint32_t type, double hours) override {
        // The cast lets both methods share one lookup. It is sound because this method is not
        // const, so the member pointed to may be written.
        double* meter = const_cast<double*>(meterOf(type));
        if (meter) *meter = hours;
        return meter != nullptr;
    }
    bool hasHobbs = false, hasTach = false;
    double hobbs = 0.0, tach = 0.0;

private:
    // An absent meter and an unknown type both give null, which the two methods above turn into
    // false.
    const double* meterOf(std::uint32_t type) const {
        if (type == makeTag("hobs")) return hasHobbs ? &hobbs : nullptr;
        if (type == makeTag("takt")) return hasTach ? &tach : nullptr;
        return nullptr;
    }
};

// The maker function has no parameter for the case, so these carry it. They must be set before a
// vehicle reads its elec tag, because the values are copied when the part is made.
bool madeHobbs = false, madeTach = false;

CVehiclePart* makeMeterSystems(std::uint32_t tag, CVehicle&) {
    // Only the elec part is made here; for other tags the maker returns null.
    if (tag != makeTag("elec")) return nullptr;
    auto* systems = new MeterSystems;
    systems->hasHobbs = madeHobbs;
    systems->hasTach = madeTach;
    return systems;
}

// The hour meters go into the history before the repair count, each only with its meter, and
// come back into the meters of the next flight's vehicle.
TEST(VehicleHistory, TheHourMetersCarryOverBetweenFlights) {
    TempFolder folder;
    ScopedCurrentFolder here{folder.path()};
    ScopedVehiclePartMaker maker(makeMeterSystems);
    // The four rows are the combinations of the two meters; REPR appears in each because the
    // repair count does not depend on the systems.
    const struct {
        bool hobbs, tach;
        const char* lines;  // the tags before the body
    } cases[] = {
        {false, false, "REPR"},
        {true, false, "HOBS REPR"},
        {true, true, "HOBS TAKT REPR"},
        {false, true, "TAKT REPR"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines);
        madeHobbs = c.hobbs;
        madeTach = c.tach;
        CVehicle vehicle("plan");
        vehicle.setGestalt(gestalt::user);
        vehicle.setAircraftId("N123AB");
        // The empty elec object is enough to have the maker called, which gives the vehicle its
        // systems.
        readFromText(vehicle, "<bgno>\n<elec>\n<bgno>\n<endo>\n<endo>\n", "sveh");
        // A meter that exists starts at 0.0, and a missing one reads as -1.0.
        EXPECT_DOUBLE_EQ(vehicle.getHobbs(), c.hobbs ? 0.0 : -1.0);
        // Both meters are set in each case; where one is missing the call has no effect, and the
        // tag check below would show it if it had.
        vehicle.setHobbs(12.5);
        vehicle.setTach(3.25);
        vehicle.writeHistory();
        const std::string text = folder.read("AIRCRAFT/N123AB.HST");
        // The tags in the order the file has them, up to the body.
        std::map<std::size_t, std::string> found;
        // The map is keyed by the position in the text, so walking it gives the tags in file
        // order, whatever the order of this list.
        for (const char* tag : {"HOBS", "TAKT", "REPR"})
            if (const std::size_t at = text.find(std::string("<") + tag + ">"); at != std::string::npos)
                found[at] = tag;
        std::string tags;
        for (const auto& [at, tag] : found) tags += (tags.empty() ? "" : " ") + tag;
        EXPECT_EQ(tags, c.lines) << text;
        if (c.hobbs) {
            EXPECT_NE(text.find("<HOBS> ---- Hobbs Meter ----"), std::string::npos) << text;
        }
        if (c.tach) {
            EXPECT_NE(text.find("<TAKT> ---- Tach Timer ----"), std::string::npos) << text;
        }

        CVehicle next("plan");
        next.setGestalt(gestalt::user);
        next.setAircraftId("N123AB");
        // The second vehicle needs its own systems before readHistory, or the hours would have no
        // meter to go into.
        readFromText(next, "<bgno>\n<elec>\n<bgno>\n<endo>\n<endo>\n", "sveh");
        next.readHistory();
        // 12.5 and 3.25 have exact binary values, so no rounding blurs the comparison.
        EXPECT_DOUBLE_EQ(next.getHobbs(), c.hobbs ? 12.5 : -1.0);
        EXPECT_DOUBLE_EQ(next.getTach(), c.tach ? 3.25 : -1.0);
    }
    // A vehicle without systems reads as having no meter, ignores a set and finds no subsystem,
    // all without following a null pointer.
    CVehicle bare("plan");
    EXPECT_DOUBLE_EQ(bare.getHobbs(), -1.0);
    bare.setHobbs(1.0);
    EXPECT_EQ(bare.findSubsystem(makeTag("hobs")), nullptr);
}

class VehicleRecordingTest : public ::testing::Test {
protected:
    // Members are built in this order, and world_ is bound to the situation's world, so situation_
    // must come first.
    ScopedSituation situation_;
    CSituation& world_ = situation_.world();
    ScopedFrameStep step_{6554};  // 0.1 s frames (100 ms after rounding down)
};

TEST_F(VehicleRecordingTest, TheUserVehicleRecordsWhileItFliesAndReplaysAFile) {
    CVehicle vehicle("plan");
    vehicle.setGestalt(gestalt::user);
    // The test makes no recorder itself; after Prepare the user vehicle has one and it is already
    // recording.
    vehicle.Prepare();
    ASSERT_NE(vehicle.blackBoxRecorder(), nullptr);
    EXPECT_TRUE(vehicle.isRecording());
    EXPECT_EQ(vehicle.blackBoxRecorder()->bufferSize(), blackBoxBufferSize);
    for (int frame = 0; frame < 5; ++frame) {
        // The clock runs 1, 101, 201, 301, 401 ms, one frame apart, and each of the five frames
        // adds one packet.
        world_.elapsedMs = 1 + frame * 100;
        SPosition at = vehicle.position();
        // Each packet gets its own latitude, from 0 to 40 in steps of 10, so the replay shows
        // which one it has reached.
        at.latitude = frame * 10.0;
        vehicle.setPosition(at);
        vehicle.afterSimulate();
    }
    EXPECT_EQ(vehicle.blackBoxRecorder()->packetCount(), 5);

    std::filesystem::create_directory("path");
    ASSERT_TRUE(vehicle.blackBoxRecorder()->save("FLIGHT.BBR"));
    CVehicle replay("plan");
    replay.setPathFile("flight.bbr");  // the extension in any case
    ASSERT_NE(replay.blackBoxRecorder(), nullptr);
    EXPECT_TRUE(replay.isReplaying());
    // The vehicle is at the first packet before any simulate call, because setPathFile applies it.
    EXPECT_DOUBLE_EQ(replay.position().latitude, 0.0);
    replay.simulate();  // 0.1 s on: the second packet
    EXPECT_NEAR(replay.position().latitude, 10.0, 1e-9);
    // An empty name empties the recorder but does not remove it, so the pointer can still be used.
    replay.setPathFile("");
    EXPECT_EQ(replay.blackBoxRecorder()->packetCount(), 0);
}

TEST_F(VehicleRecordingTest, APathFileReplacesTheRecordingWithThePathsPackets) {
    CPath path;
    path.action = 2;
    SPathPoint point;
    point.position = makePosition(150000.0, 850000.0, 0.0);
    point.startDelay = 2.5f;
    point.timeToPoint = 10.0f;
    point.endDelay = 1.0f;
    ASSERT_TRUE(path.addPoint(point));
    std::filesystem::create_directory("path");
    {
        CFileStream file("path", "taxi.pth", "wt", nullptr, 0, CStream::kTextMode);
        path.write(file);
    }
    CVehicle vehicle("plan");
    // The recorder is made first so that setPathFile takes this one over, and the pointer stays
    // good for the checks below.
    CBlackBoxRecorder* recorder = vehicle.makeBlackBoxRecorder(100000);
    recorder->startRecording();
    // One packet is recorded beforehand; if it were kept, the count below would not be 4.
    recorder->record(vehicle.recorderPacket());
    vehicle.setPathFile("taxi.pth");
    ASSERT_EQ(recorder->packetCount(), 4) << "the earlier recording is gone";
    // 2.5 s start delay, 10 s to the point and 1 s end delay make 13.5 s, counted in milliseconds.
    EXPECT_EQ(recorder->duration(), 13500);
    // The path's action arrives as the recorder's end mode.
    EXPECT_EQ(recorder->endMode(), 2);
    EXPECT_TRUE(vehicle.isReplaying());
    EXPECT_NEAR(greatCircleDistance(vehicle.position(), point.position), 0.0, 1.1);  // the file keeps 0.01"
}

}  // namespace
