/*
 * Shows and edits the weather at one selected point through three dialogs built on a common base.
 * Idle time leads to tick, which calls the dialog's refresh when the period has passed or the
 * force flag is set; refresh reads a fresh copy of the weather into the controls. Edits go the
 * other way: apply takes a fresh copy, overwrites what the controls hold and hands it to
 * writeAround, which stores it, invalidates the computed records and raises the force flag for the
 * next tick. OK takes effect in the dialogs' destructors, where no tick follows, so these refresh
 * the open weather report themselves.
 */
#include "ui/windows/weatherwindows.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "core/terrain/scene.h"
#include "core/weather/objweather.h"
#include "core/weather/weather.h"
#include "support/stringsb.h"
#include "support/tag.h"
#include "support/translate.h"
#include "ui/toolkit/menubar.h"
#include "ui/toolkit/notices.h"
#include "ui/toolkit/scrollbars.h"
#include "ui/toolkit/windowsearch.h"
#include "ui/windows/environment.h"
#include "ui/windows/planmanager.h"
#include "wincore/clock.h"

namespace {

constexpr float kWeatherDialogPeriod = 30.0f;  // seconds
constexpr int kAroundCount = 10;
constexpr std::uint32_t kApply = makeTag("set!");
constexpr std::uint32_t kReport = makeTag("envr");

// Outlives the winds dialog, so the next one opens on the layer the last one showed.
int windsLayer = 0;

// Whole feet or knots as the fields show them: cut toward zero.
void showWhole(CContainer& window, std::uint32_t id, double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%d", static_cast<int>(value));
    window.setChildText(id, text);
}

// Reads the leading number only: "120 kt" gives 120, and empty or other text gives 0.
double fieldNumber(CContainer& window, std::uint32_t id) {
    char text[64] = {};
    const char* read = window.getChildText(id, text, sizeof text);
    return read ? std::atof(read) : 0.0;
}

// A missing control counts as disabled.
bool childEnabled(CComponent& window, std::uint32_t id) {
    CComponent* child = window.findById(id);
    return child && child->isEnabled();
}

// Held within the slider's range.
float sliderClamp(const CSlider& slider, float v) { return std::min(std::max(v, slider.minimum), slider.maximum); }

// Null when the id is missing or belongs to another kind of control; callers skip the field then.
CSlider* sliderOf(CComponent& window, std::uint32_t id) { return dynamic_cast<CSlider*>(window.findById(id)); }

CPBGPopupMenu* popupOf(CComponent& window, std::uint32_t id) {
    return dynamic_cast<CPBGPopupMenu*>(window.findById(id));
}

// Turns a layer counted from 0 into an id counted from 1: "typ" with layer 0 gives 'typ1'. There
// is room for one digit, so the layer must stay within 0 to 8.
std::uint32_t layerId(const char* stem, unsigned layer) {
    return makeTag(stem[0], stem[1], stem[2], static_cast<char>('1' + layer));
}

}  // namespace

CUIEnvironment* findEnvironmentWindow(std::uint32_t id, CContainer* container) {
    return findWindowIn<CUIEnvironment>(container, id);
}

// Stored unchecked; the winds dialog's constructor brings a value out of range back to 0.
void setWindsLayer(int layer) { windsLayer = layer; }

int rememberedWindsLayer() { return windsLayer; }

// ---- what the dialogs share ----

CWeatherDialog::CWeatherDialog(const char* templateName) : CDialog(templateName) {
    armed = 1;
    lastFired = 0;
    period = kWeatherDialogPeriod;
    if (uiPlanManager) uiPlanManager->subscribe(this);
}

// Ends the subscription so the plan manager does not notify a dialog that is gone. It runs after
// the derived destructor, so the write made on OK happens while still subscribed.
CWeatherDialog::~CWeatherDialog() {
    if (uiPlanManager) uiPlanManager->unsubscribe(this);
}

