/*
 * Checks the registry against creators that return small marker objects, so each result shows
 * which creator ran. The tests build a local CInstance, register functions under pairs of tags,
 * and then call create, spawn, createAndLoad or invokeSpawned. Results of create, createAndLoad
 * and invokeSpawned belong to the caller and go into unique_ptr, while spawned objects stay with
 * the registry and are held as plain pointers. Creators, plug-in answers and init functions are
 * plain function pointers without state, so what they record goes into static or namespace
 * variables. Those outlive a test, which is why tests that read them reset them first.
 */
#include "core/object/instance.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/base/stream.h"
#include "core/base/streamable.h"
#include "core/object/eventhdl.h"
#include "core/object/registry.h"
#include "core/object/zylinstance.h"
#include "platform/testing/temp_folder.h"
#include "core/object/testing/object_world.h"

namespace {

struct Made : CStreamableObject {
    explicit Made(int k) : kind(k) {}
    ~Made() override { ++destroyed; }
    int kind;
    // Shared by every Made in the program, so a test that counts deletions sets it to zero before
    // it creates anything.
    static inline int destroyed = 0;
};

CStreamableObject* makeOne() { return new Made(1); }
CStreamableObject* makeTwo() { return new Made(2); }

// Null gives 0, a kind that no creator here uses. The cast is unchecked, so pass objects made as
// Made and nothing else.
int kindOf(CStreamableObject* object) { return object ? static_cast<Made*>(object)->kind : 0; }

// Records what the plug-in manager is asked for and answers with a marker object.
struct PluginProbe {
    // Static because answer is called through a plain function pointer and has no probe object to
    // write to.
    static inline std::vector<std::pair<std::uint32_t, std::uint32_t>> asked;
    static CStreamableObject* answer(std::uint32_t category, std::uint32_t classTag) {
        asked.emplace_back(category, classTag);
        return new Made(99);
    }
    PluginProbe() {
        asked.clear();
        // The earlier factory is kept and put back by the destructor, so a probe affects create
        // just for its own scope.
        previous = usePluginObjectFactory(answer);
    }
    ~PluginProbe() { usePluginObjectFactory(previous); }
    PluginObjectFactory previous;
};

constexpr std::uint32_t kWobj = makeTag("wobj");
constexpr std::uint32_t kMobj = makeTag("mobj");

TEST(InstanceTest, FirstRegistrationOfATripleWins) {
    CInstance registry;
    registry.registerClass(kWobj, kMobj, makeOne);
    registry.registerClass(kWobj, kMobj, makeTwo);
    // The second call is dropped rather than appended or swapped in, so the count stays 1 and
    // create below still runs makeOne.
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
    // A zero qualifier matches whatever the registration carries, here `qual`.
    EXPECT_NE(registry.findRegistration(kWobj, kMobj, 0), nullptr);
    EXPECT_NE(registry.findRegistration(kWobj, kMobj, makeTag("qual")), nullptr);
    EXPECT_EQ(registry.findRegistration(kWobj, kMobj, makeTag("othr")), nullptr);
    // `plan` was registered with the default qualifier 0. Asking for `qual` misses it, because a
    // zero in the registration is no wildcard; a zero in the request is.
    EXPECT_EQ(registry.findRegistration(kWobj, makeTag("plan"), makeTag("qual")), nullptr);
}

TEST(InstanceTest, UnknownPairGoesToThePluginManager) {
    CInstance registry;
    registry.registerClass(kWobj, kMobj, makeOne);
    {
        PluginProbe probe;
        // A registered pair is answered by its own creator, so the probe has recorded nothing by
        // the next line.
        std::unique_ptr<CStreamableObject> known(registry.create(kWobj, kMobj));
        EXPECT_TRUE(PluginProbe::asked.empty());
        std::unique_ptr<CStreamableObject> unknown(registry.create(makeTag("subs"), kMobj));
        EXPECT_EQ(kindOf(unknown.get()), 99);
        ASSERT_EQ(PluginProbe::asked.size(), 1u);
        // Both tags reach the plug-in side unchanged and in the order category, class tag.
        EXPECT_EQ(PluginProbe::asked[0], std::make_pair(makeTag("subs"), kMobj));
    }
    // Without a plug-in host an unknown pair creates nothing.
    EXPECT_EQ(registry.create(makeTag("subs"), kMobj), nullptr);
}

TEST(InstanceTest, CreatorThatFailsGivesNullWithoutAskingPlugins) {
    CInstance registry;
    // The return type is spelled out because a bare `return nullptr` would deduce std::nullptr_t,
    // and the lambda would then not convert to InstanceCreator.
    registry.registerClass(kWobj, kMobj, []() -> CStreamableObject* { return nullptr; });
    PluginProbe probe;
    EXPECT_EQ(registry.create(kWobj, kMobj), nullptr);
    // A matching registration settles the request even when its creator returns null. The plug-in
    // route is for pairs without a registration, not a second try after a failed one.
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
        // The second spawn finds the stored instance and returns it without running the creator
        // again.
        EXPECT_EQ(first, second);
        EXPECT_EQ(registry.spawned().count(), 1u);
        EXPECT_EQ(registry.findSpawned(kWobj, kMobj)->object(), first);
    }
    // Checked after the inner block, when the registry's destructor has run. One deletion for two
    // spawn calls confirms that both returned the same object and that the registry owned it.
    EXPECT_EQ(Made::destroyed, 1);
}

