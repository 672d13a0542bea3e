// The polynomial lives with the lookup table it serves; propulsion code names it here.
#pragma once

#include "core/base/polynomial.h"
