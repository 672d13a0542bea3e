// The fuel network's nodes: a graph of nodes joined by pipes (each node names the nodes that
// feed it). A pressure solve picks for every node one feeding node, its path; engine draws
// enter at taps and walk up the paths to the cells that hold the fuel, transfers push fuel
// down to the cells fed through a node. Nodes are made by tag in the family `fSub` and owned
// by the fuel system (fuelsystem.h).
//
// Every recursive walk raises one of the node's own pass counters on entry and lowers it on
// exit, so a cycle of pipes cannot recurse for ever: walks along the path step only when the
// counter was 0, walks over a list start at the index the raised counter gives (1-based), so a
// re-entry visits one element fewer.
#pragma once

#include <cstdint>
#include <vector>

#include "core/base/streamable.h"
#include "core/math/vector.h"
#include "core/object/eventhdl.h"
#include "core/subsystems/enginelink.h"
#include "support/stringsb.h"
#include "support/tag.h"

class CSimulatedObject;
class CStream;
class CTable;
class EventMessage;
class StringList;
class CFuelSubsys;

using CFuelSubsysList = std::vector<CFuelSubsys*>;

// 6 pounds per gallon, kept as its single-precision reciprocal.
inline constexpr float kFuelGallonsPerPound = 1.0f / 6.0f;

// The SIM setting `finiteFuel`: zero leaves the tanks full.
extern int finiteFuel;

class CFuelSubsys : public CStreamableObject, public CEventHandler {
public:
    CFuelSubsys();
    CFuelSubsys(const CFuelSubsys&) = delete;
    CFuelSubsys& operator=(const CFuelSubsys&) = delete;
    ~CFuelSubsys() override;

    void readFinished() override {}
    void readStarting() override {}
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    virtual void copyFrom(const CFuelSubsys& other);
    virtual void connectPipes();
    virtual void prepare() {}
    virtual void readPipe(CStream& stream);
    virtual void timeSlice(float dt);
    virtual void pollMessage();
    virtual CFuelSubsys* clone() const;
    virtual float getQuantity() const { return 0.0f; }
    virtual float getCapacity() const { return 0.0f; }
    virtual float getUnusable() const { return 0.0f; }
    virtual void setCapacity(float) {}
    virtual void setQuantity(float) {}
    virtual void setUnusable(float) {}
    virtual int getState() const { return state_; }
    virtual int isActive() const { return active_; }
    virtual void setPressure(float p) { pressure_ = p; }
    virtual void setFlow(float f) { flow_ = f; }
    virtual void setTemperature(float t) { temperature_ = t; }
    virtual void setBasePressure(float p) { basePressure_ = p; }
    virtual void setPosition(const SVector& v) { position_ = v; }
    virtual void setState(int state);
    virtual void setActive(int active);
    // Nonzero when fuel was available.
    virtual int draw(float gallons);
    virtual int drawFromPath(float gallons);
    // Gallons reachable through the path; cells add their capacity to `capacity`.
    virtual float reachableFuel(float& capacity);
    virtual void printDebug(StringList& lines);
    virtual void notifyDownstream();
    virtual float updatePressure();
    virtual float sourcePressure() { return basePressure_; }
    virtual bool hasActivePath() { return path_ && path_->isActive(); }
    virtual void acceptTransfer(float& gallons);
    virtual void pushTransfer(float gallons);
    virtual void rotatePath();

