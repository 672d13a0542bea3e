/*
 * Puts a small static cockpit inside a floating window, filled either from a whole panel file or
 * with a single gauge and the art cut from under it. Both constructors size the client area to the
 * art, restore the window's place and then scroll the cockpit to it. From then on each setPosition
 * scrolls the cockpit again, since the panel draws in screen coordinates. Drawing first brings the
 * panel to the current daylight, then clips it to the visible client area, and mouse notices are
 * turned into client coordinates on their way in.
 */
#include "cockpit/framework/cockpitwindow.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "cockpit/framework/gauge.h"
#include "core/base/stream.h"
#include "core/sim/situation.h"
#include "core/sim/vehicle.h"
#include "engine/framebuffer.h"
#include "engine/packedbitmap.h"
#include "support/stringsb.h"
#include "support/tag.h"
#include "ui/toolkit/notices.h"

CCockpitWindow::CCockpitWindow(CVehicle* owner) : CZylWindow(kTemplate), vehicle(owner) {
    StringSB fileName;
    // Without a vehicle, or when it names no mini panel, the default file is used. If the file
    // does not open, the cockpit stays empty and the client area becomes 0 by 0.
    if (!vehicle || !vehicle->getMiniPanelFile(fileName)) fileName = kDefaultPanel;
    CPodFileStream stream("data", fileName.text(), "rb", "none", CStream::kTextMode);
    if (stream.isOpen()) {
        cockpit.setVehicle(vehicle);
        cockpit.readFrom(stream, 1);
        cockpit.name = fileName;
        // Read here rather than looked up by screen height: activating loads only the art.
        cockpit.loadPanelBitmap();
        cockpit.prepare();
        cockpit.applyBrightness();
        cockpit.loaded = 1;
        cockpit.activate();
    }
    const CPackedBitmap* art = cockpit.panelBitmap;
    fitClient(art ? art->width : 0, art ? art->height : 0);
    restorePlacement(nullptr);
    brightness = 1.0;
    cockpit.noScrollOffset = 1;
    followWindow();
}

// The gauge must not be null; the panel art may be. The gauge's rectangle is in panel coordinates
// and is needed for both the art and the window's place, so it is reset only after these.
CCockpitWindow::CCockpitWindow(CVehicle* owner, CGauge* gauge, const CPackedBitmap* panelBitmap)
    : CZylWindow(kTemplate), vehicle(owner) {
    if (panelBitmap && !panelBitmap->isEmpty()) {
        cockpit.panelBitmap = new CPackedBitmap;
        cockpit.panelBitmap->extractRegion(*panelBitmap, gauge->x, gauge->y, gauge->x + gauge->width,
                                           gauge->y + gauge->height);
    }
    const CPackedBitmap* art = cockpit.panelBitmap;
    if (art && !art->isEmpty())
        fitClient(art->width, art->height);
    else
        fitClient(gauge->width, gauge->height);
    const SGaugeId gaugeId = gauge->getUniqueId();
    // Set before restorePlacement, because the place is kept under this id.
    id = makeTag(gaugeId.text);
    restorePlacement("CockpitWindow");
    // With the gauge at x 100, a draw offset of 20 and a client area 4 in from the window's edge,
    // the window goes to 116 and its client area starts at 120. The sums are 64-bit so that they
    // cannot overflow, and the clamp makes them fit an int again.
    if (!placementFromSettings) {
        // Where the gauge stands on the screen: its client area over the gauge.
        const std::int64_t screenX = std::int64_t{gauge->x} + gauge->drawOffsetX - clientArea.x;
        const std::int64_t screenY = std::int64_t{gauge->y} + gauge->drawOffsetY - clientArea.y;
        applyingPlacement = 1;
        setPosition(static_cast<int>(std::clamp<std::int64_t>(screenX, -kMaxExtent, kMaxExtent)),
                    static_cast<int>(std::clamp<std::int64_t>(screenY, -kMaxExtent, kMaxExtent)));
        applyingPlacement = 0;
    }
    gauge->connect(vehicle, &cockpit);
    // The gauge stands at the client area's corner, where its art was cut.
    gauge->setPosition(0, 0);
    gauge->setDrawOffset(0, 0);
    brightness = 1.0;
    cockpit.addGauge(gauge);
    cockpit.noScrollOffset = 1;
    followWindow();
}

