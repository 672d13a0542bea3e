// The Bendix/King transponder heads: the code stepped per digit by clicks ('kt79') and the
// KT 76 face with its digit keys and mode knob ('kt76').
#pragma once

#include <cstdint>

#include "cockpit/gauges/kingheads.h"
#include "support/clone.h"

class CTransponder;

// The code entry both transponder heads keep: four digit states from the thousands (0) to
// the units (3), the code typed digits build and the decimal position the next digit
// replaces: 3 the thousands down to 0 the units, digit state 3 - position.
struct SKingCodeEntry {
    static constexpr int kDigits = 4;
    std::uint8_t states[kDigits] = {};
    std::uint32_t stamp = 0;
    CFreq edit;
    std::int32_t position = 3;

    void clear();
    // The first digit selected, typing from the thousands again.
    void start(const CTransponder* transponder);
    // The selection moves to the next digit, from the units back to the thousands.
    void selectNext();
    // The first selected digit (0 to 3), -1 for none.
    int selected() const;
    // The digit goes in at the position, which moves down (below 0 back to 3); the digit the
    // next one replaces is selected. The transponder takes the code when within its limits.
    void type(int digit, CTransponder* transponder);
};

// 'kt79': the transponder named by the 'conn' tag, its code stepped per digit by clicks.
class CBasicKingTransponderGauge : public CBitmapGauge {
public:
    // Its tag and creator; classInfo answers its base's record.
    static const SClassInfo classRecord;

    CBasicKingTransponderGauge();
    CBasicKingTransponderGauge(const CBasicKingTransponderGauge& other);
    CBasicKingTransponderGauge& operator=(const CBasicKingTransponderGauge&) = delete;

    void readFinished() override;
    int handleTag(const char* tagText, CStream& stream) override;
    const SClassInfo* classInfo() const override { return &CBitmapGauge::classRecord; }
    void fetchValue() override;
    void drawNeedles() override;
    int mouseUp(std::int32_t px, std::int32_t py, std::int32_t buttons) override;
    int setCursor(std::int32_t px, std::int32_t py) override;
    void startHold() override;
    void stopHold() override;
    CGauge* clone() const override { return cloneOf(*this); }
    void className(StringSB& out) const override;
    void addHelpLines(StringList& lines) const override;
    void classSignature(char (&out)[5]) const override;

    virtual void onDigitSelectKey();
    virtual void onIncreaseKey();
    virtual void onDecreaseKey();
    virtual void onDigitKey();

    // The transponder when it is there and active.
    CTransponder* activeTransponder() const;

    // ---- data, in order ----
    std::int32_t altitudeX = 0, altitudeY = 0;
    std::int32_t codeX = 0, codeY = 0;
    std::int32_t columnLeft[4] = {}, columnRight[4] = {};
    std::int32_t modeX = 0, modeY = 0;
    std::int32_t knobLeft = 0, knobTop = 0, knobRight = 0, knobBottom = 0;
    SKingCodeEntry entry;
    CTransponder* transponder = nullptr;  // the vehicle's

private:
    void bindKeys();
    bool inKnob(std::int32_t px, std::int32_t py) const;
    bool inCodeRow(std::int32_t py) const;
};

// 'kt76': the KT 76 face: code windows, IDT, the eight digit keys, CLR, VFR and the mode knob.
class CBKXPDRKT76Gauge : public CKingAreaHead {
public:
    // Its tag and creator; classInfo answers the bitmap gauge's record.
    static const SClassInfo classRecord;
    // The keys are given back 5 s after the last one (1/65536 s).
    static constexpr std::int32_t kKeyTime = 0x50000;
    static constexpr std::int32_t kRepeatTime = 20480;

    CBKXPDRKT76Gauge();
    CBKXPDRKT76Gauge(const CBKXPDRKT76Gauge& other);

    int handleTag(const char* tagText, CStream& stream) override;
    void update() override;
    void drawNeedles() override;
    int mouseDrag(std::int32_t px, std::int32_t py, std::int32_t buttons) override;
    int mouseUp(std::int32_t px, std::int32_t py, std::int32_t buttons) override;
    int mouseDown(std::int32_t px, std::int32_t py, std::int32_t buttons, CEventHandler** target) override;
    int setCursor(std::int32_t px, std::int32_t py) override;
    void startHold() override;
    void stopHold() override;
    CGauge* clone() const override { return cloneOf(*this); }
    void className(StringSB& out) const override;
    void addHelpLines(StringList& lines) const override;
    void classSignature(char (&out)[5]) const override;

    virtual void onDigitSelectKey();
    virtual void onIncreaseKey();
    virtual void onDecreaseKey();
    virtual void onDigitKey();

    CTransponder* activeTransponder() const;

    // ---- data, in order ----
    std::int32_t repeatTimer = 0;  // 1/65536 s
    SKingCodeEntry entry;
    CTransponder* transponder = nullptr;  // the vehicle's
    SKingRadioLink link;

protected:
    bool hasUnit() const override { return transponder != nullptr; }
    int helpOrder(const std::uint8_t*& order) const override;
    bool tintsArea(int n) const override { return n >= 5; }

private:
    void bindKeys();
};
