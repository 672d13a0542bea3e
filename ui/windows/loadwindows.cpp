/*
 * Shows and edits the load of the user's vehicle in three windows: centre of gravity, station
 * weights and fuel. None of them keeps a pointer to the vehicle; each method asks for it again,
 * and the weight and fuel windows compare its serial number in idle to notice a change. Slider
 * notices write to the load manager or the fuel interface, after which the figures are read back
 * and shown. A timer in idle repeats this display for changes made elsewhere, and a fuel change
 * also updates the totals of an open weight window.
 */
#include "ui/windows/loadwindows.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <initializer_list>

#include "core/flight/variableload.h"
#include "core/sim/vehicle.h"
#include "core/systems/fuelapi.h"
#include "support/stringsb.h"
#include "support/tag.h"
#include "support/translate.h"
#include "ui/toolkit/labels.h"
#include "ui/toolkit/menubar.h"
#include "ui/toolkit/notices.h"
#include "ui/toolkit/scrollbars.h"
#include "ui/toolkit/tablelist.h"
#include "ui/toolkit/zylcontrols.h"
#include "ui/windows/fpchecklist.h"
#include "ui/windows/planmanager.h"
#include "wincore/clock.h"

namespace {

constexpr float kLoadRefreshSeconds = 30.0f;

// The translated pattern with each number in turn, written whole (rounded, no decimals).
StringSB wholeNumberText(const char* pattern, std::initializer_list<double> numbers) {
    StringSB text(translateText(pattern));
    // Set before the numbers go in, since it governs how each is written. The numbers fill the
    // placeholders in order, so 812.6 in "<<1>> lbs" becomes "813 lbs".
    text.setPrecision(0);
    for (double n : numbers) text.fillFloat(static_cast<float>(n));
    return text;
}

StringSB poundsText(double pounds) { return wholeNumberText("<<1>> lbs", {pounds}); }

// "Empty" or the load in pounds, as a station shows it.
StringSB stationLoadText(bool empty, std::int32_t pounds) {
    if (empty) return StringSB(translateText("Empty"));
    StringSB text(translateText("<<1>> lbs"));
    text.fillInt(pounds);
    return text;
}

// Null when the window has no such control or it is not a slider; callers test for it.
CSlider* loadSliderIn(CContainer& window, const char* id) {
    return dynamic_cast<CSlider*>(window.findById(makeTag(id)));
}

// Moves the slider to the value without a notice; it redraws when that changes it.
void showOnLoadSlider(CSlider& slider, float v) {
    if (v == slider.value) return;
    slider.value = v;
    slider.redraw();
}

// Null without a vehicle, or when its load manager is of another type. Callers then treat it as
// having no stations.
CVariableLoadManager* loadStationsOf(CVehicle* vehicle) {
    return vehicle ? dynamic_cast<CVariableLoadManager*>(vehicle->variableLoadManager()) : nullptr;
}

// Whether the user vehicle is still the one a window was made for (none counts as one).
bool isSameUserVehicle(CVehicle* now, std::uint8_t hadVehicle, std::uint32_t serial) {
    if (!hadVehicle) return true;
    // Compares serial numbers and not addresses, because a new vehicle may lie where a freed one
    // was.
    return now && now->serial() == serial;
}

}  // namespace

CVehicle* loadWindowVehicle() { return CUIPlanManager::getUserVehicle(); }

void openCGIndicatorFromMenu() { runMainMenuCommand(makeTag("cgin")); }

// ---- centre of gravity ----

CUICGIndicator::CUICGIndicator() : CZylWindow("cg.win") {
    armed = 1;
    lastFired = 0;
    period = kLoadRefreshSeconds;
    // Shows the first figures at once; later ones come from idle.
    refresh();
}

void CUICGIndicator::refresh() {
    CVehicle* vehicle = loadWindowVehicle();
    if (!vehicle) return;
    const SVector fraction = vehicle->cgFraction();
    // The slider is held within its own ends, while the label is not. With a slider ending at 1, a
    // value of 1.2 leaves the slider at 1 and the label reading "120%".
    auto show = [this](const char* sliderId, const char* labelId, double value) {
        if (CSlider* slider = loadSliderIn(*this, sliderId))
            showOnLoadSlider(*slider, std::clamp(static_cast<float>(value), slider->minimum, slider->maximum));
        // The label tells the real place, beyond the slider's ends too.
        setChildText(makeTag(labelId), wholeNumberText("<<1>>%", {value * 100.0}).text());
    };
    show("fraf", "falb", fraction.z);
    show("lfrt", "lrlb", fraction.x);
}

