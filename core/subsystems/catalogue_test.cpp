/*
 * Checks the subsystem catalogue first as a table (order, uniqueness, lineage, tags) and then as a
 * factory. Most later tests find a record by name, call its creator, and check the new object's
 * starting values. They then feed the object a tagged description as text, clone it, and compare
 * the copy with the source. Several destroy the source before looking at the copy, so that a
 * message or polynomial shared between the two would be left dangling. Helpers turn records into
 * plain strings and creator results into typed owners.
 */
#include "core/subsystems/catalogue.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/base/polynomial.h"
#include "core/base/testing/streamtext.h"
#include "core/object/eventmsg.h"
#include "core/object/hardwaretype.h"
#include "core/subsystems/battery.h"
#include "core/subsystems/circuitmonitor.h"
#include "core/subsystems/cowlflap.h"
#include "core/subsystems/enginebound.h"
#include "core/subsystems/enginegauges.h"
#include "core/subsystems/fuelsubsystems.h"
#include "core/subsystems/generic.h"
#include "core/subsystems/ignition.h"
#include "core/subsystems/indicators.h"
#include "core/subsystems/lights.h"
#include "core/subsystems/monitors.h"
#include "core/subsystems/pitotstatic.h"
#include "core/subsystems/sets.h"
#include "core/subsystems/turncompass.h"
#include "support/tag.h"

