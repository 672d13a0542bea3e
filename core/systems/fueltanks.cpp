/*
 * Models fuel as tanks that belong to engine groups, which belong to one manager. Streams give
 * quantities in gallons while memory holds pounds. A description creates groups and tanks; a saved
 * situation finds them again by their number, counted from 1. prepare then resolves transfer and
 * crossfeed numbers to pointers and picks the feeding tanks. In each update the manager first
 * moves flow between crossfed groups and then lets every group burn. Valve and pump setters merely
 * raise flags, and the feeding count and pressure are worked out again when canFeed next needs
 * them.
 */
#include "core/systems/fueltanks.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "core/base/includefile.h"
#include "core/base/stream.h"
#include "core/math/simutil.h"
#include "core/object/alerthook.h"
#include "core/sim/vehicle.h"
#include "core/systems/fuelnetwork.h"
#include "support/translate.h"

namespace {

// The tanks use this fixed weight on reading and its inverse on writing: a capacity of 50 gallons
// is held as 300 pounds and written as 50 again.
constexpr double kPoundsPerGallon = 6.0;
constexpr double kGallonsPerPoundExact = 0.16666666666666666;
// A `file` that names itself, directly or through others, stops here.
constexpr int kMaxFuelFileDepth = 8;

// Up to `count` integers from one line, separated by commas or blanks.
void readIntLine(CStream& stream, std::int32_t* out, int count) {
    // The whole line is taken from the stream first, so surplus text on it cannot be mistaken for
    // the next tag.
    StringSB line;
    stream.readString(line);
    const char* p = line.text();
    for (int i = 0; i < count; ++i) {
        while (*p == ' ' || *p == ',' || *p == '\t') ++p;
        char* end = nullptr;
        const long v = std::strtol(p, &end, 10);
        // No digits were found, so the remaining values keep what they had: "10,20" read for three
        // integers leaves the third unchanged.
        if (end == p) return;
        // A long can be wider than 32 bits, so the value is cut to the int range before it is
        // narrowed.
        out[i] = v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : static_cast<std::int32_t>(v);
        p = end;
    }
}

void writeIntLine(CStream& stream, const std::int32_t* values, int count) {
    StringSB line;
    for (int i = 0; i < count; ++i) {
        if (i) line.appendChar(',');
        line.appendInt(values[i]);
    }
    stream.writeString(line);
}

// The saved state of object `number` of a list; a number out of range is reported and its
// object skipped.
template <class T>
T* savedEntry(CStream& stream, const std::vector<T*>& list, const char* what) {
    // The number stands in front of the object and counts from 1, as the writers put it there. It
    // must be read even when it matches nothing, because skipObject has to start at the object
    // itself.
    std::int32_t number = 0;
    stream.readInt(number);
    if (number >= 1 && static_cast<std::size_t>(number) <= list.size()) return list[static_cast<std::size_t>(number - 1)];
    showAlert(translateText(what));
    stream.skipObject();
    return nullptr;
}

}  // namespace

// ---- pumps ----

int CFuelPump::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("pres"):
            stream.readInt(pressure_);
            return kHandled;
        // The tag carries no value; its presence means on.
        case makeTag("st8t"):
            on_ = 1;
            return kHandled;
        default:
            return CStreamableObject::handleTag(tagText, stream);
    }
}

// A saved situation gets the switch state and a description gets the rated pressure, so neither
// repeats what the other holds.
void CFuelPump::writeBody(CStream& stream) {
    if (stream.callerIs("levl") && on_) stream.writeTag("st8t", "-- Pump On --");
    if (stream.callerIs("sveh") && pressure_ != 0) {
        stream.writeTag("pres", "-- Pump Pressure (psi) --");
        stream.writeInt(pressure_);
    }
}

// ---- tanks ----

