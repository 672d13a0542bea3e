// Commands from input devices reach their handlers here. An object that wants commands owns
// a CControlManager, binds key IDs to callbacks in it and activates it; active managers are
// listed, highest priority first, in the one CControlEventManager, which also holds the
// input devices (CControl). Each frame the devices are polled and turn what happened into
// dispatches, which run the first binding that keeps the event.
#pragma once
#include <cstdint>

#include "core/object/eventhdl.h"
#include "core/base/streamable.h"
#include "support/dslist.h"
#include "support/stringsb.h"

class CZylKey;
class CControlManager;
struct SAxisAccess;

// Called as (target, key, value) when the binding has a value, else as (target, null, 0);
// a binding with neither callback nor value runs the target's `command` with the key code.
using ControlCallback = EventCallback;

// Match masks of keys that stand for a class of key codes.
namespace keyclass {
constexpr std::uint32_t printable = 0x1;
constexpr std::uint32_t letter = 0x4;
constexpr std::uint32_t digit = 0x8;
constexpr std::uint32_t unmodified = 0x100000;
constexpr std::uint32_t shift = 0x200000;
constexpr std::uint32_t alt = 0x400000;
constexpr std::uint32_t control = 0x800000;
constexpr std::uint32_t meta = 0x1000000;
constexpr std::uint32_t anyKeyId = 0x40000000;
constexpr std::uint32_t anyKey = 0x3FFFFFFF;
constexpr std::uint32_t invert = 0x80000000;
}  // namespace keyclass

// One binding. A key that the binding made itself (not in a key set) is deleted with it.
struct CControlEvent {
    CControlEvent(CZylKey* key, CEventHandler* target, std::intptr_t value, ControlCallback callback)
        : key(key), target(target), value(value), callback(callback) {}
    CControlEvent(const CControlEvent&) = delete;
    CControlEvent& operator=(const CControlEvent&) = delete;
    ~CControlEvent();

    std::uint32_t code = 0;    // the key code that caused the event; 0 for key IDs
    char ch = 0;               // its character; 0 for key IDs
    std::uint8_t handled = 0;  // a callback clears it to pass the event on
    CZylKey* key = nullptr;
    CEventHandler* target = nullptr;
    std::intptr_t value = 0;
    ControlCallback callback = nullptr;
};

using CControlEventList = DSTypedList<CControlEvent>;

class CControlManager {
public:
    explicit CControlManager(std::int32_t priority);
    CControlManager(const CControlManager&) = delete;
    CControlManager& operator=(const CControlManager&) = delete;

    virtual ~CControlManager();
    virtual void setTarget(CEventHandler* target);
    // Binds a key of its own matching a class of key codes, unless the key manager knows the
    // ID (then nothing is bound and its key is returned).
    virtual CZylKey* bindNewKey(std::uint32_t id, ControlCallback callback, std::uint32_t matchMask);
    virtual CControlEvent* bindSdkKey(std::uint32_t id, ControlCallback callback, std::intptr_t value);
    // A key already bound here keeps its binding, which is returned.
    virtual CControlEvent* bind(std::uint32_t id, ControlCallback callback);
    virtual CControlEvent* findEvent(const CZylKey* key) const;
    virtual CControlEvent* findEventById(std::uint32_t id) const;
    virtual int unbind(std::uint32_t id);
    // Stays detached until setActive(null) has been called.
    virtual void unbindAll();
    // The key counts as up on every device until it is pressed again.
    virtual void releaseKey(std::uint32_t id);
    // Non-null attaches to the control event manager, null detaches.
    virtual void setActive(void* flag);
    // Tells every input control that the command ran (a key command's handler, first).
    static void announceCommand(std::uint32_t tag);

    // Copies the other manager's bindings with this manager's target.
    void assign(const CControlManager& other);

    std::int32_t priority() const { return priority_; }
    void* attached() const { return attached_; }
    CEventHandler* target() const { return target_; }
    const CControlEventList& events() const { return events_; }

private:
    friend class CControlEventManager;

    CControlEvent* append(CZylKey* key, std::intptr_t value, ControlCallback callback);
    void deleteEvents();

