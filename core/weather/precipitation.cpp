#include "core/weather/precipitation.h"

#include <algorithm>

SRainEffect gRainEffect;
SSnowEffect gSnowEffect;
CWindshieldEffects gWindshieldEffects;

void SRainEffect::setDropCount(int n) { dropCount = std::clamp(n, 0, kMostDrops); }

void SSnowEffect::setFlakeCount(int n) { flakeCount = std::clamp(n, 0, kMostFlakes); }

void CWindshieldEffects::addDrops(int n) { dropCount_ = std::max(dropCount_, std::min(n, kMostDrops)); }
