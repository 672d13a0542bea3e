// The radios as operations on a vehicle: the vehicle holds its radio manager as a part and
// knows nothing of radios, so the lookups that go through the manager live here.
#pragma once

#include <cstdint>

class CFreq;
class CRadio;
class CRadioManager;
class CSpectrumRadio;
class CVehicle;

// The vehicle's radio manager; none without a vehicle or a manager.
CRadioManager* radioManagerOf(const CVehicle* vehicle);
// The first radio whose kind bits share a bit with the mask and whose unit number matches.
CRadio* findRadioByKind(const CVehicle* vehicle, std::uint32_t kindMask, std::int32_t unitNumber);
// The first radio with that unit id (0: any) whose kind bits share a bit with the mask (0: any
// kind) and whose unit number matches; with neither an id nor a mask, none. Gauges find their
// radio by its unique id and unit; the vehicle's 'radi' requests come here too.
CRadio* findRadio(const CVehicle* vehicle, std::uint32_t unitId, std::uint32_t kindMask, std::int32_t unitNumber);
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

// Tuning on behalf of a caller outside the radio (a plug-in, a script, a quick start): 1 once
// the frequency is handed to the radio, which ignores one outside its range; -1 when the radio
// is missing or switched off. `which` is the radio's own choice (0 active, 1 standby).
int tuneRadio(CRadio* radio, const CFreq& frequency, int which);
// The same for the vehicle's radio of that kind and unit number (0 means unit 1); 0 without a
// vehicle or a radio manager.
int tuneRadio(CVehicle* vehicle, std::uint32_t kindMask, std::int32_t unitNumber, const CFreq& frequency, int which);
// The radio of that kind and unit gets both values: the first as its active frequency, the
// second as its standby one. 1 when there was a radio.
int setRadioValue(CVehicle* vehicle, const CFreq& active, const CFreq& standby, std::uint32_t kindMask,
                  std::int32_t unitNumber);
// Silences what the vehicle's radios play: the flight sound engine is muted. 0 without a radio
// manager or a sound engine, else 1.
int muteRadios(CVehicle* vehicle);
