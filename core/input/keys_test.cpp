/*
 * Pins down what the key manager promises: the built-in sets, lookups, rebinding, held keys, key
 * names and the key file. Tests without a fixture work in memory on a manager or set of their own.
 * KeyFileTest gives a fresh current folder, where a test either writes a short key file and loads
 * it over the built-in sets, or saves one manager and loads the result into a second to compare.
 * KeyDownTest clears the shared keyDown table and then sets entries by hand. Expected counts,
 * codes and labels repeat the built-in key tables, so a change there has to be made here too.
 */
#include "core/input/keys.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "core/input/builtinkeys.h"
#include "support/testing/fatal_testing.h"
#include "platform/testing/child_process.h"
#include "platform/testing/temp_folder.h"
#include "wincore/testing/window_state.h"
#include "wincore/winmain.h"

namespace {

// The first character lands in the highest byte, so "menu" gives 0x6D656E75. Tags shorter than
// four letters are padded with spaces, as in "esc " and "who ".
constexpr std::uint32_t id(const char* text) { return makeTag(text); }

// A missing key fails the test without ending it. The result is then 0xFFFFFFFF rather than 0,
// because 0 is the valid code of an unbound key and could satisfy a caller that expects one.
std::uint32_t codeOf(const CZylKeyManager& manager, const char* keyId) {
    const CZylKey* key = manager.findKeyById(keyId);
    EXPECT_NE(key, nullptr) << keyId;
    return key ? key->code() : 0xFFFFFFFF;
}

// Counts keys per set, so an ID held by two sets counts twice.
int totalKeys(const CZylKeyManager& manager) {
    int total = 0;
    for (int i = 0; i < manager.setCount(); ++i) total += manager.setAt(i)->keyCount();
    return total;
}

// Key files live in a "keyfiles" folder below a fresh current folder.
class KeyFileTest : public ::testing::Test {
protected:
    // The members are built before SetUp runs, so the current folder is already the temporary one
    // and this relative path falls inside it.
    void SetUp() override { std::filesystem::create_directories("keyfiles"); }
    void write(const char* name, const std::string& text) const { folder.write(std::string("keyfiles/") + name, text); }
    std::string read(const char* name) const { return folder.read(std::string("keyfiles/") + name); }

