#include "core/propulsion/propenv.h"

namespace {

const int kZero = 0;
const int kOne = 1;
const int kTwo = 2;

const SPropulsionSettings kDefaults{&kZero, &kOne, &kOne, &kOne, &kOne, &kOne, &kTwo, &kOne};
SPropulsionSettings bound = kDefaults;

}  // namespace

const SPropulsionSettings& propulsionSettings() { return bound; }

SPropulsionSettings bindPropulsionSettings(const SPropulsionSettings* settings) {
    const SPropulsionSettings previous = bound;
    bound = settings ? *settings : kDefaults;
    return previous;
}
