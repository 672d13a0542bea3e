// Radio heads and radio gauge groups.
//   'nrdg' CNavRadioGauge, 'comm' CCommRadioGauge: a head bound to one radio of the vehicle,
//          with a press-and-hold tuning knob area and a swap button area. They draw no
//          frequency: the heads derived from them (the King heads) do, on top of this.
//   'ngrp' CNavRadioGroup, 'cgrp' CCommRadioGroup, 'agrp' CADFRadioGroup: two heads of the
//          panel collected by their unique ids.
//   'radg' CRadioGaugeGroup: a group key gives the group the key focus for five seconds, and a
//          radio key 'rad1' to 'rad4' then hands the focus to that member.
//
// A head finds its radio every frame (fetchValue): the gauge's own message goes to the vehicle
// as 'getd' with GROUP 'radi', ENGINE = the 'conn' tag and, as a void value, the address of a
// CRadio* that the vehicle fills with its radio of that unique id and unit 1. The radio is then
// kept only when its class signature is the one the head accepts ('navi', 'comm'); a head never
// owns its radio.
#pragma once

#include <cstdint>

#include "cockpit/framework/cockpit.h"
#include "cockpit/gauges/bitmapgauge.h"
#include "engine/packedbitmap.h"
#include "support/clone.h"
#include "support/stringsb.h"

class CCommRadio;
class CNavRadio;
class CRadio;

// Asks the gauge's vehicle for the radio named by the gauge's 'conn' tag (unit 1) through the
// gauge's own message. `found` is written only when someone answers.
void fetchConnectedRadio(CGauge& gauge, CRadio*& found);
// True when there is a radio and its class signature is those four characters.
bool radioSignatureIs(const CRadio* radio, const char* signature);

// A rectangle of panel coordinates, borders included. An area the panel file never set holds
// no point.
struct SRadioGaugeArea {
    std::int32_t left = 0, top = 0, right = -1, bottom = -1;
    bool contains(std::int32_t px, std::int32_t py) const {
        return left <= px && px <= right && top <= py && py <= bottom;
    }
};

// The knob's first repeat waits 1/16 s (in 1/65536 s) after a step.
inline constexpr std::int32_t kRadioKnobRepeat = 4096;
// The step of the tuning knob, MHz.
inline constexpr double kRadioKnobStepMHz = 0.05;

class CNavRadioGauge : public CBitmapGauge {
public:
    static const SClassInfo classRecord;

    CNavRadioGauge() = default;
    CNavRadioGauge(const CNavRadioGauge&) = default;
    CNavRadioGauge& operator=(const CNavRadioGauge&) = default;
    ~CNavRadioGauge() override = default;

    int handleTag(const char* tagText, CStream& stream) override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    void fetchValue() override;
    int setCursor(std::int32_t px, std::int32_t py) override;
    int mouseUp(std::int32_t px, std::int32_t py, std::int32_t buttons) override;
    int mouseDown(std::int32_t px, std::int32_t py, std::int32_t buttons, CEventHandler** target) override;
    CGauge* clone() const override { return cloneOf(*this); }

    // ---- own operations ----
    // Keeps the radio when it is a navigation receiver (signature 'navi'), else none.
    virtual void acceptRadio(CRadio* found);

    // The radio, when it is there and active.
    CNavRadio* activeRadio() const;

    // ---- data, in order ----
    SRadioGaugeArea swapArea;
    SRadioGaugeArea knobArea;
    std::int32_t knobRepeat = 0;  // 1/65536 s
    CNavRadio* radio = nullptr;   // the vehicle's
};

class CCommRadioGauge : public CBitmapGauge {
public:
    static const SClassInfo classRecord;
    static constexpr std::uint32_t kSwapPressed = 1u;

    CCommRadioGauge() = default;
    // The swap art loads anew from the copied name.
    CCommRadioGauge(const CCommRadioGauge& other);
    CCommRadioGauge& operator=(const CCommRadioGauge& other);
    ~CCommRadioGauge() override = default;

