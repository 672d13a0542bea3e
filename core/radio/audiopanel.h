// The audio panel, built as a radio so it lives, powers and is found with the others: the
// pilot's audio and microphone selections, a few volumes and switch positions, the marker
// beacon receiver with its lamps and tones, and the microphone clicks of pilot-controlled
// airport lighting. Other radios ask it (kind 128, unit 1) whether their audio is selected.
#pragma once

#include <cstdint>
#include <memory>

#include "core/radio/radio.h"

class CControlManager;

class CAudioPanelRadio : public CRadio {
public:
    static const SClassInfo classRecord;

    // The bits of `switches`; a light is lit when its bit is set and the panel is powered.
    enum : std::uint32_t {
        kAuto = 1u << 0,
        kCom1 = 1u << 1,
        kCom2 = 1u << 2,
        kCom3 = 1u << 3,
        kNav1 = 1u << 4,
        kNav2 = 1u << 5,
        kNavFilter = 1u << 6,
        kMarker1 = 1u << 7,
        kMarker2 = 1u << 8,
        kDme1 = 1u << 9,
        kDme2 = 1u << 10,
        kAux = 1u << 11,
        kMonitor = 1u << 12,
        kOuterMarker = 1u << 13,
        kMiddleMarker = 1u << 14,
        kInnerMarker = 1u << 15,
        kAdf1 = 1u << 16,
        kAdf2 = 1u << 17,
        kAdfFilter = 1u << 18,
        kHf1 = 1u << 19,
        kHf2 = 1u << 20,
        kEmergency = 1u << 21,
        kSpeaker = 1u << 22,
        kSt = 1u << 23,
        kMic1 = 1u << 24,
        kMic2 = 1u << 25,
        kMic3 = 1u << 26,
        kCabin = 1u << 27,
        kMicHf1 = 1u << 28,
        kMicHf2 = 1u << 29,
        kMicPage = 1u << 30,
        kMicMask = 1u << 31,
    };
    enum : std::uint32_t { kMicCopilot = 1u << 0, kMicMonitor = 1u << 1 };
    // The marker area's half side above 1,000 ft: wide with the sensitivity 2.
    static constexpr double kWideMarkerArea = 4200.0;
    static constexpr double kNarrowMarkerArea = 2100.0;
    static constexpr double kClickWindow = 5.0;  // seconds
    static constexpr std::int32_t kLightMinutes = 15;

    // Made by tag: COM 1, marker audio 1 and microphone 1 selected.
    CAudioPanelRadio();
    explicit CAudioPanelRadio(CVehicle* owner);
    ~CAudioPanelRadio() override;
    CAudioPanelRadio(const CAudioPanelRadio&) = delete;
    CAudioPanelRadio& operator=(const CAudioPanelRadio&) = delete;

    // ---- the bases' operations ----
    int receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    void classSignature(char (&out)[5]) const override;
    // The markers, then the clicks; the dependent's own update is not run.
    void poll(float& elapsed) override;
    CAudioPanelRadio* clone() const override;
    void vehicleMadeCurrent(int current) override;

