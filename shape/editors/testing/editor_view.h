// Test support for the editors' mouse: a 640 x 480 view of the software 3D layer, its eye on
// the -z axis looking along +z, and the mouse put on a point's pixel. The layer's state and the
// editors' shared mouse state are put back afterwards.
#pragma once

#include <cmath>

#include "core/math/vector.h"
#include "shape/editors/viewray.h"
#include "engine/fixmatrix.h"
#include "engine/framebuffer.h"
#include "engine/testing/draw_state.h"
#include "engine/testing/fixed_view.h"
#include "shape/cad.h"
#include "support/testing/scoped_value.h"

struct SEditorView {
    ScopedDrawState drawState;
    ScopedFixedView fixedView;
    ScopedValue<SCadShared> shared{cadShared, SCadShared{}};

    explicit SEditorView(double eyeFeet = 20.0) {
        projScaleX = projScaleY = 320 * 65536;
        projCenterX = 320 * 65536;
        projCenterY = 240 * 65536;
        xSize = 640;
        ySize = 480;
        clipLeft = clipTop = 0;
        clipRight = 639;
        clipBottom = 479;
        viewZoom = 32768;  // the pixel shape and the zoom fold into the view matrix
        look(0, 0, 0, eyeFeet);
    }
    // The view turned by the angles (65,536 a turn) with the eye that far back.
    static void look(std::int32_t pitch, std::int32_t bank, std::int32_t heading, double eyeFeet) {
        while (matrixStackDepth > 0) popMatrix();
        setRotation3D(0, 0, 0);
        setEyePosition3D(0, 0, static_cast<std::int32_t>(-eyeFeet * 256.0));
        setModelOrigin(0, 0, 0);
        pushMatrix(pitch, bank, heading, 0, 0, 0);
    }
    static bool screenOf(const SVector& point, double& x, double& y) { return screenOfPoint(point, x, y); }
    // The mouse on the pixel the point falls in, and a left click when asked.
    static bool mouseAt(const SVector& point, bool click = true) {
        double x = 0, y = 0;
        if (!screenOf(point, x, y)) return false;
        cadShared.mouseX = static_cast<std::int32_t>(std::lround(x));
        cadShared.mouseY = static_cast<std::int32_t>(std::lround(y));
        if (click) cadShared.leftLatch = 1;
        return true;
    }
};
