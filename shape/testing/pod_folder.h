// Test support: a program folder of its own made current, with a pod set of its own in place of
// the program's; both put back afterwards.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/podset.h"
#include "engine/testing/podbuilder.h"
#include "platform/testing/temp_folder.h"

struct PodSetFolder {
    PodSetFolder() : saved(podSet) { podSet = &pods; }
    ~PodSetFolder() {
        pods.dismountAll();
        podSet = saved;
    }
    PodSetFolder(const PodSetFolder&) = delete;
    PodSetFolder& operator=(const PodSetFolder&) = delete;

    // Writes a POD2 archive holding the members below the folder.
    void writePod(const std::string& relative, const std::vector<podtesting::Member>& members) {
        podtesting::PodContent content;
        content.volume = "Test volume";
        content.members = members;
        dir.write(relative, "");
        ASSERT_TRUE(podtesting::writeBytes(dir / relative, podtesting::buildPod2(content))) << relative;
    }

    TempFolder dir;
    ScopedCurrentFolder current{dir.path()};
    CZylPod pods;
    CZylPod* saved;
};