void CUICGIndicator::idle() {
    CZylWindow::idle();
    const std::uint32_t now = readTicks();
    if (!isDue(now)) return;
    fire(now);
    refresh();
}

// ---- weight and balance ----

CUIWeight::CUIWeight() : CZylWindow("weight.win") {
    armed = 1;
    lastFired = 0;
    period = kLoadRefreshSeconds;
    if (CVehicle* vehicle = loadWindowVehicle()) {
        hadVehicle = 1;
        vehicleSerial = vehicle->serial();
    }
    // The columns must exist before fillStations writes into cells 0 and 1 of each row.
    if (auto* list = dynamic_cast<CTableList*>(findById(makeTag("stan")))) {
        list->addColumn(-1, nullptr);
        list->addColumn(75, nullptr);
    }
    fillStations();
    // Possible only now that the rows are there.
    if (auto* list = dynamic_cast<CTableList*>(findById(makeTag("stan")))) list->selectRow(0, false, false);
}

int CUIWeight::eventNotice(CComponent* source, std::uint32_t event, std::intptr_t data) {
    CZylWindow::eventNotice(source, event, data);
    // Only notices from controls inside this window count. The base class has already had its turn
    // with every notice.
    if (!source || source == this || !isOrContains(source)) return 1;
    if (event == kNoticeAction && source->id == makeTag("shcg"))
        openCGIndicatorFromMenu();
    else if (event == kNoticeValue && source->id == makeTag("wegt"))
        weightChanged();
    else if (event == kNoticeSelect && source->id == makeTag("stan"))
        stationSelected();
    return 1;
}

void CUIWeight::idle() {
    CZylWindow::idle();
    CVehicle* vehicle = loadWindowVehicle();
    // Checked on every idle step, ahead of the timer, so the rows do not show the former vehicle's
    // stations until the next refresh is due.
    if (!isSameUserVehicle(vehicle, hadVehicle, vehicleSerial)) {
        hadVehicle = vehicle ? 1 : 0;
        vehicleSerial = vehicle ? vehicle->serial() : 0;
        fillStations();
    }
    const std::uint32_t now = readTicks();
    if (!isDue(now)) return;
    fire(now);
    refreshTotals();
}

// Adds the rows in the order of loads(). stationSelected and weightChanged use the row number as
// an index into it, so the table must not be sorted or filtered by itself.
void CUIWeight::fillStations() {
    auto* list = dynamic_cast<CTableList*>(findById(makeTag("stan")));
    if (!list) return;
    // Clearing comes before the check for stations, so a vehicle without any leaves an empty
    // table.
    list->removeAllRows();
    CVariableLoadManager* stations = loadStationsOf(loadWindowVehicle());
    if (!stations) return;
    for (const auto& load : stations->loads()) {
        const int row = list->addRow(-1);
        list->setCellText(row, 0, translateText(load->name.text()));
        list->setCellText(row, 1, stationLoadText(load->empty != 0, load->load).text());
    }
}

void CUIWeight::stationSelected() {
    // Everything is blanked and the slider disabled first, so each early return below leaves no
    // details of an earlier station behind.
    setChildText(makeTag("name"), "");
    setChildText(makeTag("disp"), "");
    enableChild(makeTag("wegt"), false);
    auto* list = dynamic_cast<CTableList*>(findById(makeTag("stan")));
    if (!list || list->selectionCount() == 0) return;
    const int row = list->selectedRow(0);
    CVariableLoadManager* stations = loadStationsOf(loadWindowVehicle());
    // The row comes from the table but the stations from the current vehicle, which may have fewer
    // than when the table was filled.
    if (!stations || row < 0 || static_cast<std::size_t>(row) >= stations->loads().size()) return;
    const CVariableLoad& load = *stations->loads()[static_cast<std::size_t>(row)];
    if (CSlider* slider = loadSliderIn(*this, "wegt")) {
        slider->setEnabled(true);
        slider->minimum = static_cast<float>(load.lowLimit());
        slider->maximum = static_cast<float>(load.highLimit());
        // An empty station stands at 0 whatever its load field holds.
        slider->value = load.empty ? 0.0f : static_cast<float>(load.load);
        slider->redraw();
    }
    setChildText(makeTag("name"), translateText(load.name.text()));
    setChildText(makeTag("disp"), stationLoadText(load.empty != 0, load.load).text());
}

