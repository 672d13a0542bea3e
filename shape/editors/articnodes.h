// The editors' walks over an articulated model's tree: every node from one down, parents
// first, and every part the nodes hold.
#pragma once

#include "core/models/articmodel.h"
#include "core/models/articpart.h"

template <class Visit>
void forEachArticNode(CArticModel& node, Visit&& visit) {
    visit(node);
    for (int i = 0; i < node.childCount(); ++i)
        if (CArticModel* child = node.child(i)) forEachArticNode(*child, visit);
}

template <class Visit>
void forEachArticPart(CArticModel& root, Visit&& visit) {
    forEachArticNode(root, [&visit](CArticModel& node) {
        if (CArticPart* part = node.part()) visit(*part);
    });
}

// Each part's planes and vertex light worked out again after its shape changed.
inline void relightArticParts(CArticModel& root) {
    forEachArticPart(root, [](CArticPart& part) {
        part.computePlanes();
        part.ComputeIntensities();
    });
}