namespace {

// Collects the chain as plain strings so a whole lineage can be compared in one expectation.
// StringList counts from 1, hence the loop bounds.
std::vector<std::string> lineage(const char* name) {
    StringList lines;
    catalogueLineage(findCatalogueClass(name), lines);
    std::vector<std::string> out;
    for (std::uint32_t i = 1; i <= lines.count(); ++i) out.push_back(lines.at(i)->text());
    return out;
}

// Unpacks a tag into its four characters, high byte first, so the record of CTachometer gives
// "TACH". An unknown name gives an empty string, which fails a comparison instead of dereferencing
// null.
std::string signature(const char* name) {
    const SClassInfo* record = findCatalogueClass(name);
    if (!record) return "";
    // The fifth element ends the string. A tag of 0 makes the first character the terminator, so
    // it also reads as empty.
    char text[5] = {static_cast<char>(record->tag >> 24), static_cast<char>(record->tag >> 16),
                    static_cast<char>(record->tag >> 8), static_cast<char>(record->tag), 0};
    return text;
}

TEST(Catalogue, HoldsEveryClassOnceWithItsParentBeforeIt) {
    const auto catalogue = subsystemCatalogue();
    // The size is exact, so a class joining or leaving the catalogue must change this number, and
    // also the abstract or untagged count at the end when it is of that kind.
    ASSERT_EQ(catalogue.size(), 136u);
    std::set<const SClassInfo*> seen;
    std::set<std::uint32_t> tags;
    int abstract = 0, untagged = 0;
    for (const SCatalogueEntry& entry : catalogue) {
        const SClassInfo* r = entry.record;
        // The parent is looked up before the record itself is inserted, so a child listed ahead of
        // its parent fails, and so would a record naming itself as parent. A record with no parent
        // has nothing to check.
        if (r->parent) {
            EXPECT_TRUE(seen.count(r->parent)) << r->name.text();
        }
        EXPECT_TRUE(seen.insert(r).second) << r->name.text();
        // Tag 0 stands for "no tag" and is shared by several records, so only nonzero tags have to
        // be unique.
        if (r->tag != 0) {
            EXPECT_TRUE(tags.insert(r->tag).second) << r->name.text();
        }
        abstract += entry.isAbstract ? 1 : 0;
        untagged += r->tag == 0 ? 1 : 0;
        // The rule runs one way: an abstract entry must have no creator, but an entry without a
        // creator is not required here to be abstract.
        if (entry.isAbstract) {
            EXPECT_EQ(r->creator, nullptr) << r->name.text();
        }
        EXPECT_EQ(r->reserved, 0);
    }
    EXPECT_EQ(abstract, 21);
    EXPECT_EQ(untagged, 10);
}

TEST(Catalogue, LineageParentsAndSignatures) {
    // The expected list starts with the class itself, so a class with five ancestors gives six
    // names.
    EXPECT_EQ(lineage("CCollectiveTrimControl"),
              (std::vector<std::string>{"CCollectiveTrimControl", "CAeroTrimControl", "CController", "CDependent",
                                        "CAnnouncement", "CSubsystem"}));
    EXPECT_EQ(lineage("CTachometer"), (std::vector<std::string>{"CTachometer", "CTachometerBase", "CEngineSubsystem",
                                                                "CDependent", "CAnnouncement", "CSubsystem"}));
    struct Case {
        const char* name;
        const char* parent;
    } parents[] = {{"CDependent", "CAnnouncement"},
                   {"CBattery", "CDependent"},
                   {"CAirspeedIndicator", "CAirspeedIndicatorBase"},
                   {"CEngineFuelPump", "CFuelPumpControl"},
                   {"CStarterControl", "CEngineSubsystem"}};
    for (const Case& c : parents) EXPECT_STREQ(findCatalogueClass(c.name)->parent->name.text(), c.parent) << c.name;
    EXPECT_EQ(signature("CN1Tachometer"), "_N1_");
    EXPECT_EQ(signature("CTachometer"), "TACH");
    // Both lookups must return the same record address, not merely records with equal contents.
    EXPECT_EQ(findCatalogueTag(makeTag("ALTI")), findCatalogueClass("CAltimeter"));
    EXPECT_EQ(findCatalogueTag(makeTag("alti")), nullptr) << "tags are case-sensitive";
    // A class that has joined is listed with its own record, not a stand-in.
    for (const SClassInfo* own : {&CAltimeter::classRecord, &CFuelTank::classRecord, &CTachometer::classRecord,
                                  &CMagneticCompass::classRecord, &CCowlFlap::classRecord})
        EXPECT_EQ(findCatalogueClass(own->name.text()), own) << own->name.text();
}

// Runs over whatever the catalogue holds, so a class that gains a creator is covered without a
// change here.
TEST(Catalogue, EveryCreatorMakesItsOwnClassAndClonesKeepIt) {
    int made = 0;
    for (const SCatalogueEntry& entry : subsystemCatalogue()) {
        if (!entry.record->creator) continue;
        std::unique_ptr<CStreamableObject> object(entry.record->creator());
        auto* subsystem = dynamic_cast<CSubsystem*>(object.get());
        ASSERT_NE(subsystem, nullptr) << entry.record->name.text();
        // Records are compared by address. A class that fails to override classInfo() would return
        // its parent's record and be caught here.
        EXPECT_EQ(subsystem->classInfo(), entry.record) << entry.record->name.text();
        char text[5];
        // The signature is written into a five-character buffer and packed again with makeTag, so
        // the object's own answer must agree with the tag in its record.
        subsystem->classSignature(text);
        EXPECT_EQ(makeTag(text), entry.record->tag) << entry.record->name.text();
        std::unique_ptr<CSubsystem> copy(subsystem->clone());
        ASSERT_NE(copy, nullptr) << entry.record->name.text();
        // Catches a class that inherits clone() from its parent, since such a copy would be an
        // object of the parent class.
        EXPECT_EQ(copy->classInfo(), entry.record) << entry.record->name.text();
        ++made;
    }
    // Without this the test would pass even if every creator were null and the loop had checked
    // nothing.
    EXPECT_GT(made, 0);
}

// Also checks that a battery's unit id starts as its tag, before any description has been read.
TEST(Catalogue, ANewBatteryIsFullAndAVoltmeterCloneOwnsItsPolynomial) {
    std::unique_ptr<CStreamableObject> object(findCatalogueClass("CBattery")->creator());
    auto* battery = dynamic_cast<CBattery*>(object.get());
    ASSERT_NE(battery, nullptr);
    EXPECT_EQ(battery->getCharge(), 1.0f);
    EXPECT_EQ(battery->unitId(), makeTag("batt"));

    auto meter = std::make_unique<CVoltmeter>();
    // The polynomial is an object of its own inside the description, hence the nested <bgno> and
    // <endo>. Coefficients 0 and 2 mean 0 + 2x, so 3 converts to 6.
    readFromText(*meter, "<bgno>\n<cvrt>\n<bgno>\n<coef>\n0 2\n<endo>\n<endo>\n");
    std::unique_ptr<CVoltmeter> copy(meter->clone());
    meter.reset();  // the copy's polynomial is its own
    EXPECT_EQ(copy->convert(3.0), 6.0);
}

}  // namespace