// The result is a copy: changing it has no effect on the weather until it goes through
// writeAround.
CWeatherStatus CWeatherDialog::selectedWeather() {
    CWeatherStatus status;
    getWeatherStatus()->getStatus(status);
    return status;
}

void CWeatherDialog::writeAround(const CWeatherStatus& status) {
    SPosition at;
    // Without a plan manager the position stays as default-built.
    if (uiPlanManager) uiPlanManager->getSelectedPosition(at);
    if (weather) weather->setWeatherAround(status, at, weatherSearchRadius, 2.0f * weatherSearchRadius, kAroundCount, true);
    // Invalidated after the write, so that the next reading computes the weather from what was
    // just stored and not from an earlier result.
    selectedPointWeather().invalidate();
    if (scene) scene->weatherRecord().invalidate();
    forceRefresh = 1;
}

// Looks the report up each time and keeps no pointer, so the user may close it at any moment.
void CWeatherDialog::refreshWeatherReport() {
    if (CUIEnvironment* report = findEnvironmentWindow(kReport, desktop)) report->refreshReport();
}

void CWeatherDialog::idle() {
    CDialog::idle();
    tick(readTicks());
}

void CWeatherDialog::tick(std::uint32_t now) {
    const bool due = isDue(now);
    if (due) fire(now);
    if (!due && !forceRefresh) return;
    // Read before refresh, which clears the flag. A tick that is merely due therefore leaves the
    // report alone, while the one after an Apply refreshes both.
    const bool forced = forceRefresh != 0;
    refresh();
    if (forced) refreshWeatherReport();
}

// True also promises that the source is not null, which the dialogs' handlers rely on when they
// read its id. The search by id accepts a sender that is not inside the window but shares a
// control's id.
bool CWeatherDialog::fromControl(const CComponent* source) {
    if (!source || source == this) return false;
    return isOrContains(source) || findById(source->id) != nullptr;
}

int CWeatherDialog::eventNotice(CComponent* source, std::uint32_t event, std::intptr_t data) {
    const bool ends = source && (source->id == makeTag("butn") || source->id == makeTag("canc"));
    // The qualified call goes past CDialog's own handling, so a button such as 'set!' does not
    // reach the code that ends the dialog.
    if (event == kNoticeAction && !ends) return CZylWindow::eventNotice(source, event, data);
    return CDialog::eventNotice(source, event, data);
}

void CWeatherDialog::notify(std::uint32_t event, std::uint32_t subject, void* /*datum*/) {
    // Another waypoint means another point, so the weather is read at once instead of up to 30
    // seconds later.
    if (event == makeTag("done") && subject == makeTag("wayp")) refresh();
}

// ---- clouds ----

namespace {

struct SLayerDefault {
    float base, height;
};
// Feet, one entry per layer, used when a layer is switched on where the weather has a base or
// height of 0.
constexpr SLayerDefault kLayerDefaults[CWeatherStatus::kCloudLayers] = {{5000, 500}, {10000, 1000}, {20000, 2000}};

// The layer of 'typ1' .. 'typ3'; -1 for another id.
int coverLayerOf(std::uint32_t id) {
    for (unsigned n = 0; n < CWeatherStatus::kCloudLayers; ++n)
        if (id == layerId("typ", n)) return static_cast<int>(n);
    return -1;
}

}  // namespace

// The refresh is called here and not in the base constructor, where the derived override cannot be
// reached yet. The force flag starts at 1, so it fills the controls although the weather equals
// `shown`.
CUIClouds::CUIClouds() : CWeatherDialog("clouds.win") {
    shown = selectedWeather();
    refresh();
}

// OK only ends the dialog; its edits are written here, while the controls can still be read. After
// Cancel nothing is written.
CUIClouds::~CUIClouds() {
    if (endedWithOK()) {
        apply();
        refreshWeatherReport();
    }
}

