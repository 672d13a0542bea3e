// The Collins control heads: panels that keep no settings of their own and work on the display
// or radio their messages find.
//   'cesp' CCollinsEFISSelectionPanel: the navigation display's format, bearing and course
//          pointers and sources, its weather and navaid overlays, and the primary flight
//          display's decision height.
//   'cvsp' CCollinsVSpeedPanel: the primary flight display's V-speed markers and its speed
//          reference marker.
//   'khfr' CCollinsHFRadioGauge: the HF transceiver's control head and frequency readout.
#pragma once

#include <cstdint>

#include "cockpit/framework/clickarea.h"
#include "cockpit/gauges/bitmapgauge.h"
#include "cockpit/gauges/glassdisplays.h"
#include "core/object/eventmsg.h"

class CBitFont;
class CHFCommRadio;

class CCollinsEFISSelectionPanel : public CBitmapGauge {
public:
    static const SClassInfo classRecord;

    CCollinsEFISSelectionPanel();
    CCollinsEFISSelectionPanel(const CCollinsEFISSelectionPanel&) = delete;
    CCollinsEFISSelectionPanel& operator=(const CCollinsEFISSelectionPanel&) = delete;

    // Read and finished as a plain gauge: the panel has no face picture of its own.
    void readFinished() override;
    int handleTag(const char* tagText, CStream& stream) override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    void showHelp(int px, int py) override;
    void fetchValue() override;
    void findArtFiles(StringList& list) override;
    int setCursor(std::int32_t px, std::int32_t py) override;
    void setBrightness(float level) override;
    void drawNeedles() override;
    int mouseDrag(std::int32_t px, std::int32_t py, std::int32_t buttons) override;
    int mouseUp(std::int32_t px, std::int32_t py, std::int32_t buttons) override;
    int mouseDown(std::int32_t px, std::int32_t py, std::int32_t buttons, CEventHandler** target) override;

    CClickArea bearingArea{"brg_"};
    CClickArea bearingSourceArea{"brgm"};
    CClickArea bearingSourceIndicator{"brgk"};
    CClickArea decisionHeightArea{"dh__"};
    CClickArea formatArea{"form"};
    CClickArea weatherArea{"wx__"};
    CClickArea secondPointerArea{"2crs"};
    CClickArea navaidArea{"nav_"};
    CClickArea courseArea{"crs_"};
    CClickArea courseSourceArea{"crsm"};
    CClickArea courseSourceIndicator{"crsk"};
    CClickArea* heldArea = nullptr;
    std::int32_t repeatTimer = 0;  // 1/65536 s
    std::int32_t heldTime = 0;     // 1/65536 s
    std::int32_t knobStep = 1;     // degrees
    EventMessage pfdMessage, ndMessage, mndMessage, adMessage, autopilotMessage;
    ICollinsPFD* pfd = nullptr;
    ICollinsND* nd = nullptr;
    ICollinsMND* mnd = nullptr;
    ICollinsAD* ad = nullptr;

private:
    void stepKnob(int sign);
};

class CCollinsVSpeedPanel : public CBitmapGauge {
public:
    static const SClassInfo classRecord;
    static constexpr std::int32_t kFirstStepCount = 4;

    CCollinsVSpeedPanel() = default;
    CCollinsVSpeedPanel(const CCollinsVSpeedPanel&) = delete;
    CCollinsVSpeedPanel& operator=(const CCollinsVSpeedPanel&) = delete;

    void readFinished() override;
    int handleTag(const char* tagText, CStream& stream) override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    void showHelp(int px, int py) override;
    void fetchValue() override;
    void findArtFiles(StringList& list) override;
    int setCursor(std::int32_t px, std::int32_t py) override;
    void setBrightness(float level) override;
    void drawNeedles() override;
    // Every eighth of a second, a knot more each fourth step; the pointer may leave the knob.
    int mouseDrag(std::int32_t px, std::int32_t py, std::int32_t buttons) override;
    int mouseUp(std::int32_t px, std::int32_t py, std::int32_t buttons) override;
    // A shifted double click on the speed knob shows or hides the selected marker.
    int mouseDown(std::int32_t px, std::int32_t py, std::int32_t buttons, CEventHandler** target) override;

    CClickArea speedArea{"sped"};
    CClickArea selectArea{"vsel"};
    CClickArea* heldArea = nullptr;
    std::int32_t repeatTimer = 0;  // 1/65536 s
    std::int32_t stepCount = kFirstStepCount;
    CClickArea* lastClickArea = nullptr;
    std::int32_t lastClickTime = 0;  // ms
    ICollinsPFD* pfd = nullptr;
};

class CCollinsHFRadioGauge : public CBitmapGauge {
public:
    static const SClassInfo classRecord;
    static constexpr int kAreaCount = 12;
    static constexpr int kDigitCount = 6;
    enum EArea : int { kChannel, kMHz, kKHz, kTransmit, kDash, kVolume, kLSB, kUSB, kAM, kTEL, kTune, kStore };
    enum EDigit : int { kMHz1, kMHz2, kKHz1, kKHz2, kKHz3, kKHz4 };

    CCollinsHFRadioGauge();
    CCollinsHFRadioGauge(const CCollinsHFRadioGauge&) = delete;
    CCollinsHFRadioGauge& operator=(const CCollinsHFRadioGauge&) = delete;

    // Also lays the readout's digit areas out over the MHz and kHz knobs.
    void readFinished() override;
    int handleTag(const char* tagText, CStream& stream) override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    void showHelp(int px, int py) override;
    void fetchValue() override;
    void findArtFiles(StringList& list) override;
    // Lights the digit or channel under the pointer for the next drawing.
    int setCursor(std::int32_t px, std::int32_t py) override;
    void setBrightness(float level) override;
    void drawNeedles() override;
    int mouseDrag(std::int32_t px, std::int32_t py, std::int32_t buttons) override;
    int mouseUp(std::int32_t px, std::int32_t py, std::int32_t buttons) override;
    int mouseDown(std::int32_t px, std::int32_t py, std::int32_t buttons, CEventHandler** target) override;

    CClickArea areas[kAreaCount] = {CClickArea("chan"), CClickArea("mhz_"), CClickArea("khz_"), CClickArea("tx__"),
                                    CClickArea("dash"), CClickArea("volu"), CClickArea("lsb_"), CClickArea("usb_"),
                                    CClickArea("am__"), CClickArea("tel_"), CClickArea("tune"), CClickArea("stor")};
    CClickArea digits[kDigitCount] = {CClickArea("mhz1"), CClickArea("mhz2"), CClickArea("khz1"),
                                      CClickArea("khz2"), CClickArea("khz3"), CClickArea("khz4")};
    std::int32_t channelHover = 0;
    std::int32_t digitHover[kDigitCount] = {};
    CHFCommRadio* radio = nullptr;
    CClickArea* heldArea = nullptr;
    std::int32_t repeatTimer = 0;  // 1/65536 s
    CBitFont* font = nullptr;

private:
    void drawReadout(std::int64_t bx, std::int64_t by);
    void turnDigit(int sign, std::int32_t px, std::int32_t py);
};
