// The answering point for one rotor of a helicopter: it binds the vehicle's rotors when it
// connects and answers the gauges' and scripts' questions about speed, brake, thrust, torque,
// power, blade and disc angles, axis and induced velocity by reading or moving the rotor.
#pragma once

#include <cstdint>

#include "core/subsystems/dependent.h"

class CRotorManagerLink;

class CRotorSubsystem : public CDependent {
public:
    static const SClassInfo classRecord;

    CRotorSubsystem();
    CRotorSubsystem(const CRotorSubsystem& other) : CRotorSubsystem() { *this = other; }
    CRotorSubsystem& operator=(const CRotorSubsystem& other);

    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    CRotorSubsystem* clone() const override;
    // Fatal when the vehicle has no rotors.
    void connect() override;
    int receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) override;

    std::int32_t rotorNumber() const { return rotorNumber_; }
    CRotorManagerLink* rotorManager() const { return rotors_; }

private:
    // Answers a `getd` or `setd` of the data tag; false for a tag it does not answer.
    bool answerRotor(std::uint32_t dataTag, bool set, EventMessage& message);

    std::int32_t rotorNumber_ = 1;
    CRotorManagerLink* rotors_ = nullptr;  // the owner's, found when connecting
};
