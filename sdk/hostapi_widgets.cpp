// Host API entries for the windows plug-ins open from templates: opening, closing, showing
// and finding them, the confirmation box, the message box, and the accessors of their push
// buttons, check boxes, radio buttons and groups, menu bars, pop-up menus and labels.
#include <cstdint>
#include <string>

#include "sdk/hostapi.h"
#include "sdk/include/zylsdk_entries.h"
#include "sdk/sdkeventnotice.h"
#include "sdk/sdkwindow.h"
#include "support/tag.h"
#include "support/translate.h"
#include "ui/toolkit/dialogs.h"
#include "ui/toolkit/labels.h"
#include "ui/toolkit/menubar.h"
#include "ui/toolkit/pbgbuttons.h"
#include "ui/toolkit/scrollbars.h"
#include "ui/toolkit/tablelist.h"
#include "ui/toolkit/tabs.h"
#include "ui/toolkit/textfields.h"
#include "ui/toolkit/zylcontrols.h"

// Declared with C linkage, which must agree with its definition; zylHostDebugString passes its
// translated text on to it.
extern "C" void zylHostShowMessage(const char* text);

namespace {

// Turns null into an empty string. The label getters use it so that a plug-in can read the result
// without a null check.
const char* widgetTextOrEmpty(const char* text) { return text ? text : ""; }
// For text that will be shown: null becomes empty first, and the result is then translated. The
// setters below use this one, apart from the check box label's.
const char* widgetShownText(const char* text) { return translateText(text ? text : ""); }

// A confirmation box tells its own listeners of its end, so that the plug-in's goes with it.
class CPluginOKCancel : public COKCancel {
public:
    using COKCancel::COKCancel;
    // The notice goes out in this destructor's body, while the base COKCancel is still whole; in
    // the base destructor the object would no longer be a CPluginOKCancel.
    ~CPluginOKCancel() override { handleNotice(this, kNoticeDead, 0); }
};

// The class a type tag of IsComponentType stands for.
bool isOfTypeTag(CComponent* c, std::uint32_t tag) {
    // These tags name kinds of widget and are not always the tags used in templates: a template's
    // 'chkb' answers to 'chek' here, 'radb' to 'radi', 'edit' to 'txtf' and 'popu' to 'menu'.
    // Since dynamic_cast does the test, an object of a derived class also answers to its base's
    // tag.
    switch (tag) {
        case makeTag("box_"): return dynamic_cast<CZylBox*>(c) != nullptr;
        case makeTag("butn"): return dynamic_cast<CZylButton*>(c) != nullptr;
        case makeTag("chek"): return dynamic_cast<CZylCheckbox*>(c) != nullptr;
        case makeTag("gage"): return dynamic_cast<CZylPBGGauge*>(c) != nullptr;
        case makeTag("gbox"): return dynamic_cast<CZylGroupBox*>(c) != nullptr;
        case makeTag("grph"): return dynamic_cast<CZylGraph*>(c) != nullptr;
        case makeTag("labl"): return dynamic_cast<CZylLabel*>(c) != nullptr;
        case makeTag("line"): return dynamic_cast<CZylLine*>(c) != nullptr;
        case makeTag("list"): return dynamic_cast<CZylList*>(c) != nullptr;
        case makeTag("map_"): {
            // The map control lives above the host: known by its template tag.
            const auto* object = dynamic_cast<CZylUIObject*>(c);
            // The cast gives null for a component that is not a CZylUIObject, so it is tested
            // before the tag is read.
            return object && object->typeTag() == makeTag("map_");
        }
        case makeTag("mbar"): return dynamic_cast<CZylMenuBar*>(c) != nullptr;
        case makeTag("menu"): return dynamic_cast<CZylPopupMenu*>(c) != nullptr;
        case makeTag("pict"): return dynamic_cast<CZylPicture*>(c) != nullptr;
        case makeTag("prog"): return dynamic_cast<CZylProgressIndicator*>(c) != nullptr;
        case makeTag("radi"): return dynamic_cast<CZylRadioButton*>(c) != nullptr;
        case makeTag("scla"): return dynamic_cast<CZylScrollArea*>(c) != nullptr;
        case makeTag("scrl"): return dynamic_cast<CZylScrollBar*>(c) != nullptr;
        case makeTag("slid"): return dynamic_cast<CZylSlider*>(c) != nullptr;
        case makeTag("tabb"): return dynamic_cast<CZylTabButton*>(c) != nullptr;
        case makeTag("tabc"): return dynamic_cast<CZylTabControl*>(c) != nullptr;
        case makeTag("tabp"): return dynamic_cast<CZylTabPage*>(c) != nullptr;
        case makeTag("txta"): return dynamic_cast<CZylTextArea*>(c) != nullptr;
        case makeTag("txtf"): return dynamic_cast<CZylTextField*>(c) != nullptr;
        case makeTag("wind"): return dynamic_cast<CZylWindow*>(c) != nullptr;
        // An unknown tag matches nothing and is no error; asking a button for 'zzzz' gives 0.
        default: return false;
    }
}

// Uses sdkMenuBar instead of sdkWidget because window id 0 must reach the menu bars that lie on
// the desktop itself. Null means that either the bar or the menu is not there, and the menu
// entries below then do nothing.
CComponentMenu* barMenu(std::int32_t win, std::int32_t comp, std::int32_t menuId) {
    CMenuBar* bar = sdkMenuBar(win, comp);
    return bar ? bar->findMenu(menuId) : nullptr;
}

// The menu behind a pop-up control, or null when the component is no pop-up. Unlike barMenu, it
// needs no menu id, as the control has just the one menu.
CComponentMenu* popupMenuOf(std::int32_t win, std::int32_t comp) {
    auto* popup = sdkWidget<CPBGPopupMenu>(win, comp);
    return popup ? popup->getMenu() : nullptr;
}

// A radio button names its own group; a container the group of its first radio button.
CRadioGroup* radioGroupOf(std::int32_t win, std::int32_t comp) {
    // Looked up as a plain CComponent, because the id may name either a button or a container; the
    // casts below sort out which.
    CComponent* c = sdkWidget<CComponent>(win, comp);
    // A button's answer is final, even when it belongs to no group and the result is null.
    if (auto* button = dynamic_cast<CPBGRadioButton*>(c)) return button->getGroup();
    // Only direct children are looked at, and buttons without a group are passed over. A button
    // inside a nested container is not found from the outer one, and of several groups in one
    // container the first button's is taken.
    if (auto* container = dynamic_cast<CContainer*>(c))
        for (int i = 0; i < container->childCount(); ++i)
            if (auto* button = dynamic_cast<CPBGRadioButton*>(container->childAt(i)); button && button->getGroup())
                return button->getGroup();
    // Reached for a missing component, for one that is neither a radio button nor a container, and
    // for a container without a grouped radio button.
    return nullptr;
}

}  // namespace

