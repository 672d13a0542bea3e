/*
 * Option dialogs that share one pattern: the constructor copies settings into the controls, and
 * the destructor copies the controls back if the dialog was closed with its confirming button.
 * Nothing is written while a dialog is open, so cancelling needs no undo. The write-back can still
 * find the controls because a derived destructor runs before the base class takes the window down.
 * A control missing from the layout is skipped in both directions and leaves its setting as it
 * was.
 */
#include "ui/windows/optiondialogs.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "core/models/aircraftmodel.h"
#include "core/sim/modelobject.h"
#include "core/sim/situation.h"
#include "core/sound/soundengine.h"
#include "core/terrain/globe.h"
#include "core/terrain/scenerydetail.h"
#include "core/terrain/sceneryfile.h"
#include "engine/renderer.h"
#include "support/tag.h"
#include "ui/toolkit/menubar.h"
#include "ui/toolkit/scrollbars.h"

namespace {

// One check box bound to one integer setting. The box shows a tick only when the setting equals
// "ticked"; confirming stores "ticked" or "clear". The pair also carries the sense of the box: 0
// and 1 make a tick switch a "no..." or "ignore..." setting off.
struct SRealismRow {
    const char* id;
    const char* key;
    int ticked;
    int clear;
};

// In this order: where one box drives two settings, the later row decides what it shows.
constexpr SRealismRow kRealismRows[] = {
    {"coll", "objectCollisions", 7, 1},
    {"batt", "finiteBatteryLife", 1, 0},
    {"iprp", "ignorePropIce", 1, 0},
    {"irtr", "ignoreRotorIcing", 1, 0},
    {"iegn", "ignoreEngineIce", 1, 0},
    {"iwng", "ignoreWingIce", 1, 0},
    {"ipit", "ignorePitotIce", 1, 0},
    {"trac", "ignoreSlickness", 1, 0},
    {"gyro", "noGyroDrift", 0, 1},
    {"engs", "QuickStarts", 0, 1},
    {"mixt", "autoMixture", 0, 1},
    {"fuel", "finiteFuel", 1, 0},
    {"pfac", "noPfactor", 0, 1},
    {"pfac", "noPropTorque", 1, 0},
    {"prpD", "ignorePropDamage", 0, 1},
    {"ngnD", "ignoreEngineDamage", 0, 1},
    {"rtrD", "ignoreRotorDamage", 0, 1},
    {"wngD", "ignoreWingDamage", 0, 1},
    {"whlD", "ignoreWheelDamage", 0, 1},
    {"torx", "noRotorTorque", 0, 1},
    {"side", "noRotorSideForce", 0, 1},
    {"tlft", "noRotorTranslationalLift", 0, 1},
    {"trll", "noRotorTranslationalRoll", 0, 1},
    {"dens", "noRotorDensityEffects", 0, 1},
    {"gyre", "noRotorGyroEffects", 0, 1},
    {"whip", "ignoreTurbulence", 0, 1},
    {"dwng", "ignoreWingDamage", 0, 1},
    {"grad", "ignoreFuelGrade", 0, 1},
    {"deng", "ignoreEngineDamage", 0, 1},
    {"drot", "ignoreRotorDamage", 0, 1},
    {"irot", "ignoreRotorIcing", 0, 1},
    {"dprp", "ignorePropDamage", 0, 1},
    {"dwhl", "ignoreWheelDamage", 0, 1},
    {"stir", "rudderSteer", 0, 1},
    {"stir", "aileronSteer", 1, 0},
    {"brak", "coupleAirbrakeToBrake", 0, 1},
};

// Binds a slider to an integer setting, with no conversion but the cut to a whole number.
struct SRealismSlider {
    const char* id;
    const char* key;
};
constexpr SRealismSlider kRealismSliders[] = {{"angg", "rotorDamperAdjust"}, {"hovg", "rotorHoverAdjust"}};

// Null when the control is missing or is not a slider, which the setters below accept.
CSlider* optionSlider(CComponent& window, const char* id) {
    return dynamic_cast<CSlider*>(window.findById(makeTag(id)));
}

// Settings are whole numbers; a slider's float goes back toward zero.
int optionSliderInteger(const CSlider& slider) { return static_cast<int>(std::trunc(slider.value)); }

void setOptionSlider(CSlider* slider, float value) {
    if (slider) slider->setValue(static_cast<int>(value));
}

// A float setting keeps its fraction on the slider.
void setOptionSliderExactly(CSlider* slider, float value) {
    if (!slider) return;
    // The value is written past setValue, which is given whole numbers here, so the range has to
    // be kept by hand: with a range of 0 to 10, 7.5 stays 7.5 and 12.5 becomes 10.
    const float clamped = value < slider->minimum ? slider->minimum : value > slider->maximum ? slider->maximum : value;
    // Already there: leaving early avoids announcing a change that did not happen.
    if (clamped == slider->value) return;
    slider->value = clamped;
    slider->valueChanged();
}

CPBGPopupMenu* optionPopup(CComponent& window, const char* id) {
    return dynamic_cast<CPBGPopupMenu*>(window.findById(makeTag(id)));
}

// Decides whether a destructor may write. Any other result, such as that of a dialog closed
// without an answer, leaves the settings alone.
bool optionDialogConfirmed(const CDialog& dialog) { return dialog.resultId == makeTag("butn"); }

}  // namespace

