/*
 * Drives the control event manager with hand-made key codes and key IDs and checks which bindings
 * run, in what order, and what the dispatch returns. Most tests bind `record`, attach one or more
 * managers and compare the text it leaves in `calls`; the tests at the end put fake devices in
 * place of the keyboard and joystick. `record` reads the running binding through the global
 * manager pointer, so a CControlEventManager has to exist while callbacks run. `calls` and
 * `passOn` outlive a single test and are reset by the fixture's SetUp.
 */
#include "core/input/controls.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/input/axisaccess.h"
#include "core/input/keys.h"
#include "core/input/testing/input_testing.h"

namespace {

// A command target that logs what reaches it.
struct CTarget : CEventHandler {
    explicit CTarget(const char* name) : name(name) {}
    // Reached when a binding has neither callback nor value. The flags are the key code, logged in
    // decimal, so code 0x19 leaves "first command 25".
    int command(std::uint32_t flags) override {
        log.push_back(name + " command " + std::to_string(flags));
        return 1;
    }
    std::string name;
    std::vector<std::string> log;
};

std::vector<std::string> calls;
bool passOn = false;  // callbacks clear handled

// Logs "name code character" in decimal, then the key ID and the value if they were passed: code
// 0x19 with 'p' sent to `second` gives "second 25 112". The casts hold because the tests bind it
// with CTarget targets and the item, when not null, is the binding's key.
int record(CEventHandler* target, SCallbackItem* item, std::intptr_t value) {
    const CControlEvent* event = controlEventManager->currentEvent();
    std::string entry = static_cast<CTarget*>(target)->name;
    if (event) entry += " " + std::to_string(event->code) + " " + std::to_string(static_cast<int>(event->ch));
    if (item) entry += std::string(" key ") + static_cast<CZylKey*>(item)->id();
    if (value) entry += " value " + std::to_string(value);
    calls.push_back(entry);
    // The binding is fetched again because `event` points to const. With the flag cleared, the
    // dispatch goes on to the next binding that matches.
    if (passOn && event) controlEventManager->currentEvent()->handled = 0;
    return 1;
}

class ControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        keyManager->buildDefaultSets();
        calls.clear();
        passOn = false;
    }
    // Declaration order matters: `events` is built after the two scoped helpers and destroyed
    // before them. Managers local to a test body are gone before `events` is, so their destructors
    // still find it.
    ScopedKeyManager keys_;
    ScopedControlState controls_;
    CControlEventManager events;
    CTarget first{"first"};
    CTarget second{"second"};
};

TEST_F(ControlTest, EqualPrioritiesAskTheLaterManagerFirst) {
    CControlManager a(1), b(1), low(0), high(2);
    a.setTarget(&first);
    b.setTarget(&second);
    for (CControlManager* m : {&a, &b, &low, &high}) m->bind(makeTag("paus"), record);
    // Activation order differs from list order on purpose. Priority decides first, giving 2, 1, 1,
    // 0; between the two managers of priority 1, `b` comes ahead of `a` because it was attached
    // later. Positions in the list count from 1.
    low.setActive(&low);
    a.setActive(&a);
    high.setActive(&high);
    b.setActive(&b);
    ASSERT_EQ(events.managers().count(), 4u);
    EXPECT_EQ(events.managers().at(1), &high);
    EXPECT_EQ(events.managers().at(2), &b);
    EXPECT_EQ(events.managers().at(3), &a);
    EXPECT_EQ(events.managers().at(4), &low);

    // With `high` detached, `b` heads the list. It keeps the key, so neither `a` nor `low` adds an
    // entry.
    high.setActive(nullptr);
    EXPECT_EQ(events.dispatchKey(0x19, 'p'), 1);
    EXPECT_EQ(calls, std::vector<std::string>{"second 25 112"});
    EXPECT_EQ(events.currentEvent(), nullptr);
    EXPECT_EQ(events.dispatchKey(0x40019, 'P'), 0);  // other modifiers: no binding
}