int CFuel::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("fcap"):
            stream.readDouble(capacity);
            // From here on the capacity is in pounds, as all sums and the burn expect.
            capacity *= kPoundsPerGallon;
            return kHandled;
        case makeTag("fqty"):
            stream.readDouble(quantity);
            quantity *= kPoundsPerGallon;
            return kHandled;
        case makeTag("bPos"):
            stream.readVector(location);
            return kHandled;
        case makeTag("grop"):
            stream.readInt(group);
            return kHandled;
        case makeTag("prir"):
            stream.readInt(priority);
            return kHandled;
        case makeTag("ordr"):
            stream.readInt(fillOrder);
            return kHandled;
        case makeTag("xfer"):
            stream.readInt(transferFrom);
            return kHandled;
        case makeTag("leak"):
            stream.readDouble(leakRate);
            return kHandled;
        case makeTag("name"):
            stream.readString(name);
            return kHandled;
        case makeTag("ufil"):
            stream.readString(uiFile);
            return kHandled;
        case makeTag("utnk"):
            readIntLine(stream, uiTank, 2);
            return kHandled;
        case makeTag("usdr"):
            readIntLine(stream, uiSlider, 3);
            return kHandled;
        case makeTag("pmp1"):
            // The pump is an object of its own in the stream and reads its own tags up to its end.
            pumps[0].readFrom(stream, 1);
            return kHandled;
        case makeTag("pmp2"):
            pumps[1].readFrom(stream, 1);
            return kHandled;
        case makeTag("valv"):
            valveOn = 1;
            return kHandled;
        case makeTag("xvlv"):
            transferValveOpen = 1;
            return kHandled;
        default:
            return CStreamableObject::handleTag(tagText, stream);
    }
}

// A saved situation holds what changes in use: quantity, valves, leak and pumps. A description
// holds the fixed layout. For other callers nothing is written.
void CFuel::writeBody(CStream& stream) {
    if (stream.callerIs("levl")) {
        if (quantity > 0.0) {
            stream.writeTag("fqty", "---- Fuel Quantity ----");
            stream.writeDouble(quantity * kGallonsPerPoundExact);
        }
        if (valveOn) stream.writeTag("valv", "---- Fuel Valve On ----");
        if (leakRate > 0.0) {
            stream.writeTag("leak", "---- Fuel Leak Rate ----");
            stream.writeDouble(leakRate);
        }
        stream.writeTag("pmp1", "---- Fuel Pump #1 Info ----");
        pumps[0].writeTo(stream, nullptr, nullptr);
        stream.writeTag("pmp2", "---- Fuel Pump #2 Info ----");
        pumps[1].writeTo(stream, nullptr, nullptr);
        if (transferValveOpen) stream.writeTag("xvlv", "-- Transfer Valve Open --");
        return;
    }
    if (!stream.callerIs("sveh")) return;
    stream.writeTag("bPos", "---- Location WRT CG ----");
    stream.writeVector(location);
    if (capacity > 0.0) {
        stream.writeTag("fcap", "---- Fuel Capacity ----");
        stream.writeDouble(capacity * kGallonsPerPoundExact);
    }
    // The three numbers share one rule, that 0 is left out, so a table and one loop write them.
    const struct {
        const char* tag;
        const char* comment;
        std::int32_t value;
    } numbers[] = {{"grop", "---- Group Number ----", group},
                   {"prir", "---- Priority Number ----", priority},
                   {"ordr", "---- Fill Order Number ----", fillOrder}};
    for (const auto& n : numbers) {
        if (n.value == 0) continue;
        stream.writeTag(n.tag, n.comment);
        stream.writeInt(n.value);
    }
    if (uiFile.length() != 0) {
        stream.writeTag("ufil", "---- UI Image Filename ----");
        stream.writeString(uiFile);
    }
    // The location is written when both numbers are set; a 0 in either one counts as not set.
    if (uiTank[0] != 0 && uiTank[1] != 0) {
        stream.writeTag("utnk", "---- UI Image Location ----");
        writeIntLine(stream, uiTank, 2);
    }
    if (uiSlider[0] != 0 && uiSlider[1] != 0 && uiSlider[2] != 0) {
        stream.writeTag("usdr", "---- UI Slider Location ----");
        writeIntLine(stream, uiSlider, 3);
    }
    // Tests the resolved pointer, not the number, so a transfer number that matches no tank is
    // left out. resolveTransferSources must have run before writing.
    if (transferSource) {
        stream.writeTag("xfer", "-- Transfer From Tank Number --");
        stream.writeInt(transferFrom);
    }
}