void CUIClouds::refresh() {
    for (unsigned n = 0; n < CWeatherStatus::kCloudLayers; ++n) {
        const CWeatherStatus fresh = selectedWeather();
        const std::int32_t cover = fresh.getCloudCover(n);
        // A cover of 0 or 1 counts as no layer: base and height are then disabled and empty.
        const bool on = cover > 1;
        if (forceRefresh || cover != shown.getCloudCover(n)) {
            if (CPBGPopupMenu* popup = popupOf(*this, layerId("typ", n))) popup->setValue(cover);
            enableChild(layerId("bas", n), on);
            enableChild(layerId("hgt", n), on);
        }
        // Compared in whole feet, as the fields show them: a base going from 4999.2 to 4999.8
        // rewrites nothing.
        const auto whole = [](float feet) { return static_cast<int>(feet); };
        if (forceRefresh || whole(fresh.getCloudBase(n)) != whole(shown.getCloudBase(n))) {
            if (on)
                showWhole(*this, layerId("bas", n), fresh.getCloudBase(n));
            else
                setChildText(layerId("bas", n), "");
        }
        // The status keeps the layer's height in its reserved value.
        if (forceRefresh || whole(fresh.getCloudReserved(n)) != whole(shown.getCloudReserved(n))) {
            if (on)
                showWhole(*this, layerId("hgt", n), fresh.getCloudReserved(n));
            else
                setChildText(layerId("hgt", n), "");
        }
    }
    // Cleared last, since the tests for each layer above read it.
    forceRefresh = 0;
}

// Follows a choice in the cover popup before anything is applied. The old state is read before
// enabling, so going from one real cover to another keeps what the user has typed. Only a layer
// that was off is filled in.
void CUIClouds::showLayerFields(unsigned n, bool on) {
    const std::uint32_t base = layerId("bas", n), height = layerId("hgt", n);
    const bool was = childEnabled(*this, base);
    enableChild(base, on);
    enableChild(height, on);
    if (was == on) return;
    if (!on) {
        setChildText(base, "");
        setChildText(height, "");
        return;
    }
    const CWeatherStatus fresh = selectedWeather();
    const float feet = fresh.getCloudBase(n), top = fresh.getCloudReserved(n);
    // A stored 0 gives way to the default: the second layer gets a base of 10000 and a height of
    // 1000 feet.
    showWhole(*this, base, feet != 0.0f ? feet : kLayerDefaults[n].base);
    showWhole(*this, height, top != 0.0f ? top : kLayerDefaults[n].height);
}

// Starts from the point's whole weather, so winds, temperature and the rest are written back as
// they were.
void CUIClouds::apply() {
    CWeatherStatus status = selectedWeather();
    for (unsigned n = 0; n < CWeatherStatus::kCloudLayers; ++n) {
        CPBGPopupMenu* popup = popupOf(*this, layerId("typ", n));
        if (!popup) continue;
        const std::int32_t cover = popup->getValue();
        status.setCloudCover(n, cover);
        // A layer switched off keeps its stored base and height, since its fields are empty and
        // would read as 0.
        if (cover <= 1) continue;
        if (findById(layerId("bas", n)))
            status.setCloudBase(n, static_cast<float>(fieldNumber(*this, layerId("bas", n))));
        if (findById(layerId("hgt", n)))
            status.setCloudReserved(n, static_cast<float>(fieldNumber(*this, layerId("hgt", n))));
    }
    writeAround(status);
}

int CUIClouds::eventNotice(CComponent* source, std::uint32_t event, std::intptr_t data) {
    if (fromControl(source)) {
        if (event == kNoticeAction && source->id == kApply) apply();
        // -1 for a source that is no cover popup, which the test below turns away.
        const int layer = coverLayerOf(source->id);
        // The chosen token comes with the notice: the popup may learn it after this window.
        if (event == kNoticeSelect && layer >= 0) showLayerFields(static_cast<unsigned>(layer), data > 1);
    }
    return CWeatherDialog::eventNotice(source, event, data);
}

// ---- winds ----

