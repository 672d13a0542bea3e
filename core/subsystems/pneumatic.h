// The vacuum systems. The version-one design: a suction gauge ('suct') owns engine-driven
// pumps, polls them and shows the highest output; its consumers (the version-one gyros and the
// surface de-ice switch 'sdic') find the gauge by a message. The newer design: every pump
// ('pnup') is a subsystem of its own, and every consumer (the vacuum indicator 'vaci', the wing
// de-ice switch 'wdic', the newer gyros) lists the pumps it draws from by message and works out
// its own suction. Suction below 4 is low, 4 to 6 normal, above 6 high; above 2 drives a gyro.
#pragma once

#include <cstdint>
#include <vector>

#include "core/subsystems/dependent.h"

class CEngineManagerLink;
class CSimulatedObject;
class CSuctionGage;
class CPneuPump;

// Setting, section SIM: direction gyros do not drift.
extern int noGyroDrift;

// The notice a version-one subsystem gives when it has been read and the setting
// logEventMessageErrors has bit value 4: "<class>: Replace this Subsystem (Id:<unit id>)".
// The editor tools show it; without them (the default) nothing is shown.
using VersionOneNotice = void (*)(const char* text);
VersionOneNotice setVersionOneNotice(VersionOneNotice notice);
// The end of reading of a version-one class: the notice and nothing else.
void noteVersionOneRead(const CSubsystem& subsystem);

// ---- the version-one design ----

// What a pump's description gives, the same for both generations of pump.
struct SPumpSettings {
    std::int32_t engineNumber = 1;
    std::int32_t targetPressure = 5;
    std::int32_t deicePressure = 18;
    std::int32_t suctionPressure = 5;
    std::int32_t leastOperativePressure = 2;
    std::int32_t fullSuctionRpm = 1500;
    std::int32_t minimumSuctionRpm = 500;

    // Reads the value of one of the pump tags; false for any other tag.
    bool readTag(std::uint32_t tag, CStream& stream);
    // Where the rpm lies between the least rpm for suction and the full-suction rpm: 0 at the
    // least, 1 at full suction and above, negative below the least.
    float speedFraction(float rpm) const;
    // The output at that fraction of the way to the target pressure; never below 0.
    float pressure(float fraction) const;
};

// The base of the version-one vacuum consumers: finds the suction gauge at connect.
class CPneumaticSubsystem : public CDependent {
public:
    static const SClassInfo classRecord;

    explicit CPneumaticSubsystem(std::uint32_t classTag) : CDependent(classTag) {}
    ~CPneumaticSubsystem() override;
    CPneumaticSubsystem& operator=(const CPneumaticSubsystem& other);

    const SClassInfo* classInfo() const override { return &classRecord; }
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    void readFinished() override { noteVersionOneRead(*this); }
    void connect() override;

    // The gauge reads above 2 (or, when wired, the subsystem is active).
    virtual int suctionAvailable() const;
    // The gauge reads normal, or high with a regulator (or, when wired, the subsystem is active).
    virtual int suctionInRange() const;

    CSuctionGage* suctionGauge() const { return suctionGauge_; }

protected:
    CSuctionGage* suctionGauge_ = nullptr;  // not owned
    EventMessage* suctionMessage_ = nullptr;
    std::int32_t pressureRegulated_ = 0;
};

// One engine-driven pump; lives only inside a suction gauge.
class CPneumaticPump : public CDependent {
public:
    static const SClassInfo classRecord;

    CPneumaticPump();
    CPneumaticPump(const CPneumaticPump& other) : CPneumaticPump() { *this = other; }
    CPneumaticPump& operator=(const CPneumaticPump& other);

