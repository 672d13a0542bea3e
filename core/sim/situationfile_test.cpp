// The situation file: names, the tags read and written, and a load-save round trip.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/base/framestep.h"
#include "core/input/testing/input_testing.h"
#include "core/math/polar.h"
#include "core/object/registry.h"
#include "core/object/zylinstance.h"
#include "core/sim/frameservices.h"
#include "core/sim/simobject.h"
#include "core/sim/situation.h"
#include "core/sim/situationatc.h"
#include "core/sim/testing/object_testing.h"
#include "core/weather/domesky.h"
#include "core/weather/objweather.h"
#include "core/weather/observation.h"
#include "core/weather/testing/star_testing.h"
#include "core/weather/weather.h"
#include "core/weather/weatherworld.h"
#include "core/sound/soundengine.h"
#include "platform/testing/child_process.h"
#include "platform/testing/temp_folder.h"
#include "support/tag.h"
#include "support/testing/fatal_testing.h"
#include "support/testing/scoped_seam.h"
#include "wincore/testing/joystick_manager.h"
#include "core/sim/testing/situation_world.h"
#include "support/testing/scoped_seam.h"

namespace {

// Stands in for the frame services and keeps what a load asks of the plugins, so a test can
// compare the scripts run, the starts counted and the reference names stopped.
struct ScriptServices : CFrameServices {
    std::vector<std::string> scripts;
    int starts = 0;
    std::vector<std::string> stopped;
    void runPluginScript(const char* script, const char*) override { scripts.emplace_back(script); }
    void stopPluginScript(const char* referenceName) override { stopped.emplace_back(referenceName); }
    void pluginsStartSituation() override { ++starts; }
};

// Reads in binary, so two saves compare byte for byte. A file that cannot be opened gives an empty
// string, not an error.
std::string readSituationText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The search goes on one character after each match, so overlapping matches would count too. A tag
// with its brackets cannot overlap itself, so for tags this is the plain number of them.
int count(const std::string& text, const std::string& what) {
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// Every test runs with a fresh temporary folder as the current one and a situation started in it,
// so the relative paths of the situation files land there.
class SituationFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The recorder goes in before the situation starts and comes out after it stops, so it is
        // in place for the situation's whole life.
        setFrameServices(&services);
        startSituation();
        ASSERT_NE(situation, nullptr);
        // A wobj tag in a file is followed by a class tag looked up in this registry. Without comp
        // the movers that the tests save could not be made again on loading.
        gZylInstance->registerClass(category::wobj, makeTag("comp"), &newObject<CSimulatedObject>);
        std::filesystem::create_directories(std::filesystem::path(folder.path()) / "world");
        // Each load reads the star catalogue, so one must be in the folder before a test loads
        // anything. This one holds the 600 stars that the star test counts at its end.
        placeStarCatalogue();
    }
    void TearDown() override {
        stopSituation();
        setFrameServices(nullptr);
    }

    // A simulated object of class `comp`, placed and moving.
    CSimulatedObject* addMover(const char* latitude, double speed) {
        // The mover is handed to the situation and not freed by the tests. The returned pointer
        // serves to adjust it before the save.
        auto* o = new CSimulatedObject;
        // The speed is the third number of bvel, which the tests read back as the z of the body
        // velocity. Longitude and altitude are the same for all movers; latitude and speed tell
        // them apart.
        readFromText(*o, std::string("<bgno>\n<type>\ncomp\n<geop>\n") + latitude +
                             "\n122 15'40.07\"W\n310.5\n<bvel>\n0,0," + std::to_string(speed) + "\n<endo>\n");
        situation->addObject(o);
        return o;
    }

    ScopedJoystickManager joysticks_;
    ScopedKeyManager keys_;
    ScopedControlState controls_;
    ScopedWindowState window_;
    TempFolder folder;
    // Declared after the temporary folder because it uses its path. Members are destroyed in
    // reverse, so the current folder is let go before the temporary one.
    ScopedCurrentFolder current{folder.path()};
    ScriptServices services;
};

