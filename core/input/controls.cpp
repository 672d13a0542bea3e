/*
 * Routes key presses and command ids to callbacks, and gathers key, button and axis state from the
 * input devices. A control manager owns a list of bindings and takes part in dispatch only while
 * attached to the control event manager, which lists managers by priority but does not own them.
 * Dispatch walks that list, runs each matching binding and stops at the first that keeps the
 * event. The device controls belong to the event manager and are asked in list order. Callbacks
 * may delete bindings or managers during dispatch, so destructors report back through the global
 * pointer, which can be null.
 */
#include "core/input/controls.h"

#include <new>

#include "core/input/axisaccess.h"
#include "support/gtfo.h"
#include "core/input/keyboard.h"
#include "core/input/keys.h"
#include "support/tag.h"
#include "wincore/winmain.h"

// Set by the constructor and cleared by the destructor of the instance it points to. Bindings and
// managers can outlive that instance, hence the null checks before each use.
CControlEventManager* controlEventManager = nullptr;
std::uint8_t keyboardEnabled = 1;

// A binding whose callback is running; told when the binding is deleted meanwhile, so the
// dispatch does not read it afterwards.
struct CControlEventManager::SRunGuard {
    const CControlEvent* event;
    bool gone;
    // Guards live on the stack of run() and link outwards, because a callback can send another key
    // and start a run inside the first.
    SRunGuard* outer;
};

