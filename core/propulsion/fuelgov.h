// The fuel-flow governor (a throttle-scheduled command, a feedback and a PD law moving a
// governed flow between its schedules) and the fuel grades an engine accepts.
#pragma once

#include <cstdint>
#include <vector>

#include "core/base/streamable.h"
#include "core/base/table.h"

class CDebugTextTarget;

class CFuelGovernor : public CStreamableObject {
public:
    CFuelGovernor();
    CFuelGovernor(const CFuelGovernor&) = delete;
    CFuelGovernor& operator=(const CFuelGovernor&) = delete;
    ~CFuelGovernor() override;

    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;

    void prepare();  // the tables that exist and are not prepared
    void step(double gain, double dt);
    void stepFromThrottle(double dt);
    double getFlow(int unit) const { return unit == 0 ? flow / 3600.0 : flow; }
    double scheduledGain();  // the gain table at the throttle, 1 without it
    void printDebugInfo(CDebugTextTarget& display);
    void copyFrom(const CFuelGovernor& other);
    CFuelGovernor* clone() const;

    CTable* throttleTable = nullptr;
    CTable* gainTable = nullptr;
    double errorLimit = 0.0;
    double proportionalGain = 0.0;
    double derivativeGain = 0.0;
    double command = 0.0;
    double feedback = 0.0;
    double flow = 0.0;
    double throttleInput = 0.0;
    double lastError = 0.0;
    double spare = 0.0;
    double minFlow = 0.0;
    double minFlowHigh = 0.0;
    double maxFlow = 0.0;
    double maxFlowReserve = 0.0;
    char idleSchedule[5] = "_LO_";
    std::int32_t reserve = 0;
};

class CEngineFuelData : public CStreamableObject {
public:
    int handleTag(const char* tagText, CStream& stream) override;

    std::int32_t grade = 0;
    float powerFactor = 1.0f;
    float wearFactor = 1.0f;
};

class CEngineFuelDataSet : public CStreamableObject {
public:
    CEngineFuelDataSet() = default;
    CEngineFuelDataSet(const CEngineFuelDataSet&) = delete;
    CEngineFuelDataSet& operator=(const CEngineFuelDataSet&) = delete;
    ~CEngineFuelDataSet() override;

    int handleTag(const char* tagText, CStream& stream) override;
    // The entry of that grade, remembered for the next call; null when none.
    CEngineFuelData* findGrade(std::int32_t grade);
    CEngineFuelDataSet* clone() const;
    bool isEmpty() const { return entries.empty(); }
    std::size_t count() const { return entries.size(); }
    int searches = 0;  // list walks made by findGrade, for tests

private:
    std::vector<CEngineFuelData*> entries;  // owned
    CEngineFuelData* current = nullptr;
};