    const SClassInfo* classInfo() const override { return &classRecord; }
    CPneumaticPump* clone() const override;
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    void buildMessageInfo() override;
    void prepareMessages() override;
    void connect() override;
    void poll(float& elapsed) override;
    int receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) override;

    virtual void deiceOn() { settings_.targetPressure = settings_.deicePressure; }
    virtual void deiceOff() { settings_.targetPressure = settings_.suctionPressure; }
    virtual int atDeicePressure() const { return outputPressure_ == static_cast<float>(settings_.deicePressure); }
    virtual int atSuctionPressure() const { return outputPressure_ == static_cast<float>(settings_.suctionPressure); }
    virtual float getPressure() const { return outputPressure_; }
    // The engine turns slower than the least rpm for suction.
    virtual int isInoperative() const { return speedFraction() < 0.0f; }
    virtual float engineRpm() const;

    std::int32_t engineNumber() const { return settings_.engineNumber; }
    CAnnouncer& deiceAnnouncer() { return deiceAnnouncer_; }

private:
    // Where the engine speed lies between the least and the full-suction rpm (below 0 under
    // the least, 1 at and above full suction).
    float speedFraction() const;

    SPumpSettings settings_;
    CEngineManagerLink* engineManager_ = nullptr;
    CAnnouncer inoperativeAnnouncer_;
    CAnnouncer deiceAnnouncer_;
    float outputPressure_ = 0.0f;
};

// The version-one suction gauge: owns and polls its pumps and shows the highest output.
class CSuctionGage : public CDependent {
public:
    static const SClassInfo classRecord;

    enum : std::int32_t { kLow = 1, kNormal = 2, kHigh = 3 };

    CSuctionGage();
    ~CSuctionGage() override;
    CSuctionGage(const CSuctionGage& other) : CSuctionGage() { *this = other; }
    CSuctionGage& operator=(const CSuctionGage& other);

    const SClassInfo* classInfo() const override { return &classRecord; }
    CSuctionGage* clone() const override;
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    void readFinished() override { noteVersionOneRead(*this); }
    void prepareMessages() override;
    void connect() override;
    void poll(float& elapsed) override;
    int receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) override;
    void writeAnnouncers(CStream& stream) override;
    int subscribe(CAnnouncer& request) override;

    // Takes ownership; a null pump is ignored.
    virtual CPneumaticPump* addPump(CPneumaticPump* pump);
    virtual int isSuctionNormal() const { return suctionState_ == kNormal; }
    virtual int isSuctionHigh() const { return suctionState_ == kHigh; }
    virtual void setDeice(int on);
    virtual float getSuction() const { return indication_; }

    std::int32_t suctionState() const { return suctionState_; }
    const std::vector<CPneumaticPump*>& pumps() const { return pumps_; }

private:
    std::vector<CPneumaticPump*> pumps_;  // owned
    // Low until the first poll says otherwise.
    std::int32_t suctionState_ = kLow;
};

// The version-one surface de-ice switch: timed cycles through the gauge's pumps.
class CSurfaceDeice : public CPneumaticSubsystem {
public:
    static const SClassInfo classRecord;

    CSurfaceDeice();
    CSurfaceDeice(const CSurfaceDeice& other) : CSurfaceDeice() { *this = other; }
    CSurfaceDeice& operator=(const CSurfaceDeice& other);

    const SClassInfo* classInfo() const override { return &classRecord; }
    CSurfaceDeice* clone() const override;
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    void connect() override;
    void poll(float& elapsed) override;
    int receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) override;

    virtual void startCycle();
    // The minutes left, rounded up unless within 6 seconds of a whole minute.
    std::int32_t deiceMinutes() const;

    std::int32_t cycleTime() const { return cycleTime_; }
    float remainingTime() const { return remainingTime_; }

private:
    void setAirframeDeice(int on);

    CSimulatedObject* airplane_ = nullptr;
    std::int32_t cycleTime_ = 30;
    float remainingTime_ = 0.0f;
    std::int32_t dripSystem_ = 0;
};

// ---- the newer design ----

// The base of the newer vacuum consumers: its suction comes from the pumps that answer its
// pump messages ('mPmp').
class CPneumaticSystem : public CDependent {
public:
    static const SClassInfo classRecord;

    enum : std::int32_t { kLow = 1, kNormal = 2, kHigh = 3 };

    explicit CPneumaticSystem(std::uint32_t classTag) : CDependent(classTag) {}
    ~CPneumaticSystem() override;
    CPneumaticSystem& operator=(const CPneumaticSystem& other) { return copyFrom(other); }

