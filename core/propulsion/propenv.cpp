/*
 * Sets the defaults: engine damage acts, while fuel grade, ice and propeller damage are ignored.
 */
#include "core/propulsion/propenv.h"

int ignoreEngineDamage = 0;
int ignoreFuelGrade = 1;
int ignorePropIce = 1;
int ignorePropDamage = 1;
int rotorVisualMethod = 1;
