#include "core/object/instance.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/object/registrations.h"
#include "core/object/zylinstance.h"
#include "core/stream.h"
#include "core/streamable.h"
#include "platform/testing/temp_folder.h"

namespace {

struct Made : CStreamableObject {
    explicit Made(int k) : kind(k) {}
    ~Made() override { ++destroyed; }
    int kind;
    static inline int destroyed = 0;
};

CStreamableObject* makeOne() { return new Made(1); }
CStreamableObject* makeTwo() { return new Made(2); }

int kindOf(CStreamableObject* object) { return object ? static_cast<Made*>(object)->kind : 0; }

// Records what the plug-in manager is asked for and answers with a marker object.
struct PluginProbe {
    static inline std::vector<std::pair<std::uint32_t, std::uint32_t>> asked;
    static CStreamableObject* answer(std::uint32_t category, std::uint32_t classTag) {
        asked.emplace_back(category, classTag);
        return new Made(99);
    }
    PluginProbe() {
        asked.clear();
        previous = setPluginObjectFactory(answer);
    }
    ~PluginProbe() { setPluginObjectFactory(previous); }
    PluginObjectFactory previous;
};

constexpr std::uint32_t kWobj = makeTag("wobj");
constexpr std::uint32_t kMobj = makeTag("mobj");

TEST(InstanceTest, FirstRegistrationOfATripleWins) {
    CInstance registry;
    registry.registerClass(kWobj, kMobj, makeOne);
    registry.registerClass(kWobj, kMobj, makeTwo);
    EXPECT_EQ(registry.registrations().count(), 1u);
    std::unique_ptr<CStreamableObject> object(registry.create(kWobj, kMobj));
    EXPECT_EQ(kindOf(object.get()), 1);
}

TEST(InstanceTest, TagsAreComparedWithCase) {
    CInstance registry;
    registry.registerClass(kWobj, makeTag("alti"), makeOne);
    registry.registerClass(kWobj, makeTag("ALTI"), makeTwo);
    std::unique_ptr<CStreamableObject> lower(registry.create(kWobj, makeTag("alti")));
    std::unique_ptr<CStreamableObject> upper(registry.create(kWobj, makeTag("ALTI")));
    EXPECT_EQ(kindOf(lower.get()), 1);
    EXPECT_EQ(kindOf(upper.get()), 2);
}

TEST(InstanceTest, QualifierNarrowsTheLookUpOnlyWhenGiven) {
    CInstance registry;
    registry.registerClass(kWobj, kMobj, makeOne, makeTag("qual"));
    registry.registerClass(kWobj, makeTag("plan"), makeTwo);
    EXPECT_NE(registry.findRegistration(kWobj, kMobj, 0), nullptr);
    EXPECT_NE(registry.findRegistration(kWobj, kMobj, makeTag("qual")), nullptr);
    EXPECT_EQ(registry.findRegistration(kWobj, kMobj, makeTag("othr")), nullptr);
    EXPECT_EQ(registry.findRegistration(kWobj, makeTag("plan"), makeTag("qual")), nullptr);
}

TEST(InstanceTest, UnknownPairGoesToThePluginManager) {
    CInstance registry;
    registry.registerClass(kWobj, kMobj, makeOne);
    {
        PluginProbe probe;
        std::unique_ptr<CStreamableObject> known(registry.create(kWobj, kMobj));
        EXPECT_TRUE(PluginProbe::asked.empty());
        std::unique_ptr<CStreamableObject> unknown(registry.create(makeTag("subs"), kMobj));
        EXPECT_EQ(kindOf(unknown.get()), 99);
        ASSERT_EQ(PluginProbe::asked.size(), 1u);
        EXPECT_EQ(PluginProbe::asked[0], std::make_pair(makeTag("subs"), kMobj));
    }
    // Without a plug-in host an unknown pair creates nothing.
    EXPECT_EQ(registry.create(makeTag("subs"), kMobj), nullptr);
}

TEST(InstanceTest, CreatorThatFailsGivesNullWithoutAskingPlugins) {
    CInstance registry;
    registry.registerClass(kWobj, kMobj, []() -> CStreamableObject* { return nullptr; });
    PluginProbe probe;
    EXPECT_EQ(registry.create(kWobj, kMobj), nullptr);
    EXPECT_TRUE(PluginProbe::asked.empty());
}

TEST(InstanceTest, SpawnMakesOneSharedInstanceOwnedByTheRegistry) {
    Made::destroyed = 0;
    {
        CInstance registry;
        registry.registerClass(kWobj, kMobj, makeOne);
        CStreamableObject* first = registry.spawn(kWobj, kMobj, "nofile.txt");
        CStreamableObject* second = registry.spawn(kWobj, kMobj, "nofile.txt");
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first, second);
        EXPECT_EQ(registry.spawned().count(), 1u);
        EXPECT_EQ(registry.findSpawned(kWobj, kMobj)->object(), first);
    }
    EXPECT_EQ(Made::destroyed, 1);
}

