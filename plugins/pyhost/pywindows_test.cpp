/*
 * Runs the window and control methods from Python against a small fake desktop, then checks both
 * what the methods answer and what reached the desktop. The fixture puts the functions of the
 * fakes namespace into the host's entry table; they find the current test's desktop through
 * windowsHost. Calls go from script text through the plug-in to a fake, which looks up a window
 * and a control and changes it. Events travel the other way, from sendEvent through the plug-in's
 * callbacks to the script that owns the window. The last tests run whole scripts, including the
 * flight data script from the source data.
 */
#include "plugins/pyhost/pywindows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "plugins/pyhost/testing/script_host_testing.h"
#include "plugins/pyhost/testing/tag_testing.h"

namespace {

// The tag as decimal digits, ready to be put into Python source or compared with the repr of a
// number.
std::string tagArg(const char* text) { return std::to_string(tagOf(text)); }

// The kinds are compile-time constants because the fakes below take them as template arguments.
constexpr std::int32_t kButton = tagOf("butn");
constexpr std::int32_t kCheckBox = tagOf("chek");
constexpr std::int32_t kRadio = tagOf("radi");
constexpr std::int32_t kPopup = tagOf("menu");
constexpr std::int32_t kLabel = tagOf("labl");
constexpr std::int32_t kSlider = tagOf("slid");
constexpr std::int32_t kGroupBox = tagOf("gbox");
constexpr std::int32_t kMenuBar = tagOf("mbar");
constexpr std::int32_t kRadioGroup = tagOf("rgrp");  // no kind a script can ask for

// The defaults describe a separator: id 0 and no text. An item made from just an id and a text
// starts unchecked and enabled.
struct FakeItem {
    std::int32_t id = 0;
    std::string text;
    std::int32_t checked = 0;
    std::int32_t enabled = 1;
};
struct FakeMenu {
    std::int32_t id = 0;
    std::string title;
    std::vector<FakeItem> items;
};
// One type stands for all kinds of control, and each kind uses the fields it needs. For a radio
// group, state holds the id of the chosen radio button, not 0 or 1. selected is an item's id, with
// 0 for no selection.
struct FakeControl {
    std::int32_t id = 0;
    std::int32_t kind = 0;
    std::string text;
    std::int32_t state = 0;
    std::vector<FakeMenu> menus;  // a menu bar's
    std::vector<FakeItem> items;  // a pop-up's
    std::int32_t selected = 0;
};
// Text is the only content given here; state, menus and items start empty and are filled by the
// calls of a test.
FakeControl makeControl(std::int32_t id, std::int32_t kind, std::string text = "") {
    FakeControl control;
    control.id = id;
    control.kind = kind;
    control.text = std::move(text);
    return control;
}
// A window has two ids: id is the number the script chose when opening it and uses in its calls,
// templateId is the one its events carry. openWindow fills the fields by position, so their order
// here matters.
struct FakeWindow {
    std::int32_t templateId = 0;
    std::int32_t id = 0;
    std::string templateName;
    SDLLObject* owner = nullptr;
    bool shown = true;
    std::vector<FakeControl> controls;
};
// The pattern a window is made from. Its controls are copied into each new window, so changing a
// label in one window alters neither the template nor another window made from it.
struct FakeTemplate {
    std::int32_t id = 0;
    std::vector<FakeControl> controls;
};

// The desktop the fake entries keep: windows in desktop order, found first match, and the
// global menu bar that window id 0 reaches. A window's events go to its owner under the id
// of its template, as the host's event notice sends them.
struct WindowsFakeHost {
    // Keyed by the file name that the script passes to OpenWindow.
    std::map<std::string, FakeTemplate> templates;
    std::vector<FakeWindow> windows;
    // Stands apart from the windows, so opening and closing them leaves its menus alone.
    FakeControl globalBar = makeControl(tagOf("gbar"), kMenuBar);
    // Raised by the window and control fakes. One script call can add more than one, as adding an
    // item looks up the menu twice, so the count is good for telling none from some, not for
    // counting script calls.
    int calls = 0;
    SDLLCallbacks* callbacks = nullptr;
    float values[4] = {};  // altitude, speed, magnetic heading, vertical speed of the user
    // One text for each defined key: key, name, code and modifiers, with spaces between them.
    std::vector<std::string> definedKeys;

