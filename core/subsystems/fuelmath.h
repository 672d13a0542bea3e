// The fuel computer: from the vehicle's fuel network it derives fuel remaining, flow, endurance
// and fuel used in pounds; from a distance to destination and the speed over the ground it
// derives time en route, fuel needed, fuel left above a reserve, and economy.
#pragma once

#include <cstdint>

#include "core/subsystems/dependent.h"

class CFuelMath : public CDependent {
public:
    static const SClassInfo classRecord;

    CFuelMath();
    CFuelMath(const CFuelMath& other) : CFuelMath() { *this = other; }
    // The fuel network is the copy's own to find.
    CFuelMath& operator=(const CFuelMath& other);

    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    CFuelMath* clone() const override;
    // Fatal without a fuel network; takes the fuel on board as the initial fuel.
    void connect() override;
    int receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) override;

    // Pounds, pounds per second, seconds, feet per pound; 0 where a divisor is not above 0.
    virtual float fuelRemaining() const;
    virtual float fuelFlow() const;
    virtual float endurance() const;
    virtual float fuelUsed() const { return initialFuel_ - fuelRemaining(); }
    virtual float fuelToDestination() const { return fuelFlow() * timeEnRoute(); }
    virtual float fuelAtDestination() const { return fuelRemaining() - fuelToDestination() - reserve_; }
    virtual float timeEnRoute() const;
    virtual float economy() const;
    // Feet; not above 0 is 0.
    virtual void setDistance(float feet) { distance_ = feet > 0.0f ? feet : 0.0f; }
    virtual float getDistance() const { return distance_; }
    // Pounds; not above 0 is 0.
    virtual void setReserve(float pounds) { reserve_ = pounds > 0.0f ? pounds : 0.0f; }
    virtual float getReserve() const { return reserve_; }
    // Pounds; a negative value takes the fuel on board now.
    virtual void setInitialFuel(float pounds) { initialFuel_ = pounds >= 0.0f ? pounds : fuelRemaining(); }
    virtual float getInitialFuel() const { return initialFuel_; }
    // Pounds per gallon.
    virtual void setConversion(float poundsPerGallon) { conversion_ = poundsPerGallon; }
    virtual float getConversion() const { return conversion_; }
    // ft/s over the ground, the wind taken out.
    virtual float horizontalSpeed() const;

private:
    float distance_ = 0.0f;     // feet
    float reserve_ = 0.0f;      // pounds
    float initialFuel_ = 0.0f;  // pounds
    bool hasNetwork_ = false;   // the owner's, found when connecting
    float conversion_ = 6.0f;   // pounds per gallon
};
