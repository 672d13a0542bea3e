// Warning, monitor and indicator subsystems: gear warning, stall warnings, the ground, altitude
// and speed monitors, the accelerometer, the marker panel and the history. The warnings work;
// the others are made with their defaults, read, written and copied, their frame behaviour
// joining later.
#pragma once

#include <cstdint>

#include "core/subsystems/announce.h"
#include "core/subsystems/dependent.h"
#include "support/stringsb.h"

class CEngineManagerLink;
class CFlapControl;
class CGearControl;
class CGearMover;

class CGearWarning : public CDependent {
public:
    static const SClassInfo classRecord;
    CGearWarning();
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    CGearWarning* clone() const override;
    void prepareMessages() override;
    void connect() override;
    // Decides the warning (once a second) and announces the lamp.
    void poll(float& elapsed) override;
    int receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) override;
    // 1 while the gear is not down and an enabled condition holds.
    virtual std::int32_t decideWarning() const;

    CGearMover* gearManager = nullptr;  // the owner's parts, found when connecting
    CGearMover* wheelManager = nullptr;
    CEngineManagerLink* engineManager = nullptr;
    CFlapControl* flapControl = nullptr;  // the vehicle's, when it has one
    CGearControl* gearControl = nullptr;
    float lowThrottle = 0.0f;    // throttle fraction
    float lowAltitude = 0.0f;    // feet
    float flapAngle = 0.0f;      // degrees
    float airspeedLimit = 0.0f;  // ft/s
    std::int32_t groundCheck = 0;
    std::int32_t leverAgreement = 0;
    CAnnouncer announcer;
};

class CStallWarning : public CDependent {
public:
    static const SClassInfo classRecord;
    CStallWarning() : CStallWarning(makeTag("stal")) {}
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    CStallWarning* clone() const override;
    // Binds the airplane's wing section and registers with the airplane.
    void connect() override;
    int receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) override;
    // 1 when the section's angle of attack reached the threshold at 20 knots or more.
    virtual std::int32_t isNearStall() const;
    // 0 to 1 from the threshold to the stall angle.
    virtual float stallRatio() const;
    virtual std::int32_t isOff() const { return state_ == 0 ? 1 : 0; }

    const void* wingSection = nullptr;  // found when connecting; never copied
    StringSB wingName;
    float nearStallFactor = 0.7f;
    float threshold = 0.0f;   // radians
    float ratioScale = 0.0f;  // per radian

protected:
    explicit CStallWarning(std::uint32_t classTag);
    void copyStall(const CStallWarning& other);
};

class CStallIdent : public CStallWarning {
public:
    static const SClassInfo classRecord;
    CStallIdent();
    const SClassInfo* classInfo() const override { return &classRecord; }
    CStallIdent* clone() const override;
    void connect() override;
    // Drives the stick shaker and pusher; the pusher, once fired, holds for 2 s.
    void poll(float& elapsed) override;
    int receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) override;

    float pusherHold = 0.0f;  // seconds
    CAnnouncer shaker;        // 'shak'
    CAnnouncer pusher;        // 'push'
};

class CFastSlowMeter : public CStallWarning {
public:
    static const SClassInfo classRecord;
    CFastSlowMeter();
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    CFastSlowMeter* clone() const override;
    void poll(float& elapsed) override;
    int receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) override;
    // Kept within 1.2 to 1.5.
    virtual void setSpeedRatio(float ratio);
    virtual float getSpeedRatio() const { return speedRatio; }
    virtual float targetSpeed() const { return referenceSpeed * speedRatio; }
    virtual std::int32_t getFastSlowState() const { return fastSlowState; }
    virtual float liftRatio() const;
    // The deviation from the target speed over the outer limit, -1 to 1.
    virtual float deflection() const;
    virtual void updateFastSlowState();

    enum State : std::int32_t { kVeryFast, kFast, kOnSpeed, kSlow, kVerySlow };

    float referenceSpeed = 0.0f;  // the airplane's stall speed, ft/s
    float speedRatio = 1.5f;
    float outerLimit = 15.0f;  // ft/s
    float innerLimit = 5.0f;   // ft/s
    std::int32_t fastSlowState = kOnSpeed;

private:
    float deviation() const;
};

class COnGroundMonitor : public CDependent {
public:
    static const SClassInfo classRecord;
    COnGroundMonitor();
    const SClassInfo* classInfo() const override { return &classRecord; }
    COnGroundMonitor* clone() const override;
};

class CAltitudeMonitor : public CDependent {
public:
    static const SClassInfo classRecord;
    CAltitudeMonitor();
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    CAltitudeMonitor* clone() const override;
    virtual void setMode(std::int32_t m) { mode = m; }
    virtual std::int32_t getMode() const { return mode; }
    virtual void setLimit(std::int32_t feet) { limit = feet; }
    virtual std::int32_t getLimit() const { return limit; }

    std::int32_t mode = 1;  // 1 above mean sea level, 0 above ground
    std::int32_t limit = 0;
};

class CSpeedMonitor : public CDependent {
public:
    static const SClassInfo classRecord;
    CSpeedMonitor();
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    CSpeedMonitor* clone() const override;

    std::int32_t mode = 0;  // 0 indicated, 1 true airspeed
    float limit = 0.0f;     // ft/s
};

class CAccelerometer : public CDependent {
public:
    static const SClassInfo classRecord;
    CAccelerometer();
    int handleTag(const char* tagText, CStream& stream) override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    CAccelerometer* clone() const override;

    std::int32_t unit = 1;  // 1 g, 0 ft/s²
    std::int32_t axis = 2;  // lateral, longitudinal, vertical
    float highLimit = 0.0f;
    float lowLimit = 0.0f;
    std::int32_t partial = 0;
};

// The marker-beacon receiver: a lamp for each of the outer, middle and inner markers of the
// ILS entries loaded around the vehicle whose reception square it is in. The square's
// half-width is 4200 ft from 1000 ft above ground up and shrinks to nothing on the ground.
class CMarkerPanel : public CDependent {
public:
    static const SClassInfo classRecord;
    enum EWorking { kPollCount, kLastComputed, kOuter, kMiddle, kInner, kBroadcast };
    static constexpr std::uint32_t kInnerMarker = 0x200, kMiddleMarker = 0x400, kOuterMarker = 0x800;

    CMarkerPanel();
    const SClassInfo* classInfo() const override { return &classRecord; }
    CMarkerPanel* clone() const override;
    void poll(float& elapsed) override;
    int receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) override;

    // The lamps, computed at most once a poll, on the first request.
    virtual bool isOuterLit();
    virtual bool isMiddleLit();
    virtual bool isInnerLit();
    virtual void getMarkers(std::int32_t& outer, std::int32_t& middle, std::int32_t& inner);
    virtual void refreshMarkers() { computeMarkers(); }
    virtual std::int32_t setBroadcast(std::int32_t on);
    // 0 when this poll's lamps were already computed; announces each changed lamp when
    // broadcasting.
    virtual std::int32_t computeMarkers();
    virtual std::int32_t alreadyComputed();

    std::int32_t working[6] = {0, -1, 0, 0, 0, 0};
};

class CHistory : public CDependent {
public:
    static const SClassInfo classRecord;
    CHistory() : CDependent(makeTag("hist")) {}
    const SClassInfo* classInfo() const override { return &classRecord; }
    CHistory* clone() const override;

    std::int32_t working = 0;
};