TEST(SituationFile, FileNames) {
    struct Case {
        const char* name;
        const char* path;
    };
    // A backslash anywhere in the name stops the world folder being put in front, and a dot
    // anywhere stops the ending being added. So x gets both, x.y only the folder, a\b only the
    // ending, and a.b\c neither, though its dot is in the folder part.
    for (const Case& c : {Case{"x", "world\\x.sit"}, Case{"a\\b", "a\\b.sit"}, Case{"x.y", "world\\x.y"},
                          Case{"a.b\\c", "a.b\\c"}, Case{"world\\y.sit", "world\\y.sit"}})
        EXPECT_STREQ(situationFilePath(c.name).text(), c.path) << c.name;
}

TEST_F(SituationFileTest, SavesOnlyWhatItReadsBackAndSavesTheSameAgain) {
    situation->setDescription("Morning hop");
    addMover("37 37'10.33\"N", 120.0);
    addMover("37 37'10.29\"N", 0.0);
    CSimulatedObject* traffic = addMover("37 0'0.00\"N", 1.0);
    // The next two movers are simulated like the first two but must stay out of the file, one for
    // being transient and one for its gestalt bit.
    traffic->setTransient(1);
    CSimulatedObject* hidden = addMover("37 0'0.00\"N", 1.0);
    hidden->setGestalt(gestalt::notSaved);
    situation->addObject(new CWorldObject);  // not simulated: not saved
    // These settings are given values so that the save has something to leave out; their tags are
    // counted as zero below.
    situation->setSlewRate(3.0f);
    situation->setRotationRate(4.0f);
    situation->skyTexture = "night";
    situation->saveSituation("first");
    // Saving under a short name also makes the full path the situation's file name.
    EXPECT_STREQ(situation->getFileName().text(), "world\\first.sit");
    const std::string first = readSituationText(std::filesystem::path(folder.path()) / "world" / "first.sit");
    // A missing file reads as empty, so without this check two failed saves would compare equal at
    // the end.
    ASSERT_FALSE(first.empty());
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // test of the prefix.
    EXPECT_EQ(first.rfind("<bgno>", 0), 0u);
    // A missing tag gives npos, the largest position, so a lost desc, vers or time fails the
    // comparison in which it stands on the left.
    EXPECT_LT(first.find("<desc>"), first.find("<vers>"));
    EXPECT_LT(first.find("<vers>"), first.find("<time>"));
    EXPECT_LT(first.find("<time>"), first.find("<wthr>"));
    // Five objects were added and two remain: the transient one, the one marked as not saved and
    // the plain world object are left out.
    EXPECT_EQ(count(first, "<wobj>"), 2);
    for (const char* tag : {"<slew>", "<rota>", "<skyt>", "<scpt>", "<_NFO>"}) EXPECT_EQ(count(first, tag), 0) << tag;

    // With the world cleared, the objects counted after the load can come only from the file.
    situation->resetWorld(true);
    situation->loadSituationFile("first", nullptr);
    EXPECT_EQ(situation->loaded, 1);
    EXPECT_EQ(services.starts, 1);
    EXPECT_STREQ(situation->getDescription().text(), "Morning hop");
    ASSERT_EQ(situation->simulatedObjects->count(), 2u);
    // The list counts from one, so this is the first mover, the one saved with a speed of 120.
    auto* back = dynamic_cast<CSimulatedObject*>(situation->simulatedObjects->at(1));
    ASSERT_NE(back, nullptr);
    EXPECT_NEAR(back->velocityBody().z, 120.0, 1e-9);
    // Settings the file does not hold keep the values the situation had.
    EXPECT_EQ(situation->getSlewRate(), 3.0f);
    // The name has a folder and an ending and is used as it stands. Comparing the whole text also
    // covers the values no check above looks at, and the order of the objects.
    situation->saveSituation("world\\second.sit");
    EXPECT_EQ(readSituationText(std::filesystem::path(folder.path()) / "world" / "second.sit"), first);
}

