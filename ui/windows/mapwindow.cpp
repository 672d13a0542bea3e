/*
 * Puts the raster map on the desktop: a control that holds a viewer, a window with menus around it
 * and a dialog for choosing a map by name. The control gets its viewer from a replaceable maker,
 * gives it the screen rectangle on each draw and turns mouse notices into viewer calls. Menu
 * choices go to the viewer, and the menus are then rebuilt from what the viewer reports, so they
 * hold no state of their own. Window and dialog point at each other, and the dialog's destructor
 * clears the window's pointer. The install function registers the control's class, which has to
 * happen before the window is built from its file.
 */
#include "ui/windows/mapwindow.h"

#include <algorithm>
#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "core/base/stream.h"
#include "core/input/cursor.h"
#include "core/input/keys.h"
#include "core/sim/mapviewermaker.h"
#include "core/sim/situation.h"
#include "core/sim/worldobject.h"
#include "engine/bitfont.h"
#include "engine/framebuffer.h"
#include "support/translate.h"
#include "ui/toolkit/menubar.h"
#include "ui/toolkit/notices.h"
#include "ui/toolkit/tablelist.h"
#include "ui/toolkit/uifonts.h"
#include "ui/toolkit/windowsearch.h"
#include "ui/windows/mapviewer.h"

namespace {

// Gives null when memory runs out instead of throwing.
CZylUIObject* makeMapControl(CStream& stream, CContainer* container) {
    return new (std::nothrow) CZylMap(stream, container);
}

CMapViewer* makeMapViewer() { return new CMapViewer; }
void destroyMapViewer(CMapViewer* viewer) { delete viewer; }
const SMapViewerMaker kMapViewerMaker = {makeMapViewer, destroyMapViewer};
// The maker for controls made from now on. It is a copy, so replacing it leaves the default above
// intact.
SMapViewerMaker controlViewerMaker = kMapViewerMaker;

CMapWindow* openMapWindow() { return findDesktopWindow<CMapWindow>(makeTag("mapw")); }

struct SZoomItem {
    const char* tag;
    int percent;
};
// Tags are four characters, filled up with underscores. The same table serves the check marks and
// the choice, so a new zoom also needs an item with its tag in the window file's menu.
constexpr SZoomItem kZoomItems[] = {{"25__", 25},  {"50__", 50},  {"75__", 75}, {"100_", 100},
                                    {"125_", 125}, {"150_", 150}, {"200_", 200}};

struct SChartType {
    const char* tag;
    int code;
};
// The codes are the type argument of the viewer's listMapNames, where 0 stands for all types. They
// are not consecutive: 3 has no entry.
constexpr SChartType kChartTypes[] = {{"all_", 0}, {"sac_", 1}, {"tac_", 2}, {"star", 4}, {"diag", 5},
                                      {"topo", 6}, {"misc", 7}, {"sid_", 8}, {"loen", 9}, {"hien", 10}};

}  // namespace

CZylMap::CZylMap(CStream& stream, CContainer* parent) : CZylUIObject(static_cast<CComponent&>(*this)) {
    addTo(parent, makeTag("?map"));
    readFrom(stream, 1);
    // The destroy function is kept next to the viewer because the installed maker may change
    // during the control's life. With no make function there is no viewer, and the control draws
    // its "no map" text.
    if (controlViewerMaker.make) viewer_ = controlViewerMaker.make();
    destroyViewer_ = controlViewerMaker.destroy;
}

// The maker that made the viewer frees it, whatever is installed by then.
CZylMap::~CZylMap() {
    if (viewer_ && destroyViewer_) destroyViewer_(viewer_);
}

// The maker is copied, so the caller's object need not outlive the call. Null brings the default
// back, and controls that already exist keep their viewer.
void setMapControlViewerMaker(const SMapViewerMaker* maker) { controlViewerMaker = maker ? *maker : kMapViewerMaker; }

