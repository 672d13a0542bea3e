/*
 * Lists the commands of one key set with their key and joystick button, and rebinds the picked
 * one. A key arrives through a callback bound to the control manager, a joystick button through
 * the poll in idle; both change the binding and then call refresh. From there fillList either
 * rewrites the texts in place or rebuilds the rows in the chosen order. List rows count from 0,
 * while the sorted key list and selectedRow count from 1. The chosen set and order are static and
 * carry over to the next window.
 */
#include "ui/windows/keysetup.h"

#include <cstring>

#include "core/input/controls.h"
#include "core/input/joycontrol.h"
#include "support/tag.h"
#include "support/translate.h"
#include "ui/toolkit/menubar.h"
#include "ui/toolkit/notices.h"
#include "ui/toolkit/tablelist.h"
#include "ui/toolkit/windowsearch.h"
#include "wincore/joystick.h"
#include "wincore/winmain.h"

// Zero means that no set has been chosen yet; the first window then takes the first one the key
// manager has.
std::uint32_t CUIKeySetup::category = 0;
std::uint32_t CUIKeySetup::sort = makeTag("name");

namespace {

constexpr std::uint32_t kAssignKey = makeTag("ASGN");
constexpr std::uint32_t kButtonKey = makeTag("BUTN");
constexpr std::uint32_t kCatchAllCode = 0x3FFFFFFF;
constexpr std::uint32_t kButtonCode = 0x40000000;

// Held while the window opens, it shows the hidden key sets too.
constexpr int kRightShift = 54;

// Null counts as an empty text, which sorts before any other, and the result is reduced to -1, 0
// or 1.
int compareKeyText(const char* a, const char* b) {
    const int order = std::strcmp(a ? a : "", b ? b : "");
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

// The filters receive untyped items, so only CZylKey pointers may go into a list sorted with them.
CZylKey* keyOf(void* item) { return static_cast<CZylKey*>(item); }

StringSB keyText(std::uint32_t code) { return keyManager ? keyManager->keyName(code) : StringSB(); }

StringSB keyButtonText(const CZylKey& key) {
    return controlEventManager ? controlEventManager->getButtonName(key.idValue()) : StringSB();
}

int compareNames(void* a, void* b) { return compareKeyText(keyOf(a)->name().text(), keyOf(b)->name().text()); }

int assignKeyCallback(CEventHandler* target, SCallbackItem*, std::intptr_t) {
    if (auto* window = dynamic_cast<CUIKeySetup*>(target)) window->assignKeyFromControl();
    return 1;
}

// Does nothing on purpose: the button itself is picked up in idle.
int buttonCallback(CEventHandler*, SCallbackItem*, std::intptr_t) { return 1; }

// The caller owns the filter and deletes it. For an unknown order the result is null, and fillList
// then keeps the order of the set.
DSFilter* filterFor(std::uint32_t sort) {
    if (sort == makeTag("name")) return new CNameFilter;
    if (sort == makeTag("key ")) return new CKeyFilter;
    if (sort == makeTag("butn")) return new CButtonFilter;
    return nullptr;
}

}  // namespace

int CNameFilter::compare(void* a, void* b) { return compareNames(a, b); }

int CKeyFilter::compare(void* a, void* b) {
    const std::uint32_t codeA = keyOf(a)->code(), codeB = keyOf(b)->code();
    // Compares the key without its modifiers first, so combinations of one key stand together: A
    // with a modifier comes before B. The full text decides next, and the name only when both
    // codes are the same.
    int order = compareKeyText(keyText(codeA & ~kKeyModifierMask).text(), keyText(codeB & ~kKeyModifierMask).text());
    if (order == 0) order = compareKeyText(keyText(codeA).text(), keyText(codeB).text());
    if (order == 0 && codeA == codeB) order = compareNames(a, b);
    return order;
}

int CButtonFilter::compare(void* a, void* b) {
    const StringSB textA = keyButtonText(*keyOf(a)), textB = keyButtonText(*keyOf(b));
    // One text is enough to compare by button. Commands without a button have an empty text, so
    // they lead the list, sorted by name among themselves.
    if (!textA.isEmpty() || !textB.isEmpty()) return compareKeyText(textA.text(), textB.text());
    return compareNames(a, b);
}

CUIKeySetup::CUIKeySetup() : CZylWindow("keys.win") {
    setChildValue(makeTag("sort"), static_cast<int>(sort));
    if (CTableList* list = table())
        for (int column = 0; column < 3; ++column) list->addColumn(-1, nullptr);
    if (controlEventManager) controlEventManager->beginKeySetup();
    fillCategories();
    if (category == 0 && keyManager && keyManager->setAt(0)) category = keyManager->setAt(0)->tag();
    setChildValue(makeTag("cate"), static_cast<int>(category));
    refresh();
    // Row 1 here is row 0 of the list. In an empty set it points at nothing, which is why users of
    // selectedRow check the key for null.
    selectedRow = 1;
    if (CTableList* list = table(); list && list->rowCount() > 0) list->selectRow(0, false, false);
    // The two bindings below need a control manager, so one is made if there is none.
    if (!controlManager) createControlManager(true);
    if (controlManager) {
        controlManager->bindNewKey(kAssignKey, assignKeyCallback, kCatchAllCode);
        controlManager->bindNewKey(kButtonKey, buttonCallback, kButtonCode);
    }
}

// Only the list of pointers is emptied; the keys belong to their sets.
CUIKeySetup::~CUIKeySetup() { keys.removeAll(); }

CTableList* CUIKeySetup::table() { return dynamic_cast<CTableList*>(findById(makeTag("list"))); }

void CUIKeySetup::fillCategories() {
    auto* popup = dynamic_cast<CPBGPopupMenu*>(findById(makeTag("cate")));
    if (!popup || !popup->getMenu() || !keyManager) return;
    CComponentMenu* items = popup->getMenu();
    items->removeAllItems();
    const bool everySet = keyDown[kRightShift] != 0;
    for (std::int32_t i = 0; i < keyManager->setCount(); ++i) {
        CZylKeySet* set = keyManager->setAt(i);
        if (!everySet && !set->userCanModify()) continue;
        // The tag serves as item number, comes back as the data of the popup's notice and is
        // stored as the category.
        items->addItem(translateText(set->name().text()), static_cast<std::int32_t>(set->tag()), 255);
    }
}

void CUIKeySetup::refresh() {
    DSFilter* filter = filterFor(sort);
    fillList(filter);
    delete filter;
}

void CUIKeySetup::writeRow(int row) {
    CTableList* list = table();
    // Row 0 shows the first key, which is number 1 in the list of keys.
    CZylKey* key = keys.at(static_cast<std::uint32_t>(row) + 1);
    if (!list || !key) return;
    list->setCellText(row, 1, keyText(key->code()).text());
    list->setCellText(row, 2, keyButtonText(*key).text());
}

void CUIKeySetup::fillList(DSFilter* filter) {
    CTableList* list = table();
    // With set and order unchanged the rows stay where they are and just their key and button
    // texts are written. After a rebinding the command therefore keeps its row even when sorted by
    // key, and selectedRow still means the same command.
    if (static_cast<std::int64_t>(category) == shownCategory && sort == shownSort) {
        for (std::uint32_t row = 0; row < keys.count(); ++row) writeRow(static_cast<int>(row));
        return;
    }
    CZylKeySet* set = keyManager ? keyManager->lookupSet(category) : nullptr;
    // An unknown set leaves the rows and keys shown so far untouched.
    if (!set) return;
    // Both lists are emptied together, because row n must go on matching key n + 1.
    keys.removeAll();
    if (list) list->removeAllRows();
    for (std::int32_t k = 0; k < set->keyCount(); ++k) {
        CZylKey* key = set->keyAt(k);
        if (!key->userDefinable()) continue;
        if (filter)
            keys.insertSorted(key, filter);
        else
            keys.append(key);
    }
    for (std::uint32_t i = 1; i <= keys.count(); ++i) {
        if (!list) break;
        const int row = list->addRow(-1);
        list->setCellText(row, 0, translateText(keys.at(i)->name().text()));
        writeRow(row);
    }
    // Noted after the rebuild, so the next call can tell whether rewriting the texts is enough.
    shownCategory = static_cast<std::int64_t>(category);
    shownSort = sort;
}

void CUIKeySetup::assignToSelected(std::uint32_t code, std::uint32_t modifiers) {
    CZylKey* key = selectedRow > 0 ? keys.at(static_cast<std::uint32_t>(selectedRow)) : nullptr;
    if (!key || !keyManager) return;
    keyManager->rebindKey(key, code, modifiers);
    refresh();
}

void CUIKeySetup::assignKeyFromControl() {
    CControlEvent* event = controlEventManager ? controlEventManager->currentEvent() : nullptr;
    if (!event) return;
    // The key is in the low 16 bits; the modifiers are masked out separately, as rebindKey takes
    // the two apart.
    assignToSelected(event->code & 0xFFFF, event->code & kKeyModifierMask);
}

void CUIKeySetup::idle() {
    CZylWindow::idle();
    if (!Joystick::joystickManager || !currentJoystickControl) return;
    // Any pressed button goes to the picked command, without a further step by the user.
    Joystick::SButton* button = Joystick::joystickManager->findPressedButton(nullptr);
    CZylKey* key = selectedRow > 0 ? keys.at(static_cast<std::uint32_t>(selectedRow)) : nullptr;
    if (!button || !key) return;
    currentJoystickControl->assignButton(key->idValue(), button);
    refresh();
}

int CUIKeySetup::eventNotice(CComponent* source, std::uint32_t event, std::intptr_t data) {
    // The base class sees each notice first, and its result is not used.
    CZylWindow::eventNotice(source, event, data);
    if (!source || source == this) return 1;
    const std::uint32_t from = source->id;
    if (event == kNoticeSelect) {
        if (from == makeTag("list")) {
            // A list row of -1, for no selection, becomes 0, which the checks for selectedRow > 0
            // turn away.
            if (isOrContains(source)) selectedRow = static_cast<int>(data) + 1;
        } else if (from == makeTag("cate")) {
            // The chosen item comes with the notice; the popup may learn it after this window.
            category = static_cast<std::uint32_t>(data);
            // The rows of the new set have to be there before the first of them can be selected.
            refresh();
            selectedRow = 1;
            if (CTableList* list = table(); list && list->rowCount() > 0) list->selectRow(0, false, false);
        } else if (from == makeTag("sort")) {
            const auto value = static_cast<std::uint32_t>(data);
            if (value != sort) {
                sort = value;
                refresh();
            }
        }
        return 1;
    }
    if (event != kNoticeAction || !isOrContains(source)) return 1;
    CZylKey* key = selectedRow > 0 ? keys.at(static_cast<std::uint32_t>(selectedRow)) : nullptr;
    if (from == makeTag("clrk")) {
        // Code 0 without modifiers takes the key away, as a null button does below.
        if (key && keyManager) keyManager->rebindKey(key, 0, 0);
    } else if (from == makeTag("clrb")) {
        if (key && currentJoystickControl) currentJoystickControl->assignButton(key->idValue(), nullptr);
    } else if (from == makeTag("defk")) {
        if (keyManager) keyManager->restoreDefaults();
    } else if (from == makeTag("defb")) {
        if (currentJoystickControl) currentJoystickControl->restoreDefaultButtons();
    } else {
        return 1;
    }
    // Shared by the four commands above; other buttons have returned before this.
    refresh();
    return 1;
}

CUIKeySetup* openKeySetupWindow() {
    return raiseOrOpenDesktopWindow<CUIKeySetup>(makeTag("keys"));
}
