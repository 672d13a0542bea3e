// The weather radar: while powered it sweeps its beam across the scan, samples clouds,
// precipitation and terrain along it and paints the returns in five colours into a picture of
// its own; an overlay holds the range rings, labels and track cursor; the panel gauge or a glass
// display blits both onto the frame. It warms up for 66 s after power-on and has the modes off,
// standby, test and weather, a vertical profile view and a navaid map over the picture.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/subsystems/dependent.h"

class CObjectWeatherData;
class CRadarNavaidMap;
class CWeather;
class CWeatherStatus;
struct SPosition;

// Section SIM of the settings file: non-zero leaves the picture unpainted.
extern int disableWeatherRadar;

class CWeatherRadar : public CDependent {
public:
    static const SClassInfo classRecord;
    enum EMode : std::int32_t { kOff = 0, kStandby = 1, kTest = 2, kWeather = 3, kWeatherAlt = 4 };
    // Seconds after power-on from which the labels show and the display controls work.
    static constexpr double kWarmedUp = 64.0;
    // Seconds after power-on from which the returns are painted.
    static constexpr double kPainting = 66.0;
    // An overlay pixel of this value lets the picture show through.
    static constexpr std::int32_t kTransparent = static_cast<std::int32_t>(0xAAAAAAAAu);
    // The largest picture side (a panel's rectangle).
    static constexpr std::int32_t kMostPixels = 2048;
    static constexpr int kNoiseEntries = 512;

    CWeatherRadar();
    ~CWeatherRadar() override;
    CWeatherRadar(const CWeatherRadar&) = delete;
    CWeatherRadar& operator=(const CWeatherRadar&) = delete;

    int handleTag(const char* tagText, CStream& stream) override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    void poll(float& elapsed) override;
    CWeatherRadar* clone() const override;
    int receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) override;

    // ---- what the panel gauge and the glass displays call ----
    // The picture's size; a change sets the radar up afresh. A side above kMostPixels is refused.
    virtual void setScreenSize(std::int32_t newWidth, std::int32_t newHeight);
    // The picture and overlay with their top-left corner at a screen position, clipped to the
    // clip window, then the navaid map when it is on.
    virtual void drawScreen(std::int32_t sx, std::int32_t sy);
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
    // The range the picture shows: the test range in test mode.
    std::int32_t shownRange() const { return mode == kTest ? testRange : range; }
    // The smooth lattice noise of the texture, within -0.5 to 0.5.
    double noise3(double x, double y, double z) const;
    // The return at a point of the beam for a weather status; the beam's power loses it.
    double sampleReturn(const SPosition& point, const CWeatherStatus& status, double& power) const;
    // The colour a return paints.
    std::int32_t returnColor(double value) const;
    // The images, width x height pixels row by row, 0x00RRGGBB; empty without a size.
    const std::vector<std::int32_t>& pictureImage() const { return picture; }
    const std::vector<std::int32_t>& overlayImage() const { return overlay; }

    // ---- data, in order ----
    std::int32_t noReturnColor = 0x000000;
    std::int32_t lightColor = 0x5ECE5E;
    std::int32_t moderateColor = 0xFFFF00;
    std::int32_t heavyColor = 0xFF0000;
    std::int32_t extremeColor = 0xBF80BF;
    std::int32_t markingColor = 0x8080FF;
    std::int32_t cursorColor = 0xFFFF80;
    std::int32_t azimuthSpan = 100;  // degrees; the sweep and the track cursor stay within half of it
    double azimuth = -50.0;          // degrees, the beam
    std::int32_t sweepDirection = 1;
    std::int32_t ringDots = 20;
    std::int32_t radialDots = 10;
    std::int32_t tiltSpan = 30;  // degrees; the tilt stays within half of it, the profile sweep within all
    double tilt = 0.0;           // degrees; in the profile view the beam's elevation
    std::int32_t sweepRate = 25;  // degrees per second
    std::int32_t mode = kWeather;
    std::uint8_t wxAlert = 0;
    std::uint8_t navOverlay = 0;
    std::uint8_t profileView = 0;
    std::uint8_t groundMap = 0;
    std::int32_t brightness = 255;  // 25 to 255
    std::int32_t gain = 50;
    std::int32_t range = 40;  // nm: 20, 40, 80, 160 or 240
    std::int32_t testRange = 80;
    std::int32_t ringCount = 4;
    double flatTexture = 0.0;  // 1 freezes the noise texture
    double cursor = 0.0;       // degrees
    double savedTilt = 0.0;
    std::int32_t labelsOff = 0;
    std::int32_t width = 100, height = 100;  // picture size in pixels
    std::int32_t pixelCount = 10000;
    std::int32_t centreX = 50, centreY = 50;
    std::vector<std::int32_t> picture;
    std::vector<std::int32_t> overlay;
    double noiseTable[kNoiseEntries] = {};
    double warmUp = 0.0;        // seconds since power-on
    double cursorTimer = 16.0;  // seconds since the cursor or the profile view last changed
    std::int32_t displayFlag = 0;  // a glass display shows the picture

private:
    // Every field its default but the size; images, noise and map made afresh.
    void setUp();
    // Back to the power-on state: sweep, flags, range, warm-up and both images.
    void powerOffReset();
    void clearImages();
    void drawBeam();
    void sampleBeam(double radiusStep);
    void drawOverlay();
    void drawRings(double shown);
    void drawLabels();
    void plot(std::vector<std::int32_t>& image, double angle, double radiusNm, std::int32_t colour) const;
    // The pixel a point of the picture falls on; false outside the writable part.
    bool pixelOf(double angle, double radiusNm, int& x, int& y) const;
    void drawText(int x, int y, const char* text, std::int32_t colour);
    bool refreshWeather(CWeatherStatus& out);
    void drawNavaidMap(std::int32_t sx, std::int32_t sy);

    // Destroyed before the record it attached.
    std::unique_ptr<CObjectWeatherData> localWeather;
    std::unique_ptr<CWeather> weatherSubscription;
    std::unique_ptr<CRadarNavaidMap> mapSurface;
};