void CUIWeight::weightChanged() {
    auto* list = dynamic_cast<CTableList*>(findById(makeTag("stan")));
    if (!list || list->selectionCount() == 0) return;
    const int row = list->selectedRow(0);
    CVariableLoadManager* stations = loadStationsOf(loadWindowVehicle());
    if (!stations || row < 0) return;
    if (static_cast<std::size_t>(row) < stations->loads().size()) {
        CSlider* slider = loadSliderIn(*this, "wegt");
        if (!slider) return;
        CVariableLoad& load = *stations->loads()[static_cast<std::size_t>(row)];
        // The fraction is dropped: 170.9 becomes 170, and 0.6 becomes 0.
        const auto pounds = static_cast<std::int32_t>(slider->value);
        load.setLoad(pounds);
        // A station counts as empty only below one pound and only if it allows that; otherwise 0
        // is shown as "0 lbs".
        load.empty = pounds < 1 && load.mayBeEmpty ? 1 : 0;
        // Runs after both the load and the empty flag are set, as both describe the station's new
        // state.
        stations->computeMassProperties();
        const StringSB shown = stationLoadText(load.empty != 0, pounds);
        setChildText(makeTag("disp"), shown.text());
        list->setCellText(row, 1, shown.text());
    }
    refreshTotals();
}

// Also called by the fuel window after a fuel change. Loads of 340, fuel of 240 and an empty
// weight of 1600 give a total of 2180 pounds. The maximum is only displayed beside it, not
// compared.
void CUIWeight::refreshTotals() {
    CVehicle* vehicle = loadWindowVehicle();
    CVariableLoadManager* stations = loadStationsOf(vehicle);
    if (!stations) return;
    float loads = 0.0f;
    // Stations marked empty are left out, since their load field may still hold a number.
    for (const auto& load : stations->loads())
        if (!load->empty) loads += static_cast<float>(load->load);
    const double dry = vehicle->emptyWeight();
    const double most = vehicle->maximumWeight();
    const CFuelAPI fuel = makeFuelAPI(*vehicle);
    double fuelPounds = 0.0;
    // Tanks are numbered from 1, so the count itself is a valid tank number.
    for (int n = 1; n <= fuel.getTankCount(); ++n) fuelPounds += fuel.getQuantityPounds(n);
    const double total = static_cast<double>(loads) + fuelPounds + dry;
    setChildText(makeTag("dryw"), poundsText(dry).text());
    setChildText(makeTag("fulw"), poundsText(fuelPounds).text());
    setChildText(makeTag("othw"), poundsText(loads).text());
    setChildText(makeTag("totw"), poundsText(total).text());
    setChildText(makeTag("maxw"), poundsText(most).text());
}

// ---- fuel loading ----

bool CUIFuel::detailsShown = false;

namespace {

// These give three tanks a row, at x 10, 130 and 250: after the third, x is 370, past the row end
// of 350.
constexpr int kTankLeft = 10, kTankStep = 120, kTankRowStep = 70, kTankRowEnd = 350;

// The selector position of a tank mask: its lowest set bit.
int lowestTankBit(std::uint32_t mask) { return mask ? std::countr_zero(mask) : 0; }

}  // namespace

CUIFuel::CUIFuel() : CZylWindow("fuel.win") {
    armed = 1;
    lastFired = 0;
    period = kLoadRefreshSeconds;
    CVehicle* vehicle = loadWindowVehicle();
    if (vehicle) {
        hadVehicle = 1;
        vehicleSerial = vehicle->serial();
    }
    totalSlider = loadSliderIn(*this, "stot");
    totalLabel = dynamic_cast<CLabel*>(findById(makeTag("totl")));
    // The size is taken before any tank control is added; it is the collapsed size and the point
    // below which the tanks are laid out.
    templateWidth = clientArea.width;
    templateHeight = clientArea.height;
    buildTankControls(vehicle);
    showSelectedTank();
    refresh();
    // Equal sizes mean that no tank was added, so there are no details to unfold. Any tank makes
    // the expanded height at least 70 larger.
    if (expandedWidth == templateWidth && expandedHeight == templateHeight)
        enableChild(makeTag("detl"), false);
    else if (detailsShown)
        setClientSize(expandedWidth, expandedHeight);
}