TEST_F(SituationFileTest, EveryHundredthOfASecondReadsBackToItsDigits) {
    // Each save writes the digits it read: none drifts a hundredth down.
    CSimulatedObject o;
    // The first letter goes to the latitude and the second to the longitude, so both signs of each
    // are tried.
    for (const char* hemispheres : {"NE", "SW"}) {
        // Here h counts hundredths of a second through one minute. The step of 7 shares no factor
        // with 100, so every pair of decimals turns up while the loop stays short: h = 707 gives
        // 07.07 seconds.
        for (int h = 0; h < 6000; h += 7) {
            char lat[40], lon[40];
            std::snprintf(lat, sizeof lat, "%d %02d'%02d.%02d\"%c", 12, 34, h / 100, h % 100, hemispheres[0]);
            std::snprintf(lon, sizeof lon, "%d %02d'%02d.%02d\"%c", 101, 59, h / 100, h % 100, hemispheres[1]);
            readFromText(o, std::string("<bgno>\n<geop>\n") + lat + "\n" + lon + "\n0\n<endo>\n");
            const std::string body = bodyText(o, "levl");
            // Only the digits are compared, without the seconds mark and the hemisphere: 12
            // 34'07.07 is 11 characters and 101 59'07.07 is 12. Another width for the degrees
            // would need other lengths.
            EXPECT_NE(body.find(std::string(lat).substr(0, 11)), std::string::npos) << lat << "\n" << body;
            EXPECT_NE(body.find(std::string(lon).substr(0, 12)), std::string::npos) << lon << "\n" << body;
        }
    }
}

TEST_F(SituationFileTest, ReadsTheSituationTags) {
    folder.write("world/tags.sit",
                 "<bgno>\n<vers>\n100\n<slew>\n7.5\n<rota>\n2.5\n<skyt>\nsunset\n"
                 "<scpt>\nstart.py\n<scpt>\n..\\evil.py\n<scpt>\nscripts\\x.py\n"
                 "<wtrf>\n..\\..\\etc\\obs.txt\n"
                 "<wobj>\nzzzz\n<bgno>\n<bvel>\n1 2 3\n<endo>\n"
                 "<wobj>\ncomp\n<bgno>\n<type>\ncomp\n<endo>\n"
                 "<_NFO>\n\n<endo>\n");
    situation->loadSituationFile("tags", nullptr);
    // The values differ from those of a new test's situation only if the tags were read, and each
    // tag is followed by its value on a line of its own.
    EXPECT_EQ(situation->getSlewRate(), 7.5f);
    EXPECT_EQ(situation->getRotationRate(), 2.5f);
    EXPECT_STREQ(situation->skyTexture.text(), "sunset");
    // Of the three scripts only the bare file name is run; the two that name a folder, whether
    // above the current one or below it, are not passed on.
    EXPECT_EQ(services.scripts, std::vector<std::string>{"start.py"});
    // A weather file whose path climbs out with two dots is not kept, so the name stays empty.
    EXPECT_STREQ(situation->weatherFile.text(), "");
    EXPECT_EQ(situation->simulatedObjects->count(), 1u);  // the unknown class is skipped
}

