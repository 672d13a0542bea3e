// The magnetic variation at a position, from the magnetic model.
#pragma once

struct SPosition;

// Degrees east positive. Until the magnetic model is in, the variation is 0 everywhere.
double getMagneticVariation(const SPosition& position);