    // The first window with this id, or null. The pointer leads into the windows vector, so it
    // must not be kept across opening or closing a window.
    FakeWindow* window(std::int32_t id) {
        for (FakeWindow& window : windows)
            if (window.id == id) return &window;
        return nullptr;
    }
    // Finds a control by window, id and kind. The first control with the id settles the answer:
    // asking for the button okay as a label gives null, and the search does not go on.
    FakeControl* control(std::int32_t window, std::int32_t component, std::int32_t kind) {
        if (window == 0) return kind == kMenuBar && component == globalBar.id ? &globalBar : nullptr;
        // The parameter hides the method of the same name, hence this->.
        FakeWindow* found = this->window(window);
        if (found == nullptr) return nullptr;
        for (FakeControl& control : found->controls)
            if (control.id == component) return control.kind == kind ? &control : nullptr;
        return nullptr;
    }
    // index is the window's position in windows, not its id; at() throws when there is no such
    // window. A window without an owner sends nothing.
    void sendEvent(std::size_t index, std::int32_t component, std::int32_t event, std::int32_t data) {
        // The script may close this very window while it handles the event, so the reference must
        // not be used after the callback.
        const FakeWindow& window = windows.at(index);
        if (window.owner != nullptr)
            callbacks->DLLEventNotice(window.owner, window.templateId, component, event, data);
    }
};
// The host's entries are plain function pointers with no room for a context, so the fakes reach
// the running test's desktop through this pointer. It is set in SetUp and null again after
// TearDown.
WindowsFakeHost* windowsHost = nullptr;

namespace fakes {
void openWindow(std::int32_t id, const char* name, SDLLObject* owner) {
    ++windowsHost->calls;
    const auto found = windowsHost->templates.find(name);
    if (found == windowsHost->templates.end()) return;  // the template's own failure path
    // A second window with the same id is accepted and goes to the end, so lookups keep finding
    // the older one.
    windowsHost->windows.push_back({found->second.id, id, name, owner, true, found->second.controls});
}
// Removes one window, the first with this id. With two windows under id 7, two calls are needed,
// and a further one does nothing.
void closeWindow(std::int32_t id) {
    ++windowsHost->calls;
    auto& windows = windowsHost->windows;
    const auto found = std::find_if(windows.begin(), windows.end(), [id](const FakeWindow& w) { return w.id == id; });
    if (found != windows.end()) windows.erase(found);
}
// One body for ShowWindow and HideWindow. A hidden window stays in the list and still counts as
// open.
template <bool Shown>
void showWindow(std::int32_t id) {
    ++windowsHost->calls;
    if (FakeWindow* window = windowsHost->window(id)) window->shown = Shown;
}
// Answers 7 on purpose: the method has to turn it into 1, which a fake answering 1 could not show.
std::int32_t isWindowOpen(std::int32_t id) {
    ++windowsHost->calls;
    return windowsHost->window(id) != nullptr ? 7 : 0;  // any nonzero answer
}
// Answers 0 for window 0 even when the global menu bar matches, and for a kind outside the list.
// The radio group's kind is not in it, so a radio group never answers 1, although the other fakes
// can find it.
std::int32_t isComponentType(std::int32_t window, std::int32_t component, std::int32_t kind) {
    ++windowsHost->calls;
    static const char* const known[] = {"box_", "butn", "chek", "gage", "gbox", "grph", "labl", "line",
                                        "list", "map_", "mbar", "menu", "pict", "prog", "radi", "scla",
                                        "scrl", "slid", "tabb", "tabc", "tabp", "txta", "txtf", "wind"};
    if (window == 0 || std::none_of(std::begin(known), std::end(known), [kind](const char* k) { return tagOf(k) == kind; }))
        return 0;
    return windowsHost->control(window, component, kind) != nullptr ? 1 : 0;
}
// Points into the control's own text, so the result holds only until that text changes or the
// window goes. Null for a control that is not found, which the method must turn into an empty
// string.
template <std::int32_t Kind>
const char* controlText(std::int32_t window, std::int32_t component) {
    ++windowsHost->calls;
    FakeControl* control = windowsHost->control(window, component, Kind);
    return control != nullptr ? control->text.c_str() : nullptr;
}
// Keeps the bytes just as they arrive, so a test can check the code page the plug-in used. A
// control of another kind is left alone, with no error.
template <std::int32_t Kind>
void setControlText(std::int32_t window, std::int32_t component, const char* text) {
    ++windowsHost->calls;
    if (FakeControl* control = windowsHost->control(window, component, Kind)) control->text = text;
}
template <std::int32_t Kind>
std::int32_t controlState(std::int32_t window, std::int32_t component) {
    ++windowsHost->calls;
    FakeControl* control = windowsHost->control(window, component, Kind);
    return control != nullptr ? control->state : 0;
}
// The number is stored without a check: a state of 2 reads back as 2, and for a radio group it is
// a radio button's id.
template <std::int32_t Kind>
void setControlState(std::int32_t window, std::int32_t component, std::int32_t state) {
    ++windowsHost->calls;
    if (FakeControl* control = windowsHost->control(window, component, Kind)) control->state = state;
}
// Lookup shared by the menu fakes. It counts the call on their behalf, so the ones that go through
// it do not raise calls themselves.
FakeMenu* menu(std::int32_t window, std::int32_t component, std::int32_t id) {
    ++windowsHost->calls;
    FakeControl* bar = windowsHost->control(window, component, kMenuBar);
    if (bar == nullptr) return nullptr;
    for (FakeMenu& menu : bar->menus)
        if (menu.id == id) return &menu;
    return nullptr;
}
// The item with this id in the menu, or null when the bar, the menu or the item is missing.
FakeItem* menuItem(std::int32_t window, std::int32_t component, std::int32_t id, std::int32_t item) {
    FakeMenu* found = menu(window, component, id);
    if (found == nullptr) return nullptr;
    for (FakeItem& one : found->items)
        if (one.id == item) return &one;
    return nullptr;
}
// A menu id already on the bar is not added again; the first menu keeps its title and items.
void addMenu(std::int32_t window, std::int32_t component, std::int32_t id, const char* title) {
    FakeControl* bar = windowsHost->control(window, component, kMenuBar);
    if (bar != nullptr && menu(window, component, id) == nullptr) bar->menus.push_back({id, title, {}});
}
// An item id already in the menu is ignored. The second lookup changes nothing in the vectors, so
// found is still good for the push.
void addMenuItem(std::int32_t window, std::int32_t component, std::int32_t id, std::int32_t item, const char* text) {
    FakeMenu* found = menu(window, component, id);
    if (found != nullptr && menuItem(window, component, id, item) == nullptr) found->items.push_back({item, text});
}
// An empty item is a separator. Unlike items, separators are not checked for duplicates, as they
// all share id 0.
void addMenuSeparator(std::int32_t window, std::int32_t component, std::int32_t id) {
    if (FakeMenu* found = menu(window, component, id)) found->items.push_back({});
}
// Takes out the first item with the id and leaves the rest in their order; an unknown id changes
// nothing.
void removeMenuItem(std::int32_t window, std::int32_t component, std::int32_t id, std::int32_t item) {
    FakeMenu* found = menu(window, component, id);
    if (found == nullptr) return;
    auto& items = found->items;
    const auto at = std::find_if(items.begin(), items.end(), [item](const FakeItem& i) { return i.id == item; });
    if (at != items.end()) items.erase(at);
}
// Empties the menu but keeps it on the bar, so items can be added to it again.
void clearMenu(std::int32_t window, std::int32_t component, std::int32_t id) {
    if (FakeMenu* found = menu(window, component, id)) found->items.clear();
}
// Stores the switch as it comes: what a script gives must reach the host as 0 or 1.
template <bool Check>
void switchMenuItem(std::int32_t window, std::int32_t component, std::int32_t id, std::int32_t item, std::int32_t on) {
    if (FakeItem* found = menuItem(window, component, id, item)) (Check ? found->checked : found->enabled) = on;
}
// The pop-up counterpart of menu(): counts the call and finds the control, or answers null.
FakeControl* popup(std::int32_t window, std::int32_t component) {
    ++windowsHost->calls;
    return windowsHost->control(window, component, kPopup);
}
// Pop-up items are added without looking for the same id, so a repeated id makes two items and the
// earlier one is found first.
void addPopupItem(std::int32_t window, std::int32_t component, std::int32_t item, const char* text) {
    if (FakeControl* found = popup(window, component)) found->items.push_back({item, text});
}
void addPopupSeparator(std::int32_t window, std::int32_t component) {
    if (FakeControl* found = popup(window, component)) found->items.push_back({});
}
void removePopupItem(std::int32_t window, std::int32_t component, std::int32_t item) {
    FakeControl* found = popup(window, component);
    if (found == nullptr) return;
    auto& items = found->items;
    const auto at = std::find_if(items.begin(), items.end(), [item](const FakeItem& i) { return i.id == item; });
    if (at != items.end()) items.erase(at);
}
// The selected id stays behind. popupSelection then finds no item with it and answers 0, the same
// as for no selection.
void clearPopup(std::int32_t window, std::int32_t component) {
    if (FakeControl* found = popup(window, component)) found->items.clear();
}
// Records the id even if no such item exists; whether it does is only asked when the selection is
// read.
void selectPopupItem(std::int32_t window, std::int32_t component, std::int32_t item) {
    if (FakeControl* found = popup(window, component)) found->selected = item;
}
// Copies at most 255 characters, as the host does into the plug-in's 256 bytes.
std::int32_t popupSelection(std::int32_t window, std::int32_t component, char* text) {
    FakeControl* found = popup(window, component);
    // The buffer is left untouched here and at the end. The method hands over a zeroed buffer, so
    // the script gets an empty text with the 0.
    if (found == nullptr) return 0;
    for (const FakeItem& item : found->items) {
        // Id 0 means no selection and is also the id of separators, so an item with id 0 is never
        // the answer.
        if (item.id != found->selected || item.id == 0) continue;
        // With a length of at most 255, the closing zero lands at index 255 at the latest, the
        // last of the plug-in's 256 bytes.
        const std::size_t length = std::min<std::size_t>(item.text.size(), 255);
        std::memcpy(text, item.text.data(), length);
        text[length] = '\0';
        return item.id;
    }
    return 0;
}
// The user's object is always this one, and userValue knows it by the 42.
std::int32_t userObject(SDLLObjectRef* out) {
    *out = {42, tagOf("wobj"), tagOf("plan")};
    return 1;
}
// Index picks the entry of values, so four host entries share this body. For another object the
// answer is 0 and value is not written.
template <int Index>
std::int32_t userValue(const SDLLObjectRef* ref, float* value) {
    if (ref == nullptr || ref->objectPtr != 42) return 0;
    *value = windowsHost->values[Index];
    return 1;
}
// The result serves only as a handle that is not null; the address of the fake host does for that.
void* defineKey(std::int32_t key, const char* name, std::int32_t code, std::int32_t modifiers) {
    windowsHost->definedKeys.push_back(std::to_string(key) + " " + name + " " + std::to_string(code) + " " +
                                       std::to_string(modifiers));
    return windowsHost;
}
}  // namespace fakes

// A window template of every kind of control the methods reach, with an id of its own.
FakeTemplate panelTemplate() {
    FakeTemplate panel{tagOf("panl"), {}};
    const std::pair<const char*, std::int32_t> controls[] = {
        {"okay", kButton}, {"chk1", kCheckBox}, {"rad1", kRadio},  {"pop1", kPopup},      {"lab1", kLabel},
        {"sld1", kSlider}, {"grp1", kGroupBox}, {"bar1", kMenuBar}, {"grpr", kRadioGroup}};
    // Every control starts with a text that names it, so a test can tell one nobody changed ("text
    // of lab1") from one it did.
    for (const auto& [id, kind] : controls) panel.controls.push_back(makeControl(tagOf(id), kind, std::string("text of ") + id));
    return panel;
}

// The ids and control kinds of a ".win" file: the first id is the window's, each later one
// belongs to the control whose kind tag stands before its block.
FakeTemplate readTemplate(const std::filesystem::path& file) {
    // Reads line by line and keeps two things between lines: the last kind tag seen and whether
    // the next line is an id. A file that can't be opened gives no lines, hence a template with id
    // 0 and no controls.
    std::ifstream in(file);
    FakeTemplate read;
    std::string line, kind;
    bool idNext = false;
    while (std::getline(in, line)) {
        // Tabs only indent the file. On a line of nothing but tabs the search finds no character,
        // and the erase then empties the line.
        line.erase(0, line.find_first_not_of('\t'));
        // The file may have Windows line ends, and getline leaves the carriage return where the
        // system does not strip it. The comparisons with tags below need it gone.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (idNext) {
            // An id is exactly four characters; anything else becomes 0.
            const std::int32_t id = line.size() == 4 ? tagOf(line.c_str()) : 0;
            if (read.id == 0) {
                read.id = id;
            } else {
                read.controls.push_back(makeControl(id, tagOf(kind.c_str())));
            }
            idNext = false;
        } else if (line == "<ID  >") {
            // This has to come before the test for kinds: the id tag is also six characters in
            // angle brackets and would be taken for a kind.
            idNext = true;
        } else if (line.size() == 6 && line.front() == '<' && line.back() == '>' && line != "<bgno>" &&
                   line != "<endo>") {
            // "<labl>" gives "labl". The begin and end marks of a block have the same form and are
            // left out above, or they would replace the kind before the id of its control is read.
            kind = line.substr(1, 4);
        }
    }
    return read;
}