CFuel* CFuel::clone() const {
    auto* copy = new CFuel;
    copy->capacity = capacity;
    copy->quantity = quantity;
    copy->valveOn = valveOn;
    copy->pumps[0] = pumps[0];
    copy->pumps[1] = pumps[1];
    copy->pressure = pressure;
    copy->leakRate = leakRate;
    copy->location = location;
    copy->group = group;
    copy->priority = priority;
    copy->feeding = feeding;
    copy->fillOrder = fillOrder;
    copy->transferValveOpen = transferValveOpen;
    copy->name = name;
    return copy;
}

// ---- engine fuel groups ----

CEngineFuel::~CEngineFuel() {
    for (CFuel* tank : tanks_) delete tank;
}

// Tanks are created or matched according to the caller, while valves, flow and pumps are read the
// same way for all callers. Tags for valves carry no value: their presence opens them.
int CEngineFuel::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("cell"):
            if (stream.callerIs("sveh")) {
                auto* tank = new CFuel;
                // The group owns the tank from here on, and its place in the list becomes its
                // number for saved situations and transfers.
                addTank(tank);
                tank->readFrom(stream, 1);
            } else if (stream.callerIs("levl")) {
                if (CFuel* tank = savedEntry(stream, tanks_, "Unable to match fuel tanks")) tank->readFrom(stream, 1);
            } else {
                stream.skipObject();
            }
            return kHandled;
        case makeTag("ctof"):
            cutoffValve_ = 1;
            return kHandled;
        case makeTag("xfdv"):
            crossfeedValve_ = 1;
            return kHandled;
        case makeTag("flow"):
            stream.readDouble(fuelFlow_);
            return kHandled;
        case makeTag("pmpE"):
            pumps_[kEnginePump].readFrom(stream, 1);
            return kHandled;
        case makeTag("pmp1"):
            pumps_[kPump1].readFrom(stream, 1);
            return kHandled;
        case makeTag("pmp2"):
            pumps_[kPump2].readFrom(stream, 1);
            return kHandled;
        case makeTag("xfed"):
            stream.readInt(crossfeedNumber_);
            return kHandled;
        default:
            return CStreamableObject::handleTag(tagText, stream);
    }
}

void CEngineFuel::writeBody(CStream& stream) {
    if (cutoffValve_) stream.writeTag("ctof", "-- Fuel Cutoff valve On --");
    if (fuelFlow_ != 0.0) {
        stream.writeTag("flow", "-- Fuelflow --");
        stream.writeDouble(fuelFlow_);
    }
    stream.writeTag("pmp1", "-- #1 Fuel Pump Info --");
    pumps_[kPump1].writeTo(stream, nullptr, nullptr);
    stream.writeTag("pmp2", "-- #2 Fuel Pump Info --");
    pumps_[kPump2].writeTo(stream, nullptr, nullptr);
    stream.writeTag("pmpE", "-- Engine Driven Fuel Pump Info --");
    pumps_[kEnginePump].writeTo(stream, nullptr, nullptr);
    const bool saved = stream.callerIs("levl");
    for (std::size_t i = 0; i < tanks_.size(); ++i) {
        stream.writeTag("cell", "-- Fuel Tank Entry --");
        // The number goes before the tank object, where savedEntry expects it.
        if (saved) stream.writeInt(static_cast<std::int32_t>(i + 1));
        tanks_[i]->writeTo(stream, nullptr, nullptr);
    }
    if (crossfeedNumber_ > 0) {
        stream.writeTag("xfed", "-- Crossfeed System Number --");
        stream.writeInt(crossfeedNumber_);
    }
    if (crossfeedValve_) stream.writeTag("xfdv", "-- Crossfeed Valve Open --");
}

