// The flight planner's weather tools: a click in a weather edit mode changes the weather
// around the clicked point (precipitation, clouds, temperature, wind), steered by five
// settings records the tools' option windows edit, and the planner's weather layer is built
// again to show it.
#pragma once

#include <cstdint>

#include "core/math/position.h"

class CUILatLonCanvas;
class CWeatherStatus;

// ---- settings, one record of each for the run, never saved ----

struct SFPAreaParams {
    std::uint8_t useDefault = 1;     // radii from the map's scale at each click
    float centreRadius = 52800.0f;   // feet: the new status inside
    float effectRadius = 158400.0f;  // feet: blended in out to here
};

struct SFPPrecipitationParams {
    std::uint8_t useDefault = 1;  // step the intensity found at the point
    std::int32_t amount = 8;      // 0 none, 1 vicinity, 2 light, 4 moderate, 8 heavy
    std::int32_t kind = 0x2000;   // 0x2000 rain, 0x4000 snow
};

// Arrays in layer order 1 to 3: layer N is a weather status's cloud layer N - 1.
struct SFPCloudParams {
    std::uint8_t interpolate = 1;  // step the covers found at the point
    std::int32_t coverage[3] = {1, 2, 3};
    float base[3] = {10000.0f, 20000.0f, 25000.0f};  // feet
    float height[3] = {2000.0f, 2000.0f, 4000.0f};   // feet, the layer's third value
};

struct SFPTemperatureParams {
    std::uint8_t interpolate = 1;  // step the temperature found at the point
    float temperature = 30.0f;     // degrees Celsius
    float maximum = 40.0f;
    float minimum = -10.0f;
};

struct SFPWindParams {
    std::uint8_t interpolate = 1;  // step the wind found at the point
    float speed = 25.0f;           // knots
    float heading = 180.0f;        // degrees
};

// Whole copies out and in.
SFPAreaParams getAreaParams();
void setAreaParams(const SFPAreaParams& params);
SFPPrecipitationParams getPrecipitationParams();
void setPrecipitationParams(const SFPPrecipitationParams& params);
SFPCloudParams getCloudParams();
void setCloudParams(const SFPCloudParams& params);
SFPTemperatureParams getTemperatureParams();
void setTemperatureParams(const SFPTemperatureParams& params);
SFPWindParams getWindParams();
void setWindParams(const SFPWindParams& params);

// ---- the tools ----

// Each reads the weather at the position, changes it and sets it around the position, then
// the planner's layer of that weather is built again while it is shown. Nothing happens
// without a weather.
void paintPrecipitation(const SFPPrecipitationParams& params, const SFPAreaParams& area, const SPosition& position,
                        bool decrease, bool toggleKind);
void paintClouds(const SFPCloudParams& params, const SFPAreaParams& area, const SPosition& position, bool decrease);
void paintTemperature(const SFPTemperatureParams& params, const SFPAreaParams& area, const SPosition& position,
                      bool decrease);
void paintWind(const SFPWindParams& params, const SFPAreaParams& area, const SPosition& position, bool decrease,
               bool direction);

// What each tool does to the status read at the point.
void changePrecipitation(CWeatherStatus& status, const SFPPrecipitationParams& params, bool decrease,
                         bool toggleKind);
void changeClouds(CWeatherStatus& status, const SFPCloudParams& params, bool decrease);
void changeTemperature(CWeatherStatus& status, const SFPTemperatureParams& params, bool decrease);
void changeWind(CWeatherStatus& status, const SFPWindParams& params, bool decrease, bool direction);

// The inner and outer radii (feet) of a click: the settings' own, or with useDefault and a
// planner's canvas, 1 % of the canvas's longitude span, at least 52800 feet, and three times it.
void toolRadii(const SFPAreaParams& area, const CUILatLonCanvas* plannerCanvas, float& inner, float& outer);