// Both callbacks clear `handled`, so the key travels the whole list, priority 5 before priority 1,
// and the dispatch returns 0 although two bindings ran.
TEST_F(ControlTest, ClearingHandledPassesTheKeyOn) {
    CControlManager a(1), b(5);
    a.setTarget(&first);
    b.setTarget(&second);
    a.bind(makeTag("paus"), record);
    b.bind(makeTag("paus"), record);
    a.setActive(&a);
    b.setActive(&b);
    passOn = true;
    EXPECT_EQ(events.dispatchKey(0x19, 0), 0);
    EXPECT_EQ(calls, (std::vector<std::string>{"second 25 0", "first 25 0"}));
}

TEST_F(ControlTest, ClassKeysMatchByCharacterAndModifiers) {
    struct Case {
        std::uint32_t mask;
        std::uint32_t code;
        char ch;
        bool match;
    };
    // Character classes look at `ch`, modifier classes at the high bits of the code: in these rows
    // 0x10000 is control, 0x20000 alt, 0x40000 shift and 0x80000 meta. So 0x40048 is key 0x48 with
    // shift, and 0x4001E with 'A' still counts as a letter. `invert` turns the answer of the other
    // mask bits around.
    const Case cases[] = {
        {keyclass::digit, 0x08, '7', true},
        {keyclass::digit, 0x1E, 'a', false},
        {keyclass::digit | keyclass::invert, 0x08, '7', false},
        {keyclass::digit | keyclass::invert, 0x1E, 'a', true},
        {keyclass::digit | keyclass::invert, 0x48, 0, true},  // no character is no digit
        {keyclass::letter, 0x4001E, 'A', true},
        {keyclass::letter, 0x08, '7', false},
        {keyclass::printable, 0x39, ' ', true},
        {keyclass::printable, 0x1C, '\r', false},
        {keyclass::printable, 0x1E, static_cast<char>(0xE9), false},  // above ASCII: no class
        {keyclass::unmodified, 0x48, 0, true},
        {keyclass::unmodified, 0x10048, 0, false},
        {keyclass::shift, 0x40048, 0, true},
        {keyclass::alt, 0x20048, 0, true},
        {keyclass::control, 0x10048, 0, true},
        {keyclass::control, 0x20048, 0, false},
        {keyclass::meta, 0x80048, 0, true},
        {keyclass::anyKey, 0x12345, 0, true},
    };
    for (const Case& c : cases) {
        // A new manager for each row: the previous one leaves the list when it is destroyed at the
        // end of its pass, so just one mask is under test at a time.
        CControlManager m(1);
        m.setTarget(&first);
        // The ID must be unknown to the key manager. For a known one, bindNewKey would also return
        // a key, but bind nothing, and the rows expecting a match would fail.
        ASSERT_NE(m.bindNewKey(makeTag("TYPE"), record, c.mask), nullptr);
        m.setActive(&m);
        calls.clear();
        EXPECT_EQ(events.dispatchKey(c.code, c.ch), c.match ? 1 : 0) << std::hex << c.mask << " " << c.code;
        EXPECT_EQ(calls.size(), c.match ? 1u : 0u);
    }
}

TEST_F(ControlTest, DigitKeyTakesSevenWithItsCharacter) {
    CControlManager m(1);
    m.setTarget(&first);
    CZylKey* key = m.bindNewKey(makeTag("1234"), record, 8);
    ASSERT_NE(key, nullptr);
    // Not being in a set means that the binding made this key and deletes it along with itself.
    EXPECT_FALSE(key->inSet());
    EXPECT_EQ(key->matchMask(), 8u);
    m.setActive(&m);
    EXPECT_EQ(events.dispatchKey(0x08, '7'), 1);
    EXPECT_EQ(calls, std::vector<std::string>{"first 8 55"});
}

