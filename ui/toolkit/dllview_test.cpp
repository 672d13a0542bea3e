/*
 * Checks the control against a fake plug-in view that logs its calls as text. The fixture puts its
 * own registry and object factory in place, a template read into a window makes the control, and
 * notices are handed straight to it. The log is shared by the whole file, so the fixture clears it
 * before each test.
 */
#include "ui/toolkit/dllview.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/object/testing/object_world.h"
#include "core/object/zylinstance.h"
#include "ui/toolkit/notices.h"
#include "ui/toolkit/testing/template_text.h"
#include "ui/toolkit/testing/ui_frame.h"

namespace {

// What the view was asked, one line a call.
std::vector<std::string> viewCalls;

class CRecordingView : public CPluginView {
public:
    void* setSize(std::int32_t w, std::int32_t h) override {
        viewCalls.push_back("size " + std::to_string(w) + " " + std::to_string(h));
        return nullptr;
    }
    void draw(std::int32_t x, std::int32_t y) override {
        viewCalls.push_back("draw " + std::to_string(x) + " " + std::to_string(y));
    }
    int mouseDown(std::int32_t x, std::int32_t y, std::int32_t b) override { return record("down", x, y, b); }
    int mouseDrag(std::int32_t x, std::int32_t y, std::int32_t b) override { return record("drag", x, y, b); }
    int mouseUp(std::int32_t x, std::int32_t y, std::int32_t b) override { return record("up", x, y, b); }
    int mouseMove(std::int32_t x, std::int32_t y) override { return record("move", x, y, 0); }

private:
    // One format serves all four mouse calls, so a move, which carries no buttons, is logged with
    // a trailing 0, as in "move 5 10 0".
    static int record(const char* what, int x, int y, int b) {
        viewCalls.push_back(std::string(what) + " " + std::to_string(x) + " " + std::to_string(y) + " " +
                            std::to_string(b));
        return 0;
    }
};

// Plug-ins offer one view class, 'zrmp'.
CStreamableObject* makePluginView(std::uint32_t category, std::uint32_t classTag) {
    if (category == makeTag("view") && classTag == makeTag("zrmp")) return new CRecordingView;
    return nullptr;
}

class DLLViewTest : public ::testing::Test {
protected:
    // Both old globals are kept for the destructor: the registry pointer is copied before the body
    // overwrites it, and usePluginObjectFactory hands back the factory it replaces.
    DLLViewTest() : previousRegistry_(gZylInstance), previousFactory_(usePluginObjectFactory(&makePluginView)) {
        gZylInstance = &registry_;
        viewCalls.clear();
    }
    ~DLLViewTest() override {
        usePluginObjectFactory(previousFactory_);
        gZylInstance = previousRegistry_;
    }
    // Puts the control at 20, 30 with size 240 by 96 in a 300 by 200 window. A null id leaves the
    // ID lines out of the template, so the control has to be found under its default '?dll'.
    CZylDLLView* readView(CZylWindow& window, const char* id) {
        readInto(window, std::string("<bgno>\n<ID  >\nwind\n<wsiz>\n300\n200\n<dllv>\n<bgno>\n") +
                             (id ? std::string("<ID  >\n") + id + "\n" : "") +
                             "<loc >\n20\n30\n<size>\n240\n96\n<endo>\n<endo>\n");
        return dynamic_cast<CZylDLLView*>(window.findById(makeTag(id ? id : "?dll")));
    }
    static SMouseNotice notice(CComponent* target, std::uint32_t event, std::uint32_t buttons, int x, int y) {
        SMouseNotice mouse;
        mouse.set(target, event, 0.0f, buttons, x, y, event == kMouseClick ? 1 : 0);
        return mouse;
    }

    ScopedDesktop screen_{640, 480};
    CZylInstance registry_;
    CZylInstance* previousRegistry_;
    PluginObjectFactory previousFactory_;
};

TEST_F(DLLViewTest, ThePluginsViewOfTheControlsIdIsSizedDrawnAndHearsTheMouseLocally) {
    CZylWindow window(nullptr);
    CZylDLLView* control = readView(window, "zrmp");
    ASSERT_NE(control, nullptr);
    ASSERT_NE(control->view(), nullptr);
    EXPECT_EQ(control->typeTag(), makeTag("dllv"));
    ASSERT_FALSE(viewCalls.empty());
    // Only the last call is compared, so earlier size calls while the control is being built would
    // not fail the test.
    EXPECT_EQ(viewCalls.back(), "size 240 96");
    viewCalls.clear();

    control->draw();
    control->setSize(200, 80);
    struct Case {
        std::uint32_t event;
        std::uint32_t buttons;
    };
    // The drags cover the right button alone and both together, giving 2 and 1 | 2 = 3; the move
    // is sent with no buttons.
    for (const Case& c :
         {Case{kMouseButtonDown, kButtonLeft}, Case{kMouseDrag, kButtonRight},
          Case{kMouseDrag, kButtonLeft | kButtonRight}, Case{kMouseButtonUp, kButtonLeft}, Case{kMouseMove, 0}}) {
        SMouseNotice mouse = notice(control, c.event, c.buttons, 25, 40);
        control->mouseNotice(mouse);
    }
    // a notice for another component is not the view's
    SMouseNotice other = notice(&window, kMouseButtonDown, kButtonLeft, 25, 40);
    control->mouseNotice(other);
    // The notice aimed at the window adds no line here. Drawing is expected at the control's
    // absolute place, while mouse points have its position taken off: 25 - 20 = 5 and 40 - 30 =
    // 10.
    const std::vector<std::string> expected = {
        "draw " + std::to_string(control->absX()) + " " + std::to_string(control->absY()),
        "size 200 80",
        "down 5 10 1",
        "drag 5 10 2",
        "drag 5 10 3",
        "up 5 10 1",
        "move 5 10 0"};
    EXPECT_EQ(viewCalls, expected);
}

TEST_F(DLLViewTest, WithoutAPluginClassTheControlIsEmpty) {
    // Two ways to get no view: an id the factory has no class for, and no id at all.
    for (const char* id : {"none", static_cast<const char*>(nullptr)}) {
        CZylWindow window(nullptr);
        CZylDLLView* control = readView(window, id);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->view(), nullptr);
        control->draw();
        SMouseNotice mouse = notice(control, kMouseButtonDown, kButtonLeft, 25, 40);
        control->mouseNotice(mouse);
    }
    EXPECT_TRUE(viewCalls.empty());
}

}  // namespace
