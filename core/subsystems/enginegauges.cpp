#include "core/subsystems/enginegauges.h"

#include "core/object/hardwaretype.h"

const SClassInfo CTachometerBase::classRecord("CTachometerBase", 0, nullptr, &CEngineSubsystem::classRecord, 0);

CTachometerBase::CTachometerBase(std::uint32_t classTag) : CEngineSubsystem(classTag) { hardware_ = hardware::GAUGE; }
