// The cockpit's face of the tank fuel model: subsystems that name an engine's fuel group and
// optionally one of its tanks by 1-based numbers, find them when the vehicle connects, and
// show (quantity, flow, pressure), switch (pumps, tank valves) or feed (engine and auxiliary
// demand) them. The model itself sits above; it is reached through the vehicle link.
#pragma once

#include <cstdint>

#include "core/subsystems/dependent.h"
#include "core/subsystems/enginelink.h"

class CFuelSubsystem : public CDependent {
public:
    static const SClassInfo classRecord;

    explicit CFuelSubsystem(std::uint32_t classTag) : CDependent(classTag) {}
    CFuelSubsystem(const CFuelSubsystem&) = delete;
    CFuelSubsystem& operator=(const CFuelSubsystem& other);

    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    // Finds the fuel model (fatal without one), the group and the tank, and attaches to the engine.
    void connect() override;
    void buildMessageInfo() override;
    int receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) override;

    std::int32_t tankNumber() const { return tankNumber_; }
    std::int32_t engineNumber() const { return engineNumber_; }
    CFuelModelLink* fuelModel() const { return fuelModel_; }
    // The tank is named and exists in the group.
    bool hasTankRecord() const {
        return engineRecord_ && tankNumber_ > 0 && tankNumber_ <= engineRecord_->groupTankCount();
    }

protected:
    // The message is addressed here: the unit id, and the hardware, unit, engine and tank words
    // that the class tests.
    bool addressedHere(EventMessage& message, bool hardware, bool unit, bool tank) const;
    // The announcer carries this subsystem's address under the tag and is listed once.
    void listOwnAnnouncer(CAnnouncer& announcer, const char* tag);
    // The group records are looked up at connect (an APU source looks none up).
    virtual bool looksUpRecords() const { return true; }
    // Messages must carry this tank's number (or none).
    virtual bool testsTankWord() const { return true; }

    CFuelModelLink* fuelModel_ = nullptr;
    CFuelGroupLink* engineRecord_ = nullptr;
    std::int32_t tankNumber_ = 0;
    std::int32_t engineNumber_ = 0;
};

class CFuelGage : public CFuelSubsystem {
public:
    static const SClassInfo classRecord;

    CFuelGage();
    CFuelGage(const CFuelGage& other) : CFuelGage() { *this = other; }
    CFuelGage& operator=(const CFuelGage& other);

    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    CFuelGage* clone() const override;
    void prepareMessages() override;
    void poll(float& elapsed) override;
    int receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) override;

    virtual double getFuelFraction() const;
    virtual double getFuelQuantity() const;

    float lagRatio() const { return lagRatio_; }
    std::int32_t lowFuelLimit() const { return lowFuel_; }
    CAnnouncer& lowAnnouncer() { return lowAnnouncer_; }

private:
    float lagRatio_ = 1.0f;
    std::int32_t lowFuel_ = 0;
    std::uint32_t displayUnit_ = 0;
    CAnnouncer lowAnnouncer_;
};

class CFuelflowGage : public CFuelSubsystem {
public:
    static const SClassInfo classRecord;

    CFuelflowGage();
    CFuelflowGage(const CFuelflowGage& other) : CFuelflowGage() { *this = other; }
    CFuelflowGage& operator=(const CFuelflowGage& other);

    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    CFuelflowGage* clone() const override;
    void prepareMessages() override;
    void poll(float& elapsed) override;
    int receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) override;

    // Pounds per second; none for a named tank.
    virtual double getFuelFlow() const;

    std::int32_t units() const { return units_; }
    CAnnouncer& lowAnnouncer() { return lowAnnouncer_; }

private:
    std::int32_t units_ = 1;
    std::int32_t lowFlow_ = 0;
    CAnnouncer lowAnnouncer_;
};

class CFuelPressureGage : public CFuelSubsystem {
public:
    static const SClassInfo classRecord;

    CFuelPressureGage();
    CFuelPressureGage(const CFuelPressureGage& other) : CFuelPressureGage() { *this = other; }
    CFuelPressureGage& operator=(const CFuelPressureGage& other);

    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    CFuelPressureGage* clone() const override;
    void prepareMessages() override;
    void poll(float& elapsed) override;
    int receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) override;

    virtual double getFuelPressure() const;

    CAnnouncer& lowAnnouncer() { return lowAnnouncer_; }