namespace {

constexpr int kWindLayers = 1 + CWeatherStatus::kWindsAloftLayers;
constexpr std::uint32_t kLayerSlider = makeTag("walt");
constexpr std::uint32_t kHeading = makeTag("head");
constexpr std::uint32_t kSpeed = makeTag("sped");
constexpr std::uint32_t kGust = makeTag("gust");

// Points into a status, which must outlive it; writing through it changes that status directly.
struct SWindFields {
    std::int32_t* heading;
    std::int32_t* speed;
    std::int32_t* gust;
};

// Lets refresh and apply treat the surface and the layers aloft alike. Layer 1 is windsAloft[0];
// the upper bound is not checked here, so the layer must be below kWindLayers.
SWindFields windFields(CWeatherStatus& status, int layer) {
    if (layer <= 0) return {&status.windHeading, &status.windSpeed, &status.windGust};
    SWindsAloftLayer& aloft = status.windsAloft[layer - 1];
    return {&aloft.heading, &aloft.speed, &aloft.gust};
}

}  // namespace

// Sets only the slider and the title. The wind fields are filled by the first tick, as the force
// flag starts at 1.
CUIWinds::CUIWinds() : CWeatherDialog("winds.win"), layer(rememberedWindsLayer()) {
    if (layer < 0 || layer >= kWindLayers) layer = 0;
    if (CSlider* slider = sliderOf(*this, kLayerSlider)) {
        const float at = sliderClamp(*slider, static_cast<float>(layer));
        if (at != slider->value) {
            slider->value = at;
            slider->redraw();
        }
    }
    char title[64];
    setChildText(makeTag("wher"), layerTitle(layer, title, sizeof title));
}

// The layer is remembered after Cancel too; the wind is written only after OK.
CUIWinds::~CUIWinds() {
    setWindsLayer(layer);
    if (endedWithOK()) {
        apply();
        refreshWeatherReport();
    }
}

// Layer 4 fills in 4 x 3000 = 12000; the top layer breaks the pattern and has its own text. The
// text is cut to the buffer, which is also what is returned, since the title itself ends with the
// call.
const char* CUIWinds::layerTitle(int n, char* buffer, std::size_t size) {
    StringSB title;
    if (n <= 0)
        title = translateText("Surface Winds");
    else if (n >= kWindLayers - 1)
        title = translateText("Winds Aloft (60,000 ft)");
    else
        title = StringSB(translateText("Winds Aloft (<<1>> ft)")).fillInt(n * 3000);
    std::snprintf(buffer, size, "%s", title.text());
    return buffer;
}

// Rewrites all three fields each time, so the stored wind replaces typed values that were not
// applied.
void CUIWinds::refresh() {
    forceRefresh = 0;
    CWeatherStatus status = selectedWeather();
    const SWindFields wind = windFields(status, layer);
    showWhole(*this, kHeading, *wind.heading);
    showWhole(*this, kSpeed, *wind.speed);
    // No gust shows as an empty field, which apply reads back as 0 and so finds unchanged.
    if (*wind.gust == 0)
        setChildText(kGust, "");
    else
        showWhole(*this, kGust, *wind.gust);
}

void CUIWinds::apply() {
    CWeatherStatus status = selectedWeather();
    const bool variations = getChildValue(makeTag("sher")) == 0;
    const SWindFields wind = windFields(status, layer);
    // Only what was changed is written: an unchanged speed draws no new variations.
    if (const double typed = fieldNumber(*this, kHeading); typed != *wind.heading)
        *wind.heading = static_cast<std::int32_t>(typed);
    // The speed goes through the setters and not the pointer, because they take the choice about
    // variations. A typed 20.5 against a stored 20 counts as a change and is written as 20.
    if (const double typed = fieldNumber(*this, kSpeed); typed != *wind.speed) {
        const auto speed = static_cast<std::int32_t>(typed);
        if (layer <= 0)
            status.setWindSpeed(speed, variations);
        else
            status.setWindAloftSpeed(layer - 1, speed, variations);
    }
    // Compared after the speed setter has run, so the typed gust is the one that stands in the
    // end.
    if (const double typed = fieldNumber(*this, kGust); typed != *wind.gust)
        *wind.gust = static_cast<std::int32_t>(typed);
    writeAround(status);
}

