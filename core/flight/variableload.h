// The payload: named weights (lb) at fixed places about the design CG, each with optional
// limits, and sections of rows and columns of seats. The manager sums their mass and moments
// for the vehicle's mass properties.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/base/streamable.h"
#include "core/math/vector.h"
#include "core/sim/vehicleparts.h"
#include "support/clone.h"
#include "support/stringsb.h"

class CVariableLoad : public CStreamableObject {
public:
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    void readFinished() override { afterRead(); }
    // Normalises the limits and the load; returns the empty flag.
    virtual int afterRead();
    virtual CVariableLoad* clone() const { return cloneOf(*this); }
    virtual std::int32_t highLimit() const { return upperLimit; }
    virtual std::int32_t lowLimit() const { return lowerLimit; }
    // 0 when refused.
    virtual int setLoad(std::int32_t pounds);
    virtual int setHighLimit(std::int32_t pounds);
    virtual int setLowLimit(std::int32_t pounds);

    StringSB name;
    std::uint8_t mayBeEmpty = 1;
    std::uint8_t empty = 1;
    SVector position;  // ft about the design CG, x right, y up, z forward
    std::int32_t load = 0;
    std::int32_t lowerLimit = 0;
    std::int32_t upperLimit = 0;
    std::int32_t section = 0;
    std::int32_t row = 0;
    std::int32_t column = 0;
};

class CVariableLoadSection : public CStreamableObject {
public:
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    void readFinished() override;
    virtual CVariableLoadSection* clone() const { return cloneOf(*this); }

    StringSB name;
    SVector position;
    std::int32_t load = 0;
    std::int32_t lowerLimit = 0;
    std::int32_t upperLimit = 0;
    std::int32_t rows = 1;
    std::int32_t columns = 1;
    double rowDistance = 0.0;
    double columnDistance = 0.0;
    SVector stagger;
};

class CVariableLoadManager : public CVehiclePart {
public:
    CVariableLoadManager() = default;
    CVariableLoadManager(const CVariableLoadManager&) = delete;
    CVariableLoadManager& operator=(const CVariableLoadManager&) = delete;

    int handleTag(const char* tagText, CStream& stream) override;
    void readFinished() override { computeMassProperties(); }
    void listFiles(StringList& files) override;
    CVariableLoadManager* clone() const override;
    bool massReport(double& mass, SVector& moment, SVector& inertia) override;
    // The sums over the loads; returns the number of loads.
    virtual int computeMassProperties();

    const std::vector<std::unique_ptr<CVariableLoad>>& loads() const { return loads_; }
    const std::vector<std::unique_ptr<CVariableLoadSection>>& sections() const { return sections_; }
    float mass() const { return mass_; }
    const SVector& firstMoment() const { return firstMoment_; }
    const SVector& secondMoment() const { return secondMoment_; }
    const StringSB& fileName() const { return fileName_; }

private:
    std::vector<std::unique_ptr<CVariableLoad>> loads_;
    std::vector<std::unique_ptr<CVariableLoadSection>> sections_;
    float mass_ = 0.0f;
    float unused_ = 0.0f;
    SVector firstMoment_;
    SVector secondMoment_;
    StringSB fileName_;
    int fileDepth_ = 0;
};
