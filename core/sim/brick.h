// A load carried on a hook and the chain it hangs by. The load weathervanes towards a
// commanded heading while airborne, tilts with its accelerations and comes to rest on the
// ground; the chain is a string of point masses relaxed by distance constraints between two
// optionally attached ends.
#pragma once

#include <cstdint>

#include "core/math/position.h"
#include "core/math/vector.h"
#include "core/sim/simobject.h"

struct SChainNode {
    SVector position;  // ft from the chain object's position: east, up, north
    SVector velocity;
    SVector previous;
};

class CChain : public CSimulatedObject {
public:
    static constexpr double kGroundClearance = 0.33;
    // A length the chain could not hold in memory is cut to this many links.
    static constexpr int kMaxLinks = 4096;
    // One drawing call holds at most this many triangles.
    static constexpr int kMaxBatchTriangles = 1024;

    CChain();
    ~CChain() override;

    CWorldObject* clone() override { return new CChain; }
    void classSignature(char (&out)[5]) const override { tagToString(makeTag("chan"), out); }
    void writeBody(CStream&) override {}
    void submitForDrawing() override;
    void draw() override { drawDetail(); }
    void drawDetail() override;
    void Prepare() override;
    void simulateFrame() override;

    virtual void setLength(double length, double spacing);
    virtual double getTotalLength() const { return count_ * static_cast<double>(linkLength_); }
    virtual bool isEndAttached(int end) const { return endAttached_[end & 1] != 0; }
    virtual void attachEnd(int end, const SPosition& position, const SVector& velocity);
    virtual void releaseEnd(int end) { endAttached_[end & 1] = 0; }
    virtual bool isTaut();
    virtual void layoutStraight();
    virtual void simulateLinks(double seconds);

    // The per-frame step with a frame of the given length.
    void simulateFor(double seconds);
    // Counts the steps simulateLinks took since the last reset (halved frames included).
    int linkSteps() const { return linkSteps_; }
    void resetLinkSteps() { linkSteps_ = 0; }
    double lastStepSeconds() const { return lastStep_; }

    int linkCount() const { return count_; }
    float linkLength() const { return linkLength_; }
    const SChainNode* nodes() const { return nodes_; }
    SChainNode* nodes() { return nodes_; }
    const SPosition& endPosition(int end) const { return endPositions_[end & 1]; }

private:
    void updateEnds();
    void placeEnds();
    void linkStep(double seconds);
    void constrain(int a, int b, double strength);

    float linkLength_ = 0.0f;
    std::int32_t count_ = 0;
    SChainNode* nodes_ = nullptr;
    unsigned char endAttached_[2] = {0, 0};
    SPosition endPositions_[2];
    SVector endVelocities_[2];
    double floor_ = 0.0;
    int linkSteps_ = 0;
    double lastStep_ = 0.0;
};

class CBrick : public CSimulatedObject {
public:
    CBrick();
    ~CBrick() override;

    int handleTag(const char* tagText, CStream& stream) override;
    void classSignature(char (&out)[5]) const override { tagToString(makeTag("brck"), out); }
    void submitForDrawing() override;
    void Prepare() override;
    void markState2() override;
    void contactForces() override { applyContactForces(); }
    void applyContactForces() override;
    void applyHookForces() override;

    CChain* chain() const { return chain_; }
    float commandedHeading() const { return commandedHeading_; }
    float headingErrorGain() const { return headingErrorGain_; }
    float headingRateGain() const { return headingRateGain_; }
    float firstTiltTime() const { return firstTiltTime_; }
    float secondTiltTime() const { return secondTiltTime_; }
    const SVector& attachPoint() const { return attachPoint_; }
    // Where the chain meets the brick, in world terms.
    SPosition attachPosition() const;

private:
    void comeToRest();
    // Held on the hook: no wind, spin or forces of its own; it keeps the motion its hook gives
    // it (its carrier's), which comeToRest also zeroes.
    void hangFromHook();

    CChain* chain_ = nullptr;
    float commandedHeading_ = 0.0f;  // rad
    float headingErrorGain_ = 0.0f;
    float headingRateGain_ = 0.0f;
    float firstTilt_ = 0.0f;   // deg
    float secondTilt_ = 0.0f;  // deg
    float firstTiltTime_ = 0.7f;
    float secondTiltTime_ = 0.7f;
    SVector attachPoint_;
};