    // Declared before current, whose initializer needs its path. Destruction runs in reverse, so
    // current is destroyed while the folder object still exists.
    TempFolder folder;
    ScopedCurrentFolder current{folder.path()};
};

TEST_F(KeyFileTest, WithoutKeyFileTheBuiltInSetsApply) {
    CZylKeyManager manager;
    manager.load("keyfiles\\absent.key");

    // One row for each set, in the order the manager must hold them: row i is compared with
    // setAt(i). The key counts add up to the 327 checked below.
    struct Expected {
        const char* tag;
        const char* name;
        int keys;
    };
    const Expected sets[] = {
        {"menu", "Menu Keys", 55},     {"glob", "Global Keys", 56},     {"cmra", "Camera Keys", 44},
        {"plne", "Airplane Keys", 74}, {"heli", "Helicopter Keys", 33}, {"grnd", "Ground Vehicle Keys", 8},
        {"slew", "Slew Keys", 17},     {"dbug", "Debug Keys", 34},      {"misc", "Misc Vehicle Keys", 6},
    };
    // Has to be an assertion that stops the test: setAt gives null past the end, and the loop
    // dereferences its result.
    ASSERT_EQ(manager.setCount(), 9);
    for (int i = 0; i < 9; ++i) {
        const CZylKeySet* set = manager.setAt(i);
        EXPECT_EQ(set->tag(), id(sets[i].tag));
        EXPECT_EQ(set->name(), sets[i].name);
        EXPECT_EQ(set->keyCount(), sets[i].keys) << sets[i].tag;
        EXPECT_EQ(set->userCanModify(), 1);
        for (int k = 0; k < set->keyCount(); ++k) EXPECT_TRUE(set->keyAt(k)->inSet());
    }
    EXPECT_EQ(totalKeys(manager), 327);
    // The nine sets have indexes 0 to 8, so 9 and -1 are the nearest values outside on either
    // side.
    EXPECT_EQ(manager.setAt(9), nullptr);
    EXPECT_EQ(manager.setAt(-1), nullptr);
    // The name is remembered although no such file exists, so that a later save without a name has
    // somewhere to write.
    EXPECT_EQ(manager.fileName(), "keyfiles\\absent.key");
}

TEST(KeyManagerTest, KeysKeepTableOrderAndCommandKeysBecomeControl) {
    CZylKeyManager manager;
    manager.buildDefaultSets();
    const CZylKeySet* menu = manager.lookupSet(id("menu"));
    ASSERT_NE(menu, nullptr);
    EXPECT_STREQ(menu->keyAt(0)->id(), "esc ");
    // The menu set has 55 keys, so 54 is the last index and 55 already gives null.
    EXPECT_STREQ(menu->keyAt(54)->id(), "sedt");
    EXPECT_EQ(menu->keyAt(55), nullptr);

    struct Case {
        const char* id;
        std::uint32_t code;
    };
    // The codes combine modifier bits with the scan code: 0x10011 is Control (0x10000) with 0x11,
    // 0x4002E is Shift with 0x2E, and 0x11C is the extended flag 0x100 with 0x1C. The rows with 0
    // are built-in commands that start out unbound.
    const Case cases[] = {
        {"clos", 0x10011},  // Meta W becomes Control W
        {"quit", 0x2003E},  // Meta Q becomes Alt F4
        {"thmn", 0x20014},  // no Meta: kept
        {"hveh", 0x1002F}, {"entr", 0x11C}, {"paus", 0x19}, {"cock", 0x4002E},
        {"camp", 0},       {"sava", 0},     {"grph", 0},    {"away", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(codeOf(manager, c.id), c.code) << c.id;

    EXPECT_EQ(manager.findKeyById("quit")->name(), "Exit");
    EXPECT_EQ(manager.findKeyById("clos")->name(), "Close Window");
    EXPECT_EQ(manager.findKeyById("quit")->userDefinable(), 0);
    EXPECT_EQ(manager.findKeyById("mnua")->userDefinable(), 0);
    EXPECT_EQ(manager.findKeyById("mute")->userDefinable(), 1);
    // No Meta binding survives.
    for (int i = 0; i < manager.setCount(); ++i)
        for (int k = 0; k < manager.setAt(i)->keyCount(); ++k)
            EXPECT_EQ(manager.setAt(i)->keyAt(k)->code() & kKeyMeta, 0u) << manager.setAt(i)->keyAt(k)->id();
}

TEST(KeyManagerTest, LabelsAreTheOnesTheKeySetupWindowShows) {
    CZylKeyManager manager;
    manager.buildDefaultSets();
    struct Case {
        const char* id;
        const char* label;
    };
    const Case cases[] = {
        {"chpu", "Head Pitch Up (Cockpit)"},   {"czri", "Zoom Ratio (In)"},        {"czro", "Zoom Ratio (Out)"},
        {"actr", "Center Controls (Partial)"}, {"acta", "Center Controls (All)"},  {"ait2", "Throttle Up (Alt.)"},
        {"arev", "Reverse Thrust (On/Off)"},   {"affd", "Flaps (Full Down)"},      {"atrr", "Trim (Rudder Right)"},
        {"aabm", "Brakes (Air,Max)"},          {"aefp", "Engine Focus (prev)"},    {"agfd", "Gear Down (Forced)"},
        {"allt", "Lights (Landing/Taxi)"},     {"srr4", "Rotate (Right 45 deg.)"}, {"sptd", "Pitch (Down)"},
        {"vrbu", "Vertical Rate BumpUp"},      {"amix", "Mixture Power|Economy"},
    };
    for (const Case& c : cases) EXPECT_EQ(manager.findKeyById(c.id)->name(), c.label) << c.id;
    // Asked of the set itself rather than the manager, which also proves that the key belongs to
    // that set.
    EXPECT_EQ(manager.lookupSet(id("heli"))->findKey("hcta")->name(), "Center Controls (All)");
    EXPECT_EQ(manager.lookupSet(id("grnd"))->findKey("gctr")->name(), "Center Controls (Partial)");

    // The key setup window finds a key of a set by its label: within a set no two keys share
    // one, and each fits the table's 31 characters.
    for (int i = 0; i < manager.setCount(); ++i) {
        const CZylKeySet* set = manager.setAt(i);
        for (int k = 0; k < set->keyCount(); ++k) {
            const CZylKey* key = set->keyAt(k);
            // The lookup must return this very key. If two keys of a set had the same label, it
            // would return one of them for both, and the comparison would fail for the other.
            EXPECT_EQ(set->findKeyByName(key->name().text()), key) << key->id();
            EXPECT_LE(std::strlen(key->name().text()), 31u) << key->id();
        }
    }
}

// Shared combinations are allowed in the built-in tables; it is rebindKey that makes a combination
// exclusive. A lookup by code therefore has several candidates and settles on the earliest set,
// here the menu set at index 0.
TEST(KeyManagerTest, OneCombinationMayBelongToKeysOfSeveralSets) {
    CZylKeyManager manager;
    manager.buildDefaultSets();
    for (const char* keyId : {"adel", "fcyc", "maxs", "sfwd"}) EXPECT_EQ(codeOf(manager, keyId), 0x48u) << keyId;
    EXPECT_STREQ(manager.findKeyByCode(0x48)->id(), "mnuu");  // the first in set order
}

TEST(KeyManagerTest, LookupsByIdNameAndCode) {
    CZylKeyManager manager;
    manager.buildDefaultSets();
    const CZylKeySet* glob = manager.lookupSetByName("Global Keys");
    ASSERT_NE(glob, nullptr);
    EXPECT_EQ(manager.lookupSetByName("global keys"), nullptr);
    EXPECT_STREQ(glob->findKeyByName("Pause")->id(), "paus");
    EXPECT_EQ(glob->findKeyByName("pause"), nullptr);
    // Codes are compared whole, modifiers included: Pause has 0x19, so Shift with the same scan
    // code, 0x40019, finds nothing.
    EXPECT_EQ(glob->findKeyByCode(0x40019), nullptr);
    EXPECT_TRUE(glob->hasKey(id("paus")));
    EXPECT_FALSE(glob->hasKey(id("clos")));
    EXPECT_EQ(manager.findKey(id("none")), nullptr);
    EXPECT_EQ(manager.isIdUsed(id("paus")), 1);
    EXPECT_EQ(manager.isIdUsed(id("none")), 0);
    // Scan code and modifier are joined before the search: 0x11 with Control is 0x10011, the code
    // of "clos".
    EXPECT_EQ(manager.isCodeBound(0x11, kKeyControl), 1);
    EXPECT_EQ(manager.isCodeBound(0x11, kKeyAlt), 0);
    EXPECT_EQ(manager.keyNameOf(id("none")), "");
}

TEST(KeyManagerTest, RebindingTakesTheCombinationFromEveryOtherKey) {
    CZylKeyManager manager;
    manager.buildDefaultSets();
    // Pause holds 0x19 by default. Giving it to "mute" must leave Pause at 0, unbound, rather than
    // let both react to one key press.
    manager.rebindKey(manager.findKeyById("mute"), 0x19, 0);
    EXPECT_EQ(codeOf(manager, "paus"), 0u);
    EXPECT_EQ(codeOf(manager, "mute"), 0x19u);

    // Keypad 8 is bound in four sets; all of them give it up.
    manager.rebindKeyId("camp", 0x48, 0);
    for (const char* keyId : {"mnuu", "adel", "fcyc", "maxs", "sfwd"}) EXPECT_EQ(codeOf(manager, keyId), 0u);
    EXPECT_EQ(codeOf(manager, "camp"), 0x48u);
    EXPECT_EQ(codeOf(manager, "ckup"), 0x40048u);  // other modifiers are other combinations
}

TEST(KeyManagerTest, RestoreDefaultsResetsBuiltInCodesOnly) {
    CZylKeyManager manager;
    manager.buildDefaultSets();
    // Sets up four changes to undo. "mine" starts at 0x2002F; "quit" moves to 0x10010, which
    // leaves "moov" at 0; "quit" is renamed; then "paus" takes 0x2002F, which leaves "mine" at 0.
    manager.addKey(id("mine"), "My Key", "Global Keys", 0x2F, kKeyAlt);
    manager.rebindKeyId("quit", 0x10, kKeyControl);  // takes moov's Control Q
    manager.findKeyById("quit")->setName("Leave");
    manager.rebindKeyId("paus", 0x2F, kKeyAlt);  // takes the added key's code

    manager.restoreDefaults();
    // Built-in keys get back both code and name, including "moov", which lost its code only
    // through another key's rebinding. "mine" has no built-in entry to return to, so it stays
    // unbound even though "paus" has given up 0x2002F again.
    EXPECT_EQ(codeOf(manager, "quit"), 0x2003Eu);
    EXPECT_EQ(manager.findKeyById("quit")->name(), "Exit");
    EXPECT_EQ(codeOf(manager, "moov"), 0x10010u);
    EXPECT_EQ(codeOf(manager, "paus"), 0x19u);
    EXPECT_EQ(codeOf(manager, "mine"), 0u);  // added keys keep what they have
}

TEST(KeyManagerTest, AddKeyRefusesUsedIdsAndUnknownSets) {
    CZylKeyManager manager;
    manager.buildDefaultSets();
    // addKey returns nothing, so a refusal shows only in what the manager holds afterwards. Here
    // the ID is taken and the old name must stay; in the next call the set name is unknown and no
    // key may appear in any set.
    manager.addKey(id("paus"), "Again", "Global Keys", 0x30, 0);
    EXPECT_EQ(manager.findKeyById("paus")->name(), "Pause");
    manager.addKey(id("plug"), "Plug-in", "No Such Keys", 0x30, 0);
    EXPECT_EQ(manager.findKeyById("plug"), nullptr);

    manager.addKey(id("plug"), "Plug-in", "Global Keys", 0x30, kKeyShift);
    const CZylKeySet* glob = manager.lookupSet(id("glob"));
    // The global set grows from 56 keys to 57, with the new one appended at index 56. Its code is
    // 0x30 with Shift, 0x40030.
    ASSERT_EQ(glob->keyCount(), 57);
    const CZylKey* added = glob->keyAt(56);
    EXPECT_STREQ(added->id(), "plug");
    EXPECT_EQ(added->code(), 0x40030u);
    EXPECT_EQ(added->userDefinable(), 1);
    EXPECT_TRUE(added->inSet());
}

TEST(KeyManagerTest, DefineKeyKeepsAHeldIdAndNeedsTheGlobalSet) {
    // Without buildDefaultSets there is no "Global Keys" set to put the key in, so defineKey
    // returns null and leaves nothing behind.
    CZylKeyManager empty;
    EXPECT_EQ(empty.defineKey(id("zrst"), "Reset", 0x50013u), nullptr);
    EXPECT_EQ(empty.findKey(id("zrst")), nullptr);

    CZylKeyManager manager;
    manager.buildDefaultSets();
    CZylKey* made = manager.defineKey(id("zrst"), "Reset", 0x50013u);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(manager.lookupSetByName("Global Keys")->findKey(id("zrst")), made);
    EXPECT_TRUE(made->inSet());
    // a second definition, and one of a built-in key, change nothing
    EXPECT_EQ(manager.defineKey(id("zrst"), "Other", 0x20u), made);
    EXPECT_EQ(made->name(), "Reset");
    EXPECT_EQ(made->code(), 0x50013u);
    CZylKey* pause = manager.findKeyById("paus");
    EXPECT_EQ(manager.defineKey(id("paus"), "Again", 0x30u), pause);
    EXPECT_EQ(pause->code(), 0x19u);
}

TEST(KeyManagerTest, AddingAKeyOfAHeldIdUpdatesTheHeldKey) {
    CZylKeySet set(id("test"), "Test Keys", 1);
    // The set owns what it is given, so the test deletes neither key. The pointer stays valid
    // through the second addKey because the held key is updated in place, not replaced; code that
    // keeps key pointers depends on that.
    auto* first = new CZylKey(id("abcd"), "First", 0x10, 1);
    set.addKey(first);
    set.addKey(new CZylKey(id("abcd"), "Second", 0x20, 0));  // deleted by the set
    ASSERT_EQ(set.keyCount(), 1);
    EXPECT_EQ(set.keyAt(0), first);
    EXPECT_EQ(first->name(), "Second");
    EXPECT_EQ(first->code(), 0x20u);
    EXPECT_EQ(first->userDefinable(), 0);
    EXPECT_TRUE(first->inSet());
}

// Tests of held keys. The keyDown table lives outside the fixture, so SetUp clears it first: an
// entry left set, above all a modifier, would change the answers.
class KeyDownTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::memset(keyDown, 0, sizeof keyDown);
        manager.buildDefaultSets();
    }
    ScopedWindowState window_;
    CZylKeyManager manager;
};

TEST_F(KeyDownTest, ModifiersMustMatchExactly) {
    // Entry 29 (0x1D) is Control, so the held state amounts to 0x10011. The bare code 0x11 does
    // not count as down then, which keeps a plain binding from firing along with its Control
    // variant.
    keyDown[0x11] = keyDown[29] = 1;
    EXPECT_EQ(manager.isCodeDown(0x10011), 1);
    EXPECT_EQ(manager.isKeyIdDown("clos"), 1);
    EXPECT_EQ(manager.isCodeDown(0x11), 0);
    keyDown[54] = 1;  // right Shift as well
    EXPECT_EQ(manager.isCodeDown(0x10011), 0);
    // With Shift added, the same key now reads as 0x50011: Shift 0x40000, Control 0x10000 and
    // 0x11.
    EXPECT_EQ(manager.isCodeDown(0x50011), 1);
    EXPECT_EQ(isKeyCodeDown(0x50011), 1);
    EXPECT_EQ(manager.modifierState(), kKeyShift | kKeyControl);
    EXPECT_EQ(manager.isKeyIdDown("none"), 0);
}

TEST_F(KeyDownTest, TheApplicationKeyIsMeta) {
    // Index 340 is 0x154, the extended flag with 0x54. Together with 0x1E it must read as 0x8001E,
    // the Meta bit being 0x80000.
    keyDown[340] = keyDown[0x1E] = 1;
    EXPECT_TRUE(manager.isMetaDown());
    EXPECT_EQ(manager.modifierState(), kKeyMeta);
    EXPECT_EQ(manager.isCodeDown(0x8001E), 1);
}

TEST_F(KeyDownTest, ReleaseClearsOneFlagAndIgnoresCodesOutsideTheTable) {
    keyDown[0x19] = keyDown[0x1E] = 1;
    manager.releaseKeyId("paus");
    EXPECT_EQ(keyDown[0x19], 0);
    EXPECT_EQ(keyDown[0x1E], 1);
    releaseKeyCode(0x1E);
    EXPECT_EQ(keyDown[0x1E], 0);

    // An unknown ID and codes beyond the table must do nothing. The low 16 bits of a code are the
    // table index and can reach 0xFFFF, so without a bounds check these calls would touch memory
    // past its end. 0x1FFFF has a modifier bit set as well, so the check must apply to the index
    // alone.
    manager.releaseKeyId("none");
    manager.releaseCode(600);
    manager.releaseCode(0xFFFF);
    EXPECT_EQ(manager.isCodeDown(600), 0);
    EXPECT_EQ(manager.isCodeDown(0x1FFFF), 0);
}

TEST(KeyNameTest, ModifiersInFixedOrderThenTheKeysName) {
    // No sets are built: names come from the code alone, not from the bindings.
    const CZylKeyManager manager;
    struct Case {
        std::uint32_t code;
        const char* name;
    };
    // The extended flag picks a different name for the same scan code: 0x48 is "Num 8", 0x148 is
    // "Up". 0xF0001 has all four modifier bits set and shows their full order. A modifier key
    // pressed by itself, such as 0x36, is named as a key, without a prefix.
    const Case cases[] = {
        {0, ""},
        {0x40048, "Shift-Num 8"},
        {0x10011, "Control-W"},
        {0x2003E, "Alt-F4"},
        {0xF0001, "Meta-Alt-Control-Shift-Esc"},
        {0x148, "Up"},
        {0x11C, "Num Enter"},
        {0x11D, "Ctrl"},  // right Control named as the left one
        {0x36, "Shift"},
        {0x138, "Right Alt"},
        {0x39, "Space"},
        {0x58, "F12"},
    };
    for (const Case& c : cases) EXPECT_EQ(manager.keyName(c.code), c.name) << std::hex << c.code;
}

TEST_F(KeyFileTest, TheFileChangesOnlyTheKeysItNames) {
    // Codes in the file are decimal: 262169 is 0x40019, Shift with 0x19. The first key exists in
    // the built-in set and is changed; the second does not and is added. Neither gives the
    // user-definable or enabled flag, so the new key must end up with the default 1 for both.
    write("one.key",
          "<bgno>\n<vers>\n1\n<kset>\nglob\n<bgno>\n"
          "\t<kkey>\n\t<bgno>\n\t\t<kyid>\n\t\tpaus\n\t\t<name>\n\t\tPause Game\n\t\t<code>\n\t\t262169\n\t<endo>\n"
          "\t<kkey>\n\t<bgno>\n\t\t<kyid>\n\t\tnewk\n\t\t<name>\n\t\tNew Key\n\t\t<code>\n\t\t48\n\t<endo>\n"
          "<endo>\n<endo>\n");
    CZylKeyManager manager;
    manager.load("keyfiles\\one.key");

    CZylKeyManager defaults;
    defaults.buildDefaultSets();
    ASSERT_EQ(manager.setCount(), 9);
    for (int i = 0; i < defaults.setCount(); ++i) {
        for (int k = 0; k < defaults.setAt(i)->keyCount(); ++k) {
            const CZylKey* builtin = defaults.setAt(i)->keyAt(k);
            // Comparing by the same index works because merging keeps the built-in keys in place
            // and puts new ones after them.
            const CZylKey* loaded = manager.setAt(i)->keyAt(k);
            EXPECT_STREQ(loaded->id(), builtin->id());
            if (std::strcmp(builtin->id(), "paus") == 0) continue;
            EXPECT_EQ(loaded->code(), builtin->code()) << builtin->id();
            EXPECT_EQ(loaded->name(), builtin->name()) << builtin->id();
        }
    }
    EXPECT_EQ(codeOf(manager, "paus"), 0x40019u);
    EXPECT_EQ(manager.findKeyById("paus")->name(), "Pause Game");
    // The file says version 1, but the manager goes on reporting its own.
    EXPECT_EQ(manager.version(), 276);

    const CZylKeySet* glob = manager.lookupSet(id("glob"));
    ASSERT_EQ(glob->keyCount(), 57);
    const CZylKey* added = glob->keyAt(56);
    EXPECT_STREQ(added->id(), "newk");
    EXPECT_EQ(added->name(), "New Key");
    EXPECT_EQ(added->code(), 48u);
    EXPECT_EQ(added->userDefinable(), 1);
    EXPECT_EQ(added->enabled(), 1);
    EXPECT_TRUE(added->inSet());
}

TEST_F(KeyFileTest, ASetTheBuiltInsLackComesAfterThem) {
    // 65552 is 0x10010. The set gives no user-modify flag, which must then default to 1, while its
    // enabled flag is given as 0. The key's ID ends in a space that belongs to it and must not be
    // trimmed.
    write("sets.key",
          "<bgno>\n<comm>\nmy keys\n<kset>\nmine\n<bgno>\n<name>\nMy Keys\n<enab>\n0\n"
          "<kkey>\n<bgno>\n<kyid>\nwho \n<code>\n65552\n<endo>\n<endo>\n<endo>\n");
    CZylKeyManager manager;
    manager.load("keyfiles\\sets.key");
    ASSERT_EQ(manager.setCount(), 10);
    const CZylKeySet* mine = manager.setAt(9);
    EXPECT_EQ(mine->tag(), id("mine"));
    EXPECT_EQ(mine->name(), "My Keys");
    EXPECT_EQ(mine->isEnabled(), 0);
    EXPECT_EQ(mine->userCanModify(), 1);
    ASSERT_EQ(mine->keyCount(), 1);
    EXPECT_STREQ(mine->keyAt(0)->id(), "who ");
    EXPECT_EQ(manager.comments(), "my keys");
    // The menu set's "who " is a different key.
    EXPECT_EQ(manager.lookupSet(id("menu"))->findKey("who ")->code(), 0u);
}

TEST_F(KeyFileTest, SavedFileReadsBackToTheSameBindings) {
    CZylKeyManager manager;
    manager.buildDefaultSets();
    manager.addKey(id("plug"), "Plug-in Key", "Camera Keys", 0x30, kKeyAlt);
    // Leaves "paus" unbound. The file has to carry that 0: the second manager starts from the
    // built-in sets, where the key has 0x19, and would bring the old binding back if it were
    // missing.
    manager.rebindKeyId("mute", 0x19, 0);
    manager.save("keyfiles\\saved.key");
    EXPECT_EQ(manager.fileName(), "keyfiles\\saved.key");

    const std::string text = read("saved.key");
    EXPECT_NE(text.find("<vers> ---- configuration version ----\r\n\t276\r\n"), std::string::npos)
        << text.substr(0, 200);
    // Empty comments are not written at all, which is why the text set on the second manager below
    // survives its load.
    EXPECT_EQ(text.find("<comm>"), std::string::npos);
    EXPECT_NE(text.find("<kset> ---- key set ----\r\n\tmenu\r\n"), std::string::npos);
    EXPECT_NE(text.find("<kyid> ---- key ID ----\r\n\t\t\tesc \r\n"), std::string::npos);

    CZylKeyManager reread;
    reread.setComments("kept");
    reread.load("keyfiles\\saved.key");
    ASSERT_EQ(reread.setCount(), 9);
    // The 327 built-in keys and the one added.
    EXPECT_EQ(totalKeys(reread), 328);
    for (int i = 0; i < manager.setCount(); ++i) {
        for (int k = 0; k < manager.setAt(i)->keyCount(); ++k) {
            const CZylKey* a = manager.setAt(i)->keyAt(k);
            const CZylKey* b = reread.setAt(i)->keyAt(k);
            EXPECT_STREQ(a->id(), b->id());
            EXPECT_EQ(a->code(), b->code()) << a->id();
            EXPECT_EQ(a->name(), b->name()) << a->id();
            EXPECT_EQ(a->userDefinable(), b->userDefinable()) << a->id();
        }
    }
    EXPECT_EQ(reread.comments(), "kept");
}

TEST_F(KeyFileTest, EveryKeyIdSurvivesASaveAndALoad) {
    // IDs given by plug-ins are any 32-bit values, not only four letters.
    const std::uint32_t ids[] = {
        0x00414243,  // first byte zero
        0x00414244,  // another: the two must not merge into one
        0x41004243,  // a zero inside
        0x00000000,
        0x0000000A,  // a line feed
        0x0D414243,  // a carriage return
        0x09414243,  // a tab first, which reads as indentation
        0x41424309,  // a tab last
        0x30783030,  // "0x00", the start of the long form
    };
    CZylKeyManager manager;
    manager.buildDefaultSets();
    std::uint32_t scanCode = 0x3B;
    // The codes run from 0x2003B upward so that a mix-up of two IDs shows. The fourth key gets
    // 0x2003E, which "quit" has by default; it must still read back with that code, since loading
    // does not make combinations exclusive.
    for (const std::uint32_t keyId : ids) manager.addKey(keyId, "Plug-in Key", "Global Keys", scanCode++, kKeyAlt);
    manager.save("keyfiles\\ids.key");

    CZylKeyManager reread;
    reread.load("keyfiles\\ids.key");
    EXPECT_EQ(totalKeys(reread), totalKeys(manager));
    EXPECT_EQ(totalKeys(manager), 327 + static_cast<int>(std::size(ids)));
    scanCode = 0x3B;
    for (const std::uint32_t keyId : ids) {
        // Looked up by number, because an ID containing a zero byte would end early as a C string:
        // 0x00414243 would look empty.
        const CZylKey* key = reread.findKey(keyId);
        ASSERT_NE(key, nullptr) << std::hex << keyId;
        EXPECT_EQ(key->code(), (scanCode++) | kKeyAlt) << std::hex << keyId;
        EXPECT_EQ(key->name(), "Plug-in Key") << std::hex << keyId;
    }
    // A four-letter ID is written as its four letters, as before.
    EXPECT_NE(read("ids.key").find("<kyid> ---- key ID ----\r\n\t\t\tpaus\r\n"), std::string::npos);
}

TEST_F(KeyFileTest, ABinaryIdInTheFileIsReadWhole) {
    const std::string keyWith = "<kkey>\n<bgno>\n<kyid>\n";
    // The explicit length 5 keeps the leading zero byte; without it the string would be empty. The
    // two IDs differ only in their last byte, so a reader that stopped at the zero would see the
    // same empty ID twice and merge the keys under ID 0, which the last check rules out.
    write("binary.key", "<bgno>\n<kset>\nglob\n<bgno>\n" + keyWith + std::string("\0ABC\n", 5) +
                            "<code>\n59\n<endo>\n" + keyWith + std::string("\0ABD\n", 5) +
                            "<code>\n60\n<endo>\n<endo>\n<endo>\n");
    CZylKeyManager manager;
    manager.load("keyfiles\\binary.key");
    ASSERT_NE(manager.findKey(0x00414243), nullptr);
    ASSERT_NE(manager.findKey(0x00414244), nullptr);
    EXPECT_EQ(manager.findKey(0x00414243)->code(), 59u);
    EXPECT_EQ(manager.findKey(0x00414244)->code(), 60u);
    EXPECT_EQ(manager.findKey(0), nullptr);
}

TEST_F(KeyFileTest, ASaveKilledAtAnyMomentLeavesAWholeKeyFile) {
    CZylKeyManager manager;
    manager.buildDefaultSets();
    // A complete file must exist before the first kill, and this call also stores the name that
    // save(nullptr) uses later.
    manager.save("keyfiles\\default.key");
    childprocess::killWriterAtVariedMoments(30, [&](unsigned i) {
        // Changes the binding from one save to the next, so the saves differ in content. The mask
        // keeps the scan code within 0 to 255.
        manager.rebindKeyId("paus", (i + 1) & 0xFF, 0);
        manager.save(nullptr);
    }, [](int round) {
        ScopedFatalCatcher fatal;  // a cut file ends in the stream's fatal error
        CZylKeyManager reread;
        try {
            reread.load("keyfiles\\default.key");
        } catch (const FatalError& e) {
            FAIL() << "round " << round << ": the key file was cut: " << e.what();
        }
        // The count alone cannot reveal a damaged file, because the built-in sets that replace it
        // also have 327 keys. The check for the set-aside file tells the two cases apart.
        ASSERT_EQ(totalKeys(reread), 327) << "round " << round;
        ASSERT_FALSE(std::filesystem::exists("keyfiles/default.key.bad")) << "round " << round << ": set aside";
    });
    // One undisturbed save must also clear up what interrupted ones left, so that just default.key
    // remains in the folder.
    manager.save(nullptr);
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("keyfiles")) ++files;
    EXPECT_EQ(files, 1) << "temporary files of killed saves were left";
}