class ScriptWindowsTest : public ScriptHostTest {
protected:
    void SetUp() override {
        // GoogleTest builds a new fixture for each test, so host_ starts empty and no window is
        // carried over from an earlier one.
        windowsHost = &host_;
        host_.callbacks = &callbacks_;
        host_.templates["panel.win"] = panelTemplate();
        set(kHostOpenWindow, &fakes::openWindow);
        set(kHostCloseWindow, &fakes::closeWindow);
        set(kHostShowWindow, &fakes::showWindow<true>);
        set(kHostHideWindow, &fakes::showWindow<false>);
        set(kHostIsWindowOpen, &fakes::isWindowOpen);
        set(kHostIsComponentType, &fakes::isComponentType);
        set(kHostGetUIButtonLabel, &fakes::controlText<kButton>);
        set(kHostSetUIButtonLabel, &fakes::setControlText<kButton>);
        set(kHostGetUICheckboxState, &fakes::controlState<kCheckBox>);
        set(kHostSetUICheckboxState, &fakes::setControlState<kCheckBox>);
        set(kHostGetUICheckboxLabel, &fakes::controlText<kCheckBox>);
        set(kHostSetUICheckboxLabel, &fakes::setControlText<kCheckBox>);
        set(kHostGetUIRadioState, &fakes::controlState<kRadio>);
        set(kHostSetUIRadioState, &fakes::setControlState<kRadio>);
        set(kHostGetUIRadioLabel, &fakes::controlText<kRadio>);
        set(kHostSetUIRadioLabel, &fakes::setControlText<kRadio>);
        set(kHostAddUIMenu, &fakes::addMenu);
        set(kHostAddUIMenuItem, &fakes::addMenuItem);
        set(kHostAddUIMenuSeperator, &fakes::addMenuSeparator);
        set(kHostRemoveUIMenuItem, &fakes::removeMenuItem);
        set(kHostClearUIMenuItems, &fakes::clearMenu);
        set(kHostCheckUIMenuItem, &fakes::switchMenuItem<true>);
        set(kHostEnableUIMenuItem, &fakes::switchMenuItem<false>);
        set(kHostAddUIPopupItem, &fakes::addPopupItem);
        set(kHostAddUIPopupSeperator, &fakes::addPopupSeparator);
        set(kHostRemoveUIPopupItem, &fakes::removePopupItem);
        set(kHostClearUIPopupItems, &fakes::clearPopup);
        set(kHostSelectUIPopupItem, &fakes::selectPopupItem);
        set(kHostGetUIPopupItemSelection, &fakes::popupSelection);
        set(kHostGetUIPopupLabel, &fakes::controlText<kPopup>);
        set(kHostSetUIPopupLabel, &fakes::setControlText<kPopup>);
        set(kHostSetUIRadioGroupSelection, &fakes::setControlState<kRadioGroup>);
        set(kHostGetUIRadioGroupSelection, &fakes::controlState<kRadioGroup>);
        set(kHostGetUILabelText, &fakes::controlText<kLabel>);
        set(kHostSetUILabelText, &fakes::setControlText<kLabel>);
        set(kHostSetUISliderLabel, &fakes::setControlText<kSlider>);
        set(kHostSetUIGroupBoxLabel, &fakes::setControlText<kGroupBox>);
        set(kHostGetUserObject, &fakes::userObject);
        set(kHostGetObjectMSL, &fakes::userValue<0>);
        set(kHostGetObjectSpeed, &fakes::userValue<1>);
        set(kHostGetObjectMagneticHeading, &fakes::userValue<2>);
        set(kHostGetObjectAltitudeRate, &fakes::userValue<3>);
        set(kHostDefineKey, &fakes::defineKey);
        ScriptHostTest::SetUp();
        // Makes each id a Python name holding its tag number, so that the tests can write lab1
        // instead of digits. Some names stand for kinds, and "none" and "zzzz" match no control
        // and no known kind.
        std::string names = "import zylsdk\n";
        for (const char* id : {"okay", "chk1", "rad1", "pop1", "lab1", "sld1", "grp1", "bar1", "grpr", "gbar", "none",
                               "labl", "butn", "menu", "mbar", "LABL", "zzzz", "clos", "actn", "panl"})
            names += std::string(id) + " = " + tagArg(id) + "\n";
        ASSERT_TRUE(run(names));
    }
    void TearDown() override {
        // The base class goes first, while windowsHost still points at the fake, so an entry
        // called during the shutdown still has a desktop to work on.
        ScriptHostTest::TearDown();
        windowsHost = nullptr;
    }