// The sites a file holds go to ATC, which writes its own back and completes them after the
// read; without ATC a site's key line and object are passed over and the tags after it read.
TEST_F(SituationFileTest, SitesGoToATCOrArePassedOver) {
    // Takes the part of ATC: it notes the key of each site, counts the completions and writes one
    // site of its own.
    struct Recorder : CSituationATC {
        std::vector<std::string> keys;
        int completed = 0;
        bool readSite(CStream& stream) override {
            StringSB key;
            stream.readString(key);
            keys.emplace_back(key.text());
            // The key line is read already, so this passes over the object after it and leaves the
            // stream at the next tag. Otherwise the rest of the site would be read as tags of the
            // situation.
            stream.skipObject();
            return true;
        }
        // Writes the shape that readSite takes in: the tag, a key line and an object, here an
        // empty one.
        void writeSites(CStream& stream) override {
            stream.writeTag("site", " ATC Site: XZVA ");
            stream.writeString(StringSB("XZVA"));
            stream.writeLine("<bgno>");
            stream.writeLine("<endo>");
        }
        void completeLoad() override { ++completed; }
    } recorder;
    // The slew tag after the site is the probe: 7.5 arrives only if the site was consumed exactly
    // to its end.
    folder.write("world/sites.sit", "<bgno>\n<site>\nXZVA\n<bgno>\n<wind>\n270\n<endo>\n<slew>\n7.5\n<endo>\n");
    situation->loadSituationFile("sites", nullptr);
    EXPECT_EQ(situation->getSlewRate(), 7.5f) << "no ATC: the site is skipped whole";
    CTestSituationWorld world;
    world.sites = &recorder;
    // Declared after the world and the recorder, so it is destroyed before either of them.
    const ScopedSeam<CSituationWorld> seam(setSituationWorld, &world);
    // Moves the rate away from 7.5, so the second check cannot pass on what the first load left.
    situation->setSlewRate(1.0f);
    situation->loadSituationFile("sites", nullptr);
    EXPECT_EQ(recorder.keys, std::vector<std::string>{"XZVA"});
    EXPECT_EQ(recorder.completed, 1);
    EXPECT_EQ(situation->getSlewRate(), 7.5f);
    situation->saveSituation("sites2");
    const std::string text = readSituationText(std::filesystem::path(folder.path()) / "world" / "sites2.sit");
    // The recorder kept only the key of the site it read, so the one site in the file comes from
    // writeSites.
    EXPECT_EQ(count(text, "<site>"), 1);
}

// The vehicle's windows closing stop the script the situation's file ran, once; a situation
// that ran none stops nothing.
TEST_F(SituationFileTest, ClosingTheVehiclesWindowsStopsTheSituationsScript) {
    // A file without a script comes first: closing the windows after it must not reach the plugins
    // at all.
    folder.write("world/plain.sit", "<bgno>\n<endo>\n");
    situation->loadSituationFile("plain", nullptr);
    situation->closeVehicleWindows();
    EXPECT_TRUE(services.stopped.empty());
    folder.write("world/scripted.sit", "<bgno>\n<scpt>\nstart.py\n<endo>\n");
    situation->loadSituationFile("scripted", nullptr);
    situation->closeVehicleWindows();
    // The second closing must find nothing left to stop, hence the single entry expected below.
    situation->closeVehicleWindows();
    ASSERT_EQ(services.stopped.size(), 1u);
    // The script is stopped by the name of the situation file, not by its own name start.py.
    EXPECT_EQ(services.stopped[0], situation->getFileName().text());
}

// Every situation read fills the night sky from the star catalogue again.
TEST_F(SituationFileTest, ReadingAFileBringsTheStars) {
    // The header line is no star, so the two lines after it give a count of 2.
    folder.write("data/visfk5.txt", "header\n1\tFirst\t1\t2.5\t10\t1.5\n2\tSecond\t1\t3\t20\t2.5\n");
    folder.write("world/plain.sit", "<bgno>\n<endo>\n");
    situation->loadSituationFile("plain", nullptr);
    // Stars are numbered from zero, so number 1 is the second. The count is asserted first because
    // the next line reads that star.
    ASSERT_EQ(gDomeSky->starCount(), 2);
    EXPECT_STREQ(gDomeSky->star(1).name, "Second");
    // The catalogue is changed between two loads of the same situation; 600 stars afterwards show
    // that it was read again and not kept from the first load.
    placeStarCatalogue();
    situation->loadSituationFile("plain", nullptr);
    EXPECT_EQ(gDomeSky->starCount(), 600);
}

