/*
 * Hands out the situation world's ATC object, or one shared default without it.
 */
#include "core/sim/situationatc.h"

#include "core/sim/situationworld.h"

namespace {
CSituationATC noSituationATC;
}  // namespace

CSituationATC& situationATC() {
    CSituationATC* atc = situationWorld().atc();
    return atc ? *atc : noSituationATC;
}