TEST(InstanceTest, SpawnOfAnUnregisteredPairDoesNothingEvenWithAPlugin) {
    CInstance registry;
    PluginProbe probe;
    // The probe would have answered with a kind 99 object, so null shows that spawn looks for a
    // registration first and does not fall through to create's plug-in route.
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
    // The object is deleted during release, while the registry still lives, so any pointer kept
    // from spawn dangles from here on.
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
        // Tags other than `valu` go to the base class, which must still see `endo` for the reading
        // to end.
        if (makeTag(tagText) != makeTag("valu")) return CStreamableObject::handleTag(tagText, stream);
        stream.readInt(value);
        return kHandled;
    }
    std::int32_t value = 0;
};

TEST(InstanceTest, CreateAndLoadReadsTheObjectFromTheWorldFolder) {
    TempFolder folder;
    // Declared after folder, so it is destroyed first: locals go in reverse order.
    ScopedCurrentFolder inFolder(folder.path());
    folder.write("world/registry_load_test.txt", "<bgno>\r\n<valu>\r\n42\r\n<endo>\r\n");
    CInstance registry;
    registry.registerClass(kWobj, kMobj, []() -> CStreamableObject* { return new Readable; });
    // The name is in capitals while the file was written in lower case, so the look-up in the
    // world folder must ignore case.
    std::unique_ptr<CStreamableObject> object(registry.createAndLoad(kWobj, kMobj, "REGISTRY_LOAD_TEST.TXT"));
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(static_cast<Readable*>(object.get())->value, 42);
    // createAndLoad stored nothing in the registry, so this spawn makes a second object and reads
    // the file again.
    auto* shared = static_cast<Readable*>(registry.spawn(kWobj, kMobj, "registry_load_test.txt"));
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(shared->value, 42);
}

// A shared object that answers copies of itself, as a world object answers clones.
struct Copyable : CStreamableObject, CEventHandler {
    explicit Copyable(int k) : kind(k) {}
    // Adding 100 marks a copy: the shared object of kind 1 answers copies of kind 101, which tells
    // a copy from the original.
    CStreamableObject* spawnCopy() override { return new Copyable(kind + 100); }
    int kind;
};

TEST(InstanceTest, InvokeSpawnedAnswersANewCopyOfTheSharedObject) {
    CInstance registry;
    registry.registerClass(kWobj, kMobj, []() -> CStreamableObject* { return new Copyable(1); });
    registry.registerClass(kWobj, makeTag("plain"), makeOne);
    EXPECT_EQ(registry.invokeSpawned(kWobj, kMobj), nullptr);  // nothing spawned yet
    auto* shared = static_cast<Copyable*>(registry.spawn(kWobj, kMobj, ""));
    std::unique_ptr<CStreamableObject> copy(registry.invokeSpawned(kWobj, kMobj));
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy.get(), shared);
    EXPECT_EQ(static_cast<Copyable*>(copy.get())->kind, 101);
    // Each call makes another object, and the copies are not entered among the spawned ones, so
    // the count below stays 1.
    std::unique_ptr<CStreamableObject> second(registry.invokeSpawned(kWobj, kMobj));
    EXPECT_NE(second.get(), copy.get());
    EXPECT_EQ(registry.spawned().count(), 1u);
    // An object that is no event handler makes no copy.
    registry.spawn(kWobj, makeTag("plain"), "");
    EXPECT_EQ(registry.invokeSpawned(kWobj, makeTag("plain")), nullptr);
}

// The init and kill functions append their names here, which makes the order of calls visible.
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
        // Either half of a pair may be null and is then skipped, both when the init functions run
        // and on deletion.
        registry.addInitKill(nullptr, killC);
        registry.addInitKill(initB, nullptr);
        registry.initialize();
        // The parentheses keep the commas inside the braces from splitting the macro's arguments.
        EXPECT_EQ(calls, (std::vector<std::string>{"initA", "initB"}));
        registry.runInitFunctions();
        // Nothing remembers that the init functions have run: two from initialize and two from
        // this call make four.
        EXPECT_EQ(calls.size(), 4u);
        calls.clear();
    }
    // Kill functions run in the order of registration, not in reverse, and once each although the
    // init functions ran twice.
    EXPECT_EQ(calls, (std::vector<std::string>{"killA", "killC"}));
}

}  // namespace
