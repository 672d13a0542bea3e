// What the propellers' and rotors' blurred discs draw with: the 3D pipeline and the models of
// the situation's vehicles.
#pragma once

void installPropulsionSeams();
void removePropulsionSeams();