CEngineFuel* CEngineFuel::clone() const {
    auto* copy = new CEngineFuel;
    for (const CFuel* tank : tanks_) copy->addTank(tank->clone());
    for (int i = 0; i < 3; ++i) copy->pumps_[i] = pumps_[i];
    copy->vehicle_ = vehicle_;
    copy->cutoffValve_ = cutoffValve_;
    copy->fuelFlow_ = fuelFlow_;
    copy->crossfeedValve_ = crossfeedValve_;
    copy->crossfeedNumber_ = crossfeedNumber_;
    copy->resolveTransferSources();
    return copy;
}

void CEngineFuel::addTank(CFuel* tank) { tanks_.push_back(tank); }

// Turns each tank's transfer number into a pointer into this group's list; 0 or a number past the
// end gives null. It has to wait until all tanks are added, since a tank may name one that comes
// later.
void CEngineFuel::resolveTransferSources() {
    for (CFuel* tank : tanks_) {
        const std::int32_t n = tank->transferFrom;
        tank->transferSource =
            n >= 1 && static_cast<std::size_t>(n) <= tanks_.size() ? tanks_[static_cast<std::size_t>(n - 1)] : nullptr;
    }
}

void CEngineFuel::prepare() {
    resolveTransferSources();
    reselectTanks();
}

// Starts the choice over: tanks of priority 0 feed and the others wait. refreshTanks then moves on
// from empty ones, and the averages come last because they count the tanks flagged as feeding.
void CEngineFuel::reselectTanks() {
    for (CFuel* tank : tanks_) tank->feeding = tank->priority == 0 ? 1 : 0;
    refreshTanks();
    updatePressure();
    updateAverages();
}

// Looks for a tank of the same group exactly one priority higher and lets it feed if it has fuel;
// if it is empty, the search goes on from there. With priorities 0, 1 and 2 and tank 1 empty, tank
// 2 takes over. With 0 and 2 alone the gap ends the chain and the answer is 0.
int CEngineFuel::switchTank(CFuel* tank) {
    // Each step goes one priority higher, so the chain ends.
    if (tank->priority == INT_MAX) return 0;
    CFuel* next = nullptr;
    for (CFuel* t : tanks_) {
        if (t->group == tank->group && t->priority == tank->priority + 1) {
            next = t;
            break;
        }
    }
    if (!next) return 0;
    if (next->quantity > 0.0) {
        tank->feeding = 0;
        next->feeding = 1;
        return 1;
    }
    return switchTank(next);
}

// Moves on from empty feeding tanks first and counts afterwards, so that replacements are
// included. The count covers tanks that feed, have fuel and have an open valve, and burn divides
// the flow by it.
void CEngineFuel::refreshTanks() {
    feedingCount_ = 0;
    for (CFuel* tank : tanks_)
        if (tank->feeding && !(tank->quantity > 0.0)) switchTank(tank);
    for (const CFuel* tank : tanks_)
        if (tank->feeding && tank->quantity > 0.0 && tank->valveOn) ++feedingCount_;
    tanksChanged_ = 0;
}

// A tank's pressure is the highest among its running pumps, provided its valve is open and it has
// fuel. The group takes the highest of its tanks and its own pumps: running tank pumps of 20 and
// 28 with an engine pump of 24 give 28.
void CEngineFuel::updatePressure() {
    pressure_ = 0;
    for (CFuel* tank : tanks_) {
        tank->pressure = 0;
        if (tank->valveOn && tank->quantity > 0.0)
            for (const CFuelPump& pump : tank->pumps)
                if (pump.isOn() && pump.pressure() > tank->pressure) tank->pressure = pump.pressure();
        if (tank->pressure > pressure_) pressure_ = tank->pressure;
    }
    // The group's own pumps count without a look at the tanks.
    for (const CFuelPump& pump : pumps_)
        if (pump.isOn() && pump.pressure() > pressure_) pressure_ = pump.pressure();
    pumpsChanged_ = 0;
}

// Works the pressure out again if a pump was switched since the last time, so it can change the
// group although it reads like a getter.
std::int32_t CEngineFuel::getPressure() {
    if (pumpsChanged_) updatePressure();
    return pressure_;
}

