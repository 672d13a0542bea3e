// The processor's identification instruction.
#pragma once
#include <cstdint>

namespace platform {
// False when the processor has no identification instruction.
bool hasCpuid();
// The four result registers of a function, in the order EAX, EBX, ECX, EDX; zeros where the
// instruction is missing or the function is above the highest one.
void cpuid(std::uint32_t function, std::uint32_t (&registers)[4]);
}  // namespace platform