    // The repr of an expression evaluated in __main__, where zylsdk is imported and every
    // control id of the fakes is a name ("lab1").
    static std::string mainRepr(const std::string& expression) {
        PyObject* globals = PyModule_GetDict(PyImport_AddModule("__main__"));  // borrowed
        // Py_eval_input accepts a single expression, not statements; those go through run. The
        // result is a new reference, released below.
        PyObject* value = PyRun_String(expression.c_str(), Py_eval_input, globals, globals);
        std::string text = "<error>";
        if (value != nullptr) {
            PyObject* repr = PyObject_Repr(value);
            // The characters belong to repr, so they are copied into text before repr is released.
            if (repr != nullptr) text = PyUnicode_AsUTF8(repr);
            Py_XDECREF(repr);
            Py_DECREF(value);
        }
        // An exception left set would disturb the next call into Python, so it is dropped and
        // "<error>" is all that remains of it. To learn which exception was raised, use raised().
        PyErr_Clear();
        return text;
    }
    static std::string call(const std::string& method) { return mainRepr("zylsdk." + method); }
    // Runs zylsdk calls (statements, one a line) at the top level, where no script runs: ""
    // when they returned, else the name of the exception they raised.
    static std::string raised(const std::string& methods) {
        std::string body;
        for (std::size_t at = 0; at < methods.size();) {
            // The last line has no newline after it; find then gives npos, and min turns that into
            // the end of the text.
            const std::size_t end = std::min(methods.find('\n', at), methods.size());
            // Four spaces put each call into the body of the try below. A line that raises ends
            // the body, so the calls after it do not run.
            body += "    zylsdk." + methods.substr(at, end - at) + "\n";
            at = end + 1;
        }
        // run fails here only if the block could not be run as a whole, as with a syntax error in
        // a test's text. "<not run>" keeps that apart from an exception raised by a method.
        if (!run("try:\n" + body + "    sys_error = ''\nexcept Exception as error:\n"
                 "    sys_error = type(error).__name__\n"))
            return "<not run>";
        const std::string text = mainRepr("sys_error");
        // The repr of a text has quotes around it: 'TypeError' loses its first and last character,
        // and '' becomes the empty string that means success.
        return text.size() >= 2 ? text.substr(1, text.size() - 2) : text;
    }
    // window is a position in the list, not a script's id. A missing window or control throws,
    // which fails the test instead of handing back something to read. The reference is good until
    // a window is opened or closed.
    FakeControl& control(std::size_t window, const char* id) {
        for (FakeControl& one : host_.windows.at(window).controls)
            if (one.id == tagOf(id)) return one;
        throw std::out_of_range(id);
    }

