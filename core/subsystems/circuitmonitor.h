// Electrical meters: an ammeter, a voltmeter and a frequency meter. Each watches one other
// dependent of the network, reads its load, voltage or frequency, passes it through an optional
// conversion polynomial and shows the result as its lagged indication.
#pragma once

#include "core/subsystems/dependent.h"

class CPolynomial;
// Leaves classInfo and clone to the concrete meters: each of the three supplies both, so it is
// identified and copied as its own type.
class CCircuitMonitor : public CDependent {
public:
    static const SClassInfo classRecord;

    explicit CCircuitMonitor(std::uint32_t classTag);
    ~CCircuitMonitor() override;
    // Copy construction is closed. A meter is copied by building a default one and assigning to
    // it, so assignment decides what becomes of the pointers below.
    CCircuitMonitor(const CCircuitMonitor&) = delete;
    CCircuitMonitor& operator=(const CCircuitMonitor& other);

    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    void connect() override;
    int receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) override;
    // The reading through the conversion polynomial, when there is one.
    virtual double convert(double x) const;

    // Starts out null and stays so until a dependent has been linked; check it before use.
    CDependent* watched() const { return watched_; }

protected:
    EventMessage* monitorMessage_ = nullptr;
    CDependent* watched_ = nullptr;
    CPolynomial* polynomial_ = nullptr;
};

class CAmmeter : public CCircuitMonitor {
public:
    static const SClassInfo classRecord;
    // A new ammeter is kPlain. setLoadMeter and setChargeMeter each overwrite the mode, so the
    // later call wins and neither leads back to kPlain.
    enum : std::int32_t { kPlain, kLoadMeter, kChargeMeter };

    CAmmeter();
    // The default constructor runs first, so operator= finds initialised members to replace.
    CAmmeter(const CAmmeter& other) : CAmmeter() { *this = other; }
    CAmmeter& operator=(const CAmmeter& other);
    const SClassInfo* classInfo() const override { return &classRecord; }
    CAmmeter* clone() const override;
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    void poll(float& elapsed) override;
    virtual void setChargeMeter() { mode_ = kChargeMeter; }
    virtual void setLoadMeter() { mode_ = kLoadMeter; }

    std::int32_t mode() const { return mode_; }

private:
    std::int32_t mode_ = kPlain;
};

class CVoltmeter : public CCircuitMonitor {
public:
    static const SClassInfo classRecord;

    CVoltmeter();
    CVoltmeter(const CVoltmeter& other) : CVoltmeter() { *this = other; }
    CVoltmeter& operator=(const CVoltmeter& other);
    const SClassInfo* classInfo() const override { return &classRecord; }
    CVoltmeter* clone() const override;
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    void prepareMessages() override;
    void poll(float& elapsed) override;

    // Hands out the member itself; the reference lasts no longer than the meter.
    CAnnouncer& lowVoltageAnnouncer() { return lowAnnouncer_; }

private:
    std::int32_t lowLimit_ = 0;
    CAnnouncer lowAnnouncer_;
};

// Adds no state of its own. Because the base deletes its copy constructor, this class has no
// usable one either, so clone has to go through a default object and assignment.
class CFrequencyMeter : public CCircuitMonitor {
public:
    static const SClassInfo classRecord;

    CFrequencyMeter();
    const SClassInfo* classInfo() const override { return &classRecord; }
    CFrequencyMeter* clone() const override;
    void poll(float& elapsed) override;
};
