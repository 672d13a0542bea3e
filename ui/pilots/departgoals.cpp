#include "ui/pilots/departgoals.h"

CPilotDepart::~CPilotDepart() { delete runwaySegment; }
