// The first generation of engine levers and the tachometer (lower-case tags `thro`, `mixt`,
// `blad`, `prim`, `carb`, `idle`, `tach`), kept for the vehicle descriptions that name them.
// They run on the same lever bases as the newer levers; what differs is the older addressing
// (the GROUP word names the value, an ENGINE word other than 0 or the lever's own is refused),
// and the mixture lever, which primes a fuel-injected engine through its tank-model fuel group.
// Reading a description ends with the replacement notice only (no proxies from `mAll`).
#pragma once

#include <cstdint>

#include "core/subsystems/enginecontrol.h"
#include "core/subsystems/enginegauges.h"

class CThrottleControlV1 : public CThrottleControlBase {
public:
    static const SClassInfo classRecord;
    CThrottleControlV1();
    CThrottleControlV1(const CThrottleControlV1& other) : CThrottleControlV1() { *this = other; }
    CThrottleControlV1& operator=(const CThrottleControlV1&) = default;
    const SClassInfo* classInfo() const override { return &classRecord; }
    CThrottleControlV1* clone() const override;
    void readFinished() override;
    int receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) override;
};

class CMixtureControlV1 : public CMixtureControlBase {
public:
    static const SClassInfo classRecord;
    CMixtureControlV1();
    CMixtureControlV1(const CMixtureControlV1& other) : CMixtureControlV1() { *this = other; }
    CMixtureControlV1& operator=(const CMixtureControlV1& other);
    const SClassInfo* classInfo() const override { return &classRecord; }
    CMixtureControlV1* clone() const override;
    void readFinished() override;
    void writeBody(CStream& stream) override;
    int receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) override;
    void prepareMessages() override;
    // Binds the engine's fuel group of the vehicle's tank fuel model, when there is one.
    void connect() override;
    void poll(float& elapsed) override;
    // The group's priming flow; -1 clears it.
    void drawPrimeFuel(double flow, double dt) override;
    double getTapFlow() const override;

    CFuelGroupLink* fuelGroup() const { return fuelGroup_; }

private:
    CFuelGroupLink* fuelGroup_ = nullptr;
};

class CPropellerControlV1 : public CPropellerControlBase {
public:
    static const SClassInfo classRecord;
    CPropellerControlV1();
    CPropellerControlV1(const CPropellerControlV1& other) : CPropellerControlV1() { *this = other; }
    CPropellerControlV1& operator=(const CPropellerControlV1&) = default;
    const SClassInfo* classInfo() const override { return &classRecord; }
    CPropellerControlV1* clone() const override;
    void readFinished() override;
    int receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) override;
};

class CPrimeControlV1 : public CPrimeControlBase {
public:
    static const SClassInfo classRecord;
    CPrimeControlV1();
    CPrimeControlV1(const CPrimeControlV1& other) : CPrimeControlV1() { *this = other; }
    CPrimeControlV1& operator=(const CPrimeControlV1&) = default;
    const SClassInfo* classInfo() const override { return &classRecord; }
    CPrimeControlV1* clone() const override;
    void readFinished() override;
    int receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) override;
};

class CEngineAntiIceV1 : public CEngineAntiIceBase {
public:
    static const SClassInfo classRecord;
    CEngineAntiIceV1();
    CEngineAntiIceV1(const CEngineAntiIceV1& other) : CEngineAntiIceV1() { *this = other; }
    CEngineAntiIceV1& operator=(const CEngineAntiIceV1&) = default;
    const SClassInfo* classInfo() const override { return &classRecord; }
    CEngineAntiIceV1* clone() const override;
    void readFinished() override;
    int receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) override;
};

// Addressed the newer way (unit id, hardware, engine), as its base is.
class CIdleControlV1 : public CIdleControlBase {
public:
    static const SClassInfo classRecord;
    CIdleControlV1();
    CIdleControlV1(const CIdleControlV1& other) : CIdleControlV1() { *this = other; }
    CIdleControlV1& operator=(const CIdleControlV1&) = default;
    const SClassInfo* classInfo() const override { return &classRecord; }
    CIdleControlV1* clone() const override;
    void readFinished() override;
};

// The lagged RPM of its engine; answers `rpm1`, `rpm2` and `rpmn` by GROUP word.
class CTachometerV1 : public CTachometerBase {
public:
    static const SClassInfo classRecord;
    CTachometerV1();
    CTachometerV1(const CTachometerV1& other) : CTachometerV1() { *this = other; }
    CTachometerV1& operator=(const CTachometerV1&) = default;
    const SClassInfo* classInfo() const override { return &classRecord; }
    CTachometerV1* clone() const override;
    void readFinished() override;
    void poll(float& elapsed) override;
    int receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) override;
};
