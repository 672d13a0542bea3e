// The course deviation indicator and its panel group.
//   'navg' CNavigationGauge: a compass card turned to the selected course (OBS), localizer and
//          glide-slope needles picked from frame sets, a TO / FROM / warning flag, a glide-slope
//          flag and an OBS knob. It follows a navigation radio or GPS receiver of the vehicle
//          and asks no value of its own: the course lives in the subsystem answering 'obs_'
//          (a CNavigationGage or a radio), which the knob and the typed digits set.
//   'ogrp' CNavGaugeGroup: an invisible gauge that looks up two navigation gauges of its panel
//          by their unique ids every frame.
#pragma once

#include <cstdint>

#include "cockpit/framework/gauge.h"
#include "cockpit/gauges/bitmapgauge.h"
#include "cockpit/gauges/directionalgyro.h"
#include "core/navdb/freq.h"
#include "core/object/eventmsg.h"
#include "core/radio/navindication.h"
#include "support/stringsb.h"

class CNeedle;
class CPackedBitmap;
class CPackedBitmapSet;
class CRadio;
class CKLN89GPSRadio;

// The frame of a needle set of `count` frames for a deviation in -1..1: the middle frame when
// centred, the ends at full deflection and beyond; -1 without frames.
std::int32_t navNeedleFrame(std::int32_t count, double deviation);

class CNavigationGauge : public CBitmapGauge {
public:
    static const SClassInfo classRecord;

    // Needle flags.
    static constexpr std::int32_t kLocalizerNeedle = 1;
    static constexpr std::int32_t kGlideSlopeNeedle = 2;
    // Keyboard entry lasts five seconds after the last key.
    static constexpr std::int32_t kKeyTimeout = 0x50000;

    CNavigationGauge();
    ~CNavigationGauge() override;
    void readFinished() override;
    int handleTag(const char* tagText, CStream& stream) override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    void showHelp(std::int32_t px, std::int32_t py) override;
    void fetchValue() override;
    void findArtFiles(StringList& list) override;
    void setPosition(std::int32_t newX, std::int32_t newY) override;
    int setCursor(std::int32_t px, std::int32_t py) override;
    void setBrightness(float level) override;
    void startHold() override;
    CGauge* clone() const override;
    bool canPopOut() const override { return true; }
    int pollValue(int ignored) override;
    void drawNeedles() override;
    void drawOverlay() override;
    int mouseDrag(std::int32_t px, std::int32_t py, std::int32_t buttons) override;
    int mouseDown(std::int32_t px, std::int32_t py, std::int32_t buttons, CEventHandler** target) override;

    // ---- its own operations: the hold keys ----
    virtual void obsIncrease();
    virtual void obsDecrease();
    // A typed character; only '0' to '9' count.
    virtual void obsDigit(char typed);

    // The GPS receiver the gauge follows, or none.
    CKLN89GPSRadio* gpsRadio() const;
    // The indication for the course shown; the OBS takes an active GPS receiver's course.
    SNavIndication computeIndication();

    // ---- data, in order ----
    CNeedle* card = nullptr;  // shared
    char courseTag[5] = {};
    CPackedBitmapSet* localizerFrames = nullptr;  // shared
    StringSB localizerName;
    std::int32_t localizerX = 0, localizerY = 0;
    char localizerTag[5] = {};
    CPackedBitmapSet* glideSlopeFrames = nullptr;  // shared
    StringSB glideSlopeName;
    std::int32_t glideSlopeX = 0, glideSlopeY = 0;
    char glideSlopeTag[5] = {};
    CPackedBitmap* warningFlag = nullptr;  // shared
    StringSB warningName;
    CPackedBitmap* toFlag = nullptr;  // shared
    StringSB toName;
    CPackedBitmap* fromFlag = nullptr;  // shared
    StringSB fromName;
    std::int32_t glideSlopeFlagX = 0, glideSlopeFlagY = 0;
    std::int32_t flagX = 0, flagY = 0;
    SGyroKnob obsKnob;  // relative to the gauge as read, on the panel once read; a held knob
    char obsGroup[5] = {};
    EventMessage obsMessage;
    std::int32_t knobRepeat = 0;  // 1/65536 s
    std::int32_t knobHold = 0;
    std::int32_t needleFlags = 0;
    std::int32_t obs = 0;     // whole degrees
    CRadio* radio = nullptr;  // the vehicle's
    char radioTag[5] = {};
    std::int32_t radioUnit = 0;
    std::int32_t sourceFlags = 0;  // bit 0: the radio follows the navigation-source message
    EventMessage sourceMessage;
    CFreq digits;  // the course being typed, its whole part
    std::int32_t digitPosition = 2;

private:
    void turnObs(bool up, std::int32_t step);
    void sendObsCommand(bool up, std::int32_t times);
};

class CNavGaugeGroup : public CGauge {
public:
    static const SClassInfo classRecord;

    CNavGaugeGroup() = default;
    ~CNavGaugeGroup() override = default;
    int handleTag(const char* tagText, CStream& stream) override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    void update() override;

    char firstId[5] = {};
    char secondId[5] = {};
    CGauge* first = nullptr;  // the panel's
    CGauge* second = nullptr;
};
