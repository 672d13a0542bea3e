// The table-driven airplane: lift, drag and side force and the three moments summed from
// stability derivatives of angle of attack, sideslip, their rates, the body rates, Mach and
// the control deflections, scaled by dynamic pressure and the reference area, span and chord.
#pragma once

#include <array>

#include "core/flight/aerocf.h"
#include "core/flight/airplane.h"

class TAirplane : public CAirplane {
public:
    static constexpr int kTermCount = 36;
    // Where each coefficient function sits in `terms`, in the order written.
    enum Term : int {
        kClu,
        kClAlpha,
        kClAlphaDot,
        kClq,
        kClde,
        kCldf,
        kCdBeta,
        kCdAlpha,
        kCdu,
        kCdde,
        kCddf,
        kCyBeta,
        kCyBetaDot,
        kCyp,
        kCyr,
        kCyda,
        kCydr,
        kRollBeta,
        kRollBetaDot,
        kRollP,
        kRollR,
        kRollDa,
        kRollDr,
        kRollFromAoa,
        kCmu,
        kCmAlpha,
        kCmAlphaDot,
        kCmq,
        kCmde,
        kCmdf,
        kCnBeta,
        kCnBetaDot,
        kCnp,
        kCnr,
        kCnda,
        kCndr
    };

    explicit TAirplane(const char* type = "tpln");
    ~TAirplane() override = default;
    TAirplane(const TAirplane&) = delete;
    TAirplane& operator=(const TAirplane& other);

    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    CWorldObject* clone() override;
    void Prepare() override;
    void computeForces() override;
    void updateAirData() override;
    double bestLiftDragAoa() const override;

    virtual SVector rotateToBody(const SVector& windForce) const;
    virtual SVector aeroMoments();
    virtual SVector aeroCoefficients();
    virtual SVector aeroForce();
    virtual double getStallAoa() const { return stallAoa_; }
    virtual double tableStallSpeed();

    CAeroCf& term(int index) { return terms_[static_cast<std::size_t>(index)]; }
    double alpha() const { return alpha_; }
    double beta() const { return beta_; }
    double alphaRate() const { return alphaRate_; }
    double betaRate() const { return betaRate_; }
    double liftCoefficient() const { return liftCoefficient_; }
    double dragCoefficient() const { return dragCoefficient_; }

protected:
    double value(int index, double x, double scale = 1.0) {
        return terms_[static_cast<std::size_t>(index)].evaluate(static_cast<float>(x), static_cast<float>(scale));
    }

    std::array<CAeroCf, kTermCount> terms_;
    double alpha_ = 0.0, beta_ = 0.0, alphaRate_ = 0.0, betaRate_ = 0.0;
    double liftCoefficient_ = 0.0, dragCoefficient_ = 0.0, sideCoefficient_ = 0.0;
    double stallAoa_;
};