    // ---- operations the panel adds; a negative value toggles, else the bit is value & 1 ----
    virtual void copyFrom(const CAudioPanelRadio& other);
    virtual void setAuto(std::int32_t value) { setSwitch(kAuto, value); }
    virtual void selectCom1(std::int32_t value) { selectCom(1, value); }
    virtual void selectCom2(std::int32_t value) { selectCom(2, value); }
    virtual void selectCom3(std::int32_t value) { selectCom(3, value); }
    virtual void selectNav1(std::int32_t value) { selectNav(1, value); }
    virtual void selectNav2(std::int32_t value) { selectNav(2, value); }
    virtual void selectMarker1(std::int32_t value) { selectMarker(kMarker1, value); }
    virtual void selectMarker2(std::int32_t value) { selectMarker(kMarker2, value); }
    virtual void selectDme1(std::int32_t value) { setSwitch(kDme1, value); }
    virtual void selectDme2(std::int32_t value) { setSwitch(kDme2, value); }
    virtual void selectAdf1(std::int32_t value) { setSwitch(kAdf1, value); }
    virtual void selectAdf2(std::int32_t value) { setSwitch(kAdf2, value); }
    virtual void selectAux(std::int32_t value) { setSwitch(kAux, value); }
    virtual void selectMonitor(std::int32_t value) { setSwitch(kMonitor, value); }
    virtual void selectHf1(std::int32_t value) { setSwitch(kHf1, value); }
    virtual void selectHf2(std::int32_t value) { setSwitch(kHf2, value); }
    virtual void selectEmg(std::int32_t value) { setSwitch(kEmergency, value); }
    virtual void selectSpk(std::int32_t value) { setSwitch(kSpeaker, value); }
    virtual void selectSt(std::int32_t value) { setSwitch(kSt, value); }
    virtual void selectNvfl(std::int32_t value) { setSwitch(kNavFilter, value); }
    virtual void selectAdfl(std::int32_t value) { setSwitch(kAdfFilter, value); }
    virtual void setMmsk(std::int32_t value) { setSwitch(kMicMask, value); }
    virtual void setCabn(std::int32_t value) { setSwitch(kCabin, value); }
    virtual void setMcpt(std::int32_t value) { setMicSwitch(kMicCopilot, value); }
    virtual void setMmtn(std::int32_t value) { setMicSwitch(kMicMonitor, value); }
    virtual void setMpge(std::int32_t value) { setSwitch(kMicPage, value); }
    virtual void setMhf1(std::int32_t value) { setSwitch(kMicHf1, value); }
    virtual void setMhf2(std::int32_t value) { setSwitch(kMicHf2, value); }
    virtual void setMic1(std::int32_t value) { setSwitch(kMic1, value); }
    virtual void setMic2(std::int32_t value) { setSwitch(kMic2, value); }
    virtual void setMic3(std::int32_t value) { setSwitch(kMic3, value); }
    virtual std::int32_t selectorPosition() const { return selectorPosition_; }
    virtual void setSelectorPosition(std::int32_t value) { selectorPosition_ = value; }
    virtual std::int32_t selectorUp();
    virtual std::int32_t selectorDown();
    virtual std::int32_t markerSensitivity() const { return markerSensitivity_; }
    virtual void setMarkerSensitivity(std::int32_t value) { markerSensitivity_ = value; }
    virtual std::int32_t speakerSetting() const { return speakerSetting_; }
    virtual void setSpeakerSetting(std::int32_t value) { speakerSetting_ = value; }
    // A switch's light: powered and set.
    virtual bool light(std::uint32_t bit) const { return isPowered() && (switches_ & bit) != 0; }
    virtual bool comLight(int unit) const;
    virtual bool navLight(int unit) const;
    virtual bool micCopilotLight() const { return isPowered() && (micSwitches_ & kMicCopilot) != 0; }
    virtual bool micMonitorLight() const { return isPowered() && (micSwitches_ & kMicMonitor) != 0; }
    // The five volumes by index: svol, mvol, d1vl, d2vl, stvl.
    virtual float volume(int index) const { return volumes_[index]; }
    virtual void setVolume(int index, float value) { volumes_[index] = value; }
    // The key command `mike`: opens the click window at the first press.
    virtual void micKeyDown();
    virtual void updateMarkers();
    virtual void notifyReal(std::uint32_t tag, double value);
    virtual void notifyInt(std::uint32_t tag, std::int32_t value);

    // ---- plain ----
    std::uint32_t switches() const { return switches_; }
    bool isComSelected(int unit) const;
    bool isNavSelected(int unit) const;
    std::int32_t clickCount() const { return clickCount_; }
    double clickWindow() const { return clickWindow_; }
    bool isMicKeyHeld() const { return micKeyHeld_ != 0; }
    CControlManager& keyBindings() { return *keyBindings_; }
    // The microphone selector: 1 to 4 for COM 1 to 3 and the cabin, the highest set; 0 for none.
    std::int32_t micSelector() const;

protected:
    void setSwitch(std::uint32_t bit, std::int32_t value);
    void setMicSwitch(std::uint32_t bit, std::int32_t value);
    void selectCom(int unit, std::int32_t value);
    void selectNav(int unit, std::int32_t value);
    void selectMarker(std::uint32_t bit, std::int32_t value);
    // For each received marker, outer, inner, middle: `chan` to `mrkr`, 1 when `on`.
    void sendMarkerTones(bool on);
    // The microphone clicks of one update: the release counted, the lights asked for.
    void countClicks(double elapsed);
    void requestAirportLights(std::int32_t level);
    void sendChange(std::uint32_t tag, EventMessage& message);

    std::uint32_t switches_ = kCom1 | kMarker1 | kMic1;
    std::uint32_t micSwitches_ = 0;
    std::int32_t selectorPosition_ = 2;
    std::int32_t speakerSetting_ = 0;
    std::int32_t markerSensitivity_ = 2;
    float volumes_[5] = {1.0f, 0.5f, 0.5f, 0.5f, 1.0f};
    std::int32_t clickCount_ = 0;
    double clickWindow_ = 0.0;
    std::int32_t micKeyHeld_ = 0;
    std::unique_ptr<CControlManager> keyBindings_;
};
