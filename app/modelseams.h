// What the models and cameras reach above them: the viewed object, its camera and the keys.
#pragma once

void installModelSeams();
void removeModelSeams();