int CUIWinds::eventNotice(CComponent* source, std::uint32_t event, std::intptr_t data) {
    if (fromControl(source)) {
        if (event == kNoticeValue && source->id == kLayerSlider) {
            if (CSlider* slider = sliderOf(*this, kLayerSlider)) {
                // The title changes at once, but the fields take the new layer's wind at the next
                // tick, which this flag brings on. Edits to the layer just left are not applied.
                forceRefresh = 1;
                // The slider's fraction is cut: 3.9 is layer 3.
                layer = static_cast<int>(slider->value);
                if (layer < 0 || layer >= kWindLayers) layer = 0;
                char title[64];
                setChildText(makeTag("wher"), layerTitle(layer, title, sizeof title));
            }
        } else if (event == kNoticeAction && source->id == kApply) {
            apply();
        }
    }
    return CWeatherDialog::eventNotice(source, event, data);
}

// ---- precipitation, lightning and the scalars ----

namespace {

constexpr std::uint32_t kKind = makeTag("type");
constexpr std::uint32_t kIntensity = makeTag("intn");
constexpr std::uint32_t kLightning = makeTag("zapp");
constexpr std::uint32_t kVisibility = makeTag("visi");
constexpr std::uint32_t kNone = makeTag("none");
constexpr std::uint32_t kRain = makeTag("rain");
constexpr std::uint32_t kSnow = makeTag("snow");
constexpr std::int32_t kRainBit = 0x2000;
constexpr std::int32_t kSnowBit = 0x4000;
constexpr float kClearVisibility = 10.0f;
constexpr float kCarrierCeiling = 18000.0f;  // feet: no thunderstorm cloud from above it

// One choice of the intensity popup: its item, the code stored in the weather and the factor it
// puts on lightning.
struct SIntensityItem {
    std::uint32_t item;
    std::int32_t code;
    float lightning;
};
// In the order the code's bits are tested.
constexpr SIntensityItem kIntensities[] = {{makeTag("hevy"), 8, 1.6f},
                                           {makeTag("modr"), 4, 1.3f},
                                           {makeTag("lite"), 2, 1.0f},
                                           {makeTag("vici"), 1, 1.0f},
                                           {kNone, 0, 1.0f}};

// The strongest bit wins: 12, which is 8 and 4, gives 'hevy', and 5 gives 'modr'. The entry with
// code 0 matches whatever reaches it, so it must stay last.
std::uint32_t intensityItem(std::int32_t code) {
    for (const SIntensityItem& i : kIntensities)
        if (i.code == 0 || (code & i.code) != 0) return i.item;
    return kNone;
}

// Rain wins when both bits are set.
std::uint32_t kindItem(const CWeatherStatus& status) {
    if (status.phenomena & kRainBit) return kRain;
    if (status.phenomena & kSnowBit) return kSnow;
    return kNone;
}

void clearSelection(CPBGPopupMenu* popup) {
    if (!popup) return;
    popup->selectedId = -1;
    popup->redraw();
}

// Precipitation needs a cloud that can carry it: the thickest layer (below 18,000 ft when it
// also carries lightning) made at least broken, with a base and a depth.
void giveCarrierCloud(CWeatherStatus& w, float lightning) {
    std::int32_t best = 0;
    int carrier = -1;
    for (unsigned n = 0; n < CWeatherStatus::kCloudLayers; ++n) {
        const std::int32_t cover = w.getCloudCover(n);
        // A tie keeps the lower-numbered layer, and a layer with cover 0 is never picked.
        if (cover <= best) continue;
        if (lightning > 0.0f && static_cast<int>(w.getCloudBase(n)) >= static_cast<int>(kCarrierCeiling)) continue;
        best = cover;
        carrier = static_cast<int>(n);
    }
    // A candidate that is at least broken is enough, and no layer is changed.
    if (best >= 4) return;
    // Without a candidate the first layer is made the carrier.
    const unsigned n = carrier < 0 ? 0u : static_cast<unsigned>(carrier);
    w.setCloudCover(n, lightning > 0.0f ? 5 : 4);
    if (w.getCloudBase(n) < 100.0f) w.setCloudBase(n, 10000.0f);
    // Needed for the first layer taken as a fallback: with lightning and a base of 20000 it was
    // passed over above, and now comes down to 10000.
    if (lightning > 0.0f && w.getCloudBase(n) >= kCarrierCeiling) w.setCloudBase(n, 10000.0f);
    if (w.getCloudReserved(n) < 100.0f) w.setCloudReserved(n, 2000.0f);
}

// Ties a slider to its place in the status, so that refresh and applyWeather walk the same table
// and a new entry serves both.
struct SSliderField {
    std::uint32_t id;
    double (*read)(const CWeatherStatus&);
    void (*write)(CWeatherStatus&, float);
};
constexpr SSliderField kSliders[] = {
    {makeTag("altm"), [](const CWeatherStatus& s) { return s.altimeter; },
     [](CWeatherStatus& s, float v) { s.altimeter = v; }},
    {makeTag("temp"), [](const CWeatherStatus& s) { return static_cast<double>(s.temperature); },
     [](CWeatherStatus& s, float v) { s.temperature = static_cast<std::int32_t>(v); }},
    {makeTag("dewp"), [](const CWeatherStatus& s) { return static_cast<double>(s.dewPoint); },
     [](CWeatherStatus& s, float v) { s.dewPoint = static_cast<std::int32_t>(v); }},
    {kVisibility, [](const CWeatherStatus& s) { return static_cast<double>(s.visibility); },
     [](CWeatherStatus& s, float v) { s.visibility = v; }},
};

}  // namespace

