// Test support: a class registry that makes the route graph's nodes and edges (and the plain
// lat/lon node and edge under their own tags), current while alive.
#pragma once

#include "core/navdb/latlongraph.h"
#include "core/navdb/routegraph.h"
#include "core/object/registry.h"
#include "core/object/zylinstance.h"
#include "support/tag.h"

inline void registerRouteGraphClasses(CInstance& registry) {
    registry.registerClass(category::lnod, makeTag("lnod"), &newObject<CLatLonGraphNode>);
    registry.registerClass(category::ledg, makeTag("ledg"), &newObject<CLatLonGraphEdge>);
    registry.registerClass(category::lnod, makeTag("plwy"), &newObject<CPlanWaypoint>);
    registry.registerClass(category::lnod, makeTag("plar"), &newObject<CPlanAirport>);
    registry.registerClass(category::lnod, makeTag("plfx"), &newObject<CPlanFix>);
    registry.registerClass(category::ledg, makeTag("plne"), &newObject<CPlanEdge>);
}

class ScopedRouteRegistry {
public:
    ScopedRouteRegistry() : previous_(gZylInstance) {
        registerRouteGraphClasses(registry_);
        gZylInstance = &registry_;
    }
    ~ScopedRouteRegistry() { gZylInstance = previous_; }
    ScopedRouteRegistry(const ScopedRouteRegistry&) = delete;
    ScopedRouteRegistry& operator=(const ScopedRouteRegistry&) = delete;

private:
    CZylInstance* previous_;
    CZylInstance registry_;
};

// Puts the routes' shared start key back.
class ScopedStartKey {
public:
    ScopedStartKey() : saved_(flightRouteStartKey()) {}
    ~ScopedStartKey() { flightRouteStartKey() = saved_; }
    ScopedStartKey(const ScopedStartKey&) = delete;
    ScopedStartKey& operator=(const ScopedStartKey&) = delete;

private:
    StringSB saved_;
};
