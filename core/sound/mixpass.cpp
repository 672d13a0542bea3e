#include "core/sound/mixpass.h"

#include <cstring>

#include "core/sound/jexa.h"

namespace JEXA {

void mixBlock(void* destination) {
    const State& st = state();
    std::memset(destination, st.outBits == 8 ? 0x80 : 0, static_cast<std::size_t>(st.bytesPerBlock));
}

}  // namespace JEXA
