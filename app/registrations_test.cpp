/*
 * Checks the built-in class table against the registry filled from it, and the fixed autopilot
 * loop values against that same table. Tests that go through the registry call
 * installRegistrations first and then construct a fresh CZylInstance, which comes up already
 * filled. The others read registrationTable directly or look a pair up by its text tags through
 * the row helper. Where a plug-in request matters, a PluginProbe takes over the plug-in factory
 * for its scope, logs the requests in a static list and answers with a Made marker.
 */
#include "app/registrations.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/object/zylinstance.h"
#include "core/base/streamable.h"
#include "core/subsystems/subsystem.h"
#include "core/object/testing/object_world.h"

namespace {

struct Made : CStreamableObject {
    explicit Made(int k) : kind(k) {}
    ~Made() override { ++destroyed; }
    int kind;
    static inline int destroyed = 0;
};


// Null gives 0, so a failed creation can't pass for a marker. The cast is unchecked: pass only
// null or an object that PluginProbe::answer made.
int kindOf(CStreamableObject* object) { return object ? static_cast<Made*>(object)->kind : 0; }

// Records what the plug-in manager is asked for and answers with a marker object.
struct PluginProbe {
    // Static because answer has no probe object to write to. The list therefore outlives each
    // probe and is shared by the tests that use one.
    static inline std::vector<std::pair<std::uint32_t, std::uint32_t>> asked;
    static CStreamableObject* answer(std::uint32_t category, std::uint32_t classTag) {
        asked.emplace_back(category, classTag);
        return new Made(99);
    }
    // Empties the list left by an earlier test before answer goes in, so the counts a test reads
    // are its own.
    PluginProbe() {
        asked.clear();
        previous = usePluginObjectFactory(answer);
    }
    // Puts the earlier factory back. Otherwise UnknownPairWithoutPluginHostCreatesNothing, run
    // later in the same process, would get a marker where it expects null.
    ~PluginProbe() { usePluginObjectFactory(previous); }
    PluginObjectFactory previous;
};

TEST(ZylInstanceTest, RegistersEveryRowOfTheTableInOrder) {
    // Has to come before the registry is constructed: the count is checked straight after
    // construction, with no call in between that could fill it.
    installRegistrations();
    CZylInstance registry;
    const auto table = registrationTable();
    ASSERT_EQ(table.size(), 441u);
    ASSERT_EQ(registry.registrations().count(), 441u);
    for (std::size_t i = 0; i < table.size(); ++i) {
        // The registry's list counts from 1 and the table from 0, so row 0 is compared with entry
        // 1 and row 440 with entry 441. The size checks above keep both indexes in range.
        const CInstanceReference* made = registry.registrations().at(static_cast<uint32_t>(i + 1));
        SCOPED_TRACE(table[i].className);
        EXPECT_EQ(made->category(), table[i].category);
        EXPECT_EQ(made->classTag(), table[i].classTag);
        EXPECT_EQ(made->qualifier(), 0u);
        EXPECT_EQ(made->creator(), table[i].creator);
    }
}

TEST(ZylInstanceTest, EveryRowIsCreatedByItsOwnCreatorNeverByAPlugin) {
    installRegistrations();
    CZylInstance registry;
    PluginProbe probe;
    for (const SRegistrationRow& row : registrationTable()) {
        SCOPED_TRACE(row.className);
        const CInstanceReference* found = registry.findRegistration(row.category, row.classTag);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->creator(), row.creator);
        std::unique_ptr<CStreamableObject> object(registry.create(row.category, row.classTag));
        std::unique_ptr<CStreamableObject> direct(row.creator());
        // The two calls make separate objects, so their addresses can't be compared. A creator may
        // return null, and then create has to return null too without turning to the plug-in
        // factory.
        EXPECT_EQ(object == nullptr, direct == nullptr);
    }
    EXPECT_TRUE(PluginProbe::asked.empty());
}

