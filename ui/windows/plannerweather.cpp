/*
 * Applies the flight planner's weather tools to the simulated weather and keeps the settings of
 * those tools. A paint function hands its change function to paintAround, which works out the
 * radii, reads the status at the position, lets the change alter that copy, writes it back over
 * the area and refreshes the matching map layer. The change functions touch nothing but the status
 * they are given, so they need neither a window nor a weather object. The stored settings reach
 * the tools as arguments: a caller fetches them with the getters and passes them on.
 */
#include "ui/windows/plannerweather.h"

#include <algorithm>

#include "core/math/units.h"
#include "core/weather/weather.h"
#include "core/weather/weatherstatus.h"
#include "support/tag.h"
#include "ui/toolkit/component.h"
#include "ui/toolkit/latloncanvas.h"
#include "ui/windows/flightplanner.h"
#include "ui/windows/plannerlayers.h"

namespace {

SFPAreaParams gAreaParams;
SFPPrecipitationParams gPrecipitationParams;
SFPCloudParams gCloudParams;
SFPTemperatureParams gTemperatureParams;
SFPWindParams gWindParams;

constexpr double kToolMinimumRadius = 52800.0;  // feet, 10 statute miles
// 60 nautical miles of 6,076 feet.
constexpr double kToolFeetPerDegree = 364560.0;
// Kinds are compared as whole values, with 0 for none, so a status with both bits set is neither
// rain nor snow to the tools.
constexpr std::int32_t kToolRain = 0x2000;
constexpr std::int32_t kToolSnow = 0x4000;

// ---- where the tools meet the planner window ----

CUIFlightPlanner* toolPlanner() { return findPlannerWindow(static_cast<std::int32_t>(makeTag("plan")), desktop); }

// The canvas of the planner window on the desktop; none while no planner is open.
CUILatLonCanvas* weatherToolCanvas() {
    // Looked up anew at each call rather than stored, so no pointer to a closed window is kept.
    CUIFlightPlanner* planner = toolPlanner();
    return planner ? planner->latLonCanvas() : nullptr;
}

// Rebuilds one of the desktop planner's weather layers while it is shown.
void refreshPlannerLayer(void (CUIPlannerLayers::*refresh)()) {
    // With no planner open nothing is refreshed, but the change to the weather itself has been
    // made all the same.
    if (CUIFlightPlanner* planner = toolPlanner()) (planner->plannerLayers().*refresh)();
}

// The steps every tool shares around its own change of the status.
template <class Change>
void paintAround(const SFPAreaParams& area, const SPosition& position, Change change,
                 void (CUIPlannerLayers::*refresh)()) {
    if (!weather) return;
    float inner = 0.0f, outer = 0.0f;
    // The canvas may be null, in which case toolRadii falls back on the radii in area.
    toolRadii(area, weatherToolCanvas(), inner, outer);
    CWeatherStatus status;
    // The status goes to setWeatherAround whole, so what the change leaves alone is also taken
    // from this one position.
    weather->getStatusAt(status, position);
    change(status);
    weather->setWeatherAround(status, position, inner, outer, 5, true);
    // Comes last, as the layer is rebuilt from the weather just written.
    refreshPlannerLayer(refresh);
}

}  // namespace

// Getters and setters copy, so altering a returned struct has no effect until it is set again.
SFPAreaParams getAreaParams() { return gAreaParams; }
void setAreaParams(const SFPAreaParams& params) { gAreaParams = params; }
SFPPrecipitationParams getPrecipitationParams() { return gPrecipitationParams; }
void setPrecipitationParams(const SFPPrecipitationParams& params) { gPrecipitationParams = params; }
SFPCloudParams getCloudParams() { return gCloudParams; }
void setCloudParams(const SFPCloudParams& params) { gCloudParams = params; }
SFPTemperatureParams getTemperatureParams() { return gTemperatureParams; }
void setTemperatureParams(const SFPTemperatureParams& params) { gTemperatureParams = params; }
SFPWindParams getWindParams() { return gWindParams; }
void setWindParams(const SFPWindParams& params) { gWindParams = params; }

void toolRadii(const SFPAreaParams& area, const CUILatLonCanvas* plannerCanvas, float& inner, float& outer) {
    inner = area.centreRadius;
    outer = area.effectRadius;
    if (!area.useDefault || !plannerCanvas) return;
    // 1 % of the longitude the map shows.
    double r = plannerCanvas->longitudeSpan() / 3600.0 * 0.01 * kToolFeetPerDegree;
    // Written as a negated comparison so that a NaN ends up at the minimum too.
    if (!(r >= kToolMinimumRadius)) r = kToolMinimumRadius;
    inner = static_cast<float>(r);
    outer = static_cast<float>(3.0 * r);
}

// With useDefault the intensity moves one step from the present one, 0, 1, 2, 4, 8 and back by
// halves; otherwise the amount and kind in params are set as they are and decrease has no effect.
void changePrecipitation(CWeatherStatus& status, const SFPPrecipitationParams& params, bool decrease,
                         bool toggleKind) {
    std::int32_t amount = params.amount;
    std::int32_t kind = params.kind;
    if (params.useDefault) {
        amount = status.getIntensity();
        kind = status.getPrecipitationKind();
        // A dry status has no kind of its own, so the tool's kind fills in.
        if (kind == 0) kind = params.kind;
        if (decrease)
            amount >>= 1;
        else
            amount = amount == 0 ? 1 : std::min(amount * 2, 8);
    }
    // Works on whichever kind was chosen above. No kind at all turns into rain, just as snow does.
    if (toggleKind) {
        if (kind == 0 || kind == kToolSnow)
            kind = kToolRain;
        else if (kind == kToolRain)
            kind = kToolSnow;
    }
    if (amount != 0) {
        // The precipitation falls from the thickest layer that has clouds, else from the lowest.
        unsigned layer = 0;
        // Starting at 1 leaves out layers with cover 1 or less, and the strict comparison lets the
        // lower layer win a tie: covers 2, 4, 4 choose layer 1.
        std::int32_t largest = 1;
        for (unsigned n = 0; n < 3; ++n)
            if (status.getCloudCover(n) > largest) largest = status.getCloudCover(n), layer = n;
        // Heavy precipitation sets cover 5. Lighter amounts raise the layer to 4 but don't thin
        // out one that is at 5.
        if (amount > 4)
            status.setCloudCover(layer, 5);
        else if (status.getCloudCover(layer) < 4)
            status.setCloudCover(layer, 4);
    }
    status.setIntensity(amount);
    status.setPhenomena(kind);
}