TEST_F(SituationFileTest, KeepsASafeWeatherFileAndWritesItInPlaceOfTheWeather) {
    folder.write("world/obs.sit", "<bgno>\n<wtrf>\nweather\\today.txt\n<endo>\n");
    situation->loadSituationFile("obs", nullptr);
    // The path names a folder but does not climb out of it, so it is kept. No such file was
    // written: the name survives without it.
    EXPECT_STREQ(situation->weatherFile.text(), "weather\\today.txt");
    situation->saveSituation("obs2");
    const std::string text = readSituationText(std::filesystem::path(folder.path()) / "world" / "obs2.sit");
    EXPECT_EQ(count(text, "<wtrf>"), 1);
    EXPECT_EQ(count(text, "<wthr>"), 0);
}

// A weather file the situation names gives the weather its observations, and the records
// made before the load blend them; a file that is not there leaves the weather as it was.
TEST_F(SituationFileTest, TheNamedWeatherFileGivesItsObservations) {
    // The situation names just gusty.wtr while the file lies in the metar folder, so a bare name
    // has to be looked up there.
    folder.write("metar/gusty.wtr",
                 "<bgno>\n<obsr>\nXZVA\n<bgno>\n<lpos>\n169380.,29340.,1480.,0\n<name>\nXZVA\n"
                 "<stat>\n<bgno>\n<wdhd>\n90\n<wdsk>\n18\n<endo>\n<endo>\n<endo>\n");
    folder.write("world/gusty.sit", "<bgno>\n<wtrf>\ngusty.wtr\n<endo>\n");
    folder.write("world/lost.sit", "<bgno>\n<wtrf>\nlost.wtr\n<endo>\n");
    const SPosition sock = makePosition(169380.0, 29340.0, 1480.0);
    // The record is made before the load on purpose: it must pick up the new weather without being
    // built again.
    CObjectWeatherData record(sock);
    situation->loadSituationFile("gusty", nullptr);
    ASSERT_NE(weather, nullptr);
    const CWeatherObservation* station = weather->observationTree.findById("XZVA");
    ASSERT_NE(station, nullptr);
    EXPECT_EQ(station->status.windSpeed, 18);
    ASSERT_FALSE(record.proxies.empty());
    // The serial tells which weather the record is attached to, so a record still holding the
    // earlier one would fail here.
    EXPECT_EQ(record.attachedTo, weather->serial());
    situation->resetWorld(true);
    ASSERT_NE(weather, nullptr);
    // The count after the reset is the baseline for the missing file. From here on this local
    // hides the counting helper of the same name.
    const int count = weather->observationTree.count();
    situation->loadSituationFile("lost", nullptr);
    ASSERT_NE(weather, nullptr);
    EXPECT_STREQ(situation->weatherFile.text(), "lost.wtr");
    EXPECT_EQ(weather->observationTree.count(), count);
    // The station from the first file went with the reset, and the missing file must not bring it
    // back.
    EXPECT_EQ(weather->observationTree.findById("XZVA"), nullptr);
}