// Run-length encodes the table by category, which pins the order as well as the totals. A category
// may come back later: wobj has a run of 14 and three more runs of 1. The twenty counts add up to
// the 441 rows, so a new row needs its run changed here as well.
TEST(ZylInstanceTest, CategoriesComeInTheirRunsWithTheirCounts) {
    struct Run {
        const char* category;
        int count;
    };
    const Run runs[] = {{"wobj", 14}, {"came", 8}, {"gage", 139}, {"obcd", 1}, {"lnod", 3}, {"ledg", 1},  {"sway", 4},
                        {"ptcl", 1},  {"wobj", 1}, {"ptcl", 1},   {"wobj", 1}, {"engn", 8}, {"aapt", 35}, {"plgl", 17},
                        {"goal", 18}, {"vlit", 5}, {"subs", 173}, {"wobj", 1}, {"modl", 5}, {"fSub", 5}};
    std::vector<std::pair<std::string, int>> seen;
    for (const SRegistrationRow& row : registrationTable()) {
        char name[5];
        tagToString(row.category, name);
        // Only the latest run is compared, so a wobj row after a ptcl row opens a new run instead
        // of raising the first one's 14.
        if (seen.empty() || seen.back().first != name) seen.emplace_back(name, 0);
        ++seen.back().second;
    }
    // Must stop the test on a mismatch, since the loop below indexes runs by the length of seen.
    ASSERT_EQ(seen.size(), std::size(runs));
    for (std::size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].first, runs[i].category) << "run " << i;
        EXPECT_EQ(seen[i].second, runs[i].count) << runs[i].category;
    }
}

// Uniqueness is by pair: insert reports false for a repeated category and tag, while comp may
// stand under both wobj and gage.
TEST(ZylInstanceTest, ClassTagsAreUniqueWithinACategory) {
    std::set<std::pair<std::uint32_t, std::uint32_t>> pairs;
    for (const SRegistrationRow& row : registrationTable())
        EXPECT_TRUE(pairs.insert({row.category, row.classTag}).second) << row.className;
}

// Scans from the front and returns the first match, or null when the pair is absent. The pointer
// refers to the table's own row, not a copy.
const SRegistrationRow* row(const char* categoryTag, const char* classTag) {
    for (const SRegistrationRow& r : registrationTable())
        if (r.category == makeTag(categoryTag) && r.classTag == makeTag(classTag)) return &r;
    return nullptr;
}

TEST(ZylInstanceTest, ClassesOfTheTable) {
    struct Case {
        const char* category;
        const char* tag;
        const char* className;  // null: not registered in that category
    };
    // Picked for tags that are easy to confuse: the same tag under several categories, such as
    // towr, and tags that differ only in case, such as alti for CAltimeterV1 and ALTI for
    // CAltimeter.
    const Case cases[] = {
        {"gage", "bgge", "CBitmapGauge"},
        {"subs", "bgge", nullptr},
        {"wobj", "comp", "CSimulatedObject"},
        {"gage", "comp", "CBasicCompassGauge"},
        {"came", "towr", "CTowerCam"},
        {"goal", "towr", "CGoalTower"},
        {"goal", "cntr", "CGoalCenter"},
        {"subs", "cntr", "CContactor"},
        {"subs", "alti", "CAltimeterV1"},
        {"subs", "ALTI", "CAltimeter"},
        {"gage", "aspd", "CAirspeedGauge"},
        {"aapt", "aspd", "CASpeedHold"},
        {"subs", "aspd", nullptr},
        {"gage", "2ned", "CTwoNeedleGauge"},
        {"subs", "_N1_", "CN1Tachometer"},
        {"engn", "eZnJ", "CEzJetEngine"},
        {"fSub", "fSub", "CFuelSubsys"},
        {"wobj", "cldb", "CCollisionDebug"},
        {"modl", "keyf", "CKeyframeModel"},
    };
    for (const Case& c : cases) {
        const SRegistrationRow* r = row(c.category, c.tag);
        if (!c.className) {
            EXPECT_EQ(r, nullptr) << c.category << " " << c.tag;
        } else {
            ASSERT_NE(r, nullptr) << c.category << " " << c.tag;
            EXPECT_STREQ(r->className, c.className);
        }
    }
}

