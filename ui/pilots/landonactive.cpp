#include "ui/pilots/landonactive.h"

CPilotLandOnActive::~CPilotLandOnActive() { delete finalSegment; }
