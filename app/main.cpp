#include <string>

#include "app/fatal.h"
#include "app/startup.h"
#include "wincore/winmain.h"

// The leak checker of the check build: the Python interpreter that the script host plug-in
// starts keeps some of its own blocks after it stops (Python's, not ours).
extern "C" const char* __lsan_default_suppressions() { return "leak:libpython3\n"; }

int main(int argc, char** argv) {
    installFatalHandler();
    // The entry point takes the whole command line as one text, program path included.
    std::string commandLine;
    for (int i = 0; i < argc; ++i) {
        if (i) commandLine += ' ';
        commandLine += argv[i];
    }
    runWinMain(commandLine.c_str(), SProgramPhases{startUp, shellLoop, shutDown});
}