    WindowsFakeHost host_;
};

// Makes each change with one method and reads it with another. The later rows address the wrong
// control on purpose: neither call may raise, and the read gives an empty text or 0.
TEST_F(ScriptWindowsTest, ControlMethodsReadAndChangeTheControlTheyAddress) {
    ASSERT_EQ(raised("OpenWindow(7, 'panel.win')"), "");
    ASSERT_EQ(host_.windows.size(), 1u);
    struct Row {
        const char* change;
        const char* read;
        const char* expected;
    };
    const Row rows[] = {
        {"SetUIButtonLabel(7, okay, 'Go')", "GetUIButtonLabel(7, okay)", "'Go'"},
        {"SetUICheckboxLabel(7, chk1, 'Z\\u00fcrich')", "GetUICheckboxLabel(7, chk1)", "'Zürich'"},
        {"SetUICheckboxState(7, chk1, 2)", "GetUICheckboxState(7, chk1)", "2"},
        {"SetUIRadioState(7, rad1, 1)", "GetUIRadioState(7, rad1)", "1"},
        {"SetUIRadioLabel(7, rad1, 'North')", "GetUIRadioLabel(7, rad1)", "'North'"},
        {"SetUIPopupLabel(7, pop1, 'Choose')", "GetUIPopupLabel(7, pop1)", "'Choose'"},
        {"SetUIRadioGroupSelection(7, grpr, rad1)", "GetUIRadioGroupSelection(7, grpr) == rad1", "True"},
        {"SetUILabelText(7, lab1, '12\\u00b0 \\u20ac')", "GetUILabelText(7, lab1)", "'12° €'"},
        // another kind of control, another window, window 0: nothing changes, nothing is found
        {"SetUILabelText(7, okay, 'x')", "GetUILabelText(7, okay)", "''"},
        {"SetUIButtonLabel(8, okay, 'x')", "GetUIButtonLabel(8, okay)", "''"},
        {"SetUIButtonLabel(0, okay, 'x')", "GetUIButtonLabel(0, okay)", "''"},
        {"SetUICheckboxState(7, okay, 1)", "GetUICheckboxState(7, okay)", "0"},
        {"SetUIRadioState(7, chk1, 1)", "GetUIRadioState(7, chk1)", "0"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(raised(row.change), "") << row.change;
        EXPECT_EQ(call(row.read), row.expected) << row.read;
    }
    // Reading back through the methods would also pass if both directions made the same mistake,
    // so the stored bytes are checked too. The degree sign becomes B0 and the euro sign 80, one
    // byte each.
    EXPECT_EQ(control(0, "okay").text, "Go");
    EXPECT_EQ(control(0, "lab1").text, "12\xb0 \x80");  // code page 1252 for the host

    // No fake entry reads the captions of sliders and group boxes, so these two are checked on the
    // desktop alone.
    ASSERT_EQ(raised("SetUISliderLabel(7, sld1, 'Flaps')\nSetUIGroupBoxLabel(7, grp1, 'Engine')"), "");
    EXPECT_EQ(control(0, "sld1").text, "Flaps");
    EXPECT_EQ(control(0, "grp1").text, "Engine");

    ASSERT_EQ(raised("HideWindow(7)"), "");
    EXPECT_FALSE(host_.windows[0].shown);
    ASSERT_EQ(raised("ShowWindow(7)"), "");
    EXPECT_TRUE(host_.windows[0].shown);
}

TEST_F(ScriptWindowsTest, TwoWindowsWithOneIdAreReachedFirstOneFirst) {
    ASSERT_EQ(raised("OpenWindow(7, 'panel.win')\nOpenWindow(7, 'panel.win')"), "");
    ASSERT_EQ(host_.windows.size(), 2u);
    ASSERT_EQ(raised("SetUILabelText(7, lab1, 'first')"), "");
    EXPECT_EQ(control(0, "lab1").text, "first");
    // The second window kept its own text, as each has a copy of the template's controls.
    EXPECT_EQ(control(1, "lab1").text, "text of lab1");

    ASSERT_EQ(raised("CloseWindow(7)"), "");
    // With the first window gone, the same id now reaches the second, whose label was never
    // changed.
    EXPECT_EQ(call("GetUILabelText(7, lab1)"), "'text of lab1'");
    EXPECT_EQ(call("IsWindowOpen(7)"), "1");
    // The first call closes the remaining window; the second finds none and must still not raise.
    ASSERT_EQ(raised("CloseWindow(7)\nCloseWindow(7)"), "");
    EXPECT_EQ(call("IsWindowOpen(7)"), "0");
    // a template the host can't read opens nothing and still answers None
    EXPECT_EQ(call("OpenWindow(9, 'missing.win')"), "None");
    EXPECT_EQ(call("IsWindowOpen(9)"), "0");
}

TEST_F(ScriptWindowsTest, IsComponentTypeAnswersOneOnlyForTheControlsOwnKind) {
    ASSERT_EQ(raised("OpenWindow(7, 'panel.win')"), "");
    struct Row {
        const char* arguments;
        const char* expected;
    };
    // LABL differs from labl in case only and is another tag. The last row names a menu bar that
    // exists, but window 0 answers 0 here.
    for (const Row& row : {Row{"7, lab1, labl", "1"}, Row{"7, okay, butn", "1"}, Row{"7, pop1, menu", "1"},
                           Row{"7, lab1, butn", "0"}, Row{"7, lab1, LABL", "0"}, Row{"7, lab1, zzzz", "0"},
                           Row{"7, none, labl", "0"}, Row{"8, lab1, labl", "0"}, Row{"0, gbar, mbar", "0"}}) {
        EXPECT_EQ(call(std::string("IsComponentType(") + row.arguments + ")"), row.expected) << row.arguments;
    }
}

TEST_F(ScriptWindowsTest, MenuAndPopupItemsFollowTheScriptsCalls) {
    ASSERT_EQ(raised("OpenWindow(7, 'panel.win')"), "");
    // window 0 reaches the global menu bar
    ASSERT_EQ(raised("AddUIMenu(0, gbar, 1, 'View')\n"
                     "AddUIMenuItem(0, gbar, 1, 10, 'Map')\n"
                     "AddUIMenuItem(0, gbar, 1, 11, 'Chart')\n"
                     "AddUIMenuSeperator(0, gbar, 1)\n"
                     "AddUIMenuItem(0, gbar, 1, 12, 'Radar')\n"
                     "RemoveUIMenuItem(0, gbar, 1, 11)\n"
                     "CheckUIMenuItem(0, gbar, 1, 10, 5)\n"
                     "EnableUIMenuItem(0, gbar, 1, 10, -3)\n"
                     "EnableUIMenuItem(0, gbar, 1, 12, 0)"),
              "");
    ASSERT_EQ(host_.globalBar.menus.size(), 1u);
    // Refers to the live list, so the checks below also see what later calls change.
    const std::vector<FakeItem>& items = host_.globalBar.menus[0].items;
    // Map, Chart, a separator and Radar were added and Chart was removed, which leaves Map, the
    // separator and Radar.
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].text, "Map");
    EXPECT_EQ(items[0].checked, 1);  // flag 5 checks
    // The script passed -3: a negative flag switches on as well, and the host must get 1.
    EXPECT_EQ(items[0].enabled, 1);
    EXPECT_EQ(items[1].id, 0);  // the separator
    EXPECT_EQ(items[2].enabled, 0);
    ASSERT_EQ(raised("CheckUIMenuItem(0, gbar, 1, 10, 0)"), "");
    EXPECT_EQ(items[0].checked, 0);
    ASSERT_EQ(raised("ClearUIMenuItems(0, gbar, 1)\nAddUIMenu(7, bar1, 2, 'Own')"), "");
    EXPECT_TRUE(host_.globalBar.menus[0].items.empty());
    // The menu went to the window's own bar.
    EXPECT_EQ(control(0, "bar1").menus.size(), 1u);

    // Nothing is selected yet, so the id is 0 and the text is empty.
    EXPECT_EQ(call("GetUIPopupItemSelection(7, pop1)"), "(0, '')");
    ASSERT_EQ(raised("AddUIPopupItem(7, pop1, 3, 'Three')\n"
                     "AddUIPopupSeperator(7, pop1)\n"
                     "AddUIPopupItem(7, pop1, 4, 'Z\\u00fcrich ' + 'x' * 300)\n"
                     "AddUIPopupItem(7, pop1, 5, 'Five')\n"
                     "RemoveUIPopupItem(7, pop1, 5)\n"
                     "SelectUIPopupItem(7, pop1, 4)"),
              "");
    // Three, the separator and the long one are left; Five was added and removed again.
    EXPECT_EQ(control(0, "pop1").items.size(), 3u);
    // the host's 255 characters, back from code page 1252
    EXPECT_EQ(call("GetUIPopupItemSelection(7, pop1)"), "(4, 'Zürich " + std::string(255 - 7, 'x') + "')");
    ASSERT_EQ(raised("SelectUIPopupItem(7, pop1, 3)"), "");
    EXPECT_EQ(call("GetUIPopupItemSelection(7, pop1)"), "(3, 'Three')");
    ASSERT_EQ(raised("ClearUIPopupItems(7, pop1)"), "");
    // The selected id is still 3 on the desktop, but the item is gone, so the answer is that of an
    // empty pop-up.
    EXPECT_EQ(call("GetUIPopupItemSelection(7, pop1)"), "(0, '')");
    EXPECT_EQ(call("GetUIPopupItemSelection(8, pop1)"), "(0, '')");
}

