#include "ui/pilots/cruisegoals.h"

CPilotFlyTo::CPilotFlyTo(CFlightInfo* info) { init(info); }

CPilotDeadReckon::CPilotDeadReckon() { phase = 10; }

void CPilotDeadReckon::setup(CFlightInfo* info, int modeValue, double rangeFeet, float headingDegrees, float altitude,
                             float speed) {
    init(info);
    mode = modeValue;
    range = rangeFeet;
    desiredHeading = headingDegrees;
    desiredAltitude = altitude;
    desiredSpeed = speed;
    timeLeft = 0.0f;
    phase = 10;
}
