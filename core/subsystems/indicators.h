// Subsystems that name other systems by message: the contactor, the engine monitor, the
// temperature and airspeed display and the digital clock. The contactor works; the others are
// made with their defaults, read, written and copied, their frame behaviour joining later.
#pragma once

#include <cstdint>

#include "core/subsystems/dependent.h"
#include "support/stringsb.h"

class CContactor : public CDependent {
public:
    static const SClassInfo classRecord;
    CContactor();
    ~CContactor() override;
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    CContactor* clone() const override;
    // Binds the watched subsystems (asking for 'actv' when a message names no data).
    void connect() override;
    // Starts a close (non-zero) or an open after its delay; the state changes in the poll.
    void setState(std::int32_t state) override;
    // Reacts to changes of the watched values, then completes a pending action.
    void poll(float& elapsed) override;

    enum Action : std::int32_t { kNone = 0, kClose = 1, kOpen = 2 };

    EventMessage* closer = nullptr;
    EventMessage* opener = nullptr;
    EventMessage* reseter = nullptr;
    float openingDelay = 0.0f;  // seconds
    float closingDelay = 0.0f;  // seconds
    float delayTimer = 0.0f;
    std::int32_t pendingAction = kNone;
    std::int32_t lastCloser = 0;
    std::int32_t lastOpener = 0;
};

class CEngineMonitor : public CDependent {
public:
    static const SClassInfo classRecord;
    static constexpr int kWatches = 10;  // MAP, RPM, TIT, FMS, OT, OP, CHT, VAC, L QTY, R QTY
    CEngineMonitor();
    ~CEngineMonitor() override;
    CEngineMonitor(const CEngineMonitor&) = delete;
    CEngineMonitor& operator=(const CEngineMonitor&) = delete;
    int handleTag(const char* tagText, CStream& stream) override;
    // A vehicle description keeps the selections, a situation the value sources' messages.
    void writeBody(CStream& stream) override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    CEngineMonitor* clone() const override;
    // Binds each value's source: the subsystem that answers its message, when of its class.
    void connect() override;
    // Each alarm from its source's value against its fixed limits.
    void poll(float& elapsed) override;
    int receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) override;

    // What its display shows at (line 1 or 2, column 1 or 2): the first selected value there
    // with a source, as "%.1f" below 100 and else whole, and its label; "0.0" and no label
    // when there is none.
    virtual void getField(int line, int column, StringSB& valueText, StringSB& labelText) const;
    // The selection and the alarm of watch k (1..10).
    virtual std::int32_t firstLight(int k) const;
    virtual std::int32_t secondLight(int k) const;
    // A selection tag ('gTIT' ...) clears its group of four, then selects itself unless the
    // value is 0; MAP and RPM keep what the description gave them. Each change is announced.
    virtual void selectGauge(std::uint32_t selectionTag, std::int32_t value);
    virtual std::int32_t getCylinder() const { return cylinder; }
    // 0 steps to the next (after the last back to 1); others are brought into range.
    virtual void setCylinder(std::int32_t value);
    virtual std::int32_t getFuelMode() const { return fuelMode; }
    virtual void setFuelMode(std::int32_t value);
    virtual float positionValue(int line, int column) const;
    virtual float positionValueAndLabel(int line, int column, StringSB* label) const;

    std::int32_t fuelMode = 1;  // 1 flow, 2 remaining, 3 duration, 4 used
    std::int32_t cylinder = 1;
    std::int32_t enabled[kWatches] = {1, 1, 1, 1, 0, 0, 0, 0, 0, 0};
    std::int32_t alarm[kWatches] = {};
    CSubsystem* gauges[kWatches] = {};  // the bound sources, found when connecting
    EventMessage* systems[kWatches] = {};
    // MAP high, RPM high, TIT high, OT high, OP high, OP low, CHT high, VAC high, VAC low,
    // left and right quantity low.
    float limits[11] = {42.0f, 2500.0f, 1750.0f, 245.0f, 115.0f, 25.0f, 510.0f, 5.2f, 4.8f, 5.0f, 5.0f};
    std::int32_t page = -1;  // the watch last chosen; -1 before any is
};

