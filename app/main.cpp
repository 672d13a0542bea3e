#include <string>

#include "app/fatal.h"
#include "app/startup.h"
#include "wincore/winmain.h"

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
