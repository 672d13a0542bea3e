// Dependent subsystems: the nodes of the aircraft's dependency network. Each node has its own
// on/off state and a computed activity, the state combined through a logic gate with the
// activity of the nodes it is wired to. Activity changes run down the network; the roots sum
// the load drawn below them and spread the highest supply voltage to every active node.
#pragma once

#include <cstdint>
#include <vector>

#include "core/subsystems/announce.h"
#include "support/tag.h"

class CWireInfo : public CStreamableObject {
public:
    CWireInfo() = default;
    CWireInfo(std::uint32_t id, std::int32_t hardwareKind, std::int32_t isInverted = 0, std::int32_t isExcluded = 0)
        : independentId(id), kind(hardwareKind), inverted(isInverted), excluded(isExcluded) {}

    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;

    std::uint32_t independentId = 0;  // the unit id of the node depended on
    std::int32_t kind = 0;            // its hardware kind
    std::int32_t inverted = 0;        // its activity counts inverted
    std::int32_t excluded = 0;        // linked, but left out of the gate
};

class CDependent : public CAnnouncement {
public:
    static const SClassInfo classRecord;

    enum EGate : std::int32_t { kOr = 1, kAnd = 2, kNor = 3, kNand = 4 };

    CDependent() : CDependent(makeTag("dpnd")) {}
    explicit CDependent(std::uint32_t classTag) : CAnnouncement(classTag) {}
    ~CDependent() override;
    CDependent(const CDependent&) = delete;
    CDependent& operator=(const CDependent& other);

    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    void readFinished() override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    void prepareMessages() override;
    void poll(float& elapsed) override;
    void setupAnnouncers() override;
    void evaluatePower() override;
    void setVoltage(float volts) override { voltage_ = volts; }
    void connect() override;
    CDependent* clone() const override;
    float getOffValue() const override { return offValue_; }
    void setOffValue(float value) override { offValue_ = value; }
    void describe(StringList& lines) const override;
    void updateActivity() override;
    int receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) override;
    int getState() const override { return state_; }

    virtual void setAddress(std::uint32_t unitIdTag, std::int32_t hardware, std::int32_t state);
    virtual void addWireTo(std::uint32_t unitIdTag, std::int32_t kind);
    // Sets (and unless silent publishes) the state, then re-evaluates the activity.
    virtual void setState(std::int32_t state);
    virtual void toggleState() { setState(state_ == 0 ? 1 : 0); }
    virtual std::int32_t isActive() const { return active_; }
    virtual std::int32_t gateOfSources() const;
    virtual float getLoad() const { return active_ ? load_ : 0.0f; }
    virtual void setLoad(float amperes);
    virtual float getDependentLoad() const { return dependentLoad_; }
    virtual float getSupplyVoltage() const { return active_ ? supplyVoltage_ : 0.0f; }
    virtual float getVoltage() const { return voltage_; }
    virtual std::int32_t isLandingLightControl() const { return landingLightControl_; }
    virtual std::int32_t isNavLightControl() const { return navLightControl_; }
    virtual float getFrequency() const { return active_ ? frequency_ : 0.0f; }
    virtual void notifyDependents();
    virtual void addDependent(CDependent* node);
    virtual float totalLoad();
    virtual void addWire(CWireInfo* wire);
    // A wire line: "~" marks it inverted, ":" excluded; then the four characters of the id.
    virtual void addWireByKind(CStream& stream, std::int32_t kind);
    virtual void addIndependent(CDependent* node);
    virtual float collectVoltage();
    virtual void shareDemand(std::int32_t* count, float* demand);
    virtual void countSources(std::int32_t* count, float* capacity);
    virtual void spreadVoltage(float* volts);
    virtual void latchSources();
    virtual std::int32_t anySourceRose() const;
    virtual void addRiseProxy(EventMessage* message);
    virtual void addFallProxy(EventMessage* message);
    virtual void sendRiseProxies();
    virtual void sendFallProxies();
    virtual std::int32_t evaluateGate();
    virtual void setActive(std::int32_t active) { active_ = active; }

    std::int32_t gate() const { return gate_; }
    const std::vector<CWireInfo*>& wires() const { return wires_; }
    const std::vector<CDependent*>& dependents() const { return dependents_; }
    float frequency() const { return frequency_; }
    float load() const { return load_; }
    CAnnouncer* stateAnnouncer() const { return stateAnnouncer_; }
    EventMessage* pollMessage() const { return pollMessage_; }
    std::int32_t pollingMethod() const { return pollingMethod_; }

protected:
    // The wire-kind tag of a hardware kind, 0 when it has none.
    static std::uint32_t wireTagOfKind(std::int32_t kind);
    void refreshFromPoll();
    void dropLinks();

    std::int32_t state_ = 1;
    std::int32_t active_ = 0;
    std::int32_t latchedActive_ = 0;
    std::int32_t gateDepth_ = 0;
    // Guards against wiring that feeds back on itself (a proxy that turns its own node off, an
    // inverted loop of wires): such a loop would otherwise recurse until the stack runs out.
    bool notifying_ = false;
    bool renotify_ = false;
    bool sendingProxies_ = false;
    std::int32_t powerDepth_ = 0;
    std::int32_t voltageVisit_ = 0;
    std::int32_t loadPass_ = 0;
    std::int32_t demandPass_ = 0;
    std::int32_t sourcePass_ = 0;
    std::int32_t spreadVisit_ = 0;
    float load_ = 0.0f;
    float dependentLoad_ = 0.0f;
    float supplyVoltage_ = 0.0f;
    float voltage_ = 0.0f;
    float frequency_ = 0.0f;
    std::vector<CWireInfo*> wires_;  // owned
    std::vector<CDependent*> independents_;
    std::vector<CDependent*> dependents_;
    bool independentsMade_ = false;
    CAnnouncer* stateAnnouncer_ = nullptr;
    CAnnouncer* activityAnnouncer_ = nullptr;
    std::int32_t gate_ = kOr;
    std::int32_t landingLightControl_ = 0;
    std::int32_t navLightControl_ = 0;
    std::vector<EventMessage*> riseProxies_;  // owned
    std::vector<EventMessage*> fallProxies_;  // owned
    EventMessage* pollMessage_ = nullptr;
    std::int32_t pollingMethod_ = 0;
    std::int32_t riseValue_ = 1;
    std::int32_t fallValue_ = 0;
    std::int32_t pollIsProxyTemplate_ = 0;
    float offValue_ = 0.0f;
    bool stateRead_ = false;  // `st8t` came earlier in the object being read
};