class CAirspeedIndicatorBase;

class CTemperatureAirSpeedDisplay : public CDependent {
public:
    static const SClassInfo classRecord;
    CTemperatureAirSpeedDisplay();
    ~CTemperatureAirSpeedDisplay() override;
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    CTemperatureAirSpeedDisplay* clone() const override;
    // Finds the airspeed indicator through the airspeed message; a miss goes to the log.
    void connect() override;
    // 'mode' is read and written; the rest is the node's.
    int receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) override;
    virtual void setMode(std::int32_t m) { mode = m; }
    virtual std::int32_t getMode() const { return mode; }
    // °F, the owner's; 0 without an owner.
    virtual float outsideAirTemperature() const;
    virtual float totalAirTemperature() const;
    // The airspeed indicator's; 0 without one.
    virtual float trueAirspeed() const;

    std::int32_t mode = 0;
    CAirspeedIndicatorBase* airspeed = nullptr;  // found when connecting; never copied
    EventMessage* airspeedSystem = nullptr;
};

// A panel clock's logic: the upper display shows volts or the outside air in F or C, the lower
// one universal or local time, a flight timer with an alarm or an elapsed timer that counts up
// or down; its gauge draws the two texts and sends the three buttons.
class CDigitalClockOATSystem : public CDependent {
public:
    static const SClassInfo classRecord;
    enum ELowerMode : std::int32_t {
        kUniversal = 1,
        kLocal = 2,
        kFlight = 3,
        kElapsed = 4,
        kNoDisplay = 5,
        kSettingLocal = 6,
        kSettingAlarm = 7,
        kSettingCountDown = 8
    };
    static constexpr float kTimerCap = 359940.0f;  // "99:59"

    CDigitalClockOATSystem();
    CDigitalClockOATSystem(const CDigitalClockOATSystem&) = delete;
    CDigitalClockOATSystem& operator=(const CDigitalClockOATSystem&) = delete;
    int handleTag(const char* tagText, CStream& stream) override;
    // The timers go only into a situation save.
    void writeBody(CStream& stream) override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    CDigitalClockOATSystem* clone() const override;
    // The timers run whatever the power.
    void updateForcePass(float step) override;
    // Local time lies the vehicle's longitude's whole hours behind universal time.
    void onVehicleReady() override;
    int receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) override;
    // The outside air temperature: degrees Celsius for unit code 8, else Fahrenheit.
    virtual float temperature(std::int32_t unitCode) const;

    // The buttons.
    void pressUpper();
    void pressSelect();
    void pressBoth();
    void setControl(std::int32_t pressed);
    // Composes the texts.
    const StringSB& upperText();
    const StringSB& lowerText();
    // Seconds into the day of universal and local time.
    double universalSeconds() const;
    double localSeconds() const;

    std::int32_t test = 0;  // every segment lit; never copied
    std::int32_t upperMode = 1;  // 1 volts, 2 F, 3 C
    std::int32_t lowerMode = kUniversal;
    float blinkTime = 0.0f;
    std::int32_t blinkPhase = 0;
    float flightTimer = 0.0f;
    std::int32_t resetPending = 0;
    float flightAlarm = 0.0f;  // 0: none
    std::int32_t alarmReached = 0;
    float elapsedTimer = 0.0f;
    std::int32_t elapsedDirection = 0;  // 0 stopped, 1 up, 2 down
    std::int32_t countDownEnded = 0;
    std::int32_t controlHeld = 0;
    float controlHoldTime = 0.0f;
    std::int32_t digitIndex = 0;  // 0, 1, 3 or 4 of "HH:MM"
    StringSB texts[2];              // never copied
    double localOffset = 0.0;       // seconds local time lies behind universal; never copied
    float outsideAirF = 59.0f;      // the standard day's, while the vehicle has no air of its own
};
