/*
 * Holds the base class's cancelled answers and the lookup that falls back to them.
 */
#include "core/models/modeltools.h"
#include "core/models/modelworld.h"

#include <cstdio>

int IModelTools::pick(const char*, const std::vector<std::string>&, int, const char*, const char*) { return -1; }

bool IModelTools::inputNumber(const char*, double&, double, double) { return false; }

bool IModelTools::inputString(const char*, char*, int) { return false; }

bool IModelTools::cramTextures(const SModelCramParams&, char* errorText) {
    // Writes at most 256 bytes, ending zero included; a null errorText skips the reason.
    if (errorText) std::snprintf(errorText, 256, "%s", "Canceled.");
    return false;
}

namespace {
IModelTools cancelling;
}  // namespace

IModelTools& modelTools() {
    // Asked again on each call, so tools installed later are picked up.
    IModelTools* tools = modelWorld().tools();
    return tools ? *tools : cancelling;
}