extern "C" {

void zylHostOpenWindow(std::int32_t windowId, const char* templateName, SDLLObject* reference) {
    // Without a desktop or a template name nothing is opened, and the plug-in can learn of it
    // through zylHostIsWindowOpen.
    if (!desktop || !templateName) return;
    // The pointer is not kept here; later calls find the window by its id. No check is made for an
    // id already in use: two windows can share one, and the first on the desktop is then the one
    // reached.
    auto* window = new CZylSDKWindow(templateName, reference);
    // This is the id the plug-in uses in its calls. Notices of the window's widgets still carry
    // the template's id: a window of template 'tmpl' opened as 'plug' reports as 'tmpl'.
    window->setId(static_cast<std::uint32_t>(windowId));
}

void zylHostCloseWindow(std::int32_t windowId) {
    // Id 0 means no window and is turned away before the lookup. The window goes at once when no
    // situation is running; during a situation it stays until the next pass of the deferred tasks,
    // and zylHostIsWindowOpen gives 1 until then.
    if (windowId != 0) closeSDKWindow(findSDKWindow(static_cast<std::uint32_t>(windowId)));
}

std::int32_t zylHostIsComponentType(std::int32_t win, std::int32_t comp, std::int32_t typeTag) {
    CComponent* c = sdkWidget<CComponent>(win, comp);
    // A missing component gives 0 whatever type is asked for. Window id 0 also gives 0, even for a
    // menu bar that zylHostAddUIMenu can reach.
    return c && isOfTypeTag(c, static_cast<std::uint32_t>(typeTag)) ? 1 : 0;
}

std::int32_t zylHostIsWindowOpen(std::int32_t windowId) {
    // Tells whether the window exists, not whether it is visible: a hidden window still gives 1.
    return windowId != 0 && findSDKWindow(static_cast<std::uint32_t>(windowId)) ? 1 : 0;
}

void zylHostShowWindow(std::int32_t windowId) {
    // An id of 0 becomes null without a lookup. Showing and hiding change only the visibility; the
    // window keeps its id and can still be reached in between.
    if (CZylSDKWindow* window = windowId ? findSDKWindow(static_cast<std::uint32_t>(windowId)) : nullptr)
        window->show(true);
}

void zylHostHideWindow(std::int32_t windowId) {
    if (CZylSDKWindow* window = windowId ? findSDKWindow(static_cast<std::uint32_t>(windowId)) : nullptr)
        window->show(false);
}

const char* zylHostGetUIButtonLabel(std::int32_t win, std::int32_t comp) {
    // A missing component or one of another class gives an empty string, never null.
    return widgetTextOrEmpty(widgetField<CPBGButton>(win, comp, &CPBGButton::label));
}

void zylHostSetUIButtonLabel(std::int32_t win, std::int32_t comp, const char* text) {
    if (auto* button = sdkWidget<CPBGButton>(win, comp)) button->setLabel(widgetShownText(text));
}

std::int32_t zylHostGetUICheckboxState(std::int32_t win, std::int32_t comp) {
    return widgetField<CPBGCheckBox>(win, comp, &CPBGCheckBox::state);
}

void zylHostSetUICheckboxState(std::int32_t win, std::int32_t comp, std::int32_t state) {
    // Held to 0 to 2, the three states of the box: 5 is stored as 2 and -1 as 0.
    if (auto* box = sdkWidget<CPBGCheckBox>(win, comp)) box->setState(state < 0 ? 0 : state > 2 ? 2 : state);
}

const char* zylHostGetUICheckboxLabel(std::int32_t win, std::int32_t comp) {
    return widgetTextOrEmpty(widgetField<CPBGCheckBox>(win, comp, &CPBGCheckBox::label));
}

// Stored as the plug-in gave it: the only label that is not translated.
void zylHostSetUICheckboxLabel(std::int32_t win, std::int32_t comp, const char* text) {
    if (auto* box = sdkWidget<CPBGCheckBox>(win, comp)) box->setLabel(widgetTextOrEmpty(text));
}

std::int32_t zylHostGetUIRadioState(std::int32_t win, std::int32_t comp) {
    return widgetField<CPBGRadioButton>(win, comp, &CPBGRadioButton::state);
}

void zylHostSetUIRadioState(std::int32_t win, std::int32_t comp, std::int32_t state) {
    // Passed on unchanged, since the button and its group decide the outcome. Setting 0 on the
    // group's selected button leaves it on, and setting 5 on another button selects that one, with
    // state 1.
    if (auto* radio = sdkWidget<CPBGRadioButton>(win, comp)) radio->setState(state);
}

const char* zylHostGetUIRadioLabel(std::int32_t win, std::int32_t comp) {
    return widgetTextOrEmpty(widgetField<CPBGRadioButton>(win, comp, &CPBGRadioButton::label));
}

void zylHostSetUIRadioLabel(std::int32_t win, std::int32_t comp, const char* text) {
    if (auto* radio = sdkWidget<CPBGRadioButton>(win, comp)) radio->setLabel(widgetShownText(text));
}

void zylHostAddUIMenu(std::int32_t win, std::int32_t comp, std::int32_t menuId, const char* title) {
    CMenuBar* bar = sdkMenuBar(win, comp);
    // Menu ids are unique within a bar. A second call with the same id does nothing, so the first
    // title stays.
    if (bar && !bar->findMenu(menuId)) bar->addMenu(menuId, widgetShownText(title));
}

void zylHostAddUIMenuItem(std::int32_t win, std::int32_t comp, std::int32_t menuId, std::int32_t itemId,
                          const char* text) {
    CComponentMenu* menu = barMenu(win, comp, menuId);
    // An item id already present in the menu is not added again, and its text is not changed
    // either.
    if (menu && !menu->findItem(itemId, true)) menu->addItem(widgetShownText(text), itemId, 255);
}

void zylHostAddUIMenuSeperator(std::int32_t win, std::int32_t comp, std::int32_t menuId) {
    // A null text with item id 0 makes the separator. No lookup comes first, so each call adds
    // another one.
    if (CComponentMenu* menu = barMenu(win, comp, menuId)) menu->addItem(nullptr, 0, 255);
}

void zylHostRemoveUIMenuItem(std::int32_t win, std::int32_t comp, std::int32_t menuId, std::int32_t itemId) {
    if (CComponentMenu* menu = barMenu(win, comp, menuId)) menu->removeItem(itemId);
}

void zylHostClearUIMenuItems(std::int32_t win, std::int32_t comp, std::int32_t menuId) {
    if (CComponentMenu* menu = barMenu(win, comp, menuId)) menu->removeAllItems();
}

void zylHostCheckUIMenuItem(std::int32_t win, std::int32_t comp, std::int32_t menuId, std::int32_t itemId,
                            std::int32_t flag) {
    CComponentMenu* menu = barMenu(win, comp, menuId);
    // The flag is reduced to 0 or 1 before it is stored, so a flag of 5 gives 1. A missing bar,
    // menu or item changes nothing.
    if (CComponentMenu::SItem* item = menu ? menu->findItem(itemId, true) : nullptr) item->checked = flag ? 1 : 0;
}

void zylHostEnableUIMenuItem(std::int32_t win, std::int32_t comp, std::int32_t menuId, std::int32_t itemId,
                             std::int32_t flag) {
    CComponentMenu* menu = barMenu(win, comp, menuId);
    // Reduced to 0 or 1 in the same way as the check mark; 0 switches the item off but leaves it
    // in the menu.
    if (CComponentMenu::SItem* item = menu ? menu->findItem(itemId, true) : nullptr) item->enabled = flag ? 1 : 0;
}

// Pop-up items are not checked for duplicates, unlike the bar's.
void zylHostAddUIPopupItem(std::int32_t win, std::int32_t comp, std::int32_t itemId, const char* text) {
    // Adding item 70 twice leaves two entries with the id 70.
    if (CComponentMenu* menu = popupMenuOf(win, comp)) menu->addItem(widgetShownText(text), itemId, 255);
}

void zylHostAddUIPopupSeperator(std::int32_t win, std::int32_t comp) {
    if (CComponentMenu* menu = popupMenuOf(win, comp)) menu->addItem(nullptr, 0, 255);
}

void zylHostRemoveUIPopupItem(std::int32_t win, std::int32_t comp, std::int32_t itemId) {
    if (CComponentMenu* menu = popupMenuOf(win, comp)) menu->removeItem(itemId);
}

void zylHostClearUIPopupItems(std::int32_t win, std::int32_t comp) {
    if (CComponentMenu* menu = popupMenuOf(win, comp)) menu->removeAllItems();
}

void zylHostSelectUIPopupItem(std::int32_t win, std::int32_t comp, std::int32_t itemId) {
    // The argument is an item's id and not its position; the item is selected as if the user had
    // chosen it.
    if (auto* popup = sdkWidget<CPBGPopupMenu>(win, comp)) popup->setValue(itemId);
}

std::int32_t zylHostGetUIPopupItemSelection(std::int32_t win, std::int32_t comp, char* text) {
    // Emptied first, so that the plug-in reads an empty string when there is no such pop-up.
    if (text) text[0] = '\0';
    auto* popup = sdkWidget<CPBGPopupMenu>(win, comp);
    // A text buffer must hold ZYL_UI_TEXT_CAPACITY characters, since no size is passed in. A null
    // buffer is allowed and gets capacity 0, for a plug-in that wants the item id alone. 0 is
    // returned when there is no such pop-up.
    return popup ? popup->getSelection(text, text ? ZYL_UI_TEXT_CAPACITY : 0) : 0;
}

const char* zylHostGetUIPopupLabel(std::int32_t win, std::int32_t comp) {
    return widgetTextOrEmpty(widgetField<CPBGPopupMenu>(win, comp, &CPBGPopupMenu::label));
}

void zylHostSetUIPopupLabel(std::int32_t win, std::int32_t comp, const char* text) {
    if (auto* popup = sdkWidget<CPBGPopupMenu>(win, comp)) popup->setLabel(widgetShownText(text));
}

void zylHostSetUIRadioGroupSelection(std::int32_t win, std::int32_t comp, std::int32_t buttonId) {
    // comp only leads to the group and may be any of its buttons or their container; buttonId
    // names the button to select. An id that no button of the group has changes nothing.
    if (CRadioGroup* group = radioGroupOf(win, comp)) group->selectById(static_cast<std::uint32_t>(buttonId));
}

std::int32_t zylHostGetUIRadioGroupSelection(std::int32_t win, std::int32_t comp) {
    CRadioGroup* group = radioGroupOf(win, comp);
    // Gives the id of the selected button, or 0 when no group is found.
    return group ? static_cast<std::int32_t>(group->selectedId()) : 0;
}

const char* zylHostGetUILabelText(std::int32_t win, std::int32_t comp) {
    return widgetTextOrEmpty(widgetField<CLabel>(win, comp, &CLabel::text));
}

void zylHostSetUILabelText(std::int32_t win, std::int32_t comp, const char* text) {
    if (auto* label = sdkWidget<CLabel>(win, comp)) {
        // The new text is set before the redraw, so that the redraw shows it.
        label->setLabel(widgetShownText(text));
        label->redraw();
    }
}

void zylHostDebugString(const char* text) { zylHostShowMessage(widgetShownText(text)); }

// The file dialogs are not there yet: nothing opens and nothing is reported.
void zylHostOpenFileDialog(std::int32_t, const char*, const char*, const char*, const char*, std::int32_t,
                           std::int32_t, std::int32_t, std::int32_t, SDLLObject*) {}
void zylHostSaveFileDialog(std::int32_t, const char*, const char*, const char*, const char*, std::int32_t,
                           std::int32_t, std::int32_t, std::int32_t, SDLLObject*) {}

void zylHostOKCancelBox(std::int32_t windowId, const char* message, const char* okLabel, const char* cancelLabel,
                        SDLLObject* reference) {
    // As with zylHostOpenWindow, nothing happens without a desktop, and no notice is sent.
    if (!desktop) return;
    auto* box = new CPluginOKCancel(widgetShownText(message), false);
    box->setId(static_cast<std::uint32_t>(windowId));
    // Made for every box, even with a null reference. It carries the answer to the plug-in: OK on
    // a box opened as 'conf' arrives as a 'dlog' notice for window and component 'conf', with the
    // OK button's id 'butn' as its value.
    new CZylSDKEventNotice(box, static_cast<std::uint32_t>(windowId), reference);  // deleted with the box
    // An empty label keeps the template's texts on both buttons.
    if (okLabel && *okLabel && cancelLabel && *cancelLabel) {
        // Copied before the second translation, so that the first text does not depend on what the
        // next call of translateText does with its result.
        const std::string confirm = widgetShownText(okLabel);
        box->setButtonTexts(confirm.c_str(), widgetShownText(cancelLabel));
    }
}

}  // extern "C"

