// The default flight's first spot view drawn by the program without a renderer library
// (useDirect3D=0), in its software frame: sky above, never sky below, the airplane at the
// centre, and twelve bands of rows within a few levels of the renderer's frame of the same
// view. With the transforming renderer bound, the attitude gauge draws its ground plane on the
// software 3D layer into the renderer's locked frame.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/shell.h"
#include "app/startup.h"
#include "app/testing/program_window.h"
#include "cockpit/gauges/attitude.h"
#include "core/object/eventhdl.h"
#include "core/object/eventmsg.h"
#include "core/sim/vehicle.h"
#include "engine/framebuffer.h"
#include "engine/renderer.h"

namespace {

using program_window::framePixel;
using program_window::rowsAre;
using program_window::SFrame;
using program_window::softwareFrame;

enum class EDrawing { renderer, rendererBands, software } drawing = EDrawing::renderer;

// Where the children leave their frames' band means: the test's own folder, named before
// the child makes the program's folder current.
std::filesystem::path bandsFolder;
constexpr int kBands = 12;

program_window::SWindowRun run;

void check(bool ok, const char* what) { run.check(ok, what); }

// The mean of each colour channel over each of twelve bands of rows, written one band a line.
void writeBandMeans(const SFrame& f, const char* name) {
    std::ofstream out(bandsFolder / name);
    for (int band = 0; band < kBands && f.height >= kBands; ++band) {
        const int y0 = f.height * band / kBands, y1 = f.height * (band + 1) / kBands;
        double sum[3] = {};
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < f.width; ++x)
                for (int c = 0; c < 3; ++c) sum[c] += f.at(x, y) >> (16 - 8 * c) & 0xFF;
        const double n = static_cast<double>(f.width) * (y1 - y0);
        out << sum[0] / n << ' ' << sum[1] / n << ' ' << sum[2] / n << '\n';
    }
}

std::vector<double> readBandMeans(const char* name) {
    std::ifstream in(bandsFolder / name);
    std::vector<double> means;
    for (double v; in >> v;) means.push_back(v);
    return means;
}

// The first spot view's promises in the software frame.
void checkSpotView() {
    const SFrame with = softwareFrame();
    writeBandMeans(with, "bands-software.txt");
    if (with.width < 64 || with.height < 64) return check(false, "the software frame can be read");
    check(rowsAre(with, 0, 8, true), "the top rows are the sky colour");
    check(rowsAre(with, with.height - 8, with.height, false), "the bottom rows are never the sky colour");
    CVehicle* plane = userVehicle();
    if (!plane) return check(false, "a user vehicle flies");
    plane->clearGestalt(gestalt::visible);
    const SFrame without = softwareFrame();
    plane->setGestalt(gestalt::visible);
    int differing = 0;
    for (int y = with.height / 2 - 16; y < with.height / 2 + 16; ++y)
        for (int x = with.width / 2 - 16; x < with.width / 2 + 16; ++x) differing += with.at(x, y) != without.at(x, y);
    check(without.width == with.width && differing > 32, "the airplane shows at the centre");
}

// The attitude gauge's 3D part centred on a 200-pixel square: a ground plane 255 units below
// the eye, turned by the bank it is answered, in palette colour 7. True where the locked frame
// holds that colour. Each bank draws in a square of its own.
struct SHorizon {
    static constexpr int kTop = 100, kSide = 200;
    int left = 100;
    bool ground[kSide][kSide] = {};
};

// The plane's pixels are palette colour 7 shaded by the ambient level of the layer: within a
// few levels of it.
bool isPaletteSeven(std::uint32_t p, std::uint32_t seven) {
    for (int shift = 0; shift < 24; shift += 8)
        if (std::abs(static_cast<int>(p >> shift & 0xFF) - static_cast<int>(seven >> shift & 0xFF)) > 4) return false;
    return true;
}

// The attitude source: level pitch and the bank given.
class CHorizonAttitude : public CEventHandler {
public:
    explicit CHorizonAttitude(double bank) : bank_(bank) {}
    int receiveMessage(std::uint32_t id, std::uint32_t, EventMessage& message) override {
        if (id != kMessageGetData) return 0;
        if (message.group == makeTag("roll")) {
            message.replyDouble(this, bank_);
            return 1;
        }
        if (message.group != makeTag("pich")) return 0;
        message.replyDouble(this, 0.0);
        return 1;
    }

private:
    double bank_;
};

