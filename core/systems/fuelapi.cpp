/*
 * Answers questions about a vehicle's fuel through a numbered list of proxies, each over one cell
 * or one tank. makeFuelAPI picks the container, setSystem or setManager fills the list from it,
 * and the tank getters then look their number up there. loadPounds, getGrade and setGrade skip the
 * list and go to the container itself. Cells count in gallons and tanks in pounds, so which
 * pointer a proxy holds decides the conversion. The proxies hold plain pointers, so the container
 * must outlive the facade and be set again when its tanks change.
 */
#include "core/systems/fuelapi.h"

#include <algorithm>

#include "core/sim/vehicle.h"
#include "core/systems/fuelnetwork.h"
#include "core/systems/fuelsystem.h"
#include "core/systems/fueltanks.h"

namespace {

// A tank model's gallon: a sixth of its pounds.
constexpr double kTankGallonsPerPound = 0.16666667;
constexpr std::int32_t kDefaultGrade = 8;  // AVGAS_100LL

// Returns 0 for a grade without a weight here, which setGrade takes as a sign to keep the present
// weight.
float poundsPerGallonOfGrade(std::int32_t grade) {
    switch (grade) {
        case 2:
        case 4:
        case 8:
        case 16:
        case 1024:
            return 6.0f;
        case 32:
        case 64:
        case 128:
            return 6.8f;
        case 256:
        case 512:
            return 6.5f;
        default:
            return 0.0f;
    }
}

}  // namespace

CFuelTankProxyList::CFuelTankProxyList(const CFuelTankProxyList& other) { *this = other; }

// The copy gets proxies of its own, but they point to the same cells and tanks as the other
// list's.
CFuelTankProxyList& CFuelTankProxyList::operator=(const CFuelTankProxyList& other) {
    if (this == &other) return *this;
    proxies_.clear();
    for (const auto& proxy : other.proxies_) add(*proxy);
    return *this;
}

const CFuelTankProxy* CFuelTankProxyList::at(int n) const {
    return n >= 1 && n <= count() ? proxies_[static_cast<std::size_t>(n - 1)].get() : nullptr;
}

CFuelAPI::CFuelAPI(const CFuelAPI& other) { *this = other; }

CFuelAPI& CFuelAPI::operator=(const CFuelAPI& other) {
    if (this == &other) return *this;
    manager_ = other.manager_;
    system_ = other.system_;
    list_ = other.list_ ? std::make_unique<CFuelTankProxyList>(*other.list_) : nullptr;
    return *this;
}

// Cells not for display get no number, so tank n need not be subsystem n: with the second of three
// cells hidden, tank 2 is subsystem 3.
void CFuelAPI::setSystem(CFuelSystem* system) {
    system_ = system;
    if (!system) return;
    list_.reset();
    for (int n = 1; n <= system->getSubsystemCount(); ++n) {
        auto* cell = dynamic_cast<CFuelCell*>(system->getSubsystem(n));
        if (!cell || cell->isNotForDisplay()) continue;
        if (!list_) list_ = std::make_unique<CFuelTankProxyList>();
        list_->add(CFuelTankProxy(cell));
    }
}

// Numbers run on from group to group, the order selectTanks and getSelectedTanks rely on.
void CFuelAPI::setManager(CFuelManager* manager) {
    manager_ = manager;
    if (!manager) return;
    list_.reset();
    for (const CEngineFuel* group : manager->getGroupIterator())
        for (CFuel* tank : group->getTankIterator()) {
            if (!list_) list_ = std::make_unique<CFuelTankProxyList>();
            list_->add(CFuelTankProxy(tank));
        }
}

StringSB CFuelAPI::getTankName(int n) const {
    const CFuelTankProxy* p = list_ ? list_->at(n) : nullptr;
    if (!p) return StringSB();
    return p->cell ? p->cell->name() : p->tank->name;
}

double CFuelAPI::getQuantityGallons(int n) const {
    const CFuelTankProxy* p = list_ ? list_->at(n) : nullptr;
    if (!p) return 0.0;
    // A cell already holds gallons; a tank's pounds are converted, so 6 pounds read as about 1
    // gallon.
    return p->cell ? p->cell->getQuantity() : p->tank->quantity * kTankGallonsPerPound;
}

double CFuelAPI::getQuantityPounds(int n) const {
    const CFuelTankProxy* p = list_ ? list_->at(n) : nullptr;
    if (!p) return 0.0;
    return p->cell ? p->cell->getQuantity() / p->cell->gallonsPerPound() : p->tank->quantity;
}

double CFuelAPI::getCapacityPounds(int n) const {
    const CFuelTankProxy* p = list_ ? list_->at(n) : nullptr;
    if (!p) return 0.0;
    return p->cell ? p->cell->getCapacity() / p->cell->gallonsPerPound() : p->tank->capacity;
}

void CFuelAPI::setQuantityPounds(int n, float pounds) {
    const CFuelTankProxy* p = list_ ? list_->at(n) : nullptr;
    if (!p) return;
    // The cell limits the amount in its own setQuantity. A tank is a plain field, so the limits
    // are applied here, with a negative capacity taken as 0.
    if (p->cell)
        p->cell->setQuantity(pounds * p->cell->gallonsPerPound());
    else
        p->tank->quantity = std::clamp(static_cast<double>(pounds), 0.0, std::max(p->tank->capacity, 0.0));
}

int CFuelAPI::loadPounds(float pounds) {
    if (system_) return system_->loadPounds(pounds);
    if (manager_) return manager_->loadPounds(pounds);
    return 0;
}

std::uint32_t CFuelAPI::getSelectedTanks() const {
    std::uint32_t mask = 0;
    // A 32-bit mask has no bit for tank 33, and shifting that far would be undefined.
    for (int n = 1; n <= getTankCount() && n <= 32; ++n)
        if (const CFuelTankProxy* p = list_->at(n); p->tank && p->tank->valveOn) mask |= 1u << (n - 1);
    return mask;
}

void CFuelAPI::selectTanks(std::uint32_t mask) {
    if (!manager_ || system_) return;
    // Counts tanks across the groups while t restarts in each. With groups of one and two tanks,
    // bit 2 reaches the second group's tank 2.
    int n = 0;
    for (CEngineFuel* group : manager_->getGroupIterator())
        for (std::size_t t = 1; t <= group->getTankIterator().size(); ++t, ++n)
            group->setTankValve(static_cast<int>(t), n < 32 && (mask >> n & 1u) ? 1 : 0);
}

std::int32_t CFuelAPI::getGrade() const {
    if (system_) return system_->grade();
    if (manager_) return manager_->grade();
    return kDefaultGrade;
}

void CFuelAPI::setGrade(std::int32_t grade) {
    if (!system_) return;
    // An unknown grade is still stored, but the weight stays as it was.
    if (const float weight = poundsPerGallonOfGrade(grade); weight > 0.0f) system_->setConversion(weight);
    system_->setGrade(grade);
}

CFuelAPI makeFuelAPI(const CVehicle& vehicle) {
    CFuelAPI api;
    if (auto* system = dynamic_cast<CFuelSystem*>(vehicle.fuelSystem()))
        api.setSystem(system);
    else if (auto* manager = dynamic_cast<CFuelManager*>(vehicle.fuelManager()))
        api.setManager(manager);
    return api;
}