namespace {

TEST(Catalogue, LightsStartWithTheirDefaultsAndClonesCopyTheirDescription) {
    // Hands the new object to the caller as a CSubsystem. The name must belong to a class with a
    // creator, because neither the record nor the creator is checked before the call.
    auto made = [](const char* name) {
        return std::unique_ptr<CSubsystem>(dynamic_cast<CSubsystem*>(findCatalogueClass(name)->creator()));
    };
    auto state = made("CLightSettingState");
    auto* lss = dynamic_cast<CLightSettingState*>(state.get());
    ASSERT_NE(lss, nullptr);
    // The level starts at full although the setting itself starts off; the two are separate
    // values.
    EXPECT_EQ(lss->getLevel(), 1.0f);
    EXPECT_EQ(lss->isOn(), 0);
    EXPECT_EQ(lss->getHardware(), hardware::STATE);
    auto light = made("CGearLight");
    EXPECT_EQ(light->getHardware(), hardware::LIGHT);
    EXPECT_EQ(light->getState(), 1);
    // The mood arrives as a word and is held as an enum value. Both fields are read back from the
    // clone, so this covers the reader and the copy together.
    readFromText(*light, "<bgno>\n<gNum>\n2\n<mood>\nTRANSIT\n<endo>\n");
    std::unique_ptr<CSubsystem> copy(light->clone());
    auto* gear = dynamic_cast<CGearLight*>(copy.get());
    ASSERT_NE(gear, nullptr);
    EXPECT_EQ(gear->gearNumber, 2);
    EXPECT_EQ(gear->mode, CGearLight::TRANSIT);
    auto annunciator = made("CAnnunciatorLight");
    // After this text blinkRate must be 0, not negative. The written description must still carry
    // the <blnk> value of 0.5 but leave <blpp> out.
    readFromText(*annunciator, "<bgno>\n<blpp>\n-3\n<blnk>\n0.5\n<endo>\n");
    EXPECT_EQ(dynamic_cast<CAnnunciatorLight*>(annunciator.get())->blinkRate, 0.0f);
    const std::string text = writeToText(*annunciator, "sveh", 0);
    EXPECT_NE(text.find("<blnk>\n0.5"), std::string::npos) << text;
    EXPECT_EQ(text.find("<blpp>"), std::string::npos) << text;
}

}  // namespace

