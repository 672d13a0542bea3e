// Test support: a fresh program folder made current, a pod set of its own in place of the
// program's, and the file lookup's hooks and joiner put back afterwards.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/filelookup.h"
#include "core/base/podset.h"
#include "engine/podfile.h"
#include "engine/testing/podbuilder.h"
#include "platform/testing/temp_folder.h"

class PodSetTest : public ::testing::Test {
protected:
    PodSetTest() : savedPodSet(podSet), savedPodsFirst(searchPodFilesFirst), savedOtherDrives(searchOtherDrives) {
        podSet = &pods;
    }
    ~PodSetTest() override {
        for (GetFileInfoHook hook : {podFileInfoHook, diskFileInfoHook}) {
            removeGetFileInfoHook(hook);
            removeGetFileInfoHook(hook);
        }
        keepFoldersInJoinedPaths(false);
        pods.dismountAll();
        podSet = savedPodSet;
        searchPodFilesFirst = savedPodsFirst;
        searchOtherDrives = savedOtherDrives;
    }

    // Writes a POD2 archive holding the members (name, bytes) below the program folder.
    void writePod(const std::string& relative, const std::vector<podtesting::Member>& members,
                  const std::string& volume = "Test volume") {
        podtesting::PodContent content;
        content.volume = volume;
        content.members = members;
        dir.write(relative, "");
        ASSERT_TRUE(podtesting::writeBytes(dir / relative, podtesting::buildPod2(content))) << relative;
    }

    std::vector<std::string> mountedPaths() const {
        std::vector<std::string> out;
        for (int i = 0; i < pods.podCount(); ++i) out.push_back(pods.podAt(i)->path);
        return out;
    }

    TempFolder dir;
    ScopedCurrentFolder current{dir.path()};
    CZylPod pods;

private:
    CZylPod* savedPodSet;
    int savedPodsFirst;
    int savedOtherDrives;
};
