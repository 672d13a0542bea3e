// Panel pieces beside the GPS and the engine monitor of two aircraft.
//   'mngp' CRoverazNavGpsPanelGauge: NAV/GPS source, GPS annunciators and the yaw damper
//   'sngp' CZylhawkNavGpsPanelGauge: the trainer's NAV/GPS source and GPS annunciators
//   'mcht' CRoverazCHTIndicatorGauge: a marker over the engine monitor's selected cylinder
//   'mchb' CRoverazCHTButtonGauge: selects the next cylinder
#pragma once

#include <array>
#include <cstdint>

#include "cockpit/framework/clickarea.h"
#include "cockpit/gauges/bitmapgauge.h"

class CAutopilotPanel;
class CEngineMonitor;
class CKLN89GPSRadio;

// An annunciator picture: one bitmap or a frame set, at its place relative to the gauge.
struct SNavGpsLight {
    StringSB fileName;
    CPackedBitmap bitmap;
    CPackedBitmapSet frames;
    std::int32_t x = 0, y = 0;
};

// What both NAV/GPS panels share: the GPS found through the radios and the autopilot panel
// their message answers.
class CNavGpsPanelBase : public CBitmapGauge {
public:
    void fetchValue() override;
    // A held button toggles once.
    int mouseDrag(std::int32_t, std::int32_t, std::int32_t) override { return 0; }
    int mouseDown(std::int32_t px, std::int32_t py, std::int32_t buttons, CEventHandler** target) override;

    CKLN89GPSRadio* gps = nullptr;
    CAutopilotPanel* autopilot = nullptr;

protected:
    bool autopilotActive() const;
    // NAV (1) from anything but NAV, else GPS (-1).
    void toggleNavSource();
    // NAV or GPS, then the GPS's MSG and WPT, at the gauge's corner.
    void drawSourceAndGps(std::int64_t left, std::int64_t top, SNavGpsLight& nav, SNavGpsLight& gpsLight,
                          SNavGpsLight& msg, SNavGpsLight& wpt);
    virtual bool pressButton(std::int32_t px, std::int32_t py) = 0;
};

class CRoverazNavGpsPanelGauge : public CNavGpsPanelBase {
public:
    static const SClassInfo classRecord;
    enum Light { kNav, kGps, kApr, kArm, kAct, kCrs, kObs, kLeg, kMsg, kWpt, kYaw, kLights };

    CRoverazNavGpsPanelGauge();

    void readFinished() override;
    int handleTag(const char* tagText, CStream& stream) override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    void showHelp(int px, int py) override;
    void findArtFiles(StringList& list) override;
    int setCursor(std::int32_t px, std::int32_t py) override;
    void setBrightness(float level) override;
    void drawNeedles() override;

    SNavGpsLight lights[kLights];
    CClickArea navButton{"cnav"};
    CClickArea aprButton{"capr"};
    CClickArea crsButton{"ccrs"};
    CClickArea msgButton{"cmsg"};
    CClickArea yawButton{"cyaw"};

protected:
    bool pressButton(std::int32_t px, std::int32_t py) override;

private:
    std::array<CClickArea*, 5> buttons() { return {&navButton, &aprButton, &crsButton, &msgButton, &yawButton}; }
};

class CZylhawkNavGpsPanelGauge : public CNavGpsPanelBase {
public:
    static const SClassInfo classRecord;
    enum Light { kNav, kGps, kArm, kMsg, kWpt, kLights };

    CZylhawkNavGpsPanelGauge();

    void readFinished() override;
    int handleTag(const char* tagText, CStream& stream) override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    void showHelp(int px, int py) override;
    void findArtFiles(StringList& list) override;
    int setCursor(std::int32_t px, std::int32_t py) override;
    void setBrightness(float level) override;
    void drawNeedles() override;

    SNavGpsLight lights[kLights];
    CClickArea navButton{"cnav"};
    CClickArea aprButton{"capr"};

protected:
    bool pressButton(std::int32_t px, std::int32_t py) override;
};

class CRoverazCHTIndicatorGauge : public CBitmapGauge {
public:
    static const SClassInfo classRecord;
    static constexpr int kCylinders = 6;

    int handleTag(const char* tagText, CStream& stream) override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    void fetchValue() override;
    // The marker is the main picture, drawn only over the selected cylinder.
    void drawBitmap() override {}
    void drawNeedles() override;

    CEngineMonitor* monitor = nullptr;
    std::int32_t cylinderX[kCylinders] = {};
    std::int32_t cylinderY = 0;
};

class CRoverazCHTButtonGauge : public CBitmapGauge {
public:
    static const SClassInfo classRecord;

    const SClassInfo* classInfo() const override { return &classRecord; }
    void fetchValue() override;
    // A held button selects once.
    int mouseDrag(std::int32_t, std::int32_t, std::int32_t) override { return 0; }
    int mouseDown(std::int32_t px, std::int32_t py, std::int32_t buttons, CEventHandler** target) override;

    CEngineMonitor* monitor = nullptr;
};
