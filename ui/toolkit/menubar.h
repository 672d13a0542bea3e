// The toolkit's own menus, drawn inside the program's frame: `CComponentMenu`, a drop-down
// list of text items (with check marks), separators and submenus that lives on the desktop
// and is shown and hidden as a whole; `CMenuBar`, a bar of menu titles that opens the menu
// under a title; `CPBGPopupMenu`, a push button that opens its menu under itself while held
// and shows the chosen item's text. A choice runs the item's callback and sends `slct` with
// the item's id to the menu's owner, which passes it up the tree.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ui/toolkit/component.h"
#include "ui/toolkit/pbgbuttons.h"
#include "ui/toolkit/uiobject.h"

class CMenuBar;

class CComponentMenu : public CContainer {
public:
    using ItemCallback = void (*)(std::int32_t menuId, std::int32_t itemId);

    struct SItem {
        SItem() = default;
        SItem(const SItem&) = delete;
        SItem& operator=(const SItem&) = delete;
        ~SItem();

        std::unique_ptr<char[]> text;  // null: a separator
        std::int32_t id = 0;
        std::uint8_t checked = 0;
        std::uint8_t enabled = 1;
        std::uint8_t shown = 1;
        std::int32_t flags = 0;
        CComponentMenu* submenu = nullptr;  // owned
        ItemCallback callback = nullptr;
        // The text's width in `widthFont`, kept: a menu measures every item each time one is added.
        mutable int width = -1;
        mutable const CBitFont* widthFont = nullptr;
    };

    // Made on the desktop under the menu id, in front of the windows, with the theme's "Menu".
    CComponentMenu(std::int32_t menuId, const char* menuTitle, CComponent* menuOwner);
    ~CComponentMenu() override;

    virtual void addItem(const char* itemText, std::int32_t itemId, std::int32_t itemFlags);
    virtual void removeItem(std::int32_t itemId);
    virtual void setItemCallback(std::int32_t itemId, ItemCallback function);
    virtual void removeAllItems();
    virtual CComponentMenu* getSubmenu(std::int32_t itemId, bool create);
    virtual void setSubmenu(std::int32_t itemId, CComponentMenu* menu);
    virtual void chooseItem(std::int32_t itemId);
    virtual void setItemChecked(std::int32_t itemId, bool flag);
    virtual void setItemEnabled(std::int32_t itemId, bool flag);
    // True when the item is found (in submenus only when deep); copies its text when the
    // buffer is given (cut to the buffer's size).
    virtual bool getItemText(std::int32_t itemId, bool deep, char* buffer, std::size_t size) const;
    virtual SItem* itemAt(std::int32_t index) const;
    // A shown menu takes the keys.
    virtual void show(bool flag, float time);
    virtual void measure(int& measuredWidth, int& measuredHeight) const;
    SItem* findItem(std::int32_t itemId, bool deep) const;

    void draw() override;
    void mouseNotice(SMouseNotice& mouse) override;
    void keyNotice(SKeyNotice& key) override;
    // Resizes to what the items measure (no 'size' notice).
    void updateClip() override;
    // The theme's LINE, HILITE, TEXT, TEXTHILITE and TEXTGREY; the size follows the pieces.
    void loadPieces() override;
    // The size follows the font.
    void setFont(CBitFont* textFont) override;

    // The top of the item's row inside the menu, as drawn; -1 for an item that is not shown.
    int itemTop(std::int32_t index) const;
    const char* menuTitle() const { return title; }
    CComponent* owner() const { return owner_; }
    // The owner is going away: no more `slct` notices.
    void forgetOwner() { owner_ = nullptr; }
    std::int32_t itemCount() const { return static_cast<std::int32_t>(items.size()); }

    std::int32_t hotIndex = -1;
    float openTime = 0;
    SColour lineColour{192, 192, 192};
    SColour hiliteColour{0, 0, 128};
    SColour textColour{0, 0, 0};
    SColour hiliteTextColour{0, 0, 0};
    SColour greyTextColour{128, 128, 128};

private:
    std::vector<std::unique_ptr<SItem>> items;
    SafePtr<CComponent> owner_;
    CComponentMenu* holder_ = nullptr;  // the menu whose item owns this one as its submenu
    char title[64] = {};
};

class CMenuBar : public virtual CComponent {
public:
    static constexpr std::uint32_t kHoldTicks = 5898240;  // 5 s of the clock

    // In front of the windows along its parent's top, with the theme's "WindowMenuBar".
    CMenuBar();
    ~CMenuBar() override;

    // Hidden, with the bar's font, after the bar's other menus.
    virtual CComponentMenu* addMenu(std::int32_t menuId, const char* menuTitle);
    virtual void removeMenu(CComponentMenu* menu);
    virtual void removeMenuById(std::int32_t menuId);
    virtual CComponentMenu* findMenu(std::int32_t menuId) const;
    virtual void setItemCallback(std::int32_t menuId, std::int32_t itemId, CComponentMenu::ItemCallback function);
    virtual void clearMenu(std::int32_t menuId);
    virtual void deleteAllMenus();
    virtual void removeItem(std::int32_t itemId);
    virtual void chooseItem(std::int32_t itemId);
    virtual void setItemChecked(std::int32_t itemId, bool flag);
    virtual void setItemEnabled(std::int32_t itemId, bool flag);
    virtual CComponentMenu* createMenu(std::int32_t menuId, const char* menuTitle);