namespace {

// The parameter is signed, so characters from 0x80 up arrive as negative numbers and fall outside
// all three ranges.
bool isLetter(signed char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool isDigit(signed char c) { return c >= '0' && c <= '9'; }
bool isPrintable(signed char c) { return c >= 0x20 && c <= 0x7E; }

// The flags are alternatives, not joint conditions: letter with shift accepts a plain 'a' and also
// Shift+1. The invert flag turns the final answer round, so on its own it accepts everything. The
// anyKey value is compared as a whole and decided before any of this.
bool matchesClass(std::uint32_t mask, std::uint32_t code, char ch) {
    if (mask == keyclass::anyKey) return true;
    const auto c = static_cast<signed char>(ch);
    const bool match =
        ((mask & keyclass::letter) && isLetter(c)) || ((mask & keyclass::digit) && isDigit(c)) ||
        ((mask & keyclass::printable) && isPrintable(c)) ||
        ((mask & keyclass::unmodified) && !(code & kKeyModifierMask)) ||
        ((mask & keyclass::shift) && (code & kKeyShift)) || ((mask & keyclass::alt) && (code & kKeyAlt)) ||
        ((mask & keyclass::control) && (code & kKeyControl)) || ((mask & keyclass::meta) && (code & kKeyMeta));
    return (mask & keyclass::invert) ? !match : match;
}

// Without a class mask the whole code must agree, modifier bits included, so a binding for a plain
// key does not fire with Shift held. A binding that has no key compares as code 0.
bool matchesKey(const CControlEvent& event, std::uint32_t code, char ch) {
    const std::uint32_t mask = event.key ? event.key->matchMask() : 0;
    if (mask == 0) return code == (event.key ? event.key->code() : 0);
    return matchesClass(mask, code, ch);
}

// A binding without a key matches no id, not even 0.
bool matchesKeyId(const CControlEvent& event, std::uint32_t id) {
    return event.key && ((event.key->matchMask() & keyclass::anyKeyId) || event.key->idValue() == id);
}

}  // namespace

// ---- CControlEvent ----

CControlEvent::~CControlEvent() {
    // This has to come first: a run() still in progress for this binding learns here that it must
    // not read it again.
    if (controlEventManager) controlEventManager->forgetEvent(this);
    // A key in a set belongs to that set; a key outside one belongs to its binding and goes with
    // it.
    if (key && !key->inSet()) delete key;
}

// ---- CControlManager ----

CControlManager::CControlManager(std::int32_t priority) : priority_(priority) {}

CControlManager::~CControlManager() {
    // Detaching before the bindings go keeps the dispatch walk from finding a manager that is
    // being torn down.
    if (controlEventManager) controlEventManager->detachManager(this);
    deleteEvents();
}

void CControlManager::deleteEvents() {
    // Unlink each record before deleting it, so nothing reached from a destructor sees it listed.
    while (events_.count() != 0) delete events_.removeAt(events_.count());
}

// Takes over a key that is in no set: the new binding will delete it, and if the binding cannot be
// allocated it is deleted here. After a null return the caller must therefore not use such a key.
CControlEvent* CControlManager::append(CZylKey* key, std::intptr_t value, ControlCallback callback) {
    auto* event = new (std::nothrow) CControlEvent(key, target_, value, callback);
    if (!event) {
        GTFO("CControlManager - could not allocate a key binding");
        if (key && !key->inSet()) delete key;
        return nullptr;
    }
    events_.append(event);
    return event;
}

// Each binding copies the target when it is appended, so a change here affects only bindings made
// afterwards.
void CControlManager::setTarget(CEventHandler* target) { target_ = target; }

// Only an id unknown to the key manager gets a binding. For a known id its key is returned as it
// is, and the callback and mask are not used.
CZylKey* CControlManager::bindNewKey(std::uint32_t id, ControlCallback callback, std::uint32_t matchMask) {
    if (CZylKey* known = keyManager->findKey(id)) return known;
    auto* key = new CZylKey(id, "", matchMask);
    // If append fails it has already deleted the key, so the pointer must not be handed out.
    return append(key, 0, callback) ? key : nullptr;
}

// A known key that is already bound here returns its existing binding, which keeps its first
// callback and value. An unknown id gets a key of its own, which the binding owns.
CControlEvent* CControlManager::bindSdkKey(std::uint32_t id, ControlCallback callback, std::intptr_t value) {
    if (CZylKey* known = keyManager->findKey(id)) {
        if (CControlEvent* existing = findEvent(known)) return existing;
        return append(known, value, callback);
    }
    return append(new CZylKey(id, "SDK Key", 0, 0), value, callback);
}

CControlEvent* CControlManager::bind(std::uint32_t id, ControlCallback callback) {
    CZylKey* key = keyManager->findKey(id);
    // Binding the same key twice gives back the first binding with its first callback unchanged.
    if (CControlEvent* existing = findEvent(key)) return existing;
    return append(key, 0, callback);
}

// Compares key addresses, so a copy of a key with the same id does not count as a match.
CControlEvent* CControlManager::findEvent(const CZylKey* key) const {
    if (!key) return nullptr;
    for (std::uint32_t i = 1; i <= events_.count(); ++i)
        if (events_.at(i)->key == key) return events_.at(i);
    return nullptr;
}

CControlEvent* CControlManager::findEventById(std::uint32_t id) const {
    for (std::uint32_t i = 1; i <= events_.count(); ++i) {
        CControlEvent* event = events_.at(i);
        if (event->key && event->key->idValue() == id) return event;
    }
    return nullptr;
}

// The result is 0 whether or not a binding was found. A callback may unbind the very key it is
// running for.
int CControlManager::unbind(std::uint32_t id) {
    // A key of the binding's own (an SDK or class key) is not in the key manager.
    const CZylKey* key = keyManager->findKey(id);
    CControlEvent* event = key ? findEvent(key) : findEventById(id);
    if (event) delete events_.remove(event);
    return 0;
}

void CControlManager::unbindAll() {
    if (controlEventManager) controlEventManager->detachManager(this);
    deleteEvents();
}

void CControlManager::releaseKey(std::uint32_t id) {
    if (controlEventManager) controlEventManager->releaseCommand(id);
}

void CControlManager::announceCommand(std::uint32_t tag) {
    if (controlEventManager) controlEventManager->noticeCommand(tag);
}

// The flag serves only as null or not null. Going from one non-null value to another leaves the
// manager where it is in the list; going through null and back puts it ahead of others with its
// priority.
void CControlManager::setActive(void* flag) {
    if (controlEventManager) {
        if (flag && !attached_) controlEventManager->attachManager(this);
        if (!flag && attached_) controlEventManager->detachManager(this);
    }
    attached_ = flag;
}

void CControlManager::assign(const CControlManager& other) {
    // Without this check, unbindAll would delete the very bindings about to be copied.
    if (&other == this) return;
    unbindAll();
    for (std::uint32_t i = 1; i <= other.events_.count(); ++i) {
        const CControlEvent* source = other.events_.at(i);
        CZylKey* key = source->key;
        // A key the other binding owns is copied, so each manager deletes its own.
        if (key && !key->inSet()) key = new CZylKey(*key);
        // The copies use this manager's own target, not that of the other, and their value is 0.
        append(key, 0, source->callback);
    }
}

// ---- CControl ----

CControl::CControl(std::uint32_t id) { tagToString(id, id_.text); }

SControlId CControl::getId() const { return id_; }
void CControl::releaseCommand(std::uint32_t) {}
// The defaults describe a device without axes or buttons, so a control overrides only what it has.
// Callers ask hasAxis before getAxis, which is why 0 here is never taken for a reading.
bool CControl::hasAxis(int, SAxisAccess&) { return false; }
float CControl::getAxis(int, SAxisAccess&) { return 0.0f; }
void CControl::update() {}
void CControl::endFrame() {}
void CControl::beginKeySetup() {}
int CControl::getButtonCount() { return 0; }
// -1 means the control does not know the button, which lets the event manager go on to the next
// one; 0 would count as an answer.
int CControl::getButtonState(int) { return -1; }
StringSB CControl::getButtonName(std::uint32_t) { return StringSB(); }
void CControl::poll() {}
void CControl::load() {}

// ---- CControlEventManager ----

CControlEventManager::CControlEventManager() { controlEventManager = this; }

CControlEventManager::~CControlEventManager() {
    // The owners of the managers still listed delete them; they can attach again to a new
    // control event manager.
    while (managers_.count() != 0) managers_.removeAt(managers_.count())->attached_ = nullptr;
    deleteControls();
    // A newer instance may have taken over the global pointer meanwhile, and it must stay in
    // place.
    if (controlEventManager == this) controlEventManager = nullptr;
}

// The first control with a non-zero answer wins, and its value is returned unchanged. The out
// pointer may be null; if given, it is set to null when no control has the key down.
int CControlEventManager::findControlForKey(const CZylKey* key, CControl** control) {
    for (std::uint32_t i = 1; i <= controls_.count(); ++i) {
        if (const int down = controls_.at(i)->isKeyDown(key)) {
            if (control) *control = controls_.at(i);
            return down;
        }
    }
    if (control) *control = nullptr;
    return 0;
}

int CControlEventManager::findControlForCommand(std::uint32_t id, CControl** control) {
    for (std::uint32_t i = 1; i <= controls_.count(); ++i) {
        if (const int down = controls_.at(i)->isCommandDown(id)) {
            if (control) *control = controls_.at(i);
            return down;
        }
    }
    if (control) *control = nullptr;
    return 0;
}

int CControlEventManager::isKeyDown(const CZylKey* key) { return findControlForKey(key, nullptr); }

int CControlEventManager::isCommandDown(std::uint32_t id) { return findControlForCommand(id, nullptr); }

void CControlEventManager::releaseCommand(std::uint32_t id) {
    for (std::uint32_t i = 1; i <= controls_.count(); ++i) controls_.at(i)->releaseCommand(id);
}

void CControlEventManager::noticeCommand(std::uint32_t id) {
    for (std::uint32_t i = 1; i <= controls_.count(); ++i) controls_.at(i)->noticeCommand(id);
}

void CControlEventManager::endFrame() {
    for (std::uint32_t i = 1; i <= controls_.count(); ++i) controls_.at(i)->endFrame();
}

void CControlEventManager::beginKeySetup() {
    for (std::uint32_t i = 1; i <= controls_.count(); ++i) controls_.at(i)->beginKeySetup();
}

int CControlEventManager::getButtonCount() {
    int total = 0;
    for (std::uint32_t i = 1; i <= controls_.count(); ++i) total += controls_.at(i)->getButtonCount();
    return total;
}

// Any state other than -1 ends the search, including 0 for a button that is known but not pressed.
int CControlEventManager::getButtonState(int index) {
    for (std::uint32_t i = 1; i <= controls_.count(); ++i)
        if (const int state = controls_.at(i)->getButtonState(index); state != -1) return state;
    return -1;
}

StringSB CControlEventManager::getButtonName(std::uint32_t id) {
    for (std::uint32_t i = 1; i <= controls_.count(); ++i) {
        StringSB name = controls_.at(i)->getButtonName(id);
        if (!name.isEmpty()) return name;
    }
    return StringSB();
}

bool CControlEventManager::hasAxis(int index, SAxisAccess& set) {
    for (std::uint32_t i = 1; i <= controls_.count(); ++i)
        if (controls_.at(i)->hasAxis(index, set)) return true;
    return false;
}

// Yields the absent marker, not 0, when no control has the axis, since 0 is a valid reading.
float CControlEventManager::getAxis(int index, SAxisAccess& set) {
    for (std::uint32_t i = 1; i <= controls_.count(); ++i)
        if (controls_.at(i)->hasAxis(index, set)) return controls_.at(i)->getAxis(index, set);
    return kAxisAbsent;
}

// The set's value array must hold count() floats. All start as absent and each is then filled at
// most once: if two controls offer axis 2, the earlier one in the list supplies it.
void CControlEventManager::readAxes(SAxisAccess& set) {
    const int count = set.count();
    float* values = set.values();
    for (int index = 0; index < count; ++index) values[index] = kAxisAbsent;
    // An axis belongs to the first control that has it.
    DSTypedList<CControl> takenBy(static_cast<std::uint32_t>(count > 0 ? count : 1), true);
    for (int index = 0; index < count; ++index) takenBy.append(nullptr);
    for (std::uint32_t i = 1; i <= controls_.count(); ++i) {
        CControl* control = controls_.at(i);
        // Comes before the axis questions so that they see the device's present state, and runs
        // even for a control that ends up supplying nothing.
        control->update();
        for (int index = 0; index < count; ++index) {
            // Axis indices start at 0 but list positions at 1.
            const auto slot = static_cast<std::uint32_t>(index) + 1;
            if (takenBy.at(slot) || !control->hasAxis(index, set)) continue;
            values[index] = control->getAxis(index, set);
            takenBy.setAt(slot, control);
        }
    }
}

// A listed control is deleted by deleteControls, so the caller gives it up here. Null is ignored.
void CControlEventManager::addControl(CControl* control) {
    if (control) controls_.append(control);
}

// Only unlinks the control; the caller has to delete it from then on.
void CControlEventManager::removeControl(CControl* control) { controls_.remove(control); }

void CControlEventManager::createControls() {
    // Makes a repeated call replace the devices instead of listing them twice.
    deleteControls();
    // The hook outlives the controls, so it goes in once for the whole run.
    if (!isWindowsMessageHookInstalled(keyMessageHook)) addWindowsMessageHook(keyMessageHook);
    // The order matters: lookups ask controls in list order, so the keyboard answers before the
    // joystick.
    addControl(new CKeyboardControl());
    addControl(createJoystickControl());
}

void CControlEventManager::deleteControls() {
    while (controls_.count() != 0) delete controls_.removeAt(controls_.count());
}

void CControlEventManager::loadControls() {
    for (std::uint32_t i = 1; i <= controls_.count(); ++i) controls_.at(i)->load();
}

void CControlEventManager::pollControls() {
    for (std::uint32_t i = 1; i <= controls_.count(); ++i) controls_.at(i)->poll();
}

void CControlEventManager::attachManager(CControlManager* manager) {
    // A manager can be listed only once, so its bindings cannot run twice for one key.
    if (!manager || managers_.findIndex(manager) != 0) return;
    // Before the first manager of equal or lower priority: the newest of a priority goes first.
    for (std::uint32_t i = 1; i <= managers_.count(); ++i) {
        // With priorities 5, 3 and 1 listed, a new manager of priority 3 goes in at position 2,
        // ahead of the older 3.
        if (managers_.at(i)->priority() <= manager->priority()) {
            managers_.insertAt(i, manager);
            return;
        }
    }
    managers_.append(manager);
}

void CControlEventManager::detachManager(CControlManager* manager) { managers_.remove(manager); }

// Called from the binding's destructor. All guards are checked, since nested runs can hold the
// same binding more than once.
void CControlEventManager::forgetEvent(const CControlEvent* event) {
    if (currentEvent_ == event) currentEvent_ = nullptr;
    for (SRunGuard* guard = runGuards_; guard; guard = guard->outer)
        if (guard->event == event) guard->gone = true;
}

int CControlEventManager::run(CControlEvent* event, std::uint32_t code, char ch) {
    event->code = code;
    event->ch = ch;
    // The event counts as taken unless the callback clears this, so a callback that wants lower
    // managers to see the key must do so explicitly. A binding without a target takes the key
    // without running anything.
    event->handled = 1;
    if (!event->target) return 1;
    SRunGuard guard{event, false, runGuards_};
    runGuards_ = &guard;
    currentEvent_ = event;
    // A target whose flag is off gets no callback, yet the key still counts as taken.
    if (event->target->handlerFlag()) {
        SCallbackRecord record;
        record.function = event->callback;
        record.userData = event->value;
        record.item = event->key;
        event->target->runCallback(record);
    }
    // The binding may have been deleted by now. Only the guard may be read until it has shown that
    // the binding still exists, which is why the result tests gone before handled.
    currentEvent_ = nullptr;
    runGuards_ = guard.outer;
    // A callback that deleted its own binding (closing its window) has taken the key.
    return guard.gone || event->handled ? 1 : 0;
}

namespace {

// Walks the attached managers and their bindings in order, running each binding that
// matches until one keeps the event. Callbacks may attach, detach or delete managers and
// bindings; the walk follows the lists as they are then.
template <class Match, class Run>
int walkBindings(CControlManagerList& managers, Match match, Run run) {
    // Managers are visited in list order, highest priority first.
    DSTypedIter<CControlManager> managerIter(&managers);
    while (CControlManager* manager = managerIter.getItem(true)) {
        const CControlEventList& events = manager->events();
        for (std::uint32_t i = 1; i <= events.count(); ++i) {
            CControlEvent* event = events.at(i);
            if (!match(*event)) continue;
            // Returns without touching the lists again, because the callback may have deleted this
            // manager along with its binding.
            if (run(event)) return 1;
            // The binding survived, and with it its manager; go on after it.
            i = events.findIndex(event);
            // The binding is no longer in this manager's list, so there is no place to continue
            // from; the walk moves to the next manager.
            if (i == 0) break;
        }
    }
    return 0;
}

}  // namespace

int CControlEventManager::dispatchKey(std::uint32_t code, char ch) {
    return walkBindings(
        managers_, [&](const CControlEvent& e) { return matchesKey(e, code, ch); },
        [&](CControlEvent* e) { return run(e, code, ch); });
}

// Callbacks started by id see code 0 and character 0, since no real key press is behind them.
int CControlEventManager::dispatchKeyId(std::uint32_t id) {
    return walkBindings(
        managers_, [&](const CControlEvent& e) { return matchesKeyId(e, id); },
        [&](CControlEvent* e) { return run(e, 0, 0); });
}

// Follows the priority order of the attached managers, so the same id bound in two of them yields
// the binding a key would reach first.
CControlEvent* CControlEventManager::findEventById(std::uint32_t id) const {
    for (std::uint32_t i = 1; i <= managers_.count(); ++i)
        if (CControlEvent* event = managers_.at(i)->findEventById(id)) return event;
    return nullptr;
}

int CControlEventManager::sendKeyId(const char* id) { return id ? sendKeyId(makeTag(id)) : 0; }

// Runs just the first binding with that id and returns 1 even if its callback declines the event.
// dispatchKeyId, by contrast, would offer it to the next match and also consider bindings that
// accept any id.
int CControlEventManager::sendKeyId(std::uint32_t id) {
    CControlEvent* event = findEventById(id);
    if (!event) return 0;
    run(event, 0, 0);
    return 1;
}

// Only stores the flag; the dispatch and send methods run bindings whatever its value.
void CControlEventManager::setEnabled(std::uint8_t enabled) { keyboardEnabled = enabled; }
