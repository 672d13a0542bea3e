/*
 * Lists the user vehicle's radios as rows of a name and a frequency field, and sets a radio when
 * text is entered in its field. The constructor builds the rows and then refreshes them, since a
 * row starts with the radio's active frequency and the refresh puts in the COM or NAV one where it
 * differs. Label and field both carry the row's index as their id, counted from 0, while the list
 * counts from 1. Entered text and a 'tune' notification both end in applyRow.
 */
#include "ui/windows/autotune.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/radio/radio.h"
#include "core/radio/radiomanager.h"
#include "core/sim/situation.h"
#include "core/sim/vehicle.h"
#include "support/tag.h"
#include "support/translate.h"
#include "ui/toolkit/labels.h"
#include "ui/toolkit/textfields.h"
#include "ui/toolkit/windowsearch.h"

namespace {

constexpr int kLeft = 10, kTop = 10;
constexpr int kLabelWidth = 75, kFieldGap = 77, kFieldWidth = 50, kRowHeight = 15;
constexpr int kRowStep = 25, kColumnStep = 137, kRowsPerColumn = 5;
constexpr int kFieldLength = 7;

// The GPS receiver's radio, the autopilot's and the audio panel have nothing to type.
bool isTunable(const CRadio& radio) {
    constexpr std::uint32_t untunable = radiokind::kAutopilot | radiokind::kGPS | radiokind::kAudioPanel;
    const std::uint32_t kind = radio.kind();
    // One bit outside the mask is enough, so a GPS that is also a COM radio stays in, as does kind
    // 0.
    return kind == 0 || (kind & ~untunable) != 0;
}

// "%.3f" of the value as a float, cut to the field's length.
void showFrequency(CZylTextField* field, const CFreq& frequency) {
    if (!field) return;
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", static_cast<double>(static_cast<float>(frequency.toMHz())));
    // 118.3 prints as 118.300, just seven characters; 1183.5 prints as 1183.500 and loses its last
    // 0.
    text[kFieldLength] = 0;
    field->setText(text);
}

CFreq sideFrequency(const CRadio& radio, int side) {
    if (side == CUIAutoTune::kComSide) return radio.frequencyOfKind(radiokind::kCom);
    if (side == CUIAutoTune::kNavSide) return radio.frequencyOfKind(radiokind::kNav);
    return radio.activeCopy();
}

// A slashed part gets a backslash before it unless the name is still empty; a unit part gets the
// radio's unit number after it.
struct SNamePart {
    std::uint32_t bit;
    const char* text;
    bool slashed;
    bool unit;
};

constexpr SNamePart kNameParts[] = {
    {radiokind::kNav, "NAV", false, true},          {radiokind::kCom, "COM", true, true},
    {radiokind::kDME, "DME", true, true},           {radiokind::kTransponder, "Transponder ", false, true},
    {radiokind::kAutopilot, "Autopilot ", false, true}, {radiokind::kGPS, "GPS", false, false},
    {radiokind::kADF, "ADF", false, true},          {radiokind::kAudioPanel, "Audio", false, false},
};

}  // namespace

// The side hides the other half of a radio that is both, so untranslated unit 1 reads COM1 in one
// row and NAV1 in the other. Parts follow the table's order, and kind 0 gives an empty name.
StringSB formatRadioName(const CRadio& radio, int side) {
    std::uint32_t kind = radio.kind();
    if (side == CUIAutoTune::kComSide) kind &= ~radiokind::kNav;
    if (side == CUIAutoTune::kNavSide) kind &= ~radiokind::kCom;
    std::string name;
    for (const SNamePart& part : kNameParts) {
        if (!(kind & part.bit)) continue;
        if (part.slashed && !name.empty()) name += "\\";
        name += translateText(part.text);
        if (part.unit) name += std::to_string(radio.getUnitNumber());
    }
    return StringSB(name.c_str());
}

CUIAutoTune::CUIAutoTune() : CZylWindow("autotune.win") {
    buildRows();
    refreshRows();
}

// The rows go with their list; their controls with the window.
CUIAutoTune::~CUIAutoTune() = default;