namespace {

// Creates a class by name and returns it as T, which may be the class itself or one of its bases,
// as in create<CDependent>("CStarterControl"). If the object is not a T the result is null and the
// object is destroyed, so callers can assert on the pointer.
template <class T>
std::unique_ptr<T> create(const char* name) {
    std::unique_ptr<CStreamableObject> object(findCatalogueClass(name)->creator());
    auto* typed = dynamic_cast<T*>(object.get());
    // Ownership moves only after the cast has succeeded. Without the release, both smart pointers
    // would delete the same object.
    if (typed) object.release();
    return std::unique_ptr<T>(typed);
}

TEST(Catalogue, EngineBoundClassesStartWithTheirDefaults) {
    // One loop serves all four because each can be viewed as a CEngineSubsystem. Engine numbers
    // start at 1, not 0.
    for (const char* name : {"CEngineSubsystem", "CStarterControl", "CEngineStatus", "CSynchrophaser"}) {
        auto s = create<CEngineSubsystem>(name);
        ASSERT_NE(s, nullptr) << name;
        EXPECT_EQ(s->getEngineNumber(), 1) << name;
        EXPECT_EQ(s->getRpmOption(), 0) << name;
    }
    EXPECT_EQ(create<CDependent>("CRotoryIgnitionSwitch")->getState(), 1);
    EXPECT_EQ(create<CDependent>("CStarterControl")->getState(), 0);
    EXPECT_EQ(create<CDependent>("CStarterControl")->silentState(), 0);
    auto deice = create<CPropellerDeice>("CPropellerDeice");
    EXPECT_EQ(deice->cyclePeriod, 30);
    EXPECT_EQ(deice->heaterLoad, 18);
    EXPECT_EQ(create<CSynchrophaser>("CSynchrophaser")->spinRateLimit, 45.0f);
    EXPECT_EQ(create<CThrustReverseControl>("CThrustReverseControl")->groundOnly, 1);
}

TEST(Catalogue, EngineBoundClonesCopyOnlyTheirDescription) {
    auto reserve = create<CPerformanceReserve>("CPerformanceReserve");
    readFromText(*reserve, "<bgno>\n<lEng>\n1\n<rEng>\n2\n<endo>\n");
    // Stands for a value gathered while running. It is set after the description is read, so a
    // clone that copied every field would show 7 where a fresh 0 is expected.
    reserve->working[1] = 7.0f;
    std::unique_ptr<CPerformanceReserve> copy(reserve->clone());
    EXPECT_EQ(copy->rightEngine, 2);
    EXPECT_EQ(copy->working[1], 0.0f);
    EXPECT_EQ(copy->classInfo(), &CPerformanceReserve::classRecord);

    auto deice = create<CPropellerDeice>("CPropellerDeice");
    // This clone is taken before any array is read, so it shows that the flag stays false when the
    // description has no <aray>.
    std::unique_ptr<CPropellerDeice> plain(deice->clone());
    EXPECT_FALSE(plain->hasEngineArray);
    // The array gives its length first: 2, then the engines 1 and 2. The heater load of 20
    // replaces the default of 18.
    readFromText(*deice, "<bgno>\n<aray>\n2\n1\n2\n<heat>\n20\n<endo>\n");
    std::unique_ptr<CPropellerDeice> withArray(deice->clone());
    EXPECT_EQ(withArray->engineArray, (std::vector<std::int32_t>{1, 2}));
    EXPECT_EQ(withArray->heaterLoad, 20);

    auto status = create<CEngineStatus>("CEngineStatus");
    readFromText(*status, "<bgno>\n<mode>\nSTARTING\n<endo>\n");
    // The word STARTING is held as state 4. The temporary owner deletes the clone at the end of
    // the statement, after the value has been read.
    EXPECT_EQ(std::unique_ptr<CEngineStatus>(status->clone())->watchedState, 4);
}

}  // namespace

