// The program's class registry: registers every built-in class at construction.
#pragma once

#include "core/object/instance.h"

class CZylInstance : public CInstance {
public:
    CZylInstance();
    ~CZylInstance() override;
};

// The registry of the running situation; set by the situation while it lives.
extern CZylInstance* gZylInstance;
