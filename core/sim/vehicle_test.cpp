// The vehicle: its parts from description files and situation files, what it writes, and
// what it adds to the simulation step.
#include "core/sim/vehicle.h"

#include <gtest/gtest.h>

#include <optional>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/base/stream.h"
#include "core/input/testing/input_testing.h"
#include "core/models/exteriorcamera.h"
#include "core/models/interiorcamera.h"
#include "core/models/testing/model_testing.h"
#include "core/object/eventmsg.h"
#include "core/object/registry.h"
#include "core/object/zylinstance.h"
#include "core/sim/flightevents.h"
#include "core/sim/puffs.h"
#include "core/sim/situation.h"
#include "core/sim/testing/cockpit_testing.h"
#include "core/sim/testing/flightevents_testing.h"
#include "core/sim/testing/object_testing.h"
#include "core/sim/testing/partmaker_testing.h"
#include "core/sim/vehicleinfo.h"
#include "core/sim/vehicleparts.h"
#include "support/tag.h"
#include "support/testing/fatal_testing.h"
#include "support/testing/scoped_seam.h"
#include "wincore/testing/joystick_manager.h"

namespace {

// Creates the parent folders first, since an ofstream does not. A bare name such as "outside.txt"
// has an empty parent path and skips that step. Binary mode keeps "\n" as one byte on each
// platform. Relative paths land in the current folder, so the tests that call this hold a
// ScopedTempCurrentFolder.
void writeVehicleFile(const std::string& path, const std::string& text) {
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (!folder.empty()) std::filesystem::create_directories(folder);
    std::ofstream(path, std::ios::binary) << text;
}

// A part that counts the `ngin` lines it reads; an engine manager is kept only with engines.
class FakePart : public CVehiclePart {
public:
    // The tag is kept because one class stands in for several kinds of part, and isKept() has to
    // tell an engine manager from the rest.
    explicit FakePart(std::uint32_t tag) : tag_(tag) {}
    int handleTag(const char* tagText, CStream& stream) override {
        if (makeTag(tagText) == makeTag("ngin")) {
            std::int32_t state = 0;
            stream.readInt(state);
            // Eight states are held. A ninth engine and those after it overwrite the last slot
            // while count_ goes on rising, so after nine lines count_ is 9 and states_[7] holds
            // the ninth state.
            states_[count_ < 8 ? count_ : 7] = state;
            ++count_;
            return kHandled;
        }
        return CVehiclePart::handleTag(tagText, stream);
    }
    // Writes the same tag and number that handleTag() reads, so a written body can be read back.
    // The second bound stops at the eight stored states even when count_ is higher.
    void writeBody(CStream& stream) override {
        for (int i = 0; i < count_ && i < 8; ++i) {
            stream.writeTag("ngin", nullptr);
            stream.writeInt(states_[i]);
        }
    }
    // An 'engm' part that has read no engine answers false, which is how the tests make the
    // vehicle drop it. Under other tags the part is kept even when its block was empty.
    bool isKept() const override { return tag_ != makeTag("engm") || count_ > 0; }
    void setIdentifier(std::uint32_t code) override { identifier_ = code; }
    std::uint32_t identifier() const override { return identifier_; }
    int engineCount() const override { return count_; }
    // Engine numbers start at 1: with two engines, n = 2 reads states_[1]. An n of 0, one above
    // count_ or one above 8 gives 1, the same answer a vehicle without an engine manager gives.
    int engineState(int n) const override { return n >= 1 && n <= count_ && n <= 8 ? states_[n - 1] : 1; }
    // Reading adds to count_ and does not start again from zero, so a test that wants the part to
    // look empty after the next reading must call this first.
    void resetCount() { count_ = 0; }
    // The runners' files: their first tag line, to see which file went where.
    void readChecklists(CStream& stream) override { checklistTag = firstTag(stream); }
    void readFailureSets(CStream& stream) override { failureTag = firstTag(stream); }
    std::string checklistTag;
    std::string failureTag;

private:
    // Takes a single line and leaves the rest of the stream unread. The buffer starts zeroed, so
    // it is a terminated string before anything is read into it.
    static std::string firstTag(CStream& stream) {
        char line[64] = {};
        stream.nextLine(line, sizeof line);
        return line;
    }
    std::uint32_t tag_;
    std::uint32_t identifier_ = 0;
    int count_ = 0;
    std::int32_t states_[8] = {};
};

// Answers each tag with a new part, so with this maker no part block is skipped for want of a
// class.
CVehiclePart* makeFakePart(std::uint32_t tag, CVehicle&) { return new FakePart(tag); }

class ScopedPartMaker : public ScopedVehiclePartMaker {
public:
    // Must be alive while a vehicle reads its parts, because that is when the maker is asked for
    // them.
    ScopedPartMaker() : ScopedVehiclePartMaker(makeFakePart) {}
};

// Counts the aircraft ids it reads, to see how often its files were read.
class CountingVehicle : public CVehicle {
public:
    CountingVehicle() : CVehicle("plan") {}
    int handleTag(const char* tagText, CStream& stream) override {
        // Counts first and then still lets the base class read the id, so the vehicle behaves as
        // usual and ids tells how many 'acid' lines came by.
        if (makeTag(tagText) == makeTag("acid")) ++ids;
        return CVehicle::handleTag(tagText, stream);
    }
    int ids = 0;
};

// A vehicle in physics mode standing on flat ground at the given height above it.
class PhysicsVehicle : public CVehicle {
public:
    // The ground is set at height 0 with its normal straight up, so the altitude passed in is also
    // the height above ground. The mass of 45 is half of a sum used later: with the 5 of SideFuel
    // the total is 50.
    explicit PhysicsVehicle(double altitude) : CVehicle("plan") {
        setMass(45.0);
        setInertia(SVector(1000.0, 1500.0, 800.0));
        setPhysicsMode();
        setMaxStep(0.04);
        setPosition(makePosition(180000.0, 360000.0, altitude));
        setGroundForTest(0.0, SVector(0.0, 1.0, 0.0), 1);
    }
    // Runs the three calls of one frame in their order: the step itself, the work after the
    // physics, then the closing call. Tests of the step go through here so that they don't leave
    // one out.
    void frame(double seconds) {
        simulateFrameFor(seconds);
        postSimulatePhysics();
        afterSimulate();
    }
    // The world's y axis points up, as the ground normal (0, 1, 0) in the constructor shows, so a
    // speed along y alone is a pure climb.
    void climb(double feetPerSecond) { setVelocityWorld(SVector(0.0, feetPerSecond, 0.0)); }
};

TEST(Vehicle, FreshVehicle) {
    CVehicle vehicle("plan");
    EXPECT_STREQ(vehicle.typeText(), "plan");
    // Four characters of the signature and the terminating zero that the string comparison needs.
    char signature[5];
    vehicle.classSignature(signature);
    EXPECT_STREQ(signature, "plan");
    // Compared with the whole mask, because a test for non-zero would pass with just one of the
    // two bits set.
    EXPECT_EQ(vehicle.testGestalt(gestalt::placed | gestalt::vehicle), gestalt::placed | gestalt::vehicle);
    EXPECT_EQ(vehicle.lastOnGround(), -1);
    EXPECT_EQ(vehicle.lastAirborne(), -1);
    // Without an engine manager both index 0 and an engine's own number answer 1, so callers need
    // not look for the manager first.
    EXPECT_EQ(vehicle.engineState(0), 1);
    EXPECT_EQ(vehicle.engineState(2), 1);
    EXPECT_EQ(vehicle.allEnginesRunning(), 0);
    EXPECT_EQ(vehicle.minimumTurnRadius(), 30.0);
}

TEST(Vehicle, PartIndicesWithoutAPartChangeNothing) {
    ScopedTempCurrentFolder folder;
    ScopedPartMaker maker;
    // The text carries both an aircraft id and an engine block. If an index that should read
    // nothing did open the file, either ids or engineManager() would show it.
    writeVehicleFile("world/tags.txt", "<bgno>\n<acid>\nN9\n<engm>\n<bgno>\n<ngin>\n2\n<endo>\n<endo>\n");
    CountingVehicle vehicle;
    // These indices answer 1, as if loaded, although nothing is read. A return of 1 therefore does
    // not prove that the vehicle changed.
    for (int index : {1, 3, 26, 27}) {
        EXPECT_EQ(vehicle.loadPartFile(index, "tags.txt"), 1) << index;
        EXPECT_EQ(vehicle.ids, 0);
        EXPECT_EQ(vehicle.engineManager(), nullptr);
    }
    // Index 8 does open its file, so a missing one gives 0. The next two lines try the numbers
    // just outside the range: 1 and 27 were accepted above, 0 and 28 are refused.
    EXPECT_EQ(vehicle.loadPartFile(8, "missing.txt"), 0);
    EXPECT_EQ(vehicle.loadPartFile(0, "tags.txt"), 0);
    EXPECT_EQ(vehicle.loadPartFile(28, "tags.txt"), 0);
    // read as vehicle tags
    EXPECT_EQ(vehicle.loadPartFile(10, "tags.txt"), 1);
    EXPECT_EQ(vehicle.ids, 1);
    ASSERT_NE(vehicle.engineManager(), nullptr);
    EXPECT_EQ(vehicle.engineState(1), 2);
}

TEST(Vehicle, PartFileNamesStayInTheProgramFolder) {
    ScopedTempCurrentFolder folder;
    writeVehicleFile("outside.txt", "<bgno>\n<acid>\nN9\n<endo>\n");
    CountingVehicle vehicle;
    // Part names are looked up below the "world" folder. One name here steps out of it through the
    // parent folder, written with a backslash, the other is an absolute path. Both give 0, and ids
    // staying at 0 shows that no id line was read.
    EXPECT_EQ(vehicle.loadPartFile(8, "..\\outside.txt"), 0);
    EXPECT_EQ(vehicle.loadPartFile(8, "/etc/hostname"), 0);
    EXPECT_EQ(vehicle.ids, 0);
}

TEST(Vehicle, AnEngineFileWithoutEnginesLeavesNoManager) {
    ScopedTempCurrentFolder folder;
    ScopedPartMaker maker;
    writeVehicleFile("world/none.eng", "<bgno>\n<endo>\n");
    writeVehicleFile("world/two.eng", "<bgno>\n<ngin>\n2\n<ngin>\n1\n<endo>\n");
    CVehicle vehicle("plan");
    // The load succeeds although no manager remains: the part is made, reads an empty block,
    // answers false from isKept() and is dropped. The engine questions then answer as on a vehicle
    // that never had engines.
    EXPECT_EQ(vehicle.loadPartFile(2, "none.eng"), 1);
    EXPECT_EQ(vehicle.engineManager(), nullptr);
    EXPECT_EQ(vehicle.engineState(0), 1);
    EXPECT_EQ(vehicle.allEnginesRunning(), 0);

    EXPECT_EQ(vehicle.loadPartFile(2, "two.eng"), 1);
    ASSERT_NE(vehicle.engineManager(), nullptr);
    EXPECT_EQ(vehicle.engineState(1), 2);
    EXPECT_EQ(vehicle.engineState(2), 1);
    // FakePart answers 1 for index 0, so the 5 is worked out by the vehicle itself, here from two
    // engines in the differing states 2 and 1.
    EXPECT_EQ(vehicle.engineState(0), 5);
}

TEST(Vehicle, SystemsFromTheirPartFileTakeTheVehiclesType) {
    ScopedTempCurrentFolder folder;
    ScopedPartMaker maker;
    writeVehicleFile("world/hawk.amp", "<bgno>\n<endo>\n");
    CVehicle vehicle("plan");
    ASSERT_EQ(vehicle.loadPartFile(4, "hawk.amp"), 1);
    ASSERT_NE(vehicle.systems(), nullptr);
    // A part file has no line for the type of the systems, so the vehicle hands over its own
    // signature, "plan".
    EXPECT_EQ(vehicle.systems()->identifier(), makeTag("plan"));

    // Inside a description the line after <elec> is the type, and it replaces the "plan" set by
    // the part file.
    readFromText(vehicle, "<bgno>\n<elec>\nsyst\n<bgno>\n<endo>\n<endo>\n", "sveh");
    EXPECT_EQ(vehicle.systems()->identifier(), makeTag("syst"));
}

TEST(Vehicle, ChecklistAndFailureFilesGoToTheSystems) {
    ScopedTempCurrentFolder folder;
    ScopedPartMaker maker;
    writeVehicleFile("world/hawk.amp", "<bgno>\n<endo>\n");
    // The two files begin with different tags, so the checks at the end would notice if the
    // checklist and failure files were swapped on their way to the systems.
    writeVehicleFile("world/hawk.ckl", "<list>\n");
    writeVehicleFile("world/hawk.fal", "<fals>\n");
    CVehicle vehicle("plan");
    EXPECT_EQ(vehicle.loadPartFile(22, "hawk.ckl"), 1) << "without systems the file is passed over";
    ASSERT_EQ(vehicle.loadPartFile(4, "hawk.amp"), 1);
    // The same file is loaded a second time because the first load, before there were systems,
    // left nothing behind.
    ASSERT_EQ(vehicle.loadPartFile(22, "hawk.ckl"), 1);
    ASSERT_EQ(vehicle.loadPartFile(23, "hawk.fal"), 1);
    auto* systems = dynamic_cast<FakePart*>(vehicle.systems());
    ASSERT_NE(systems, nullptr);
    EXPECT_EQ(systems->checklistTag, "<list>");
    EXPECT_EQ(systems->failureTag, "<fals>");
}

TEST(Vehicle, DescriptionsBuildPartsAndSituationsRestoreThem) {
    ScopedPartMaker maker;
    CVehicle vehicle("plan");
    // a situation file creates nothing
    readFromText(vehicle, "<bgno>\n<engm>\n<bgno>\n<ngin>\n2\n<endo>\n<whem>\n<bgno>\n<endo>\n<endo>\n", "levl");
    // The text held an engine and a wheel block and the maker would have served both, so the null
    // pointers come from the "levl" kind of stream. Part blocks build new parts when the stream
    // kind is "sveh".
    EXPECT_EQ(vehicle.engineManager(), nullptr);
    EXPECT_EQ(vehicle.wheelManager(), nullptr);

    readFromText(vehicle, "<bgno>\n<engm>\n<bgno>\n<ngin>\n2\n<endo>\n<endo>\n", "sveh");
    CVehiclePart* engines = vehicle.engineManager();
    ASSERT_NE(engines, nullptr);
    // a situation file restores the existing part, and the test after reading still runs
    readFromText(vehicle, "<bgno>\n<engm>\n<bgno>\n<ngin>\n2\n<endo>\n<endo>\n", "levl");
    EXPECT_EQ(vehicle.engineManager(), engines);
    // The count shows that the part was read into and not replaced: one engine came from the
    // description, and the situation's <ngin> line added a second to the same object.
    EXPECT_EQ(vehicle.engineManager()->engineCount(), 2);
    // With the count back at 0 the empty engine block below adds nothing, isKept() answers false
    // and the vehicle lets go of the part. The engines pointer must not be used after that
    // reading.
    static_cast<FakePart*>(engines)->resetCount();
    readFromText(vehicle, "<bgno>\n<engm>\n<bgno>\n<endo>\n<endo>\n", "levl");
    EXPECT_EQ(vehicle.engineManager(), nullptr);
}

TEST(Vehicle, PartsWithoutAClassArePassedOver) {
    CVehicle vehicle("plan");
    // No part maker is installed here. The engine block has a block nested inside it, and <elec>
    // has a type line before its block. Both must be skipped to their true end, or the id "N5" and
    // the make "Zyl" after them would be lost.
    readFromText(vehicle,
                 "<bgno>\n<engm>\n<bgno>\n<ngin>\n<bgno>\n<endo>\n<endo>\n<acid>\nN5\n<elec>\nplan\n<bgno>\n<endo>\n"
                 "<make>\nZyl\n<endo>\n",
                 "sveh");
    EXPECT_EQ(vehicle.engineManager(), nullptr);
    EXPECT_EQ(vehicle.systems(), nullptr);
    EXPECT_STREQ(vehicle.getAircraftId().text(), "N5");
    EXPECT_STREQ(vehicle.getMake().text(), "Zyl");
}

TEST(Vehicle, ASecondLightManagerIsFatal) {
    ScopedFatalCatcher fatal;
    CVehicle vehicle("plan");
    // The light manager is built without a part maker in place. The id after its block proves that
    // reading went on at the right line once the nested light was done.
    readFromText(vehicle, "<bgno>\n<ltmn>\n<bgno>\n<lite>\nrlit\nNAVL\n<bgno>\n<endo>\n<endo>\n<acid>\nN1\n<endo>\n", "sveh");
    ASSERT_NE(vehicle.lightManager(), nullptr);
    EXPECT_STREQ(vehicle.getAircraftId().text(), "N1");
    // ScopedFatalCatcher turns the fatal error into a FatalError exception, which lets the test
    // read its message. FAIL() catches the case in which the second block is accepted quietly.
    try {
        readFromText(vehicle, "<bgno>\n<ltmn>\n<bgno>\n<endo>\n<endo>\n", "sveh");
        FAIL() << "no fatal error";
    } catch (const FatalError& e) {
        EXPECT_STREQ(e.what(), "Already have vehicle light manager for this plane");
    }
}

TEST(Vehicle, ReadsItsOwnTags) {
    CVehicle vehicle("plan");
    // The tags take different numbers of lines: <sfxd> is followed by a code and a file name,
    // <uwgt> and <uful> by a file name, x and y, while <engE> and <gerU> stand alone as switches.
    // A handler that took one line too many or too few would spoil the tags after it.
    readFromText(vehicle,
                 "<bgno>\n<REPR>\n3\n<maxM>\n71.5\n<mini>\nmini.pnl\n<path>\nfly.pth\n<sfxd>\npsen\nhawk.sfx\n"
                 "<uwgt>\nseat.pbm\n10\n20\n<uful>\ntank.pbm\n30\n40\n<engE>\n<gerU>\n<endo>\n",
                 "sveh");
    EXPECT_EQ(vehicle.repairCount(), 3);
    // The file gives a mass and the vehicle answers with a weight: 71.5 times the gravity of
    // 32.174 is about 2300.44.
    EXPECT_EQ(vehicle.maximumWeight(), 71.5 * 32.174);
    StringSB mini;
    EXPECT_TRUE(vehicle.getMiniPanelFile(mini));
    EXPECT_STREQ(mini.text(), "mini.pnl");
    EXPECT_STREQ(vehicle.pathFile().text(), "fly.pth");
    EXPECT_STREQ(vehicle.soundSetCode(), "psen");
    EXPECT_STREQ(vehicle.soundSetFile().text(), "hawk.sfx");
    ASSERT_EQ(vehicle.weightImages().count(), 1u);
    // Positions in these lists start at 1, so the single entry is at(1).
    EXPECT_STREQ(vehicle.weightImages().at(1)->file.text(), "seat.pbm");
    EXPECT_EQ(vehicle.weightImages().at(1)->y, 20);
    ASSERT_EQ(vehicle.fuelImages().count(), 1u);
    EXPECT_EQ(vehicle.fuelImages().at(1)->x, 30);
    EXPECT_TRUE(vehicle.enginesRunningStart());
    EXPECT_TRUE(vehicle.gearUpStart());
}

TEST(Vehicle, Flags) {
    CVehicle vehicle("plan");
    EXPECT_TRUE(vehicle.testFlags(0));
    // Traced from 0: toggling 0x3 gives 0x3 and answers true. Toggling 0x6 flips 0x2 off and 0x4
    // on, which leaves 0x5, and answers false. Clearing 0x3 then does nothing, since a clear takes
    // effect only when the whole mask is set, and clearing 0x5 brings the flags back to 0.
    EXPECT_TRUE(vehicle.toggleFlags(0x3));
    EXPECT_FALSE(vehicle.toggleFlags(0x6));  // bit 2 was set
    EXPECT_TRUE(vehicle.testFlags(0x5));
    vehicle.clearFlags(0x3);  // bit 2 is clear: nothing
    EXPECT_TRUE(vehicle.testFlags(0x5));
    vehicle.clearFlags(0x5);
    EXPECT_FALSE(vehicle.testFlags(0x1));
}

TEST(Vehicle, WritingWithoutADescriptionOrStaticFileIsFatal) {
    ScopedFatalCatcher fatal;
    CVehicle vehicle("plan");
    try {
        // A situation stores a reference to the description, so writing as "levl" cannot go on
        // while the vehicle has none.
        bodyText(vehicle, "levl");
        FAIL() << "no fatal error";
    } catch (const FatalError& e) {
        EXPECT_STREQ(e.what(), "An NFO or SVH file must exist");
    }
    CVehicleInfo info;
    info.setPartFileName("hawk.nfo", 1);
    vehicle.setVehicleInfo(&info);
    const std::string body = bodyText(vehicle, "levl");
    // A search with rfind from position 0 can match only at the very start, so a result of 0 means
    // the text begins this way. With the description named first, a reader meets it before the
    // saved values that follow.
    EXPECT_EQ(body.rfind("<_NFO>\nhawk.nfo\n", 0), 0u) << body;
    // Written as a description itself, the vehicle does not name one.
    EXPECT_EQ(bodyText(vehicle, "sveh").find("_NFO"), std::string::npos);
}

TEST(Vehicle, SavedPartsReadBackIntoTheSameParts) {
    ScopedPartMaker maker;
    CVehicle vehicle("plan");
    readFromText(vehicle, "<bgno>\n<engm>\n<bgno>\n<ngin>\n2\n<endo>\n<elec>\nplan\n<bgno>\n<endo>\n<endo>\n", "sveh");
    CVehicleInfo info;
    // An entry without file names is enough to let the "levl" writing below run without the fatal
    // error.
    vehicle.setVehicleInfo(&info);
    const std::string saved = bodyText(vehicle, "levl");
    // The type line has to stand between the tag and the block, because reading <elec> expects it
    // there.
    EXPECT_NE(saved.find("<elec>\nplan\n<bgno>"), std::string::npos) << saved;
    CVehicle copy("plan");
    copy = vehicle;
    EXPECT_EQ(copy.engineManager(), nullptr);  // the fake part makes no copies
}

// Traffic (the AI pilot's flag set) keeps the id its situation gave it through a save; the
// user's vehicle writes none, its tail number comes from its history.
TEST(Vehicle, ASavedTrafficVehicleKeepsItsAircraftId) {
    struct Case {
        const char* body;
        bool written;
    };
    // An id is written when the <aion> flag and an id are both there. The second case has the id
    // without the flag, the third the flag without an id, and neither writes an <acid> line.
    for (const Case& c : {Case{"<aion>\n<acid>\nZYL2\n", true}, Case{"<acid>\nZYL2\n", false}, Case{"<aion>\n", false}}) {
        CVehicle vehicle("plan");
        readFromText(vehicle, std::string("<bgno>\n") + c.body + "<endo>\n", "levl");
        CVehicleInfo info;
        vehicle.setVehicleInfo(&info);
        const std::string saved = bodyText(vehicle, "levl");
        EXPECT_EQ(saved.find("<acid>") != std::string::npos, c.written) << c.body << saved;
        if (!c.written) continue;
        CVehicle again("plan");
        // The saved text is only the body, so it needs the opening and closing tags around it
        // before it can be read as a block.
        readFromText(again, "<bgno>\n" + saved + "<endo>\n", "levl");
        EXPECT_STREQ(again.getAircraftId().text(), "ZYL2");
    }
}

TEST(Vehicle, AssignedToItselfStaysTheSame) {
    ScopedPartMaker maker;
    CVehicle vehicle("plan");
    readFromText(vehicle, "<bgno>\n<engm>\n<bgno>\n<ngin>\n2\n<endo>\n<acid>\nN7\n<endo>\n", "sveh");
    CVehiclePart* engines = vehicle.engineManager();
    CVehicle& same = vehicle;
    // FakePart makes no copies, so an assignment that really ran would leave no engine manager.
    // The unchanged pointer shows that assigning a vehicle to itself leaves its parts alone.
    vehicle = same;
    EXPECT_EQ(vehicle.engineManager(), engines);
    EXPECT_STREQ(vehicle.getAircraftId().text(), "N7");
}

TEST(VehicleStep, HeldAtTheAltitudeLimitWithOneEvent) {
    ScopedFlightEvents events;
    PhysicsVehicle vehicle(99400.0);
    vehicle.climb(2000.0);
    for (int i = 0; i < 5; ++i) {
        vehicle.frame(0.1);
        // At 2000 feet a second a frame of 0.1 s climbs about 200 feet, so the limit is not asked
        // for after the first frame. From the second on the altitude must sit exactly on it. The
        // vehicle meets the limit again in later frames, yet the event is counted once.
        if (i > 0) {
            EXPECT_EQ(vehicle.position().altitude, CVehicle::kMaxAltitude) << i;
        }
    }
    EXPECT_EQ(events.count("mAlt"), 1);
    EXPECT_EQ(events.kept().size(), 1u);
}

// Names the same airport for whatever position it is given, so the log checks do not depend on
// where the vehicle is.
bool findTestField(const SPosition&, StringSB& name) {
    name = "Zyl Field";
    return true;
}

// Take-offs and landings are log-only records without text, the airport in their 'Anam' item;
// they are written at once and keep nothing, so every take-off and landing is logged.
TEST(VehicleStep, TakeOffsAndLandingsAreLoggedWithTheAirportAfterTheFirstFrame) {
    ScopedFlightEvents events;
    struct TestField : ScopedVehicleWorld {
        TestField() : ScopedVehicleWorld(nullptr, nullptr) {}
        bool nearestAirportName(const SPosition& position, StringSB& name) override {
            return findTestField(position, name);
        }
    };
    // Held in an optional so that the test world can be taken away before the checks, while the
    // event log stays.
    std::optional<TestField> field(std::in_place);
    // The first update just takes note of whether the vehicle is on the ground or in the air.
    // Neither starting state, 0 or 5000 feet, may be logged as a landing or a take-off.
    for (double altitude : {0.0, 5000.0}) {
        CVehicle vehicle("plan");
        vehicle.setPosition(makePosition(180000.0, 360000.0, altitude));
        vehicle.updateFlightProgress();
        EXPECT_TRUE(events.logBook.events.empty()) << altitude;
    }
    CVehicle vehicle("plan");
    // The 5000 is the silent first frame. After it 20 feet counts as landed and 500 as airborne,
    // so the remaining four heights give landing, take-off, landing, take-off: two of each.
    for (double altitude : {5000.0, 20.0, 500.0, 20.0, 500.0}) {
        vehicle.setPosition(makePosition(180000.0, 360000.0, altitude));
        vehicle.updateFlightProgress();
    }
    field.reset();
    EXPECT_EQ(events.logBook.count("Llnd"), 2);
    EXPECT_EQ(events.logBook.count("Ltof"), 2);
    EXPECT_TRUE(events.kept().empty());
    for (const SLoggedEvent& e : events.logBook.events) {
        EXPECT_EQ(e.text, "");
        EXPECT_EQ(e.flags, 1);
        const auto airport = std::find_if(e.infos.begin(), e.infos.end(),
                                          [](const auto& info) { return info.first == makeTag("Anam"); });
        ASSERT_NE(airport, e.infos.end());
        EXPECT_EQ(airport->second, "Zyl Field");
    }
}

TEST(VehicleStep, TurnRadiusWithoutWheelsOrStruts) {
    PhysicsVehicle vehicle(0.0);
    vehicle.setForwardSpeed(60.0);
    // The forward speed of 60 makes no difference here: with neither wheels nor struts to work
    // from, the answer stays at the 30 of a fresh vehicle.
    EXPECT_EQ(vehicle.minimumTurnRadius(), 30.0);
}

TEST(VehicleStep, RepairOnFlatGround) {
    PhysicsVehicle frozen(0.0);
    frozen.freeze();
    ASSERT_TRUE(frozen.isFrozen());
    // Freezing alone makes the vehicle count as damaged, and that is what lets repair() raise the
    // repair count. On level ground it is mended where it stands, at altitude 0.
    EXPECT_TRUE(frozen.isDamaged());
    frozen.repair();
    EXPECT_FALSE(frozen.isFrozen());
    EXPECT_EQ(frozen.repairCount(), 1);
    EXPECT_EQ(frozen.position().altitude, 0.0);

    struct Case {
        double altitude, lifted;
    };
    // An undamaged flying vehicle is lifted by 2000 feet, up to a ceiling of 10000: 500 becomes
    // 2500, while 9000 would become 11000 and stops at 10000. Its repair count stays 0, and it
    // leaves with a least airspeed.
    for (const Case& c : {Case{500.0, 2500.0}, Case{9000.0, 10000.0}}) {
        PhysicsVehicle flying(c.altitude);
        flying.repair();
        EXPECT_EQ(flying.repairCount(), 0);
        EXPECT_EQ(flying.position().altitude, c.lifted);
        EXPECT_GE(flying.airspeed(), 84.45);
    }

    // on a slope a crashed vehicle is lifted
    PhysicsVehicle sloped(0.0);
    // This normal has a length of about 1 and leans 30 degrees from the vertical. On such a slope
    // the vehicle is not mended in place but raised by the same 2000 feet, and the repair still
    // counts because it was frozen.
    sloped.setGroundForTest(0.0, SVector(0.5, 0.866, 0.0), 1);
    sloped.freeze();
    sloped.repair();
    EXPECT_EQ(sloped.repairCount(), 1);
    EXPECT_EQ(sloped.position().altitude, 2000.0);
}

// A fuel system whose fuel sits to the side and ahead of the centre of gravity.
class SideFuel : public CVehiclePart {
public:
    explicit SideFuel(double side) : side_(side) {}
    // The vehicle divides the summed moment by the total mass. With its own 45 and the 5 here that
    // is 50, so a moment of side times 50 comes out again as an offset of exactly side, and 0.2
    // times 50 as 0.2 ahead.
    bool massReport(double& mass, SVector& moment, SVector& inertia) override {
        mass = 5.0;
        moment = SVector(side_ * 50.0, 0.0, 0.2 * 50.0);  // over the total mass of 50 slugs
        inertia = SVector();
        return true;
    }

private:
    double side_;
};

// Read by makeSideFuel at the moment the part is created, so it must be set before the vehicle
// reads its <fSys> block.
double sideOffset = 0.0;
CVehiclePart* makeSideFuel(std::uint32_t tag, CVehicle&) {
    return tag == makeTag("fSys") ? new SideFuel(sideOffset) : nullptr;
}

TEST(VehicleStep, FuelMovesTheCentreOfGravityAndASmallSidewaysShiftIsZero) {
    std::optional<ScopedVehiclePartMaker> parts(std::in_place, makeSideFuel);
    // The values lie on both sides of the limit: 0.05 and -0.0999 are smaller than 0.1 and become
    // 0, while 0.1 itself is kept, as is -0.3 with its sign.
    for (double side : {0.05, -0.0999, 0.1, -0.3}) {
        sideOffset = side;
        PhysicsVehicle vehicle(0.0);
        readFromText(vehicle, "<bgno>\n<fSys>\n<bgno>\n<endo>\n<endo>\n", "sveh");
        vehicle.massPass();
        EXPECT_EQ(vehicle.totalMass(), 50.0);
        EXPECT_DOUBLE_EQ(vehicle.totalWeight(), 50.0 * 32.174);
        EXPECT_EQ(vehicle.cgOffset().x, std::fabs(side) < 0.1 ? 0.0 : side) << side;
        EXPECT_DOUBLE_EQ(vehicle.cgOffset().z, 0.2);
    }
    parts.reset();
}

// Wheels that count the parking brake key's toggles.
class BrakedWheels : public CVehiclePart {
public:
    void toggleParkingBrake() override { ++toggles; }
    // Counts the calls and keeps no on or off state, so two presses read as 2 and not as a brake
    // that is back where it began.
    int toggles = 0;
};

CVehiclePart* makeBrakedWheels(std::uint32_t tag, CVehicle&) {
    // A null answer makes the vehicle pass over the block, so a vehicle read with this maker gets
    // wheels and no other made part.
    return tag == makeTag("whem") ? new BrakedWheels : nullptr;
}

TEST(Vehicle, TheBrakeKeyTogglesTheWheelsParkingBrake) {
    ScopedKeyManager keys(true);
    ScopedControlState controls;
    CControlEventManager events;
    std::optional<ScopedVehiclePartMaker> parts(std::in_place, makeBrakedWheels);
    {
        // The vehicle lives in an inner block so that it ends, with its part, before the maker is
        // taken away and before the key and control objects above it go.
        CVehicle vehicle("plan");
        readFromText(vehicle, "<bgno>\n<whem>\n<bgno>\n<endo>\n<endo>\n", "sveh");
        auto* wheels = dynamic_cast<BrakedWheels*>(vehicle.wheelManager());
        ASSERT_NE(wheels, nullptr);
        // Preparing comes before the control manager is used and before a key is sent. Both steps
        // are needed for the vehicle to get key presses.
        vehicle.Prepare();
        vehicle.controlManager()->setActive(&vehicle);  // as the user's vehicle
        const CZylKey* key = keyManager->findKey(makeTag("abrk"));
        ASSERT_NE(key, nullptr);
        EXPECT_EQ(events.dispatchKey(key->code(), 0), 1);
        EXPECT_EQ(events.dispatchKey(key->code(), 0), 1);
        EXPECT_EQ(wheels->toggles, 2);
        // Releasing removes the binding: the same key code now gives 0, nobody took it, and the
        // count stays at 2.
        vehicle.releaseKeys();
        EXPECT_EQ(events.dispatchKey(key->code(), 0), 0);
        EXPECT_EQ(wheels->toggles, 2);
    }
    parts.reset();
}

// Moved without integration (every vehicle but the user's), the wheels count no contacts: the
// vehicle is on the ground it stands on and off it once above; integrated, the wheels answer.
TEST(Vehicle, AnAnimatedVehicleWithWheelsStandsOnTheGround) {
    class Animated : public CVehicle {
    public:
        Animated() : CVehicle("plan") {}
        // Opens up the ground contact value that the vehicle otherwise sets for itself, so the
        // test can claim contact at a height where there is none.
        void touch(std::int32_t contact) { groundContact_ = contact; }
    };
    std::optional<ScopedVehiclePartMaker> parts(std::in_place, makeBrakedWheels);
    {
        Animated vehicle;
        readFromText(vehicle, "<bgno>\n<whem>\n<bgno>\n<endo>\n<endo>\n", "sveh");
        ASSERT_NE(vehicle.wheelManager(), nullptr);
        vehicle.setAnimatedMode();
        vehicle.setGroundForTest(1480.0, SVector(0.0, 1.0, 0.0), 1);
        struct Case {
            double altitude;
            bool onGround;
        };
        // The ground is at 1480. Standing on it or 0.005 feet above still counts as on the ground,
        // a whole foot above does not. The contact is set to 1 before each question, so the answer
        // turns on height.
        for (const Case& c : {Case{1480.0, true}, Case{1480.005, true}, Case{1481.0, false}, Case{1500.0, false}}) {
            vehicle.setPosition(makePosition(180000.0, 360000.0, c.altitude));
            vehicle.touch(1);
            EXPECT_EQ(vehicle.isOnGround(), c.onGround) << c.altitude;
        }
        vehicle.setPhysicsMode();
        vehicle.setPosition(makePosition(180000.0, 360000.0, 1480.0));
        EXPECT_FALSE(vehicle.isOnGround()) << "integrated, wheels without contacts are off the ground";
    }
    parts.reset();
}

// A situation whose catalogue holds the sample description of the test.
class VehicleSituationTest : public ::testing::Test {
protected:
    // Members are built in this order and taken down in reverse. The temporary folder comes first
    // and so outlasts the key and joystick managers.
    ScopedTempCurrentFolder folder_;
    ScopedKeyManager keys_;
    ScopedJoystickManager joysticks_;
    void SetUp() override {
        // The description names itself, and the two files it lists name it again, the second in
        // capitals. Loading must notice that it is already under way, or these references would
        // send it round in a circle.
        writeVehicleFile("world/hawk.nfo",
                  "<bgno>\n<sign>\nplan\n<_NFO>\nhawk.nfo\n<_LOD>\nhawk.lod\n<_PIT>\nhawk.pit\n<endo>\n");
        // both name the description again
        writeVehicleFile("world/hawk.lod", "<acid>\nN1\n<_NFO>\nhawk.nfo\n<endo>\n");
        writeVehicleFile("world/hawk.pit", "<acid>\nN2\n<_NFO>\nHAWK.NFO\n<endo>\n");
        writeVehicleFile("world/sub/other.nfo", "<bgno>\n<sign>\nheli\n<_NFO>\nother.nfo\n<endo>\n");
        // The files must be on disk before this call, because starting the situation is what scans
        // the folder for descriptions.
        startSituation();
        ASSERT_NE(situation, nullptr);
    }
    // Runs before the members are destroyed, so the situation is stopped while its folder, keys
    // and joysticks still exist.
    void TearDown() override { stopSituation(); }
};

TEST_F(VehicleSituationTest, ScansTheDescriptionsOnce) {
    ASSERT_NE(situation->vehicleInfos, nullptr);
    // every level below "world"
    ASSERT_EQ(situation->vehicleInfos->count(), 2u);
    EXPECT_STREQ(situation->vehicleInfos->at(1)->signatureText(), "plan");
    EXPECT_STREQ(situation->vehicleInfos->at(2)->signatureText(), "heli");
    const std::uint32_t count = situation->vehicleInfos->count();
    // Adding a description that the scan has already found changes nothing, even though its path
    // is written with a backslash.
    situation->addVehicleInfo("world\\hawk.nfo");
    EXPECT_EQ(situation->vehicleInfos->count(), count);
    situation->clearVehicleInfos();
    EXPECT_EQ(situation->vehicleInfos->count(), 0u);
}

TEST_F(VehicleSituationTest, PartFilesNamingTheDescriptionLoadItOnce) {
    CountingVehicle vehicle;
    readFromText(vehicle, "<bgno>\n<_NFO>\nworld\\hawk.nfo\n<endo>\n", "levl");
    ASSERT_NE(vehicle.vehicleInfo(), nullptr);
    // The name was given with its folder, "world\hawk.nfo", and still leads to the entry made by
    // the scan, not to a second one.
    EXPECT_EQ(vehicle.vehicleInfo(), situation->vehicleInfos->at(1));
    // One id from hawk.lod and one from hawk.pit make 2. A second round through the description
    // would read both again and raise the count. The id that stays is "N2", because hawk.pit is
    // read last.
    EXPECT_EQ(vehicle.ids, 2);
    EXPECT_STREQ(vehicle.getAircraftId().text(), "N2");
}

TEST_F(VehicleSituationTest, ASituationLevelDescriptionLinksItsVehicleToTheCatalogue) {
    // The situation creates the vehicle itself from the signature "plan" in the description, so a
    // class for that signature has to be registered before the reading below.
    gZylInstance->registerClass(
        category::wobj, makeTag("plan"), +[]() -> CStreamableObject* { return new CVehicle("plan"); });
    // Written after the situation has started, so the scan in SetUp did not see it. The catalogue
    // can gain it only through the <_NFO> line of the situation text.
    writeVehicleFile("world/late.nfo", "<bgno>\n<sign>\nplan\n<_NFO>\nlate.nfo\n<_SVH>\nlate.svh\n<endo>\n");
    writeVehicleFile("world/late.svh", "<bgno>\n<acid>\nN77\n<endo>\n");
    const std::uint32_t listed = situation->vehicleInfos->count();
    std::string text = "<bgno>\n<_NFO>\nlate.nfo\n<_NFO>\n..\\outside.nfo\n<endo>\n";
    CMemoryStream in(text.data(), static_cast<std::uint32_t>(text.size()), "levl", 0, CStream::kTextMode);
    situation->readFrom(in, 1);
    // The text names two descriptions. The first adds an entry, the second points outside the
    // "world" folder and adds none.
    ASSERT_EQ(situation->vehicleInfos->count(), listed + 1);
    CVehicleInfo* entry = situation->vehicleInfos->last();
    CVehicle* vehicle = dynamic_cast<CVehicle*>(situation->lastObject());
    ASSERT_NE(vehicle, nullptr);
    EXPECT_EQ(vehicle->vehicleInfo(), entry);
    // The catalogue entry has a vehicle of its own. The one in the situation is a separate object
    // that is linked to the entry and carries the id from late.svh.
    EXPECT_NE(vehicle, entry->mainVehicle());
    EXPECT_STREQ(vehicle->getAircraftId().text(), "N77");
    // what a save of the flight writes of it
    EXPECT_EQ(bodyText(*vehicle, "levl").rfind("<_NFO>\nlate.nfo\n", 0), 0u);
}

int variationAsked = 0;
class CAskedVariation : public CNavigationWorld {
public:
    // Counts how often the model is asked, and answers 7 degrees for every position so that the
    // conversions can be worked out by hand.
    double magneticVariation(const SPosition&) override {
        ++variationAsked;
        return 7.0;
    }
};

TEST_F(VehicleSituationTest, MagneticVariationAtFirstThenEveryMinute) {
    CAskedVariation model;
    const ScopedSeam<CNavigationWorld> seam(setNavigationWorld, &model);
    variationAsked = 0;
    PhysicsVehicle vehicle(3000.0);
    // A quarter of a second is exact in binary, so 240 frames add up to 60 seconds without
    // rounding and the change falls on a known frame.
    situation->frameSeconds = 0.25f;
    vehicle.simulate();
    EXPECT_EQ(variationAsked, 1);
    EXPECT_EQ(vehicle.getMagneticVariation(), 7.0);
    // True is magnetic plus variation, brought back into one turn: 355 + 7 = 362 becomes 2. The
    // other way 3 - 7 = -4 becomes 356.
    EXPECT_EQ(vehicle.magneticToTrue(355.0), 2.0);
    EXPECT_EQ(vehicle.trueToMagnetic(3.0), 356.0);
    for (int i = 0; i < 240; ++i) vehicle.simulate();  // 60 s: the countdown reaches 0
    EXPECT_EQ(variationAsked, 1);
    // The frame that brings the countdown to 0 does not ask yet. The next one finds it run out and
    // asks.
    vehicle.simulate();
    EXPECT_EQ(variationAsked, 2);
}

TEST_F(VehicleSituationTest, UserVehicleAnswers) {
    EXPECT_EQ(userVehicle(), nullptr);
    auto* vehicle = new CVehicle("plan");
    vehicle->setGestalt(gestalt::user);
    situation->addObject(vehicle);
    vehicle->makeCurrent(1, 1);
    EXPECT_EQ(userVehicle(), vehicle);
}

// A cockpit manager that takes the cockpit camera's calls.
class CockpitPart : public CVehiclePart, public CCockpitView {
public:
    void activate(bool) override {}
    void showPanel(std::uint32_t, int) override {}
    void home() override {}
    void setScrollOffsets(std::int32_t, std::int32_t) override {}
    void getScrollOffsets(std::int32_t& x, std::int32_t& y) const override { x = y = 0; }
    float lateralViewFactor() const override { return 0.0f; }
    void scroll(std::int32_t, std::int32_t) override {}
};

TEST(Vehicle, PreparingHandsTheCockpitManagerToTheCockpitCameras) {
    ScopedModelRegistry registry;
    registry.add(category::came, makeTag("cock"), &newObject<CCockpitCam>);
    std::optional<ScopedVehiclePartMaker> parts(std::in_place, [](std::uint32_t tag, CVehicle&) -> CVehiclePart* {
        return tag == makeTag("ckmg") ? new CockpitPart : nullptr;
    });
    CVehicle vehicle("plan");
    readFromText(vehicle,
                 "<bgno>\n<cmgr>\n<bgno>\n<came>\ncock\n<bgno>\n<endo>\n<endo>\n<ckmg>\n<bgno>\n<endo>\n<endo>\n",
                 "sveh");
    // The parts were made while the text was read, so the maker can go before Prepare().
    parts.reset();
    auto* camera = dynamic_cast<CCockpitCam*>(vehicle.findCamera(makeTag("cock"), 0));
    ASSERT_NE(camera, nullptr);
    // In the text the camera comes before the cockpit manager, so there was nothing to hand it
    // while it was being read. The link is made in Prepare(), when both exist.
    EXPECT_EQ(camera->cockpitManager(), nullptr);
    vehicle.Prepare();
    EXPECT_NE(camera->cockpitManager(), nullptr);
}

// A cockpit manager that writes down what the vehicle hands it; it takes the held buttons only
// when told to.
class RecordingCockpit : public CVehiclePart, public CVehicleCockpit {
public:
    void drawCockpit(int pass) override { events.push_back("draw " + std::to_string(pass)); }
    void update() override { events.push_back("update"); }
    int mouseDown(std::int32_t x, std::int32_t y, std::int32_t b, CEventHandler*&) override { return note("down", x, y, b); }
    // The call is noted whether or not it is taken, so a refused held button still shows up in the
    // list.
    int mouseHeld(std::int32_t x, std::int32_t y, std::int32_t b) override {
        note("held", x, y, b);
        return takesHeld ? 1 : 0;
    }
    int mouseMove(std::int32_t x, std::int32_t y) override { return note("move", x, y, 0); }
    int mouseUp(std::int32_t x, std::int32_t y, std::int32_t b) override { return note("up", x, y, b); }
    int keyDown(std::uint32_t code) override { return note("key", static_cast<std::int32_t>(code), 0, 0); }
    int keyUp(std::uint32_t code) override { return note("key up", static_cast<std::int32_t>(code), 0, 0); }
    // Splits the screen at x = 100: the tests ask at 50, over the panel, and at 150, beside it.
    int isOverPanel(int x, int) const override { return x < 100; }
    bool showsCockpit() const override { return shown; }
    void showCockpit(bool on) override { shown = on; }
    bool hasCockpit() const override { return cockpits != 0; }
    // Writes one fixed form, the name, then "x,y", then the button, as in "down 1,2 1". Keys put
    // their code in place of x. The 1 it returns tells the vehicle that the input was taken.
    int note(const char* what, std::int32_t x, std::int32_t y, std::int32_t b) {
        events.push_back(std::string(what) + " " + std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(b));
        return 1;
    }
    std::vector<std::string> events;
    bool takesHeld = true;
    bool shown = false;
    int cockpits = 1;
};

TEST(Vehicle, TheCockpitDrawsStepsAndTakesThePointerOnlyInTheUserVehiclesCockpitView) {
    ScopedModelRegistry registry;
    registry.add(category::came, makeTag("cock"), &newObject<CCockpitCam>);
    registry.add(category::came, makeTag("spot"), &newObject<CSpotCam>);
    // The maker lambda captures nothing, so it can hand the new part to the test only through a
    // static. A static outlives one run of the test, which is why it is cleared before use.
    static RecordingCockpit* cockpit;
    cockpit = nullptr;
    ScopedVehiclePartMaker maker([](std::uint32_t tag, CVehicle&) -> CVehiclePart* {
        return tag == makeTag("ckmg") ? (cockpit = new RecordingCockpit) : nullptr;
    });
    CVehicle vehicle("plan");
    readFromText(vehicle, kCockpitAndSpotVehicle, "sveh");
    ASSERT_NE(cockpit, nullptr);
    // Makes each cockpit call once in a fixed order and gives back whether the cockpit was drawn,
    // so the three cases below can be compared with a single list.
    auto all = [&vehicle] {
        vehicle.selectModelManager();
        const int drawn = vehicle.drawCockpit();
        // This call is the first press and reaches the cockpit as "down". The pointerDown() after
        // it stands for the button still being held and arrives as "held".
        vehicle.pointerDownFrom(1, 2, 1, nullptr);
        vehicle.pointerDown(3, 4, 1);
        vehicle.pointerOver(5, 6);
        vehicle.pointerUp(7, 8, 1);
        // The key calls hand back the manager whether it took the key or not.
        EXPECT_EQ(vehicle.cockpitKey(65), vehicle.cockpitManager());
        EXPECT_EQ(vehicle.cockpitKeyUp(65), vehicle.cockpitManager());
        EXPECT_EQ(vehicle.cockpitPanelAt(50, 0), drawn != 0);
        EXPECT_FALSE(vehicle.cockpitPanelAt(150, 0));
        return drawn;
    };
    const std::vector<std::string> everything = {"update",     "draw 1",   "down 1,2 1",   "held 3,4 1",
                                                 "move 5,6 0", "up 7,8 1", "key 65,0 0",   "key up 65,0 0"};
    const struct Case {
        bool user;
        const char* camera;
        bool reaches;
    } cases[] = {{false, "cock", false}, {true, "spot", false}, {true, "cock", true}};
    // Being the user's vehicle is not enough, and neither is the cockpit camera: the calls get
    // through only when both hold, as in the last case. The list is cleared each time so that a
    // comparison sees its own calls.
    for (const Case& c : cases) {
        vehicle.getCameraManager()->selectCameraByTag(makeTag(c.camera));
        gCurrentObject = c.user ? &vehicle : nullptr;
        cockpit->events.clear();
        EXPECT_EQ(all(), c.reaches ? 1 : 0);
        EXPECT_EQ(cockpit->events, c.reaches ? everything : std::vector<std::string>{}) << c.user << " " << c.camera;
    }
    // Held buttons the cockpit does not take are not pressed again.
    cockpit->takesHeld = false;
    cockpit->events.clear();
    // Relies on the last case having left the user's vehicle in its cockpit view. The 0 goes back
    // to the caller, and the list shows a single "held" with no "down" after it.
    EXPECT_EQ(vehicle.pointerDown(3, 4, 1), 0);
    EXPECT_EQ(cockpit->events, std::vector<std::string>{"held 3,4 1"});
    // The global must not go on pointing at a local vehicle that ends with the test.
    gCurrentObject = nullptr;

    CVehicle bare("plan");
    EXPECT_EQ(bare.cockpitKey(65), nullptr);
    EXPECT_EQ(bare.cockpitKeyUp(65), nullptr);
}

TEST(Vehicle, ServingACockpitOrPanelToggleSelectsPanelEightThroughTheUserVehicle) {
    static RecordingCockpit* cockpit;
    cockpit = nullptr;
    ScopedVehiclePartMaker maker([](std::uint32_t tag, CVehicle&) -> CVehiclePart* {
        return tag == makeTag("ckmg") ? (cockpit = new RecordingCockpit) : nullptr;
    });
    CVehicle vehicle("plan");
    readFromText(vehicle, "<bgno>\n<ckmg>\n<bgno>\n<endo>\n<endo>\n", "sveh");
    ASSERT_NE(cockpit, nullptr);
    ScopedAttentionObjects attention;
    gCurrentObject = &vehicle;
    currentPanelNumber = 0;

    // The request is only noted here and is served by selectModelManager(), which also clears it.
    vehicle.requestPanelToggle();
    vehicle.selectModelManager();
    // Panel numbers are one above the index: index 8 gives 9 here, and index 3 gives 4 further
    // down.
    EXPECT_EQ(currentPanelNumber, 9);
    EXPECT_EQ(vehicle.panelToggleRequested(), 0);

    // Without a cockpit in the manager the panel number stays.
    currentPanelNumber = 0;
    cockpit->cockpits = 0;
    vehicle.setCockpitPanelIndex(3);
    EXPECT_EQ(currentPanelNumber, 0);
    cockpit->cockpits = 1;
    vehicle.setCockpitPanelIndex(3);
    EXPECT_EQ(currentPanelNumber, 4);
    currentPanelNumber = 0;
}

}  // namespace

