// The key setup window: every user-definable binding of one key set with its key and its
// joystick button. A selected row takes the next key pressed (with its modifiers) or the next
// joystick button; buttons clear a binding's key or button, or restore the defaults.
#pragma once
#include <cstdint>

#include "core/input/keys.h"
#include "support/dslist.h"
#include "ui/toolkit/uiobject.h"

class CTableList;

// Sort orders of the list; text comparisons are exact (case counts).
class CNameFilter : public DSFilter {
public:
    int compare(void* a, void* b) override;
};

// By the key's name without modifiers, then with them, then by the bindings' names.
class CKeyFilter : public DSFilter {
public:
    int compare(void* a, void* b) override;
};

// By the buttons' texts when either binding has one, else by the bindings' names.
class CButtonFilter : public DSFilter {
public:
    int compare(void* a, void* b) override;
};

// "keys.win" (id 'keys'): 'cate' the key set, 'sort' the order ('name', 'key ', 'butn'),
// 'list' the bindings, 'clrk'/'clrb' clear the selected binding's key or button, 'defk'/'defb'
// restore the default keys or buttons.
class CUIKeySetup : public CZylWindow {
public:
    CUIKeySetup();
    ~CUIKeySetup() override;
    CUIKeySetup(const CUIKeySetup&) = delete;
    CUIKeySetup& operator=(const CUIKeySetup&) = delete;

    int eventNotice(CComponent* source, std::uint32_t event, std::intptr_t data) override;
    // The window's idle step, then the first joystick button pressed goes to the selected row.
    void idle() override;
    // The catch-all binding's key: the code and modifiers of the key being dispatched go to the
    // selected row.
    virtual void assignKeyFromControl();

    // Builds the list again for the category and sort order.
    void refresh();
    // The selected row's binding gets the code with the modifier bits; nothing without a row.
    void assignToSelected(std::uint32_t code, std::uint32_t modifiers);
    CTableList* table();

    CZylKeyList keys{true};  // the bindings shown, in row order; the key manager owns them
    int selectedRow = 0;     // 1-based; 0 while none is chosen
    std::int64_t shownCategory = -1;
    std::uint32_t shownSort = 0;

    // What every key setup window opens on, kept for the program's run.
    static std::uint32_t category;
    static std::uint32_t sort;

private:
    void fillCategories();
    void fillList(DSFilter* filter);
    void writeRow(int row);
};

// Brings the open key setup window to the front, else opens a new one.
CUIKeySetup* openKeySetupWindow();
