/*
 * Measures the traffic around own aircraft, sorts it by the time left to the comfort zone and
 * derives alert classes from that order. Control runs from poll to scan, which empties the list,
 * computes and inserts an entry per vehicle and classifies last, because class 3 depends on the
 * final first place. Settings arrive through description tags or set messages, and get messages
 * read the list as the last scan left it. Nothing is scanned until airVehicle is set, by connect
 * or by clone.
 */
#include "core/subsystems/tcas.h"

#include <cmath>

#include "core/base/stream.h"
#include "core/math/position.h"
#include "core/object/eventmsg.h"
#include "core/object/registry.h"
#include "core/sim/objectcache.h"
#include "core/sim/simobject.h"
#include "core/sim/situation.h"
#include "support/gtfo.h"
#include "support/tag.h"

const SClassInfo CTCASPanel::classRecord("CTCASPanel", makeTag("tcas"), &newObjectAs<CSubsystem, CTCASPanel>,
                                         &CDependent::classRecord, 0);

namespace {

constexpr float kAlertHeight = 1200.0f;                                         // feet
// 36456 feet, compared with the horizontal distance; the height limit applies above and below
// alike.
constexpr float kAlertDistance = static_cast<float>(6.0 * CTCASPanel::kFeetPerNauticalMile);  // feet

}  // namespace

void CIntruderInfo::compute(float comfortZone) {
    if (!ownAircraft) GTFO("TCAS: Aircraft is undefined");
    const SVector r = subtractPosition(intruder->position(), ownAircraft->position());
    range = static_cast<float>(r.length());
    // At zero range there is no direction to divide out; the zero vector also makes the closure 0.
    direction = range > 0.0f ? r * (1.0 / r.length()) : SVector{};
    intruderVelocity = intruder->velocityWorld();
    // The rate at which the range shrinks: both aircraft's motion along the line between them,
    // the intruder's counted against own.
    closure = static_cast<float>(direction.dot(ownAircraft->velocityWorld() - intruderVelocity));
    // Tested before the closure, which is 0 here and would otherwise file traffic at the same spot
    // as not closing, last in the list instead of first.
    if (range <= 0.0f) {
        tau = 0.0f;
    } else if (closure <= 0.0f) {
        tau = kNotClosing;
    } else {
        // Seconds until the intruder reaches the edge of the zone, 0 once it is inside. At 18228
        // feet, with a zone of 6076 and a closure of 200, this is 12152 / 200 = 60.76.
        const float toZone = std::fmax((range - comfortZone) / closure, 0.0f);
        // Takes effect for a negative zone, where the time to the zone would exceed the time to
        // own aircraft.
        tau = std::fmin(toZone, range / closure);
    }
}

CTCASPanel::CTCASPanel() : CDependent(makeTag("tcas")), intruders(new CIntruderInfoList) {}

CTCASPanel::~CTCASPanel() {
    clearIntruders();
    delete intruders;
}

// Deletes the entries too, from the last one down since the list counts from 1. Entry pointers
// taken earlier are invalid afterwards; the list object stays.
void CTCASPanel::clearIntruders() {
    if (!intruders) return;
    while (intruders->count() > 0) delete intruders->removeAt(intruders->count());
}

int CTCASPanel::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("tauC"):
            stream.readInt(tauCriterion);
            return kHandled;
        case makeTag("dMod"):
            stream.readInt(displayMode);
            return kHandled;
        case makeTag("vRng"):
            stream.readInt(viewRange);
            return kHandled;
        case makeTag("zone"): {
            // Written as a real, so read as one: a zone of 1.5 nm survives a save.
            double miles = 0.0;
            stream.readDouble(miles);
            setComfortZoneMiles(miles);
            return kHandled;
        }
        default:
            return CDependent::handleTag(tagText, stream);
    }
}

void CTCASPanel::writeBody(CStream& stream) {
    CDependent::writeBody(stream);
    stream.writeTag("tauC", "-- Tau Critera (seconds) --");
    stream.writeInt(tauCriterion);
    stream.writeTag("vRng", "-- View Range (nmi) --");
    stream.writeInt(viewRange);
    stream.writeTag("zone", "-- Confort Zone (nmi) --");
    // Goes out in miles though held in whole feet: 9114 feet is written as 1.5.
    stream.writeFloat(comfortZoneMiles());
    stream.writeTag("dMod", "-- Display Mode --");
    stream.writeInt(displayMode);
}

void CTCASPanel::connect() {
    CDependent::connect();
    // Copied at this moment, so setOwner must come first, and a later change of owner needs
    // another connect.
    airVehicle = owner_;
}

// Assignment of the whole panel is deleted, so its own fields are copied one by one and a new
// field has to be added here. The entries are cloned because each panel deletes its own; the
// aircraft they point to stay shared.
CTCASPanel* CTCASPanel::clone() const {
    auto* copy = new CTCASPanel;
    static_cast<CDependent&>(*copy) = *this;
    copy->airVehicle = airVehicle;
    copy->tauCriterion = tauCriterion;
    copy->comfortZone = comfortZone;
    copy->viewRange = viewRange;
    copy->displayMode = displayMode;
    CIntruderInfoIter it(intruders);
    while (CIntruderInfo* info = it.getItem(true)) copy->intruders->append(info->clone());
    return copy;
}

void CTCASPanel::poll(float& elapsed) {
    CDependent::poll(elapsed);
    scan();
}

