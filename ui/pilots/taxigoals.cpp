#include "ui/pilots/taxigoals.h"

void CPilotTaxiToCourse::setup(CFlightInfo* info, const CSegment& segment, int end) {
    init(info);
    course.copy(segment);
    targetEnd = end == 0 ? 1 : end;
}

void CPilotTaxiOnCourse::setup(CFlightInfo* info, const CSegment& segment) {
    init(info);
    course.copy(segment);
}

CPilotTaxiToTakeoff::~CPilotTaxiToTakeoff() { delete segmentFollower; }
