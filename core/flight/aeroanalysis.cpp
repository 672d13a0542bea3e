// The aero model's analysis for aircraft authors: fixed flight conditions driven through the
// model, their lift, drag and trim figures written as comma-separated text files into the
// program folder. Nothing here runs in normal flight.
#include <cmath>
#include <cstdio>

#include "core/flight/aeromanager.h"
#include "core/flight/airplane.h"
#include "core/math/units.h"
#include "core/weather/air.h"

namespace aeroanalysis {

constexpr double kKnotsToFeet = 1.689;
constexpr double kSeaLevelDensityAnalysis = 0.002377;
constexpr double kLeastAlpha = -15.0, kMostAlpha = 20.0;
constexpr double kMostElevator = 45.0;
constexpr double kTolerance = 0.0001;
// A search that never settles stops here: the gain falls by ten every two sign changes, so
// a sound model settles long before.
constexpr int kMostPasses = 20000;

struct SCondition {
    SVector force;
    double pitchMoment = 0.0;
    double lift = 0.0, drag = 0.0;
};

// The damped search both trims use: from value, each step moves against the residual by
// residual * gain * scale, held within [least, most]; the gain falls by ten every two sign
// changes. It stops when the residual is within the tolerance or the value stays put.
template <class Residual>
double settle(double value, double least, double most, double gain, double scale, const Residual& residual) {
    double last = 0.0;
    int signChanges = 0;
    for (int pass = 0; pass < kMostPasses; ++pass) {
        const double r = residual(value);
        if (std::fabs(r) < kTolerance) break;
        if (pass > 0 && (r > 0.0) != (last > 0.0) && ++signChanges == 2) {
            gain /= 10.0;
            signChanges = 0;
        }
        last = r;
        const double next = std::fmin(most, std::fmax(least, value - r * gain * scale));
        if (next == value) break;
        value = next;
    }
    return value;
}

class CAnalysis {
public:
    CAnalysis(CAeroBaseManager& model, const SVector& cg, double weight, double* elevator)
        : model_(model), cg_(cg), weight_(weight), elevator_(elevator) {}

    // Speed in knots, altitude in feet, angle of attack in degrees.
    SCondition fly(double knots, double altitude, double alphaDegrees) {
        CAir air;
        air.setAltitude(altitude);
        const double v = knots * kKnotsToFeet;
        const double a = alphaDegrees * RADIANS_PER_DEGREE;
        model_.placeElements(SVector() - cg_);
        model_.setAirflowBlocked(0);
        model_.setDensity(static_cast<float>(air.getDensity()));
        model_.velocity = SVector(0.0, -v * std::sin(a), v * std::cos(a));
        model_.angularRate = SVector();
        model_.mach = static_cast<float>(v / air.getSpeedOfSound());
        model_.setHeightAboveGround(1000.0f);
        // Twice, so the elements' angle rate from the last condition is gone.
        model_.updateAirflow(kStep);
        model_.updateAirflow(kStep);
        model_.computeCoefficients();
        model_.computeForces();
        SCondition c;
        c.force = model_.totalForce();
        SVector elementForce;
        for (int i = 1; i <= model_.count(); ++i)
            if (CAeroBase* e = model_.item(i)) elementForce = elementForce + e->force;
        // The elements' moments are about the centre of gravity already; what the model adds
        // to their forces (parasite drag, ground effect) acts at its reference centre.
        const SVector arm = model_.aeroReference() - cg_;
        const SVector extra = c.force - elementForce;
        c.pitchMoment = model_.totalMoment().x + (arm.y * extra.z - arm.z * extra.y);
        const double s = std::sin(a), co = std::cos(a);
        c.lift = c.force.y * co + c.force.z * s;
        c.drag = c.force.y * s - c.force.z * co;
        return c;
    }

    // The level-flight trim angle at a speed from a start angle, degrees.
    double trimAlpha(double knots, double altitude, double alpha) {
        return settle(alpha, kLeastAlpha, kMostAlpha, 0.1, 1.0, [&](double at) {
            return fly(knots, altitude, at).force.y - weight_ * std::cos(at * RADIANS_PER_DEGREE);
        });
    }

    // The elevator (degrees) that zeroes the pitch moment at a trim angle. A model whose
    // moment does not answer the elevator keeps it at 0.
    double trimElevator(double knots, double altitude, double alpha) {
        setElevator(0.0);
        const double m0 = fly(knots, altitude, alpha).pitchMoment;
        setElevator(1.0);
        const double slope = fly(knots, altitude, alpha).pitchMoment - m0;
        setElevator(0.0);
        if (slope == 0.0) return 0.0;
        const double direction = slope > 0.0 ? 1.0 : -1.0;
        const double elevator =
            settle(0.0, -kMostElevator, kMostElevator, 0.0001, DEGREES_PER_RADIAN, [&](double at) {
                setElevator(at);
                return direction * fly(knots, altitude, alpha).pitchMoment;
            });
        setElevator(0.0);
        return elevator;
    }

