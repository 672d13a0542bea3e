// Checks on a decoded report that tests and fuzz targets share.
#pragma once
#include <cstring>

#include "core/weather/weatherstatus.h"

// Every text field of the record ends within its own bytes.
inline bool metarTextsTerminated(const SDecodedMetar& r) {
    // Stays true until a field without a zero byte turns up; no later field can set it back.
    bool all = true;
    // The field must arrive as an array by reference, so that sizeof covers its full length; a
    // pointer would limit the search to the pointer's own size. After a failure the && skips
    // further searches.
    const auto ended = [&all](const auto& field) { all = all && std::memchr(field, 0, sizeof field) != nullptr; };
    ended(r.cloudTypeGroup);
    ended(r.snowDepthGroup);
    ended(r.reportType);
    ended(r.stationId);
    ended(r.visibilityDirection);
    // Rows are checked one at a time, because a single zero anywhere would satisfy a search over
    // the whole table.
    for (const auto& item : r.weather) ended(item);
    ended(r.autoStationType);
    ended(r.secondSiteVisibilityLocation);
    ended(r.sectorVisibilityDirection);
    ended(r.obscurationPhenomenon);
    ended(r.obscurationCover);
    ended(r.variableSkyLowCover);
    ended(r.variableSkyHighCover);
    ended(r.lightningDirection);
    ended(r.ceilingSecondSiteLocation);
    ended(r.virgaDirection);
    ended(r.tornadicActivity);
    ended(r.tornadicLocation);
    ended(r.tornadicDirection);
    ended(r.tornadicMovement);
    ended(r.chinoLocation);
    ended(r.visnoLocation);
    for (const auto& group : r.specialSkyGroup) ended(group);
    for (const auto& phenomenon : r.specialSkyPhenomenon) ended(phenomenon);
    for (const auto& phenomenon : r.partialObscuration) ended(phenomenon);
    ended(r.thunderstormLocation);
    ended(r.thunderstormMovement);
    for (const auto& range : r.runwayVisualRange) ended(range.runway);
    for (const auto& entry : r.weatherBeginEnd) ended(entry.code);
    ended(r.windUnits);
    // Each layer holds three separate texts, and each needs its own terminator.
    for (const auto& layer : r.skyLayers) {
        ended(layer.cover);
        ended(layer.heightText);
        ended(layer.cloudType);
    }
    return all;
}
