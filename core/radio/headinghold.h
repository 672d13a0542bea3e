// The lateral laws above the bank hold: a heading hold that turns onto a commanded track, and
// a lateral beam steering that intercepts and follows the course line of a path segment (a
// localiser, a radial, a GPS leg) through its heading hold. Both reserve the rudder channel
// with the aileron one; neither writes the rudder.
#pragma once

#include <cstdint>

#include "core/radio/attitudeholds.h"

// 'ahdg': `target` is the commanded track, radians.
class CAHeadingHold : public CAirplaneAp {
public:
    CAHeadingHold();
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    void setOwner(CVehicle* vehicle) override;
    CAirplaneAp* clone() const override;
    void linkInner() override;
    void update() override;
    void drawDebugText(int x, int* y) override;
    void reset() override;
    double bankCommand() const override { return bank.bankCommand(); }
    void setHalfBank(std::int32_t word) override { halfBank = word; }
    void assign(const CAirplaneAp& other) override;
    virtual double bankLimit() const { return bankLimit_; }
    virtual std::int32_t isHalfBank() const { return halfBank; }

    // The bank limit in force: half of it while half bank is on.
    double activeBankLimit() const { return halfBank ? bankLimit_ * 0.5 : bankLimit_; }

    CABankHold bank;
    double bankLimit_;  // radians; 'bLim' in degrees
    std::int32_t halfBank = 0;
};

// 'albs': steers onto `segment`'s course line and along it.
class CALateralBeamSteering : public CAirplaneAp {
public:
    CALateralBeamSteering();
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    void setOwner(CVehicle* vehicle) override;
    CAirplaneAp* clone() const override;
    void linkInner() override;
    void update() override;
    void drawDebugText(int x, int* y) override;
    void reset() override;
    double bankCommand() const override { return heading.bankCommand(); }
    void setHalfBank(std::int32_t word) override { heading.setHalfBank(word); }
    void assign(const CAirplaneAp& other) override;
    // A level turn at the heading hold's bank limit: speed² / (g tan limit), feet.
    virtual double turnRadius() const;
    // The heading that intercepts or tracks the line from the cross-track distance (feet,
    // positive right of the line) and the tracking correction; sets the capture state.
    virtual double interceptHeading(double crossTrack, double correction);

    CAHeadingHold heading;
};

// The stream of both heading holds: the bank hold as a nested object under 'bank' and the bank
// limit (radians) in degrees under 'bLim'. The reader is true when the tag was one of them;
// the writer writes only into a vehicle description ('sveh').
bool readHeadingHoldTag(const char* tagText, CStream& stream, CAirplaneAp& bank, double& bankLimit);
void writeHeadingHoldTags(CStream& stream, CAirplaneAp& bank, double bankLimit);

// The radius of a level turn at the vehicle's speed and the bank limit (radians), feet.
double levelTurnRadius(const CVehicle& vehicle, double bankLimit);
// The heading onto a course line from the cross-track distance (feet, positive right of the
// line), wrapped to ±π: inside the capture width the course plus the tracking correction
// (within ±90°), which sets `tracking`; inside the intercept width a 45° cut toward the line;
// 90° beyond. The edges of the zones count as outside.
double courseInterceptHeading(double course, double crossTrack, double correction, double captureWidth,
                              double interceptWidth, bool& tracking);
