// The vehicle's pitot and static ports. Each port sits at a place on the airframe, faces one
// way and senses the static pressure plus the ram pressure of the airflow that meets its face.
// Ports ice up in icing conditions unless heated; a port 95 % blocked stops working and keeps
// its last reading. The manager answers the pitot-static subsystems' group queries.
#pragma once

#include <cstdint>

#include "core/base/streamable.h"
#include "core/math/vector.h"
#include "core/sim/vehicleparts.h"
#include "core/subsystems/portlink.h"
#include "support/clone.h"
#include "support/dslist.h"
#include "support/stringsb.h"

// The SIM settings the ports read: `ignorePitotIce`, and `enableIcingMessage`, whose value 2
// posts each ten percent of ice as it grows (on the ports, the propellers, the rotors and the
// airframe alike).
extern int ignorePitotIce;
extern int enableIcingMessage;

class CPort : public CStreamableObject {
public:
    enum EType : std::int32_t { kUnknown = 0, kPitot = 1, kStatic = 2 };
    static constexpr float kStandardPressure = 2116.2f;

    CPort() = default;

    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    virtual CPort* clone() const { return cloneOf(*this); }
    virtual void updateIce(double step);
    virtual void prepare() {}
    virtual void setPitot() { type_ = kPitot; }
    virtual void setStatic() { type_ = kStatic; }
    virtual std::int32_t getType() const { return type_; }
    virtual bool isStatic() const { return type_ == kStatic; }
    virtual bool isPitot() const { return type_ == kPitot; }
    virtual std::int32_t setHeater(std::int32_t on) { return heater_ = on ? 1 : 0; }
    virtual std::int32_t getHeater() const { return heater_; }
    virtual std::int32_t setEnabled(std::int32_t on) { return enabled_ = on ? 1 : 0; }
    virtual std::int32_t isEnabled() const { return enabled_; }
    // Pressure psf, density slugs/ft^3, speed of sound ft/s; velocity and rotation rates in
    // body axes.
    virtual void updatePressure(double pressure, double density, double speedOfSound, const SVector& velocity,
                                const SVector& rotation);
    virtual bool isWorking() const;
    virtual bool isFailed() const { return !isWorking(); }
    virtual void setIcing(std::int32_t level) { icing_ = neverIces_ ? 0 : level; }

    std::int32_t group() const { return group_; }
    float sensedPressure() const { return sensedPressure_; }
    double iceBlockage() const { return iceBlockage_; }
    float iceTime() const { return iceTime_; }
    void setIceTime(float seconds) { iceTime_ = seconds; }
    std::int32_t icing() const { return icing_; }
    const SVector& facing() const { return facing_; }
    const SVector& position() const { return position_; }
    std::int32_t reportedPercent() const { return reportedPercent_; }

private:
    std::int32_t type_ = kUnknown;
    SVector position_;  // ft from the centre of gravity
    std::int32_t heater_ = 0;
    double iceBlockage_ = 0.0;  // fraction blocked
    float iceTime_ = 10.0f;     // seconds to a full blockage
    std::int32_t enabled_ = 1;
    std::int32_t group_ = 0;
    float sensedPressure_ = kStandardPressure;
    SVector facing_;
    std::int32_t icing_ = 0;
    std::int32_t staticOffset_ = 0;
    std::int32_t neverIces_ = 0;
    StringSB warningText_{"Warning: Port ice accumulation "};
    std::int32_t icePercent_ = 0;
    std::int32_t reportedPercent_ = 0;
};

// Owns its ports.
class CPortList : public DSTypedList<CPort> {
public:
    CPortList() : DSTypedList(false) {}
};

class CPortManager : public CVehiclePart, public CPortManagerLink {
public:
    CPortManager() = default;
    CPortManager(const CPortManager&) = delete;
    CPortManager& operator=(const CPortManager&) = delete;

    void readStarting() override;
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    CPortManager* clone() const override;
    void listFiles(StringList& files) override;
    void prepare() override;
    // The vehicle's force pass: the ports' ice.
    void step(double seconds) override { updateIce(seconds); }
    void updatePressure(double pressure, double density, double speedOfSound, const SVector& velocity,
                        const SVector& rotation) override;
    void setIcingCondition(std::int32_t level) override;

    virtual void addPort(CPort* port);
    virtual void updateIce(double step);
    virtual void setIceTime(float seconds);

    // Port numbers count from 1 in list order; other numbers change and answer nothing.
    std::int32_t setHeater(std::int32_t port, std::int32_t on) override;
    std::int32_t getHeater(std::int32_t port) const override;
    std::int32_t setEnabled(std::int32_t port, std::int32_t on) override;
    std::int32_t isEnabled(std::int32_t port) const override;
    float getPitotPressure(std::int32_t group) const override;
    float getStaticPressure(std::int32_t group) const override;
    std::int32_t hasStaticPort(std::int32_t group) const override;
    std::int32_t hasPitotPort(std::int32_t group) const override;

    const CPortList& ports() const { return ports_; }
    CPort* port(std::int32_t n) const;
    std::int32_t icingLevel() const { return icing_; }
    const StringSB& fileName() const { return fileName_; }

private:
    float highestPressure(std::int32_t type, std::int32_t group) const;
    bool hasWorking(std::int32_t type, std::int32_t group) const;

    CPortList ports_;
    std::int32_t icing_ = 0;
    StringSB fileName_;
    int fileDepth_ = 0;  // `file` tags open inside one another
    std::int32_t savedPortsRead_ = 0;
};
