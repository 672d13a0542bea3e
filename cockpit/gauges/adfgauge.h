// The ADF bearing indicator ('adfg'): a needle pointing from the nose to the beacon the
// vehicle's ADF receiver is tuned to, over a compass card that only the knob turns. The gauge
// finds its receiver every frame the way the radio heads do.
#pragma once

#include <cstdint>

#include "cockpit/framework/clickarea.h"
#include "cockpit/gauges/needlegauge.h"

class CAutoDirectionFinder;
class CNeedle;

// The bearing of a station relative to the nose, degrees from 0 up to 360: the true course
// to the station less the heading (radians), wrapped before the conversion.
double adfRelativeBearing(double courseToStation, double heading);

class CBasicADFGauge : public CNeedleGauge {
public:
    static const SClassInfo classRecord;

    CBasicADFGauge();
    int handleTag(const char* tagText, CStream& stream) override;
    void readFinished() override;
    void writeBody(CStream& stream) override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    void showHelp(std::int32_t px, std::int32_t py) override;
    void fetchValue() override;
    void findArtFiles(StringList& list) override;
    int setCursor(std::int32_t px, std::int32_t py) override;
    void setBrightness(float level) override;
    CGauge* clone() const override;
    void drawNeedles() override;
    void drawOverlay() override;
    int mouseDrag(std::int32_t px, std::int32_t py, std::int32_t buttons) override;
    int mouseDown(std::int32_t px, std::int32_t py, std::int32_t buttons, CEventHandler** target) override;
    void fetchNeedleValue() override;

    CClickArea knob{"knob"};                // relative to the gauge, offset to its place once read; a held knob
    CNeedle* card = nullptr;                // shared
    float cardHeading = 0.0f;               // degrees, 0 <= heading < 360 after a knob turn
    CAutoDirectionFinder* radio = nullptr;  // the vehicle's
    std::int32_t knobRepeat = 0;            // 1/65536 s
    std::int32_t knobHold = 0;
};