    const SClassInfo* classInfo() const override { return &classRecord; }
    int handleTag(const char* tagText, CStream& stream) override;
    void connect() override;
    int receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) override;

    virtual CPneumaticSystem& copyFrom(const CPneumaticSystem& other);
    // Takes ownership.
    virtual void addPumpMessage(EventMessage* message);
    // The suction step every consumer's poll begins with.
    virtual void updateSuction(float step);
    virtual int isSuctionNormal() const;
    virtual int isSuctionHigh() const;
    virtual float pumpSuction();
    virtual int suctionAvailable() const;
    virtual int anyPumpAtDeicePressure() const;
    virtual int pumpsAtSuctionPressure() const;
    virtual int allPumpsInoperative() const;
    virtual void setDeice(int on);

    std::int32_t suctionState() const { return suctionState_; }
    const std::vector<EventMessage*>& pumpMessages() const { return pumpMessages_; }

protected:
    // The pump that answered the message; none before connect or when another kind answered.
    static CPneuPump* pumpOf(const EventMessage* message);

    std::vector<EventMessage*> pumpMessages_;  // owned
    std::int32_t suctionState_ = kLow;
};

// A newer pump: a subsystem of its own whose output is worked out whenever it is asked.
class CPneuPump : public CDependent {
public:
    static const SClassInfo classRecord;

    CPneuPump();
    CPneuPump& operator=(const CPneuPump& other) { return copyFrom(other); }

    const SClassInfo* classInfo() const override { return &classRecord; }
    CPneuPump* clone() const override;
    int handleTag(const char* tagText, CStream& stream) override;
    int receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) override;

    virtual CPneuPump& copyFrom(const CPneuPump& other);
    virtual void deiceOn() { settings_.targetPressure = settings_.deicePressure; }
    virtual void deiceOff() { settings_.targetPressure = settings_.suctionPressure; }
    virtual int atDeicePressure() const { return outputPressure_ == static_cast<float>(settings_.deicePressure); }
    virtual int atSuctionPressure() const { return outputPressure_ == static_cast<float>(settings_.suctionPressure); }
    // Works the output out afresh and keeps it.
    virtual float output();
    // The engine at or below the least rpm for suction, or the pump failed.
    virtual int isInoperative() const { return ratio() <= 0.0f; }
    // The output last worked out is above 2.
    virtual int isSuctionAvailable() const { return outputPressure_ > 2.0f; }
    virtual void setFailed(int failed) { pumpFailed_ = failed; }
    virtual int isFailed() const { return pumpFailed_; }
    virtual float ratio() const;
    virtual float engineRpm() const;

    std::int32_t targetPressure() const { return settings_.targetPressure; }

private:
    SPumpSettings settings_;
    float outputPressure_ = 0.0f;
    std::int32_t pumpFailed_ = 0;
};

// The vacuum indicator: shows the suction of its pumps.
class CVacuumIndicator : public CPneumaticSystem {
public:
    static const SClassInfo classRecord;

    CVacuumIndicator();

    const SClassInfo* classInfo() const override { return &classRecord; }
    CVacuumIndicator* clone() const override;
    void poll(float& elapsed) override { updateSuction(elapsed); }
    int receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) override;
};

// The wing de-ice switch: timed cycles through its pumps on an air vehicle.
class CWingDeice : public CPneumaticSystem {
public:
    static const SClassInfo classRecord;

    CWingDeice();
    CWingDeice(const CWingDeice& other) : CWingDeice() { *this = other; }
    CWingDeice& operator=(const CWingDeice& other);

    const SClassInfo* classInfo() const override { return &classRecord; }
    CWingDeice* clone() const override;
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    void connect() override;
    void poll(float& elapsed) override;
    int receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) override;

    virtual void startCycle();
    std::int32_t deiceMinutes() const;

    std::int32_t cycleTime() const { return cycleTime_; }
    float remainingTime() const { return remainingTime_; }

private:
    CSimulatedObject* airVehicle_ = nullptr;
    std::int32_t cycleTime_ = 30;
    float remainingTime_ = 0.0f;
};