    int forwardMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) override;
    int receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) override;
    void classSignature(char (&out)[5]) const override;

    void addDownstream(CFuelSubsys* node) { downstream_.push_back(node); }
    // Takes the message; a node keeps at most one of each kind, later ones are deleted.
    void addRisingEdgeMessage(EventMessage* message);
    void addFallingEdgeMessage(EventMessage* message);
    void printDownstream(StringList& lines) const;
    void printPipes(StringList& lines) const;

    void setVehicle(CSimulatedObject* vehicle) { vehicle_ = vehicle; }
    CSimulatedObject* vehicle() const { return vehicle_; }
    std::uint32_t unitId() const { return makeTag(unitId_); }
    void setUnitId(std::uint32_t tag) { tagToString(tag, unitId_); }
    const char* unitIdText() const { return unitId_; }
    float pressure() const { return pressure_; }
    float flow() const { return flow_; }
    float temperature() const { return temperature_; }
    const SVector& position() const { return position_; }
    CFuelSubsys* path() const { return path_; }
    const CFuelSubsysList& pipes() const { return pipes_; }
    const CFuelSubsysList& downstream() const { return downstream_; }
    bool needsSolve() const { return needsSolve_ != 0; }
    float gallonsPerPound() const { return gallonsPerPound_; }
    void setGallonsPerPound(float g) { gallonsPerPound_ = g; }
    std::int32_t order() const { return order_; }
    std::int32_t grade() const { return grade_; }
    void setGrade(std::int32_t g) { grade_ = g; }
    const StringSB& name() const { return name_; }
    const EventMessage* risingEdgeMessage() const { return rising_; }
    const EventMessage* fallingEdgeMessage() const { return falling_; }

protected:
    // The class signature of each node type.
    virtual std::uint32_t classTag() const { return makeTag("fSub"); }
    // Answers the data tags a class adds; false passes the message on to the base's table.
    virtual bool getData(std::uint32_t dataTag, EventMessage& message);
    virtual bool setData(std::uint32_t dataTag, double value, EventMessage& message);
    void addBaseDebugLines(StringList& lines);
    // The value the poll message brought back; false when nothing answered it.
    bool polledValue(std::int32_t& value) const;
    static bool levelCaller(CStream& stream);

    CSimulatedObject* vehicle_ = nullptr;
    char unitId_[5] = {};
    float basePressure_ = 0.0f;
    float pressure_ = 0.0f;
    float flow_ = 0.0f;
    float temperature_ = 0.0f;
    SVector position_;
    std::int32_t state_ = 1;
    std::int32_t active_ = 0;
    CFuelSubsysList downstream_;
    CFuelSubsysList pipes_;
    std::int8_t solvePass_ = 0;
    std::int8_t drawPass_ = 0;
    std::int8_t notifyPass_ = 0;
    std::int8_t transferPass_ = 0;
    std::int8_t reachPass_ = 0;
    CFuelSubsys* path_ = nullptr;
    std::int32_t needsSolve_ = 0;
    std::int32_t transferEnabled_ = 0;
    float transferFlow_ = 0.0f;
    EventMessage* poll_ = nullptr;
    EventMessage* rising_ = nullptr;
    EventMessage* falling_ = nullptr;
    float gallonsPerPound_ = kFuelGallonsPerPound;
    std::int32_t order_ = 1;
    StringSB name_;
    std::int32_t grade_ = -1;
    // The pipe entries are placeholders (owned) until connectPipes resolves them.
    bool pipesArePlaceholders_ = true;

private:
    static void keepFirstMessage(EventMessage*& slot, EventMessage* message);
    static void sendEdgeMessage(EventMessage* message);
};

