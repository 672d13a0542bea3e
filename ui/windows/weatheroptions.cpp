/*
 * Shows and stores the planner's weather settings in four windows for precipitation, clouds,
 * temperature and wind. Each window copies the current parameters into its controls when it is
 * built, and writes each change straight back through the matching setter, so there is no separate
 * step to apply them. A derived window handles its own controls first and then passes the notice
 * to the shared base, which looks after the area choice and its two radii. Switching between
 * interpolated and specified values changes which fields can be edited.
 */
#include "ui/windows/weatheroptions.h"

#include <cstdio>
#include <cstdlib>

#include "support/tag.h"
#include "ui/toolkit/notices.h"
#include "ui/toolkit/pbgbuttons.h"
#include "ui/toolkit/textfields.h"
#include "ui/toolkit/windowsearch.h"
#include "ui/windows/plannerweather.h"

namespace {

// The radii are stored in feet and shown in miles: 52,800 appears as 10.0.
constexpr double kOptionFeetPerMile = 5280.0;

constexpr std::uint32_t kDefault = makeTag("defa");
constexpr std::uint32_t kRange = makeTag("rang");
constexpr std::uint32_t kCentre = makeTag("cntr");
constexpr std::uint32_t kEffect = makeTag("efec");
constexpr std::uint32_t kInterpolate = makeTag("intp");
constexpr std::uint32_t kSpecify = makeTag("spec");

// Pairs a stored amount with the popup item that stands for it. The table is read both ways: from
// amount to item on opening, and from item to amount on a choice.
struct SAmountItem {
    std::int32_t amount;
    std::uint32_t item;
};
constexpr SAmountItem kAmounts[] = {{0, makeTag("none")},
                                    {1, makeTag("vici")},
                                    {2, makeTag("lite")},
                                    {4, makeTag("modr")},
                                    {8, makeTag("hevy")}};

// The layer of 'typN', 'altN', 'hgtN': 0 for layer 1; -1 for another id.
int cloudLayerOf(std::uint32_t id, std::uint32_t stem) {
    // A tag keeps its last character in the low byte, so the first three characters can be
    // compared apart from the digit. For 'alt2' and the stem 'alt1' the upper bytes agree and the
    // digit gives layer 1; 'alt4' gives -1.
    const std::uint32_t digit = id & 0xFF;
    if ((id & 0xFFFFFF00u) != (stem & 0xFFFFFF00u) || digit < '1' || digit > '3') return -1;
    return static_cast<int>(digit - '1');
}

bool isCheckEvent(std::uint32_t event) { return event == kNoticeCheck || event == kNoticeUncheck; }

}  // namespace

CFPWeatherOptions::CFPWeatherOptions(const char* templateName) : CZylWindow(templateName) {
    const SFPAreaParams area = getAreaParams();
    setChildValue(kDefault, area.useDefault ? 1 : 0);
    setChildValue(kRange, area.useDefault ? 0 : 1);
    showRadii(area.useDefault != 0, 1);
}

// Reads a pair of opposite buttons as one choice. Checking the first or unchecking the second
// gives true, and the other two events give false, so both notices of one switch agree. The result
// means something only when matched is set: an unrelated notice can also return true.
bool CFPWeatherOptions::choiceOn(std::uint32_t sourceId, std::uint32_t event, std::uint32_t onId,
                                 std::uint32_t offId, bool& matched) {
    matched = isCheckEvent(event) && (sourceId == onId || sourceId == offId);
    return (sourceId == onId) == (event == kNoticeCheck);
}

void CFPWeatherOptions::showInterpolation(bool interpolate) {
    setChildValue(kInterpolate, interpolate ? 1 : 0);
    setChildValue(kSpecify, interpolate ? 0 : 1);
}

// Text that does not start with a number, or an empty field, counts as 0. At most 63 characters
// are read.
double CFPWeatherOptions::numberOf(std::uint32_t id) {
    char text[64] = {};
    getChildText(id, text, sizeof text);
    return std::atof(text);
}

// A field that does not apply is both disabled and emptied, so an old number cannot be taken for a
// current one. The stored value itself is not touched.
void CFPWeatherOptions::showNumber(std::uint32_t id, bool shown, double value, int decimals) {
    enableChild(id, shown);
    if (!shown) {
        setChildText(id, "");
        return;
    }
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    setChildText(id, text);
}