TEST(InstanceTest, SpawnOfAnUnregisteredPairDoesNothingEvenWithAPlugin) {
    CInstance registry;
    PluginProbe probe;
    EXPECT_EQ(registry.spawn(kWobj, kMobj, ""), nullptr);
    EXPECT_EQ(registry.spawned().count(), 0u);
    EXPECT_TRUE(PluginProbe::asked.empty());
}

TEST(InstanceTest, ReleaseDeletesTheSharedInstance) {
    Made::destroyed = 0;
    CInstance registry;
    registry.registerClass(kWobj, kMobj, makeOne);
    registry.spawn(kWobj, kMobj, "");
    registry.release(kWobj, kMobj);
    EXPECT_EQ(Made::destroyed, 1);
    EXPECT_EQ(registry.findSpawned(kWobj, kMobj), nullptr);
    registry.release(kWobj, kMobj);  // nothing left to release
}

TEST(InstanceTest, CreateAndLoadWithoutTheFileGivesTheObjectUnread) {
    CInstance registry;
    registry.registerClass(kWobj, kMobj, makeOne);
    std::unique_ptr<CStreamableObject> object(registry.createAndLoad(kWobj, kMobj, "no such file.txt"));
    EXPECT_EQ(kindOf(object.get()), 1);
}

struct Readable : CStreamableObject {
    int handleTag(const char* tagText, CStream& stream) override {
        if (makeTag(tagText) != makeTag("valu")) return CStreamableObject::handleTag(tagText, stream);
        stream.readInt(value);
        return kHandled;
    }
    std::int32_t value = 0;
};

TEST(InstanceTest, CreateAndLoadReadsTheObjectFromTheWorldFolder) {
    TempFolder folder;
    ScopedCurrentFolder inFolder(folder.path());
    folder.write("world/registry_load_test.txt", "<bgno>\r\n<valu>\r\n42\r\n<endo>\r\n");
    CInstance registry;
    registry.registerClass(kWobj, kMobj, []() -> CStreamableObject* { return new Readable; });
    std::unique_ptr<CStreamableObject> object(registry.createAndLoad(kWobj, kMobj, "REGISTRY_LOAD_TEST.TXT"));
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(static_cast<Readable*>(object.get())->value, 42);
    auto* shared = static_cast<Readable*>(registry.spawn(kWobj, kMobj, "registry_load_test.txt"));
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(shared->value, 42);
}

std::vector<std::string> calls;
void initA() { calls.push_back("initA"); }
void initB() { calls.push_back("initB"); }
void killA() { calls.push_back("killA"); }
void killC() { calls.push_back("killC"); }

TEST(InstanceTest, InitFunctionsRunInOrderAndKillFunctionsRunOnDeletion) {
    calls.clear();
    {
        CInstance registry;
        registry.addInitKill(initA, killA);
        registry.addInitKill(nullptr, killC);
        registry.addInitKill(initB, nullptr);
        registry.initialize();
        EXPECT_EQ(calls, (std::vector<std::string>{"initA", "initB"}));
        registry.runInitKill();
        EXPECT_EQ(calls.size(), 4u);
        calls.clear();
    }
    EXPECT_EQ(calls, (std::vector<std::string>{"killA", "killC"}));
}

// ---- the program's registry ----

TEST(ZylInstanceTest, RegistersEveryRowOfTheTableInOrder) {
    CZylInstance registry;
    const auto table = registrationTable();
    ASSERT_EQ(table.size(), 433u);
    ASSERT_EQ(registry.registrations().count(), 433u);
    for (std::size_t i = 0; i < table.size(); ++i) {
        const CInstanceReference* made = registry.registrations().at(static_cast<uint32_t>(i + 1));
        SCOPED_TRACE(table[i].className);
        EXPECT_EQ(made->category(), table[i].category);
        EXPECT_EQ(made->classTag(), table[i].classTag);
        EXPECT_EQ(made->qualifier(), 0u);
        EXPECT_EQ(made->creator(), table[i].creator);
    }
}

TEST(ZylInstanceTest, EveryRowIsCreatedByItsOwnCreatorNeverByAPlugin) {
    CZylInstance registry;
    PluginProbe probe;
    for (const SRegistrationRow& row : registrationTable()) {
        SCOPED_TRACE(row.className);
        const CInstanceReference* found = registry.findRegistration(row.category, row.classTag);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->creator(), row.creator);
        std::unique_ptr<CStreamableObject> object(registry.create(row.category, row.classTag));
        std::unique_ptr<CStreamableObject> direct(row.creator());
        EXPECT_EQ(object == nullptr, direct == nullptr);
    }
    EXPECT_TRUE(PluginProbe::asked.empty());
}