// Identity is checked by pointer: the second bind must return the same binding, not an equal one.
// No target is set, which is fine here because nothing is dispatched.
TEST_F(ControlTest, BindingAKnownIdTwiceKeepsOneBinding) {
    CControlManager m(1);
    CControlEvent* once = m.bind(makeTag("paus"), record);
    ASSERT_NE(once, nullptr);
    EXPECT_EQ(m.bind(makeTag("paus"), record), once);
    EXPECT_EQ(m.events().count(), 1u);
    EXPECT_EQ(m.findEvent(keyManager->findKey(makeTag("paus"))), once);
    EXPECT_EQ(m.findEventById(makeTag("paus")), once);
    // bindNewKey of a known ID binds nothing and answers with the set's key.
    EXPECT_EQ(m.bindNewKey(makeTag("paus"), record, 8), keyManager->findKey(makeTag("paus")));
    EXPECT_EQ(m.events().count(), 1u);
}

TEST_F(ControlTest, AnUnknownIdIsBoundWithoutAKeyAndMatchesOnlyCodeZero) {
    CControlManager m(1);
    m.setTarget(&first);
    CControlEvent* event = m.bind(makeTag("nope"), record);
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->key, nullptr);
    // The manager does hold a binding whose key is null, yet searching for a null key must not
    // find it.
    EXPECT_EQ(m.findEvent(nullptr), nullptr);
    EXPECT_EQ(m.findEventById(makeTag("nope")), nullptr);
    m.setActive(&m);
    EXPECT_EQ(events.dispatchKey(0x19, 'p'), 0);
    EXPECT_EQ(events.dispatchKeyId(makeTag("nope")), 0);
    // With no key to compare, the binding answers to code 0 alone, so a real code such as 0x19
    // passes it by.
    EXPECT_EQ(events.dispatchKey(0, 0), 1);
}

// Three forms in one manager: a value of 7 brings the key and the value along, a callback without
// a value gets null and 0, and a missing callback falls back to the target's command. Code 0x10032
// appears in the log as 65586, and a key ID is logged with code 0 and character 0.
TEST_F(ControlTest, CallbackFormsFollowTheBinding) {
    CControlManager m(1);
    m.setTarget(&first);
    m.bindSdkKey(makeTag("plgk"), record, 7);  // unknown to the key manager: an SDK key of its own
    m.bind(makeTag("paus"), nullptr);          // no callback: the target's command
    m.bind(makeTag("mute"), record);
    m.setActive(&m);

    const CControlEvent* sdk = m.findEventById(makeTag("plgk"));
    ASSERT_NE(sdk, nullptr);
    EXPECT_EQ(sdk->key->name(), "SDK Key");
    EXPECT_EQ(events.dispatchKeyId(makeTag("plgk")), 1);
    EXPECT_EQ(events.dispatchKey(0x19, 'p'), 1);
    EXPECT_EQ(events.dispatchKey(0x10032, 0), 1);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 0 0 key plgk value 7", "first 65586 0"}));
    EXPECT_EQ(first.log, std::vector<std::string>{"first command 25"});

    // A target whose handler flag is clear keeps the key without running anything.
    first.setHandlerFlag(0);
    calls.clear();
    EXPECT_EQ(events.dispatchKey(0x10032, 0), 1);
    EXPECT_TRUE(calls.empty());
}

TEST_F(ControlTest, KeyIdsMatchByIdOrTheAnyIdMask) {
    CControlManager m(1), all(0);
    m.setTarget(&first);
    all.setTarget(&second);
    m.bind(makeTag("mike"), record);
    // The lower priority lets this catch-all see just what `m` leaves over: "mike" stops at `m`,
    // while "agtg" falls through to `second`.
    all.bindNewKey(makeTag("ANYK"), record, keyclass::anyKeyId);
    m.setActive(&m);
    all.setActive(&all);
    EXPECT_EQ(events.dispatchKeyId(makeTag("mike")), 1);
    EXPECT_EQ(events.dispatchKeyId(makeTag("agtg")), 1);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 0 0", "second 0 0"}));
}

