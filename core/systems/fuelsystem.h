// A vehicle's fuel network (`fSys`): owns the nodes, makes them from the description, matches
// them again in a saved situation, connects and solves them when the vehicle is prepared,
// steps them, routes messages to them and answers the totals (usable fuel, capacity, engine
// draw, loads by fill order, mass).
#pragma once

#include <cstdint>

#include "core/math/vector.h"
#include "core/object/eventhdl.h"
#include "core/sim/vehicleparts.h"
#include "core/systems/fuelnetwork.h"

class CSimulatedObject;

class CFuelSystem : public CVehiclePart, public CEventHandler {
public:
    CFuelSystem() = default;
    ~CFuelSystem() override;

    void readFinished() override {}
    void readStarting() override {}
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    virtual void copyFrom(const CFuelSystem& other);
    virtual void addSubsystem(CFuelSubsys* node);
    virtual void resolvePipes();
    void prepare() override;
    virtual void timeSlice(float dt);
    CVehiclePart* clone() const override;
    virtual void getMassProperties(double& mass, SVector& firstMoments, SVector& secondMoments) const;
    virtual float getUsableGallons() const;
    virtual float getCapacityGallons() const;
    virtual float getUsablePounds() const;
    virtual float getCapacityPounds() const;
    virtual float getTapFlowGallons() const;
    virtual float getTapFlowPounds() const;
    // 1 when the amount fitted into the capacity, 0 when it was cut to it.
    virtual int loadGallons(float gallons);
    virtual int loadPounds(float pounds);
    virtual void printSubsystem(StringList& lines, int index);
    virtual void solveTaps();

    int forwardMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) override;
    int receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) override;

    // The vehicle part's side.
    bool isKept() const override { return !isEmpty(); }
    void setVehicle(CVehicle* vehicle) override;
    CEventHandler* eventHandler() override { return this; }
    void postStep(double dt) override { timeSlice(static_cast<float>(dt)); }
    bool massReport(double& mass, SVector& moment, SVector& inertia) override;

    // The owner as the network sees it (the vehicle, or a test's object).
    void setOwner(CSimulatedObject* vehicle);
    int getSubsystemCount() const { return static_cast<int>(nodes_.size()); }
    // Node n for 1 <= n <= count, else none.
    CFuelSubsys* getSubsystem(int n) const;
    bool isEmpty() const { return nodes_.empty(); }
    void setGrade(std::int32_t grade);
    // The weight of a gallon, in the network and every node.
    void setConversion(float poundsPerGallon);
    void fillGroup(std::int32_t order, float fraction);
    // The fuel burned over a span the simulation skipped; never below 1 gallon this way.
    void burnElapsedTime(float seconds);

    float gallonsPerPound() const { return gallonsPerPound_; }
    std::int32_t grade() const { return grade_; }

private:
    void readEntry(CStream& stream);
    void fillByOrder(float gallons);

    CFuelSubsysList nodes_;  // owned
    CSimulatedObject* vehicle_ = nullptr;
    float gallonsPerPound_ = kFuelGallonsPerPound;
    std::int32_t grade_ = 8;  // AVGAS_100LL
};

// Makes a node of the family `fSub` by its class tag; a missing or mismatched class is fatal.
CFuelSubsys* CreateFuelSubsystem(std::uint32_t classTag);