    void setElevator(double degrees) {
        if (elevator_) *elevator_ = degrees * RADIANS_PER_DEGREE;
    }

    double weight() const { return weight_; }

private:
    static constexpr float kStep = 1.0f / 60.0f;
    CAeroBaseManager& model_;
    SVector cg_;
    double weight_;
    double* elevator_;
};

FILE* openOutput(const char* name) { return std::fopen(name, "w"); }

}  // namespace aeroanalysis

using namespace aeroanalysis;

void CAirplane::analyseAerodynamics() {
    CAeroBaseManager& model = *aeroModel_;
    CAnalysis analysis(model, getCG(), totalWeight_, &elevator_);
    const double cruiseKnots = maxCruiseSpeed_ * kFpsToKnots;
    const double cruise = maxCruiseSpeed_;
    // Coefficients are per unit of wing area when the description gives one.
    const double coefficientScale =
        0.5 * kSeaLevelDensityAnalysis * cruise * cruise * (wingArea_ > 0.0 ? wingArea_ : 1.0);

    double trimMoment = 0.0;
    if (model.outputMode >= 2) {
        for (int pass = 0; pass < 2; ++pass) {
            const double alpha = analysis.trimAlpha(cruiseKnots, 0.0, 0.0);
            trimMoment = analysis.fly(cruiseKnots, 0.0, alpha).pitchMoment;
            const double m0 = analysis.fly(cruiseKnots, 0.0, 0.0).pitchMoment;
            const double m10 = analysis.fly(cruiseKnots, 0.0, 10.0).pitchMoment;
            if (m10 == m0) break;
            centreAdjustment_ = static_cast<float>(10.0 - m10 * 10.0 / (m10 - m0));
            model.shiftPositions(SVector(0.0, 0.0, centreAdjustment_));
        }
    }
    if (FILE* f = openOutput("stats.out")) {
        std::fprintf(f, "\n  Aerodynamic Center Adjustment: %.2f \n", centreAdjustment_);
        std::fprintf(f, "\n  Trim Pitch Moment: %.2f \n", -trimMoment);
        std::fprintf(f, "\n  Total Weight: %.2f \n", analysis.weight());
        std::fclose(f);
    }

    // The elevator stands where its control does during the sweeps.
    elevator_ = -controlPosition(CAeroControlAccess::kElevator);
    if (FILE* f = openOutput("ACvsAOA.out")) {
        // The neutral point: where the pitch moment stays put as lift grows.
        for (int i = 0; i <= 2000; ++i) {
            const double alpha = i * 0.01;
            const SCondition a = analysis.fly(cruiseKnots, 0.0, alpha);
            const SCondition b = analysis.fly(cruiseKnots, 0.0, alpha + 0.01);
            const double dl = b.lift - a.lift;
            std::fprintf(f, "%f,%f\n", alpha, dl != 0.0 ? -(b.pitchMoment - a.pitchMoment) / dl : 0.0);
        }
        std::fclose(f);
    }
    FILE* cl = openOutput("CLvsAOA.out");
    FILE* cd = openOutput("CDvsAOA.out");
    FILE* ld = openOutput("CLCDAOA.out");
    for (int i = 0; i <= 200; ++i) {
        const double alpha = i * 0.1;
        const SCondition c = analysis.fly(cruiseKnots, 0.0, alpha);
        const double lift = coefficientScale > 0.0 ? c.lift / coefficientScale : 0.0;
        const double drag = coefficientScale > 0.0 ? c.drag / coefficientScale : 0.0;
        if (cl) std::fprintf(cl, "%f,%f\n", alpha, lift);
        if (cd) std::fprintf(cd, "%f,%f\n", alpha, drag);
        if (ld) std::fprintf(ld, "%f,%f\n", alpha, c.drag != 0.0 ? c.lift / c.drag : 0.0);
    }
    for (FILE* f : {cl, cd, ld})
        if (f) std::fclose(f);
    elevator_ = 0.0;

    if (FILE* f = openOutput("CruiseAOA.out")) {
        const int last = static_cast<int>(neverExceedSpeed_ * kFpsToKnots + 1e-6);
        double alpha = 0.0;
        for (int knots = 0; knots <= last; ++knots) {
            alpha = analysis.trimAlpha(knots, 0.0, alpha);
            const SCondition c = analysis.fly(knots, 0.0, alpha);
            const double thrust = analysis.weight() * std::sin(alpha * RADIANS_PER_DEGREE) - c.force.z;
            const double elevator = analysis.trimElevator(knots, 0.0, alpha);
            std::fprintf(f, "%f,%f,%f,%f,%f\n", static_cast<double>(knots), alpha, c.drag, thrust, elevator);
        }
        std::fclose(f);
    }
    if (FILE* f = openOutput("ClimbAOA.out")) std::fclose(f);
    elevator_ = 0.0;
}