// Averages over the feeding tanks, where each tank weighs the same whatever its size: 30 of 60
// pounds and 90 of 120 give the fraction 0.625 and the quantity 60.
void CEngineFuel::updateAverages() {
    averageFraction_ = 0.0;
    averageQuantity_ = 0.0;
    int count = 0;
    for (const CFuel* tank : tanks_) {
        if (!tank->feeding) continue;
        // A tank without capacity adds nothing to the fraction rather than a division by 0.
        if (tank->capacity != 0.0) averageFraction_ += tank->quantity / tank->capacity;
        averageQuantity_ += tank->quantity;
        ++count;
    }
    // For one tank the sum already is the average, and for none this avoids a division by 0.
    if (count > 1) {
        averageFraction_ /= count;
        averageQuantity_ /= count;
    }
}

// Brings the tank and pump state up to date before asking. If the group cannot feed itself, an
// open crossfeed valve lets its partner answer; the partner is taken as it stands, without a
// refresh from here.
int CEngineFuel::canFeed() {
    if (tanksChanged_) refreshTanks();
    if (pumpsChanged_) updatePressure();
    if (feedsAsItStands()) return 1;
    return crossfeedValve_ && partner_ && partner_->feedsAsItStands() ? 1 : 0;
}

void CEngineFuel::decrementFeedingCount() {
    if (feedingCount_ > 0) --feedingCount_;
}

void CEngineFuel::burn(double dt) {
    averageFraction_ = 0.0;
    averageQuantity_ = 0.0;
    // When nothing can feed, the averages stay 0 and no tank loses fuel, not even through a leak.
    if (!canFeed()) return;
    // Fed through the crossfeed alone no tank of its own burns: no share to compute.
    const double share = feedingCount_ > 0 ? fuelFlow_ / feedingCount_ : 0.0;
    // The count is built up again during the pass, so the share had to be computed before this
    // reset.
    feedingCount_ = 0;
    int added = 0;
    auto add = [&](const CFuel* tank) {
        averageFraction_ += tank->capacity != 0.0 ? tank->quantity / tank->capacity : 0.0;
        averageQuantity_ += tank->quantity;
        ++added;
    };
    const bool finite = finiteFuel != 0;
    for (CFuel* tank : tanks_) {
        if (!finite) {
            ++feedingCount_;
            if (tank->feeding) add(tank);
            continue;
        }
        if (!tank->feeding || !tank->valveOn || !(tank->quantity > 0.0)) continue;
        // Both rates are in pounds per second, as the quantity is held in pounds.
        tank->quantity -= (share + tank->leakRate) * dt;
        if (tank->quantity >= 0.0) {
            ++feedingCount_;
            add(tank);
            continue;
        }
        // What the tank could not deliver is dropped and not charged to its successor: with 0.001
        // pounds left and 0.003 due, 0.002 are not taken anywhere.
        tank->quantity = 0.0;
        if (switchTank(tank)) ++feedingCount_;
        // The tank has just run dry, so its pumps no longer count towards the pressure.
        updatePressure();
        updateAverages();
    }
    if (added > 1) {
        averageFraction_ /= added;
        averageQuantity_ /= added;
    }
}

// Index 0 to 2 picks one of the group's own pumps, other values are ignored. The pressure is not
// updated here but by the next getPressure or canFeed.
void CEngineFuel::setPumpOn(int index, int on) {
    if (index < 0 || index > 2) return;
    pumps_[index].setOn(on);
    pumpsChanged_ = 1;
}

int CEngineFuel::isPumpOn(int index) const { return index >= 0 && index <= 2 ? pumps_[index].isOn() : 0; }

void CEngineFuel::setCutoffValve(int on) {
    cutoffValve_ = on;
    tanksChanged_ = 1;
}

// While the crossfeed override holds, the engine's demand is ignored so that it does not overwrite
// the flow set by setCrossfeedFlow.
void CEngineFuel::setFuelFlow(double poundsPerSecond) {
    if (!crossfeedOverride_) fuelFlow_ = poundsPerSecond;
}

// The override needs pressure in the group, an engine pump that is off and a positive flow. Any
// other call ends it and leaves the flow as it was until the next setFuelFlow. The pressure is the
// last one worked out, not a fresh one.
void CEngineFuel::setCrossfeedFlow(double poundsPerSecond) {
    if (pressure_ > 0 && !pumps_[kEnginePump].isOn() && poundsPerSecond > 0.0) {
        fuelFlow_ = poundsPerSecond;
        crossfeedOverride_ = 1;
    } else {
        crossfeedOverride_ = 0;
    }
}

