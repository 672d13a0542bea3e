// The transforming renderer bound to a small window of the X display for a pixel test, its
// frame readable through the software rows; everything it changed is put back at the end.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/framebuffer.h"
#include "engine/mini3d.h"
#include "engine/renderer.h"
#include "engine/testing/renderer_settings.h"
#include "platform/system.h"
#include "platform/window.h"

namespace renderer_testing {

inline platform::LResult quietProc(platform::WindowHandle, std::uint32_t, platform::WParam, platform::LParam) {
    return 0;
}

// One window for the whole program: a GL context on it comes and goes with each binding.
inline void* sharedGLWindow() {
    static void* window = [] {
        if (!std::getenv("DISPLAY") || !platform::initVideo()) return static_cast<void*>(nullptr);
        platform::WindowHandle handle = platform::createWindow("pixel test", quietProc);
        return handle ? platform::glWindow(handle) : nullptr;
    }();
    return window;
}

class BoundRenderer {
public:
    // False when there is no GL display (the test skips) or the library does not bind.
    bool bind(int width, int height) {
        if (!sharedGLWindow()) return false;
        savedName_ = rendererDllName();
        settings_.emplace(1, 0, 0, 0, 0);
        setRendererDllName("qeldx8tl.dll");
        std::filesystem::create_directories("system");
        std::ofstream("system/render.ini", std::ios::binary)
            << "[Graphics]\nwindowMode=1\nuseFixedFunctionPipe=0\nkMaxVertexD3DTL=10000\nkMaxIndex=10000\n"
               "kMaxVertexDX8L=10000\nopaqueBlack=0\ncubeMapCount=0\nrenderTextureSize=256\n"
               "[Textures]\nmaxTextures32=4\nmaxTextures32_565=4\nmaxTextures64=2\nmaxTextures256=2\n"
               "maxTextures256_565=2\n";
        bound_ = true;
        if (initRenderer(sharedGLWindow()) != 1) return false;
        software_.assign(static_cast<std::size_t>(width) * height, 0);
        for (int y = 0; y < height; ++y)
            rowTable[y] = reinterpret_cast<std::uint8_t*>(&software_[static_cast<std::size_t>(y) * width]);
        xSize = width;
        ySize = height;
        bitsPerPixel = 32;
        return setRendererVideoMode(width, height, 32) == 1;
    }
    ~BoundRenderer() {
        if (!bound_) return;
        rendererFrameLocked = 0;
        rendererRestoreVideoMode();
        unloadRendererDll();
        settings_.reset();
        setRendererDllName(savedName_.c_str());
    }

private:
    std::optional<ScopedRendererSettings> settings_;
    std::string savedName_;
    bool bound_ = false;
    std::vector<std::uint32_t> software_;
};

// The 3D pipeline over the whole frame, unscaled and unturned: it looks along depth.
inline void lookAlongDepth(int width, int height) {
    CMini3D::setViewport(0, 0, static_cast<float>(width - 1), static_cast<float>(height - 1));
    CMini3D::setProjectionScale(1);
    const float identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    const float angles[3] = {0, 0, 0};
    CMini3D::setViewRotation(identity, angles);
}

}  // namespace renderer_testing
