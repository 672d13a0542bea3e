/*
 * Forwards key presses to the installed plug-ins object, which is fetched from its slot on every
 * call, so a newly installed one takes effect with the next key.
 */
#include "core/input/dllkeys.h"

#include "core/input/inputplugins.h"
#include "support/seamslot.h"

namespace {
SeamSlot<CInputPlugins> inputPluginsSlot;
}  // namespace

CInputPlugins* setInputPlugins(CInputPlugins* plugins) { return inputPluginsSlot.install(plugins); }

CInputPlugins& inputPlugins() { return inputPluginsSlot.get(); }

void dllKeyPressed(std::uint32_t code, std::uint32_t modifiers) { inputPlugins().keyPressed(code, modifiers); }

int dllKeyIntercept(std::uint32_t code, std::uint32_t modifiers) { return inputPlugins().keyIntercept(code, modifiers); }