void drawHorizon(double bank, SHorizon& out) {
    CAttitudeGauge gauge;
    gauge.x = out.left;
    gauge.y = SHorizon::kTop;
    gauge.width = gauge.height = SHorizon::kSide + 2;
    CHorizonAttitude attitude(bank);
    gauge.addReceiver(&attitude);
    gauge.drawModel();
    gauge.removeReceiver(&attitude);
    const std::uint32_t seven = bitsPerPixel == 16
                                    ? framePixel(reinterpret_cast<const std::uint8_t*>(&colorTable16[7]), 0, 16)
                                    : colorTable32[7] & 0xFFFFFF;
    for (int y = 0; y < SHorizon::kSide; ++y)
        for (int x = 0; x < SHorizon::kSide; ++x)
            out.ground[y][x] =
                isPaletteSeven(framePixel(rowTable[SHorizon::kTop + y], out.left + x, bitsPerPixel), seven);
}

// Whether the square [x0, x1) x [y0, y1) of the horizon is all ground (want true) or holds
// none (want false).
bool horizonIs(const SHorizon& h, int x0, int x1, int y0, int y1, bool wantGround) {
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (h.ground[y][x] != wantGround) return false;
    return true;
}

void checkHorizon() {
    static SHorizon level, banked;
    banked.left = level.left + SHorizon::kSide + 100;
    drawOverFrame([] { drawHorizon(0.0, level); });
    constexpr int n = SHorizon::kSide, m = 10;  // a margin round the boundary and the edges
    check(horizonIs(level, m, n - m, n / 2 + m, n - m, true), "at bank 0 the lower half is palette 7");
    check(horizonIs(level, m, n - m, m, n / 2 - m, false), "at bank 0 the upper half is not");
    drawOverFrame([] { drawHorizon(90.0, banked); });
    const bool leftGround = banked.ground[n / 2][m];
    check(horizonIs(banked, m, n / 2 - m, m, n - m, leftGround) &&
              horizonIs(banked, n / 2 + m, n - m, m, n - m, !leftGround),
          "at a quarter turn of bank the boundary is vertical");
}

void onShell(const char* what) {
    if (!run.followShell(what) || !run.flightBegun()) return;
    if (run.frame == run.flightFrame + 3) {
        if (drawing == EDrawing::software)
            checkSpotView();
        else if (drawing == EDrawing::rendererBands)
            writeBandMeans(program_window::drawnFrame(), "bands-renderer.txt");
        else
            checkHorizon();
        quitRequested = 1;
    }
}

int flyAndLook() {
    program_window::CProgramFolder folder({"data", "system", "art", "world", "UI", "models", "database"});
    program_window::chooseRendererLibrary(drawing != EDrawing::software);
    if (const int failed = program_window::openProgramWindow()) return failed;
    startUp(0, nullptr);
    if ((drawing != EDrawing::software) != (rendererActive != 0)) {
        check(false, drawing != EDrawing::software ? "the renderer library draws" : "no renderer library draws");
        shutDown();
        return run.failures;
    }
    setShellTrace(onShell);
    shellLoop();
    shutDown();
    check(run.flightFrame >= 0, "the flight ran");
    return run.failures;
}

TEST(SoftwareViewWindow, WithoutTheRendererTheFirstSpotViewShowsSkyGroundAndTheAirplaneAsTheRendererDoes) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "the program's window needs a display";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    bandsFolder = std::filesystem::current_path();
    EXPECT_EXIT(
        {
            drawing = EDrawing::software;
            std::_Exit(flyAndLook());
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EXIT(
        {
            drawing = EDrawing::rendererBands;
            std::_Exit(flyAndLook());
        },
        ::testing::ExitedWithCode(0), "");
    const std::vector<double> software = readBandMeans("bands-software.txt");
    const std::vector<double> renderer = readBandMeans("bands-renderer.txt");
    ASSERT_EQ(software.size(), 3u * kBands);
    ASSERT_EQ(renderer.size(), 3u * kBands);
    for (std::size_t i = 0; i < software.size(); ++i)
        EXPECT_NEAR(software[i], renderer[i], 12.0) << "band " << i / 3 << ", channel " << i % 3;
}

TEST(SoftwareViewWindow, TheAttitudeGaugeDrawsItsGroundPlaneIntoTheRenderersFrame) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "the transforming renderer needs a GL display";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(flyAndLook()), ::testing::ExitedWithCode(0), "");
}

}  // namespace