// Counts all tanks in pounds, whether they feed or not.
double CEngineFuel::getCapacity() const {
    double sum = 0.0;
    for (const CFuel* tank : tanks_) sum += tank->capacity;
    return sum;
}

double CEngineFuel::getQuantity() const {
    double sum = 0.0;
    for (const CFuel* tank : tanks_) sum += tank->quantity;
    return sum;
}

// Tank numbers count from 1 and others are ignored. The flag makes the next canFeed count the
// feeding tanks again, because a closed valve takes a tank out of the count.
void CEngineFuel::setTankValve(int tankNumber, int on) {
    if (tankNumber < 1 || static_cast<std::size_t>(tankNumber) > tanks_.size()) return;
    tanks_[static_cast<std::size_t>(tankNumber - 1)]->valveOn = on;
    tanksChanged_ = 1;
}

void CEngineFuel::setTankPump(int tankNumber, int pumpIndex, int on) {
    if (tankNumber < 1 || static_cast<std::size_t>(tankNumber) > tanks_.size() || pumpIndex < 0 || pumpIndex > 2)
        return;
    tanks_[static_cast<std::size_t>(tankNumber - 1)]->pumps[pumpIndex].setOn(on);
    pumpsChanged_ = 1;
}

double CEngineFuel::getFuelMass() const { return getQuantity() * CSimulatedObject::kSlugsPerPound; }

// Adds to the caller's totals without clearing them, so they must start at 0. A tank of 2 slugs at
// y = 10 with x and z at 0 adds 20 to the first moment in y and 200 to the second moments about x
// and z.
void CEngineFuel::addMassProperties(double& mass, SVector& firstMoments, SVector& secondMoments) const {
    for (const CFuel* tank : tanks_) {
        const double m = tank->quantity * CSimulatedObject::kSlugsPerPound;
        const SVector& p = tank->location;
        mass += m;
        firstMoments = SVector(firstMoments.x + m * p.x, firstMoments.y + m * p.y, firstMoments.z + m * p.z);
        secondMoments =
            SVector(secondMoments.x + m * (p.y * p.y + p.z * p.z), secondMoments.y + m * (p.z * p.z + p.x * p.x),
                    secondMoments.z + m * (p.x * p.x + p.y * p.y));
    }
}

// ---- the manager ----

CFuelManager::~CFuelManager() {
    for (CEngineFuel* g : groups_) delete g;
}

void CFuelManager::setVehicle(CVehicle* vehicle) { setOwner(vehicle); }

void CFuelManager::setOwner(CSimulatedObject* vehicle) {
    vehicle_ = vehicle;
    for (CEngineFuel* g : groups_) g->setVehicle(vehicle);
}

// Numbers count from 1. Null for anything else is relied on by resolveCrossfeed, where 0 ends up
// as no partner.
CEngineFuel* CFuelManager::group(int number) const {
    return number >= 1 && static_cast<std::size_t>(number) <= groups_.size()
               ? groups_[static_cast<std::size_t>(number - 1)]
               : nullptr;
}

void CFuelManager::addGroup(CEngineFuel* g) { groups_.push_back(g); }

int CFuelManager::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("engn"):
            if (stream.callerIs("sveh")) {
                auto* g = new CEngineFuel;
                // Set before reading; setOwner updates the groups if the vehicle changes later.
                g->setVehicle(vehicle_);
                addGroup(g);
                g->readFrom(stream, 1);
            } else if (stream.callerIs("levl")) {
                if (CEngineFuel* g = savedEntry(stream, groups_, "Unable to match engine fuel groups"))
                    g->readFrom(stream, 1);
            } else {
                stream.skipObject();
            }
            return kHandled;
        case makeTag("file"):
            stream.readString(fileName_);
            readFile(fileName_);
            return kHandled;
        case makeTag("grad"): {
            StringSB name;
            stream.readString(name);
            grade_ = parseFuelGrade(name.text());
            return kHandled;
        }
        default:
            return CStreamableObject::handleTag(tagText, stream);
    }
}