// The lookup turns a setting's name into a pointer to its integer, or null if there is none. An
// empty lookup is accepted and leaves the controls as the layout set them.
CUIRealism::CUIRealism(RealismSettingLookup lookup) : CDialog("realism.win"), lookup_(std::move(lookup)) {
    for (const SRealismRow& row : kRealismRows) {
        CComponent* box = findById(makeTag(row.id));
        int* setting = lookup_ ? lookup_(row.key) : nullptr;
        // A value that is neither of the pair shows as clear: for "coll" only 7 gives a tick, so a
        // 3 appears clear and becomes 1 when the dialog is confirmed.
        if (box && setting) box->setValue(*setting == row.ticked ? 1 : 0);
    }
    for (const SRealismSlider& row : kRealismSliders)
        if (int* setting = lookup_ ? lookup_(row.key) : nullptr) setOptionSlider(optionSlider(*this, row.id), *setting);
}

CUIRealism::~CUIRealism() {
    if (!optionDialogConfirmed(*this) || !lookup_) return;
    // Rows are written in table order. A box with two rows sets both settings: ticking "stir"
    // stores 0 in rudderSteer and 1 in aileronSteer. A setting named by two boxes that are both in
    // the window ends with the value from the later row.
    for (const SRealismRow& row : kRealismRows) {
        CComponent* box = findById(makeTag(row.id));
        int* setting = lookup_(row.key);
        if (box && setting) *setting = box->getValue() != 0 ? row.ticked : row.clear;
    }
    for (const SRealismSlider& row : kRealismSliders) {
        CSlider* slider = optionSlider(*this, row.id);
        int* setting = lookup_(row.key);
        if (slider && setting) *setting = optionSliderInteger(*slider);
    }
}

CUIScenery::CUIScenery() : CDialog("scenery.win") {
    autoDelete = 1;
    const struct {
        const char* id;
        int value;
    } values[] = {{"detl", sceneryDetailLevel},
                  {"shad", airShadowFlag},
                  {"emap", environmentMap},
                  {"watr", animateWater},
                  {"nigt", enableNightLights}};
    for (const auto& v : values)
        if (CComponent* control = findById(makeTag(v.id))) control->setValue(v.value);
    // A traffic count beyond the slider widens it rather than being cut to it.
    if (CSlider* traffic = optionSlider(*this, "airs")) {
        // The range must grow before the value is set. With a maximum of 100 and a count of 150
        // the slider then shows 150, and confirming without touching it stores 150 again.
        if (static_cast<int>(std::trunc(traffic->maximum)) < numDynamicScenery)
            traffic->maximum = static_cast<float>(numDynamicScenery);
        setOptionSlider(traffic, static_cast<float>(numDynamicScenery));
    }
    // The visibility is a float, so it goes onto the slider with its fraction and is read back
    // uncut; the two radii are whole numbers.
    setOptionSliderExactly(optionSlider(*this, "viss"), maxUserVisibility);
    setOptionSlider(optionSlider(*this, "hirs"), static_cast<float>(highDetailRadius));
    setOptionSlider(optionSlider(*this, "mdrs"), static_cast<float>(medDetailRadius));
    // The high detail radius can only be changed when useAGPFlag is set; the same flag hides the
    // icon and the texts of the warning.
    if (CComponent* high = findById(makeTag("hirs"))) high->setEnabled(useAGPFlag != 0);
    if (useAGPFlag)
        for (const char* id : {"icon", "mesg", "warn"}) showChild(makeTag(id), false);
}