// Needs both a viewer and a user vehicle. If either is missing, or the viewer reports that no map
// covers the position, the area is filled and the text shown instead.
void CZylMap::draw() {
    CMapViewer* shown = viewer();
    CWorldObject* user = situation ? situation->getUserVehicle() : nullptr;
    const int right = originX + width - 1, bottom = originY + height - 1;
    // The tiles keep inside the global clip window's interior: it is the control's for the while.
    const int saved[4] = {::clipLeft, ::clipTop, ::clipRight, ::clipBottom};
    // The window is one pixel larger on each side because its border pixels are not drawn on. A
    // control at 100 that is 200 wide ends at 299, so the window runs from 99 to 300. The
    // unqualified clip values are the control's own and cut off what its parents hide.
    setClipWindow(std::max(originX, clipLeft) - 1, std::max(originY, clipTop) - 1, std::min(right, clipRight) + 1,
                  std::min(bottom, clipBottom) + 1);
    int drawn = 0;
    if (shown && user) {
        shown->setViewRect(originX, originY, right, bottom);
        drawn = shown->draw(user->position());
    }
    // Restored before the return and before the fill, so neither later drawing nor the text below
    // meets the widened window.
    setClipWindow(saved[0], saved[1], saved[2], saved[3]);
    if (drawn) return;
    ::fillRect(std::max(originX, clipLeft), std::max(originY, clipTop), std::min(right, clipRight),
               std::min(bottom, clipBottom), 0);
    if (!uiFontSmal) return;
    // The middle line is placed at half the height and the others one line height plus 2 away. A
    // control at 0 that is 100 high, with lines of 10, has them at 38, 50 and 62.
    const int m = originY + height / 2, h = uiFontSmal->lineHeight;
    uiFontSmal->drawTextCentered(originX, right, m - h - 2, 255, 0, "NO");
    uiFontSmal->drawTextCentered(originX, right, m, 255, 0, "MAP");
    uiFontSmal->drawTextCentered(originX, right, m + h + 2, 255, 0, "AVAILABLE");
}

void CZylMap::mouseNotice(SMouseNotice& mouse) {
    CComponent::mouseNotice(mouse);
    CMapViewer* shown = viewer();
    if (!shown || !mouse.isFor(this)) return;
    // The viewer takes points relative to the view's top-left corner.
    const int localX = mouse.x - x, localY = mouse.y - y;
    const bool shift = keyManager && keyManager->isShiftDown();
    const bool control = keyManager && keyManager->isControlDown();
    // double clicks look at Ctrl only; Shift decides for the rest
    if (mouse.isDoubleClick()) {
        if (control)
            shown->setAutoCentre(1);
        else
            shown->clickAt(localX, localY);
    } else if (mouse.isButtonDown()) {
        if (shift) {
            // Following has to stop first, or the next draw would centre on the aircraft again and
            // undo the drag. The press point and the scroll at that moment are the base for every
            // later drag notice.
            shown->setAutoCentre(0);
            pressX = localX;
            pressY = localY;
            shown->getScroll(scrollX, scrollY);
        } else if (!control) {
            shown->beginMeasure(localX, localY);
        }
    } else if (mouse.isDrag()) {
        if (shift)
            shown->setScroll(scrollX + pressX - localX, scrollY + pressY - localY);
        else
            shown->updateMeasure(localX, localY);
    } else if (mouse.isButtonUp()) {
        // Sent on every release, whichever keys were held at the press.
        shown->endMeasure();
    } else if (mouse.isMove() && shift && shown->hasMap() && situation && cursorManager) {
        if (CMouseCursor* pan = cursorManager->findCursor("mphand.csr")) situation->setWindowCursor(pan, nullptr);
    }
}

CMapWindow::CMapWindow() : CZylWindow("rastrmap.win") {
    // Null when the window file has no such control or it is of another class; the other methods
    // therefore test the viewer before use.
    map = dynamic_cast<CZylMap*>(findById(makeTag("map_")));
    CMapViewer* const viewer = this->viewer();
    // A map is chosen before the menus are built, so that its name can already be checked in the
    // View menu.
    if (viewer && situation && situation->getUserVehicle()) viewer->selectMapFor(situation->getUserVehicle()->position());
    rebuildMenus();
}

CMapWindow::~CMapWindow() {
    // The dialog goes first, while this object is still whole, because its destructor writes to
    // selectWindow.
    delete selectWindow;
    if (CMapViewer* viewer = this->viewer()) viewer->setKeysActive(0);
}

void CMapWindow::activateControls() {
    CZylWindow::activateControls();
    // Panning keys work only while the window's controls are active, so they don't move a map in
    // the background.
    if (CMapViewer* viewer = this->viewer()) viewer->setKeysActive(1);
}

void CMapWindow::deactivateControls() {
    CZylWindow::deactivateControls();
    if (CMapViewer* viewer = this->viewer()) viewer->setKeysActive(0);
}