// Runs while the cockpit member still exists; members are destroyed after this body.
CCockpitWindow::~CCockpitWindow() { cockpit.notifyGauges(); }

void CCockpitWindow::fitClient(int clientWidth, int clientHeight) {
    // The panel sets the size, however small; sizing it is no user change.
    setMinimumSize(1, 1);
    applyingPlacement = 1;
    setClientSize(clientWidth, clientHeight);
    applyingPlacement = 0;
}

// Only x changes sign: a client corner at (120, 80) gives scrollTo(-120, 80).
void CCockpitWindow::followWindow() { cockpit.scrollTo(-clientScreenX(), clientScreenY()); }

void CCockpitWindow::setPosition(int newX, int newY) {
    // The base class moves the window first, since followWindow reads the new x and y.
    CZylWindow::setPosition(newX, newY);
    followWindow();
}

void CCockpitWindow::draw() {
    CZylWindow::draw();
    const double level = situation ? situation->currentLightLevel() : 1.0;
    // Compares whole hundredths: 0.504 and 0.509 both give 50 and change nothing, 0.511 gives 51.
    // Without a situation the level counts as full daylight.
    if (std::floor(level * 100.0) != std::floor(brightness * 100.0)) {
        // In float, as the main panel works it out, so that a gauge shows as it does there.
        const float lit = static_cast<float>(level);
        cockpit.setAmbientBrightness((lit * 80.0f + 20.0f) * 0.01f);
        brightness = level;
    }
    // The panel draws on the screen: only within the client area. While the window draws, its
    // own place is the one kept aside.
    const int keptClip[4] = {clipLeft, clipTop, clipRight, clipBottom};
    const auto keptProjection = std::make_tuple(projScaleX, projScaleY, projCenterX, projCenterY);
    const int clientX = savedX + clientArea.x, clientY = savedY + clientArea.y;
    const int left = std::max(clientX, 0), top = std::max(clientY, 0);
    // The clip edges are inclusive, hence the -1: a client area at 600, 100 wide, on a 640 wide
    // screen ends at 639. An empty client area, or one wholly off the screen, gives right < left
    // or bottom < top and is not drawn.
    const int right = std::min(clientX + clientArea.width, xSize) - 1;
    const int bottom = std::min(clientY + clientArea.height, ySize) - 1;
    if (right >= left && bottom >= top) {
        setClipWindow(left, top, right, bottom);
        cockpit.pollLights(0);
        cockpit.draw(1);
        setClipWindow(keptClip[0], keptClip[1], keptClip[2], keptClip[3]);
        // Put back after the clip window, so that the saved projection is what remains.
        std::tie(projScaleX, projScaleY, projCenterX, projCenterY) = keptProjection;
    }
}

void CCockpitWindow::mouseNotice(SMouseNotice& notice) {
    if (notice.isFor(this) || notice.isFor(&clientArea)) {
        const int cx = notice.x - clientScreenX(), cy = notice.y - clientScreenY();
        if (notice.isButtonDown()) {
            CEventHandler* capture = nullptr;
            cockpit.mouseDown(cx, cy, static_cast<int>(notice.buttons), capture);
        } else if (notice.isMove()) {
            cockpit.mouseMove(cx, cy);
        }
    }
    // The window gets the notice in every case, still in its own coordinates, even when the
    // cockpit has had it.
    CZylWindow::mouseNotice(notice);
}

void openCockpitWindow(CVehicle* vehicle, CGauge* copy, CPackedBitmap* panelArt, int) {
    // No copy, no window: the constructor reads the gauge without checking it.
    if (copy) new CCockpitWindow(vehicle, copy, panelArt);
}
