// Test support: gtfo's last step as a plain function a test hands in. The first one handed in
// puts a handler of the tests in place, which hands the fatal to the handler it found while no
// function is in; each call returns the function it replaces (null for none), for the test to
// hand back.
#pragma once

#include "support/gtfo.h"

using FatalHandler = void (*)(const char* message, const char* file, int line);

namespace fataltesting {

class CFunctionHandler : public CFatalHandler {
public:
    void fatal(const char* message, const char* file, int line) override {
        if (function)
            function(message, file, line);
        else if (found)
            found->fatal(message, file, line);
        else
            fatalMessageBox(message, true);
    }
    FatalHandler function = nullptr;
    CFatalHandler* found = nullptr;
};

inline CFunctionHandler& functionHandler() {
    static CFunctionHandler handler;
    if (CFatalHandler* previous = setFatalHandler(&handler); previous != &handler) handler.found = previous;
    return handler;
}

}  // namespace fataltesting

inline FatalHandler useFatalHandler(FatalHandler function) {
    fataltesting::CFunctionHandler& handler = fataltesting::functionHandler();
    const FatalHandler previous = handler.function;
    handler.function = function;
    return previous;
}