    CControlEventList events_;  // owned
    void* attached_ = nullptr;
    std::int32_t priority_ = 0;
    CEventHandler* target_ = nullptr;
};

// Lists only refer to the managers: their owners delete them.
class CControlManagerList : public DSTypedList<CControlManager> {
public:
    CControlManagerList() : DSTypedList(true) {}
};

// The five-byte identifier of a control.
struct SControlId {
    char text[5] = {};
};

// One input device.
class CControl : public CStreamableObject {
public:
    explicit CControl(std::uint32_t id);

    virtual SControlId getId() const;
    virtual int isKeyDown(const CZylKey* key) = 0;
    virtual int isCommandDown(std::uint32_t id) = 0;
    virtual void releaseCommand(std::uint32_t id);
    // A command ran; a control that does not follow commands ignores it.
    virtual void noticeCommand(std::uint32_t) {}
    virtual bool hasAxis(int index, SAxisAccess& set);
    virtual float getAxis(int index, SAxisAccess& set);
    virtual void update();  // before axes are read
    virtual void endFrame();
    virtual void beginKeySetup();
    virtual int getButtonCount();
    virtual int getButtonState(int index);  // -1: no such button
    virtual StringSB getButtonName(std::uint32_t id);
    virtual void poll();
    virtual void load();

private:
    SControlId id_;
};

using CControlList = DSTypedList<CControl>;

class CControlEventManager : public CEventHandler {
public:
    CControlEventManager();
    // Deletes the controls; managers still attached are detached, not deleted.
    ~CControlEventManager() override;

    virtual int findControlForKey(const CZylKey* key, CControl** control);
    virtual int findControlForCommand(std::uint32_t id, CControl** control);
    virtual int isKeyDown(const CZylKey* key);
    virtual int isCommandDown(std::uint32_t id);
    virtual void releaseCommand(std::uint32_t id);
    virtual void noticeCommand(std::uint32_t id);
    virtual void endFrame();
    virtual void beginKeySetup();
    virtual int getButtonCount();
    virtual int getButtonState(int index);
    virtual StringSB getButtonName(std::uint32_t id);
    virtual bool hasAxis(int index, SAxisAccess& set);
    virtual float getAxis(int index, SAxisAccess& set);  // kAxisAbsent when no control has it
    virtual void readAxes(SAxisAccess& set);
    virtual void addControl(CControl* control);
    virtual void removeControl(CControl* control);  // not deleted

    // The keyboard control (with its window-message hook) and the joystick control.
    void createControls();
    void deleteControls();
    void loadControls();
    void pollControls();
    void attachManager(CControlManager* manager);
    void detachManager(CControlManager* manager);
    // Each returns 1 when a binding kept the event.
    int dispatchKey(std::uint32_t code, char ch);
    int dispatchKeyId(std::uint32_t id);
    CControlEvent* findEventById(std::uint32_t id) const;
    // Runs the first binding of the ID alone; returns 1 when there was one.
    int sendKeyId(const char* id);
    int sendKeyId(std::uint32_t id);
    void setEnabled(std::uint8_t enabled);

    // The binding whose callback is running; null otherwise.
    CControlEvent* currentEvent() const { return currentEvent_; }
    const CControlList& controls() const { return controls_; }
    const CControlManagerList& managers() const { return managers_; }

private:
    friend struct CControlEvent;
    struct SRunGuard;

    // Runs a matched binding. Returns 1 when the dispatch stops here.
    int run(CControlEvent* event, std::uint32_t code, char ch);
    void forgetEvent(const CControlEvent* event);

    CControlList controls_;         // owned
    CControlManagerList managers_;  // references
    CControlEvent* currentEvent_ = nullptr;
    SRunGuard* runGuards_ = nullptr;  // bindings whose callbacks are running, innermost first
};

extern CControlEventManager* controlEventManager;
// Gates the keyboard hook; cleared around work that runs its own message loop.
extern std::uint8_t keyboardEnabled;

// The joystick control, made by createControls after the keyboard control; null when the
// program has none.
CControl* createJoystickControl();
