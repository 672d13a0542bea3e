// The storage battery: a dependent that keeps a state of charge. It drains while it alone
// carries the load below it, recharges while generating sources cover that load, goes off when
// flat (when batteries may run flat) and announces a low charge.
#pragma once

#include "core/subsystems/dependent.h"

// Settings, section SIM: batteries may run flat; the drain multiplier times 10,000.
extern int finiteBatteryLife;
extern int batteryDrainGainTimes10k;

class CBattery : public CDependent {
public:
    static const SClassInfo classRecord;

    CBattery();
    ~CBattery() override;
    CBattery(const CBattery& other) : CBattery() { *this = other; }
    CBattery& operator=(const CBattery& other);

    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    CBattery* clone() const override;
    void prepareMessages() override;
    int receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) override;
    void poll(float& elapsed) override;
    float totalLoad() override;

    virtual void setChargeRate(float rate) { chargeRate_ = rate; }
    // Amp-hours; 0 stops the drain.
    virtual void setLife(float ampHours);
    virtual void setCharge(float charge);
    virtual void setChargingLoad(float amperes) { chargingLoad_ = -amperes; }
    virtual float getCharge() const { return charge_; }
    // 0 for a full battery, negative while it can take charge.
    virtual float chargingCurrent() const;
    // Shares the load below among the generating sources; returns what they do not cover.
    virtual float settleWithSources(float load);

    std::int32_t chargeMode() const { return chargeMode_; }
    float drainFactor() const { return drainFactor_; }
    float chargingLoad() const { return chargingLoad_; }
    CAnnouncer& lowAnnouncer() { return lowAnnouncer_; }

private:
    float charge_ = 1.0f;
    float chargeRate_ = 0.000555556f;
    float drainFactor_ = 1.0f / 108000.0f;
    float chargingLoad_ = -60.0f;
    std::int32_t chargeMode_ = 0;
    float evaluationTimer_ = 60.0f;
    float evaluationPeriod_ = 60.0f;
    float lowThreshold_ = 0.0f;
    CAnnouncer lowAnnouncer_;
};
