/*
 * Checks the radio manager, and the free functions that find and tune radios through it, on
 * vehicles built from short text descriptions with test radio classes. The fixture registers the
 * class tags and the part maker, after which makeVehicle() reads the systems first and the
 * manager's entries second, so these resolve as they are read. Tests that need the opposite order
 * read the sections one by one. RadioServicesTest builds on the same fixture but registers radios
 * that record the frequencies handed to them.
 */
#include "core/radio/radiomanager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/base/testing/streamtext.h"
#include "core/object/eventmsg.h"
#include "core/radio/radio.h"
#include "core/radio/airwaves.h"
#include "core/radio/navindication.h"
#include "core/radio/testing/radio_testing.h"
#include "core/radio/testing/radio_vehicle.h"
#include "core/radio/transmission.h"
#include "core/radio/vehicleradios.h"
#include "core/sim/testing/partmaker_testing.h"
#include "core/sim/vehicle.h"
#include "core/subsystems/testing/subsystem_testing.h"
#include "core/systems/systems.h"
#include "platform/testing/temp_folder.h"
#include "support/stringsb.h"

namespace {

// The conversion goes through CSubsystem, so the pointer handed to the registry is the
// CStreamableObject inside that base.
CStreamableObject* newComRadio() { return static_cast<CSubsystem*>(new CTestRadio(radiokind::kCom)); }
CStreamableObject* newNavRadio() { return static_cast<CSubsystem*>(new CTestRadio(radiokind::kNav, makeTag("tnav"))); }

// A subsystem entry of the description: class tag, unit id and number.
std::string radioEntry(const char* tag, const char* unitId, int unit) {
    // The class tag picks the radio class to create, while unId gives the id that the manager's
    // entries search for. The two differ here: a trad radio answers to comm.
    return std::string("<subs>\n") + tag + "\n<bgno>\n<unId>\n" + unitId + "\n<uNum>\n" + std::to_string(unit) +
           "\n<endo>\n";
}

const std::string kRadios = radioEntry("trad", "comm", 1) + radioEntry("trad", "comm", 2) +
                            radioEntry("tnav", "navi", 1) + radioEntry("tnav", "navi", 2);

std::string vehicleText(const std::string& subsystems, const std::string& manager) {
    // The elec section stands before the rdmn section, so the systems exist by the time the
    // manager reads its entries and nothing has to wait.
    return "<bgno>\n<elec>\nzylh\n<bgno>\n" + subsystems + "<endo>\n<rdmn>\n<bgno>\n" + manager + "<endo>\n<endo>\n";
}

// One entry for each radio of kRadios, in the same order, so list positions 1 to 4 are COM 1, COM
// 2, NAV 1 and NAV 2.
const std::string kEntries = "<rdio>\ncomm\n1\n<rdio>\ncomm\n2\n<rdio>\nnavi\n1\n<rdio>\nnavi\n2\n";

class RadioManagerTest : public ::testing::Test {
protected:
    // Members are built in this order and destroyed in reverse: the folder exists before it
    // becomes the current one and is left before it goes away. The registrations must stand before
    // a test reads a vehicle.
    TempFolder folder;
    ScopedCurrentFolder here{folder.path()};
    ScopedSubsystemRegistry registry{{"trad", &newComRadio}, {"tnav", &newNavRadio}};
    ScopedVehiclePartMaker maker{&makeRadioTestPart};

