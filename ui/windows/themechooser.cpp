/*
 * Ties a list of themes to a popup of the selected theme's alternative files by position alone. A
 * list row is taken as an index into what listThemes returns, and a menu id as a one-based index
 * into what listThemeFiles returns, so both are asked for again at each use instead of being kept.
 * Selecting a row refills the popup and loads nothing; choosing from the popup's menu loads the
 * file.
 */
#include "ui/windows/themechooser.h"

#include "support/tag.h"
#include "ui/toolkit/menubar.h"
#include "ui/toolkit/notices.h"
#include "ui/toolkit/tablelist.h"
#include "ui/toolkit/theme.h"

CUIThemeManager* CUIThemeManager::instance = nullptr;

namespace {

constexpr std::uint32_t kThemeList = makeTag("list");
constexpr std::uint32_t kThemeFiles = makeTag("altf");
constexpr std::uint32_t kThemeDone = makeTag("done");

// The alternative files of the theme on the list's selected row; false when no theme is there.
bool selectedThemeFiles(CTableList& list, CThemeManager::SAltFilesList& found) {
    const int row = list.selectedRow(0);
    if (!themeManager || row < 0) return false;
    CThemeManager::SThemeList themes;
    themeManager->listThemes(themes, false);
    // Holds as long as listThemes keeps the order in which the constructor added the rows; a row
    // past the end counts as no theme.
    if (row >= static_cast<int>(themes.size())) return false;
    themeManager->listThemeFiles(found, themes[static_cast<std::size_t>(row)]->id);
    return true;
}

}  // namespace

CUIThemeManager::CUIThemeManager() : CZylWindow("Themes.win") {
    if (auto* list = dynamic_cast<CTableList*>(findById(kThemeList))) {
        list->addColumn(-1, nullptr);
        CThemeManager::SThemeList themes;
        if (themeManager) themeManager->listThemes(themes, false);
        for (const CThemeManager::SThemeEntry* theme : themes) {
            const int row = list->addRow(list->defaultRowHeight);
            const std::string& name = theme->displayName ? *theme->displayName : theme->fileName;
            list->setCellText(row, 0, name.c_str());
        }
        // Until the selection's notice fills it, the file popup offers nothing.
        if (auto* files = dynamic_cast<CPBGPopupMenu*>(findById(kThemeFiles))) {
            if (files->getMenu()) files->getMenu()->removeAllItems();
            files->setEnabled(false);
        }
        // Comes after the popup is emptied, because the notice this selection raises runs
        // eventNotice, which fills the popup for the first theme.
        list->selectRow(0, false, false);
    }
    if (!instance) instance = this;
}

CUIThemeManager::~CUIThemeManager() {
    if (instance == this) instance = nullptr;
}

int CUIThemeManager::eventNotice(CComponent* component, std::uint32_t event, std::intptr_t data) {
    CZylWindow::eventNotice(component, event, data);
    if (!component || component == this) return 1;
    auto* list = dynamic_cast<CTableList*>(findById(kThemeList));
    auto* files = dynamic_cast<CPBGPopupMenu*>(findById(kThemeFiles));
    if (event == kNoticeAction && component->id == kThemeDone) {
        // Done hides the window but keeps it, so instance stays set and showThemeManager can show
        // the same one again.
        show(false);
    } else if (event == kNoticeSelect && component == list) {
        if (!files || !files->getMenu()) return 1;
        files->getMenu()->removeAllItems();
        // Forgets the earlier choice, whose id would now stand for a file of another theme.
        files->selectedId = -1;
        files->setEnabled(false);
        CThemeManager::SAltFilesList found;
        if (!selectedThemeFiles(*list, found)) return 1;
        // Ids start at 1: file 0 gets id 1, and the branch below takes the 1 off again.
        for (std::size_t i = 0; i < found.size(); ++i)
            files->getMenu()->addItem(found[i]->displayName.c_str(), static_cast<std::int32_t>(i + 1), 255);
        files->setEnabled(true);
    } else if (event == kNoticeSelect && files && component == files->getMenu() && list) {
        CThemeManager::SAltFilesList found;
        if (!selectedThemeFiles(*list, found)) return 1;
        const auto place = static_cast<std::size_t>(data);
        // Id 0 fails the lower bound, and a negative id turns into a huge unsigned value that
        // fails the upper one.
        if (place >= 1 && place <= found.size()) themeManager->loadThemeFile(found[place - 1]);
    }
    return 1;
}

CUIThemeManager* showThemeManager() {
    CUIThemeManager* chooser = CUIThemeManager::instance;
    if (!chooser) return new CUIThemeManager;
    chooser->show(true);
    if (CContainer* holder = chooser->getParent()) holder->bringToFront(chooser);
    return chooser;
}