TEST_F(ScriptWindowsTest, ArgumentErrorsRaiseBeforeTheHostIsAsked) {
    struct Row {
        const char* call;
        const char* error;
    };
    // Covers a wrong type, a missing argument, a zero inside a text, a number beyond 32 bits, and
    // bytes or a number where a text belongs. Each must raise while the arguments are read.
    for (const Row& row : {Row{"OpenWindow('7', 'panel.win')", "TypeError"}, Row{"OpenWindow(7)", "TypeError"},
                           Row{"OpenWindow(7, 'pa\\0nel.win')", "ValueError"},
                           Row{"CloseWindow(1 << 40)", "OverflowError"}, Row{"IsComponentType(7, 1)", "TypeError"},
                           Row{"SetUILabelText(7, 1, 2)", "TypeError"}, Row{"SetUILabelText(7, 1, b'x')", "TypeError"},
                           Row{"CheckUIMenuItem(0, 1, 2, 3)", "TypeError"}, Row{"AddUIMenuItem(0, 1, 2, 3)", "TypeError"},
                           Row{"GetUIPopupItemSelection(7)", "TypeError"}, Row{"ShowWindow(1.5)", "TypeError"}}) {
        EXPECT_EQ(raised(row.call), row.error) << row.call;
    }
    // No window was opened first, so a count of 0 means that none of the rows got as far as a
    // window or control fake.
    EXPECT_EQ(host_.calls, 0);
}