// `shown` equals the weather just read, so without the force flag the refresh would find no
// difference and leave most controls unset.
CUIMoreEnvironment::CUIMoreEnvironment() : CWeatherDialog("moreenv.win") {
    shown = selectedWeather();
    forceRefresh = 1;
    refresh();
}

CUIMoreEnvironment::~CUIMoreEnvironment() {
    if (endedWithOK()) {
        applyWeather();
        refreshWeatherReport();
    }
}

// Touches mostly what differs from the weather last shown, so a slider the user has moved but not
// applied stays put while the weather there is unchanged.
void CUIMoreEnvironment::refresh() {
    const CWeatherStatus now = selectedWeather();
    const bool force = forceRefresh != 0;
    CPBGPopupMenu* intensity = popupOf(*this, kIntensity);
    const bool kindChanged = now.getPrecipitationKind() != shown.getPrecipitationKind();
    const std::uint32_t kind = kindItem(now);
    if (kindChanged || force) {
        if (CPBGPopupMenu* popup = popupOf(*this, kKind)) popup->setValue(static_cast<int>(kind));
        enableChild(kIntensity, kind != kNone);
    }
    if (kindChanged || now.getIntensity() != shown.getIntensity() || force) {
        // Cleared first, so that no intensity stays selected when there is no precipitation.
        clearSelection(intensity);
        if (kind != kNone && intensity) intensity->setValue(static_cast<int>(intensityItem(now.getIntensity())));
    }
    if (now.hasLightning() != shown.hasLightning() || force) setChildValue(kLightning, now.hasLightning() ? 1 : 0);
    enableChild(kLightning, (now.phenomena & kRainBit) != 0 || static_cast<std::uint32_t>(getChildValue(kKind)) != kNone);
    for (const SSliderField& field : kSliders) {
        const double value = field.read(now);
        if (value == field.read(shown) && !force) continue;
        CSlider* slider = sliderOf(*this, field.id);
        if (!slider) continue;
        // The slider may show an end of its range for a value beyond it, while `shown` keeps the
        // true value for the next comparison.
        const float clamped = sliderClamp(*slider, static_cast<float>(value));
        if (clamped != slider->value) {
            slider->value = clamped;
            slider->valueChanged();
            slider->redraw();
        }
        if (field.id == kVisibility && value >= kClearVisibility)
            setChildText(makeTag("lvis"), translateText("clear"));
    }
    // Only after the comparisons above, which need the earlier status.
    shown.assign(now);
    forceRefresh = 0;
}

