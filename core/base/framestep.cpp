/*
 * Defines the one shared frame time, zero until it is assigned.
 */
#include "core/base/framestep.h"

std::int32_t frameStep = 0;