    std::unique_ptr<CVehicle> makeVehicle(const std::string& subsystems, const std::string& manager) {
        auto vehicle = std::make_unique<CVehicle>("zylh");
        // The purpose is named: world objects have a reader of their own whose default is "levl".
        readFromText(*vehicle, vehicleText(subsystems, manager), "sveh");
        return vehicle;
    }
    static CTestRadio* radio(const CVehicle& vehicle, std::uint32_t kind, int unit) {
        // The cast holds only for vehicles whose radios come from the test classes registered
        // here. A radio that is not found stays null.
        return static_cast<CTestRadio*>(findRadioByKind(&vehicle, kind, unit));
    }
};

TEST_F(RadioManagerTest, RadiosAreListedByTheirUnitIdAndNumberAndFoundByKind) {
    // navi 9 is no radio of this vehicle: nothing is added and nothing is reported. The object
    // after an entry is passed over.
    auto vehicle = makeVehicle(radioEntry("trad", "comm", 1) + radioEntry("tnav", "navi", 1),
                               "<rdio>\nnavi\n9\n<rdio>\nnavi\n1\n<bgno>\n<tune>\n999\n<endo>\n<rdio>\ncomm\n1\n");
    CRadioManager* radios = radioManagerOf(vehicle.get());
    ASSERT_NE(radios, nullptr);
    // Three entries, two radios: navi 9 was parked, then dropped by the next attempt without an
    // error.
    ASSERT_EQ(radios->radios().count(), 2u);
    EXPECT_TRUE(radios->radios().at(1)->isKind(radiokind::kNav)) << "list order is the entries' order";
    CRadio* com1 = findRadioByKind(vehicle.get(), radiokind::kCom, 1);
    ASSERT_NE(com1, nullptr);
    EXPECT_EQ(com1->owner(), vehicle.get());
    EXPECT_EQ(findRadioByKind(vehicle.get(), radiokind::kCom, 2), nullptr);
    // Unit 1 of either kind fits this mask, so list order decides, and the NAV was listed first.
    EXPECT_EQ(findRadioByKind(vehicle.get(), radiokind::kCom | radiokind::kNav, 1), radios->radios().at(1));
    EXPECT_EQ(findRadio(vehicle.get(), makeTag("comm"), 0, 1), com1);
    EXPECT_EQ(findRadio(vehicle.get(), makeTag("navi"), 0, 2), nullptr);
    // The tune of 999 sat in the object behind the navi entry. Had that object not been skipped,
    // its tag would have been taken for one of the manager's own.
    EXPECT_EQ(com1->activeCopy().toKHz(), 0) << "the passed-over tune reached no radio";
    EXPECT_EQ(findRadioByKind(nullptr, radiokind::kCom, 1), nullptr);
}

// The main description is read before the systems file: its entries wait for the systems.
TEST_F(RadioManagerTest, RadiosListedBeforeTheSystemsAreFoundOnceTheSystemsAreRead) {
    CVehicle early("zylh");
    readFromText(early, "<bgno>\n<rdmn>\n<bgno>\n" + kEntries + "<rdio>\nnavi\n9\n<endo>\n<endo>\n", "sveh");
    // The vehicle has no systems yet, so all five entries wait.
    EXPECT_EQ(radioManagerOf(&early)->radios().count(), 0u);
    readFromText(early, "<bgno>\n<elec>\nzylh\n<bgno>\n" + kRadios + "<endo>\n<endo>\n", "sveh");
    // A situation's tune entry, read before the vehicle is prepared, finds its radio.
    readFromText(early, "<bgno>\n<rdmn>\n<bgno>\n<tune>\nnavi\n2\n<bgno>\n<tune>\n114.85\n<endo>\n<endo>\n<endo>\n",
                 "levl");
    CRadioManager* radios = radioManagerOf(&early);
    // The tune entry made the manager resolve its waiting entries first. Of the five, navi 9 has
    // no radio and was dropped, which leaves four.
    ASSERT_EQ(radios->radios().count(), 4u);
    EXPECT_EQ(radios->radios().at(1), findRadioSubsystem(&early, makeTag("comm"), 1));
    EXPECT_EQ(radio(early, radiokind::kNav, 2)->activeCopy().toKHz(), 114850);

    // A second vehicle without a tune entry shows that prepare() alone resolves the entries as
    // well.
    CVehicle prepared("zylh");
    readFromText(prepared, "<bgno>\n<rdmn>\n<bgno>\n" + kEntries + "<endo>\n<endo>\n", "sveh");
    readFromText(prepared, "<bgno>\n<elec>\nzylh\n<bgno>\n" + kRadios + "<endo>\n<endo>\n", "sveh");
    radioManagerOf(&prepared)->prepare();
    EXPECT_EQ(radioManagerOf(&prepared)->radios().count(), 4u);
}

TEST_F(RadioManagerTest, TwoRadiosWithOneIdAndNumberTheFirstIsFoundAndTuned) {
    auto vehicle = makeVehicle(radioEntry("trad", "comm", 1) + radioEntry("trad", "comm", 1),
                               "<rdio>\ncomm\n1\n<rdio>\ncomm\n1\n");
    CRadioManager* radios = radioManagerOf(vehicle.get());
    // The subsystem search finds the first one twice.
    ASSERT_EQ(radios->radios().count(), 2u);
    // Both entries search by the same id and number and stop at the first match, so the second
    // subsystem never gets into the list.
    EXPECT_EQ(radios->radios().at(1), radios->radios().at(2));
    // The outer tune is the manager's entry and names the radio; the inner one belongs to the
    // radio's own object and carries the frequency in MHz.
    readFromText(*radios, "<bgno>\n<tune>\ncomm\n1\n<bgno>\n<tune>\n121.5\n<endo>\n<endo>\n", "levl");
    EXPECT_EQ(radios->findRadioByTag(makeTag("comm"), 1)->activeCopy().toKHz(), 121500);
}

// Radio heads find their radio through the vehicle: the ENGINE word names the unique id, the
// unit is always 1, the answer goes through the void value, and only the radio manager answers.
TEST_F(RadioManagerTest, TheVehicleAnswersRadioRequestsWithItsFirstUnitOfThatId) {
    auto vehicle = makeVehicle(kRadios, kEntries);
    CTestRadio* com1 = radio(*vehicle, radiokind::kCom, 1);
    CTestRadio* nav1 = radio(*vehicle, radiokind::kNav, 1);
    CTestRadio* com2 = radio(*vehicle, radiokind::kCom, 2);
    // A request without a UNIT word asks for unit 1; a panel's second head names its unit.
    const struct {
        const char* engine;
        int unit;
        CRadio* expected;
    } cases[] = {{"comm", 0, com1}, {"navi", 0, nav1}, {"xpdr", 0, nullptr}, {"NONE", 0, nullptr},
                 {"comm", 2, com2}, {"comm", 1, com1}, {"comm", 3, nullptr}, {"\0\0\0", 0, nullptr}};
    // Unit 0 stands for a request that names no unit, so comm with 0 and comm with 1 must both
    // give the first COM, while comm with 3 gives null.
    for (const auto& c : cases) {
        CRadio* found = com1 == c.expected ? com2 : com1;  // an answer must overwrite what the slot held
        EventMessage message;
        message.setVoidValue(&found);
        message.setAddress(0, static_cast<std::int32_t>(makeTag(c.engine)));
        message.setAddressPart(kAddressUnit, c.unit);
        // The result is 1 even in the rows that expect null: for a get request, finding no radio
        // is an answer too, and a responder is set.
        EXPECT_EQ(vehicle->receiveMessage(kMessageGetData, makeTag("radi"), message), 1) << c.engine << c.unit;
        EXPECT_EQ(found, c.expected) << c.engine << c.unit;
        EXPECT_NE(message.responder, nullptr) << c.engine << c.unit;
    }

    // No unit is named, so the value goes to the first COM, and 121.5 MHz reads back as 121500
    // kHz.
    EventMessage tune;
    tune.setRealValue(121.5);
    tune.setAddress(0, static_cast<std::int32_t>(makeTag("comm")));
    ASSERT_EQ(vehicle->receiveMessage(kMessageSetData, makeTag("radi"), tune), 1);
    EXPECT_EQ(com1->activeCopy().toKHz(), 121500);

    // Without a void value there is nowhere to write: nobody answers.
    EventMessage bare;
    bare.setAddress(0, static_cast<std::int32_t>(makeTag("comm")));
    EXPECT_EQ(vehicle->receiveMessage(kMessageGetData, makeTag("radi"), bare), 0);
}

TEST_F(RadioManagerTest, TheBestListeningRadioGivesTheLoudestVolume) {
    auto vehicle = makeVehicle(kRadios, kEntries);
    CRadioManager* radios = radioManagerOf(vehicle.get());
    CTestRadio* com1 = radio(*vehicle, radiokind::kCom, 1);
    CTestRadio* com2 = radio(*vehicle, radiokind::kCom, 2);
    const CFreq heard(121.5, 1);
    // Both radios sit on the frequency asked about, so the rows differ only by power and volume.
    for (CTestRadio* r : {com1, com2}) r->setActiveFrequency(heard);
    struct {
        bool on1, on2;
        float volume1, volume2;
        bool listening;
        float best;
    } cases[] = {
        {true, true, 0.0f, 1.0f, true, 1.0f},
        {true, true, 0.6f, 0.3f, true, 0.6f},
        {true, false, 0.0f, 1.0f, true, 0.0f},
        {false, false, 0.5f, 1.0f, false, 0.0f},
    };
    // In the third row COM 2 is off, so its volume of 1.0 does not count, and COM 1 listens at 0:
    // the answer is true with a volume of 0. The last row also gives 0, but false.
    for (const auto& c : cases) {
        com1->power(c.on1);
        com2->power(c.on2);
        com1->listenVolume = c.volume1;
        com2->listenVolume = c.volume2;
        // Starting from -1 shows that the volume is written even when no radio listens.
        float volume = -1.0f;
        EXPECT_EQ(radios->bestListening(heard, volume), c.listening);
        EXPECT_FLOAT_EQ(volume, c.best);
    }
}

// A saved flight writes a tune entry per radio and a load puts each back on its radio,
// matched by unit id and number.
TEST_F(RadioManagerTest, ASavedFlightRestoresEveryRadiosTuning) {
    auto saved = makeVehicle(kRadios, kEntries);
    const struct {
        std::uint32_t kind;
        int unit;
        double mhz;
    } tunes[] = {{radiokind::kCom, 1, 119.45},
                 {radiokind::kCom, 2, 127.35},
                 {radiokind::kNav, 1, 110.30},
                 {radiokind::kNav, 2, 114.85}};
    // Four different frequencies, so a value restored to the wrong radio would show.
    for (const auto& t : tunes) radio(*saved, t.kind, t.unit)->setActiveFrequency(CFreq(t.mhz, 1));
    // The vehicle's situation entry of its radio manager, as the vehicle writes it.
    const std::string entry = writeToText(*radioManagerOf(saved.get()), "levl");
    EXPECT_NE(entry.find("<tune> ---- radio tune entry ----"), std::string::npos) << entry;
    // The manager writes only its own object, so the tag and the vehicle's enclosing object are
    // put round it before a vehicle can read it.
    const std::string situation = "<bgno>\n<rdmn>\n" + entry + "<endo>\n";

    // The NAV radios come first in this description: the entries still find their radios.
    auto loaded = makeVehicle(kRadios, "<rdio>\nnavi\n2\n<rdio>\nnavi\n1\n<rdio>\ncomm\n2\n<rdio>\ncomm\n1\n");
    // The situation is read over a vehicle already built from its description: tune entries set
    // radios that are listed and never add any.
    readFromText(*loaded, situation, "levl");
    for (const auto& t : tunes)
        EXPECT_EQ(radio(*loaded, t.kind, t.unit)->activeCopy().toKHz(), CFreq(t.mhz, 1).toKHz()) << t.mhz;
}

TEST_F(RadioManagerTest, ADescriptionWritesItsRadioEntriesAndReadsThemBack) {
    auto vehicle = makeVehicle(kRadios, kEntries);
    const std::string description = writeToText(*radioManagerOf(vehicle.get()), "sveh");
    EXPECT_NE(description.find("<rdio> ---- radio entry ----"), std::string::npos) << description;
    // A purpose that is neither a situation nor a vehicle description gets no radio entries.
    EXPECT_EQ(writeToText(*radioManagerOf(vehicle.get()), "hist").find("<rdio>"), std::string::npos);
    // This manager refers to the same vehicle, so its entries must resolve to the very same radio
    // objects, and pointers can be compared position by position.
    CRadioManager again(vehicle.get());
    readFromText(again, description, "sveh");
    ASSERT_EQ(again.radios().count(), 4u);
    for (std::uint32_t i = 1; i <= 4; ++i)
        EXPECT_EQ(again.radios().at(i), radioManagerOf(vehicle.get())->radios().at(i));
}

// The radio list of a separate file in "world" travels with the vehicle; a name that leaves the
// program folder is skipped as a missing file is.
TEST_F(RadioManagerTest, ARadioFileIsReadFromTheWorldFolderOnlyWhenItStaysInside) {
    wavetesting::writeFile("world/zylhawk.rdo", "<bgno>\n" + kEntries + "<endo>\n");
    // A file is written under the c: name as well, so that name is not turned down merely for want
    // of a file.
    wavetesting::writeFile("world/c:zylhawk.rdo", "<bgno>\n" + kEntries + "<endo>\n");
    auto vehicle = makeVehicle(kRadios, "<file>\nzylhawk.rdo\n");
    CRadioManager* radios = radioManagerOf(vehicle.get());
    EXPECT_EQ(radios->radios().count(), 4u);
    StringList files;
    radios->listFiles(files);
    ASSERT_EQ(files.count(), 1u);
    // The name is listed with its folder put in front, not as the bare name that the entry holds.
    EXPECT_STREQ(files.at(1)->text(), "world\\zylhawk.rdo");

    // The second name climbs out of the folder and comes back to the good file, yet it is refused
    // like the first. The third does not exist. All three leave the list empty and the vehicle
    // still loads.
    for (const char* name : {"c:zylhawk.rdo", "..\\world\\zylhawk.rdo", "missing.rdo"}) {
        auto refused = makeVehicle(kRadios, std::string("<file>\n") + name + "\n");
        EXPECT_EQ(radioManagerOf(refused.get())->radios().count(), 0u) << name;
    }
}

TEST_F(RadioManagerTest, AVehicleCopyListsItsOwnRadios) {
    auto original = makeVehicle(kRadios, kEntries);
    CVehicle copy("zylh");
    // The manager is cloned without a vehicle and holds only ids and numbers until it is given the
    // copy.
    copy = *original;
    CRadioManager* radios = radioManagerOf(&copy);
    ASSERT_NE(radios, nullptr);
    ASSERT_EQ(radios->radios().count(), 4u);
    for (std::uint32_t i = 1; i <= 4; ++i) {
        CRadio* r = radios->radios().at(i);
        EXPECT_EQ(r, findRadioSubsystem(&copy, r->unitId(), r->unitNumber()));
        // A pointer shared with the original would be left dangling once that vehicle is
        // destroyed, so each entry must differ from its counterpart.
        EXPECT_NE(r, radioManagerOf(original.get())->radios().at(i));
    }
}

TEST_F(RadioManagerTest, WholeSetOperationsReachEveryRadio) {
    auto vehicle = makeVehicle(kRadios, kEntries);
    CRadioManager* radios = radioManagerOf(vehicle.get());
    radios->openAllRanges();
    for (std::uint32_t i = 1; i <= 4; ++i) {
        EXPECT_EQ(radios->radios().at(i)->lowRangeCopy().toKHz(), 0);
        EXPECT_EQ(radios->radios().at(i)->highRangeCopy().whole, 999999u);
        // A frequency other than 0 goes into each radio, COM and NAV alike, so that the zeros
        // after resetAll() prove something.
        radios->radios().at(i)->setActiveFrequency(CFreq(110.3, 1));
    }
    radios->resetAll();
    for (std::uint32_t i = 1; i <= 4; ++i) EXPECT_EQ(radios->radios().at(i)->activeCopy().toKHz(), 0);
    EXPECT_FALSE(radios->anyTransmissionPlaying());
}

// Once a frame the listener follows the vehicle, the oldest message waiting goes out on a
// clear frequency and messages of another conversation are dropped.
TEST_F(RadioManagerTest, TheFrameStepExchangesMessagesWithATC) {
    CTestATCLink link;
    auto vehicle = makeVehicle(kRadios, kEntries);
    vehicle->setPosition(makePosition(47.0 * 3600, 8.0 * 3600, 3000));
    CTestRadio* com1 = radio(*vehicle, radiokind::kCom, 1);
    com1->power(true);
    auto* tower = new CComm;
    tower->flags = CComm::kTower;
    com1->setComFrequencyAt(CFreq(119.45, 1), tower, 0);
    // The test gives up its own reference once the radio has been handed the object, and does not
    // touch it afterwards.
    tower->release();
    ASSERT_EQ(com1->subscription(), link.subscription());
    // The number that tells messages apart: those marked 7 belong to the running conversation, and
    // the one marked 3 does not.
    link.conversation = 7;

    CRadioTransmission request = radioMessage("", "Zylhawk ready", 1.0f, 0.0f, 119.45);
    request.atcId = 7;
    request.position = vehicle->position();
    com1->outgoingQueue().push(request);
    // The same request is queued twice, so the test can see one go out and the other held back.
    com1->outgoingQueue().push(request);
    CRadioTransmission stale = radioMessage("", "old clearance", 1.0f, 0.0f, 119.45);
    stale.atcId = 3;
    CRadioTransmission current = radioMessage("", "taxi", 1.0f, 0.0f, 119.45);
    current.atcId = 7;
    com1->incomingQueue().push(stale);
    com1->incomingQueue().push(current);

    radioManagerOf(vehicle.get())->postStep(0.0);
    EXPECT_EQ(transmissionsInProgress.count(), 1u);
    EXPECT_EQ(com1->outgoingQueue().count(), 1) << "the second waits while the first is in the air";
    // The message marked 3 was dropped and the one marked 7 kept, though the stale one stood first
    // in the queue.
    EXPECT_EQ(com1->incomingQueue().count(), 1);
    EXPECT_STREQ(com1->incomingQueue().front().text.text(), "taxi");
    SListener* listener = listenerList.find(link.listener);
    ASSERT_NE(listener, nullptr);
    EXPECT_DOUBLE_EQ(listener->position.latitude, vehicle->position().latitude);

    // The first transmission still occupies the frequency, so another step sends nothing and the
    // second request stays queued.
    radioManagerOf(vehicle.get())->postStep(0.0);
    EXPECT_EQ(com1->outgoingQueue().count(), 1);
    // The transmissions are shared by the whole program, so they are cleared here or the next test
    // would find this one still on the air.
    clearFrequencySpectrum();
}

}  // namespace