CUIFuel::~CUIFuel() = default;

// Builds a name label, a slider and a value label for each tank, below the template's client area,
// so they come into view only when the window is enlarged. The values and ranges are left to
// refresh, which must follow.
void CUIFuel::buildTankControls(CVehicle* vehicle) {
    expandedWidth = templateWidth;
    expandedHeight = templateHeight;
    if (!vehicle) return;
    const CFuelAPI fuel = makeFuelAPI(*vehicle);
    CBitFont* labelFont = totalLabel ? totalLabel->getFont() : getFont();
    int x = kTankLeft, y = templateHeight, widest = 0;
    for (int i = 1; i <= fuel.getTankCount(); ++i) {
        // The three controls of a tank share this id, so a search by id cannot tell them apart.
        // The sliders and value labels are reached through their lists instead.
        const auto id = static_cast<std::uint32_t>(i);
        auto* name = new CZylLabel(this);
        name->setName("Label");
        name->setId(id);
        name->setFont(labelFont);
        name->setPosition(x, y);
        name->setSize(110, 15);
        name->setText(translateText(fuel.getTankName(i).text()));
        auto* slider = new CZylSlider(this);
        slider->setName("Slider");
        slider->setId(id);
        slider->setPosition(x, y + 15);
        slider->setSize(100, 35);
        slider->largeInterval = 10.0f;
        slider->smallInterval = 5.0f;
        slider->showLargeTicks = 1;
        slider->showSmallTicks = 1;
        // Pushed in tank order, so tank n is item n - 1 here and in tankLabels. refresh and
        // eventNotice depend on it.
        tankSliders.items.push_back(slider);
        auto* value = new CZylLabel(this);
        value->setName("Label");
        value->setId(id);
        value->setFont(labelFont);
        value->setPosition(x, y + 50);
        value->setSize(100, 15);
        tankLabels.items.push_back(value);
        // Down to the value labels' foot and a margin, so the last row shows them.
        expandedHeight = std::max(expandedHeight, y + kTankRowStep);
        x += kTankStep;
        widest = std::max(widest, x);
        if (x > kTankRowEnd && i < fuel.getTankCount()) {
            x = kTankLeft;
            y += kTankRowStep;
        }
    }
    // Three tanks give a widest x of 370 and a width of at least 380; a fourth adds a second row
    // but no width.
    if (fuel.getTankCount() > 0) expandedWidth = std::max(templateWidth, widest + 10);
}

void CUIFuel::showSelectedTank() {
    CVehicle* vehicle = loadWindowVehicle();
    if (!vehicle) return;
    busy = 1;
    // The selector shows one position, so a mask of 6 (bits 1 and 2) shows as 1. An empty mask
    // shows as 0, the same as bit 0.
    setChildValue(makeTag("stuf"), lowestTankBit(makeFuelAPI(*vehicle).getSelectedTanks()));
    busy = 0;
}

void CUIFuel::refresh() {
    CVehicle* vehicle = loadWindowVehicle();
    if (!vehicle) return;
    const CFuelAPI fuel = makeFuelAPI(*vehicle);
    // While this is set, eventNotice drops what the controls report, so showing a value cannot be
    // taken for the user moving a slider. The return for a missing vehicle comes earlier, so no
    // path leaves it set.
    busy = 1;
    double gallons = 0.0, pounds = 0.0, capacity = 0.0;
    for (int i = 1; i <= fuel.getTankCount(); ++i) {
        // Capacity, weight and gallons of one tank. With 120 of 240 pounds the label reads "120
        // lbs  (50 %)"; a capacity of 0 gives 0 % instead of a division by zero.
        const double c = fuel.getCapacityPounds(i), w = fuel.getQuantityPounds(i), g = fuel.getQuantityGallons(i);
        gallons += g;
        pounds += w;
        capacity += c;
        // The vehicle may have more tanks than controls were built for. Such tanks still count in
        // the totals above.
        const auto index = static_cast<std::size_t>(i - 1);
        // The gallons fill placeholder 1, which the text leaves out.
        if (index < tankLabels.items.size())
            tankLabels.items[index]->setLabel(
                wholeNumberText("<<2>> lbs  (<<3>> %)", {g, w, c > 0.0 ? w / c * 100.0 : 0.0}).text());
        if (index < tankSliders.items.size()) {
            CSlider& slider = *tankSliders.items[index];
            slider.minimum = 0.0f;
            slider.maximum = static_cast<float>(c);
            // The ticks follow the capacity: 240 pounds give a large one every 48 and a small one
            // every 24.
            slider.largeInterval = static_cast<float>(c * 0.2);
            slider.smallInterval = static_cast<float>(c * 0.1);
            showOnLoadSlider(slider, static_cast<float>(w));
        }
    }
    if (totalLabel)
        totalLabel->setLabel(wholeNumberText("Total Fuel: <<1>> gal  (<<2>> lbs)", {gallons, pounds}).text());
    if (totalSlider) {
        totalSlider->minimum = 0.0f;
        totalSlider->maximum = static_cast<float>(capacity);
        totalSlider->largeInterval = static_cast<float>(capacity * 0.2);
        totalSlider->smallInterval = static_cast<float>(capacity * 0.1);
        showOnLoadSlider(*totalSlider, static_cast<float>(pounds));
    }
    busy = 0;
}