namespace {

TEST(Catalogue, MonitorsStartWithTheirDefaults) {
    EXPECT_EQ(create<CAltitudeMonitor>("CAltitudeMonitor")->getMode(), 1);
    EXPECT_EQ(create<CSpeedMonitor>("CSpeedMonitor")->mode, 0);
    auto meter = create<CFastSlowMeter>("CFastSlowMeter");
    EXPECT_EQ(meter->getFastSlowState(), 2);
    EXPECT_EQ(meter->speedRatio, 1.5f);
    EXPECT_EQ(meter->classInfo()->parent, &CStallWarning::classRecord);
    auto warning = create<CGearWarning>("CGearWarning");
    EXPECT_EQ(warning->updatePeriod(), 1.0f);
    // The countdown starts at one full period, the same 1.0 as updatePeriod().
    EXPECT_EQ(warning->updateCountdown(), 1.0f);
    EXPECT_EQ(warning->getState(), 0);
    EXPECT_EQ(create<CMarkerPanel>("CMarkerPanel")->working[1], -1);
}

TEST(Catalogue, MonitorReadersConvertKnotsAndWordsAndClonesCopyThem) {
    auto speed = create<CSpeedMonitor>("CSpeedMonitor");
    // KTAS selects mode 1, where a new monitor has 0. The limit is given in knots and held in feet
    // per second at 1.689 to the knot, so 100 becomes 168.9.
    readFromText(*speed, "<bgno>\n<mode>\nKTAS\n<sLim>\n100\n<endo>\n");
    std::unique_ptr<CSpeedMonitor> copy(speed->clone());
    EXPECT_EQ(copy->mode, 1);
    EXPECT_FLOAT_EQ(copy->limit, 168.9f);
    auto stall = create<CStallWarning>("CStallWarning");
    // The wing name contains spaces, so the reader has to take the whole line and not just its
    // first word.
    readFromText(*stall, "<bgno>\n<wing>\nLeft Inner Wing\n<_nf_>\n0.8\n<endo>\n");
    // Any non-null pointer serves here. The clone must come out with null, which shows that the
    // name is copied but the link found through it is not.
    stall->wingSection = stall.get();
    std::unique_ptr<CStallWarning> stallCopy(stall->clone());
    EXPECT_STREQ(stallCopy->wingName.text(), "Left Inner Wing");
    EXPECT_EQ(stallCopy->nearStallFactor, 0.8f);
    EXPECT_EQ(stallCopy->wingSection, nullptr) << "the copy finds its own wing";
}

}  // namespace

namespace {

TEST(Catalogue, MessageHoldersStartEmptyAndCopiesOwnTheirMessages) {
    auto monitor = create<CEngineMonitor>("CEngineMonitor");
    // Ten slots, of which the first four start enabled.
    EXPECT_EQ(std::vector<std::int32_t>(monitor->enabled, monitor->enabled + 10),
              (std::vector<std::int32_t>{1, 1, 1, 1, 0, 0, 0, 0, 0, 0}));
    // Slot 6 starts disabled and without a message, so finding it enabled and filled in the copy
    // shows that both tags were read and both results cloned.
    readFromText(*monitor, "<bgno>\n<gCHT>\n<mCHT>\n<bgno>\n<grou>\n'cht1'\n<endo>\n<endo>\n");
    // Changes the source only. The copy must show 4.8, the value it was built with.
    monitor->limits[8] = 1.0f;
    std::unique_ptr<CEngineMonitor> copy(monitor->clone());
    EXPECT_EQ(copy->enabled[6], 1);
    ASSERT_NE(copy->systems[6], nullptr);
    EXPECT_NE(copy->systems[6], monitor->systems[6]);
    EXPECT_EQ(copy->limits[8], 4.8f) << "the VAC low limit is not copied";

    auto contactor = create<CContactor>("CContactor");
    EXPECT_EQ(contactor->getState(), 0);
    readFromText(*contactor, "<bgno>\n<clos>\n<bgno>\n<grou>\n'bus1'\n<endo>\n<dlyO>\n2\n<endo>\n");
    std::unique_ptr<CContactor> contactorCopy(contactor->clone());
    // The source goes first, so the closing message reached through the copy has to be the copy's
    // own.
    contactor.reset();
    ASSERT_NE(contactorCopy->closer, nullptr);
    EXPECT_EQ(contactorCopy->openingDelay, 2.0f);

    auto clock = create<CDigitalClockOATSystem>("CDigitalClockOATSystem");
    // A quarter of a second gives four updates a second.
    EXPECT_EQ(clock->updatePeriod(), 0.25f);
    EXPECT_EQ(clock->forcePassFlag(), 1);
}

}  // namespace

