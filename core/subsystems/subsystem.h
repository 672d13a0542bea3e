// The base of every aircraft subsystem: its identity (class tag, unit id, unit number,
// hardware kind), the description tags every subsystem shares, the update-period gate, the
// smoothed indication, the message through which it publishes its changes, pointer requests to
// other subsystems, a looped sound and debug lines in the container's log.
#pragma once

#include <cstdint>
#include <cstdio>

#include "core/base/streamable.h"
#include "core/object/eventhdl.h"
#include "core/object/instance.h"
#include "support/stringsb.h"

class CSimulatedObject;
class CSubsystem;
class CAnnouncer;
class EventMessage;
class StringList;
struct SSoundHandle;

// A registrable class's record: name, tag, creator (none for abstract classes) and the record
// of the class it derives from.
struct SClassInfo {
    SClassInfo(const char* className, std::uint32_t classTag, InstanceCreator classCreator,
               const SClassInfo* parentInfo, std::int32_t flags);
    SClassInfo(const SClassInfo&) = delete;
    SClassInfo& operator=(const SClassInfo&) = delete;

    StringSB name;
    std::uint32_t tag = 0;
    InstanceCreator creator = nullptr;
    const SClassInfo* parent = nullptr;
    std::int32_t reserved = 0;
};
void initClassInfo(SClassInfo& info, const char* className, std::uint32_t classTag, InstanceCreator classCreator,
                   const SClassInfo* parentInfo, std::int32_t flags);

// The systems container as its subsystems reach it; the container's class sits above them.
class CSubsystemContainer {
public:
    virtual ~CSubsystemContainer() = default;
    // "subsystem.log" while it is open, else none.
    virtual std::FILE* logFile() const = 0;
    // Loads and voltages are evaluated again before the next update.
    virtual void requestPowerUpdate() = 0;
    // Offers a listener's request to every subsystem; 1 when one took it.
    virtual int subscribeAnnouncement(CAnnouncer& request) = 0;
};

class CSubsystem : public CStreamableObject, public CEventHandler {
public:
    static const SClassInfo classRecord;