// Fills the slots of this group of entries and no others, so it can share one table with
// fillWidgetListEntries. As there, each cast hides the signature: a new entry needs its own index,
// and the function type used by callers must match it exactly.
void fillWindowEntries(ZylHostEntry* table) {
    table[kHostOpenWindow] = reinterpret_cast<ZylHostEntry>(zylHostOpenWindow);
    table[kHostCloseWindow] = reinterpret_cast<ZylHostEntry>(zylHostCloseWindow);
    table[kHostIsComponentType] = reinterpret_cast<ZylHostEntry>(zylHostIsComponentType);
    table[kHostIsWindowOpen] = reinterpret_cast<ZylHostEntry>(zylHostIsWindowOpen);
    table[kHostShowWindow] = reinterpret_cast<ZylHostEntry>(zylHostShowWindow);
    table[kHostHideWindow] = reinterpret_cast<ZylHostEntry>(zylHostHideWindow);
    table[kHostGetUIButtonLabel] = reinterpret_cast<ZylHostEntry>(zylHostGetUIButtonLabel);
    table[kHostSetUIButtonLabel] = reinterpret_cast<ZylHostEntry>(zylHostSetUIButtonLabel);
    table[kHostGetUICheckboxState] = reinterpret_cast<ZylHostEntry>(zylHostGetUICheckboxState);
    table[kHostSetUICheckboxState] = reinterpret_cast<ZylHostEntry>(zylHostSetUICheckboxState);
    table[kHostGetUICheckboxLabel] = reinterpret_cast<ZylHostEntry>(zylHostGetUICheckboxLabel);
    table[kHostSetUICheckboxLabel] = reinterpret_cast<ZylHostEntry>(zylHostSetUICheckboxLabel);
    table[kHostGetUIRadioState] = reinterpret_cast<ZylHostEntry>(zylHostGetUIRadioState);
    table[kHostSetUIRadioState] = reinterpret_cast<ZylHostEntry>(zylHostSetUIRadioState);
    table[kHostGetUIRadioLabel] = reinterpret_cast<ZylHostEntry>(zylHostGetUIRadioLabel);
    table[kHostSetUIRadioLabel] = reinterpret_cast<ZylHostEntry>(zylHostSetUIRadioLabel);
    table[kHostAddUIMenu] = reinterpret_cast<ZylHostEntry>(zylHostAddUIMenu);
    table[kHostAddUIMenuItem] = reinterpret_cast<ZylHostEntry>(zylHostAddUIMenuItem);
    table[kHostAddUIMenuSeperator] = reinterpret_cast<ZylHostEntry>(zylHostAddUIMenuSeperator);
    table[kHostRemoveUIMenuItem] = reinterpret_cast<ZylHostEntry>(zylHostRemoveUIMenuItem);
    table[kHostClearUIMenuItems] = reinterpret_cast<ZylHostEntry>(zylHostClearUIMenuItems);
    table[kHostCheckUIMenuItem] = reinterpret_cast<ZylHostEntry>(zylHostCheckUIMenuItem);
    table[kHostEnableUIMenuItem] = reinterpret_cast<ZylHostEntry>(zylHostEnableUIMenuItem);
    table[kHostAddUIPopupItem] = reinterpret_cast<ZylHostEntry>(zylHostAddUIPopupItem);
    table[kHostAddUIPopupSeperator] = reinterpret_cast<ZylHostEntry>(zylHostAddUIPopupSeperator);
    table[kHostRemoveUIPopupItem] = reinterpret_cast<ZylHostEntry>(zylHostRemoveUIPopupItem);
    table[kHostClearUIPopupItems] = reinterpret_cast<ZylHostEntry>(zylHostClearUIPopupItems);
    table[kHostSelectUIPopupItem] = reinterpret_cast<ZylHostEntry>(zylHostSelectUIPopupItem);
    table[kHostGetUIPopupItemSelection] = reinterpret_cast<ZylHostEntry>(zylHostGetUIPopupItemSelection);
    table[kHostGetUIPopupLabel] = reinterpret_cast<ZylHostEntry>(zylHostGetUIPopupLabel);
    table[kHostSetUIPopupLabel] = reinterpret_cast<ZylHostEntry>(zylHostSetUIPopupLabel);
    table[kHostSetUIRadioGroupSelection] = reinterpret_cast<ZylHostEntry>(zylHostSetUIRadioGroupSelection);
    table[kHostGetUIRadioGroupSelection] = reinterpret_cast<ZylHostEntry>(zylHostGetUIRadioGroupSelection);
    table[kHostGetUILabelText] = reinterpret_cast<ZylHostEntry>(zylHostGetUILabelText);
    table[kHostSetUILabelText] = reinterpret_cast<ZylHostEntry>(zylHostSetUILabelText);
    table[kHostDebugString] = reinterpret_cast<ZylHostEntry>(zylHostDebugString);
    table[kHostOpenFileDialog] = reinterpret_cast<ZylHostEntry>(zylHostOpenFileDialog);
    table[kHostSaveFileDialog] = reinterpret_cast<ZylHostEntry>(zylHostSaveFileDialog);
    table[kHostOKCancelBox] = reinterpret_cast<ZylHostEntry>(zylHostOKCancelBox);
}
