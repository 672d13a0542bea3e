/*
 * Exercises the key entries through the host table: defining keys, reading them back, releasing
 * them, and binding them to script and world objects. Most tests share a fixture whose key manager
 * has the default sets; one runs without any sets to show that nothing is then defined. Bindings
 * are checked by looking the key up in the controls of the object concerned, before and after
 * unbinding. Records with bogus object words check that a foreign record is refused before its
 * word is used.
 */
#include <gtest/gtest.h>

#include "core/input/controls.h"
#include "core/input/keys.h"
#include "core/sim/simobject.h"
#include "sdk/dllmanager.h"
#include "sdk/testing/hostapi_testing.h"
#include "sdk/wrappers.h"
#include "support/tag.h"
#include "wincore/testing/window_state.h"
#include "wincore/winmain.h"

namespace {

// The entries take tags as signed 32-bit numbers, hence the cast.
std::int32_t keyTag(const char* text) { return static_cast<std::int32_t>(makeTag(text)); }

class KeyEntriesTest : public HostApiSituationTest {
protected:
    void SetUp() override {
        HostApiSituationTest::SetUp();
        // Supplies the "Global Keys" set that new keys go into, and the 'paus' key that a later
        // test reads.
        keyManager->buildDefaultSets();
    }
    void* defineKey(const char* id, const char* name, std::int32_t code, std::int32_t modifiers) {
        return entry<ZylDefineKeyFn>(kHostDefineKey)(keyTag(id), name, code, modifiers);
    }
    ScopedWindowState window_;
};

TEST_F(KeyEntriesTest, DefineKeyTwiceKeepsTheFirstBinding) {
    void* first = defineKey("zrst", "Reset Position", 0x13, 5);
    ASSERT_NE(first, nullptr);
    // The second call returns the first key and ignores its own name, code and modifiers.
    EXPECT_EQ(defineKey("zrst", "Something Else", 0x20, 0), first);
    const CZylKey* key = keyManager->findKeyById("zrst");
    ASSERT_EQ(static_cast<void*>(const_cast<CZylKey*>(key)), first);
    EXPECT_EQ(key->name(), "Reset Position");
    // Modifiers 5 are the control and shift bits together, moved up by 16 to 0x50000.
    EXPECT_EQ(key->code(), 0x13u | kKeyControl | kKeyShift);
    EXPECT_EQ(keyManager->lookupSetByName("Global Keys")->findKey(makeTag("zrst")), key);
}

// Does not use the fixture, whose SetUp would build the default sets, and so fills a table of its
// own.
TEST(KeyEntriesWithoutGlobalSet, DefineKeyDefinesNothing) {
    ScopedKeyManager keys;  // no sets at all
    ZylHostEntry table[ZYL_HOST_API_ENTRIES] = {};
    fillHostApi(table);
    auto define = reinterpret_cast<ZylDefineKeyFn>(table[kHostDefineKey]);
    EXPECT_EQ(define(keyTag("zrst"), "Reset", 0x13, 5), nullptr);
    EXPECT_EQ(keyManager->findKeyById("zrst"), nullptr);
}

TEST_F(KeyEntriesTest, AssignmentAndFlagsSplitTheCodeOrAnswerZero) {
    // 0x113 does not fit in one byte, which shows that the code half is 16 bits wide and that its
    // upper part does not leak into the modifiers.
    defineKey("zrst", "Reset", 0x113, 5);
    struct Case {
        const char* id;
        std::int32_t code, modifiers, flags;
    };
    // The rows are a key defined here with modifiers, one from the default sets without any, and a
    // tag that no key has.
    for (const Case& c : {Case{"zrst", 0x113, 5, 0x50113}, Case{"paus", 0x19, 0, 0x19}, Case{"none", 0, 0, 0}}) {
        // Starting from -1 proves that the entry writes the zeros for the unknown key and does not
        // merely leave the variables alone.
        std::int32_t code = -1, modifiers = -1;
        entry<ZylGetKeyAssignmentFn>(kHostGetKeyAssignment)(keyTag(c.id), &code, &modifiers);
        EXPECT_EQ(code, c.code) << c.id;
        EXPECT_EQ(modifiers, c.modifiers) << c.id;
        EXPECT_EQ(entry<ZylGetKeyFlagsFn>(kHostGetKeyFlags)(keyTag(c.id)), c.flags) << c.id;
    }
}

TEST_F(KeyEntriesTest, ReleasingABindingClearsItsKeyDownMarkOnly) {
    defineKey("zrst", "Reset", 0x13, 0);
    // Two neighbouring codes are marked as down, though only 0x13 belongs to a key of this test;
    // the mark at 0x14 must survive.
    keyDown[0x13] = 1;
    keyDown[0x14] = 1;
    // An unknown tag finds no key, so no code is released.
    entry<ZylReleaseKeyBindingFn>(kHostReleaseKeyBinding)(keyTag("none"));
    EXPECT_EQ(keyDown[0x13], 1);
    entry<ZylReleaseKeyBindingFn>(kHostReleaseKeyBinding)(keyTag("zrst"));
    EXPECT_EQ(keyDown[0x13], 0);
    EXPECT_EQ(keyDown[0x14], 1);
}

TEST_F(KeyEntriesTest, AScriptObjectIsAListedRecordWithAWrapperThatHoldsItsKeys) {
    int pluginObject = 0;
    // The list may already hold records, so the test compares with this count and not with zero.
    const std::uint32_t listed = SDLLObjectList.count();
    SDLLObject* record = entry<ZylCreateScriptObjectFn>(kHostCreateScriptObject)(nullptr, &pluginObject);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(SDLLObjectList.count(), listed + 1);
    EXPECT_EQ(record->userData, &pluginObject);
    EXPECT_EQ(record->familyTag, keyTag("dllp"));
    EXPECT_EQ(record->classTag, keyTag("dllp"));
    auto* script = reinterpret_cast<CDLLScript*>(record->object);
    ASSERT_NE(script, nullptr);

    defineKey("zrst", "Reset", 0x13, 5);
    const CZylKey* key = keyManager->findKeyById("zrst");
    EXPECT_EQ(entry<ZylObjectKeyFn>(kHostBindObjectKey)(keyTag("zrst"), record), 1);
    // The script's own controls are searched, which shows that the binding went to the wrapper the
    // record points at.
    const CControlEvent* bound = script->controls()->findEvent(key);
    ASSERT_NE(bound, nullptr);
    EXPECT_EQ(entry<ZylObjectKeyFn>(kHostUnbindObjectKey)(keyTag("zrst"), record), 1);
    EXPECT_EQ(script->controls()->findEvent(key), nullptr);

    // Deletes the wrapper along with the record, so neither script nor record may be used after
    // this.
    entry<ZylDestroyScriptObjectFn>(kHostDestroyScriptObject)(record);
    EXPECT_EQ(SDLLObjectList.count(), listed);

    // a record the host does not list, with a word that is no wrapper, is not touched
    SDLLObject stranger{};
    stranger.familyTag = keyTag("dllp");
    // With the right family tag, only the list check keeps 12345 from being deleted as a wrapper;
    // the unchanged word shows that the entry returned early.
    stranger.object = 12345;
    entry<ZylDestroyScriptObjectFn>(kHostDestroyScriptObject)(&stranger);
    EXPECT_EQ(stranger.object, 12345);
}

TEST_F(KeyEntriesTest, AWorldObjectRecordBindsInItsObjectsControls) {
    auto* object = new CSimulatedObject;
    situation->addObject(object);
    defineKey("zrst", "Reset", 0x13, 5);
    const CZylKey* key = keyManager->findKeyById("zrst");
    // A local record the host never listed is enough here, because a 'wobj' record is resolved by
    // its object's serial number.
    SDLLObject record{};
    record.familyTag = keyTag("wobj");
    record.object = static_cast<std::intptr_t>(object->serial());
    ASSERT_NE(object->controlManager(), nullptr);
    EXPECT_EQ(entry<ZylObjectKeyFn>(kHostBindObjectKey)(keyTag("zrst"), &record), 1);
    EXPECT_NE(object->controlManager()->findEvent(key), nullptr);
    EXPECT_EQ(entry<ZylObjectKeyFn>(kHostUnbindObjectKey)(keyTag("zrst"), &record), 1);
    EXPECT_EQ(object->controlManager()->findEvent(key), nullptr);
    // The serial is in range but belongs to no object, so the lookup fails and the entry answers
    // 0.
    record.object = static_cast<std::intptr_t>(object->serial()) + 1000;  // no such object
    EXPECT_EQ(entry<ZylObjectKeyFn>(kHostBindObjectKey)(keyTag("zrst"), &record), 0);
}

TEST_F(KeyEntriesTest, RecordsOfOtherFamiliesBindNothing) {
    defineKey("zrst", "Reset", 0x13, 5);
    // 'dllp' here is a record the host did not make
    for (const char* family : {"dpnd", "gage", "came", "wind", "cont", "dllp"}) {
        SDLLObject record{};
        record.familyTag = keyTag(family);
        // Positive and within the range of serials, so a 'wobj' record would pass the range check
        // with it. The other families are refused by their tag, and 'dllp' because the record is
        // not listed.
        record.object = 12345;  // neither a wrapper nor a world object
        EXPECT_EQ(entry<ZylObjectKeyFn>(kHostBindObjectKey)(keyTag("zrst"), &record), 0) << family;
        EXPECT_EQ(entry<ZylObjectKeyFn>(kHostUnbindObjectKey)(keyTag("zrst"), &record), 0) << family;
    }
    EXPECT_EQ(entry<ZylObjectKeyFn>(kHostBindObjectKey)(keyTag("zrst"), nullptr), 0);
}

}  // namespace
