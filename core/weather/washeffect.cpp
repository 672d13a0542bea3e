#include "core/weather/washeffect.h"

SWashEffectManager gWashEffectManager;