// The weather the file reports reaches what stands near it: a weather record made before the
// load is attached again and blends to the reported wind within seconds.
TEST_F(SituationFileTest, TheReportedWindOfTheFileReachesTheWeatherRecordsAroundIt) {
    folder.write("world/windy.sit",
                 "<bgno>\n<wthr>\n<bgno>\n<obsr>\nXZVA\n<bgno>\n<lpos>\n169380.,29340.,1480.,0\n<name>\nXZVA\n"
                 "<stat>\n<bgno>\n<wdhd>\n240\n<wdsk>\n12\n<wgsk>\n0\n<endo>\n<endo>\n<endo>\n<endo>\n");
    const SPosition sock = makePosition(169380.0, 29340.0, 1480.0);
    CObjectWeatherData record(sock);
    situation->loadSituationFile("windy", nullptr);
    ASSERT_NE(weather, nullptr);
    const CWeatherObservation* station = weather->observationTree.findById("XZVA");
    ASSERT_NE(station, nullptr);
    EXPECT_TRUE(station->statusKnown);
    SVector wind;
    for (int frame = 0; frame < 60 * 8; ++frame) {
        // Integer division gives 1092 for each frame, so the 480 frames add up to 524160, just
        // short of eight times 65536: nearly eight seconds for the blend to settle.
        frameStep = 65536 / 60;
        weather->update();
        record.getWindVector(wind, sock);
    }
    const SPolar polar(wind);
    // The heading comes in radians and may be negative. Adding 360 before the remainder brings it
    // into the range from 0 to 360, so -120 degrees compares as 240.
    EXPECT_NEAR(std::fmod(polar.heading * 180.0 / 3.14159265358979323846 + 360.0, 360.0), 240.0, 0.5);
    EXPECT_NEAR(wind.length(), 12.0, 0.5);  // the station stands where the record is: its weight alone
}

// Saved and loaded again, the situation's weather blows the same wind: the report is written
// in the form the file gave it and read back by its station.
TEST_F(SituationFileTest, TheSavedWeatherBlowsTheSameWindWhenLoadedAgain) {
    class CSavePlace : public CWeatherWorld {
    public:
        // No user vehicle exists in this test, so the station's own position is given as the place
        // to save. The second argument is left as it came.
        bool savePlaces(std::vector<SPosition>& places, bool&) override {
            places.push_back(makePosition(169380.0, 29340.0, 1480.0));  // the user vehicle's place
            return true;
        }
    } savePlace;
    const ScopedSeam<CWeatherWorld> seam(setWeatherWorld, &savePlace);
    folder.write("world/windy.sit",
                 "<bgno>\n<wthr>\n<bgno>\n<obsr>\nXZVA\n<bgno>\n<lpos>\n169380.,29340.,1480.,0\n<name>\nXZVA\n"
                 "<stat>\n<bgno>\n<wdhd>\n240\n<wdsk>\n25\n<wgsk>\n0\n<endo>\n<endo>\n<endo>\n<endo>\n");
    // Unlike the test before, the record stands away from the station, 2900 along x and 2000 along
    // z, so the wind has to carry over that distance.
    const SPosition sock = addVector(makePosition(169380.0, 29340.0, 1480.0), SVector(2900.0, 0.0, 2000.0));
    CObjectWeatherData record(sock);
    // Runs nearly eight seconds of weather and then reads the wind once more. The readings inside
    // the loop are thrown away; they ask the record every frame, as a flying object would. Both
    // loads are measured this way with the same record.
    const auto windAtTheSock = [&] {
        for (int frame = 0; frame < 60 * 8; ++frame) {
            frameStep = 65536 / 60;
            weather->update();
            SVector wind;
            record.getWindVector(wind, sock);
        }
        SVector wind;
        record.getWindVector(wind, sock);
        return wind;
    };
    situation->loadSituationFile("windy", nullptr);
    ASSERT_NE(weather, nullptr);
    const SVector first = windAtTheSock();
    EXPECT_NEAR(first.length(), 25.0, 1e-6);  // the report, not shared with the airport's climate
    situation->saveSituation("saved");
    const std::string text = readSituationText(std::filesystem::path(folder.path()) / "world" / "saved.sit");
    EXPECT_EQ(count(text, "<obsr>"), 1) << text;

    // Clears the first weather, so the station found below must come from the saved file.
    situation->resetWorld(true);
    situation->loadSituationFile("saved", nullptr);
    ASSERT_NE(weather, nullptr);
    const CWeatherObservation* station = weather->observationTree.findById("XZVA");
    ASSERT_NE(station, nullptr);
    EXPECT_EQ(station->status.windHeading, 240);
    EXPECT_EQ(station->status.windSpeed, 25);
    const SVector again = windAtTheSock();
    EXPECT_NEAR(again.x, first.x, 1e-6);
    EXPECT_NEAR(again.z, first.z, 1e-6);
}

