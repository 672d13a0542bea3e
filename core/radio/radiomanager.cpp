/*
 * Keeps an ordered list of references to a vehicle's radios, filled from stream entries that name
 * a radio by unit id and unit number. An entry is resolved at once against the vehicle's systems
 * or else parked in a pending list, which adoptPending() works through when a vehicle is set,
 * before a tune entry is applied, and in prepare(). Lookups, whole-set operations and the message
 * handler work on the resolved list, so a pending radio is invisible to them. A copy takes ids and
 * numbers, not pointers, and resolves them against its own vehicle.
 */
#include "core/radio/radiomanager.h"

#include <cstring>

#include "core/base/includefile.h"
#include "core/base/stream.h"
#include "core/object/eventmsg.h"
#include "core/radio/radio.h"
#include "core/radio/vehicleradios.h"
#include "core/sim/vehicle.h"
#include "support/tag.h"

namespace {

// The object that follows an entry nobody reads is passed over whole, so its tags are not
// taken for the manager's own.
void skipEntryObject(CStream& stream) {
    // The next line is only peeked at: the position goes back before the decision, so an entry
    // without an object loses nothing and skipObject() starts at the opening tag.
    const std::uint32_t at = stream.tell();
    char line[CStream::kLineBufferSize];
    if (!stream.nextLine(line, CStream::kMaxLine)) return;
    const char* l = line;
    while (*l == ' ' || *l == '\t') ++l;
    stream.seek(at);
    if (std::strncmp(l, "<bgno>", 6) == 0) stream.skipObject();
}

}  // namespace

CRadioManager::CRadioManager(CVehicle* vehicle) : vehicle_(vehicle) {}

CRadioManager::~CRadioManager() { radios_.removeAll(); }

void CRadioManager::classSignature(char (&out)[5]) const { std::memcpy(out, "rdmn", 5); }

void CRadioManager::setVehicle(CVehicle* vehicle) {
    // The pointer must be set before the pending entries are tried, because the search runs
    // through it. This is where a clone made without a vehicle gets its radios.
    vehicle_ = vehicle;
    adoptPending();
}

void CRadioManager::addRadio(CRadio* radio) {
    if (!radio) return;
    // The radio already answers through the vehicle's systems, which the vehicle links; a
    // second link back to the vehicle would send unanswered messages round in a circle.
    radio->setOwner(vehicle_);
    // Duplicates are not filtered: two entries that resolve to one radio list it twice, and the
    // whole-set operations then reach it twice.
    radios_.append(radio);
}

int CRadioManager::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("file"):
            // The name stays inside the program folder; a refused or missing file is skipped.
            readIncludedFile(*this, stream, fileName_, includeDepth_);
            return 1;
        case makeTag("rdio"): {
            const std::uint32_t unitId = stream.readCode();
            std::int32_t unitNumber = 0;
            stream.readInt(unitNumber);
            // A description may list its radios before the systems that hold them are read:
            // those are looked for again once they are.
            if (CRadio* radio = findRadioSubsystem(vehicle_, unitId, unitNumber))
                addRadio(radio);
            else
                pending_.push_back({unitId, unitNumber});
            // writeBody() follows each entry with the radio's own object. Only a tune entry
            // applies that object; here it is passed over.
            skipEntryObject(stream);
            return 1;
        }
        case makeTag("tune"): {
            // The search below looks only at the resolved list, so entries still waiting must be
            // resolved first or their tuning would be skipped.
            adoptPending();
            const std::uint32_t unitId = stream.readCode();
            std::int32_t unitNumber = 0;
            stream.readInt(unitNumber);
            if (CRadio* radio = findRadioByTag(unitId, unitNumber))
                radio->readFrom(stream, 1);
            else
                skipEntryObject(stream);
            return 1;
        }
        default:
            return CVehiclePart::handleTag(tagText, stream);
    }
}

void CRadioManager::writeBody(CStream& stream) {
    const bool situation = stream.callerIs("levl");
    // Any purpose other than a situation or a vehicle description writes no entries at all.
    if (!situation && !stream.callerIs("sveh")) return;
    CRadioIter walker(&radios_);
    while (CRadio* radio = walker.getItem(true)) {
        if (situation)
            stream.writeTag("tune", "---- radio tune entry ----");
        else
            stream.writeTag("rdio", "---- radio entry ----");
        char id[5];
        tagToString(radio->unitId(), id);
        stream.writeCode(id);
        stream.writeInt(radio->unitNumber());
        radio->writeTo(stream, nullptr, nullptr);
    }
}

CRadioManager* CRadioManager::cloneFor(CVehicle* vehicle) const {
    auto* copy = new CRadioManager(vehicle);
    copy->assign(*this);
    return copy;
}

