// Test support: a vector compared with its expected components.
#pragma once
#include <gtest/gtest.h>

#include "core/math/vector.h"

inline void expectVector(const SVector& v, double x, double y, double z, double tol = 1e-12) {
    EXPECT_NEAR(v.x, x, tol);
    EXPECT_NEAR(v.y, y, tol);
    EXPECT_NEAR(v.z, z, tol);
}
