// The airport windsock: a pole and four socks of rising limpness, the one for the local wind
// speed drawn on top of the pole and turned to the wind; its name tells the wind.
#pragma once

#include <cstdint>

#include "core/sim/modelobject.h"

class CObjectWeatherData;
struct SVector;

class CWindsock : public CModelObject {
public:
    static constexpr float kDrawCutoff = 10560.0f;  // two statute miles
    static constexpr float kPoleHeight = 11.3f;     // where the sock hangs

    CWindsock();
    ~CWindsock() override;

    void classSignature(char (&out)[5]) const override { tagToString(makeTag("wdsk"), out); }
    CWorldObject* clone() override;
    void drawDetail() override;
    void simulate() override;
    void Prepare() override;
    // The sock throws no shadow on the ground.
    void submitShadow() override {}
    void shadowPass() override {}

    // Takes a wind vector in knots (x east, z north, towards where it blows from).
    void takeWind(const SVector& wind);
    // The sock part drawn for an index 0 (calm) to 3 (strong wind).
    static std::uint32_t sockPartFor(std::int32_t index);

    float windDirection() const { return windDirection_; }
    std::int32_t sockIndex() const { return sockIndex_; }
    CObjectWeatherData* weatherData() const { return weatherData_; }

private:
    CObjectWeatherData* weatherData_ = nullptr;
    float windDirection_ = 0.0f;  // radians
    std::int32_t sockIndex_ = 0;
};

CStreamableObject* newWindsock();
