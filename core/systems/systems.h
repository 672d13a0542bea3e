// The systems container: every subsystem of one vehicle. It reads the vehicle's subsystem
// description, connects the subsystems after loading, drives their updates from the vehicle's
// step, answers and passes on the messages of the group `elec`, saves and restores their state
// in saved situations and runs the engine procedures.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

#include "core/base/streamable.h"
#include "core/object/eventhdl.h"
#include "core/subsystems/subsystem.h"
#include "support/stringsb.h"

class CSimulatedObject;
class CEngineManagerLink;
class CCheckSetManager;
class CFailureSetManager;

// Setting, section SIM: procedures run in instant mode.
extern int QuickStarts;

class CSystems : public CStreamableObject, public CEventHandler, public CSubsystemContainer {
public:
    explicit CSystems(std::uint32_t tag);
    ~CSystems() override;
    CSystems(const CSystems& other) : CSystems(other.tag_) { *this = other; }
    CSystems& operator=(const CSystems& other);
    CSystems* clone() const;

    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    virtual void listFiles(StringList& files);
    virtual void listRequestA(std::intptr_t argument);
    virtual void listRequestB(std::intptr_t argument);
    // The handler that answers a getd (else a refr) addressed to the tag, hardware and unit.
    virtual CEventHandler* findResponder(std::uint32_t tag, std::int32_t hardware, std::int32_t unit);

    int forwardMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) override;
    int receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) override;
    void className(StringSB& out) const override;
    void parentName(StringSB& out) const override;
    void addHelpLines(StringList& lines) const override;
    void classSignature(char (&out)[5]) const override;

    std::FILE* logFile() const override { return logFile_; }
    void requestPowerUpdate() override { powerUpdate_ = 1; }
    int subscribeAnnouncement(CAnnouncer& request) override;

    void setVehicle(CSimulatedObject* vehicle);
    void connectAll();
    void update();
    void forcePass();
    void subStep();
    CSubsystem* createSubsystem(std::uint32_t tag, int unit);
    void releaseSubsystems();
    void engineStart();
    void engineStop();
    void substituteEngineStart();
    void configure(int kind);
    void notifyVehicleReady();
    void stopSounds();
    void pauseSounds();
    void resumeSounds();
    // A new runner, this container its receiver, read from the stream.
    void replaceChecklists(CStream& stream);
    void replaceFailures(CStream& stream);

    std::uint32_t tag() const { return tag_; }
    CSimulatedObject* vehicle() const { return vehicle_; }
    const std::vector<CSubsystem*>& subsystems() const { return subsystems_; }
    const std::vector<CSubsystem*>& forcePassList() const { return forcePassList_; }
    std::int32_t batteryIndex() const { return batteryIndex_; }
    std::int32_t watchedEngine() const { return watchedEngine_; }
    std::int32_t procedureState() const { return procedureState_; }
    void setSubstituteStart(std::int32_t flag) { substituteStart_ = flag; }
    const StringSB& fileName() const { return fileName_; }
    const StringSB& pendingChecklist() const { return pendingChecklist_; }
    float pendingChecklistDelay() const { return pendingChecklistDelay_; }
    float pendingFailureDelay() const { return pendingFailureDelay_; }
    CCheckSetManager* checklists() const { return checklists_; }
    CFailureSetManager* failures() const { return failures_; }

    // The vehicle's `elec` tag: in a vehicle description the previous container is deleted
    // and a new one with the tag is made, given the vehicle, read from the stream and made a
    // receiver of the vehicle's messages; in a saved situation the existing one reads its
    // state. Returns the vehicle's container from then on.
    static CSystems* readForVehicle(CSystems* existing, CSimulatedObject* vehicle, std::uint32_t tag, CStream& stream);

private:
    CEngineManagerLink* engineManager() const;
    void readFile(const StringSB& name);
    void readEntry(CStream& stream);
    void checkPostEngineStart();
    void checkPostEngineStop();
    void writeAnnouncements();
    void deleteSubsystems();
    // Runs a procedure: the runner's instant flag, its queue emptied unless asked to keep it,
    // then the checklist of that type.
    void runProcedure(const char* type, std::int32_t instant, bool keepQueue = false);

    std::uint32_t tag_ = 0;
    CSimulatedObject* vehicle_ = nullptr;
    std::vector<CSubsystem*> subsystems_;  // owned
    std::vector<CSubsystem*> forcePassList_;
    std::vector<CSubsystem*> subStepList_;
    std::int32_t substituteStart_ = 0;
    std::int32_t announce_ = 0;
    std::int32_t batteryIndex_ = 1;
    std::int32_t watchedEngine_ = 0;
    std::int32_t powerUpdate_ = 0;
    std::int32_t procedureState_ = 0;
    CCheckSetManager* checklists_ = nullptr;   // owned
    CFailureSetManager* failures_ = nullptr;  // owned
    std::FILE* logFile_ = nullptr;
    StringSB pendingChecklist_;
    float pendingChecklistDelay_ = 0.0f;
    StringSB pendingFailure_;
    float pendingFailureDelay_ = 0.0f;
    StringSB fileName_;
    std::vector<StringSB> filesBeingRead_;  // `file` descriptions open right now
};
