#include "core/weather/cumulus.h"

#include <cstring>

CHighCloudModel::CHighCloudModel() {
    base_ = 30000.0;
    thickness_ = 175.0;
    kind_ = kCloudBroken;
}

void CHighCloudModel::setBlock(const void* block) {
    if (block) std::memcpy(block_, block, sizeof block_);
}

CCumulus::CCumulus() {
    kind_ = kCloudFew;
    base_ = 6000.0;
    thickness_ = 2000.0;
}