TEST(ZylInstanceTest, SameTagInAnotherCategoryIsADifferentRegistration) {
    installRegistrations();
    CZylInstance registry;
    const CInstanceReference* gauge = registry.findRegistration(category::gage, makeTag("aspd"));
    const CInstanceReference* loop = registry.findRegistration(category::aapt, makeTag("aspd"));
    ASSERT_NE(gauge, nullptr);
    ASSERT_NE(loop, nullptr);
    EXPECT_NE(gauge->creator(), loop->creator());
    EXPECT_EQ(registry.findRegistration(category::subs, makeTag("aspd")), nullptr);

    PluginProbe probe;
    // bgge is registered under gage but not under subs, so the request goes on to the factory with
    // both tags unchanged.
    std::unique_ptr<CStreamableObject> fromPlugin(registry.create(category::subs, makeTag("bgge")));
    EXPECT_EQ(kindOf(fromPlugin.get()), 99);
    ASSERT_EQ(PluginProbe::asked.size(), 1u);
    EXPECT_EQ(PluginProbe::asked[0], std::make_pair(category::subs, makeTag("bgge")));
}

TEST(ZylInstanceTest, UnknownPairWithoutPluginHostCreatesNothing) {
    installRegistrations();
    CZylInstance registry;
    EXPECT_EQ(registry.create(category::subs, makeTag("bgge")), nullptr);
    // egag is a registered tag, but under subs; the category has to match too.
    EXPECT_EQ(registry.create(category::aapt, makeTag("egag")), nullptr);
}

TEST(ZylInstanceTest, EgagAndNgnsShareOneCreator) {
    installRegistrations();
    CZylInstance registry;
    const CInstanceReference* egag = registry.findRegistration(category::subs, makeTag("egag"));
    const CInstanceReference* ngns = registry.findRegistration(category::subs, makeTag("ngns"));
    ASSERT_NE(egag, nullptr);
    ASSERT_NE(ngns, nullptr);
    EXPECT_EQ(egag->creator(), ngns->creator());
    // No other pair shares a creator.
    std::map<InstanceCreator, int> uses;
    for (const SRegistrationRow& r : registrationTable()) ++uses[r.creator];
    // With 441 rows and one shared creator the map holds 440 entries: one counted twice, the rest
    // once.
    for (const auto& [creator, count] : uses) EXPECT_EQ(count, creator == ngns->creator() ? 2 : 1);
}

TEST(ZylInstanceTest, NonZeroQualifierFindsNoBuiltInClass) {
    installRegistrations();
    CZylInstance registry;
    EXPECT_NE(registry.findRegistration(category::gage, makeTag("bgge"), 0), nullptr);
    // The built-in rows are registered with qualifier 0, so the same pair asked for with another
    // qualifier finds nothing.
    EXPECT_EQ(registry.findRegistration(category::gage, makeTag("bgge"), makeTag("bgge")), nullptr);
}

TEST(ZylInstanceTest, AddsFourPoolResetsWithoutKillFunctions) {
    installRegistrations();
    CZylInstance registry;
    ASSERT_EQ(registry.initKills().count(), 4u);
    for (uint32_t i = 1; i <= 4; ++i) {
        EXPECT_NE(registry.initKills().at(i)->init(), nullptr);
        EXPECT_EQ(registry.initKills().at(i)->kill(), nullptr);
    }
    registry.initialize();
}

TEST(AutopilotSetupTest, CoversEveryControlLoopOfTheTable) {
    std::vector<std::uint32_t> loops;
    for (const SRegistrationRow& r : registrationTable())
        if (r.category == category::aapt) loops.push_back(r.classTag);
    const auto setups = autopilotLoopSetups();
    // Equal sizes make loops[i] valid below, where the setups must follow the order of the table's
    // aapt rows.
    ASSERT_EQ(setups.size(), loops.size());
    for (std::size_t i = 0; i < setups.size(); ++i) {
        EXPECT_EQ(setups[i].tag, loops[i]);
        char name[5];
        tagToString(setups[i].tag, name);
        const SRegistrationRow* registered = row("aapt", name);
        ASSERT_NE(registered, nullptr);
        EXPECT_STREQ(setups[i].className, registered->className);
    }
}

