#include "app/zyl2dev/devstart.h"

#include <string>

#include "app/settings.h"
#include "devbuild/devfilemanager.h"
#include "devbuild/dibvideo.h"
#include "devbuild/versioncontrol.h"
#include "wincore/video.h"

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
CDibVideoBackEnd dibVideo;
CDeveloperMenu* plainMenu = nullptr;
CVideoBackEnd* plainVideo = nullptr;

}  // namespace

void installDeveloperBuild() {
    plainMenu = setDeveloperMenu(&developerMenu);
    plainVideo = setVideoBackEnd(&dibVideo);
}

void removeDeveloperBuild() {
    setDeveloperMenu(plainMenu);
    setVideoBackEnd(plainVideo);
}

const CDibVideoBackEnd& developerVideo() { return dibVideo; }
