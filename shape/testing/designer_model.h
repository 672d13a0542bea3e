// Test support: an emptied designer model that small models are built into, and a typist
// that answers the designer's prompts one key at a time from a script.
#pragma once
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "shape/designer.h"
#include "shape/testing/designer_script.h"
#include "wincore/winmain.h"

namespace designertesting {

inline void emptyDesigner() {
    clearDesignerModel();
    designerModel.partNumber = -1;
    designerModel.currentColour = 0;
}

inline int vertex(float x, float y, float z) {
    SDesignerModel& t = designerModel;
    t.vertices[t.vertexCount] = DesignerVertex{x, y, z, 0, 0};
    return t.vertexCount++;
}

// A flat polygon with its plane; u and v of corner k are 10 k and 20 k.
inline int addPolygon(std::initializer_list<int> corners, const char* source = "", int part = 0) {
    SDesignerModel& t = designerModel;
    DesignerPolygon& p = t.polygons[t.polygonCount];
    p = DesignerPolygon{};
    for (const int c : corners) {
        p.u[p.vertexCount] = 10.0f * static_cast<float>(p.vertexCount);
        p.v[p.vertexCount] = 20.0f * static_cast<float>(p.vertexCount);
        p.vertexIndex[p.vertexCount++] = c;
    }
    std::snprintf(p.sourceTextureName, sizeof p.sourceTextureName, "%s", source);
    p.part = part;
    computePolygonPlane(p);
    return t.polygonCount++;
}

inline std::vector<int> corners(int index) {
    const DesignerPolygon& p = designerModel.polygons[index];
    return {p.vertexIndex, p.vertexIndex + p.vertexCount};
}

// Types the fixture's script one key at a time whenever a key is looked for; "\r" is Enter.
inline void typeNextKey() {
    if (nextKey < keys.size())
        pushKey(static_cast<unsigned char>(keys[nextKey++]));
    else
        quitRequested = 1;  // the command asked for more than the script holds
}

struct DesignerModelTest : ::testing::Test {
    DesignerModelTest() { emptyDesigner(); }
    ~DesignerModelTest() override { emptyDesigner(); }
};

// The designer's model on the scripted toolkit's frame, the texts it draws recorded, with
// the typist feeding the keys.
struct DesignerScreenTest : DesignerFixture {
    DesignerScreenTest() {
        setKeyFeed(typeNextKey);
        emptyDesigner();
    }
    ~DesignerScreenTest() override { emptyDesigner(); }
    // Runs the command with the script typed; true when it used the whole script and no more.
    template <class F>
    bool typed(const std::string& script, F command) {
        DesignerFixture::script(script);
        quitRequested = 0;
        command();
        const bool exact = nextKey == script.size() && !quitRequested;
        quitRequested = 0;
        return exact;
    }
};

}  // namespace designertesting
