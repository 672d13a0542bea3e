// Engines without a cycle: the simple jet (eZnJ), rated thrust scaled by throttle, density
// and a Mach and altitude loss; and the car engine (engC), the engine base under its own tag.
#pragma once

#include "core/propulsion/engine.h"

class CEzJetEngine : public CEngine {
public:
    CEzJetEngine() : CEngine("eZnJ") {}

    int handleTag(const char* tagText, CStream& stream) override;
    CEngine* clone() const override;
    void updateModel() override;
    void printDebugInfo(CDebugTextTarget& display) override;
    void copyFrom(const CEngine& other) override;

    float maxThrust = 0.0f;
};

class CCarEngine : public CEngine {
public:
    CCarEngine() : CEngine("engC") {}
    CEngine* clone() const override;
};