namespace {

TEST(Catalogue, GenericIndicatorCopiesOwnTheirMessagesAndPolynomial) {
    auto indicator = create<CGenericIndicator>("CGenericIndicator");
    EXPECT_STREQ(indicator->operation, "++++");
    EXPECT_EQ(indicator->isActive(), 1);
    // One <mVal> gives one poll message. Coefficients 0 and 3 mean 0 + 3x, so 2 evaluates to 6
    // below, after the source is gone.
    readFromText(*indicator,
                 "<bgno>\n<mVal>\n<bgno>\n<grou>\n'bus1'\n<endo>\n<cvrt>\n<bgno>\n<coef>\n0 3\n<endo>\n"
                 "<alia>\nvolt\n<offV>\n1.5\n<endo>\n");
    std::unique_ptr<CGenericIndicator> copy(indicator->clone());
    indicator.reset();
    ASSERT_EQ(copy->pollMessages.size(), 1u);
    ASSERT_NE(copy->polynomial, nullptr);
    EXPECT_EQ(copy->polynomial->evaluate(2.0), 6.0);
    EXPECT_STREQ(copy->alias, "volt");
    EXPECT_EQ(create<CGenericMonitor>("CGenericMonitor")->getHardware(), hardware::STATE);
}

}  // namespace

