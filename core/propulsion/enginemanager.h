// The engine manager and the engine as far as the subsystems and their container use them so
// far: numbered engines, the running queries and the substitute start, and an engine that keeps
// the values its bound subsystems write. The engine models replace the engine here.
#pragma once

#include <cstdint>
#include <vector>

#include "core/subsystems/enginelink.h"

class CEngine : public CEngineLink {
public:
    bool isMotoring() const override { return starter_ != 0 && state_ != kRunning; }
    std::int32_t getEngineState() const override { return state_; }
    void setEngineState(std::int32_t state) override { state_ = state; }
    std::int32_t getStarter() const override { return starter_; }
    void setStarter(std::int32_t on) override { starter_ = on; }
    std::int32_t getIgnition(std::int32_t element) const override;
    void setIgnition(std::int32_t on, std::int32_t element) override;
    double getThrottle() const override { return throttle_; }
    void setThrottle(double x) override { throttle_ = x < 0.0 ? 0.0 : x > 1.0 ? 1.0 : x; }
    // Runs at once (the substitute start).
    virtual void startRunning() { state_ = kRunning; }

private:
    std::int32_t state_ = kOff;
    std::int32_t starter_ = 0;
    std::int32_t ignition_ = 0;
    double throttle_ = 0.0;
};

class CEngineManager : public CEngineManagerLink {
public:
    CEngineManager() = default;
    ~CEngineManager() override;
    CEngineManager(const CEngineManager&) = delete;
    CEngineManager& operator=(const CEngineManager&) = delete;

    // Takes the engine; it becomes the next number.
    void addEngine(CEngine* engine);
    CEngineLink* getEngine(std::int32_t number) const override;
    std::int32_t getEngineCount() const override { return static_cast<std::int32_t>(engines_.size()); }
    void startAllAtOnce() override;
    bool allEnginesRunning() const override;
    bool allEnginesStopped() const override;
    bool noEngineRunning() const override;

private:
    std::vector<CEngine*> engines_;
};
