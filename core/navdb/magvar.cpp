#include "core/navdb/magvar.h"

double getMagneticVariation(const SPosition&) { return 0.0; }
