// The flap lever with its detents and dump gate, the high-lift lever for slats and similar
// devices, and the flap position gauge.
#pragma once

#include <cstdint>
#include <vector>

#include "core/subsystems/controller.h"

// A lever with two indexes into detents_: the one selected and the one the flaps are driven to.
// The angle itself is indication_, which poll() moves over time.
class CFlapControl : public CController {
public:
    static const SClassInfo classRecord;
    CFlapControl();
    // Runs the default constructor first, so whatever operator= does not copy still starts with
    // its normal value.
    CFlapControl(const CFlapControl& other) : CFlapControl() { *this = other; }
    CFlapControl& operator=(const CFlapControl& other);

    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    void poll(float& elapsed) override;
    void connect() override;
    CFlapControl* clone() const override;
    void updateActivity() override;
    int receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) override;

    // The angle reached so far, which differs from the angle of the selected detent during travel.
    double getAngle() override { return indication_; }
    double getPosition() override { return getFlapFraction(); }
    // The last detent's angle; 0 without detents.
    double getScale() override;
    int isBipolar() override { return 0; }

    // Steps from selected_, so several steps add up even while the flaps do not follow. At either
    // end setDetent() keeps the index in range.
    virtual void extendFlaps() { setDetent(selected_ + 1); }
    virtual void retractFlaps() { setDetent(selected_ - 1); }
    // Asks for the last detent, but with a closed gate setDetent() stops at the one just below
    // dumpIndex_.
    virtual void fullFlaps() { setDetent(static_cast<std::int32_t>(detents_.size()) - 1); }
    virtual void flapsUp() { setDetent(0); }
    // The share of full travel; 0 without detents or with a last detent of 0.
    virtual double getFlapFraction();
    virtual void openDumpGate();
    virtual void closeDumpGate();
    virtual int isDumpGateOpen() { return dumpGate_ ? 0 : 1; }
    virtual std::int32_t getCurrentDetent() { return current_; }
    virtual void setDetent(std::int32_t index);

    std::int32_t selectedDetent() const { return selected_; }
    const std::vector<std::int32_t>& detents() const { return detents_; }
    const std::vector<std::int32_t>& speedLimits() const { return speedLimits_; }

private:
    // The index the lever asks for, already clamped.
    std::int32_t selected_ = 0;
    // The index the flaps move toward; it takes over selected_ only while active.
    std::int32_t current_ = 0;
    // Angles by detent index. The last one is taken as full travel.
    std::vector<std::int32_t> detents_;
    // Knots, by the same index as detents_; a value below 1 means no limit.
    std::vector<std::int32_t> speedLimits_;
    // Amps drawn while the flaps are moving.
    float circuitLoad_ = 0.0f;
    // The first detent behind the gate; 0 for no gate.
    std::int32_t dumpIndex_ = 0;
    // 1 while closed, 0 while open, the reverse of what isDumpGateOpen() returns.
    std::int32_t dumpGate_ = 1;
};

// Works like the flap lever, with fractional angles and without a gate, speed limits or a circuit
// load. It adds a cycle command that goes up and down through the positions.
class CHighLiftControl : public CController {
public:
    static const SClassInfo classRecord;
    CHighLiftControl();
    CHighLiftControl(const CHighLiftControl& other) : CHighLiftControl() { *this = other; }
    CHighLiftControl& operator=(const CHighLiftControl& other);

    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    void poll(float& elapsed) override;
    void connect() override;
    CHighLiftControl* clone() const override;
    void updateActivity() override;
    int receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) override;
    int isBipolar() override { return 0; }

    virtual void extendHighLift() { setHighLiftPosition(selected_ + 1); }
    virtual void retractHighLift() { setHighLiftPosition(selected_ - 1); }
    // With an empty list this asks for -1, which the setter turns into 0.
    virtual void fullHighLift() { setHighLiftPosition(static_cast<std::int32_t>(angles_.size()) - 1); }
    virtual void highLiftUp() { setHighLiftPosition(0); }
    virtual void cycleHighLift();
    virtual double getHighLiftAngle() { return indication_; }
    virtual void setHighLiftPosition(std::int32_t index);

    std::int32_t selectedPosition() const { return selected_; }

private:
    std::int32_t selected_ = 0;
    std::int32_t current_ = 0;
    std::vector<float> angles_;
    // The way cycleHighLift() goes next: 1 extends, -1 retracts. Only cycling changes it, not the
    // other lever methods.
    std::int32_t direction_ = 1;
};

class CFlapGage : public CDependent {
public:
    static const SClassInfo classRecord;
    CFlapGage();
    const SClassInfo* classInfo() const override { return &classRecord; }
    void poll(float& elapsed) override;
    void connect() override;
    CFlapGage* clone() const override;
    int receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) override;

    CFlapControl* flapControl() const { return flapControl_; }

private:
    // Not owned; null until connect() finds a control, and then the gauge shows 0. The control
    // must outlive the polling of this gauge.
    CFlapControl* flapControl_ = nullptr;
};