// The key file is the program's own: a damaged one is set aside unread, said, and every key
// keeps its built-in binding.
TEST_F(KeyFileTest, ADamagedFileIsSetAsideAndTheBuiltInKeysApply) {
    // Rebinds "paus" from 0x19 to 48 (0x30) and adds "newk", so a partly applied file would show
    // in either key.
    const std::string whole =
        "<bgno>\n<vers>\n1\n<kset>\nglob\n<bgno>\n"
        "\t<kkey>\n\t<bgno>\n\t\t<kyid>\n\t\tpaus\n\t\t<code>\n\t\t48\n\t<endo>\n"
        "\t<kkey>\n\t<bgno>\n\t\t<kyid>\n\t\tnewk\n\t\t<code>\n\t\t49\n\t<endo>\n"
        "<endo>\n<endo>\n";
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"cut after a rebinding", whole.substr(0, whole.find("newk"))},
        {"cut before the set ends", whole.substr(0, whole.rfind("<endo>", whole.size() - 8))},
        {"cut after its first line", "<bgno>\n"},
    };
    CZylKeyManager defaults;
    defaults.buildDefaultSets();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        write("default.key", c.bytes);
        CZylKeyManager manager;
        testing::internal::CaptureStderr();
        {
            ScopedFatalCatcher fatal;
            // With the catcher in place a fatal error would arrive as an exception. load has to
            // deal with the damage itself and let none out.
            EXPECT_NO_THROW(manager.load("keyfiles\\default.key"));
        }
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find("keyfiles\\default.key was damaged: it is set aside as keyfiles\\default.key.bad"),
                  std::string::npos)
            << said;
        EXPECT_EQ(totalKeys(manager), totalKeys(defaults));
        EXPECT_EQ(codeOf(manager, "paus"), codeOf(defaults, "paus"));
        EXPECT_EQ(manager.findKeyById("newk"), nullptr);
        EXPECT_FALSE(std::filesystem::exists("keyfiles/default.key"));
        // The damaged file is kept byte for byte, so whatever the user had in it can still be
        // recovered.
        EXPECT_EQ(read("default.key.bad"), c.bytes);
        // Removed so that the next case cannot pass on this one's leftover.
        std::filesystem::remove("keyfiles/default.key.bad");
    }
    // The whole file is read as before, and stays.
    write("default.key", whole);
    CZylKeyManager manager;
    manager.load("keyfiles\\default.key");
    EXPECT_EQ(codeOf(manager, "paus"), 48u);
    ASSERT_NE(manager.findKeyById("newk"), nullptr);
    EXPECT_TRUE(std::filesystem::exists("keyfiles/default.key"));
}

TEST_F(KeyFileTest, AnUnwritableFileIsNotWritten) {
    CZylKeyManager manager;
    manager.buildDefaultSets();
    // The folder also counts as something already there, so the failure may not pass silently;
    // save stays quiet only when no file existed and no key changed.
    std::filesystem::create_directories("keyfiles/folder.key");  // a folder where the file should go
    testing::internal::CaptureStderr();
    EXPECT_FALSE(manager.save("keyfiles\\folder.key"));
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(std::filesystem::is_directory("keyfiles/folder.key"));
    // The failure is said, naming the file.
    EXPECT_NE(said.find("keyfiles\\folder.key could not be saved"), std::string::npos) << said;
}

}  // namespace
