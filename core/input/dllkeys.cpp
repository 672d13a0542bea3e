#include "core/input/dllkeys.h"

#include "core/input/inputplugins.h"

namespace {
CInputPlugins noPlugins;
CInputPlugins* currentPlugins = nullptr;
}  // namespace

CInputPlugins* setInputPlugins(CInputPlugins* plugins) {
    CInputPlugins* const previous = currentPlugins;
    currentPlugins = plugins;
    return previous;
}

CInputPlugins& inputPlugins() { return currentPlugins ? *currentPlugins : noPlugins; }

void dllKeyPressed(std::uint32_t code, std::uint32_t modifiers) { inputPlugins().keyPressed(code, modifiers); }

int dllKeyIntercept(std::uint32_t code, std::uint32_t modifiers) { return inputPlugins().keyIntercept(code, modifiers); }
