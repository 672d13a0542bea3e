/*
 * Wraps the compiler's cpuid helpers; on processors other than x86 it reports no instruction and
 * zeros.
 */
#include "platform/cpuid.h"

#if defined(__i386__) || defined(__x86_64__)
#include <cpuid.h>
#endif

namespace platform {

bool hasCpuid() {
#if defined(__i386__) || defined(__x86_64__)
    return __get_cpuid_max(0, nullptr) != 0;
#else
    return false;
#endif
}

void cpuid(std::uint32_t function, std::uint32_t (&registers)[4]) {
    registers[0] = registers[1] = registers[2] = registers[3] = 0;
#if defined(__i386__) || defined(__x86_64__)
    unsigned a = 0, b = 0, c = 0, d = 0;
    // Returns 0 for a function above the highest supported one, so the zeros set at the start
    // remain.
    if (__get_cpuid(function, &a, &b, &c, &d)) {
        registers[0] = a;
        registers[1] = b;
        registers[2] = c;
        registers[3] = d;
    }
#endif
}

}  // namespace platform