    CSubsystem() = default;
    // The class tag, which is also the unit id until a description names another.
    explicit CSubsystem(std::uint32_t classTag) : classTag_(classTag), unitId_(classTag) {}
    ~CSubsystem() override;
    CSubsystem(const CSubsystem&) = delete;
    // Takes the description and running figures, not the unique id, debug flag or silence.
    CSubsystem& operator=(const CSubsystem& other);

    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    int forwardMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) override;
    void className(StringSB& out) const override;
    void parentName(StringSB& out) const override;
    void addHelpLines(StringList& lines) const override;
    void classSignature(char (&out)[5]) const override;

    virtual const SClassInfo* classInfo() const { return nullptr; }
    virtual void collectSoundFiles(StringList& files);
    virtual void emptyHookA(std::intptr_t) {}
    virtual void emptyHookB(std::intptr_t) {}
    virtual void stopSound();
    virtual void pauseSound() {}
    virtual void resumeSound();
    virtual void prepareMessages();
    virtual void onVehicleReady() {}
    virtual void updateForcePass(float step) { (void)step; }
    // The regular update, given the gated step in seconds.
    virtual void poll(float& elapsed) { (void)elapsed; }
    virtual void subStep() {}
    virtual void setupAnnouncers() {}
    virtual void evaluatePower() {}
    virtual void setVoltage(float volts) { (void)volts; }
    virtual void connect() {}
    virtual CSubsystem* clone() const { return nullptr; }
    virtual void setTypeTag(std::uint32_t tag) { typeTag_ = tag; }
    virtual std::int32_t getHardware() const { return hardware_; }
    virtual void setHardware(std::int32_t kind) { hardware_ = kind; }
    virtual float getIndication() const { return indication_; }
    float* indicationPointer() { return &indication_; }
    // Asks the subsystem addressed by the group tag and hardware kind for a pointer; the pointer
    // comes back in `pointer` (unchanged when nobody answers, which is logged).
    virtual void requestPointer(std::uint32_t group, void*& pointer, std::int32_t hardware);
    virtual void requestIntPointer(std::uint32_t group, std::int32_t*& pointer, std::int32_t hardware);
    virtual void requestRealPointer(std::uint32_t group, double*& pointer, std::int32_t hardware);
    // Set the member and, when it changed, send `chan` with the value; 1 when it changed.
    virtual int publishFloat(float& member, float value);
    virtual int publishInt(std::int32_t& member, std::int32_t value);
    virtual int publishFloatWith(float& member, float value, EventMessage& message);
    virtual int publishIntWith(std::int32_t& member, std::int32_t value, EventMessage& message);
    virtual int publishFloatTagged(std::uint32_t dataTag, float& member, float value, std::int32_t hardware,
                                   std::int32_t unit);
    virtual int publishIntTagged(std::uint32_t dataTag, std::int32_t& member, std::int32_t value, std::int32_t hardware,
                                 std::int32_t unit);
    virtual float getOffValue() const { return 0.0f; }
    virtual void setOffValue(float) {}
    virtual void describe(StringList& lines) const;
    // The update-period gate: the step to update with, or 0 to skip this call.
    virtual float periodStep(float step);
    virtual void requestPowerUpdate();
    virtual bool isOwnedBy(const CSimulatedObject* vehicle) const { return vehicle == owner_; }
    virtual void updateActivity() {}
    virtual void setUpdatePeriod(float seconds);
    virtual void setOwner(CSimulatedObject* owner) { owner_ = owner; }
    // The owner's systems container; none without owner.
    virtual CSubsystemContainer* getSystems() const { return owner_ ? container_ : nullptr; }
    virtual std::FILE* getLogFile() const;
    virtual void dumpIdentity() const;
    virtual void debugDump(const EventMessage& message) const;
    virtual void reportAddressDenied(const char* tagText, std::int32_t hardware) const;
    // Moves the indication toward the target by timK's lag, else ratK's rate, else at once.
    virtual float lagIndication(float target, float step);
    virtual void buildMessageInfo();

    // The subsystem's on/off state: 0 off, non-zero on.
    virtual int getState() const { return 0; }

    void makeUniqueId();
    // The handler that answers a getd (else a refr) addressed to the unit id; none when nobody.
    CEventHandler* findResponder(std::uint32_t unitIdTag, std::int32_t hardware, std::int32_t unit);

    std::uint32_t classTag() const { return classTag_; }
    std::uint32_t typeTag() const { return typeTag_; }
    std::uint32_t unitId() const { return unitId_; }
    // Whether a message is addressed here: to the unit id, this hardware and this unit.
    bool isAddressedBy(EventMessage& message) const;
    void setUnitId(std::uint32_t tag) { unitId_ = tag; }
    void getUnitIdText(char (&out)[5]) const;
    std::int32_t unitNumber() const { return unitNumber_; }
    std::int32_t getUnitNumber() const { return unitNumber_; }
    const StringSB& uniqueId() const { return uniqueId_; }
    void setUniqueId(const StringSB& id) { uniqueId_ = id; }
    CSimulatedObject* owner() const { return owner_; }
    void setContainer(CSubsystemContainer* container) { container_ = container; }
    EventMessage* messageInfo() const { return messageInfo_; }
    float updatePeriod() const { return updatePeriod_; }
    float updateCountdown() const { return updateCountdown_; }
    std::int32_t forcePassFlag() const { return forcePassFlag_; }
    std::int32_t subStepFlag() const { return subStepFlag_; }
    std::int32_t debugFlag() const { return debugFlag_; }
    std::int32_t silentState() const { return silentState_; }
    float lagRate() const { return lagRate_; }
    SSoundHandle* sound() const { return sound_; }

protected:
    // The identity and timing lines of a vehicle description, each when it is not the default,
    // so that a written description reads back to the same subsystem.
    void writeIdentity(CStream& stream);

    std::uint32_t classTag_ = 0;
    std::uint32_t typeTag_ = 0;
    std::uint32_t unitId_ = 0;
    StringSB uniqueId_;
    std::int32_t unitNumber_ = 1;
    CSimulatedObject* owner_ = nullptr;
    float indication_ = 0.0f;
    float lagRate_ = 0.0f;
    float rateLimitK_ = 0.0f;
    std::int32_t hardware_ = 0;
    float updatePeriod_ = 0.0f;
    float updateCountdown_ = 0.0f;
    std::int32_t forcePassFlag_ = 0;
    std::int32_t subStepFlag_ = 0;
    std::int32_t debugFlag_ = 0;
    EventMessage* messageInfo_ = nullptr;
    SSoundHandle* sound_ = nullptr;
    std::int32_t silentState_ = 1;
    CSubsystemContainer* container_ = nullptr;
};

// A message description as a framed object, as EventMessage::readSpec reads it back.
void writeMessageObject(CStream& stream, const EventMessage* message);

// A new subsystem of the class registered under the tag in the family `subs`; stops the
// program when none is or when the object made is not of that class. The caller owns it.
CSubsystem* CreateSubsystem(std::uint32_t tag, int unit = 0);