// A tank: the only node that holds fuel and supplies it.
class CFuelCell : public CFuelSubsys {
public:
    CFuelCell();
    ~CFuelCell() override;

    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    void readFinished() override;
    void prepare() override;
    CFuelSubsys* clone() const override;
    virtual void copyDerived(const CFuelCell& other);
    float getQuantity() const override { return quantity_; }
    float getCapacity() const override { return capacity_; }
    float getUnusable() const override { return unusable_; }
    void setCapacity(float x) override { capacity_ = x < 0.0f ? 0.0f : x; }
    void setQuantity(float x) override;
    void setUnusable(float x) override { unusable_ = x < 0.0f ? 0.0f : x; }
    int draw(float gallons) override;
    int drawFromPath(float gallons) override;
    float reachableFuel(float& capacity) override;
    float sourcePressure() override;
    bool hasActivePath() override { return true; }
    void acceptTransfer(float& gallons) override;
    void printDebug(StringList& lines) override;
    // Left out of the lists the fuel windows show; its fuel still counts.
    bool isNotForDisplay() const { return notForDisplay_ != 0; }

protected:
    std::uint32_t classTag() const override { return makeTag("fCel"); }
    bool getData(std::uint32_t dataTag, EventMessage& message) override;
    bool setData(std::uint32_t dataTag, double value, EventMessage& message) override;

private:
    float quantity_ = 0.0f;
    float capacity_ = 0.0f;
    float unusable_ = 0.0f;
    std::int32_t rejectTransfer_ = 0;
    CTable* pressureTable_ = nullptr;
    std::int32_t notForDisplay_ = 0;
};

// The outlet one engine draws from.
class CFuelTap : public CFuelSubsys, public CEngineFuelTap {
public:
    CFuelTap();

    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    void connectPipes() override;
    void timeSlice(float dt) override;
    CFuelSubsys* clone() const override;
    virtual void copyDerived(const CFuelTap& other);
    int draw(float gallons) override;
    void notifyDownstream() override;
    void printDebug(StringList& lines) override;

    // The engine's burn: pounds per second over a step of dt seconds.
    void setFuelFlow(double poundsPerSecond, double dt) override;
    bool hasFuel() const override { return isActive() != 0; }
    std::int32_t fuelGrade() const override { return grade_; }

    float drawIncrement() const { return drawIncrement_; }
    float fuelUsed() const { return fuelUsed_; }

protected:
    std::uint32_t classTag() const override { return makeTag("fTap"); }
    bool getData(std::uint32_t dataTag, EventMessage& message) override;
    bool setData(std::uint32_t dataTag, double value, EventMessage& message) override;

private:
    float tapFlow_ = 0.0f;
    std::int32_t engineIndex_ = 1;
    float drawIncrement_ = 0.0f;
    float fuelUsed_ = 0.0f;
    float drawSum_ = 0.0f;
    float drawTime_ = 0.0f;
};

// A pump: raises the pressure below it while on; without bypass it stops the flow while off.
class CFuelPumper : public CFuelSubsys {
public:
    CFuelPumper();

    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    void readFinished() override;
    void pollMessage() override;
    CFuelSubsys* clone() const override;
    virtual void copyDerived(const CFuelPumper& other);
    int getState() const override;
    float sourcePressure() override;
    void printDebug(StringList& lines) override;

    int pumpOn() const { return pumpOn_; }

protected:
    std::uint32_t classTag() const override { return makeTag("fPmp"); }
    bool getData(std::uint32_t dataTag, EventMessage& message) override;
    bool setData(std::uint32_t dataTag, double value, EventMessage& message) override;

private:
    void switchPump(std::int32_t on);

    float pumpPressure_ = 0.0f;
    std::int32_t bypassAllowed_ = 0;
    std::int32_t pumpOn_ = 0;
};

// Moves the fuel temperature toward a target at a rate.
class CFuelHeater : public CFuelSubsys {
public:
    CFuelHeater();

    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    void readFinished() override;
    void timeSlice(float dt) override;
    void pollMessage() override;
    CFuelSubsys* clone() const override;
    virtual void copyDerived(const CFuelHeater& other);
    void printDebug(StringList& lines) override;

    int heaterOn() const { return heaterOn_; }
    int celsius() const { return celsius_; }

protected:
    std::uint32_t classTag() const override { return makeTag("fHtr"); }
    bool getData(std::uint32_t dataTag, EventMessage& message) override;
    bool setData(std::uint32_t dataTag, double value, EventMessage& message) override;

private:
    float targetTemperature_ = 0.0f;
    float heatingRate_ = 0.0f;
    std::int32_t heaterOn_ = 0;
    std::int32_t celsius_ = 0;
};
