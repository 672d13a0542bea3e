#include "core/models/modeltools.h"

#include <cstdio>

int IModelTools::pick(const char*, const std::vector<std::string>&, int, const char*, const char*) { return -1; }

bool IModelTools::inputNumber(const char*, double&, double, double) { return false; }

bool IModelTools::inputString(const char*, char*, int) { return false; }

bool IModelTools::cramTextures(const SModelCramParams&, char* errorText) {
    if (errorText) std::snprintf(errorText, 256, "%s", "Canceled.");
    return false;
}

namespace {
IModelTools cancelling;
IModelTools* current = &cancelling;
}  // namespace

void setModelTools(IModelTools* tools) { current = tools ? tools : &cancelling; }

IModelTools& modelTools() { return *current; }