// Reads another file into this same manager, so its groups are added behind those already there.
// It is opened as sveh, which creates groups whatever the outer stream's caller is. A refused
// name, a file that does not open or too deep a nesting leaves the manager unchanged.
void CFuelManager::readFile(const StringSB& name) {
    if (fileDepth_ >= kMaxFuelFileDepth || !isProgramDataName(name.text())) return;
    CPodFileStream file("world", name.text(), "rb", "sveh", CStream::kTextMode);
    if (!file.isOpen()) return;
    ++fileDepth_;
    // A `file` tag inside comes back to readFile and overwrites fileName_, which name may refer
    // to, so name must not be used after this call.
    readFrom(file, 1);
    // Taken back after the read, so the limit applies to nesting and not to the number of files.
    --fileDepth_;
}

void CFuelManager::writeBody(CStream& stream) {
    const bool saved = stream.callerIs("levl");
    for (std::size_t i = 0; i < groups_.size(); ++i) {
        stream.writeTag("engn", "-- Engine Fuel Group --");
        if (saved) stream.writeInt(static_cast<std::int32_t>(i + 1));
        groups_[i]->writeTo(stream, nullptr, nullptr);
    }
}

CVehiclePart* CFuelManager::clone() const {
    auto* copy = new CFuelManager;
    copy->fileName_ = fileName_;
    for (const CEngineFuel* g : groups_) copy->addGroup(g->clone());
    // Partners are pointers, so they are looked up again among the copy's own groups, after all of
    // them have been added.
    copy->resolveCrossfeed();
    copy->grade_ = grade_;
    copy->vehicle_ = vehicle_;
    return copy;
}

void CFuelManager::listFiles(StringList& files) {
    if (fileName_.length() == 0) return;
    auto* path = new StringSB("world\\");
    path->append(fileName_);
    files.append(path);
}

void CFuelManager::prepare() {
    for (CEngineFuel* g : groups_) g->prepare();
    resolveCrossfeed();
}

// Works from the numbers, so all groups must be in the list. The link goes one way: the partner
// learns nothing of the group that draws on it.
void CFuelManager::resolveCrossfeed() {
    for (CEngineFuel* g : groups_) g->setCrossfeedPartner(group(g->crossfeedNumber()));
}

// Settles the crossfeed for all groups before any of them burns, so that the moved flow is charged
// in the same step. A group's flow goes to its partner when the partner has more pressure, or when
// the group cannot feed itself and the partner can: flows of 0.05 and 0.04 become 0 and 0.09.
void CFuelManager::update(double dt) {
    for (CEngineFuel* g : groups_) {
        if (!g->crossfeedValve()) continue;
        CEngineFuel* partner = g->crossfeedPartner();
        if (!partner) continue;
        const bool partnerStronger = partner->getPressure() > g->getPressure();
        // One reason is enough: the cutoff valve is not on, no tank feeds, or there is no
        // pressure.
        const bool cannotFeedAlone = !g->getCutoffValve() || g->feedingCount() <= 0 || g->getPressure() <= 0;
        if (partnerStronger || (cannotFeedAlone && partner->feedsAsItStands())) {
            partner->setFlowDirect(partner->getFuelFlow() + g->getFuelFlow());
            g->setFlowDirect(0.0);
        }
    }
    for (CEngineFuel* g : groups_) g->burn(dt);
}

double CFuelManager::getFuelMass() const {
    double sum = 0.0;
    for (const CEngineFuel* g : groups_) sum += g->getFuelMass();
    return sum;
}

void CFuelManager::getMassProperties(double& mass, SVector& firstMoments, SVector& secondMoments) const {
    mass = 0.0;
    // Cleared here because the groups add to what they are given.
    firstMoments = SVector(0.0, 0.0, 0.0);
    secondMoments = SVector(0.0, 0.0, 0.0);
    for (const CEngineFuel* g : groups_) g->addMassProperties(mass, firstMoments, secondMoments);
}