TEST(AutopilotSetupTest, FixedValuesOfCompoundLoops) {
    // The setups hold radians: 10 degrees is about 0.1745 and 30 degrees about 0.5236.
    constexpr double kDegree = 3.14159265358979323846 / 180.0;

    const SAutopilotLoopSetup* aagl = findAutopilotLoopSetup(makeTag("aagl"));
    ASSERT_NE(aagl, nullptr);
    EXPECT_EQ(aagl->flags, 260);
    // aagl fills all four slots of the members array, so this count is also the largest the struct
    // can hold.
    ASSERT_EQ(aagl->memberCount, 4);
    const char* memberTags[] = {"aalt", "avrh", "apit", "ptrm"};
    const int memberFlags[] = {260, 260, 260, 256};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(aagl->members[i].tag, makeTag(memberTags[i]));
        EXPECT_EQ(aagl->members[i].flags, memberFlags[i]);
    }
    EXPECT_TRUE(aagl->trimWord);
    EXPECT_DOUBLE_EQ(aagl->angle, 10 * kDegree);
    EXPECT_FALSE(aagl->simple);

    const SAutopilotLoopSetup* zlbs = findAutopilotLoopSetup(makeTag("zlbs"));
    ASSERT_NE(zlbs, nullptr);
    EXPECT_TRUE(zlbs->simple);
    EXPECT_DOUBLE_EQ(zlbs->angle, 30 * kDegree);
    EXPECT_EQ(zlbs->memberCount, 2);
    EXPECT_FALSE(zlbs->trimWord);

    const SAutopilotLoopSetup* aspd = findAutopilotLoopSetup(makeTag("aspd"));
    ASSERT_NE(aspd, nullptr);
    EXPECT_TRUE(aspd->gain);
    // Members are stored outermost first, so index 0 is the loop that aspd drives directly.
    EXPECT_EQ(aspd->members[0].tag, makeTag("abrk"));

    const SAutopilotLoopSetup* paoa = findAutopilotLoopSetup(makeTag("paoa"));
    ASSERT_NE(paoa, nullptr);
    EXPECT_EQ(paoa->flags, 268);

    EXPECT_EQ(findAutopilotLoopSetup(makeTag("zpit"))->cleared, EOwnWordsCleared::fiveWords);
    EXPECT_EQ(findAutopilotLoopSetup(makeTag("abrk"))->cleared, EOwnWordsCleared::oneWord);
    EXPECT_EQ(findAutopilotLoopSetup(makeTag("ptrm")), nullptr);  // only a member, never registered
}

TEST(AutopilotSetupTest, OnlyEzLoopsAreSimpleAndTrimWordsGoWithAPitchTrimMember) {
    for (const SAutopilotLoopSetup& setup : autopilotLoopSetups()) {
        char name[5];
        tagToString(setup.tag, name);
        SCOPED_TRACE(name);
        EXPECT_EQ(setup.simple, name[0] == 'z');
        // The count is tested first because a loop without members would otherwise index -1. For
        // aagl the count is 4, so members[3], ptrm, is the innermost and the trim word must be
        // set.
        const bool hasTrim = setup.memberCount > 0 && setup.members[setup.memberCount - 1].tag == makeTag("ptrm");
        EXPECT_EQ(setup.trimWord, hasTrim);
    }
}

}  // namespace

namespace {

// Calls the creators straight from the table, with no registry involved. egag is left out of the
// list because its creator is the one that makes an object tagged ngns, so it could not match its
// own tag; the last line checks that sharing instead.
TEST(ZylInstanceTest, SubsystemRowsMakeTheirClassUnderTheirTag) {
    for (const char* tag : {"dpnd", "ngns", "batt", "amps", "volt", "freq", "rign", "strt", "ignc", "StIg", "neto", "navi",
                            "rnav", "comm", "adfr", "adio", "xpdr", "cadd"}) {
        const SRegistrationRow* r = row("subs", tag);
        ASSERT_NE(r, nullptr) << tag;
        std::unique_ptr<CStreamableObject> made(r->creator());
        const auto* subsystem = dynamic_cast<const CSubsystem*>(made.get());
        ASSERT_NE(subsystem, nullptr) << tag;
        EXPECT_EQ(subsystem->classTag(), makeTag(tag)) << tag;
        EXPECT_EQ(subsystem->classInfo()->tag, makeTag(tag)) << tag;
    }
    EXPECT_EQ(row("subs", "egag")->creator, row("subs", "ngns")->creator);
}

}  // namespace
