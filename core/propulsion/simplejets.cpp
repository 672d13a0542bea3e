/*
 * Models two light engines: a jet whose thrust is worked out afresh from throttle, air density,
 * Mach and altitude at each model update, and a second engine that adds just its own clone to the
 * base.
 */
#include "core/propulsion/simplejets.h"

#include <new>

#include "core/base/stream.h"
#include "core/math/simutil.h"
#include "support/tag.h"

int CEzJetEngine::handleTag(const char* tagText, CStream& stream) {
    if (makeTag(tagText) == makeTag("maxt")) {
        stream.readFloat(maxThrust);
        return kHandled;
    }
    return CEngine::handleTag(tagText, stream);
}

CEngine* CEzJetEngine::clone() const {
    auto* copy = new (std::nothrow) CEzJetEngine;
    if (copy) copy->copyFrom(*this);
    return copy;
}

void CEzJetEngine::copyFrom(const CEngine& otherBase) {
    if (&otherBase == this) return;
    CEngine::copyFrom(otherBase);
    // A source of another engine type still hands over its base state; the rated thrust here then
    // stays as it was.
    if (const auto* o = dynamic_cast<const CEzJetEngine*>(&otherBase)) maxThrust = o->maxThrust;
}

void CEzJetEngine::updateModel() {
    if (!hasFuel()) {
        fuelFlow = torque = thrust = 0.0f;
        status = OFF;
        force = moment = SVector{};
        return;
    }
    status = RUNNING;
    double t = static_cast<double>(maxThrust) * throttle * getDensityRatio();
    const double altitude = vehicle ? vehicle->getAltitude() : 0.0;
    const double mach = vehicle ? vehicle->getSpeed() / getSpeedOfSound() : 0.0;
    // At altitude 20000 and Mach 0.5 the loss is (0.5 + 0.3) * 0.5 = 0.4, leaving 60 percent of t.
    // The cap keeps fast flight from turning thrust negative.
    double loss = (0.5 + 0.000015 * altitude) * mach;
    if (loss > 1.0) loss = 1.0;
    thrust = static_cast<float>((1.0 - loss) * t);
    force = SVector{0.0, 0.0, thrust};  // along the body's nose, whatever the thrust axis says
    moment = crossProduct(bodyPosition, force);
}

void CEzJetEngine::printDebugInfo(CDebugTextTarget& d) {
    debugPrintf(d, "Throttle: %4.2f", throttle);
    debugPrintf(d, "Thrust: %6.0f", thrust);
    debugPrintf(d, "ff: %f", fuelFlow);
}

CEngine* CCarEngine::clone() const {
    auto* copy = new (std::nothrow) CCarEngine;
    if (copy) copy->CEngine::copyFrom(*this);
    return copy;
}
