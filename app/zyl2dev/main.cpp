// zyl2dev: the program whose file manager ('fman') checks pods out of and into the share, and
// whose software frame is a memory bitmap painted into the window.
#include <string>

#include "app/fatal.h"
#include "app/startup.h"
#include "app/zyl2dev/devstart.h"
#include "wincore/winmain.h"

extern "C" const char* __lsan_default_suppressions() { return "leak:libpython3\n"; }

int main(int argc, char** argv) {
    installFatalHandler();
    installDeveloperBuild();
    std::string commandLine;
    for (int i = 0; i < argc; ++i) {
        if (i) commandLine += ' ';
        commandLine += argv[i];
    }
    runWinMain(commandLine.c_str(), SProgramPhases{startUp, shellLoop, shutDown});
}
