#include "core/weather/impactpuffs.h"

namespace {
CImpactPuffs impactPuffManager;
}  // namespace

CImpactPuffs* gImpactPuffs = &impactPuffManager;
