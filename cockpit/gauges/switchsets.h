// Switches that work subsystems through messages and show their answer as frames of a set.
//   'lssg' CLightSwitchSetGauge: a multi-position light switch; each press asks the
//          subsystem for its next position, the picture shows the one a second message reports
//   'rock' CRockerSwitchGauge: a spring-loaded two-way rocker; a half sets its message to 1
//          until the release
#pragma once

#include <cstdint>

#include "cockpit/framework/clickarea.h"
#include "cockpit/framework/gauge.h"
#include "engine/packedbitmap.h"

class CLightSwitchSetGauge : public CGauge {
public:
    static const SClassInfo classRecord;

    void readFinished() override;
    int handleTag(const char* tagText, CStream& stream) override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    void fetchValue() override;
    void findArtFiles(StringList& list) override;
    void drawNeedles() override;
    // A held button is still the one press: no step while it is held.
    int mouseDrag(std::int32_t, std::int32_t, std::int32_t) override { return 0; }
    int mouseDown(std::int32_t px, std::int32_t py, std::int32_t buttons, CEventHandler** target) override;

    // ---- data, in order ----
    CPackedBitmapSet switchSet;
    StringSB setName;
    std::int32_t setX = 0, setY = 0;
    StringSB soundName;
    EventMessage lightMessage{this};
};

class CRockerSwitchGauge : public CGauge {
public:
    static const SClassInfo classRecord;
    // Frames: half one active, at rest, half two active.
    static constexpr int kHalfOne = 0, kRest = 1, kHalfTwo = 2;

    void readFinished() override;
    int handleTag(const char* tagText, CStream& stream) override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    void fetchValue() override;
    void findArtFiles(StringList& list) override;
    int setCursor(std::int32_t px, std::int32_t py) override;
    void setBrightness(float level) override;
    void drawNeedles() override;
    // The half stays on while held: nothing is sent again.
    int mouseDrag(std::int32_t, std::int32_t, std::int32_t) override { return 1; }
    int mouseUp(std::int32_t px, std::int32_t py, std::int32_t buttons) override;
    int mouseDown(std::int32_t px, std::int32_t py, std::int32_t buttons, CEventHandler** target) override;

    // ---- data, in order ----
    EventMessage message1{this};
    EventMessage message2{this};
    CClickArea halfOne{"one_"};
    CClickArea halfTwo{"two_"};
    CPackedBitmapSet rockerSet;
    StringSB setName;
    StringSB sound1;
    StringSB sound2;
};
