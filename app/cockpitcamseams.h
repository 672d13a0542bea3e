// What the cockpit camera reaches above the models: the viewed object's placement, the
// situation's view, the pan key with its modifiers and the arrows' setting; the [Cockpit]
// settings the panels read and the units the gauges show their values in.
#pragma once

void installCockpitCameraSeams();
