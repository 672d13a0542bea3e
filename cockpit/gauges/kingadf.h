// The Bendix/King KR 87 ADF head ('kr87').
#pragma once

#include <cstdint>

#include "cockpit/gauges/kingheads.h"
#include "support/clone.h"

class CAutoDirectionFinder;

class CBKADFKR87Gauge : public CKingAreaHead {
public:
    // Digit knobs repeat every 5/16 s, the tuning knob every 1/16 s.
    static constexpr std::int32_t kDigitKnobRepeat = 20480;
    static constexpr std::int32_t kTuningKnobRepeat = 4096;
    static constexpr std::int32_t kKeyFocusTime = 0x50000;

    CBKADFKR87Gauge();
    CBKADFKR87Gauge(const CBKADFKR87Gauge& other);

    int handleTag(const char* tagText, CStream& stream) override;
    void update() override;
    void drawNeedles() override;
    int mouseDown(std::int32_t px, std::int32_t py, std::int32_t buttons, CEventHandler** target) override;
    int mouseDrag(std::int32_t px, std::int32_t py, std::int32_t buttons) override;
    int mouseUp(std::int32_t px, std::int32_t py, std::int32_t buttons) override;
    int setCursor(std::int32_t px, std::int32_t py) override;
    void startHold() override;
    void stopHold() override;
    CGauge* clone() const override { return cloneOf(*this); }
    bool canPopOut() const override { return true; }
    void className(StringSB& out) const override { out = "CBKADFKR87Gauge"; }
    void classSignature(char (&out)[5]) const override;
    void addHelpLines(StringList& lines) const override;

    // ---- keys ----
    virtual void onGroupKey();
    virtual void onIncreaseKey();
    virtual void onDecreaseKey();
    virtual void onDigitKey();
    // A typed digit; anything but 0 to 9 is ignored.
    void typeDigit(int digit);
    // Whether the right window shows the standby frequency (FRQ mode).
    bool standbyShown() const;
    // The selected left digit, 0 to 3; -1 when none is.
    int selectedLeftDigit() const;

    std::int32_t knobRepeat = 0;
    std::uint8_t leftStates[4] = {};
    std::uint8_t rightStates[4] = {};
    SKingRadioLink link;
    CAutoDirectionFinder* radio = nullptr;  // the vehicle's
    CFreq entry;
    std::int32_t entryPosition = 3;

protected:
    bool hasUnit() const override { return radio != nullptr; }
    int helpOrder(const std::uint8_t*& order) const override;
    bool tintsArea(int n) const override { return n >= 11 && n <= 15; }

private:
    void bindKeys();
    void stepLeftDigit(int digit, bool up);
};
