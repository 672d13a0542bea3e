/*
 * Fills the registry at construction from the current built-in tables, which must therefore be in
 * place before it is made.
 */
#include "core/object/zylinstance.h"

#include "core/object/registry.h"

CZylInstance* gZylInstance = nullptr;

CZylInstance::CZylInstance() {
    for (const SRegistrationRow& row : builtInRegistrations()) registerClass(row.category, row.classTag, row.creator, 0);
    for (InitKillFunction reset : builtInInitFunctions()) addInitKill(reset, nullptr);
}

CZylInstance::~CZylInstance() = default;