// An empty name is no error, unlike the name of a file that is missing: the situation counts as
// loaded, with no current object.
TEST_F(SituationFileTest, AnEmptyNameStillEntersTheFlight) {
    situation->loadSituationFile("", nullptr);
    EXPECT_STREQ(situation->getFileName().text(), "");
    EXPECT_EQ(situation->loaded, 1);
    EXPECT_EQ(gCurrentObject, nullptr);
}

// What the situation asks of the sound engine; the current engine while it lives.
class CSituationSoundRecorder : public CSoundEngine {
public:
    // Both calls go into one list with their arguments, so the comparison covers their order as
    // well as their number.
    void stopAllSounds() override { calls.push_back("stopAllSounds"); }
    void setMaxDistance(double distance) override { calls.push_back("setMaxDistance " + std::to_string(distance)); }
    std::vector<std::string> calls;
};

TEST_F(SituationFileTest, LoadingStopsTheSoundsAndPreparingSetsTheAudibleDistance) {
    CSituationSoundRecorder sounds;
    situation->loadSituationFile("", nullptr);
    EXPECT_EQ(sounds.calls, (std::vector<std::string>{"stopAllSounds", "setMaxDistance 2000.000000"}));
}

// A save killed at any moment, or one the disk has no room for, leaves the situation saved
// before whole; the failed save is reported.
TEST_F(SituationFileTest, ASaveCutShortLeavesTheOldOrTheNewFileWhole) {
    addMover("37 37'10.33\"N", 120.0);
    const auto path = std::filesystem::path(folder.path()) / "world" / "kept.sit";
    std::vector<std::string> wholes;
    // The two descriptions differ in length, so a mixture of the two files could not pass for
    // either. Each complete text is kept as an allowed outcome.
    for (const char* description : {"Morning hop", "Evening hop over the ridge"}) {
        situation->setDescription(description);
        situation->saveSituation("kept");
        wholes.push_back(readSituationText(path));
    }
    childprocess::expectWholeAfterKills(path, 30, [&](unsigned i) {
        // Odd and even turns save different texts, so one save after another really changes the
        // file.
        situation->setDescription(i % 2 ? "Morning hop" : "Evening hop over the ridge");
        situation->saveSituation("kept");
    }, wholes);

    // Read again here because either text may have been the last one completed.
    const std::string old = readSituationText(path);
    situation->setDescription("Night flight");
    // Room for half the old file is too little for a save of about the same size, so the writing
    // fails partway.
    const int onAFullDisk = childprocess::runOnAFullDisk(old.size() / 2, [&] {
        ScopedFatalCatcher catcher;
        try {
            situation->saveSituation("kept");
        } catch (const FatalError& e) {
            // The outcome is returned as a number: 1 for the expected message, 2 for another fatal
            // error and 0 for a save that reported nothing.
            return std::string(e.what()) == "Unable to write world sit" ? 1 : 2;
        }
        return 0;
    });
    EXPECT_EQ(onAFullDisk, 1) << "the failed save is reported";
    EXPECT_EQ(readSituationText(path), old);
}

TEST_F(SituationFileTest, AMissingFileIsFatal) {
    // With the catcher in place the fatal error arrives as an exception, which the test can
    // examine.
    ScopedFatalCatcher catcher;
    try {
        situation->loadSituationFile("nowhere", nullptr);
        // Reached only if the load returns, which would mean that the missing file went unnoticed.
        ADD_FAILURE() << "no fatal error";
    } catch (const FatalError& e) {
        EXPECT_STREQ(e.what(), "Unable to load situation file.");
    }
}

}  // namespace
