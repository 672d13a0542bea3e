// The engine manager as far as the subsystems and their container use it so far: numbered
// engines (any engine model, seen through its link), the running queries and the substitute
// start.
#pragma once

#include <cstdint>
#include <vector>

#include "core/subsystems/enginelink.h"

class CEngineManager : public CEngineManagerLink {
public:
    CEngineManager() = default;
    ~CEngineManager() override;
    CEngineManager(const CEngineManager&) = delete;
    CEngineManager& operator=(const CEngineManager&) = delete;

    // Takes the engine; it becomes the next number.
    void addEngine(CEngineLink* engine);
    CEngineLink* getEngine(std::int32_t number) const override;
    std::int32_t getEngineCount() const override { return static_cast<std::int32_t>(engines_.size()); }
    void startAllAtOnce() override;
    bool allEnginesRunning() const override;
    bool allEnginesStopped() const override;
    bool noEngineRunning() const override;

private:
    std::vector<CEngineLink*> engines_;
};
