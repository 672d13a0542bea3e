// Subsystems that name other systems by message: the contactor, the engine monitor, the
// temperature and airspeed display and the digital clock. The contactor works; the others are
// made with their defaults, read, written and copied, their frame behaviour joining later.
#pragma once

#include <cstdint>

#include "core/base/qeltime.h"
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
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    CEngineMonitor* clone() const override;

    // What its display shows: the value and label texts of field (row 1 or 2, column 1 or 2),
    // and the two lights of watch k (1..10), the first green and the second red. Until the
    // monitor's pages are built the fields are blank, a green light is an enabled watch and a
    // red one its alarm.
    virtual void getField(int row, int column, StringSB& valueText, StringSB& labelText) const;
    virtual std::int32_t firstLight(int k) const;
    virtual std::int32_t secondLight(int k) const;
    // The page of a watch's tag ('gMAP' ... 'gRQY'); other tags change nothing.
    virtual void selectGauge(std::uint32_t pageTag, std::int32_t argument);

    std::int32_t working[3] = {1, 1, 0};
    std::int32_t enabled[kWatches] = {1, 1, 1, 1, 0, 0, 0, 0, 0, 0};
    std::int32_t alarm[kWatches] = {};
    CDependent* gauges[kWatches] = {};  // found when connecting
    EventMessage* systems[kWatches] = {};
    // MAP high, RPM high, TIT high, OT high, OP high, OP low, CHT high, VAC high, VAC low,
    // left and right quantity low.
    float limits[11] = {42.0f, 2500.0f, 1750.0f, 245.0f, 115.0f, 25.0f, 510.0f, 5.2f, 4.8f, 5.0f, 5.0f};
    std::int32_t page = -1;  // the watch whose page is shown; -1 before any is chosen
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

class CDigitalClockOATSystem : public CDependent {
public:
    static const SClassInfo classRecord;
    CDigitalClockOATSystem();
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    CDigitalClockOATSystem* clone() const override;
    // The outside air temperature: degrees Celsius for unit code 8, else Fahrenheit.
    virtual float temperature(std::int32_t unitCode) const;

    std::int32_t firstWorking = 0;  // never copied
    std::int32_t working[4] = {1, 1, 0, 0};
    float flightTimer = 0.0f;
    std::int32_t working2 = 0;
    float flightAlarm = 0.0f;
    std::int32_t working3[2] = {};  // the second is never copied
    float elapsedTimer = 0.0f;
    std::int32_t elapsedDirection = 0;
    std::int32_t working4[4] = {};
    StringSB texts[2];          // never copied
    SDuration duration{};       // never copied
    float outsideAirF = 59.0f;  // the standard day's until the clock reads the air
};