// The number of decimals also tells the two callers apart: 1 when the window opens, 2 after a
// switch. A switch to the default area blanks the fields, while a switch to a range shows the
// stored radii, such as 10.00.
void CFPWeatherOptions::showRadii(bool useDefault, int decimals) {
    const SFPAreaParams area = getAreaParams();
    if (useDefault && decimals == 1) {
        // Opening with the default area leaves the fields as the layout has them.
        enableChild(kCentre, false);
        enableChild(kEffect, false);
        return;
    }
    showNumber(kCentre, !useDefault, area.centreRadius / kOptionFeetPerMile, decimals);
    showNumber(kEffect, !useDefault, area.effectRadius / kOptionFeetPerMile, decimals);
}

// Changes a fresh copy of the parameters and stores it whole, so the settings not concerned keep
// their values. Editing a radius to 12.5 stores 66,000 feet. Choosing the default area sets only
// the flag, and the radii return when the range is chosen again.
void CFPWeatherOptions::areaEvent(CComponent* source, std::uint32_t event) {
    const std::uint32_t id = source->id;
    bool matched = false;
    const bool on = choiceOn(id, event, kDefault, kRange, matched);
    SFPAreaParams area = getAreaParams();
    if (matched) {
        area.useDefault = on ? 1 : 0;
        setAreaParams(area);
        showRadii(on, 2);
    } else if (event == kNoticeTextEdited && (id == kCentre || id == kEffect)) {
        (id == kCentre ? area.centreRadius : area.effectRadius) = static_cast<float>(numberOf(id) * kOptionFeetPerMile);
        setAreaParams(area);
    }
}

int CFPWeatherOptions::eventNotice(CComponent* source, std::uint32_t event, std::intptr_t data) {
    CZylWindow::eventNotice(source, event, data);
    // Only controls found in this window by their id reach the area handling; notices without a
    // source or from the window itself are left to the base class.
    if (source && source != this && findById(source->id)) areaEvent(source, event);
    return 1;
}

// ---- precipitation ----

CFPPrecipitationOptions::CFPPrecipitationOptions() : CFPWeatherOptions("fp_precip.win") {
    const SFPPrecipitationParams p = getPrecipitationParams();
    setChildValue(makeTag("type"), static_cast<int>(p.kind == 0x4000 ? makeTag("snow") : makeTag("rain")));
    // Here 'defa' is an item of the amount popup, not the area button with the same tag. It stays
    // chosen when the default is in use, and also when the stored amount is not in the table, such
    // as 3.
    std::uint32_t item = kDefault;
    if (!p.useDefault)
        for (const SAmountItem& a : kAmounts)
            if (a.amount == p.amount) item = a.item;
    setChildValue(makeTag("much"), static_cast<int>(item));
}

int CFPPrecipitationOptions::eventNotice(CComponent* source, std::uint32_t event, std::intptr_t data) {
    if (source && source != this && event == kNoticeSelect) {
        SFPPrecipitationParams p = getPrecipitationParams();
        // The chosen item comes with the notice; the popup may learn it after this window.
        const auto value = static_cast<std::uint32_t>(data);
        if (source->id == makeTag("type")) {
            if (value == makeTag("rain")) p.kind = 0x2000;
            if (value == makeTag("snow")) p.kind = 0x4000;
        } else if (source->id == makeTag("much")) {
            // Choosing the default sets only the flag and keeps the last amount. Choosing an
            // amount clears the flag as well, otherwise the amount would be stored but the default
            // would still be shown on the next opening.
            if (value == kDefault) p.useDefault = 1;
            for (const SAmountItem& a : kAmounts)
                if (a.item == value) {
                    p.useDefault = 0;
                    p.amount = a.amount;
                }
        }
        setPrecipitationParams(p);
    }
    return CFPWeatherOptions::eventNotice(source, event, data);
}

// ---- clouds ----

CFPCloudOptions::CFPCloudOptions() : CFPWeatherOptions("fp_clouds.win") {
    const bool interpolate = getCloudParams().interpolate != 0;
    showInterpolation(interpolate);
    showLayers(interpolate);
}

void CFPCloudOptions::showLayers(bool interpolate) {
    const SFPCloudParams p = getCloudParams();
    for (int n = 0; n < 3; ++n) {
        // Adding n to a tag ending in '1' changes only its last character, so the three layers use
        // 'typ1' to 'typ3'. While interpolating, the type popups get -1 in place of a coverage.
        const std::uint32_t type = makeTag("typ1") + static_cast<std::uint32_t>(n);
        const std::uint32_t base = makeTag("alt1") + static_cast<std::uint32_t>(n);
        const std::uint32_t height = makeTag("hgt1") + static_cast<std::uint32_t>(n);
        enableChild(type, !interpolate);
        setChildValue(type, interpolate ? -1 : p.coverage[n]);
        showNumber(base, !interpolate, p.base[n], 0);
        showNumber(height, !interpolate, p.height[n], 0);
    }
}