// Integers in range are read without the format parser; every other argument must still
// convert, or raise, exactly as the parser has it.
TEST_F(ScriptWindowsTest, ArgumentsConvertAsTheParserConvertsThemAtEveryEdge) {
    ASSERT_EQ(raised("OpenWindow(7, 'panel.win')"), "");
    // An object that is no int but can stand for one. The direct reading refuses it, and the
    // parser then converts it through __index__.
    ASSERT_TRUE(run("class Index:\n    def __init__(self, value):\n        self.value = value\n"
                    "    def __index__(self):\n        return self.value\n"));
    struct Row {
        const char* change;
        const char* read;  // null: the change raises `expected`
        const char* expected;
    };
    // The two ends of the 32-bit range are read directly; one step beyond, the tuple goes to the
    // parser, which raises OverflowError. True is an int to Python and counts as 1. A wrong number
    // of arguments also goes to the parser. The rows that raise come last, so the values checked
    // at the end are those of the last good change.
    const Row rows[] = {
        {"SetUICheckboxState(7, chk1, 2147483647)", "GetUICheckboxState(7, chk1)", "2147483647"},
        {"SetUICheckboxState(7, chk1, -2147483648)", "GetUICheckboxState(7, chk1)", "-2147483648"},
        {"SetUICheckboxState(7, chk1, True)", "GetUICheckboxState(7, chk1)", "1"},
        {"SetUICheckboxState(7, chk1, Index(5))", "GetUICheckboxState(7, chk1)", "5"},
        {"SetUILabelText(7, lab1, 'plain')", "GetUILabelText(7, lab1)", "'plain'"},
        {"SetUILabelText(Index(7), lab1, 'indexed')", "GetUILabelText(7, lab1)", "'indexed'"},
        {"SetUICheckboxState(7, chk1, 2147483648)", nullptr, "OverflowError"},
        {"SetUICheckboxState(7, chk1, -2147483649)", nullptr, "OverflowError"},
        {"SetUICheckboxState(7, chk1, 1.0)", nullptr, "TypeError"},
        {"SetUICheckboxState(7, chk1, '1')", nullptr, "TypeError"},
        {"SetUICheckboxState(7, chk1)", nullptr, "TypeError"},
        {"SetUICheckboxState(7, chk1, 1, 2)", nullptr, "TypeError"},
        {"SetUILabelText(7, lab1, 'a\\0b')", nullptr, "ValueError"},
        {"SetUILabelText(7, 1 << 40, 'x')", nullptr, "OverflowError"},
        {"SetUILabelText(7, lab1, 'x', 'y')", nullptr, "TypeError"},
    };
    for (const Row& row : rows) {
        if (row.read == nullptr) {
            EXPECT_EQ(raised(row.change), row.expected) << row.change;
            continue;
        }
        EXPECT_EQ(raised(row.change), "") << row.change;
        EXPECT_EQ(call(row.read), row.expected) << row.change;
    }
    // 5 came from the Index(5) row, the last state change that was accepted.
    EXPECT_EQ(call("GetUICheckboxState(7, chk1)"), "5");  // no failed change reached the host
    EXPECT_EQ(call("GetUILabelText(7, lab1)"), "'indexed'");
}

// The script opens its window under id 7; the template's id is 'panl'.
constexpr const char* kPanelScript =
    "import zylsdk\n"
    "seen = []\n"
    "zylsdk.OpenWindow(1, 'panel.win')\n"
    "def Init():\n"
    "    zylsdk.OpenWindow(7, 'panel.win')\n"
    "def EventNotice(window, component, event, data):\n"
    "    seen.append((window, component, event, data))\n"
    "    zylsdk.SetUILabelText(7, int.from_bytes(b'lab1', 'big'), 'pressed %d' % data)\n";

