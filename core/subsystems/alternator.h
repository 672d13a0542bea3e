// Engine-driven electrical sources: on while the engine turns within the range they regulate,
// announcing low output below it and over-speed above it, and supplying up to their maximum
// current when the battery shares the load of the buses among the sources.
#pragma once

#include <cstdint>

#include "core/subsystems/enginesubsystem.h"

class CAlternator : public CEngineSubsystem {
public:
    static const SClassInfo classRecord;

    CAlternator() : CAlternator(makeTag("natr")) {}
    CAlternator(const CAlternator& other) : CAlternator() { *this = other; }
    CAlternator& operator=(const CAlternator& other);

    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    CAlternator* clone() const override;
    void prepareMessages() override;
    void poll(float& elapsed) override;
    // The bus load protocol: the load below, the supply offered, the share taken.
    float totalLoad() override;
    void countSources(std::int32_t* count, float* capacity) override;
    void shareDemand(std::int32_t* count, float* demand) override;

    virtual void setMaxCurrent(float amps);
    virtual void setRegulatedRange(float low, float high);
    // The value the source follows: the alternator by its RPM option, the generator N1.
    virtual double drivingValue() const;

    float lowRpm() const { return lowRpm_; }
    float highRpm() const { return highRpm_; }
    float maxCurrent() const { return maxCurrent_; }
    CAnnouncer& lowAnnouncer() { return lowAnnouncer_; }
    CAnnouncer& highAnnouncer() { return highAnnouncer_; }

protected:
    explicit CAlternator(std::uint32_t classTag);

    float lowRpm_ = 950.0f;
    float highRpm_ = 2700.0f;
    float maxCurrent_ = 0.0f;
    CAnnouncer lowAnnouncer_;
    CAnnouncer highAnnouncer_;
};

class CGenerator : public CAlternator {
public:
    static const SClassInfo classRecord;

    CGenerator();
    CGenerator(const CGenerator& other) : CGenerator() { *this = other; }
    CGenerator& operator=(const CGenerator& other);

    const SClassInfo* classInfo() const override { return &classRecord; }
    CGenerator* clone() const override;
    double drivingValue() const override { return getN1(); }
};