void CUIAutoTune::buildRows() {
    auto* vehicle = situation ? dynamic_cast<CVehicle*>(situation->getUserVehicle()) : nullptr;
    auto* manager = vehicle ? dynamic_cast<CRadioManager*>(vehicle->radioManager()) : nullptr;
    if (manager) {
        for (std::uint32_t i = 1; i <= manager->radios().count(); ++i) {
            CRadio* radio = manager->radios().at(i);
            if (!radio || !isTunable(*radio)) continue;
            const std::uint32_t kind = radio->kind();
            // A radio that is both COM and NAV gets two rows sharing one radio pointer; one that
            // is neither gets a single row with side 0.
            auto addRow = [&](int side) { rows.append(new SRadioData{radio, nullptr, side, radio->activeCopy()}); };
            if (kind & radiokind::kCom) addRow(kComSide);
            if (kind & radiokind::kNav) addRow(kNavSide);
            if (!(kind & (radiokind::kCom | radiokind::kNav))) addRow(0);
        }
    }
    int x = kLeft, y = kTop, lowest = 0, inColumn = 0;
    for (std::uint32_t i = 1; i <= rows.count(); ++i) {
        SRadioData* row = rows.at(i);
        const auto index = static_cast<std::uint32_t>(i - 1);
        auto* label = new CZylLabel(this);
        label->setName("Label");
        label->setId(index);
        label->setFont(getFont());
        label->setPosition(x, y);
        label->setSize(kLabelWidth, kRowHeight);
        label->setText(formatRadioName(*row->radio, row->side).text());
        auto* field = new CZylTextField(x + kFieldGap, y, kFieldWidth, kRowHeight, this, nullptr);
        field->setId(index);
        field->setFont(getFont());
        field->setMaxLength(kFieldLength);
        showFrequency(field, row->frequency);
        row->textField = field;
        if (y > lowest) lowest = y;
        y += kRowStep;
        // Rows sit at y 10, 35, 60, 85 and 110; the sixth starts again at 10, with x moved from 10
        // to 147.
        if (++inColumn == kRowsPerColumn) {
            inColumn = 0;
            x += kColumnStep;
            y = kTop;
        }
    }
    // lowest is kept apart because y goes back to the top with each new column. Three rows give a
    // width of 10 + 137 = 147 and a height of 60 + 25 = 85.
    setClientSize(x + kColumnStep, (rows.count() ? lowest : 0) + kRowStep);
}

void CUIAutoTune::refreshRows() {
    for (std::uint32_t i = 1; i <= rows.count(); ++i) {
        SRadioData* row = rows.at(i);
        const CFreq now = sideFrequency(*row->radio, row->side);
        if (now != row->frequency) showFrequency(row->textField, now);
    }
}

// index counts from 0, hence the + 1 for the list. Text that atof can't read counts as 0.
void CUIAutoTune::applyRow(std::uint32_t index) {
    SRadioData* row = rows.at(index + 1);
    if (!row || !row->textField) return;
    char text[32] = {};
    row->textField->getText(text, sizeof text);
    const CFreq frequency(std::atof(text));
    if (row->side == kComSide)
        row->radio->setComFrequency(frequency, 0);
    else if (row->side == kNavSide)
        row->radio->setNavFrequency(frequency, 0);
    else
        row->radio->setActiveFrequency(frequency);
}

int CUIAutoTune::eventNotice(CComponent* source, std::uint32_t event, std::intptr_t data) {
    // The base class sees the notice first and its result is dropped: this method returns 1 on
    // every path.
    CZylWindow::eventNotice(source, event, data);
    if (event != kNoticeTextEntered || !source || source == this || !isOrContains(source)) return 1;
    for (std::uint32_t i = 1; i <= rows.count(); ++i)
        if (rows.at(i)->textField == source) applyRow(source->id);
    return 1;
}

void CUIAutoTune::notify(std::uint32_t event, std::uint32_t, void* datum) {
    if (event != makeTag("tune")) return;
    // Both rows of a COM and NAV radio match, so both fields are applied.
    for (std::uint32_t i = 1; i <= rows.count(); ++i)
        if (rows.at(i)->radio == datum) applyRow(i - 1);
}

// Raising runs no constructor, so a window that is already open keeps its rows.
CUIAutoTune* openAutoTuneWindow() {
    return raiseOrOpenDesktopWindow<CUIAutoTune>(makeTag("tune"));
}