private:
    std::int32_t lowPressure_ = 0;
    CAnnouncer lowAnnouncer_;
};

class CFuelPumpControl : public CFuelSubsystem {
public:
    static const SClassInfo classRecord;

    CFuelPumpControl() : CFuelPumpControl(makeTag("fpsw")) {}
    explicit CFuelPumpControl(std::uint32_t classTag);
    CFuelPumpControl(const CFuelPumpControl& other) : CFuelPumpControl(other.classTag_) { *this = other; }
    CFuelPumpControl& operator=(const CFuelPumpControl& other);

    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    CFuelPumpControl* clone() const override;
    void updateActivity() override;
    int receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) override;

    virtual void setPump(int on);
    virtual int isPumpOn() const;

    std::int32_t pumpNumber() const { return pumpNumber_; }

private:
    std::int32_t pumpNumber_ = 0;
    std::int32_t byCircuit_ = 0;
};

class CEngineFuelPump : public CFuelPumpControl {
public:
    static const SClassInfo classRecord;

    CEngineFuelPump();
    CEngineFuelPump(const CEngineFuelPump& other) : CEngineFuelPump() { *this = other; }
    CEngineFuelPump& operator=(const CEngineFuelPump& other);

    const SClassInfo* classInfo() const override { return &classRecord; }
    CEngineFuelPump* clone() const override;
    // Fatal without the vehicle's engine manager.
    void connect() override;
    void poll(float& elapsed) override;

    virtual double getEngineRpm() const;

private:
    CEngineManagerLink* engineManager_ = nullptr;
};

class CFuelTank : public CFuelSubsystem {
public:
    static const SClassInfo classRecord;

    CFuelTank();
    CFuelTank(const CFuelTank& other) : CFuelTank() { *this = other; }
    CFuelTank& operator=(const CFuelTank& other);

    const SClassInfo* classInfo() const override { return &classRecord; }
    CFuelTank* clone() const override;
    void connect() override;
    int receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) override;

    virtual int getTankSelector() const;
    virtual void setTankSelector(int on);

private:
    // The selector as last announced, taken from the tank at connect.
    std::int32_t selector_ = 0;
};

class CFuelSource : public CFuelSubsystem, public CEngineControlLink {
public:
    static const SClassInfo classRecord;

    CFuelSource();
    CFuelSource(const CFuelSource& other) : CFuelSource() { *this = other; }
    CFuelSource& operator=(const CFuelSource& other);

    const SClassInfo* classInfo() const override { return &classRecord; }
    CFuelSource* clone() const override;
    int receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) override;

    virtual int hasFuel() const;
    virtual int isSelectorOn() const;
    virtual void setSelector(int on);
    virtual void applyFuelDemand();
    virtual void setAuxiliaryDemand(double poundsPerSecond);

    // The engine's side.
    Kind controlKind() const override { return kFuelSource; }
    bool sourceHasFuel() const override { return hasFuel() != 0; }
    void setEngineDemand(double poundsPerSecond) override;

    double engineDemand() const { return engineDemand_; }
    double auxiliaryDemand() const { return auxiliaryDemand_; }

private:
    double auxiliaryDemand_ = 0.0;
    double engineDemand_ = 0.0;
};

class CAPUFuelSource : public CFuelSubsystem {
public:
    static const SClassInfo classRecord;

    CAPUFuelSource();
    ~CAPUFuelSource() override;
    CAPUFuelSource(const CAPUFuelSource& other) : CAPUFuelSource() { *this = other; }
    CAPUFuelSource& operator=(const CAPUFuelSource& other);

    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    void readFinished() override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    CAPUFuelSource* clone() const override;
    // Asks for its fuel source by the message; one described without a message is refused.
    void connect() override;

    virtual int hasFuel() const;
    virtual void setApuDemand(double poundsPerSecond);

    CFuelSource* fuelSource() const { return fuelSource_; }
    bool refused() const { return refused_; }

protected:
    bool looksUpRecords() const override { return false; }

private:
    EventMessage* sourceMessage_ = nullptr;  // owned
    CFuelSource* fuelSource_ = nullptr;
    bool refused_ = false;
};
