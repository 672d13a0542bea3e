// The radios as operations on a vehicle: the vehicle holds its radio manager as a part and
// knows nothing of radios, so the lookups that go through the manager live here.
#pragma once

#include <cstdint>

class CRadio;
class CRadioManager;
class CSpectrumRadio;
class CVehicle;

// The vehicle's radio manager; none without a vehicle or a manager.
CRadioManager* radioManagerOf(const CVehicle* vehicle);
// The first radio whose kind bits share a bit with the mask and whose unit number matches.
CRadio* findRadioByKind(const CVehicle* vehicle, std::uint32_t kindMask, std::int32_t unitNumber);
// The first radio with that unit id and unit number.
CRadio* findRadioByTag(const CVehicle* vehicle, std::uint32_t unitId, std::int32_t unitNumber);
// The radio among the vehicle's subsystems with that unit id and number (hardware RADIO).
CRadio* findRadioSubsystem(const CVehicle* vehicle, std::uint32_t unitId, std::int32_t unitNumber);
// The audio panel's selection reaches the radio of that kind and unit; nothing without one.
void audioSelectionChanged(CVehicle* vehicle, int selected, float volume, std::uint32_t kindMask,
                           std::int32_t unitNumber);
// Once a frame, for each radio with an ATC subscription: its listener follows the vehicle,
// the oldest waiting message goes out when the frequency is clear near the vehicle, and
// received messages of another conversation are dropped.
void exchangeWithATC(CVehicle& vehicle, CRadioManager& radios);
// The user's vehicle's communication radio of that unit number, or none: what the spectrum
// asks when a message starts.
CSpectrumRadio* findUserCommRadio(int unit);
