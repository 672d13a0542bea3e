#include "core/models/camera.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/base/stream.h"
#include "support/tag.h"

namespace {

TEST(CameraManager, CyclesThroughItsCamerasBothWays) {
    CCameraManager m;
    EXPECT_EQ(m.nextCamera(), 0);  // none to move to
    for (const char* tag : {"cock", "spot", "flyb"}) m.addCamera(makeTag(tag), 0, nullptr);
    EXPECT_EQ(m.currentCamera(), nullptr);
    EXPECT_TRUE(m.selectCamera(0));
    EXPECT_EQ(m.currentCameraTag(), makeTag("cock"));
    EXPECT_FALSE(m.selectCamera(0));  // already has one
    EXPECT_EQ(m.previousCamera(), 1);
    EXPECT_EQ(m.currentCameraTag(), makeTag("flyb"));
    EXPECT_EQ(m.nextCamera(), 1);
    EXPECT_EQ(m.currentCameraTag(), makeTag("cock"));
    EXPECT_TRUE(m.selectCameraByTag(makeTag("spot")));
    EXPECT_FALSE(m.selectCameraByTag(makeTag("towr")));
    EXPECT_EQ(m.currentCameraTag(), makeTag("spot"));

    std::unique_ptr<CCameraManager> copy(m.clone());
    EXPECT_EQ(copy->cameraCount(), 3u);
    EXPECT_EQ(copy->currentCameraTag(), makeTag("spot"));
    EXPECT_NE(copy->currentCamera(), m.currentCamera());

    m.removeAllCameras();
    EXPECT_EQ(m.cameraCount(), 0u);
    EXPECT_EQ(m.currentCamera(), nullptr);
}

TEST(CameraManager, ReadingPassesOverTheWholeDescription) {
    std::string text = "<bgno>\n<came>\n<bgno>\n<posi>\n1,2,3\n<endo>\n<endo>\n<name>\nafter\n";
    CMemoryStream in(text.data(), static_cast<std::uint32_t>(text.size()), "sveh", 0, CStream::kTextMode);
    CCameraManager m;
    m.readFrom(in, 1);
    EXPECT_EQ(m.cameraCount(), 0u);
    char line[64];
    ASSERT_TRUE(in.nextLine(line, sizeof line - 1));
    EXPECT_STREQ(line, "<name>");
}

}  // namespace