TEST_F(ScriptWindowsTest, EventsComeUnderTheTemplateIdAndTheScriptAnswersUnderItsOwn) {
    writeScript("panel.py", kPanelScript);
    ASSERT_EQ(callbacks_.DLLRunScript("panel.py", nullptr, 0), 1);
    // The script opened one while it was imported, under id 1, and one in Init, under id 7, in
    // that order.
    ASSERT_EQ(host_.windows.size(), 2u);
    ASSERT_NE(script(0)->hostObject, nullptr);
    EXPECT_EQ(host_.windows[1].owner, script(0)->hostObject);

    // Position 1 is the window from Init. Its event reports panl as the window, while the script's
    // answer goes to 7, the id it opened the window with.
    host_.sendEvent(1, tagOf("okay"), tagOf("actn"), 3);
    EXPECT_EQ(eval("sys.modules['panel'].seen"),
              "[(" + tagArg("panl") + ", " + tagArg("okay") + ", " + tagArg("actn") + ", 3)]");
    // The data value 3 went to the script and came back in the label's text, so both directions
    // work within one event.
    EXPECT_EQ(control(1, "lab1").text, "pressed 3");
}

TEST_F(ScriptWindowsTest, AWindowOpenedDuringTheImportHasNoOwner) {
    writeScript("panel.py", kPanelScript);
    ASSERT_EQ(callbacks_.DLLRunScript("panel.py", nullptr, 0), 1);
    ASSERT_EQ(host_.windows.size(), 2u);
    EXPECT_EQ(host_.windows[0].id, 1);
    // During the import no script is running yet, so OpenWindow passes a null owner; Init's
    // window, by contrast, has one.
    EXPECT_EQ(host_.windows[0].owner, nullptr);
    // it works, but its events reach no script
    host_.sendEvent(0, tagOf("okay"), tagOf("actn"), 0);
    EXPECT_EQ(eval("sys.modules['panel'].seen"), "[]");
    // Only events depend on the owner. Calls find the window by its id, so they still work.
    EXPECT_EQ(call("SetUILabelText(1, lab1, 'still here')"), "None");
    EXPECT_EQ(control(0, "lab1").text, "still here");
    // nor has one that code outside any script opens
    ASSERT_EQ(raised("OpenWindow(2, 'panel.win')"), "");
    EXPECT_EQ(host_.windows.at(2).owner, nullptr);
}

TEST_F(ScriptWindowsTest, TheFlightDataScriptTogglesItsWindowAndShowsTheFlight) {
    const std::filesystem::path data = ZYL_SOURCE_DATA;
    // The script is copied whole from the source data, so this test breaks if the real script and
    // the methods no longer fit together.
    writeScript("zylinfo.py", [&] {
        std::ifstream in(data / "modules" / "scripts" / "global" / "zylinfo.py");
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }());
    // The template also comes from the real file. Its ids must be the ones the script writes to,
    // or the labels would stay unchanged.
    host_.templates["zylinfo.win"] = readTemplate(data / "UI" / "Templates" / "zylinfo.win");
    const FakeTemplate& info = host_.templates["zylinfo.win"];
    // Looks for the four labels by id and kind first, so a change in the template shows here and
    // not as a missing control further down.
    for (const char* id : {"alti", "sped", "hdng", "vspd"}) {
        EXPECT_TRUE(std::any_of(info.controls.begin(), info.controls.end(),
                                [id](const FakeControl& c) { return c.id == tagOf(id) && c.kind == kLabel; }))
            << id;
    }
    // The expected texts follow from these numbers: 1234.6 rounds to 1235, 168.8 feet a second is
    // 100 knots, 359.7 degrees rounds to 360 and is shown as 000, and -8.5 feet a second times 60
    // is -510 feet a minute.
    host_.values[0] = 1234.6f;  // feet above sea level
    host_.values[1] = 168.8f;   // feet a second: 100 knots
    host_.values[2] = 359.7f;
    host_.values[3] = -8.5f;    // feet a second

    ASSERT_EQ(callbacks_.DLLRunScript("zylinfo.py", nullptr, 0), 1);
    const std::int32_t key = tagOf("zinf");
    // 23 is the key code 0x17 and 5 the modifiers, the same pair that the key callbacks below
    // pass.
    EXPECT_EQ(host_.definedKeys, std::vector<std::string>{std::to_string(key) + " Flight Data Window 23 5"});
    ASSERT_EQ(recorder_.keyCalls.size(), 1u);
    EXPECT_EQ(recorder_.keyCalls[0], std::make_pair(371, key));
    // Running the script only sets up the key; the window waits until it is pressed.
    EXPECT_TRUE(host_.windows.empty());

    SDLLObject* owner = script(0)->hostObject;
    // The key comes with the script's own object, and the window it opens must have that object as
    // its owner.
    callbacks_.DLLKeyCallback2(key, 0x17, 5, owner);
    ASSERT_EQ(host_.windows.size(), 1u);
    EXPECT_EQ(host_.windows[0].templateName, "zylinfo.win");
    EXPECT_EQ(host_.windows[0].owner, owner);
    EXPECT_EQ(control(0, "alti").text, "1235");
    EXPECT_EQ(control(0, "sped").text, "100");
    EXPECT_EQ(control(0, "hdng").text, "000");
    EXPECT_EQ(control(0, "vspd").text, "-510");

    // refreshed every half second
    host_.values[0] = 2000.2f;
    // A quarter of a second is too early, so the old altitude stays; the second quarter completes
    // the half second and the label is written again.
    callbacks_.DLLIdle(0.25f);
    EXPECT_EQ(control(0, "alti").text, "1235");
    callbacks_.DLLIdle(0.25f);
    EXPECT_EQ(control(0, "alti").text, "2000");

    // its Close button closes it, under the template's id
    host_.sendEvent(0, tagOf("clos"), tagOf("actn"), 0);
    EXPECT_TRUE(host_.windows.empty());
    // After the Close button one press opens a window again, so the script has noticed that the
    // button closed the last one. The next press closes it.
    callbacks_.DLLKeyCallback2(key, 0x17, 5, owner);
    EXPECT_EQ(host_.windows.size(), 1u);
    callbacks_.DLLKeyCallback2(key, 0x17, 5, owner);
    EXPECT_TRUE(host_.windows.empty());
}

}  // namespace
