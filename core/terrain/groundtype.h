// The ground-type database: the surface under a point (0 Concrete … 13 Treated). So far
// every point is turf.
#pragma once

#include <cstdint>

#include "core/math/position.h"

constexpr std::int32_t kGroundTurf = 2;

// Creates the database; false when it could not be made.
bool groundTypeDatabaseInit();
void groundTypeDatabaseDestroy();
bool groundTypeDatabaseExists();
// The ground type at the position; -1 without a database.
std::int32_t groundTypeAt(const SPosition& position);