// With interpolate the cover moves one step within 1 to 5 while base and height stay as the status
// has them; otherwise all three come from params.
void changeClouds(CWeatherStatus& status, const SFPCloudParams& params, bool decrease) {
    std::int32_t cover[3];
    float base[3], height[3];
    for (unsigned n = 0; n < 3; ++n) {
        cover[n] = params.coverage[n];
        base[n] = params.base[n];
        height[n] = params.height[n];
    }
    if (params.interpolate) {
        for (unsigned n = 0; n < 3; ++n) {
            cover[n] = status.getCloudCover(n);
            base[n] = status.getCloudBase(n);
            height[n] = status.getCloudReserved(n);
        }
        // The top layer moves first; a lower one follows once the one above passes scattered.
        if (decrease) {
            // The tests use the values just changed, so one call can reach down through the
            // layers: covers 4, 3, 3 from the lowest up become 3, 2, 2. Going up, 1, 1, 3 become
            // 1, 2, 4.
            cover[2] = std::max(1, cover[2] - 1);
            if (cover[2] < 3) cover[1] = std::max(1, cover[1] - 1);
            if (cover[1] < 3) cover[0] = std::max(1, cover[0] - 1);
        } else {
            cover[2] = std::min(5, cover[2] + 1);
            if (cover[2] > 3) cover[1] = std::min(5, cover[1] + 1);
            if (cover[1] > 3) cover[0] = std::min(5, cover[0] + 1);
        }
    }
    for (unsigned n = 0; n < 3; ++n) {
        status.setCloudCover(n, cover[n]);
        status.setCloudReserved(n, height[n]);
        status.setCloudBase(n, base[n]);
    }
}

// A step is a tenth of the tool's range, and the limit is checked in the direction of travel. The
// result is cut to a whole number: with a range of 25 the step is 2.5, so 10 goes up to 12 but
// down to 7.
void changeTemperature(CWeatherStatus& status, const SFPTemperatureParams& params, bool decrease) {
    double t = params.temperature;
    if (params.interpolate) {
        const double step = (static_cast<double>(params.maximum) - params.minimum) * 0.1;
        if (decrease) {
            t = status.temperature - step;
            if (t < params.minimum) t = params.minimum;
        } else {
            t = status.temperature + step;
            if (t > params.maximum) t = params.maximum;
        }
    }
    status.temperature = truncToInt32(t);
}

// With interpolate, direction decides whether heading or speed moves, and the other keeps the
// status's value.
void changeWind(CWeatherStatus& status, const SFPWindParams& params, bool decrease, bool direction) {
    double speed = params.speed;
    double heading = params.heading;
    if (params.interpolate) {
        std::int32_t h = status.windHeading;
        double s = status.windSpeed;  // a step past the largest speed saturates
        if (direction) {
            if (decrease) {
                h -= 10;
                // Headings wrap round: 5 - 10 gives 355 and 355 + 10 gives 5. Both 0 and 360 can
                // occur for north, since neither is changed into the other.
                if (h < 0) h += 360;
            } else {
                h += 10;
                if (h > 360) h -= 360;
            }
        } else {
            s += decrease ? -5 : 5;
        }
        speed = s;
        heading = h;
    }
    // The winds aloft are drawn from the direction the status had before.
    status.setWindSpeed(truncToInt32(speed), true);
    status.windHeading = truncToInt32(heading);
}

void paintPrecipitation(const SFPPrecipitationParams& params, const SFPAreaParams& area, const SPosition& position,
                        bool decrease, bool toggleKind) {
    // The lambda may capture by reference because paintAround calls it before returning and keeps
    // no copy.
    paintAround(
        area, position, [&](CWeatherStatus& s) { changePrecipitation(s, params, decrease, toggleKind); },
        &CUIPlannerLayers::refreshPrecipitationLayer);
}

void paintClouds(const SFPCloudParams& params, const SFPAreaParams& area, const SPosition& position, bool decrease) {
    paintAround(
        area, position, [&](CWeatherStatus& s) { changeClouds(s, params, decrease); },
        &CUIPlannerLayers::refreshCloudLayer);
}

void paintTemperature(const SFPTemperatureParams& params, const SFPAreaParams& area, const SPosition& position,
                      bool decrease) {
    paintAround(
        area, position, [&](CWeatherStatus& s) { changeTemperature(s, params, decrease); },
        &CUIPlannerLayers::refreshTemperatureLayer);
}

void paintWind(const SFPWindParams& params, const SFPAreaParams& area, const SPosition& position, bool decrease,
               bool direction) {
    // The member pointer has to name the layer that shows what the change alters, or the map would
    // keep showing the old wind.
    paintAround(
        area, position, [&](CWeatherStatus& s) { changeWind(s, params, decrease, direction); },
        &CUIPlannerLayers::refreshWindLayer);
}