bool CFuelManager::massReport(double& mass, SVector& moment, SVector& inertia) {
    getMassProperties(mass, moment, inertia);
    return true;
}

double CFuelManager::sumCapacityPounds() const {
    double sum = 0.0;
    for (const CEngineFuel* g : groups_) sum += g->getCapacity();
    return sum;
}

double CFuelManager::sumQuantityPounds() const {
    double sum = 0.0;
    for (const CEngineFuel* g : groups_) sum += g->getQuantity();
    return sum;
}

double CFuelManager::getCapacityGallons() const { return sumCapacityPounds() * kGallonsPerPoundExact; }
double CFuelManager::getQuantityGallons() const { return sumQuantityPounds() * kGallonsPerPoundExact; }

double CFuelManager::getTotalFuelFlow() const {
    double sum = 0.0;
    for (const CEngineFuel* g : groups_) sum += g->getFuelFlow();
    return sum;
}

void CFuelManager::setCrossfeedValve(int number, int open) {
    if (CEngineFuel* g = group(number)) g->setCrossfeedValve(open);
}

int CFuelManager::getCrossfeedValve(int number) const {
    const CEngineFuel* g = group(number);
    return g ? g->crossfeedValve() : 0;
}

// Changes quantities alone. The feeding flags and averages are out of date until reselectTanks
// runs, which loadPoundsByOrder sees to at its end.
void CFuelManager::emptyTanks() {
    for (CEngineFuel* g : groups_)
        for (CFuel* tank : g->getTankIterator()) tank->quantity = 0.0;
}

double CFuelManager::getOrderCapacity(std::int32_t order) const {
    double sum = 0.0;
    for (const CEngineFuel* g : groups_)
        for (const CFuel* tank : g->getTankIterator())
            if (tank->fillOrder == order) sum += tank->capacity;
    return sum;
}

void CFuelManager::fillOrder(std::int32_t order, double fraction) {
    for (CEngineFuel* g : groups_)
        for (CFuel* tank : g->getTankIterator())
            if (tank->fillOrder == order) tank->quantity = fraction * tank->capacity;
}

// Replaces the whole load and fills the lowest order first. With 120 pounds of capacity in order 1
// and 240 in order 2, a load of 180 fills order 1 and sets order 2 to 60 / 240, a quarter. The
// answer is 1 if the amount fitted and 0 if it was cut to the capacity.
int CFuelManager::loadPoundsByOrder(double pounds) {
    emptyTanks();
    const double capacity = sumCapacityPounds();
    double target = pounds < capacity ? pounds : capacity;
    // Tanks of order below 1 are never filled: the load ends after the highest order present.
    // Orders that no tank has would add nothing.
    std::vector<std::int32_t> orders;
    for (const CEngineFuel* g : groups_)
        for (const CFuel* tank : g->getTankIterator())
            if (tank->fillOrder >= 1) orders.push_back(tank->fillOrder);
    // Sorting brings equal orders together, as unique needs, and each order is then filled once.
    std::sort(orders.begin(), orders.end());
    orders.erase(std::unique(orders.begin(), orders.end()), orders.end());
    for (std::size_t i = 0; i < orders.size() && target > 0.0; ++i) {
        const double e = getOrderCapacity(orders[i]);
        // The target is above 0 in this loop, so an order without capacity is handled here and the
        // division below has a positive divisor.
        if (target > e)
            fillOrder(orders[i], 1.0);
        else
            fillOrder(orders[i], target / e);
        target -= e;
    }
    // Has to follow the filling: which tank feeds depends on which ones now have fuel.
    reselectAll();
    return pounds <= capacity ? 1 : 0;
}

int CFuelManager::loadPounds(double pounds) { return loadPoundsByOrder(pounds); }
int CFuelManager::loadGallons(double gallons) { return loadPounds(gallons * kPoundsPerGallon); }

void CFuelManager::fillInQuarters() {
    const double capacity = sumCapacityPounds();
    for (int quarter = 1; quarter <= 4; ++quarter) loadPounds(capacity * quarter * 0.25);
}

void CFuelManager::reselectAll() {
    for (CEngineFuel* g : groups_) g->reselectTanks();
}
