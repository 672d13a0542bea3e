// What the weather radar reaches above it: the glass displays' moving map for its navaid
// overlay.
#pragma once

void installRadarSeams();
void removeRadarSeams();
