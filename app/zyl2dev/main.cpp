// zyl2dev: the program whose file manager ('fman') checks pods out of and into the share.
#include <string>

#include "app/fatal.h"
#include "app/settings.h"
#include "app/startup.h"
#include "devbuild/devfilemanager.h"
#include "devbuild/versioncontrol.h"
#include "wincore/winmain.h"

extern "C" const char* __lsan_default_suppressions() { return "leak:libpython3\n"; }

namespace {

// The share and the account are settings of the section "Developer"; the account has no
// password setting: the logon that would need one is not made here.
class CProgramDeveloperMenu : public CDeveloperMenuRunner {
public:
    std::string podShare() override {
        char share[256] = {};
        readIniText("Developer", "podShare", share, sizeof share);
        readIniText("Developer", "versionControlUser", versionControlAccount.userName,
                    sizeof versionControlAccount.userName);
        readIniText("Developer", "versionControlDomain", versionControlAccount.domain,
                    sizeof versionControlAccount.domain);
        return share;
    }
};

CProgramDeveloperMenu developerMenu;

}  // namespace

int main(int argc, char** argv) {
    installFatalHandler();
    setDeveloperMenu(&developerMenu);
    std::string commandLine;
    for (int i = 0; i < argc; ++i) {
        if (i) commandLine += ' ';
        commandLine += argv[i];
    }
    runWinMain(commandLine.c_str(), SProgramPhases{startUp, shellLoop, shutDown});
}
