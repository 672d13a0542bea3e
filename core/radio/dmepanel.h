// DME panels: the receiver heads of a distance measuring equipment. Each chooses the navigation
// radio whose DME station it measures (or holds one station), samples the slant distance every
// two seconds, derives ground speed and time to station from successive samples, and formats
// the readouts its indicator gauges draw.
//   'dmep' CDMEPanel: a NAV1 / HOLD / NAV2 selector and three readouts
//   'dme2' CDME2Panel: a four-position CH selector with a hold for each radio, a SEL selector
//          for the second readout (speed, time or the held station's identifier) and power
#pragma once

#include <cstdint>

#include "core/subsystems/dependent.h"
#include "support/stringsb.h"

class CBasicNavaid;
class CRadio;
class CRadioManager;
class CSimulatedObject;

// The readings both panels keep, -1 while there is none, and their sampling.
struct SDMEReadings {
    float sampleClock = 0.0f;     // seconds gathered since the last sample
    float distance = -1.0f;       // feet
    float timeToStation = -1.0f;  // seconds
    float groundSpeed = -1.0f;    // feet per second

    // Adds the step; past 2 s takes one sample of the station (none, or one without DME or
    // out of range, clears the readings). Speed and time need two readings in a row.
    void sample(float step, CBasicNavaid* station, const CSimulatedObject* owner);
    void clear() { distance = timeToStation = groundSpeed = -1.0f; }
};

// "---" without a reading or from 1000 nm; "%04.1f" nm below 100, else whole nm "%03d".
void formatDMEDistance(float distanceFeet, StringSB& out);
// Knots "%03d" for 0 <= speed < 1000 ft/s, else "---".
void formatDMESpeed(float feetPerSecond, StringSB& out);
// Minutes "%02d" for 0 <= time < 6000 s, else "--".
void formatDMETime(float seconds, StringSB& out);

class CDMEPanel : public CDependent {
public:
    static const SClassInfo classRecord;
    enum EMode : std::int32_t { kNav1 = 1, kNav2 = 2, kHold = 3 };

    CDMEPanel();
    ~CDMEPanel() override;
    CDMEPanel(const CDMEPanel&) = delete;
    CDMEPanel& operator=(const CDMEPanel&) = delete;

    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    void poll(float& elapsed) override;
    void connect() override;
    CDMEPanel* clone() const override;
    int receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) override;

    virtual void reservedHook(std::intptr_t) {}
    // Each sets "" while the panel is not active.
    virtual void distanceText(StringSB& out) const;
    virtual void speedText(StringSB& out) const;
    virtual void timeText(StringSB& out) const;
    // Drops a held station; entering HOLD holds the selected radio's DME station when it is a
    // database navaid ('naid').
    virtual void setMode(std::int32_t newMode);
    virtual std::int32_t getMode() const { return mode; }
    // The selector runs NAV1, HOLD, NAV2; HOLD only with 'hold' and a holdable caller.
    virtual void knobLeft(std::int32_t holdable);
    virtual void knobRight(std::int32_t holdable);
    virtual void selectRadio();

    // ---- data, in order ----
    std::int32_t mode = kNav1;
    std::int32_t hasHold = 0;
    SDMEReadings readings;
    CRadioManager* radioManager = nullptr;  // not owned
    CRadio* selectedRadio = nullptr;        // not owned
    CBasicNavaid* heldStation = nullptr;    // one reference held
};

class CDME2Panel : public CDependent {
public:
    static const SClassInfo classRecord;
    enum EMode : std::int32_t { kNav1 = 1, kHold1 = 2, kNav2 = 3, kHold2 = 4 };
    enum ESelect : std::int32_t { kSpeed = 1, kTime = 2, kIdent = 3 };

    CDME2Panel();
    ~CDME2Panel() override;
    CDME2Panel(const CDME2Panel&) = delete;
    CDME2Panel& operator=(const CDME2Panel&) = delete;

    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    void poll(float& elapsed) override;
    void connect() override;
    CDME2Panel* clone() const override;
    int receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) override;
    // The subsystem's activity and the power switch both.
    std::int32_t isActive() const override;

    virtual void reservedHook(std::intptr_t) {}
    virtual void distanceText(StringSB& out) const;
    // The readout SEL chooses; nothing further for a SEL value without one.
    virtual void selectedText(StringSB& out) const;
    virtual void setMode(std::int32_t newMode);
    virtual std::int32_t getMode() const { return mode; }
    virtual void setSelect(std::int32_t newSelect) { select = newSelect; }
    virtual std::int32_t getSelect() const { return select; }
    // CH: 1, 2, 3, 4, 1 with holds allowed, else 1, 3, 1.
    virtual void stepMode(std::int32_t allowHold);
    virtual void stepSelect();
    virtual std::int32_t togglePower();
    virtual void selectRadios();
    virtual void speedText(StringSB& out) const;
    virtual void timeText(StringSB& out) const;
    // The held navaid's identifier while there is a reading; else the text stays.
    virtual void identText(StringSB& out) const;

    // ---- data, in order ----
    std::int32_t mode = kNav1;
    std::int32_t select = kSpeed;
    std::int32_t hasHold = 0;  // read, written and copied; nothing tests it
    SDMEReadings readings;
    std::int32_t powerOn = 1;
    CRadioManager* radioManager = nullptr;  // not owned
    CRadio* selectedRadio = nullptr;
    CRadio* nav1Radio = nullptr;
    CRadio* nav2Radio = nullptr;
    CBasicNavaid* heldStation = nullptr;  // one reference held
};
