/*
 * Edits the current sky model in place through a window of text fields. An edit or a button press
 * first takes the fields into the model and has the sky recomputed; load and restore then change
 * the model itself, so they run the exchange the other way and apply once more. The open pointer
 * and the blend's tweakWindowOpen flag are set in the constructor and cleared in the destructor,
 * and toggleSkyTweakWindow() relies on that pointer.
 */
#include "ui/windows/skytweak.h"

#include <cstdio>
#include <new>

#include "core/weather/domesky.h"
#include "engine/inifile.h"
#include "support/tag.h"
#include "support/translate.h"
#include "ui/toolkit/dialogs.h"
#include "ui/toolkit/notices.h"
#include "ui/toolkit/textfields.h"

namespace {

constexpr const char* kSkiesFile = "system\\skies.ini";

// The fields of the 58 coefficients, in the model's order.
constexpr const char* kCoefficientTags[kSkyCoefficientCount] = {
    "zY_A", "zY_B", "zY_C", "zY_D",                                                                  //
    "zx32", "zx31", "zx30", "zx22", "zx21", "zx20", "zx12", "zx11", "zx10", "zx02", "zx01", "zx00",  //
    "zy32", "zy31", "zy30", "zy22", "zy21", "zy20", "zy12", "zy11", "zy10", "zy02", "zy01", "zy00",  //
    "pYA1", "pYA0", "pYB1", "pYB0", "pYC1", "pYC0", "pYD1", "pYD0", "pYE1", "pYE0",                  //
    "pxA1", "pxA0", "pxB1", "pxB0", "pxC1", "pxC0", "pxD1", "pxD0", "pxE1", "pxE0",                  //
    "pyA1", "pyA0", "pyB1", "pyB0", "pyC1", "pyC0", "pyD1", "pyD0", "pyE1", "pyE0"};

constexpr int kFieldText = 64;  // 63 characters and the end

}  // namespace

CDomeSkyTweakDlg* CDomeSkyTweakDlg::open = nullptr;

CDomeSkyTweakDlg::CDomeSkyTweakDlg() : CZylWindow("skytweak.win") {
    open = this;
    skyBlend().tweakWindowOpen = true;
    exchangeFields(true);
}

// The edits not saved go: the models are read again and the blending goes on from where it
// stood.
CDomeSkyTweakDlg::~CDomeSkyTweakDlg() {
    // A window built while another was open has taken the pointer over, so a window clears it only
    // when it is the one named.
    if (open == this) open = nullptr;
    skyBlend().tweakWindowOpen = false;
    loadSkyModels(kSkiesFile);
}

void CDomeSkyTweakDlg::exchangeFields(bool modelToFields) {
    SSkyModel& model = currentSkyModel();
    // One value: shown with four decimals, or the field's text taken; either way parsed back.
    auto exchange = [&](const char* tag, float& value) {
        const std::uint32_t id = makeTag(tag);
        if (findById(id) == nullptr) return;
        char text[kFieldText];
        std::snprintf(text, sizeof text, "%+.4f", static_cast<double>(value));
        if (modelToFields)
            setChildText(id, text);
        else
            getChildText(id, text, sizeof text);
        // Text that does not start with a number, such as "abc", matches nothing and leaves the
        // value alone. When showing, 0.123456 becomes "+0.1235" and is then stored as 0.1235.
        std::sscanf(text, "%f", &value);
    };
    for (int i = 0; i < kSkyCoefficientCount; ++i) exchange(kCoefficientTags[i], model.coefficient[i]);
    if (gDomeSky) {
        // The turbidity is reached through a getter and a setter, so a local copy goes through the
        // exchange.
        float turbidity = gDomeSky->turbidity();
        exchange("turb", turbidity);
        gDomeSky->setTurbidity(turbidity);
    }
    const std::uint32_t nameId = makeTag("name");
    if (findById(nameId) == nullptr) return;
    if (modelToFields) {
        setChildText(nameId, model.name);
    } else {
        char text[kFieldText] = {};
        getChildText(nameId, text, sizeof text);
        std::snprintf(model.name, sizeof model.name, "%s", text);
    }
}

void CDomeSkyTweakDlg::applyToSky() {
    if (!gDomeSky) return;
    gDomeSky->computeZenith();
    gDomeSky->invalidateColours();
}

int CDomeSkyTweakDlg::eventNotice(CComponent* source, std::uint32_t event, std::intptr_t data) {
    CZylWindow::eventNotice(source, event, data);
    if (event != kNoticeTextEdited && event != kNoticeAction) return 1;
    // This comes before the buttons are told apart, so load and save work with the name and
    // numbers now in the fields.
    exchangeFields(false);
    applyToSky();
    if (event != kNoticeAction || source == nullptr) return 1;
    SSkyModel& model = currentSkyModel();
    const std::uint32_t button = source->id;
    if (button == makeTag("load")) {
        // Each key from the named section alone, as the models are read at start.
        if (!loadNamedSkyModel(model.name, model, kSkiesFile))
            new (std::nothrow) CAlert(translateText("No sky model with that name found"), 0, false);
    } else if (button == makeTag("rest")) {
        model.setDefaults();
        std::snprintf(model.name, sizeof model.name, "%s", translateText("default"));
    } else if (button == makeTag("save")) {
        // A model without a name could not be found again: nothing is written.
        if (model.name[0] == '\0') return 1;
        CIniFile ini(kSkiesFile, model.name);
        model.save(ini);
        return 1;
    } else {
        return 1;
    }
    // The first call shows the changed model, the second takes name and numbers back so that model
    // and fields agree. A failed load comes here too.
    exchangeFields(true);
    exchangeFields(false);
    applyToSky();
    return 1;
}

void toggleSkyTweakWindow() {
    // The destructor sets the pointer to null, so the next call opens a new window.
    if (CDomeSkyTweakDlg::open)
        delete CDomeSkyTweakDlg::open;
    else
        new (std::nothrow) CDomeSkyTweakDlg;
}
