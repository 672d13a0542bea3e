// What the scenery manager's traffic reaches above the terrain: the navigation data's airports
// and the bird flocks of the situation (core/sim/trafficpopulation.*), and the vehicles, their
// descriptions and the airplane's performance, which sit above the situation.
#pragma once

class CTrafficWorld;

// The one instance start-up installs.
CTrafficWorld& programTrafficWorld();