namespace {

TEST(Catalogue, AnnunciatorAndSetsStartWithTheirDefaults) {
    // Each row holds the expected hardware type, starting state, silent state and parent for one
    // class.
    struct Case {
        const char* name;
        std::int32_t hardware;
        std::int32_t state;
        std::int32_t silent;
        const char* parent;
    } cases[] = {{"CAnnunciator", hardware::ANNUNCIATOR, 0, 1, "CDependent"},
                 {"CSwitchSet", hardware::SWITCH, 0, 0, "CSubsystemSet"},
                 {"CIndicatorSet", hardware::GAUGE, 1, 1, "CSubsystemSet"}};
    for (const Case& c : cases) {
        auto made = create<CDependent>(c.name);
        ASSERT_NE(made, nullptr) << c.name;
        EXPECT_EQ(made->getHardware(), c.hardware) << c.name;
        EXPECT_EQ(made->getState(), c.state) << c.name;
        EXPECT_EQ(made->silentState(), c.silent) << c.name;
        EXPECT_EQ(made->forcePassFlag(), 0) << c.name;
        EXPECT_EQ(made->subStepFlag(), 0) << c.name;
        EXPECT_EQ(made->classTag(), findCatalogueClass(c.name)->tag) << c.name;
        // Until a description says otherwise, the unit id is the same as the class tag.
        EXPECT_EQ(made->unitId(), findCatalogueClass(c.name)->tag) << c.name;
        EXPECT_STREQ(findCatalogueClass(c.name)->parent->name.text(), c.parent) << c.name;
    }
    EXPECT_EQ(lineage("CIndicatorSet"), (std::vector<std::string>{"CIndicatorSet", "CSubsystemSet", "CDependent",
                                                                  "CAnnouncement", "CSubsystem"}));
    auto switches = create<CSwitchSet>("CSwitchSet");
    EXPECT_EQ(switches->sync, 0);
    EXPECT_EQ(switches->onValue, 1);
    EXPECT_EQ(switches->offValue, 0);
    EXPECT_EQ(switches->getMemberCount(), 0);
    auto indicators = create<CIndicatorSet>("CIndicatorSet");
    EXPECT_EQ(indicators->scale, 1.0f);
    EXPECT_EQ(indicators->scaledMemberValue(), 0.0f) << "no member to read";
}

// Runs both set classes through the same steps: read, write, read the written text back, then
// clone and destroy the source.
TEST(Catalogue, SetsReadWriteAndCloneTheirOwnMembers) {
    // Two member messages, addressed to bus1 and bus2, are shared by both cases. The different
    // groups let a later check tell the second member from the first.
    const char* kMembers = "<smsg>\n<bgno>\n<grou>\n'bus1'\n<endo>\n<smsg>\n<bgno>\n<grou>\n'bus2'\n<endo>\n";
    struct Case {
        const char* name;
        std::string own;         // the class's own description lines
        // The switch set reads <ssOn> 5 together with <sync>, yet its written text must hold
        // <sync> and no <ssOn>. The indicator set must not write <sync>, which belongs to the
        // other class.
        const char* written;     // a line its description must carry
        const char* notWritten;  // a line it must leave out
    } cases[] = {{"CSwitchSet", "<sync>\n<ssOn>\n5\n<ssOf>\n-1\n", "<sync>", "<ssOn>"},
                 {"CIndicatorSet", "<scal>\n2.5\n", "<scal>\n2.5", "<sync>"}};
    for (const Case& c : cases) {
        auto set = create<CSubsystemSet>(c.name);
        ASSERT_NE(set, nullptr) << c.name;
        readFromText(*set, std::string("<bgno>\n") + kMembers + "<zero>\n<dflt>\n2\n<andx>\n1\n" + c.own + "<endo>\n");
        const std::string text = writeToText(*set, "sveh", 0);
        EXPECT_NE(text.find(c.written), std::string::npos) << c.name << text;
        EXPECT_EQ(text.find(c.notWritten), std::string::npos) << c.name << text;
        // The current index is looked for in the level form of the text, not in the vehicle form
        // used for the other checks.
        EXPECT_NE(writeToText(*set, "levl", 0).find("<andx>\n1"), std::string::npos) << c.name;

        auto again = create<CSubsystemSet>(c.name);
        readFromText(*again, text);
        // Writing, reading and writing again must give identical text, so a field that is written
        // but not read back, or read back differently, shows up here.
        EXPECT_EQ(writeToText(*again, "sveh", 0), text) << c.name;

        std::unique_ptr<CSubsystem> copy(set->clone());
        auto* copied = dynamic_cast<CSubsystemSet*>(copy.get());
        ASSERT_NE(copied, nullptr) << c.name;
        // Must stop the test on failure, because the lines below index two members.
        ASSERT_EQ(copied->getMemberCount(), 2) << c.name;
        EXPECT_NE(copied->members()[0], set->members()[0]) << c.name;
        set.reset();  // the copy's members are its own
        EXPECT_EQ(copied->members()[1]->group, makeTag("bus2")) << c.name;
        // Each member message has to name the copy as its receiver. One still naming the source
        // would point at an object that has just been destroyed.
        EXPECT_EQ(copied->members()[1]->receiver, copied) << c.name;
        EXPECT_EQ(copied->zeroBased, 1) << c.name;
        EXPECT_EQ(copied->defaultIndex, 2) << c.name;
        EXPECT_EQ(copied->index, 1) << c.name;
        EXPECT_EQ(writeToText(*copied, "sveh", 0), text) << c.name;
    }
}

TEST(Catalogue, AnAnnunciatorCloneListensWithItsOwnRequest) {
    auto annunciator = create<CAnnunciator>("CAnnunciator");
    // Three objects are nested here: the annunciator, its <info> request, and inside that, after
    // the identifier lowB, the message addressed to batt.
    readFromText(*annunciator,
                 "<bgno>\n<info>\n<bgno>\n<anId>\nlowB\n<bgno>\n<grou>\n'batt'\n<endo>\n<endo>\n<endo>\n");
    ASSERT_NE(annunciator->request.message(), nullptr);
    EXPECT_EQ(annunciator->request.tag(), makeTag("lowB"));
    EXPECT_EQ(annunciator->request.message()->receiver, annunciator.get());
    const std::string text = writeToText(*annunciator, "sveh", 0);
    EXPECT_NE(text.find("<info>"), std::string::npos) << text;

    std::unique_ptr<CAnnunciator> copy(annunciator->clone());
    // The messages must differ by address while the source is still alive; afterwards the copy's
    // message is checked for its receiver and group.
    EXPECT_NE(copy->request.message(), annunciator->request.message());
    annunciator.reset();
    ASSERT_NE(copy->request.message(), nullptr);
    EXPECT_EQ(copy->request.message()->receiver, copy.get());
    EXPECT_EQ(copy->request.message()->group, makeTag("batt"));
    // The text was saved before the source was destroyed, so it can still be compared with what
    // the copy writes.
    EXPECT_EQ(writeToText(*copy, "sveh", 0), text);
}

}  // namespace
