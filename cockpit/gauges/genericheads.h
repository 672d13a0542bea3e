// Generic radio heads drawn on a panel bitmap: the active and standby frequencies in a digit
// font, press-and-hold areas that tune both, a swap button, a test button, and typed entry of
// the active frequency while the head holds the panel's keys.
//   'comr' CGenericCommRadioGauge: a communication radio (CCommRadio)
//   'navr' CGenericNavRadioGauge: a navigation receiver (CNavRadio)
// The areas:
//   'ca01' active frequency (its rectangle places the digits); tunes the active whole MHz
//   'ca02' tunes the active fraction
//   'ca03' standby frequency (placed the same way) and its whole MHz
//   'ca04' tunes the standby fraction
//   'ca05' tunes the standby frequency; a double click toggles the comm radio's fine step
//   'ca06' swap button (released anywhere); its art shows the radio on
//   'ca07' test button: the radio tests while it is held
// The radio is looked up by its unique id and unit ('radi') every frame and never owned.
#pragma once

#include <cstdint>

#include "cockpit/framework/clickarea.h"
#include "cockpit/gauges/bitmapgauge.h"
#include "core/navdb/freq.h"
#include "core/radio/commradio.h"
#include "core/radio/navradio.h"
#include "core/radio/vehicleradios.h"
#include "support/clone.h"
#include "support/tag.h"

class CBitFont;

class CGenericRadioGauge : public CBitmapGauge {
public:
    static constexpr int kAreaCount = 7;
    // The digit groups, in the order of the group flags.
    enum EGroup : int { kActiveWhole, kActiveFraction, kStandbyWhole, kStandbyFraction, kGroupCount };
    // Group flag values.
    static constexpr std::uint8_t kGroupPlain = 0;
    static constexpr std::uint8_t kGroupLit = 1;       // the pointer was over it: one drawn frame
    static constexpr std::uint8_t kGroupSelected = 2;  // the keys act on it
    // Keyboard entry ends 5 s after the last key (1/65536 s).
    static constexpr std::int32_t kEntryTime = 0x50000;

    ~CGenericRadioGauge() override = default;

    // Every area takes the gauge's position as its offset.
    void readFinished() override;
    int handleTag(const char* tagText, CStream& stream) override;
    void showHelp(int x, int y) override;
    // The bitmap gauge's update, then the radio looked up again.
    void update() override;
    void findArtFiles(StringList& list) override;
    int setCursor(std::int32_t px, std::int32_t py) override;
    void setBrightness(float level) override { CBitmapGauge::setBrightness(level); }
    void startHold() override;
    void stopHold() override;
    void drawNeedles() override;
    int mouseDrag(std::int32_t px, std::int32_t py, std::int32_t buttons) override;
    int mouseUp(std::int32_t px, std::int32_t py, std::int32_t buttons) override;
    int mouseDown(std::int32_t px, std::int32_t py, std::int32_t buttons, CEventHandler** target) override;

    // ---- own operations ----
    virtual void doubleClick(CClickArea* area) = 0;
    virtual void checkDoubleClick(CClickArea* area);
    virtual void increaseSelected();
    virtual void decreaseSelected();
    virtual void toggleSelectedGroup();
    // The digit of the key being dispatched.
    virtual void enterDigit();

    // The digit font: "ftdigi9.fnt", or "ftdigi13.fnt" with 'ft13'.
    CBitFont* digitFont() const;
    // The bound radio when it is there and active.
    CRadio* activeRadio() const;
    CClickArea& area(int n) { return areas[n - 1]; }  // 'ca0n'

    // ---- data, in order ----
    char radioTag[5] = {};
    std::int32_t radioUnit = 0;
    CClickArea areas[kAreaCount] = {CClickArea("ca01"), CClickArea("ca02"), CClickArea("ca03"), CClickArea("ca04"),
                                    CClickArea("ca05"), CClickArea("ca06"), CClickArea("ca07")};
    CClickArea* pressedArea = nullptr;
    std::int32_t repeatTime = 0;  // 1/65536 s
    CClickArea* lastPressedArea = nullptr;
    std::uint32_t lastPressTime = 0;  // ms
    std::uint8_t groupFlags[kGroupCount] = {};
    bool dimStandby = false;
    bool largeDigits = false;
    CFreq entryFrequency;
    std::int32_t entryPosition = 2;

protected:
    // groupKey selects the digit group ('acom', 'anav'); the threshold is the time a held
    // area gathers before its next step, 1/65536 s.
    CGenericRadioGauge(std::uint32_t groupKey, std::int32_t repeatThreshold);
    CGenericRadioGauge(const CGenericRadioGauge& other);

    // ---- what each head asks of its radio ----
    virtual CRadio* radio() const = 0;
    // Finds the radio by tag and unit; none when it is not of the head's class.
    virtual void lookUpRadio() = 0;
    // which: 0 active, 1 standby.
    virtual CFreq headFrequency(int which) const = 0;
    virtual void stepWhole(int which, bool up) = 0;
    virtual void stepFraction(int which, bool up) = 0;
    virtual void swapFrequencies() = 0;
    // The typed frequency as the active one; the radio refuses one outside its band.
    virtual void tuneEntry() = 0;

private:
    void bindHoldKeys();
    void drawFrequency(const CClickArea& where, int which);
    void stepSelected(bool up);
    void selectOnly(EGroup group);

    std::uint32_t groupKey_;
    std::int32_t repeatThreshold_;
};

// What both radio classes offer under the same names.
template <class Radio>
class CGenericRadioGaugeOf : public CGenericRadioGauge {
public:
    Radio* boundRadio = nullptr;  // the vehicle's

protected:
    using CGenericRadioGauge::CGenericRadioGauge;
    CGenericRadioGaugeOf(const CGenericRadioGaugeOf&) = default;

    CRadio* radio() const override { return boundRadio; }
    void lookUpRadio() override {
        boundRadio = dynamic_cast<Radio*>(findRadio(vehicle, makeTag(radioTag), 0, radioUnit));
    }
    void stepWhole(int which, bool up) override {
        if (up)
            boundRadio->wholeUp(which);
        else
            boundRadio->wholeDown(which);
    }
    void stepFraction(int which, bool up) override {
        if (up)
            boundRadio->fractionKnobUp(which);
        else
            boundRadio->fractionKnobDown(which);
    }
    void swapFrequencies() override { boundRadio->swap(); }
};

class CGenericCommRadioGauge : public CGenericRadioGaugeOf<CCommRadio> {
public:
    static const SClassInfo classRecord;

    CGenericCommRadioGauge();
    CGenericCommRadioGauge(const CGenericCommRadioGauge&) = default;

    const SClassInfo* classInfo() const override { return &classRecord; }
    CGauge* clone() const override { return cloneOf(*this); }
    // 'ca05' toggles the fine step.
    void doubleClick(CClickArea* area) override;

protected:
    CFreq headFrequency(int which) const override;
    void tuneEntry() override;
};

class CGenericNavRadioGauge : public CGenericRadioGaugeOf<CNavRadio> {
public:
    static const SClassInfo classRecord;

    CGenericNavRadioGauge();
    CGenericNavRadioGauge(const CGenericNavRadioGauge&) = default;

    const SClassInfo* classInfo() const override { return &classRecord; }
    CGauge* clone() const override { return cloneOf(*this); }
    void doubleClick(CClickArea*) override {}

protected:
    CFreq headFrequency(int which) const override;
    void tuneEntry() override;
};