CUIScenery::~CUIScenery() {
    if (!optionDialogConfirmed(*this)) return;
    // The detail level goes through its setter, whereas the settings below are plain variables
    // that are assigned directly.
    if (CComponent* detail = findById(makeTag("detl"))) setSceneryDetailLevel(detail->getValue());
    const struct {
        const char* id;
        int* setting;
    } values[] = {
        {"shad", &airShadowFlag}, {"emap", &environmentMap}, {"watr", &animateWater}, {"nigt", &enableNightLights}};
    for (const auto& v : values)
        if (CComponent* control = findById(makeTag(v.id))) *v.setting = control->getValue();
    if (CSlider* visibility = optionSlider(*this, "viss")) maxUserVisibility = visibility->value;
    if (CSlider* high = optionSlider(*this, "hirs")) highDetailRadius = optionSliderInteger(*high);
    // The globe reads the medium radius itself; there is no separate float copy to keep.
    if (CSlider* medium = optionSlider(*this, "mdrs")) medDetailRadius = optionSliderInteger(*medium);
    if (CSlider* traffic = optionSlider(*this, "airs")) numDynamicScenery = optionSliderInteger(*traffic);
}

int CUIScenery::eventNotice(CComponent* source, std::uint32_t event, std::intptr_t data) {
    return CDialog::eventNotice(source, event, data);
}

CUISound::CUISound() : CDialog("sounds.win") {
    // The engine is used without a test, so it must exist before this dialog is opened and until
    // it is gone.
    CSoundEngine& engine = *gSoundEngine;
    if (CPBGPopupMenu* devices = optionPopup(*this, "devc")) {
        // Stays -1 when no listed name matches the current device; the destructor then selects no
        // device.
        int current = -1;
        if (CComponentMenu* menu = devices->getMenu()) {
            menu->removeAllItems();
            const std::string currentName = engine.getCurrentDeviceName();
            const int count = engine.getDeviceCount();
            for (std::uint16_t i = 0; i < count; ++i) {
                const std::string name = engine.getDeviceName(i);
                // The item's id is the device index, so the popup's value can be passed to
                // selectDeviceByIndex as it is. The old items are removed first, since ids left
                // over from the layout would be mistaken for devices.
                menu->addItem(name.c_str(), i, 255);
                if (name == currentName) current = i;
            }
        }
        devices->setValue(current);
    }
    if (CComponent* volume = findById(makeTag("volm")))
        volume->setValue(static_cast<int>(std::trunc(engine.getSfxVolume() * 100.0f)));
    if (CPBGPopupMenu* format = optionPopup(*this, "frmt")) {
        const int mode = engine.getSpeakerMode();
        // The popup's value is the tag of the chosen item, not its position. Modes other than 1
        // and 2 show as "mono", and the destructor maps the tags back the same way.
        format->setValue(static_cast<int>(makeTag(mode == 2 ? "arnd" : mode == 1 ? "ster" : "mono")));
    }
    if (CPBGPopupMenu* quality = optionPopup(*this, "qlty"))
        quality->setValue(static_cast<int>(makeTag(engine.getOutputBits() == 1 ? "16bt" : "08bt")));
    shownMute = engine.isMuted();
    if (CComponent* mute = findById(makeTag("mute"))) mute->setValue(shownMute ? 1 : 0);
    // The flight sound engine may be absent, unlike the main one; the category boxes are then left
    // alone.
    if (CFlightSoundEngine* flight = gFlightSoundEngine) {
        const struct {
            const char* id;
            int value;
        } categories[] = {{"satc", flight->atcSounds},
                          {"seng", flight->engineSounds},
                          {"senv", flight->environmentSounds},
                          {"sveh", flight->aircraftSounds},
                          {"scpt", flight->cockpitSounds}};
        for (const auto& c : categories)
            if (CComponent* box = findById(makeTag(c.id))) box->setValue(c.value != 0 ? 1 : 0);
    }
}