void CRadioManager::assign(const CRadioManager& other) {
    if (&other == this) return;
    fileName_ = other.fileName_;
    radios_.removeAll();
    pending_.clear();
    // The other manager's pointers lead to its own vehicle's radios, so only ids and numbers are
    // taken, in list order, which keeps the order of the copy the same.
    CRadioIter walker(const_cast<CRadioList*>(&other.radios_));
    while (CRadio* radio = walker.getItem(true)) pending_.push_back({radio->unitId(), radio->unitNumber()});
    adoptPending();
}

void CRadioManager::adoptPending() {
    // Without a vehicle or its systems the entries stay waiting. Once systems exist, each entry is
    // tried one time and the list is emptied, so one that matches nothing, such as navi 9 on a
    // vehicle with two NAVs, is dropped silently.
    if (!vehicle_ || pending_.empty() || !vehicle_->systems()) return;
    for (const SPendingRadio& wanted : pending_)
        if (CRadio* radio = findRadioSubsystem(vehicle_, wanted.unitId, wanted.unitNumber)) addRadio(radio);
    pending_.clear();
}

CVehiclePart* CRadioManager::clone() const {
    // The vehicle's copy hands its vehicle afterwards; the radios are found then.
    auto* copy = new CRadioManager(nullptr);
    copy->assign(*this);
    return copy;
}

void CRadioManager::listFiles(StringList& files) {
    if (fileName_.length() == 0) return;
    auto* name = new StringSB("world\\");
    name->append(fileName_);
    files.append(name);
}

void CRadioManager::vehicleMadeCurrent(int current) {
    CRadioIter walker(&radios_);
    while (CRadio* radio = walker.getItem(true)) radio->vehicleMadeCurrent(current);
}

bool CRadioManager::bestListening(const CFreq& frequency, float& volume) const {
    bool any = false;
    // Cleared first, so the caller gets 0 when nobody listens. The return value is separate from
    // the volume: a radio listening at volume 0 still gives true. Volumes of 0.6 and 0.3 give 0.6.
    volume = 0.0f;
    for (std::uint32_t i = 1; i <= radios_.count(); ++i) {
        float heard = 0.0f;
        if (!radios_.at(i)->isListening(frequency, heard)) continue;
        any = true;
        if (heard > volume) volume = heard;
    }
    return any;
}

void CRadioManager::openAllRanges() {
    for (std::uint32_t i = 1; i <= radios_.count(); ++i) radios_.at(i)->openRange();
}

void CRadioManager::resetAll() {
    for (std::uint32_t i = 1; i <= radios_.count(); ++i) radios_.at(i)->reset();
}

bool CRadioManager::anyTransmissionPlaying() const {
    for (std::uint32_t i = 1; i <= radios_.count(); ++i)
        if (radios_.at(i)->isTransmissionPlaying()) return true;
    return false;
}

CRadio* CRadioManager::findRadio(std::uint32_t unitId, std::uint32_t kindMask, std::int32_t unitNumber) const {
    if (unitId == 0 && kindMask == 0) return nullptr;
    for (std::uint32_t i = 1; i <= radios_.count(); ++i) {
        CRadio* radio = radios_.at(i);
        if (unitId != 0 && radio->unitId() != unitId) continue;
        if (kindMask != 0 && !radio->isKind(kindMask)) continue;
        // The unit number has no wildcard: 0 matches only a radio numbered 0. Callers that mean
        // the first unit must pass 1.
        if (radio->unitNumber() == unitNumber) return radio;
    }
    return nullptr;
}

int CRadioManager::CRadioRequests::receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) {
    if (group != makeTag("radi")) return 0;
    // Unit 1 unless the request names another: a panel's second NAV or COM head shares the
    // first one's unique id and reaches its own unit through the UNIT word.
    const std::int32_t unit = message.addressPart(kAddressUnit) > 0 ? message.addressPart(kAddressUnit) : 1;
    CRadio* radio = owner_.findRadio(static_cast<std::uint32_t>(message.addressPart(kAddressEngine)), 0, unit);
    if (id == kMessageGetData) {
        void* slot = nullptr;
        // A request without a slot goes unanswered. With one, a radio that was not found is still
        // an answer: null is written over the slot and 1 is returned.
        if (!message.getVoidPointer(slot) || !slot) return 0;
        *static_cast<CRadio**>(slot) = radio;
        message.setResponder(this);
        return 1;
    }
    // Unlike a get request, a set request for a radio that is not listed returns 0.
    if (id == kMessageSetData && radio) {
        double mhz = 0.0;
        message.getDoubleValue(mhz);
        radio->setActiveFrequency(CFreq(mhz));
        message.setResponder(this);
        return 1;
    }
    return 0;
}

void CRadioManager::prepare() { adoptPending(); }

void CRadioManager::postStep(double) {
    if (vehicle_) exchangeWithATC(*vehicle_, *this);
}

CVehiclePart* makeRadioManagerPart(std::uint32_t tag, CVehicle& vehicle) {
    return tag == makeTag("rdmn") ? new CRadioManager(&vehicle) : nullptr;
}
