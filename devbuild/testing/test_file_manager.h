// Test support: the developer file manager with the keyboard kept out of the tests.
#pragma once
#include "devbuild/devfilemanager.h"

class CTestFileManager : public CDevFileManager {
protected:
    bool escapePressed() override { return false; }
    void flushKeys() override {}
};