TEST_F(ControlTest, SendKeyIdRunsOnlyTheFirstBinding) {
    CControlManager a(1), b(1);
    a.setTarget(&first);
    b.setTarget(&second);
    a.bind(makeTag("aeng"), record);
    b.bind(makeTag("aeng"), record);
    a.setActive(&a);
    b.setActive(&b);
    // Passing on makes the difference visible: a dispatch would continue to `a`, but sendKeyId
    // stops after `b`, the later of two equal priorities, and returns 1 even though `handled` was
    // cleared.
    passOn = true;
    EXPECT_EQ(events.sendKeyId("aeng"), 1);
    EXPECT_EQ(calls, std::vector<std::string>{"second 0 0"});
    EXPECT_EQ(events.sendKeyId(makeTag("none")), 0);
}

// A key made by a binding dies with it, so assign has to create a new key with the same ID and
// mask for the copy; keys from a set belong to no binding and can be shared. The managers are on
// the heap so that the source can be deleted first.
TEST_F(ControlTest, AssignGivesEachManagerItsOwnKeys) {
    auto* source = new CControlManager(1);
    source->setTarget(&first);
    CZylKey* own = source->bindNewKey(makeTag("1234"), record, 8);
    source->bind(makeTag("paus"), record);

    auto* copy = new CControlManager(1);
    copy->setTarget(&second);
    // This binding must disappear: assign replaces what was bound before, which is why the count
    // below is 2 and not 3.
    copy->bind(makeTag("mute"), record);
    copy->assign(*source);
    copy->assign(*copy);  // nothing
    ASSERT_EQ(copy->events().count(), 2u);
    const CZylKey* copied = copy->events().at(1)->key;
    EXPECT_NE(copied, own);
    EXPECT_STREQ(copied->id(), "1234");
    EXPECT_EQ(copied->matchMask(), 8u);
    EXPECT_EQ(copy->events().at(2)->key, keyManager->findKey(makeTag("paus")));  // set keys are shared
    EXPECT_EQ(copy->events().at(1)->target, &second);

    delete source;  // the copy's key must outlive the source
    copy->setActive(copy);
    EXPECT_EQ(events.dispatchKey(0x08, '7'), 1);
    EXPECT_EQ(calls, std::vector<std::string>{"second 8 55"});
    delete copy;
}

TEST_F(ControlTest, UnbindRemovesOneBinding) {
    CControlManager m(1);
    m.bind(makeTag("paus"), record);
    m.bindSdkKey(makeTag("plgk"), record, 1);
    m.bind(makeTag("mute"), record);
    EXPECT_EQ(m.unbind(makeTag("paus")), 0);
    EXPECT_EQ(m.unbind(makeTag("plgk")), 0);  // a key of the binding's own
    ASSERT_EQ(m.events().count(), 1u);
    EXPECT_STREQ(m.events().at(1)->key->id(), "mute");
    // An ID that is not bound leaves the list as it was.
    m.unbind(makeTag("none"));
    EXPECT_EQ(m.events().count(), 1u);
}

TEST_F(ControlTest, UnbindAllDetachesUntilDeactivated) {
    CControlManager m(1);
    m.bind(makeTag("paus"), record);
    m.setActive(&m);
    m.unbindAll();
    EXPECT_EQ(m.events().count(), 0u);
    EXPECT_EQ(events.managers().count(), 0u);
    // The manager has left the list but still remembers its flag. While that is set, another
    // setActive with a non-null flag does not attach it; passing null clears it and the next call
    // attaches again.
    EXPECT_EQ(m.attached(), &m);
    m.setActive(&m);
    EXPECT_EQ(events.managers().count(), 0u);
    m.setActive(nullptr);
    m.setActive(&m);
    EXPECT_EQ(events.managers().count(), 1u);
}

// A manager deleted by its own callback, as a window closing on its key does.
CControlManager* doomed = nullptr;
// Clearing `doomed` shows the test that the callback ran and leaves no pointer to the deleted
// manager.
int deleteOwnManager(CEventHandler*, SCallbackItem*, std::intptr_t) {
    delete doomed;
    doomed = nullptr;
    return 1;
}

