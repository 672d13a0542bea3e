#include "core/object/zylinstance.h"

#include "core/object/registrations.h"

CZylInstance* gZylInstance = nullptr;

CZylInstance::CZylInstance() {
    for (const SRegistrationRow& row : registrationTable()) registerClass(row.category, row.classTag, row.creator, 0);
    for (InitKillFunction reset : particlePoolResets()) addInitKill(reset, nullptr);
}

CZylInstance::~CZylInstance() = default;
