// The catalogue of the aircraft subsystem classes: every class's registration record (name,
// tag, creator, parent), parents first, so names, lineage and signatures are known for all of
// them.
#pragma once

#include <cstdint>
#include <span>

#include "core/subsystems/subsystem.h"
#include "support/stringsb.h"

struct SCatalogueEntry {
    const SClassInfo* record;
    bool isAbstract;  // never created by tag
};

std::span<const SCatalogueEntry> subsystemCatalogue();
// The record of the class of that name (exact), or null.
const SClassInfo* findCatalogueClass(const char* name);
// The record under that tag (0 finds none), or null.
const SClassInfo* findCatalogueTag(std::uint32_t tag);
// The record's name, then each ancestor's, ending at CSubsystem.
void catalogueLineage(const SClassInfo* record, StringList& out);