// The binding is destroyed while its callback is still running, so the dispatch can't read
// `handled` from it afterwards. It has to treat the key as kept: it returns 1, `after` never sees
// the key, and no current event remains.
TEST_F(ControlTest, ACallbackMayDeleteItsOwnManager) {
    CControlManager after(0);
    after.setTarget(&second);
    after.bind(makeTag("esc "), record);
    after.setActive(&after);
    doomed = new CControlManager(1);
    doomed->setTarget(&first);
    doomed->bind(makeTag("esc "), deleteOwnManager);
    doomed->setActive(doomed);
    EXPECT_EQ(events.dispatchKey(0x01, 27), 1);
    EXPECT_EQ(doomed, nullptr);
    EXPECT_EQ(events.managers().count(), 1u);
    EXPECT_EQ(events.currentEvent(), nullptr);
    EXPECT_TRUE(calls.empty());
}

// Does without the fixture because it needs to decide itself when a control event manager exists.
// `m` is declared outside the inner block so that it outlives the first one.
TEST(ControlEventManagerLifetimeTest, AttachedManagersAreNotDeletedWithTheList) {
    ScopedKeyManager keys;
    ScopedControlState controls;
    keyManager->buildDefaultSets();
    CControlManager m(1);
    m.bind(makeTag("paus"), record);
    {
        CControlEventManager events;
        m.setActive(&m);
        EXPECT_EQ(controlEventManager, &events);
    }
    EXPECT_EQ(controlEventManager, nullptr);
    EXPECT_EQ(m.attached(), nullptr);
    m.setActive(&m);  // no control event manager: only remembered
    EXPECT_EQ(m.attached(), &m);
    // A new control event manager does not pick up managers activated before it existed. `m`
    // already holds its flag, so it has to be deactivated before it can be attached.
    CControlEventManager again;
    m.setActive(nullptr);
    m.setActive(&m);
    EXPECT_EQ(again.managers().count(), 1u);
}

// ---- controls ----

struct SFakeAxes : SAxisAccess {
    int count() const override { return 3; }
    Joystick::SElement* element(int) const override { return nullptr; }
    void setElement(int, Joystick::SElement*) override {}
    void clearElements() override {}
    float* values() override { return v; }
    bool isBipolar(int) const override { return false; }
    // Starting values differ from anything the fake controls report, so an axis that readAxes
    // failed to write would show.
    float v[3] = {1, 2, 3};
};

class CFakeControl : public CControl {
public:
    CFakeControl(const char* name, std::vector<int> axes, int buttons, float axisValue)
        : CControl(makeTag(name)), axes(std::move(axes)), buttons(buttons), axisValue(axisValue) {}
    // The null check keeps a null key from matching the initial null `downKey`. The answers 2 here
    // and 3 for commands are arbitrary but distinct, so a test can see that the manager hands a
    // control's own result through.
    int isKeyDown(const CZylKey* key) override { return key && key == downKey ? 2 : 0; }
    int isCommandDown(std::uint32_t command) override { return command == downCommand ? 3 : 0; }
    void releaseCommand(std::uint32_t command) override { released.push_back(command); }
    void noticeCommand(std::uint32_t command) override { noticed.push_back(command); }
    bool hasAxis(int index, SAxisAccess&) override {
        for (int a : axes)
            if (a == index) return true;
        return false;
    }
    // Adding the index shows which control answered and for which axis: 0.5 and axis 1 give 1.5,
    // 100 and axis 0 give 100.
    float getAxis(int index, SAxisAccess&) override { return axisValue + static_cast<float>(index); }
    void update() override { ++updates; }
    int getButtonCount() override { return buttons; }
    int getButtonState(int index) override { return index < buttons ? index : -1; }
    StringSB getButtonName(std::uint32_t command) override { return command == downCommand ? getId().text : ""; }

    std::vector<int> axes;
    int buttons;
    float axisValue;
    const CZylKey* downKey = nullptr;
    std::uint32_t downCommand = 0;
    std::vector<std::uint32_t> released;
    std::vector<std::uint32_t> noticed;
    int updates = 0;
};

