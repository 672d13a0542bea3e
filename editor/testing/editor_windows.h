// Test support for the scenery editor's windows: the program's window templates in a folder
// of the test's own, a desktop, a flight of its own and the editor's marker as the user
// object. The editor's state is put back afterwards.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>

#include "core/sim/editobject.h"
#include "core/sim/situation.h"
#include "core/sim/testing/object_testing.h"
#include "editor/sceneryeditor.h"
#include "ui/toolkit/component.h"
#include "ui/toolkit/menubar.h"
#include "ui/toolkit/notices.h"
#include "ui/toolkit/testing/ui_frame.h"
#include "ui/toolkit/uiobject.h"

class EditorWindowTest : public ::testing::Test {
protected:
    EditorWindowTest() : previousSituation_(situation), previousCurrent_(gCurrentObject), previousEdit_(gEditObject) {
        std::error_code ignored;
        std::filesystem::copy(std::filesystem::path(ZYL_SOURCE_DATA) / "UI", "UI",
                              std::filesystem::copy_options::recursive | std::filesystem::copy_options::skip_existing,
                              ignored);
        situation = &world;
        marker = new CEditObject;
        gEditObject = marker;
        gCurrentObject = marker;
        gSelectedObject = nullptr;
    }
    ~EditorWindowTest() override {
        delete screen_;
        gSelectedObject = nullptr;
        gSelection.removeAll();
        gCircleSelecting = gDraggingSelected = 0;
        gEditOffset = SVector();
        delete marker;
        gEditObject = previousEdit_;
        gCurrentObject = previousCurrent_;
        situation = previousSituation_;
    }

    // A notice from the control of the window, as a click on it sends.
    static void press(CZylWindow& window, const char* id) {
        CComponent* control = window.findById(makeTag(id));
        ASSERT_NE(control, nullptr) << id;
        window.eventNotice(control, kNoticeAction, 0);
    }
    // The item chosen from the window's menu bar, as a click on it does.
    static void choose(CZylWindow& window, const char* menu, const char* item) {
        auto* bar = dynamic_cast<CMenuBar*>(window.findById(makeTag("mbar")));
        ASSERT_NE(bar, nullptr);
        CComponentMenu* found = bar->findMenu(static_cast<std::int32_t>(makeTag(menu)));
        ASSERT_NE(found, nullptr) << menu;
        found->chooseItem(static_cast<std::int32_t>(makeTag(item)));
    }

    ScopedTempCurrentFolder folder_;
    CSituation world;
    CEditObject* marker = nullptr;
    ScopedDesktop* screen_ = new ScopedDesktop(800, 600);

private:
    CSituation* previousSituation_;
    CWorldObject* previousCurrent_;
    CEditObject* previousEdit_;
};
