// Panel pieces of the Duvudo.
//   'happ' CDuvudoAPPanel: autopilot and yaw damper engage buttons, turbulence and transfer
//          buttons, a roll knob and a pitch wheel that act while held; it works the
//          autopilot master panel, which hands each request to the selected side
//   'hsat' CDuvudoTemperatureAirSpeedGauge: static or total air temperature and true
//          airspeed, total shown while its button is held
#pragma once

#include <array>
#include <cstdint>

#include "cockpit/framework/clickarea.h"
#include "cockpit/framework/gauge.h"
#include "engine/packedbitmap.h"

class CAutopilotMasterPanel;
class CBitFont;
class CTemperatureAirSpeedDisplay;

class CDuvudoAPPanel : public CGauge {
public:
    static const SClassInfo classRecord;

    void readFinished() override;
    int handleTag(const char* tagText, CStream& stream) override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    void showHelp(int px, int py) override;
    void fetchValue() override;
    void findArtFiles(StringList& list) override;
    int setCursor(std::int32_t px, std::int32_t py) override;
    void setBrightness(float level) override;
    void drawNeedles() override;
    // The knob and the wheel stay pressed while held; a held button acts once.
    int mouseDrag(std::int32_t, std::int32_t, std::int32_t) override { return pressedArea ? 1 : 0; }
    int mouseUp(std::int32_t px, std::int32_t py, std::int32_t buttons) override;
    int mouseDown(std::int32_t px, std::int32_t py, std::int32_t buttons, CEventHandler** target) override;

    // ---- data, in order ----
    CClickArea rollLeftArea{"left"};
    CClickArea rollRightArea{"rght"};
    CClickArea pitchUpArea{"up__"};
    CClickArea pitchDownArea{"down"};
    CClickArea transferArea{"xfer"};
    CClickArea turbulenceArea{"turb"};
    CClickArea yawOnArea{"ydon"};
    CClickArea yawOffArea{"ydof"};
    CClickArea autopilotOnArea{"apon"};
    CClickArea autopilotOffArea{"apof"};
    CClickArea* pressedArea = nullptr;
    StringSB yawSetName;
    CPackedBitmapSet yawSet;
    StringSB autopilotSetName;
    CPackedBitmapSet autopilotSet;
    StringSB rollSetName;
    CPackedBitmapSet rollSet;
    StringSB pitchSetName;
    CPackedBitmapSet pitchSet;
    CAutopilotMasterPanel* master = nullptr;

private:
    // The ten areas in the order of the members.
    std::array<CClickArea*, 10> areas();
    CClickArea* areaOf(std::uint32_t tag);
};

class CDuvudoTemperatureAirSpeedGauge : public CGauge {
public:
    static const SClassInfo classRecord;

    void readFinished() override;
    int handleTag(const char* tagText, CStream& stream) override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    void showHelp(int px, int py) override;
    void fetchValue() override;
    void findArtFiles(StringList& list) override;
    int setCursor(std::int32_t px, std::int32_t py) override;
    void drawNeedles() override;
    // Total air temperature is shown while the button is held.
    int mouseDrag(std::int32_t, std::int32_t, std::int32_t) override { return 1; }
    int mouseUp(std::int32_t px, std::int32_t py, std::int32_t buttons) override;
    int mouseDown(std::int32_t px, std::int32_t py, std::int32_t buttons, CEventHandler** target) override;

    // The panel font the readouts use: the 9-pixel digits, the 13-pixel ones with 'ft13'.
    CBitFont* font() const;

    // ---- data, in order ----
    CClickArea totalButton{"tat_"};
    CClickArea temperatureField{"sat_"};
    CClickArea airspeedField{"tas_"};
    CTemperatureAirSpeedDisplay* display = nullptr;
    bool largeFont = false;
};
