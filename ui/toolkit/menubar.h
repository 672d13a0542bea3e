// The least menu bar of the toolkit: pulldown menus of items, each item carrying the key ID
// of its command, with their enabled and checked marks and the bar's visibility. Choosing an
// item tells the bar's notice listener (event `slct`, the item's key ID). The bar is not
// drawn yet; the dialogs it opens are the least OK/Cancel question.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/base/streamable.h"
#include "core/object/eventhdl.h"
#include "support/tag.h"

class CComponent;

// What controls report to their listener.
class CEventNotice {
public:
    virtual ~CEventNotice() = default;
    virtual int eventNotice(CComponent* source, std::uint32_t event, std::intptr_t data) = 0;
};

inline constexpr std::uint32_t kNoticeSelect = makeTag("slct");
inline constexpr std::uint32_t kNoticeDialogOk = makeTag("dlOK");
inline constexpr std::uint32_t kNoticeDialogCancel = makeTag("dlCn");

class CComponent : public CEventHandler {
public:
    virtual void setVisible(bool visible) { visible_ = visible; }
    bool isVisible() const { return visible_; }
    // Raises the component over its siblings; counted until the desktop orders them.
    virtual void bringToFront() { ++raised; }

    std::uint32_t id = 0;
    int raised = 0;

private:
    bool visible_ = true;
};

struct SMenuItem {
    std::string caption;
    std::uint32_t keyId = 0;
    bool enabled = true;
    bool checked = false;
};

struct SMenu {
    std::string caption;
    std::vector<SMenuItem> items;
};

class CMenuBar : public CComponent {
public:
    // The bar starts with one default menu, as the toolkit's does.
    CMenuBar() { menus.push_back(SMenu{"File", {}}); }
    virtual void addMenu(const SMenu& menu, const char* caption);
    virtual void removeAllMenus() { menus.clear(); }
    virtual void enableItem(std::uint32_t keyId, bool enable);
    virtual void checkItem(std::uint32_t keyId, bool check);
    // The item of the key ID, null when the bar has none.
    SMenuItem* findItem(std::uint32_t keyId);
    // Chooses the item of menu `menu`, row `item` as a click on the title and then on the item
    // does: an enabled item tells the listener; returns whether it did.
    bool choose(std::size_t menu, std::size_t item);

    // Drawn into the frame with the built-in font: the titles on a bar across the top, the
    // open menu under its title with a mark before each checked item.
    virtual void draw() const;
    // A click on a title opens its menu (or closes it when open); a click on an enabled item
    // of the open menu chooses it; any other click closes the menu. 1 when the bar took it.
    int pointerDown(std::int32_t x, std::int32_t y, std::int32_t buttons) override;

    // Geometry: the bar's height, a title's span, the open menu's rectangle and row height.
    static constexpr int kBarHeight = 15;
    static constexpr int kRowHeight = 13;
    int titleLeft(std::size_t menu) const;
    int titleRight(std::size_t menu) const;
    int menuWidth(std::size_t menu) const;

    std::vector<SMenu> menus;
    CEventNotice* listener = nullptr;
    int openMenu = -1;  // the menu shown under its title, -1 none
};

// The menu bar of window templates: 'menu' (id line, title line) adds a menu, and 'item' (id
// line, text line) and 'sepr' fill the last one. An id line of four or more characters gives the
// tag of its first four, a shorter one a decimal number.
class CZylMenuBar : public CMenuBar, public CStreamableObject {
public:
    int handleTag(const char* tagText, CStream& stream) override;
    static std::uint32_t idFromLine(const char* line);
};

// The least yes/no question: its buttons tell the listener and close it; a question that is
// not persistent deletes itself when it closes.
class COKCancel : public CComponent {
public:
    COKCancel(const char* text, CEventNotice* listener) : text(text ? text : ""), listener(listener) { ++openCount; }
    ~COKCancel() override { --openCount; }
    void ok() { close(kNoticeDialogOk); }
    void cancel() { close(kNoticeDialogCancel); }

    std::string text;
    CEventNotice* listener;
    bool persistent = false;
    static int openCount;  // questions open now

private:
    void close(std::uint32_t event);
};