namespace {

struct RecordedSoundSet : CVehicleSoundSet {
    // Shared by all sets and not tied to one object, so "deleted" can still be read after the set
    // is gone, and the order of events between two vehicles can be compared. A test that checks
    // the list has to clear it first.
    static inline std::vector<std::string> events;
    void update() override { events.push_back("update"); }
    void activate() override { events.push_back("activate"); }
    void silence() override { events.push_back("silence"); }
    void resume() override { events.push_back("resume"); }
    void bind(bool interior) override { events.push_back(interior ? "bind inside" : "bind outside"); }
    void viewChanged(bool interior) override { events.push_back(interior ? "view inside" : "view outside"); }
    void unbind() override { events.push_back("unbind"); }
    void listFiles(StringList&) override {}
    void playVehicleEffect(std::uint32_t tag) override { events.push_back("effect " + std::to_string(tag)); }
    void stopEffect(std::uint32_t) override {}
    ~RecordedSoundSet() override { events.push_back("deleted"); }
};

using ScopedSoundSetMaker = ScopedVehicleSoundSetMaker;

}  // namespace

namespace {

// A vehicle naming a sound set makes it once read, runs it with the frame's sound pass,
// silences and resumes it with its sounds, and deletes it with itself.
TEST(Vehicle, MakesItsSoundSetOnceReadAndDrivesIt) {
    RecordedSoundSet::events.clear();
    static std::string madeWith;
    ScopedSoundSetMaker scoped([](CVehicle&, std::uint32_t code, const char* file) -> CVehicleSoundSet* {
        char text[5];
        tagToString(code, text);
        madeWith = std::string(text) + " " + file;
        return new RecordedSoundSet;
    });
    {
        // Reading a vehicle without an <sfxd> line makes no set. It also leaves no trace in the
        // shared list, which the comparison at the end would show.
        CVehicle silent("plan");
        readFromText(silent, "<bgno>\n<maxM>\n71.5\n<endo>\n", "sveh");
        EXPECT_EQ(silent.soundSet(), nullptr);
    }
    {
        CVehicle vehicle("plan");
        readFromText(vehicle, "<bgno>\n<sfxd>\npsen\nhawk.sfx\n<endo>\n", "sveh");
        ASSERT_NE(vehicle.soundSet(), nullptr);
        EXPECT_EQ(madeWith, "psen hawk.sfx");
        vehicle.updateSounds();
        vehicle.stopSounds();
        vehicle.resumeSounds();
        vehicle.playVehicleEffect(makeTag("geru"));
    }
    // Compared after the vehicle's block has ended, so that "deleted" is in the list. There is no
    // "bind" because this vehicle was never prepared.
    EXPECT_EQ(RecordedSoundSet::events,
              (std::vector<std::string>{"update", "silence", "resume", "effect " + std::to_string(makeTag("geru")),
                                        "deleted"}));
}

// Asked for 'SFX_', a vehicle answers with its sound set, none when it has none.
TEST(Vehicle, AnswersTheSoundSetRequestWithItsSet) {
    ScopedSoundSetMaker scoped(
        [](CVehicle&, std::uint32_t, const char*) -> CVehicleSoundSet* { return new RecordedSoundSet; });
    CVehicle with("plan"), without("plan");
    readFromText(with, "<bgno>\n<sfxd>\npsen\nhawk.sfx\n<endo>\n", "sveh");
    for (CVehicle* vehicle : {&with, &without}) {
        EventMessage request;
        int sentinel = 0;
        // The value starts out pointing at a local variable. For the vehicle without a set the
        // right answer is null, and only a start value other than null can tell that answer from a
        // request left untouched.
        request.setVoidValue(&sentinel);
        request.setAddressPart(kAddressDataTag, static_cast<std::int32_t>(makeTag("SFX_")));
        request.group = makeTag("elec");
        EXPECT_EQ(vehicle->receiveMessage(makeTag("refr"), makeTag("elec"), request), 1);
        void* answer = &sentinel;
        ASSERT_TRUE(request.getVoidPointer(answer));
        EXPECT_EQ(answer, static_cast<void*>(vehicle->soundSet()));
        EXPECT_EQ(request.responder, static_cast<CEventHandler*>(vehicle));
    }
    // The loop compares the answer with soundSet(), which would also hold if both vehicles had
    // none. This line makes sure one of them really has a set.
    EXPECT_NE(with.soundSet(), nullptr);
}

// The set hears the vehicle's life: it binds once the vehicle is prepared (and a copy once its
// systems are copied), learns each camera the vehicle is seen through, is activated when the
// vehicle becomes the current object and silenced when another one does.
TEST(Vehicle, ItsSoundSetHearsItBecomeCurrentAndChangeCameras) {
    ScopedModelRegistry registry;
    registry.add(category::came, makeTag("cock"), &newObject<CCockpitCam>);
    registry.add(category::came, makeTag("spot"), &newObject<CSpotCam>);
    ScopedVehiclePartMaker parts([](std::uint32_t tag, CVehicle&) -> CVehiclePart* {
        return tag == makeTag("elec") ? new CVehiclePart : nullptr;
    });
    ScopedSoundSetMaker scoped([](CVehicle&, std::uint32_t, const char*) -> CVehicleSoundSet* {
        return new RecordedSoundSet;
    });
    // Becoming current with the camera points the view at the vehicle: all three go back.
    CWorldObject* const previous = gCurrentObject;
    CWorldObject* const previousCamera = gCameraObject;
    CWorldObject* const previousFocus = gFocusObject;
    auto& events = RecordedSoundSet::events;
    const std::string text =
        "<bgno>\n<sfxd>\npsen\nhawk.sfx\n<cmgr>\n<bgno>\n<came>\ncock\n<bgno>\n<endo>\n<came>\nspot\n<bgno>\n"
        "<endo>\n<endo>\n<elec>\nzylh\n<bgno>\n<endo>\n<endo>\n";
    CVehicle vehicle("plan"), other("plan");
    for (CVehicle* each : {&vehicle, &other}) {
        readFromText(*each, text, "sveh");
        each->setGestalt(gestalt::selectable);
    }
    events.clear();
    vehicle.Prepare();
    // Accepts "bind inside" as well as "bind outside": what counts is that binding is the last
    // thing that happens.
    EXPECT_EQ(events.back().rfind("bind", 0), 0u) << "bound last in preparing";

    events.clear();
    vehicle.makeCurrent(1, 1);
    vehicle.selectCameraByTag(makeTag("cock"));
    vehicle.selectCameraByTag(makeTag("spot"));
    // The set first learns the view, here the cockpit camera, and is activated after that.
    EXPECT_EQ(events.front(), "view inside");
    EXPECT_EQ(events.at(1), "activate");
    EXPECT_EQ(events.back(), "view outside");

    events.clear();
    other.makeCurrent(1, 1);  // the vehicle stops being current; the other one's set activates
    EXPECT_EQ(std::count(events.begin(), events.end(), "silence"), 1);
    EXPECT_EQ(std::count(events.begin(), events.end(), "activate"), 1);
    // Both vehicles write into the one list, so the positions show that the old vehicle falls
    // silent before the new one is heard.
    EXPECT_LT(std::find(events.begin(), events.end(), "silence"), std::find(events.begin(), events.end(), "activate"));

    events.clear();
    CVehicle copy("plan");
    copy = vehicle;
    ASSERT_NE(copy.soundSet(), nullptr);
    EXPECT_EQ(events.back().rfind("bind", 0), 0u) << "the copy binds once its systems are there";
    // The vehicles here are locals, so the three globals go back to what they were before those
    // objects end.
    gCurrentObject = previous;
    gCameraObject = previousCamera;
    gFocusObject = previousFocus;
}

// A vehicle's puff is the pool's default size where it asks: dust over the dusty surface
// classes, white smoke over any other.
TEST(Vehicle, SmokePuffsAreDustOverDustySurfacesAndWhiteElsewhere) {
    puffPool.clear();
    CVehicle vehicle("plan");
    const struct Case {
        int surfaceClass;
        bool dust;
    } cases[] = {{0, false}, {2, true}, {4, true}, {5, false}};
    for (const Case& c : cases) {
        SPosition at;
        // Gives each puff a latitude of its own, such as 2000 for class 2, so the check below
        // proves that lastIndex() points at the puff just made and not at an earlier one.
        at.latitude = 1000.0 * c.surfaceClass;
        at.altitude = 55.0;
        vehicle.spawnSmokePuff(at, c.surfaceClass);
        const SPuff& puff = puffPool.puff(puffPool.lastIndex());
        ASSERT_TRUE(puff.active) << c.surfaceClass;
        EXPECT_EQ(puff.position.latitude, at.latitude);
        EXPECT_EQ(puff.baseSize, 2.0f) << "the pool's default size";
        // The colour is packed with opacity in the top byte, then red, green and blue. Dust is
        // told from white by having less blue than red, and the opacity is 128 for both.
        const unsigned red = (puff.colour >> 16) & 0xFF, blue = puff.colour & 0xFF;
        EXPECT_EQ(puff.colour >> 24, 128u);
        EXPECT_EQ(blue < red, c.dust) << c.surfaceClass << " " << std::hex << puff.colour;
    }
    EXPECT_EQ(puffPool.activeCount(), 4);
    puffPool.clear();
}

// Engines partly or wholly running, and systems that record the procedures they are asked to run.
class KeyEngines : public CVehiclePart {
public:
    bool allEnginesRunning() const override { return running; }
    bool allEnginesStopped() const override { return stopped; }
    void handEnginesToComputer(bool take) override { handOvers.push_back(take); }
    // The two flags are separate because engines can be partly running: then neither all are
    // running nor all are stopped, and both stay false.
    bool running = false;
    bool stopped = false;
    std::vector<bool> handOvers;
};
class KeySystems : public CVehiclePart {
public:
    void runProcedure(const char* type) override { procedures.emplace_back(type); }
    std::vector<std::string> procedures;
};

CVehiclePart* makeKeyParts(std::uint32_t tag, CVehicle&) {
    if (tag == makeTag("engm")) return new KeyEngines;
    if (tag == makeTag("elec")) return new KeySystems;
    return nullptr;
}

class VehicleKeys : public ::testing::Test {
protected:
    ScopedKeyManager keys_{true};
    ScopedControlState controls_;
    CControlEventManager events_;
    ScopedVehiclePartMaker parts_{makeKeyParts};
    // Keys reach the vehicle only after both steps, preparing it and making it the active one in
    // its control manager. Parts must be read before this call.
    void bind(CVehicle& vehicle) {
        vehicle.Prepare();
        vehicle.controlManager()->setActive(&vehicle);
    }
    // Gives 1 when somebody took the key and 0 when nothing is bound to it.
    int press(const char* tag) { return events_.sendKeyId(tag); }
};

TEST_F(VehicleKeys, GraphPagesAndDebugFlagsCycle) {
    CVehicle vehicle("plan");
    bind(vehicle);
    for (int i = 1; i <= 5; ++i) {
        // Five pages in a ring: the presses lead to 1, 2, 3, 4 and then back to 0.
        ASSERT_EQ(press("grph"), 1);
        EXPECT_EQ(vehicle.graphPage(), i % 5) << i;
    }
    debugPanelFlag = 0;
    debugSubPanelFlag = 0;
    // This key switches on the sub panel and the debug panel with it. The other key switches the
    // debug panel off again and takes the sub panel along.
    press("dbss");
    EXPECT_EQ(debugPanelFlag, 1);
    EXPECT_EQ(debugSubPanelFlag, 1);
    press("dbps");
    EXPECT_EQ(debugPanelFlag, 0);
    EXPECT_EQ(debugSubPanelFlag, 0);
}

TEST_F(VehicleKeys, PushAddsExactlyTenFeetASecondForwardAndPushBackTakesThemAway) {
    CVehicle vehicle("plan");
    bind(vehicle);
    press("push");
    EXPECT_EQ(vehicle.airVelocityBody().z, 10.0);
    EXPECT_EQ(vehicle.airVelocityBody().x, 0.0);
    // From +10, two presses of 10 the other way give -10, so the push back does not stop at
    // standstill.
    press("pshb");
    press("pshb");
    EXPECT_EQ(vehicle.airVelocityBody().z, -10.0);
}

TEST_F(VehicleKeys, AutoEnginesRunsTheProcedureTheEnginesCallFor) {
    {
        CVehicle bare("plan");
        readFromText(bare, "<bgno>\n<engm>\n<bgno>\n<endo>\n<endo>\n", "sveh");
        bind(bare);
        EXPECT_EQ(press("aeng"), 1);  // no systems: nothing to run, nothing breaks
    }
    struct Case {
        bool running, stopped;
        const char* procedure;
    };
    // Only engines that are all stopped call for "EngineStart". The third case has them partly
    // running and gets "EngineStop", the same as when all are running.
    for (const Case& c : {Case{true, false, "EngineStop"}, Case{false, true, "EngineStart"},
                          Case{false, false, "EngineStop"}}) {
        CVehicle vehicle("plan");
        readFromText(vehicle, "<bgno>\n<engm>\n<bgno>\n<endo>\n<elec>\n<bgno>\n<endo>\n<endo>\n", "sveh");
        auto* engines = dynamic_cast<KeyEngines*>(vehicle.engineManager());
        auto* systems = dynamic_cast<KeySystems*>(vehicle.systems());
        ASSERT_NE(engines, nullptr);
        ASSERT_NE(systems, nullptr);
        engines->running = c.running;
        engines->stopped = c.stopped;
        bind(vehicle);
        press("aeng");
        EXPECT_EQ(systems->procedures, std::vector<std::string>{c.procedure}) << c.running << c.stopped;
    }
}

TEST_F(VehicleKeys, TheComputerPilotKeyHandsTheEnginesOverAndBack) {
    CVehicle vehicle("plan");
    readFromText(vehicle, "<bgno>\n<engm>\n<bgno>\n<endo>\n<endo>\n", "sveh");
    auto* engines = dynamic_cast<KeyEngines*>(vehicle.engineManager());
    ASSERT_NE(engines, nullptr);
    bind(vehicle);
    // The starting state is remembered and not assumed, so the test checks that one press changes
    // it and a second brings it back. The engines go to the computer on the first press (true) and
    // return on the second (false).
    const std::int32_t before = vehicle.aiPilotOn();
    press("aipl");
    EXPECT_NE(vehicle.aiPilotOn(), before);
    press("aipl");
    EXPECT_EQ(vehicle.aiPilotOn(), before);
    EXPECT_EQ(engines->handOvers, (std::vector<bool>{true, false}));
}

TEST_F(VehicleKeys, CockpitAndPanelKeysStayBoundAfterRelease) {
    CVehicle vehicle("plan");
    bind(vehicle);
    // Releasing takes away the vehicle's flying keys but leaves the cockpit and panel view keys,
    // which still answer 1 below.
    vehicle.releaseKeys();
    for (const char* tag : {"cock", "ifr_"}) EXPECT_EQ(press(tag), 1) << tag;
    for (const char* tag : {"grph", "push", "abrk", "aeng", "repr", "wpln"}) EXPECT_EQ(press(tag), 0) << tag;
}

TEST_F(VehicleKeys, ACameraActionOfAnotherCameraIsTakenAndChangesNothing) {
    CVehicle vehicle("plan");
    readFromText(vehicle, "<bgno>\n<engm>\n<bgno>\n<endo>\n<elec>\n<bgno>\n<endo>\n<endo>\n", "sveh");
    auto* systems = dynamic_cast<KeySystems*>(vehicle.systems());
    ASSERT_NE(systems, nullptr);
    // Camera actions with these tags are answered with 1, as taken, although this vehicle has no
    // such cameras. The unknown tag "xxxx" further down gives 0, so the handler does look at the
    // tag.
    for (const char* dataTag : {"spot", "flyb", "obsv"}) {
        EventMessage message(&vehicle);
        message.setAddressPart(kAddressDataTag, static_cast<std::int32_t>(makeTag(dataTag)));
        EXPECT_EQ(vehicle.receiveMessage(makeTag("aCam"), makeTag("cams"), message), 1) << dataTag;
    }
    EventMessage other(&vehicle);
    other.setAddressPart(kAddressDataTag, static_cast<std::int32_t>(makeTag("xxxx")));
    EXPECT_EQ(vehicle.receiveMessage(makeTag("aCam"), makeTag("cams"), other), 0);
    EXPECT_TRUE(systems->procedures.empty());
    EXPECT_EQ(vehicle.graphPage(), 0);
}

CVehiclePart* makeBrakedStruts(std::uint32_t tag, CVehicle&) {
    // The brake counter from the wheel test serves here as a strut manager. With no 'whem' part
    // made, the vehicle has no wheels.
    return tag == makeTag("sspm") ? new BrakedWheels : nullptr;
}

TEST(Vehicle, WithoutWheelsTheBrakeKeyTogglesTheStrutsParkingBrakes) {
    ScopedKeyManager keys(true);
    ScopedControlState controls;
    CControlEventManager events;
    std::optional<ScopedVehiclePartMaker> parts(std::in_place, makeBrakedStruts);
    {
        CVehicle vehicle("plan");
        readFromText(vehicle, "<bgno>\n<sspm>\n<bgno>\n<endo>\n<endo>\n", "sveh");
        auto* struts = dynamic_cast<BrakedWheels*>(vehicle.suspensionManager());
        ASSERT_NE(struts, nullptr);
        vehicle.Prepare();
        vehicle.controlManager()->setActive(&vehicle);
        // The brake key looks for wheels first and falls back to the struts when there are none,
        // so the single press is counted by the suspension part.
        EXPECT_EQ(events.sendKeyId("abrk"), 1);
        EXPECT_EQ(struts->toggles, 1);
    }
    parts.reset();
}

}  // namespace
