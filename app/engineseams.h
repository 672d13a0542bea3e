// The engine's world as the program fills it (`CEngineWorld`): the cockpit's smoothed lines,
// art reader and anti-aliased edges, the radios' byte images, and the terrain's image readers.
#pragma once

class CEngineWorld;

void installEngineSeams();
void removeEngineSeams();
CEngineWorld& programEngineWorld();
