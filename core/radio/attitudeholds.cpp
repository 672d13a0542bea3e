#include "core/radio/attitudeholds.h"

#include "core/base/stream.h"
#include "core/math/simutil.h"
#include "core/math/units.h"
#include "core/radio/apcomposite.h"
#include "core/radio/apvalues.h"
#include "support/tag.h"

// ---------------------------------------------------------------------------------------
// CABankHold

CABankHold::CABankHold() : CAirplaneAp("ayaw") { channels = apchannel::kAileron; }

AP_SIMPLE_CLONE(CABankHold)

void CABankHold::update() {
    if (!ownerPresent()) return;
    const double dt = stepTime();
    const double bank = apvalue::bank(*owner);
    const double e = filteredCommand(target) - bank;
    errorRate = dt > 0.0 ? (e - error) / dt : 0.0;
    error = e;
    // The integrator sums the measured roll rate, limited so that a fast roll does not wind
    // it up; it is not an integral of the error.
    const double rollLimit = 2.0 * RADIANS_PER_DEGREE;
    integrator = apLimit(integrator + dt * integralGain * apLimit(apvalue::rollRate(*owner), rollLimit), 1.0);
    double out = integrator + proportionalGain * e + derivativeGain * errorRate;
    out *= dynoFactor();
    // Feed the pilot's aileron trim forward so the hold does not fight it.
    CController* aileron = ownerControl(CAeroControlAccess::kAileron);
    CController* aileronTrim = ownerControl(CAeroControlAccess::kAileronTrim);
    if (aileron && aileronTrim && aileron->getScale() > 0.0) out += aileronTrim->getAngle() / aileron->getScale();
    out = apLimit(out, 1.0);
    setApOutput(aileronOut, out);
    if (scope) {
        scopeClear();
        scopeAdd(out, 2.0);
        scopeAdd(bank, 6.0);
        scopeDraw();
    }
}

void CABankHold::drawDebugText(int x, int* y) {
    printTextLine(x, y, "AutoBank(%d) %5.0f", engaged, target * DEGREES_PER_RADIAN);
}

// ---------------------------------------------------------------------------------------
// CAPitchHold

CAPitchHold::CAPitchHold() : CAirplaneAp("apit") {
    channels = apchannel::kElevator | apchannel::kElevatorTrim;
    trim.trimEnabled = 1;
}

AP_COMPOSITE_STREAM(CAPitchHold, trim, "ptrm", "-- Pitch Trim --")

void CAPitchHold::update() {
    if (!ownerPresent()) return;
    const double pitchRate = apvalue::pitchRate(*owner);
    error = target - apvalue::pitch(*owner);
    errorRate = pitchRate;
    // No integral term: the trim below takes out a steady error.
    const double out = (derivativeGain * pitchRate + proportionalGain * error) * boundedDynoFactor();
    setApOutput(elevatorOut, out);
    trim.command(apLimit(error, RADIANS_PER_DEGREE));
    if (scope) {
        scopeClear();
        scopeAdd(out, 2.0);
        scopeAdd(error, 5.0 * RADIANS_PER_DEGREE);
        scopeAdd(pitchRate, 5.0 * RADIANS_PER_DEGREE);
        scopeDraw();
    }
}

void CAPitchHold::drawDebugText(int x, int* y) {
    printTextLine(x, y, "AutoPitch(%d) %4.0f", engaged, target * DEGREES_PER_RADIAN);
}