    void readFinished() override;
    int handleTag(const char* tagText, CStream& stream) override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    void fetchValue() override;
    void findArtFiles(StringList& list) override;
    int setCursor(std::int32_t px, std::int32_t py) override;
    // The pressed swap art, for one drawn frame after a press on the swap area.
    void drawNeedles() override;
    int mouseUp(std::int32_t px, std::int32_t py, std::int32_t buttons) override;
    int mouseDown(std::int32_t px, std::int32_t py, std::int32_t buttons, CEventHandler** target) override;
    CGauge* clone() const override { return cloneOf(*this); }

    // The radio, when it is there and active.
    CCommRadio* activeRadio() const;

    // ---- data, in order ----
    SRadioGaugeArea swapArea;
    SRadioGaugeArea knobArea;
    std::int32_t knobRepeat = 0;  // 1/65536 s
    CPackedBitmap swapArt;
    StringSB swapArtName;
    std::uint32_t commFlags = 0;
    CCommRadio* radio = nullptr;  // the vehicle's

private:
    void copyRadioHead(const CCommRadioGauge& other);
    void loadSwapArt();
};

// Two heads of the panel, found by their unique ids every frame and kept in the order first
// found. The group draws nothing and takes no input; its members stay gauges of the panel.
class CTwoRadioGroup : public CGauge {
public:
    int handleTag(const char* tagText, CStream& stream) override;
    void update() override;

    // ---- data, in order ----
    CGaugeList members{true};  // not owned
    SGaugeId firstId;
    SGaugeId secondId;

protected:
    // The panel-file tags of the two member ids.
    CTwoRadioGroup(const char* firstTag, const char* secondTag);

private:
    std::uint32_t firstTag_;
    std::uint32_t secondTag_;
};

class CNavRadioGroup : public CTwoRadioGroup {
public:
    static const SClassInfo classRecord;
    CNavRadioGroup() : CTwoRadioGroup("nav1", "nav2") {}
    const SClassInfo* classInfo() const override { return &classRecord; }
};

class CCommRadioGroup : public CTwoRadioGroup {
public:
    static const SClassInfo classRecord;
    CCommRadioGroup() : CTwoRadioGroup("com1", "com2") {}
    const SClassInfo* classInfo() const override { return &classRecord; }
};

class CADFRadioGroup : public CTwoRadioGroup {
public:
    static const SClassInfo classRecord;
    CADFRadioGroup() : CTwoRadioGroup("adf1", "adf2") {}
    const SClassInfo* classInfo() const override { return &classRecord; }
};

class CTransponderRadioGroup : public CTwoRadioGroup {
public:
    static const SClassInfo classRecord;
    CTransponderRadioGroup() : CTwoRadioGroup("xpd1", "xpd2") {}
    const SClassInfo* classInfo() const override { return &classRecord; }
};

class CRadioGaugeGroup : public CGauge {
public:
    static const SClassInfo classRecord;
    static constexpr int kMemberCount = 4;
    // The key focus lasts 5 s after the group key (1/65536 s).
    static constexpr std::int32_t kFocusTime = 0x50000;

    CRadioGaugeGroup() = default;

    int handleTag(const char* tagText, CStream& stream) override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    // Binds the group key and the radio keys (a bound key stays as it is), gathers the members.
    void update() override;
    // The focus time-out runs while the group is drawn.
    void drawNeedles() override;

    // ---- own operations ----
    virtual void groupKeyPressed();
    virtual void radio1KeyPressed() { radioKeyPressed(1); }
    virtual void radio2KeyPressed() { radioKeyPressed(2); }
    virtual void radio3KeyPressed() { radioKeyPressed(3); }
    virtual void radio4KeyPressed() { radioKeyPressed(4); }

    // ---- data, in order ----
    CGaugeList members{true};  // not owned
    SGaugeId memberIds[kMemberCount];
    SGaugeId groupKey;

private:
    void radioKeyPressed(int n);
};