namespace {

// Records what callers outside the radio hand it.
class CTuneRecorder : public CTestRadio {
public:
    using CTestRadio::CTestRadio;
    int setFrequencyChecked(const CFreq& frequency, int which) override {
        // Slot 1 holds what was sent to the standby; any other value of which lands in slot 0.
        tuned[which == 1 ? 1 : 0] = frequency.toKHz();
        return 1;
    }
    // -1 means never tuned, which keeps an untouched slot distinct from one tuned to 0 kHz.
    long tuned[2] = {-1, -1};
};

CStreamableObject* newRecordingCom() { return static_cast<CSubsystem*>(new CTuneRecorder(radiokind::kCom, makeTag("qcom"))); }
CStreamableObject* newRecordingNav() {
    return static_cast<CSubsystem*>(new CTuneRecorder(radiokind::kNav, makeTag("qnav")));
}

class RadioServicesTest : public RadioManagerTest {
protected:
    // Declared before the vehicle because members are initialised in this order: reading the
    // description needs the two recorder classes registered.
    ScopedSubsystemRegistry recorders{{"qcom", &newRecordingCom}, {"qnav", &newRecordingNav}};
    std::unique_ptr<CVehicle> vehicle = makeVehicle(radioEntry("qcom", "comm", 1) + radioEntry("qnav", "navi", 1) +
                                                        radioEntry("qnav", "navi", 2),
                                                    "<rdio>\ncomm\n1\n<rdio>\nnavi\n1\n<rdio>\nnavi\n2\n");
    CTuneRecorder* unit(std::uint32_t kind, int number) {
        // The cast is valid since every radio in this vehicle's description is a recorder. A
        // missing unit gives null.
        return static_cast<CTuneRecorder*>(findRadioByKind(vehicle.get(), kind, number));
    }
};

TEST_F(RadioServicesTest, ARadioIsFoundByItsIdKindAndNumber) {
    CRadio* nav2 = unit(radiokind::kNav, 2);
    ASSERT_NE(nav2, nullptr);
    EXPECT_EQ(findRadio(vehicle.get(), makeTag("navi"), radiokind::kNav, 2), nav2);
    EXPECT_EQ(findRadio(vehicle.get(), 0, radiokind::kNav, 2), nav2) << "0 matches any id";
    EXPECT_EQ(findRadio(vehicle.get(), makeTag("navi"), 0, 2), nav2) << "0 matches any kind";
    // With both at 0 any radio numbered 2 would fit, so the search refuses instead of returning
    // the first one.
    EXPECT_EQ(findRadio(vehicle.get(), 0, 0, 2), nullptr) << "neither an id nor a kind names no radio";
    EXPECT_EQ(findRadioByKind(vehicle.get(), 0, 2), nullptr);
    // When an id and a kind are both given, both must fit: navi 2 exists, but it is no COM.
    EXPECT_EQ(findRadio(vehicle.get(), makeTag("navi"), radiokind::kCom, 2), nullptr);
    EXPECT_EQ(findRadio(vehicle.get(), makeTag("comm"), 0, 2), nullptr);
    EXPECT_EQ(findRadio(nullptr, 0, 0, 1), nullptr);
    EXPECT_EQ(findRadioBySelector(vehicle.get(), 2), nav2);
    EXPECT_EQ(findRadioBySelector(vehicle.get(), 3), nullptr);
}

// The answers the plug-in and script entries pass on: 0 no radios at all, -1 no working radio.
TEST_F(RadioServicesTest, TuningReachesOnlyAWorkingRadio) {
    CTuneRecorder* com1 = unit(radiokind::kCom, 1);
    ASSERT_NE(com1, nullptr);
    const CFreq frequency(122.8, 1);
    // The radio exists but has no power, so the answer is -1 and, as the next check shows, the
    // frequency never reaches it.
    EXPECT_EQ(tuneRadio(vehicle.get(), radiokind::kCom, 1, frequency, 1), -1) << "switched off";
    EXPECT_EQ(com1->tuned[1], -1);
    com1->power(true);
    // The 1 returned is the recorder's own answer.
    EXPECT_EQ(tuneRadio(vehicle.get(), radiokind::kCom, 0, frequency, 1), 1) << "unit 0 is unit 1";
    EXPECT_EQ(com1->tuned[1], frequency.toKHz());
    EXPECT_EQ(com1->tuned[0], -1) << "only the standby";
    EXPECT_EQ(tuneRadio(vehicle.get(), radiokind::kCom, 2, frequency, 0), -1) << "no second COM";
    CVehicle bare("zylh");
    // A vehicle without any radios gives 0, whereas one that has radios but no second COM gave -1
    // above.
    EXPECT_EQ(tuneRadio(&bare, radiokind::kCom, 1, frequency, 0), 0);
    EXPECT_EQ(tuneRadio(nullptr, radiokind::kCom, 1, frequency, 0), 0);
}

TEST_F(RadioServicesTest, SetRadioValueGivesBothFrequenciesToThatRadio) {
    // The first frequency goes to the active slot and the second to the standby; NAV 1, with the
    // same id and kind, must stay untouched.
    EXPECT_EQ(setRadioValue(vehicle.get(), CFreq(110.3, 1), CFreq(111.9, 1), radiokind::kNav, 2), 1);
    EXPECT_EQ(unit(radiokind::kNav, 2)->tuned[0], CFreq(110.3, 1).toKHz());
    EXPECT_EQ(unit(radiokind::kNav, 2)->tuned[1], CFreq(111.9, 1).toKHz());
    EXPECT_EQ(unit(radiokind::kNav, 1)->tuned[0], -1);
    // There is no second COM here, and this function reports that as 0, not as the -1 that
    // tuneRadio() gives.
    EXPECT_EQ(setRadioValue(vehicle.get(), CFreq(), CFreq(), radiokind::kCom, 2), 0);
    EXPECT_EQ(muteRadios(nullptr), 0);
}

}  // namespace
