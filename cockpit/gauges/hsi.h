// The horizontal situation indicator ('hsi_'): a compass card turned by the heading (the
// gauge's own value), the heading marker and course read from subsystems, a course pointer
// with its deviation bar and scale, TO and FROM flags and a glide-slope pointer, for the
// navigation radio or GPS receiver it follows. Two bezel knobs turn the course and the marker.
// Every frame-per-degree art item is drawn at the course relative to the heading.
#pragma once

#include <cstdint>

#include "cockpit/framework/clickarea.h"
#include "cockpit/gauges/bitmapgauge.h"
#include "core/object/eventmsg.h"
#include "support/stringsb.h"

class CKLN89GPSRadio;
class CPackedBitmap;
class CPackedBitmapSet;
class CRadio;

// An art item of the indicator: a frame set (or one picture) by name, offset from the gauge.
struct SHsiArt {
    StringSB name;
    CPackedBitmapSet* frames = nullptr;  // shared
    std::int32_t x = 0, y = 0;
};

// Whole degrees of an angle truncated toward zero; -1 for what is no angle at all.
std::int32_t hsiWholeDegrees(double degrees);

class CHorizontalSituationGauge : public CBitmapGauge {
public:
    static const SClassInfo classRecord;

    CHorizontalSituationGauge();
    void readFinished() override;
    int handleTag(const char* tagText, CStream& stream) override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    void showHelp(std::int32_t px, std::int32_t py) override;
    void fetchValue() override;
    void findArtFiles(StringList& list) override;
    int setCursor(std::int32_t px, std::int32_t py) override;
    void setBrightness(float level) override;
    CGauge* clone() const override;
    bool canPopOut() const override { return true; }
    int pollValue(int ignored) override;
    void drawNeedles() override;
    void drawOverlay() override;
    int mouseDrag(std::int32_t px, std::int32_t py, std::int32_t buttons) override;
    int mouseDown(std::int32_t px, std::int32_t py, std::int32_t buttons, CEventHandler** target) override;

    // The GPS receiver the indicator follows, or none.
    CKLN89GPSRadio* gpsRadio() const;
    // The course shown, whole degrees 0..359: the course message's, else the heading's.
    std::int32_t courseShown() const;
    // The TO/FROM state for the course; an active GPS receiver's course replaces it. Writes the
    // deviations when a radio computes them.
    std::int32_t computeIndication(std::int32_t& course);

    // ---- data, in order ----
    SHsiArt card;                    // 'comp'
    SHsiArt pointer;                 // 'cour'
    SHsiArt marker;                  // 'apbg'
    SHsiArt bar;                     // 'devi'
    SHsiArt scale;                   // 'devb'
    SHsiArt toFlag;                  // 'to__'
    SHsiArt fromFlag;                // 'from'
    StringSB glideName;              // 'glid': one picture
    CPackedBitmap* glide = nullptr;  // shared
    std::int32_t glideX = 0, glideY = 0;
    float lateralScale = 23.0f;     // pixels at full deviation
    float glideSlopeScale = 23.0f;  // pixels at full deviation
    CClickArea courseKnob{"cour"};
    CClickArea markerKnob{"apkb"};
    char radioTag[5] = {};
    std::int32_t radioUnit = 0;
    std::int32_t sourceFlags = 0;  // bit 0: the radio follows the navigation-source message
    EventMessage sourceMessage;
    EventMessage courseMessage;
    EventMessage markerMessage;
    CRadio* radio = nullptr;  // the vehicle's
    double lateralDeviation = 0.0;
    double glideSlopeDeviation = 0.0;
    std::int32_t glideSlopeHidden = 1;
    std::int32_t knobRepeat = 0;  // 1/65536 s; both knobs are held knobs sharing the times
    std::int32_t knobHold = 0;

private:
    void drawArtFrame(const SHsiArt& art, std::int32_t frame, std::int64_t dx = 0, std::int64_t dy = 0) const;
    void turnCourse(bool up, std::int32_t step);
    void turnMarker(bool up, std::int32_t step);
};