int CFPCloudOptions::eventNotice(CComponent* source, std::uint32_t event, std::intptr_t data) {
    if (source && source != this) {
        const std::uint32_t id = source->id;
        SFPCloudParams p = getCloudParams();
        // The list of fields is empty because a layer's values are array elements, which a plain
        // pointer to member cannot name; they are handled below. The early return matters: p was
        // copied before this call, and storing it now could undo what the call has stored.
        if (interpolatedEvent(id, event, &getCloudParams, &setCloudParams, {}, &CFPCloudOptions::showLayers))
            return CFPWeatherOptions::eventNotice(source, event, data);
        // The test for a negative layer keeps the index within 0 to 2 before it is used on the
        // arrays.
        if (event == kNoticeSelect && cloudLayerOf(id, makeTag("typ1")) >= 0) {
            p.coverage[cloudLayerOf(id, makeTag("typ1"))] = static_cast<std::int32_t>(data);
            setCloudParams(p);
        } else if (event == kNoticeTextEdited && cloudLayerOf(id, makeTag("alt1")) >= 0) {
            p.base[cloudLayerOf(id, makeTag("alt1"))] = static_cast<float>(numberOf(id));
            setCloudParams(p);
        } else if (event == kNoticeTextEdited && cloudLayerOf(id, makeTag("hgt1")) >= 0) {
            p.height[cloudLayerOf(id, makeTag("hgt1"))] = static_cast<float>(numberOf(id));
            setCloudParams(p);
        }
    }
    return CFPWeatherOptions::eventNotice(source, event, data);
}

// ---- temperature ----

CFPTemperatureOptions::CFPTemperatureOptions() : CFPWeatherOptions("fp_temperature.win") {
    const bool interpolate = getTemperatureParams().interpolate != 0;
    showInterpolation(interpolate);
    showFields(interpolate);
}

// The limits and the single temperature exclude each other: maximum and minimum can be edited
// while interpolating, the fixed value otherwise.
void CFPTemperatureOptions::showFields(bool interpolate) {
    const SFPTemperatureParams p = getTemperatureParams();
    showNumber(makeTag("maxt"), interpolate, p.maximum, 0);
    showNumber(makeTag("mint"), interpolate, p.minimum, 0);
    showNumber(makeTag("temp"), !interpolate, p.temperature, 0);
}

int CFPTemperatureOptions::eventNotice(CComponent* source, std::uint32_t event, std::intptr_t data) {
    if (source && source != this)
        interpolatedEvent(source->id, event, &getTemperatureParams, &setTemperatureParams,
                          {{makeTag("maxt"), &SFPTemperatureParams::maximum},
                           {makeTag("mint"), &SFPTemperatureParams::minimum},
                           {makeTag("temp"), &SFPTemperatureParams::temperature}},
                          &CFPTemperatureOptions::showFields);
    return CFPWeatherOptions::eventNotice(source, event, data);
}

// ---- wind ----

CFPWindOptions::CFPWindOptions() : CFPWeatherOptions("fp_winds.win") {
    const bool interpolate = getWindParams().interpolate != 0;
    showInterpolation(interpolate);
    showFields(interpolate);
}

// Unlike temperature, wind has no fields of its own for interpolation, so both are disabled and
// empty then.
void CFPWindOptions::showFields(bool interpolate) {
    const SFPWindParams p = getWindParams();
    showNumber(makeTag("sped"), !interpolate, p.speed, 0);
    showNumber(makeTag("head"), !interpolate, p.heading, 0);
}

int CFPWindOptions::eventNotice(CComponent* source, std::uint32_t event, std::intptr_t data) {
    if (source && source != this)
        interpolatedEvent(source->id, event, &getWindParams, &setWindParams,
                          {{makeTag("sped"), &SFPWindParams::speed}, {makeTag("head"), &SFPWindParams::heading}},
                          &CFPWindOptions::showFields);
    return CFPWeatherOptions::eventNotice(source, event, data);
}

CFPWeatherOptions* findWeatherOptionsWindow(std::uint32_t id) { return findDesktopWindow<CFPWeatherOptions>(id); }

// An open window is returned as it is, so asking twice does not make a second one. An id other
// than the four known ones gives null, which callers have to expect.
CFPWeatherOptions* openWeatherOptionsWindow(std::uint32_t id) {
    if (CFPWeatherOptions* open = findWeatherOptionsWindow(id)) return open;
    if (id == makeTag("rano")) return new CFPPrecipitationOptions;
    if (id == makeTag("cldo")) return new CFPCloudOptions;
    if (id == makeTag("tmpo")) return new CFPTemperatureOptions;
    if (id == makeTag("wino")) return new CFPWindOptions;
    return nullptr;
}