// The View menu is emptied and filled again, as the maps on offer depend on where the aircraft is.
// The Options menu keeps its items and only has its check marks set. It is safe to leave early
// when there is no menu bar.
void CMapWindow::rebuildMenus() {
    auto* bar = dynamic_cast<CZylMenuBar*>(findById(makeTag("mbar")));
    if (!bar) return;
    CMapViewer* const viewer = this->viewer();
    if (CComponentMenu* view = bar->findMenu(static_cast<std::int32_t>(makeTag("view")))) {
        view->removeAllItems();
        view->addItem(translateText("Select Map..."), static_cast<std::int32_t>(makeTag("slct")), 255);
        view->addItem(nullptr, static_cast<std::int32_t>(makeTag("----")), 255);
        std::vector<std::string> names;
        CWorldObject* user = situation ? situation->getUserVehicle() : nullptr;
        if (viewer && user) viewer->listMapsAt(user->position(), names, 0);
        // The cap matters because mapItemTag holds larger indices at the last tag, and items
        // beyond it would share that one.
        const int listed = static_cast<int>(std::min<std::size_t>(names.size(), kMaxListedMaps));
        const char* current = viewer ? viewer->getMapName() : nullptr;
        bool checked = false;
        for (int i = 0; i < listed; ++i) {
            const std::int32_t tag = static_cast<std::int32_t>(mapItemTag(i));
            view->addItem(names[static_cast<std::size_t>(i)].c_str(), tag, 255);
            // Maps are matched by name alone, so of two with the same name only the first gets the
            // check mark.
            if (!checked && current && names[static_cast<std::size_t>(i)] == current) {
                view->setItemChecked(tag, true);
                checked = true;
            }
        }
    }
    CComponentMenu* options = bar->findMenu(static_cast<std::int32_t>(makeTag("opti")));
    if (!options || !viewer) return;
    const auto check = [options](const char* tag, bool on) {
        options->setItemChecked(static_cast<std::int32_t>(makeTag(tag)), on);
    };
    check("auto", viewer->getAutoSelect() != 0);
    check("cntr", viewer->getAutoCentre() != 0);
    check("user", (viewer->getIconMode() & 1) != 0);
    check("aiac", (viewer->getIconMode() & 2) != 0);
    // When the zoom equals none of the listed values, no zoom item is checked.
    for (const SZoomItem& zoom : kZoomItems) check(zoom.tag, viewer->getZoom() == zoom.percent);
}

void CMapWindow::chooseOption(std::uint32_t tag) {
    CMapViewer* const viewer = this->viewer();
    if (!viewer) return;
    if (tag == makeTag("auto")) viewer->setAutoSelect(viewer->getAutoSelect() ? 0 : 1);
    if (tag == makeTag("cntr")) viewer->setAutoCentre(viewer->getAutoCentre() ? 0 : 1);
    // Each icon choice flips its own bit and leaves the other: mode 3 becomes 2 here and 3 again
    // the next time.
    if (tag == makeTag("user")) viewer->setIconMode(viewer->getIconMode() ^ 1);
    if (tag == makeTag("aiac")) viewer->setIconMode(viewer->getIconMode() ^ 2);
    for (const SZoomItem& zoom : kZoomItems)
        if (tag == makeTag(zoom.tag)) viewer->setZoom(zoom.percent);
}

// Handles both the dialog item and the listed maps. A map is found again through the text of its
// item, so this has to run before the menus are rebuilt; the separator has no text and is passed
// over.
void CMapWindow::chooseFromView(std::uint32_t tag) {
    if (tag == makeTag("slct")) {
        // There is one dialog per map window: a second choice brings the open one to the front.
        if (selectWindow && desktop)
            desktop->bringToFront(selectWindow);
        else if (!selectWindow)
            selectWindow = new CSelectMapWindow(this);
        return;
    }
    auto* bar = dynamic_cast<CZylMenuBar*>(findById(makeTag("mbar")));
    CComponentMenu* view = bar ? bar->findMenu(static_cast<std::int32_t>(makeTag("view"))) : nullptr;
    const CComponentMenu::SItem* item = view ? view->findItem(static_cast<std::int32_t>(tag), true) : nullptr;
    if (CMapViewer* viewer = this->viewer(); item && item->text && viewer) viewer->selectMapByName(item->text.get());
}

int CMapWindow::eventNotice(CComponent* source, std::uint32_t event, std::intptr_t data) {
    CZylWindow::eventNotice(source, event, data);
    if (event != kNoticeSelect || !source) return 1;
    auto* bar = dynamic_cast<CZylMenuBar*>(findById(makeTag("mbar")));
    if (!bar) return 1;
    const auto tag = static_cast<std::uint32_t>(data);
    if (source == bar->findMenu(static_cast<std::int32_t>(makeTag("opti"))))
        chooseOption(tag);
    else if (source == bar->findMenu(static_cast<std::int32_t>(makeTag("view"))))
        chooseFromView(tag);
    else
        return 1;
    // Reached only after a choice in one of the two menus. Choosing a map by name can also turn
    // automatic selection off, so both menus need refreshing.
    rebuildMenus();
    return 1;
}

