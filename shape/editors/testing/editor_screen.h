// Test support for the editors' loops: the scripted 640 x 480 screen with the designer palette
// and its quick map already made (building it would take each editor start a second), and the
// lit pixels of a status text row.
#pragma once

#include <string>

#include "engine/fixmatrix.h"
#include "engine/framebuffer.h"
#include "shape/cad.h"
#include "shape/testing/cad_testing.h"
#include "shape/testing/scripted_toolkit.h"
#include "support/testing/scoped_value.h"

struct SEditorScreen : edtesting::ScriptedToolkit {
    static constexpr int kBottom = 479;  // the clip window's last row
    ScopedValue<std::int32_t> zoom{viewZoom, 32768};
    ScopedValue<SCadShared> shared{cadShared, SCadShared{}};
    SEditorScreen() {
        std::string palette;
        for (int i = 0; i < 256; ++i) palette += std::string(3, static_cast<char>(i));
        writeCadFile("art/designer.act", palette);
        writeCadFile("fog/designer.map", std::string(sizeof quickMap, '\0'));
    }
    // Lit pixels of the presented frame in the text row from x0 (7) to x1 (130).
    int litRow(int top, int x0 = 7, int x1 = 130) const {
        int lit = 0;
        for (int y = top; y < top + 9; ++y)
            for (int x = x0; x < x1; ++x) lit += screen.rgb(x, y) != 0;
        return lit;
    }
};
