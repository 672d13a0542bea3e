// Switches of the standard panels that the switch family does not cover:
//   'magn' CBasicMagnetoSwitch: the rotary ignition switch; position 4 is the spring-loaded
//          start, which falls back to 3 on release; turned by the mouse and by two keys
//   'batt' CBasicBatterySwitch: the split master switch driving the alternator and the battery;
//          frame alternator + 2 x battery
//   'pair' CSwitchPairGauge: two on/off switches on one gauge, each with an "on" and an "off"
//          area; frame first + 2 x second
// All keep their state in the subsystems: a click sends 'setd' and the frame follows the
// values read back.
#pragma once

#include <cstdint>

#include "cockpit/framework/clickarea.h"
#include "cockpit/framework/gauge.h"
#include "cockpit/gauges/switches.h"
#include "engine/packedbitmap.h"
#include "support/stringsb.h"

class CBasicMagnetoSwitch : public CGauge {
public:
    static const SClassInfo classRecord;
    // The spring-loaded start position, also the highest the keys reach.
    static constexpr std::int32_t kStartPosition = 4;

    CBasicMagnetoSwitch();

    int handleTag(const char* tagText, CStream& stream) override;
    void readFinished() override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    void drawLayer(int drawnLayer) override;
    void fetchValue() override;
    void findArtFiles(StringList& list) override;
    void setBrightness(float level) override;
    int pollValue(int ignored) override;
    // Holding the button never repeats a turn.
    int mouseDrag(std::int32_t, std::int32_t, std::int32_t) override { return 1; }
    int mouseUp(std::int32_t px, std::int32_t py, std::int32_t buttons) override;
    int mouseDown(std::int32_t px, std::int32_t py, std::int32_t buttons, CEventHandler** target) override;

    // ---- own operations, in order ----
    virtual void turnRightKey();  // 'ival' while held
    virtual void turnLeftKey();   // 'dval' while held
    virtual void focusKey();      // 'amag'

    // ---- data, in order ----
    StringSB bitmapName;
    CPackedBitmapSet frames;  // frame k shows position k
    std::int32_t position = 0;
    StringSB rightSound;  // 'sfxr'
    StringSB leftSound;   // 'sfxl'

private:
    // Sends a position with 'setd' straight to the responder with the gauge's group.
    void sendPosition(std::int32_t to);
};

class CBasicBatterySwitch : public CSimpleSwitchGauge {
public:
    static const SClassInfo classRecord;

    CBasicBatterySwitch();

    int handleTag(const char* tagText, CStream& stream) override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    void drawLayer(int drawnLayer) override;
    void fetchValue() override;
    int pollValue(int ignored) override;
    int mouseDown(std::int32_t px, std::int32_t py, std::int32_t buttons, CEventHandler** target) override;

    // ---- data, in order ----
    char alternatorTag[5] = {'N', 'O', 'N', 'E', 0};  // 'altt'
    char batteryTag[5] = {'N', 'O', 'N', 'E', 0};     // 'batt'
    std::int32_t alternatorState = 0;
    std::int32_t batteryState = 0;
    EventMessage batteryMessage;
    EventMessage alternatorMessage;
};

class CSwitchPairGauge : public CSimpleSwitchGauge {
public:
    static const SClassInfo classRecord;
    // The areas, in the order they are tested.
    enum EArea : int { kFirstOn, kFirstOff, kSecondOn, kSecondOff, kAreaCount };

    CSwitchPairGauge();

    int handleTag(const char* tagText, CStream& stream) override;
    void readFinished() override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    void drawLayer(int drawnLayer) override;
    void showHelp(int x, int y) override;
    void fetchValue() override;
    int pollValue(int ignored) override;
    int setCursor(std::int32_t px, std::int32_t py) override;
    int mouseDown(std::int32_t px, std::int32_t py, std::int32_t buttons, CEventHandler** target) override;

    // ---- data, in order ----
    std::int32_t firstState = 0;
    std::int32_t secondState = 0;
    EventMessage firstMessage;     // 's1ms'
    EventMessage secondMessage;    // 's2ms'
    CClickArea areas[kAreaCount];  // 's1on', 's1of', 's2on', 's2of'; relative to the gauge
};
