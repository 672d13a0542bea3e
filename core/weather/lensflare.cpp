#include "core/weather/lensflare.h"

CLensFlare gSunFlare;

void CLensFlare::setPosition(std::int32_t x, std::int32_t y, std::int32_t z) {
    position_[0] = x;
    position_[1] = y;
    position_[2] = z;
}

void CLensFlare::getPosition(std::int32_t& x, std::int32_t& y, std::int32_t& z) const {
    x = position_[0];
    y = position_[1];
    z = position_[2];
}

void CLensFlare::clear() {
    type_ = -1;
    position_[0] = position_[1] = position_[2] = 0;
    masterRadius_ = 1.0f;
    rayCount_ = 0;
    layerCount_ = 0;
}