int CUIFuel::eventNotice(CComponent* source, std::uint32_t event, std::intptr_t data) {
    CZylWindow::eventNotice(source, event, data);
    // The busy check follows the base class, which therefore still receives notices during a
    // refresh.
    if (busy || !source || source == this) return 1;
    CVehicle* vehicle = loadWindowVehicle();
    // The selector's choice comes from its menu, which lies on the desktop.
    auto* selector = dynamic_cast<CPBGPopupMenu*>(findById(makeTag("stuf")));
    // Must come before the isOrContains test below, which would turn the menu away as lying
    // outside the window.
    if (event == kNoticeSelect && selector && source == selector->getMenu()) {
        // Limits the shift to the 32 bits of the mask; shifting by more, or by a negative number,
        // is undefined.
        if (!vehicle || data < 0 || data >= 32) return 1;
        // Position 2 gives the mask 4: the choice replaces the whole selection with a single bit.
        makeFuelAPI(*vehicle).selectTanks(1u << data);
        // Reads the selection back, so the selector shows what the fuel interface now reports.
        showSelectedTank();
        return 1;
    }
    if (!isOrContains(source)) return 1;
    if (event == kNoticeAction && source->id == makeTag("detl")) {
        // The flag is shared by all fuel windows, so the next one opens as this one was left.
        detailsShown = !detailsShown;
        if (detailsShown)
            setClientSize(expandedWidth, expandedHeight);
        else
            setClientSize(templateWidth, templateHeight);
    } else if (event == kNoticeAction && source->id == makeTag("shcg")) {
        openCGIndicatorFromMenu();
    } else if (event == kNoticeValue) {
        auto* slider = dynamic_cast<CSlider*>(source);
        if (!slider || !vehicle) return 1;
        CFuelAPI fuel = makeFuelAPI(*vehicle);
        // The total slider passes one amount for the vehicle as a whole, while a tank slider sets
        // its own tank only.
        if (slider == totalSlider) {
            fuel.loadPounds(slider->value);
        } else {
            const auto found = std::find(tankSliders.items.begin(), tankSliders.items.end(), slider);
            if (found == tankSliders.items.end()) return 1;
            // The position in the list is 0-based and the tank number 1-based: the third slider
            // sets tank 3.
            fuel.setQuantityPounds(static_cast<int>(found - tankSliders.items.begin()) + 1, slider->value);
        }
        // Every slider and label is read again, since moving the total changes tanks and moving a
        // tank changes the total.
        refresh();
        if (auto* weight = dynamic_cast<CUIWeight*>(desktop ? desktop->findById(makeTag("phat")) : nullptr))
            weight->refreshTotals();
    }
    return 1;
}

void CUIFuel::idle() {
    CZylWindow::idle();
    if (!isSameUserVehicle(loadWindowVehicle(), hadVehicle, vehicleSerial)) {
        // The window is made again for the vehicle that took the old one's place, under the
        // id it was opened with, so its menu item finds the new one.
        CUIFuel* again = new CUIFuel;
        // Copied while this object still exists. After the delete no member may be touched, so the
        // function returns at once and skips the timer.
        again->id = id;
        delete this;
        return;
    }
    const std::uint32_t now = readTicks();
    if (!isDue(now)) return;
    fire(now);
    refresh();
}
