#include "core/math/minmax.h"

#include <gtest/gtest.h>

#include <math.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace {

template <class T>
auto bitsOf(T v) {
    using Bits = std::conditional_t<sizeof(T) == 8, std::uint64_t, std::uint32_t>;
    Bits b;
    std::memcpy(&b, &v, sizeof v);
    return b;
}

// The C library's own functions, called through pointers so no compiler puts its own
// lowering in their place.
double (*volatile libraryMax)(double, double) = &::fmax;
double (*volatile libraryMin)(double, double) = &::fmin;
float (*volatile libraryMaxFloat)(float, float) = &::fmaxf;
float (*volatile libraryMinFloat)(float, float) = &::fminf;

double libMax(double a, double b) { return libraryMax(a, b); }
double libMin(double a, double b) { return libraryMin(a, b); }
float libMax(float a, float b) { return libraryMaxFloat(a, b); }
float libMin(float a, float b) { return libraryMinFloat(a, b); }

template <class T>
void expectAsLibrary() {
    const T inf = std::numeric_limits<T>::infinity();
    const T nan = std::numeric_limits<T>::quiet_NaN();
    const T values[] = {T(0), -T(0), T(1), T(-1), T(2.5), T(-2.5), inf, -inf, std::numeric_limits<T>::denorm_min(),
                        std::numeric_limits<T>::max(), nan};
    for (T a : values)
        for (T b : values) {
            // A NaN against a NaN is a NaN either way; any other answer is the library's bit for bit.
            if (a != a && b != b) {
                EXPECT_TRUE(std::isnan(maxOf(a, b)));
                EXPECT_TRUE(std::isnan(minOf(a, b)));
                continue;
            }
            EXPECT_EQ(bitsOf(maxOf(a, b)), bitsOf(libMax(a, b))) << a << " " << b;
            EXPECT_EQ(bitsOf(minOf(a, b)), bitsOf(libMin(a, b))) << a << " " << b;
        }
}

TEST(MinMax, AnswersAsTheLibraryForDoubles) { expectAsLibrary<double>(); }
TEST(MinMax, AnswersAsTheLibraryForFloats) { expectAsLibrary<float>(); }

}  // namespace