// The order matters: the object sounds stop before the device and the output format change, and
// start again only after all settings, including mute, are in place. They stay stopped if the
// result is muted.
CUISound::~CUISound() {
    if (!optionDialogConfirmed(*this)) return;
    CSoundEngine& engine = *gSoundEngine;
    if (situation) situation->stopObjectSounds();
    if (CPBGPopupMenu* devices = optionPopup(*this, "devc"); devices && devices->getValue() >= 0)
        engine.selectDeviceByIndex(devices->getValue());
    if (CComponent* volume = findById(makeTag("volm"))) {
        const float level = static_cast<float>(volume->getValue()) * 0.01f;
        // One control sets both volumes, so a music volume that differed from the effects volume
        // is brought level with it on confirming.
        engine.setSfxVolume(level);
        engine.setMusicVolume(level);
    }
    if (CPBGPopupMenu* format = optionPopup(*this, "frmt")) {
        const auto chosen = static_cast<std::uint32_t>(format->getValue());
        engine.setSpeakerMode(chosen == makeTag("arnd") ? 2 : chosen == makeTag("ster") ? 1 : 0);
    }
    if (CPBGPopupMenu* quality = optionPopup(*this, "qlty"))
        engine.setOutputBits(static_cast<std::uint32_t>(quality->getValue()) == makeTag("16bt") ? 1 : 0);
    if (CComponent* mute = findById(makeTag("mute"))) engine.setMute(mute->getValue() != 0);
    if (CFlightSoundEngine* flight = gFlightSoundEngine) {
        const struct {
            const char* id;
            int* setting;
        } categories[] = {{"satc", &flight->atcSounds},
                          {"seng", &flight->engineSounds},
                          {"senv", &flight->environmentSounds},
                          {"sveh", &flight->aircraftSounds},
                          {"scpt", &flight->cockpitSounds}};
        for (const auto& c : categories)
            if (CComponent* box = findById(makeTag(c.id))) *c.setting = box->getValue() != 0 ? 1 : 0;
    }
    if (situation && !engine.isMuted()) situation->startObjectSounds();
    // The menu has its own mute tick, which has to follow what was just applied. Both the desktop
    // and the menu bar may be missing.
    if (auto* bar = desktop ? dynamic_cast<CMenuBar*>(desktop->findById(makeTag("MBar"))) : nullptr)
        bar->checkItem(makeTag("mute"), engine.isMuted());
}

// Follows a mute change made elsewhere while the dialog is open. Without this the box would keep
// the old state, and confirming would undo that change.
void CUISound::idle() {
    CDialog::idle();
    const bool muted = gSoundEngine->isMuted();
    // Compares with the engine state last shown, not with the box. A click that is not yet
    // confirmed therefore survives, and the box is set again only when the engine itself changes.
    if (muted == shownMute) return;
    shownMute = muted;
    if (CComponent* mute = findById(makeTag("mute"))) mute->setValue(shownMute ? 1 : 0);
}

// Keeps the caller's pointer, which may be null but otherwise has to stay valid until the dialog
// is destroyed, because the destructor writes through it.
CStartupOptions::CStartupOptions(int* startupOptions) : CDialog("startup.win"), startupOptions_(startupOptions) {
    if (CComponent* feature = findById(makeTag("feat")); feature && startupOptions_)
        feature->setValue(*startupOptions_);
}

CStartupOptions::~CStartupOptions() {
    if (!optionDialogConfirmed(*this) || !startupOptions_) return;
    // The control's value is stored as it is, with no mapping to 0 and 1.
    if (CComponent* feature = findById(makeTag("feat"))) *startupOptions_ = feature->getValue();
}