TEST(ZylInstanceTest, CategoriesComeInTheirRunsWithTheirCounts) {
    struct Run {
        const char* category;
        int count;
    };
    const Run runs[] = {{"wobj", 14}, {"came", 8}, {"gage", 138}, {"obcd", 1}, {"lnod", 3}, {"ledg", 1},  {"sway", 4},
                        {"ptcl", 1},  {"wobj", 1}, {"ptcl", 1},   {"wobj", 1}, {"engn", 8}, {"aapt", 35}, {"plgl", 11},
                        {"goal", 17}, {"vlit", 5}, {"subs", 173}, {"wobj", 1}, {"modl", 5}, {"fSub", 5}};
    std::vector<std::pair<std::string, int>> seen;
    for (const SRegistrationRow& row : registrationTable()) {
        char name[5];
        tagToString(row.category, name);
        if (seen.empty() || seen.back().first != name) seen.emplace_back(name, 0);
        ++seen.back().second;
    }
    ASSERT_EQ(seen.size(), std::size(runs));
    for (std::size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].first, runs[i].category) << "run " << i;
        EXPECT_EQ(seen[i].second, runs[i].count) << runs[i].category;
    }
}

TEST(ZylInstanceTest, ClassTagsAreUniqueWithinACategory) {
    std::set<std::pair<std::uint32_t, std::uint32_t>> pairs;
    for (const SRegistrationRow& row : registrationTable())
        EXPECT_TRUE(pairs.insert({row.category, row.classTag}).second) << row.className;
}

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
    const Case cases[] = {
        {"gage", "bgge", "CBitmapGauge"},
        {"subs", "bgge", nullptr},
        {"wobj", "comp", "CSimulatedObject"},
        {"gage", "comp", "CBasicCompassGauge"},
        {"came", "towr", "CTowerCam"},
        {"goal", "towr", "CGoalTower"},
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
    CZylInstance registry;
    const CInstanceReference* gauge = registry.findRegistration(category::gage, makeTag("aspd"));
    const CInstanceReference* loop = registry.findRegistration(category::aapt, makeTag("aspd"));
    ASSERT_NE(gauge, nullptr);
    ASSERT_NE(loop, nullptr);
    EXPECT_NE(gauge->creator(), loop->creator());
    EXPECT_EQ(registry.findRegistration(category::subs, makeTag("aspd")), nullptr);

    PluginProbe probe;
    std::unique_ptr<CStreamableObject> fromPlugin(registry.create(category::subs, makeTag("bgge")));
    EXPECT_EQ(kindOf(fromPlugin.get()), 99);
    ASSERT_EQ(PluginProbe::asked.size(), 1u);
    EXPECT_EQ(PluginProbe::asked[0], std::make_pair(category::subs, makeTag("bgge")));
}

TEST(ZylInstanceTest, UnknownPairWithoutPluginHostCreatesNothing) {
    CZylInstance registry;
    EXPECT_EQ(registry.create(category::subs, makeTag("bgge")), nullptr);
    EXPECT_EQ(registry.create(category::aapt, makeTag("egag")), nullptr);
}

TEST(ZylInstanceTest, EgagAndNgnsShareOneCreator) {
    CZylInstance registry;
    const CInstanceReference* egag = registry.findRegistration(category::subs, makeTag("egag"));
    const CInstanceReference* ngns = registry.findRegistration(category::subs, makeTag("ngns"));
    ASSERT_NE(egag, nullptr);
    ASSERT_NE(ngns, nullptr);
    EXPECT_EQ(egag->creator(), ngns->creator());
    // No other pair shares a creator.
    std::map<InstanceCreator, int> uses;
    for (const SRegistrationRow& r : registrationTable()) ++uses[r.creator];
    for (const auto& [creator, count] : uses) EXPECT_EQ(count, creator == ngns->creator() ? 2 : 1);
}

TEST(ZylInstanceTest, NonZeroQualifierFindsNoBuiltInClass) {
    CZylInstance registry;
    EXPECT_NE(registry.findRegistration(category::gage, makeTag("bgge"), 0), nullptr);
    EXPECT_EQ(registry.findRegistration(category::gage, makeTag("bgge"), makeTag("bgge")), nullptr);
}

TEST(ZylInstanceTest, AddsFourPoolResetsWithoutKillFunctions) {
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
    constexpr double kDegree = 3.14159265358979323846 / 180.0;

    const SAutopilotLoopSetup* aagl = findAutopilotLoopSetup(makeTag("aagl"));
    ASSERT_NE(aagl, nullptr);
    EXPECT_EQ(aagl->flags, 260);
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
        const bool hasTrim = setup.memberCount > 0 && setup.members[setup.memberCount - 1].tag == makeTag("ptrm");
        EXPECT_EQ(setup.trimWord, hasTrim);
    }
}

}  // namespace