int CSelectMapWindow::chartTypeOfTag(std::uint32_t tag) {
    for (const SChartType& type : kChartTypes)
        if (tag == makeTag(type.tag)) return type.code;
    // Tells an unknown tag from "all_", whose code is 0.
    return -1;
}

CSelectMapWindow::CSelectMapWindow(CMapWindow* mapWindow) : CZylWindow("slctmap.win"), owner(mapWindow) {
    if (auto* list = dynamic_cast<CTableList*>(findById(makeTag("list")))) list->addColumn(-1, nullptr);
    if (auto* type = dynamic_cast<CPBGPopupMenu*>(findById(makeTag("type"))))
        type->setValue(static_cast<int>(makeTag("all_")));
    // Comes last, as the rows need the column added above.
    fillList();
}

CSelectMapWindow::~CSelectMapWindow() {
    // The check keeps the pointer if the owner has since taken up another dialog.
    if (owner && owner->selectWindow == this) owner->selectWindow = nullptr;
}

void CSelectMapWindow::fillList() {
    auto* list = dynamic_cast<CTableList*>(findById(makeTag("list")));
    if (!list) return;
    std::vector<std::string> names;
    if (CMapViewer* viewer = owner ? owner->viewer() : nullptr) viewer->listMapNames(names, mapType);
    // Names sort by character code, so capitals come before small letters: "Zulu" stands ahead of
    // "alpha".
    std::sort(names.begin(), names.end());
    list->removeAllRows();
    for (const std::string& name : names) list->setCellText(list->addRow(list->defaultRowHeight), 0, name.c_str());
    // Preselecting the first row gives OK something to act on at once.
    if (!names.empty()) list->selectRow(0, false, false);
}

int CSelectMapWindow::eventNotice(CComponent* source, std::uint32_t event, std::intptr_t data) {
    CZylWindow::eventNotice(source, event, data);
    if (!source) return 1;
    if (event == kNoticeSelect && source->id == makeTag("type")) {
        const int code = chartTypeOfTag(static_cast<std::uint32_t>(data));
        // An unknown tag keeps the previous type, and the list is filled again all the same.
        if (code >= 0) mapType = code;
        fillList();
        return 1;
    }
    if (event != kNoticeAction) return 1;
    if (source->id == makeTag("ok__")) {
        auto* list = dynamic_cast<CTableList*>(findById(makeTag("list")));
        CMapViewer* viewer = owner ? owner->viewer() : nullptr;
        // With nothing selected, OK just closes the dialog.
        if (list && list->selectionCount() > 0 && viewer) {
            const char* name = list->getCellText(list->selectedRow(0), 0);
            if (name) viewer->selectMapByName(name);
            // Brings the owner's check marks in line with the new map before the dialog goes.
            owner->rebuildMenus();
        }
        // From here on no member may be touched; only the constant return value follows.
        delete this;
    } else if (source->id == makeTag("canc")) {
        delete this;
    }
    return 1;
}

std::uint32_t mapItemTag(int index) {
    char text[16];
    // Four digits fill a whole tag: index 7 gives "0007". Clamping keeps the number within the
    // menu's limit.
    std::snprintf(text, sizeof text, "%04d", std::clamp(index, 0, CMapWindow::kMaxListedMaps - 1));
    return makeTag(text);
}

// Closes the open map window if there is one, otherwise makes one. With alwaysNew the search is
// skipped, so several windows can be open together.
void toggleMapWindow(bool alwaysNew) {
    if (!alwaysNew) {
        if (CMapWindow* open = openMapWindow()) {
            delete open;
            return;
        }
    }
    if (desktop) new CMapWindow;
}

void installMapWindows() {
    // The viewer maker serves code that creates viewers without this header, and the class entry
    // lets window files create the control by its tag.
    setMapViewerMaker(&kMapViewerMaker);
    registerUIObjectClass(makeTag("map_"), makeMapControl);
}

// Controls that still exist are unaffected, since each holds its own destroy function.
void removeMapWindows() {
    setMapViewerMaker(nullptr);
    registerUIObjectClass(makeTag("map_"), nullptr);
}
