// The weather radar: its modes, range, tilt, brightness, track cursor and display flags, the
// warm-up after power-on, and the control operations its panel gauge calls. The sweep and the
// picture it paints are not simulated yet: the picture is blank.
#pragma once

#include <cstdint>

#include "core/subsystems/dependent.h"

class CWeatherRadar : public CDependent {
public:
    static const SClassInfo classRecord;
    enum EMode : std::int32_t { kOff = 0, kStandby = 1, kTest = 2, kWeather = 3, kWeatherAlt = 4 };
    // Seconds after power-on from which the display controls work.
    static constexpr double kWarmedUp = 64.0;

    CWeatherRadar();

    int handleTag(const char* tagText, CStream& stream) override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    void poll(float& elapsed) override;
    CWeatherRadar* clone() const override;
    int receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) override;

    // ---- what the panel gauge calls ----
    virtual void setScreenSize(std::int32_t newWidth, std::int32_t newHeight);
    // The picture with its top-left corner at a screen position.
    virtual void drawScreen(std::int32_t sx, std::int32_t sy) {
        (void)sx;
        (void)sy;
    }
    virtual std::int32_t getMode() const { return mode; }
    virtual void brightnessUp();
    virtual void brightnessDown();
    virtual void tiltUp();
    virtual void tiltDown();
    virtual void modeUp();
    virtual void modeDown();
    virtual void toggleWeather();
    virtual void toggleMap();
    virtual void toggleNav();
    virtual void toggleVerticalProfile();
    virtual void rangeUp();
    virtual void rangeDown();
    virtual void trackPlus();
    virtual void trackMinus();

    bool isWarmedUp() const { return isActive() && warmUp >= kWarmedUp; }

    // ---- data ----
    std::int32_t azimuthSpan = 100;  // degrees; the track cursor stays within half of it
    std::int32_t tiltSpan = 30;      // degrees; the tilt stays within half of it
    double tilt = 0.0;               // degrees
    std::int32_t mode = kWeather;
    std::uint8_t wxAlert = 0;
    std::uint8_t navOverlay = 0;
    std::uint8_t profileView = 0;
    std::uint8_t groundMap = 0;
    std::int32_t brightness = 255;  // 25 to 255
    std::int32_t gain = 50;
    std::int32_t range = 40;  // nm: 20, 40, 80, 160 or 240
    std::int32_t testRange = 80;
    double cursor = 0.0;  // degrees
    double savedTilt = 0.0;
    std::int32_t width = 100, height = 100;  // picture size in pixels
    double warmUp = 0.0;                     // seconds since power-on
    std::int32_t displayFlag = 0;            // a glass display shows the picture

private:
    // Back to the power-on state: flags off, range 40, no warm-up.
    void restartSweep();
};
