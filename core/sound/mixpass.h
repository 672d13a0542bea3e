// One mixing pass: the voices chosen for a block add into the float ring, which is then
// converted into the output block the driver supplies.
#pragma once

namespace JEXA {

// Mixes one block of output samples (bytes per block) into the destination.
void mixBlock(void* destination);

}  // namespace JEXA