// Lightning starts at 1 when the box is ticked, then takes a factor for the kind and one for the
// intensity: heavy rain gives 1 x 0.5 x 1.6 = 0.8, light snow 1 x 0.1 x 1.0 = 0.1. An unticked box
// stays 0 throughout.
void CUIMoreEnvironment::applyWeather() {
    CWeatherStatus w = selectedWeather();
    float lightning = getChildValue(kLightning) != 0 ? 1.0f : 0.0f;
    std::int32_t kind = w.getPrecipitationKind();
    switch (static_cast<std::uint32_t>(getChildValue(kKind))) {
        case kNone:
            kind = 0;
            lightning *= 0.1f;
            break;
        case kRain:
            kind = kRainBit;
            lightning *= 0.5f;
            break;
        case kSnow:
            kind = kSnowBit;
            lightning *= 0.1f;
            break;
        // With no known kind in the popup the weather's own kind is kept.
        default:
            break;
    }
    w.setPhenomena(kind);
    std::int32_t code = w.getIntensity();
    const auto chosen = static_cast<std::uint32_t>(getChildValue(kIntensity));
    // If no intensity is selected, the stored code stays and lightning gets no factor.
    for (const SIntensityItem& i : kIntensities)
        if (i.item == chosen) {
            code = i.code;
            lightning *= i.lightning;
        }
    // Precipitation cannot have intensity 0, so rain with 'none' chosen becomes moderate. The
    // lightning factor remains that of the choice.
    if (kind != 0 && code < 1) code = 4;
    w.setIntensity(code);
    // Comes after the last factor, because the cloud's cover and base depend on whether there is
    // lightning.
    if (kind & (kRainBit | kSnowBit)) giveCarrierCloud(w, lightning);
    w.setLightning(lightning);
    // Writes each slider found, moved or not, so a stored value beyond a slider's range is
    // replaced by the value the slider holds.
    for (const SSliderField& field : kSliders)
        if (CSlider* slider = sliderOf(*this, field.id)) field.write(w, slider->value);
    writeAround(w);
}

int CUIMoreEnvironment::eventNotice(CComponent* source, std::uint32_t event, std::intptr_t data) {
    if (fromControl(source)) {
        if (event == kNoticeValue && source->id == kVisibility) {
            if (CSlider* slider = sliderOf(*this, kVisibility); slider && slider->value >= kClearVisibility)
                setChildText(makeTag("lvis"), translateText("clear"));
        } else if (event == kNoticeAction && source->id == kApply) {
            applyWeather();
        } else if (event == kNoticeSelect && source->id == kKind) {
            const auto chosen = static_cast<std::uint32_t>(data);
            const bool falls = chosen == kRain || chosen == kSnow;
            enableChild(kLightning, chosen == kRain);
            // Read before the popup is enabled or disabled below, as the next two steps act only
            // on a change. Going from rain to snow thus keeps the chosen intensity, while going
            // from none to rain selects moderate.
            const bool intensityOn = childEnabled(*this, kIntensity);
            // Enabled first: a disabled popup hears no choice.
            enableChild(kIntensity, falls);
            if (intensityOn && !falls) clearSelection(popupOf(*this, kIntensity));
            if (!intensityOn && falls)
                if (CPBGPopupMenu* popup = popupOf(*this, kIntensity)) popup->setValue(static_cast<int>(makeTag("modr")));
        }
    }
    return CWeatherDialog::eventNotice(source, event, data);
}