TEST_F(ControlTest, AxesBelongToTheFirstControlThatHasThem) {
    SFakeAxes axes;
    EXPECT_EQ(events.getAxis(0, axes), kAxisAbsent);
    // Once added, the controls belong to `events`, which deletes them.
    auto* a = new CFakeControl("ctla", {1}, 0, 0.5f);
    auto* b = new CFakeControl("ctlb", {0, 1}, 0, 100.0f);
    events.addControl(a);
    events.addControl(b);
    // Axis 0 exists only in `b` and reads 100. Both controls have axis 1, and `a` wins by being
    // added first, giving 1.5. Nobody has axis 2, so its old value 3 is overwritten with
    // kAxisAbsent. Each control is updated once, not once per axis.
    events.readAxes(axes);
    EXPECT_FLOAT_EQ(axes.v[0], 100.0f);
    EXPECT_FLOAT_EQ(axes.v[1], 1.5f);
    EXPECT_EQ(axes.v[2], kAxisAbsent);
    EXPECT_EQ(a->updates, 1);
    EXPECT_EQ(b->updates, 1);
    EXPECT_TRUE(events.hasAxis(1, axes));
    EXPECT_FALSE(events.hasAxis(2, axes));
    EXPECT_FLOAT_EQ(events.getAxis(1, axes), 1.5f);
    EXPECT_EQ(events.getAxis(2, axes), kAxisAbsent);
}

TEST_F(ControlTest, QuestionsGoToTheControlsInOrder) {
    auto* a = new CFakeControl("ctla", {}, 2, 0);
    auto* b = new CFakeControl("ctlb", {}, 5, 0);
    events.addControl(a);
    events.addControl(b);
    const CZylKey* paus = keyManager->findKey(makeTag("paus"));
    b->downKey = paus;
    b->downCommand = makeTag("mike");

    // Starts out as the wrong control so that the lookups must really write it, including the null
    // when no control answers.
    CControl* found = a;
    EXPECT_EQ(events.findControlForKey(paus, &found), 2);
    EXPECT_EQ(found, b);
    EXPECT_EQ(events.findControlForCommand(makeTag("mike"), &found), 3);
    EXPECT_EQ(found, b);
    EXPECT_EQ(events.findControlForCommand(makeTag("paus"), &found), 0);
    EXPECT_EQ(found, nullptr);
    EXPECT_EQ(events.isKeyDown(nullptr), 0);
    // Counts add up, 2 + 5, but the index reaches each control unchanged: for 3, `a` answers -1
    // and `b` returns 3. Index 5 is beyond both.
    EXPECT_EQ(events.getButtonCount(), 7);
    EXPECT_EQ(events.getButtonState(1), 1);
    EXPECT_EQ(events.getButtonState(3), 3);
    EXPECT_EQ(events.getButtonState(5), -1);
    EXPECT_EQ(events.getButtonName(makeTag("mike")), "ctlb");
    EXPECT_EQ(events.getButtonName(makeTag("paus")), "");

    // This manager is neither attached nor has it bound the ID; releaseKey still reaches both
    // controls.
    CControlManager m(1);
    m.releaseKey(makeTag("mike"));
    EXPECT_EQ(a->released, std::vector<std::uint32_t>{makeTag("mike")});
    EXPECT_EQ(b->released, std::vector<std::uint32_t>{makeTag("mike")});

    CControlManager::announceCommand(makeTag("camn"));
    EXPECT_EQ(a->noticed, std::vector<std::uint32_t>{makeTag("camn")});
    EXPECT_EQ(b->noticed, std::vector<std::uint32_t>{makeTag("camn")});

    events.removeControl(a);
    EXPECT_EQ(events.controls().count(), 1u);
    // removeControl gives the ownership back, so the test deletes `a` itself, while `b` stays with
    // `events`.
    delete a;
    EXPECT_STREQ(b->getId().text, "ctlb");
}

}  // namespace