    // The names the simulator's callers use.
    void removeAllMenus() { deleteAllMenus(); }
    void checkItem(std::uint32_t keyId, bool flag) { setItemChecked(static_cast<std::int32_t>(keyId), flag); }
    void enableItem(std::uint32_t keyId, bool flag) { setItemEnabled(static_cast<std::int32_t>(keyId), flag); }
    // The item of the id in the bar's menus, submenus included; null when none has it.
    CComponentMenu::SItem* findItem(std::uint32_t itemId) const;

    // Spans the new parent along its top.
    void setParent(CContainer* container) override;
    // As high as the theme's BACK piece when there is one.
    void setSize(int newWidth, int newHeight) override;
    void draw() override;
    void mouseNotice(SMouseNotice& mouse) override;
    void idle() override;
    // The height of BACK, and the theme's TEXT, TEXTHILITE and HILITE.
    void loadPieces() override;

    // A title's span in the bar's font, for callers and tests.
    int titleLeft(int menu) const;
    int titleWidth(int menu) const;
    int menuCount() const { return static_cast<int>(menus.size()); }
    CComponentMenu* menuAt(int menu) const { return menus[static_cast<std::size_t>(menu)]; }
    // Called by a menu of the bar that is deleted elsewhere.
    void menuGone(CComponentMenu* menu);
    // Hides the open menu and ends the tracking; false when no menu was open.
    bool closeOpenMenu();

    CComponentMenu* openMenu = nullptr;
    // The menu a press on its own title opened; compared only, never reached through.
    const CComponentMenu* pressedMenu = nullptr;
    std::int32_t tracking = 0;  // 0 idle, 1 pressed on a title, 2 opened by a click, 3 held 5 s
    std::uint32_t pressTime = 0;
    std::uint32_t heldTicks = 0;
    SColour textColour{0, 0, 0};
    SColour hiliteTextColour{255, 255, 255};
    SColour hiliteColour{0, 0, 0};

protected:
    // A title's menu has just been shown.
    virtual void menuOpened() {}

    std::vector<CComponentMenu*> menus;

private:
    // The menu whose title spans the x (in the parent's coordinates) and that title's left.
    CComponentMenu* titleAt(int px, int& left) const;
};

// The menu bar of window templates: 'menu' (id line, title line) adds a menu and makes it the
// current one; 'item', 'itm?', 'sepr' and 'sepi' fill it.
class CZylMenuBar : public CMenuBar, public CZylUIObject {
public:
    // On the container (the desktop when null) with one menu '?mnu' titled "Menu".
    explicit CZylMenuBar(CContainer* parent);
    CZylMenuBar(CStream& stream, CContainer* parent);
    ~CZylMenuBar() override;
    std::uint32_t typeTag() const override { return makeTag("mbar"); }
    int handleTag(const char* tagText, CStream& stream) override;
    // Each menu: 'menu', its id and title, then its items.
    void writeBody(CStream& stream) override;

    CComponentMenu* currentMenu = nullptr;

protected:
    // Escape reaches an open menu through a binding of the menu set's Escape key: once the
    // themes are loaded, typed keys go to bindings, not key notices. The binding is attached
    // anew with each menu shown, so it comes before the windows' own Escape.
    void menuOpened() override;

private:
    CControlManager* menuKeys = nullptr;  // owned
};

// A push button that opens its menu below itself, right-aligned, while it is held; releasing
// over an item chooses it, and the button then shows that item's text. It listens to the
// notices passing through its parent to learn the menu's choices.
class CPBGPopupMenu : public CPBGButton, public CEventNotice {
public:
    // The button's look from `widgetName`; the menu from the theme's "Menu".
    explicit CPBGPopupMenu(const char* widgetName);
    ~CPBGPopupMenu() override;

    // The chosen item's id, its text into the buffer; 0 when the menu has no such item.
    virtual std::int32_t getSelection(char* buffer, std::size_t size) const;
    // Deletes the current menu and takes the new one (null leaves none).
    virtual void setMenu(CComponentMenu* newMenu);

    int eventNotice(CComponent* component, std::uint32_t event, std::intptr_t data) override;

    void setId(std::uint32_t newId) override;
    void draw() override;
    void mouseNotice(SMouseNotice& mouse) override;
    void setParent(CContainer* container) override;
    // Its own 'actn' goes no further: a choice is told by the menu's 'slct'.
    int notice(CComponent* component, std::uint32_t event, std::intptr_t data) override;
    int getValue() const override { return selectedId; }
    // Chooses the item as a click would.
    void setValue(int value) override;
    void setFont(CBitFont* textFont) override;
    void loadPieces() override;

    CComponentMenu* getMenu() const { return menu; }
    // Called by its menu when something else deletes it (the desktop, going first).
    void menuGone(CComponentMenu* gone);

    std::int32_t selectedId = -1;
    SColour selectionColour{0, 0, 0};

private:
    CComponentMenu* menu = nullptr;  // owned
};

// The item tags shared by the menus read from templates: 1 when the tag was one of them.
int readMenuItemTag(CComponentMenu& menu, const char* tagText, CStream& stream);
// The menu's items in order, as readMenuItemTag reads them.
void writeMenuItems(const CComponentMenu& menu, CStream& stream);
