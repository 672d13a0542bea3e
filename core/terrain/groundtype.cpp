#include "core/terrain/groundtype.h"

namespace {
bool exists = false;
}  // namespace

bool groundTypeDatabaseInit() {
    exists = true;
    return true;
}

void groundTypeDatabaseDestroy() { exists = false; }

bool groundTypeDatabaseExists() { return exists; }

std::int32_t groundTypeAt(const SPosition&) { return exists ? kGroundTurf : -1; }
