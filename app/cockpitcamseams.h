// What the cockpit camera reaches above the models: the viewed object's placement, the
// situation's view, the pan key with its modifiers and the arrows' setting; and the [Cockpit]
// settings the panels read.
#pragma once

void installCockpitCameraSeams();