void CTCASPanel::scan() {
    // Returns before the list is cleared, so an inactive panel, or one whose aircraft is alone,
    // keeps its last entries and classes.
    if (!airVehicle || !isActive() || !situation || !situation->airVehicles ||
        situation->airVehicles->count() < 2)
        return;
    clearIntruders();
    const CWorldObjectList& vehicles = *situation->airVehicles;
    for (std::uint32_t i = 1; i <= vehicles.count(); ++i) {
        CWorldObject* object = vehicles.at(i);
        if (!object) GTFO("TCAS: Invalid NULL Intruder");
        if (object == airVehicle) continue;
        auto* other = dynamic_cast<CSimulatedObject*>(object);
        if (!other) continue;
        auto* info = new CIntruderInfo(airVehicle, other);
        info->compute(static_cast<float>(comfortZone));
        insertByTau(info);
    }
    assignAlertClasses();
}

// Takes ownership of the entry. The strict comparison puts equal taus in order of arrival, so
// traffic that is not closing gathers at the end in the order of the vehicle list.
void CTCASPanel::insertByTau(CIntruderInfo* info) {
    if (!intruders) GTFO("TCAS: Intruder List is supposed to be allocated in constructor");
    for (std::uint32_t i = 1; i <= intruders->count(); ++i)
        if (intruders->at(i)->tau > info->tau) {
            intruders->insertAt(i, info);
            return;
        }
    intruders->append(info);
}

// Relies on the list being sorted: of the entries within the criterion, the first gets 3 and the
// others 2. With a criterion of 70, taus of 40.5 and 60.76 become 3 and 2. The rest get 1 when
// near in both height and distance, else 0.
void CTCASPanel::assignAlertClasses() {
    for (std::uint32_t i = 1; i <= intruders->count(); ++i) {
        CIntruderInfo* info = intruders->at(i);
        const double x = info->range * info->direction.x, y = info->range * info->direction.y,
                     z = info->range * info->direction.z;
        if (info->tau <= static_cast<float>(tauCriterion))
            info->alertClass = i == 1 ? 3 : 2;
        else if (std::fabs(y) <= kAlertHeight && std::sqrt(x * x + z * z) <= kAlertDistance)
            info->alertClass = 1;
        else
            info->alertClass = 0;
    }
}

int CTCASPanel::receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) {
    // The UNIT word is not matched: for the intruder tags it picks the intruder.
    if ((id != kMessageGetData && id != kMessageSetData) || message.group != unitId_ ||
        !message.matchAddressPart(kAddressHardware, hardware_))
        return CDependent::receiveMessage(id, group, message);
    const auto dataTag = static_cast<std::uint32_t>(message.addressPart(kAddressDataTag));
    std::int32_t value = 0;
    if (id == kMessageSetData) {
        switch (dataTag) {
            case makeTag("vRng"):
                message.getIntConverted(value);
                viewRange = value;
                message.replyInt(this, viewRange);
                return 1;
            case makeTag("tauC"):
                message.getIntConverted(value);
                tauCriterion = value;
                message.replyInt(this, tauCriterion);
                return 1;
            case makeTag("dMod"):
                message.getIntConverted(value);
                // Another value leaves the mode as it was, and the reply carries the mode in
                // force: 3 sent while it is 1 answers 1.
                if (value >= 0 && value <= 2) displayMode = value;
                message.replyInt(this, displayMode);
                return 1;
            case makeTag("zone"): {
                double miles = 0.0;
                message.getDoubleValue(miles);
                setComfortZoneMiles(miles);
                message.replyFloat(this, comfortZoneMiles());
                return 1;
            }
            default:
                return CDependent::receiveMessage(id, group, message);
        }
    }
    const std::int32_t unit = message.addressPart(kAddressUnit);
    // Units count from 1 in tau order, so the same unit can mean another aircraft after the next
    // scan. The test for 1 or more precedes the cast, which would turn a negative unit into a huge
    // index.
    const CIntruderInfo* picked = intruders && unit >= 1 && static_cast<std::uint32_t>(unit) <= intruders->count()
                                      ? intruders->at(static_cast<std::uint32_t>(unit))
                                      : nullptr;
    switch (dataTag) {
        case makeTag("iCnt"):
            message.replyInt(this, intruders ? static_cast<std::int32_t>(intruders->count()) : 0);
            return 1;
        case makeTag("dMod"):
            message.replyInt(this, displayMode);
            return 1;
        case makeTag("vRng"):
            message.replyInt(this, viewRange);
            return 1;
        case makeTag("tauC"):
            message.replyInt(this, tauCriterion);
            return 1;
        case makeTag("zone"):
            message.replyFloat(this, comfortZoneMiles());
            return 1;
        case makeTag("list"):
            // Hands out the panel's own list, not a copy: the panel still owns it, and the next
            // scan replaces its entries.
            message.setVoidPointer(this, intruders);
            return 1;
        case makeTag("alrt"):
            // A unit that picks nobody also answers 0, as does traffic without alert; iCnt tells
            // which units exist.
            message.replyInt(this, picked ? picked->alertClass : 0);
            return 1;
        case makeTag("iTau"):
            message.replyFloat(this, picked ? picked->tau : 0.0f);
            return 1;
        case makeTag("iRng"):
            message.replyFloat(this, picked ? picked->range : 0.0f);
            return 1;
        default:
            return CDependent::receiveMessage(id, group, message);
    }
}
