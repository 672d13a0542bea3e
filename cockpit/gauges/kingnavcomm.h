// The Bendix/King KX 155 nav/comm head ('k155').
#pragma once

#include <cstdint>

#include "cockpit/gauges/kingheads.h"
#include "support/clone.h"

class CBKNavCommKX155Radio;
struct SNavIndication;

// The digit groups of the KX 155 head, in their field order.
enum EKx155Group : int {
    kKx155CommActiveMHz,
    kKx155CommActiveKHz,
    kKx155CommStandbyMHz,
    kKx155CommStandbyKHz,
    kKx155NavActiveMHz,
    kKx155NavActiveKHz,
    kKx155NavStandbyMHz,
    kKx155NavStandbyKHz,
    kKx155CourseHundreds,
    kKx155CourseTens,
    kKx155CourseUnits,
    kKx155TimerFirst,
    kKx155TimerSecond,
    kKx155GroupCount
};

class CBKNavCommKX155Gauge : public CKingAreaHead {
public:
    // A press starts the knob accumulator here, so the first drag steps at once.
    static constexpr std::int32_t kKnobStart = 65535;
    static constexpr std::int32_t kKnobRepeat = 20480;
    static constexpr std::int32_t kChannelHold = 0x20000;
    static constexpr std::int32_t kTimerHoldMs = 2000;
    static constexpr std::int32_t kKeyFocusTime = 0x50000;

    CBKNavCommKX155Gauge();
    CBKNavCommKX155Gauge(const CBKNavCommKX155Gauge& other);

    int handleTag(const char* tagText, CStream& stream) override;
    void update() override;
    void drawNeedles() override;
    int mouseDown(std::int32_t px, std::int32_t py, std::int32_t buttons, CEventHandler** target) override;
    int mouseDrag(std::int32_t px, std::int32_t py, std::int32_t buttons) override;
    int mouseUp(std::int32_t px, std::int32_t py, std::int32_t buttons) override;
    int setCursor(std::int32_t px, std::int32_t py) override;
    void startHold() override;
    void stopHold() override;
    void receiveNotice(int code) override;
    void onDoubleClick(CClickArea* clicked) override;
    CGauge* clone() const override { return cloneOf(*this); }
    bool canPopOut() const override { return true; }
    void className(StringSB& out) const override { out = "CBKNavCommKX155Gauge"; }
    void classSignature(char (&out)[5]) const override;
    void addHelpLines(StringList& lines) const override;

    // ---- keys ----
    virtual void onIncreaseKey();
    virtual void onDecreaseKey();
    virtual void onNavGroupKey();
    virtual void onCommGroupKey();
    virtual void onDigitKey();
    // A typed digit; anything but 0 to 9 is ignored.
    void typeDigit(int digit);

    SKingRadioLink link;
    CBKNavCommKX155Radio* radio = nullptr;  // the vehicle's
    std::int32_t displayLeft = 2, displayTop = 5, displayWidth = 223, displayHeight = 33;
    std::int32_t knobAccumulator = 0;
    std::int32_t blinkTimer = 0;
    std::int32_t blinkPhase = 0;
    std::uint8_t groups[kKx155GroupCount] = {};
    CFreq entry;
    std::int32_t entryPosition = 0;
    std::int32_t pressTimeMs = 0;

private:
    bool hasUnit() const override { return radio != nullptr; }
    bool tintsArea(int n) const override { return n >= 11 && n <= 14; }
    void bindKeys();
    bool activeRadio() const;
    void stepGroup(int group, bool up);
    void clearFrequencyGroups();
    void drawFrequency(const CFreq& frequency, int right, int y, int mhzGroup, int khzGroup);
    // The vehicle's indication for the radio's station and course; flagged without either.
    SNavIndication navIndication() const;
    // The course deviation scale under the nav half, or the flag without a signal.
    void drawDeviation(const SNavIndication& shown, int x0, int y0);
};
