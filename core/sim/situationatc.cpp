#include "core/sim/situationatc.h"

namespace {
CSituationATC noSituationATC;
CSituationATC* installedSituationATC = &noSituationATC;
}  // namespace

CSituationATC* setSituationATC(CSituationATC* atc) {
    CSituationATC* previous = installedSituationATC == &noSituationATC ? nullptr : installedSituationATC;
    installedSituationATC = atc ? atc : &noSituationATC;
    return previous;
}

CSituationATC& situationATC() { return *installedSituationATC; }
