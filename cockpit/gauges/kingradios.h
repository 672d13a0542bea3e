// The Bendix/King nav and comm radio heads: the basic heads that show the active and standby
// frequency in four digit groups ('kn53', 'ky96') and the area navigation head ('kn80').
#pragma once

#include <cstdint>

#include "cockpit/gauges/kingheads.h"
#include "cockpit/gauges/radiogauges.h"
#include "support/clone.h"

class CNavRadio;
class CRNavRadio;

// The digit groups of one head: the MHz and the fraction group of the active frequency and,
// on the basic heads, of the standby frequency; each with its column bounds (inclusive).
struct SKingGroupColumns {
    std::int32_t mhzLeft = 0, mhzRight = 0, fractionLeft = 0, fractionRight = 0;
    // From the first digit's x: three digits, the point, two digits.
    void place(std::int32_t firstX);
};

// The shared state of the heads that step, select and type a frequency: the group states,
// the time stamp of the last selection change, the frequency typed digits build and the
// decimal position the next digit replaces (2 to 0 the MHz digits, -1 and -2 the fraction).
struct SKingFrequencyEntry {
    std::uint8_t activeMhz = 0, activeFraction = 0, standbyMhz = 0, standbyFraction = 0;
    std::uint32_t stamp = 0;
    std::int32_t position = 2;

    void selectMhz(bool clearStandby);
    void selectFraction(bool clearStandby);
    void clear() { activeMhz = activeFraction = standbyMhz = standbyFraction = 0; }
    // The group key's choice: after a second or more the MHz group; else MHz and fraction
    // toggle; nothing while neither is set.
    void toggle(bool clearStandby);
    // The digit goes in at the position, which moves down (below -2 back to 2); the group of
    // the new position is selected when it was not. Answers the frequency built.
    void type(CFreq& edit, int digit, bool clearStandby);
};

// The basic heads ('kn53' over the nav radio gauge, 'ky96' over the comm radio gauge): the
// active and standby frequency in four digit groups, clicked, keyed and typed.
template <class RadioGauge>
class CKingFourGroupHead : public RadioGauge {
public:
    CKingFourGroupHead(const CKingFourGroupHead& other);
    CKingFourGroupHead& operator=(const CKingFourGroupHead&) = delete;

    void readFinished() override;
    int handleTag(const char* tagText, CStream& stream) override;
    const SClassInfo* classInfo() const override { return &RadioGauge::classRecord; }
    void drawNeedles() override;
    int setCursor(std::int32_t px, std::int32_t py) override;
    void startHold() override;
    void stopHold() override;
    int mouseUp(std::int32_t px, std::int32_t py, std::int32_t buttons) override;

    virtual void onIncreaseKey();
    virtual void onDecreaseKey();
    virtual void onGroupKey();
    virtual void onDigitKey();

    // ---- data, in order ----
    std::int32_t activeX = 0, activeY = 0;
    std::int32_t standbyX = 0, standbyY = 0;
    SKingGroupColumns activeColumns;
    SKingGroupColumns standbyColumns;
    SKingFrequencyEntry entry;
    CFreq edit;

protected:
    CKingFourGroupHead();

private:
    void bindKeys();
};

class CBasicKingNavRadioGauge : public CKingFourGroupHead<CNavRadioGauge> {
public:
    // Its tag and creator; classInfo answers its base's record.
    static const SClassInfo classRecord;

    CBasicKingNavRadioGauge() = default;
    CGauge* clone() const override { return cloneOf(*this); }
    void className(StringSB& out) const override;
    void addHelpLines(StringList& lines) const override;
    void classSignature(char (&out)[5]) const override;
};

class CBasicKingCommRadioGauge : public CKingFourGroupHead<CCommRadioGauge> {
public:
    // Its tag and creator; classInfo answers its base's record.
    static const SClassInfo classRecord;

    CBasicKingCommRadioGauge() = default;
    CGauge* clone() const override { return cloneOf(*this); }
    void className(StringSB& out) const override;
    void addHelpLines(StringList& lines) const override;
    void classSignature(char (&out)[5]) const override;
};

// 'kn80': an area navigation receiver's active frequency with its distance, ground speed and
// time to the station, and fixed labels.
class CComplexKingNavRadioGauge : public CNavRadioGauge {
public:
    // Its tag and creator; classInfo answers its base's record.
    static const SClassInfo classRecord;
    CComplexKingNavRadioGauge();
    CComplexKingNavRadioGauge(const CComplexKingNavRadioGauge& other);
    CComplexKingNavRadioGauge& operator=(const CComplexKingNavRadioGauge&) = delete;

    void readFinished() override;
    int handleTag(const char* tagText, CStream& stream) override;
    const SClassInfo* classInfo() const override { return &CNavRadioGauge::classRecord; }
    void drawNeedles() override;
    int setCursor(std::int32_t px, std::int32_t py) override;
    void startHold() override;
    void stopHold() override;
    int mouseUp(std::int32_t px, std::int32_t py, std::int32_t buttons) override;
    CGauge* clone() const override { return cloneOf(*this); }
    void className(StringSB& out) const override;
    void addHelpLines(StringList& lines) const override;
    void classSignature(char (&out)[5]) const override;
    // Keeps an area navigation receiver (signature 'rnav') only.
    void acceptRadio(CRadio* found) override;

    virtual void onIncreaseKey();
    virtual void onDecreaseKey();
    virtual void onGroupKey();
    virtual void onDigitKey();

    // The seven places, in the order of the panel-file tags.
    enum EPlace { kDistance, kTime, kGroundSpeed, kFrequency, kMode, kUse, kDisplay, kPlaceCount };

    // ---- data, in order ----
    std::int32_t placeX[kPlaceCount] = {}, placeY[kPlaceCount] = {};
    SKingGroupColumns columns;
    SKingFrequencyEntry entry;
    CRNavRadio* rnavRadio = nullptr;  // the vehicle's
    CFreq edit;

private:
    void bindKeys();
};
