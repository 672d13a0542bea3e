/*
 * Finds a vehicle's radios and acts on them for callers that hold only the vehicle. Lookups by
 * kind or id go through the radio manager, while findRadioSubsystem searches the vehicle's systems
 * instead. A missing vehicle, manager or radio ends a lookup with null, which the tuning and
 * setting calls turn into a result code. exchangeWithATC is the per-frame step that moves messages
 * between the radios' queues and the air.
 */
#include "core/radio/vehicleradios.h"

#include "core/object/hardwaretype.h"
#include "core/radio/radio.h"
#include "core/radio/radiomanager.h"
#include "core/radio/airwaves.h"
#include "core/radio/transmission.h"
#include "core/sim/vehicle.h"
#include "core/sound/soundengine.h"
#include "core/sim/vehicleparts.h"
#include "core/systems/systems.h"

CRadioManager* radioManagerOf(const CVehicle* vehicle) {
    // The cast also yields null when the vehicle has no manager, so callers need one check for all
    // cases.
    return vehicle ? dynamic_cast<CRadioManager*>(vehicle->radioManager()) : nullptr;
}

CRadio* findRadio(const CVehicle* vehicle, std::uint32_t unitId, std::uint32_t kindMask, std::int32_t unitNumber) {
    CRadioManager* radios = radioManagerOf(vehicle);
    return radios ? radios->findRadio(unitId, kindMask, unitNumber) : nullptr;
}

CRadio* findRadioByKind(const CVehicle* vehicle, std::uint32_t kindMask, std::int32_t unitNumber) {
    return findRadio(vehicle, 0, kindMask, unitNumber);
}

CRadio* findRadioSubsystem(const CVehicle* vehicle, std::uint32_t unitId, std::int32_t unitNumber) {
    if (!vehicle || !vehicle->systems()) return nullptr;
    auto* systems = dynamic_cast<CSystems*>(vehicle->systems()->eventHandler());
    if (!systems) return nullptr;
    for (CSubsystem* subsystem : systems->subsystems()) {
        if (subsystem->unitId() != unitId || subsystem->getHardware() != hardware::RADIO ||
            subsystem->unitNumber() != unitNumber)
            continue;
        // A subsystem that matches but is not a CRadio does not end the search; the loop goes on
        // to the next.
        if (auto* radio = dynamic_cast<CRadio*>(subsystem)) return radio;
    }
    return nullptr;
}

void audioSelectionChanged(CVehicle* vehicle, int selected, float volume, std::uint32_t kindMask,
                           std::int32_t unitNumber) {
    if (CRadio* radio = findRadioByKind(vehicle, kindMask, unitNumber)) radio->audioSelectionChanged(selected, volume);
}

void exchangeWithATC(CVehicle& vehicle, CRadioManager& radios) {
    CRadioATCLink& link = radioATCLink();
    const SPosition& at = vehicle.position();
    // The radio list is indexed from 1, so the last index is count() itself.
    for (std::uint32_t i = 1; i <= radios.radios().count(); ++i) {
        CRadio* radio = radios.radios().at(i);
        CATCSubscription* subscription = radio->subscription();
        if (!subscription) continue;
        listenerList.moveListener(link.listenerId(subscription), at);
        CRadioTransmissionQueue& outgoing = radio->outgoingQueue();
        // The message leaves the queue only once its frequency is clear; until then it stays at
        // the front and holds back those behind it. At most one goes out per radio and call.
        if (!outgoing.isEmpty() && isFrequencyClear(outgoing.front().frequency, at)) {
            CRadioTransmission message;
            outgoing.pop(message);
            transmit(message);
        }
        CRadioTransmissionQueue& incoming = radio->incomingQueue();
        const std::int32_t conversation = link.conversationId(subscription);
        // Drops from the front up to the first message of the current conversation. With
        // conversation 7 and a queue of 5, 5, 7, 5, the first two go and 7, 5 remain; the last 5
        // is looked at only after the 7 has been taken.
        while (!incoming.isEmpty() && incoming.front().atcId != conversation) {
            CRadioTransmission dropped;
            incoming.pop(dropped);
        }
    }
}

CSpectrumRadio* findUserCommRadio(int unit) { return findRadioByKind(userVehicle(), radiokind::kCom, unit); }

int tuneRadio(CRadio* radio, const CFreq& frequency, int which) {
    if (!radio || !radio->isPowered()) return -1;
    // The result is not passed on, so a frequency the radio refuses still returns 1.
    radio->setFrequencyChecked(frequency, which);
    return 1;
}

int tuneRadio(CVehicle* vehicle, std::uint32_t kindMask, std::int32_t unitNumber, const CFreq& frequency, int which) {
    if (!radioManagerOf(vehicle)) return 0;
    // A unit that is not found arrives as null in the overload above and gives -1, distinct from
    // the 0 for no manager.
    return tuneRadio(findRadioByKind(vehicle, kindMask, unitNumber == 0 ? 1 : unitNumber), frequency, which);
}

int setRadioValue(CVehicle* vehicle, const CFreq& active, const CFreq& standby, std::uint32_t kindMask,
                  std::int32_t unitNumber) {
    CRadio* radio = findRadioByKind(vehicle, kindMask, unitNumber);
    if (!radio) return 0;
    // Unlike tuneRadio, this asks neither for power nor maps unit 0 to 1, so a switched-off radio
    // is handed its values too.
    radio->setFrequencyChecked(active, 0);
    radio->setFrequencyChecked(standby, 1);
    return 1;
}

int muteRadios(CVehicle* vehicle) {
    if (!radioManagerOf(vehicle) || !gFlightSoundEngine) return 0;
    // The mute acts on the one global engine; the vehicle only decides whether it happens.
    gFlightSoundEngine->setMute(true);
    return 1;
}
