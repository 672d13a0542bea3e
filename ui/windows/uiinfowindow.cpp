// The UI editor's property window.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "support/tag.h"
#include "ui/toolkit/fonttable.h"
#include "ui/toolkit/menubar.h"
#include "ui/toolkit/notices.h"
#include "ui/toolkit/pbgbuttons.h"
#include "ui/toolkit/tablelist.h"
#include "ui/toolkit/tabs.h"
#include "ui/toolkit/textfields.h"
#include "ui/toolkit/theme.h"
#include "ui/toolkit/zylcontrols.h"
#include "ui/windows/uieditor.h"

namespace {

// Shows the properties of one user interface object as form fields and writes the user's changes
// back to it. setObject picks the object, loads the template pages for its kind and calls refresh,
// which fills the common fields and then the kind's own through the infoShow helpers. Changes come
// back as notices: eventNotice passes those of its own fields to applyField, which packs each into
// an SInfoFieldEdit, handles the common fields and hands it to the infoApply helpers. Fields are
// found by tag, and shownKind has to match the loaded pages because many helpers are chosen by it.
constexpr std::uint32_t kInfText = makeTag("text");
constexpr std::uint32_t kInfId = makeTag("id  ");
constexpr std::uint32_t kInfX = makeTag("xpos");
constexpr std::uint32_t kInfY = makeTag("ypos");
constexpr std::uint32_t kInfWidth = makeTag("widt");
constexpr std::uint32_t kInfHeight = makeTag("heig");
constexpr std::uint32_t kInfVisible = makeTag("visi");
constexpr std::uint32_t kInfEnabled = makeTag("enab");
constexpr std::uint32_t kInfWidget = makeTag("back");
constexpr std::uint32_t kInfFont = makeTag("font");
constexpr std::uint32_t kInfColour = makeTag("colr");
// These last three tags are compared with a notice's event, not with a field's id.
constexpr std::uint32_t kInfDelta = makeTag("delt");
constexpr std::uint32_t kInfCheck = makeTag("chek");
constexpr std::uint32_t kInfUncheck = makeTag("uchk");

// Ties a checkbox of the window to the one anchor bit it shows and sets.
struct SInfoAnchorField {
    std::uint32_t field, bit;
};
// kInfCheckFields below picks these rows by index, so a row added here needs an entry there too,
// or its box is neither cleared nor disabled with the rest.
constexpr SInfoAnchorField kInfAnchorFields[] = {
    {makeTag("btop"), kAnchorTop},  {makeTag("bvct"), kAnchorCentreY}, {makeTag("bbot"), kAnchorBottom},
    {makeTag("blft"), kAnchorLeft}, {makeTag("bhct"), kAnchorCentreX}, {makeTag("brgt"), kAnchorRight},
};

// Fields blanked when no object is shown. The widget popup is among them because its caption is
// cleared the same way as a text field's.
constexpr std::uint32_t kInfTextFields[] = {kInfText, kInfWidget, kInfId, kInfX, kInfY, kInfWidth, kInfHeight};
constexpr std::uint32_t kInfCheckFields[] = {kInfAnchorFields[0].field,
                                             kInfAnchorFields[1].field,
                                             kInfAnchorFields[2].field,
                                             kInfAnchorFields[3].field,
                                             kInfAnchorFields[4].field,
                                             kInfAnchorFields[5].field,
                                             kInfVisible,
                                             kInfEnabled};

// The id as the field shows it: small numbers in decimal, tags as their four characters.
void infoIdText(std::uint32_t id, char (&out)[12]) {
    // 999 is the last id shown as a number; 1000 and above go through tagToString.
    if (id <= 999) {
        std::snprintf(out, sizeof out, "%u", id);
        return;
    }
    char tag[5];
    tagToString(id, tag);
    // Copies all five bytes, so the terminator comes along with the four characters.
    std::memcpy(out, tag, sizeof tag);
}

void setChildNumber(CZylWindow& window, std::uint32_t field, int value) {
    // Twelve bytes hold the longest int, "-2147483648", which is 11 characters and the terminator.
    char number[12];
    std::snprintf(number, sizeof number, "%d", value);
    window.setChildText(field, number);
}

void infoSetChildReal(CZylWindow& window, std::uint32_t field, float value, const char* format) {
    // Room for the largest float under "%.2f": 39 digits before the point, two after it, a sign
    // and the terminator.
    char number[64];
    std::snprintf(number, sizeof number, format, static_cast<double>(value));
    window.setChildText(field, number);
}

void infoSetChildCheck(CZylWindow& window, std::uint32_t field, bool ticked) {
    window.setChildValue(field, ticked ? 1 : 0);
}

// The common fields take edits only while an object is shown; the colour popup never does.
void enableCommonFields(CZylWindow& window, bool on) {
    const auto enable = [&window](std::uint32_t field, bool enabled) {
        // A field that the loaded pages lack is skipped, so the caller needs no knowledge of the
        // page.
        if (CComponent* c = window.findById(field)) c->setEnabled(enabled);
    };
    for (std::uint32_t field : kInfTextFields) enable(field, on);
    for (std::uint32_t field : kInfCheckFields) enable(field, on);
    enable(kInfFont, on);
    enable(kInfColour, false);
}

// Gives null both when the page has no such field and when the field is not a popup, so callers
// test the result before they fill it.
CComponentMenu* infoPopupMenuOf(CZylWindow& window, std::uint32_t field) {
    auto* popup = dynamic_cast<CPBGPopupMenu*>(window.findById(field));
    return popup ? popup->getMenu() : nullptr;
}

// Shows the item without choosing it: a choice would come back as an edit.
void infoShowPopupItem(CZylWindow& window, std::uint32_t field, std::int32_t code) {
    if (auto* popup = dynamic_cast<CPBGPopupMenu*>(window.findById(field))) popup->selectedId = code;
}

// Items numbered from 1, the one at `shown` (1-based, 0 for none) selected.
void infoFillPopup(CZylWindow& window, std::uint32_t field, const std::vector<const char*>& texts, std::int32_t shown) {
    CComponentMenu* menu = infoPopupMenuOf(window, field);
    if (!menu) return;
    // The popup is refilled for each newly shown object, so the former items have to go first or
    // the lists would pile up.
    menu->removeAllItems();
    for (std::size_t i = 0; i < texts.size(); ++i) menu->addItem(texts[i], static_cast<std::int32_t>(i + 1), 255);
    // Item codes start at 1, so -1 matches none of them and leaves nothing selected.
    infoShowPopupItem(window, field, shown > 0 ? shown : -1);
}

// The widgets the object's theme offers: the theme it is bound to, else the default one.
CThemeManager::SWidgetList infoWidgetsFor(const CComponent& shown) {
    CThemeManager::SWidgetList widgets;
    // Without a theme manager the list is empty: the popup then offers nothing and a choice finds
    // no entry.
    if (!themeManager) return widgets;
    std::uint32_t themeId = 0;
    if (!shown.getTheme(&themeId)) themeId = CThemeManager::kDefaultTheme;
    themeManager->listWidgets(widgets, themeId);
    return widgets;
}

// Built afresh on each call. A chosen item is only a position in this list, so filling the popup
// and applying the choice depend on listSizes giving the same order both times.
std::vector<const CWidgetData::SSizeEntry*> infoSizesFor(const CComponent& shown) {
    std::vector<const CWidgetData::SSizeEntry*> sizes;
    shown.listSizes(sizes);
    return sizes;
}

// One change of a field of the window, as its notice tells it.
struct SInfoFieldEdit {
    std::uint32_t field = 0, event = 0;
    // Borrowed, not owned: it points into a buffer local to applyField, so an edit must not be
    // kept beyond that call.
    const char* text = "";   // a text field's text after 'delt'
    std::intptr_t code = 0;  // the chosen item after 'slct'

    bool is(const char* id) const { return field == makeTag(id); }
    bool edited() const { return event == kInfDelta; }
    bool toggled() const { return event == kInfCheck || event == kInfUncheck; }
    bool ticked() const { return event == kInfCheck; }
    bool chosen() const { return event == kNoticeSelect; }
    // Also true for ticks and choices, because only a text change sets the text.
    bool empty() const { return text[0] == 0; }
    // atoi reads leading digits and gives 0 for text without any, so "12px" counts as 12 and "abc"
    // as 0.
    int number() const { return std::atoi(text); }
    float real() const { return static_cast<float>(std::atof(text)); }
    // A number field that an emptied text leaves alone.
    bool numberTyped() const { return edited() && !empty(); }
};

// ---- the pages of the kinds ----

constexpr std::uint32_t kInfPresets = makeTag("pres");

void infoShowPresets(CZylWindow& window, const CComponent& shown) {
    const auto sizes = infoSizesFor(shown);
    const char* current = shown.sizeNameForCurrentSize();
    std::vector<const char*> names;
    std::int32_t place = 0;
    for (const CWidgetData::SSizeEntry* entry : sizes) {
        names.push_back(entry->name.c_str());
        // The name has just been added, so the list's size is its 1-based place: a match on the
        // third entry gives 3, which is also its item code. With no match the place stays 0 and no
        // item is selected.
        if (current && entry->name == current) place = static_cast<std::int32_t>(names.size());
    }
    infoFillPopup(window, kInfPresets, names, place);
}

// Returns true for any choice in the preset popup, even one out of range, so that the caller stops
// there; false means the edit is still to be handled.
bool infoApplyPreset(CComponent& shown, const SInfoFieldEdit& edit) {
    if (!(edit.chosen() && edit.field == kInfPresets)) return false;
    const auto sizes = infoSizesFor(shown);
    // Codes are 1-based: with four sizes, 1 to 4 pick entries 0 to 3, and anything else leaves the
    // size alone.
    if (edit.code >= 1 && edit.code <= static_cast<std::intptr_t>(sizes.size()))
        shown.setSizeFromArtwork(sizes[static_cast<std::size_t>(edit.code - 1)]->name.c_str());
    return true;
}

void infoShowButton(CZylWindow& window, CPBGButton& button) {
    infoSetChildCheck(window, makeTag("defb"), button.enterActivates != 0);
    infoSetChildCheck(window, makeTag("canc"), button.escapeActivates != 0);
    infoSetChildCheck(window, makeTag("rept"), button.autoRepeat != 0);
    infoSetChildReal(window, makeTag("rate"), button.repeatInterval, "%.2f");
    infoShowPresets(window, button);
}

void infoApplyButton(CPBGButton& button, const SInfoFieldEdit& edit) {
    if (infoApplyPreset(button, edit)) return;
    // Tests edited() and not numberTyped(), so an emptied field is passed on as 0.
    if (edit.edited() && edit.is("rate")) button.setRepeat(edit.real(), true);
    if (!edit.toggled()) return;
    if (edit.is("defb")) {
        button.setEnterActivates(edit.ticked());
        // The look follows the setting: the button that Enter activates wears the "DefaultButton"
        // widget, and clearing the box gives back "Button".
        button.applyTheme(edit.ticked() ? "DefaultButton" : "Button", CThemeManager::kCurrentTheme);
    }
    if (edit.is("canc")) button.escapeActivates = edit.ticked() ? 1 : 0;
    if (edit.is("rept")) button.setRepeat(edit.ticked());
}

// Label placements of a popup button: beside the art, vertically centred, or above it.
constexpr std::uint32_t kInfPopupLabelInline = 73;
constexpr std::uint32_t kInfPopupLabelAbove = 145;

void infoShowPopup(CZylWindow& window, CPBGPopupMenu& popup) {
    // The two boxes mirror one value, so a labelAlign equal to neither constant leaves both clear.
    infoSetChildCheck(window, makeTag("inln"), popup.labelAlign == kInfPopupLabelInline);
    infoSetChildCheck(window, makeTag("abov"), popup.labelAlign == kInfPopupLabelAbove);
    setChildNumber(window, makeTag("lwid"), popup.labelSpaceX);
    setChildNumber(window, makeTag("lhgt"), popup.labelSpaceY);
    setChildNumber(window, makeTag("bwid"), popup.artWidth);
    setChildNumber(window, makeTag("bhgt"), popup.artHeight);
    infoShowPresets(window, popup);
}

void infoApplyPopup(CZylWindow& window, CPBGPopupMenu& popup, const SInfoFieldEdit& edit) {
    if (infoApplyPreset(popup, edit)) return;
    if (edit.edited()) {
        const int value = edit.number();  // an emptied field counts 0
        // Each of these fields covers one of the setter's two dimensions and passes -1 in the
        // other's place.
        if (edit.is("lwid")) popup.setLabelSpace(value, -1);
        if (edit.is("lhgt")) popup.setLabelSpace(-1, value);
        if (edit.is("bwid")) popup.setArtSize(value, -1);
        if (edit.is("bhgt")) popup.setArtSize(-1, value);
        return;
    }
    if (!edit.toggled() || !(edit.is("inln") || edit.is("abov"))) return;
    // A group: ticking chooses, clearing the ticked one leaves it ticked.
    if (edit.ticked()) popup.setLabelAlign(edit.is("inln") ? kInfPopupLabelInline : kInfPopupLabelAbove);
    // Rewrites both boxes from labelAlign. Without this the box for the old placement would stay
    // ticked beside the new one, and a cleared box would stay clear although the placement had not
    // changed.
    infoShowPopup(window, popup);
}

// One radio-like box of the label page: ticking it clears the group's bits in the alignment and
// sets its own.
struct SInfoLabelJustify {
    const char* field;
    std::uint32_t bit, group;  // the group's bits the bit replaces
};
// The alignment keeps the vertical choice in the high four bits and the horizontal one in the low
// four, so each can change without touching the other.
constexpr std::uint32_t kInfJustifyVertical = 0xF0, kInfJustifyHorizontal = 0x0F;
constexpr SInfoLabelJustify kInfLabelJustify[] = {
    {"vtop", 0x10, kInfJustifyVertical},   {"vctr", 0x40, kInfJustifyVertical},   {"vbot", 0x20, kInfJustifyVertical},
    {"hlft", 0x01, kInfJustifyHorizontal}, {"hctr", 0x04, kInfJustifyHorizontal}, {"hrgt", 0x02, kInfJustifyHorizontal},
};

void infoShowLabel(CZylWindow& window, CLabel& label) {
    // Centring is read from the absence of both edge bits, not from 0x40 or 0x04, so an alignment
    // of 0 ticks both centre boxes.
    const std::uint32_t a = label.align;
    infoSetChildCheck(window, makeTag("vtop"), (a & 0x10) != 0);
    infoSetChildCheck(window, makeTag("vbot"), (a & 0x20) != 0);
    infoSetChildCheck(window, makeTag("vctr"), (a & 0x30) == 0);  // neither edge: centred
    infoSetChildCheck(window, makeTag("hlft"), (a & 0x01) != 0);
    infoSetChildCheck(window, makeTag("hrgt"), (a & 0x02) != 0);
    infoSetChildCheck(window, makeTag("hctr"), (a & 0x03) == 0);
    infoSetChildCheck(window, makeTag("wrap"), label.wrap != 0);
}

void infoApplyLabel(CZylWindow& window, CLabel& label, const SInfoFieldEdit& edit) {
    if (!edit.toggled()) return;
    if (edit.is("wrap")) {
        // The flag is stored first, so that the wrapping and redrawing that follow see the new
        // setting.
        label.wrap = edit.ticked() ? 1 : 0;
        label.wrapText();
        label.redraw();
        return;
    }
    for (const SInfoLabelJustify& j : kInfLabelJustify) {
        if (!edit.is(j.field)) continue;
        if (edit.ticked()) {
            // With align 0x12 (top, right), ticking "vctr" clears the high group to leave 0x02 and
            // then sets 0x40, giving 0x42: centred vertically, still right.
            label.align = (label.align & ~j.group) | j.bit;
            label.redraw();
        }
        infoShowLabel(window, label);  // the group shows one choice again
    }
}

void infoShowList(CZylWindow& window, CTableList& list) {
    infoSetChildCheck(window, makeTag("cres"), list.reservedFlag);
    infoSetChildCheck(window, makeTag("msel"), list.multipleSelection);
    infoSetChildCheck(window, makeTag("ctit"), list.showTitles);
    // A scroll bar has no flag of its own here: the box is ticked when the bar exists.
    infoSetChildCheck(window, makeTag("vscr"), list.verticalScrollBar() != nullptr);
    infoSetChildCheck(window, makeTag("hscr"), list.horizontalScrollBar() != nullptr);
    setChildNumber(window, makeTag("cwid"), list.autoColumnWidth);
    setChildNumber(window, makeTag("rhgt"), list.defaultRowHeight);
}

void infoApplyList(CTableList& list, const SInfoFieldEdit& edit) {
    if (edit.numberTyped()) {
        // Held to the ranges a template may give.
        if (edit.is("cwid")) {
            // A typed "-5" becomes 0 and a value past kMaxExtent becomes kMaxExtent.
            list.autoColumnWidth = std::clamp(edit.number(), 0, CComponent::kMaxExtent);
            // A typed width ends the automatic one. Both values are set before layoutColumns, so
            // that the layout works from them.
            list.autoWidth = false;
            list.layoutColumns();
        }
        // The lower bound is 1 here, not 0: a typed "0" gives rows one unit high.
        if (edit.is("rhgt")) list.defaultRowHeight = std::clamp(edit.number(), 1, CComponent::kMaxExtent);
        return;
    }
    if (!edit.toggled()) return;
    const bool on = edit.ticked();
    if (edit.is("cres")) list.reservedFlag = on;
    if (edit.is("msel")) list.multipleSelection = on;
    if (edit.is("ctit")) list.showTitles = on;
    if (edit.is("vscr")) list.showVerticalScrollBar(on);
    if (edit.is("hscr")) list.showHorizontalScrollBar(on);
    // Reached by any tick sent to the list, including those of the common boxes, which match none
    // of the tags above.
    list.redraw();
}

// Pairs a field's tag with a member of the graph, so that showing and applying share one table and
// a new number needs only a new row.
struct SInfoGraphField {
    const char* field;
    float CGraph::*value;
};
constexpr SInfoGraphField kInfGraphFields[] = {
    {"minx", &CGraph::gridXMin}, {"miny", &CGraph::gridYMin},  {"maxx", &CGraph::gridXMax},
    {"maxy", &CGraph::gridYMax}, {"stpx", &CGraph::gridXStep}, {"stpy", &CGraph::gridYStep},
};

void infoShowGraph(CZylWindow& window, CGraph& graph) {
    // Numbers are shown with two decimals, so a finer value looks rounded here while the graph
    // keeps it in full until the field is edited.
    for (const SInfoGraphField& f : kInfGraphFields) infoSetChildReal(window, makeTag(f.field), graph.*f.value, "%.2f");
    infoSetChildCheck(window, makeTag("grid"), graph.gridOn);
}

void infoApplyGraph(CGraph& graph, const SInfoFieldEdit& edit) {
    if (edit.toggled() && edit.is("grid")) graph.gridOn = edit.ticked();
    if (edit.numberTyped())
        for (const SInfoGraphField& f : kInfGraphFields)
            if (edit.is(f.field)) graph.*f.value = edit.real();
}

void infoShowProgress(CZylWindow& window, CProgressIndicator& progress) {
    setChildNumber(window, makeTag("minv"), progress.minimum);
    setChildNumber(window, makeTag("maxv"), progress.maximum);
    setChildNumber(window, makeTag("curv"), progress.value);
    infoSetChildCheck(window, makeTag("indt"), progress.indeterminate != 0);
}

void infoApplyProgress(CProgressIndicator& progress, const SInfoFieldEdit& edit) {
    if (edit.toggled() && edit.is("indt")) progress.setIndeterminate(edit.ticked());
    // An emptied field changes nothing, so the user can clear it and type a new number without the
    // indicator passing through 0.
    if (!edit.numberTyped()) return;
    if (edit.is("minv")) progress.setMinimum(edit.number());
    if (edit.is("maxv")) progress.setMaximum(edit.number());
    if (edit.is("curv")) progress.setProgress(edit.number());
}

// The slider's counterpart of SInfoGraphField: a tag and the float member it shows and sets.
struct SInfoSliderField {
    const char* field;
    float CSlider::*value;
};
constexpr SInfoSliderField kInfSliderNumbers[] = {
    {"majt", &CSlider::largeInterval}, {"mint", &CSlider::smallInterval}, {"minv", &CSlider::minimum},
    {"maxv", &CSlider::maximum},       {"curv", &CSlider::value},
};
// The same pairing for the slider's on/off members, which are bytes holding 0 or 1.
struct SInfoSliderCheck {
    const char* field;
    std::uint8_t CSlider::*flag;
};
constexpr SInfoSliderCheck kInfSliderChecks[] = {
    {"snap", &CSlider::snap}, {"umjt", &CSlider::showLargeTicks}, {"umnt", &CSlider::showSmallTicks}};

void infoShowSlider(CZylWindow& window, CZylSlider& slider) {
    for (const SInfoSliderField& f : kInfSliderNumbers)
        infoSetChildReal(window, makeTag(f.field), slider.*f.value, "%g");
    for (const SInfoSliderCheck& c : kInfSliderChecks) infoSetChildCheck(window, makeTag(c.field), slider.*c.flag != 0);
    // Zeroed, so that a slider without a value label shows an empty link field.
    char code[5] = {};
    if (const CComponent* label = slider.valueLabel.get()) tagToString(label->id, code);
    window.setChildText(makeTag("link"), code);
}

// The control of the window being edited that the slider shows its value in.
void infoLinkSlider(CZylSlider& slider, const char* text) {
    const std::uint32_t linked = idFromLine(text);
    // Ids are looked up in the window under edit, not in this one. With no editor or no edited
    // window there is nothing to link to, and the slider is unlinked.
    CWinder* edited = CUIEditor::instance ? CUIEditor::instance->editedWindow.get() : nullptr;
    // Id 0 would find the window's close box: no id unlinks.
    CComponent* label = edited && linked != 0 ? edited->findById(linked) : nullptr;
    slider.setValueLabel(label);
    // Kept in step with the label: an id that no control of the edited window has gives no label,
    // and 0 is stored instead of the typed id.
    slider.linkId = label ? linked : 0;
}

void infoApplySlider(CZylSlider& slider, const SInfoFieldEdit& edit) {
    if (edit.toggled())
        for (const SInfoSliderCheck& c : kInfSliderChecks)
            if (edit.is(c.field)) slider.*c.flag = edit.ticked() ? 1 : 0;
    // Handled ahead of the test for emptied text, so that clearing the field reaches
    // infoLinkSlider too.
    if (edit.edited() && edit.is("link")) {
        infoLinkSlider(slider, edit.text);
        return;
    }
    if (!edit.numberTyped()) return;
    if (edit.is("curv")) {
        float v = edit.real();
        // atof accepts the text "nan", and every ordered comparison with it is false, so it is
        // turned into the minimum before the clamping.
        if (std::isnan(v)) v = slider.minimum;
        // The minimum is applied last and wins if the two limits are crossed: with minimum 10 and
        // maximum 5, a typed 7 becomes 5 and then 10. std::clamp would require ordered limits,
        // which the fields below do not enforce.
        v = std::max(slider.minimum, std::min(v, slider.maximum));
        // An unchanged value ends here, without calling valueChanged or redrawing.
        if (v == slider.value) return;
        // Stored before valueChanged and redraw, so that both work from the new value.
        slider.value = v;
        slider.valueChanged();
        slider.redraw();
        return;
    }
    // "curv" is in this table for showing, but its edits have returned above, so only the
    // intervals and the limits are stored here.
    for (const SInfoSliderField& f : kInfSliderNumbers)
        if (edit.is(f.field)) slider.*f.value = edit.real();
    if (edit.is("minv") || edit.is("maxv")) slider.redraw();
}

void infoShowWindow(CZylWindow& window, CZylWindow& shown) {
    infoSetChildCheck(window, makeTag("clos"), shown.isCloseButtonShown());
    infoSetChildCheck(window, makeTag("mini"), shown.isMinimizeButtonShown());
    infoSetChildCheck(window, makeTag("zoom"), shown.isZoomButtonShown());
    infoSetChildCheck(window, makeTag("tran"), shown.isTransparent());
    infoSetChildCheck(window, makeTag("drag"), shown.isMovable());
    infoSetChildCheck(window, makeTag("rsiz"), shown.isResizable());
    setChildNumber(window, makeTag("hoff"), shown.xOffset);
    setChildNumber(window, makeTag("voff"), shown.yOffset);
    // The popups' items are the page's own: their codes are the values.
    infoShowPopupItem(window, makeTag("layr"), shown.layer);
    infoShowPopupItem(window, makeTag("hpos"), shown.horizontalPlacement);
    infoShowPopupItem(window, makeTag("vpos"), shown.verticalPlacement);
}

void infoApplyWindow(CZylWindow& window, const SInfoFieldEdit& edit) {
    // An emptied offset counts as 0, unlike an emptied position in applyField, which is left
    // alone.
    if (edit.edited() && (edit.is("hoff") || edit.is("voff"))) {
        (edit.is("hoff") ? window.xOffset : window.yOffset) = edit.number();
        return;
    }
    if (edit.chosen()) {
        // The chosen code is the setting itself, not a place in a list, so no lookup or shift by
        // one is needed.
        const auto value = static_cast<std::int32_t>(edit.code);
        if (edit.is("layr")) window.setLayer(value);
        if (edit.is("hpos")) window.horizontalPlacement = value;
        if (edit.is("vpos")) window.verticalPlacement = value;
        return;
    }
    if (!edit.toggled()) return;
    const bool on = edit.ticked();
    if (edit.is("clos")) window.showCloseButton(on);
    if (edit.is("mini")) window.showMinimizeButton(on);
    if (edit.is("zoom")) window.showZoomButton(on);
    if (edit.is("tran")) window.setTransparent(on);
    if (edit.is("drag")) window.setMovable(on);
    if (edit.is("rsiz")) {
        window.setResizable(on);
        // The frame follows the setting: a window that cannot be resized wears the
        // "WindowNoResize" widget.
        window.applyTheme(on ? "Window" : "WindowNoResize", CThemeManager::kCurrentTheme);
    }
}

// The object as the class of its kind; null when it is not one.
template <class T>
T* infoAsKind(CComponent* shown, const char* shownKind, const char* kind) {
    // Both tests have to pass. The cast alone would also accept a class derived from T, whose own
    // tag may belong to another page.
    return std::strcmp(shownKind, kind) == 0 ? dynamic_cast<T*>(shown) : nullptr;
}

}  // namespace

// Starts without a template, since loadPages brings in the fields and does so again whenever the
// kind changes. The cast selects the constructor that takes a name.
CUIInfoWindow::CUIInfoWindow() : CZylWindow(static_cast<const char*>(nullptr)) {
    loadPages(nullptr);
    refresh();
}

CZylUIObject* CUIInfoWindow::shownObject() const { return dynamic_cast<CZylUIObject*>(object.get()); }

void CUIInfoWindow::setPosition(int newX, int newY) {
    // Moves asked for while loadPages reads its templates are dropped, so the window stays where
    // the user has it when the pages change.
    if (!loading) CZylWindow::setPosition(newX, newY);
}

void CUIInfoWindow::loadPages(const char* kind) {
    // The fields are ours: the client area only lets go of them.
    for (CComponent* field : clientArea.children()) delete field;
    loading = 1;
    loadTemplate("Edt-Std.win");
    // With a null or empty kind only the common page is loaded; otherwise the kind's page is added
    // to it.
    if (kind && kind[0]) {
        // "Edt-", a four-character kind and ".win" make 12 characters, so 16 bytes are enough with
        // the terminator.
        char page[16];
        std::snprintf(page, sizeof page, "Edt-%s.win", kind);
        loadTemplate(page);
    }
    loading = 0;
    // Loading has replaced the field, so its limit is set anew each time. Four characters are the
    // length of a tag.
    if (auto* field = dynamic_cast<CTextField*>(findById(kInfId))) field->setMaxLength(4);
}

void CUIInfoWindow::setObject(CZylUIObject* shown) {
    CComponent* component = shown ? &shown->uiComponent() : nullptr;
    // Nothing to do for the object already shown, or for none when no kind is shown. A null object
    // with a kind still recorded goes on: the object has vanished and its pages have to be
    // cleared.
    if (component == object.get() && (component || shownKind[0] == 0)) return;
    if (!component) {
        loadPages(nullptr);
        shownKind[0] = 0;
        object = nullptr;
        refresh();
        return;
    }
    char kind[5];
    tagToString(shown->typeTag(), kind);
    // Pages are reloaded only when the kind differs: going from one "butn" to another keeps the
    // fields and only refills them.
    if (std::strcmp(kind, shownKind) != 0) {
        loadPages(kind);
        std::memcpy(shownKind, kind, sizeof shownKind);
    }
    // Set after the pages are in place, so that refresh fills fields that belong to this object's
    // kind.
    object = component;
    refresh();
}

void CUIInfoWindow::refresh() {
    CComponent* shown = object.get();
    // With no object the common fields are emptied and disabled, and the font and colour popups
    // fall back to fixed items.
    if (!shown) {
        for (std::uint32_t field : kInfTextFields) setChildText(field, "");
        for (std::uint32_t field : kInfCheckFields) setChildValue(field, 0);
        infoShowPopupItem(*this, kInfFont, static_cast<std::int32_t>(makeTag("deff")));
        infoShowPopupItem(*this, kInfColour, static_cast<std::int32_t>(makeTag("blck")));
        enableCommonFields(*this, false);
        return;
    }
    enableCommonFields(*this, true);
    infoShowPopupItem(*this, kInfColour, static_cast<std::int32_t>(makeTag("blck")));
    // On the heap, because 128 KiB is a lot for a stack frame; it is released when refresh
    // returns.
    auto text = std::make_unique<char[]>(131072);
    shown->getText(text.get(), 131072);
    setChildText(kInfText, text.get());
    char number[12];
    infoIdText(shown->id, number);
    setChildText(kInfId, number);
    setChildNumber(*this, kInfX, shown->x);
    setChildNumber(*this, kInfY, shown->y);
    setChildNumber(*this, kInfWidth, shown->width);
    setChildNumber(*this, kInfHeight, shown->height);
    for (const SInfoAnchorField& a : kInfAnchorFields) infoSetChildCheck(*this, a.field, (shown->anchors & a.bit) != 0);
    infoSetChildCheck(*this, kInfVisible, shown->isVisible());
    infoSetChildCheck(*this, kInfEnabled, shown->isEnabled());
    refreshWidgetList();
    // Every font of the toolkit's table, the object's own chosen.
    if (CComponentMenu* fonts = infoPopupMenuOf(*this, kInfFont)) {
        fonts->removeAllItems();
        // uiFontAt ends the table with null. Each item's code is the font's tag, which is what
        // applyField hands to findUIFontByTag when the item is chosen.
        for (int i = 0; const SUIFontEntry* entry = uiFontAt(i); ++i)
            fonts->addItem(entry->name, static_cast<std::int32_t>(entry->tag), 255);
        char tag[5];
        uiFontTag(shown->getFont(), tag);
        infoShowPopupItem(*this, kInfFont, static_cast<std::int32_t>(makeTag(tag)));
    }

    if (auto* button = infoAsKind<CPBGButton>(shown, shownKind, "butn")) infoShowButton(*this, *button);
    if (auto* popup = infoAsKind<CPBGPopupMenu>(shown, shownKind, "popu")) infoShowPopup(*this, *popup);
    // Here and for windows the class alone decides, not the kind, so derived classes get these
    // fields filled as well.
    if (auto* field = dynamic_cast<CTextField*>(shown)) setChildNumber(*this, makeTag("maxc"), field->maxLength);
    if (auto* window = dynamic_cast<CZylWindow*>(shown)) infoShowWindow(*this, *window);
    if (auto* label = infoAsKind<CLabel>(shown, shownKind, "labl")) infoShowLabel(*this, *label);
    if (auto* list = infoAsKind<CTableList>(shown, shownKind, "list")) infoShowList(*this, *list);
    if (auto* graph = infoAsKind<CGraph>(shown, shownKind, "grph")) infoShowGraph(*this, *graph);
    if (auto* progress = infoAsKind<CProgressIndicator>(shown, shownKind, "prog")) infoShowProgress(*this, *progress);
    if (auto* slider = infoAsKind<CZylSlider>(shown, shownKind, "slid")) infoShowSlider(*this, *slider);
}

// Called by refresh and again when the shown object reports a changed widget, so that the popup
// follows without refilling the whole window.
void CUIInfoWindow::refreshWidgetList() {
    CComponent* shown = object.get();
    if (!shown || !infoPopupMenuOf(*this, kInfWidget)) return;
    const CThemeManager::SWidgetList widgets = infoWidgetsFor(*shown);
    std::vector<const char*> names;
    std::int32_t current = 0;
    for (const CWidgetData* widget : widgets) {
        names.push_back(widget->name.c_str());
        // Compares addresses, not names: the current widget is the very entry the object points
        // to. If it is not in the list, no item is selected.
        if (widget == shown->themeData) current = static_cast<std::int32_t>(names.size());
    }
    infoFillPopup(*this, kInfWidget, names, current);
}

// Changes the object for one notice of a field. The common fields are tried first, then the
// helpers of the object's kind get the same edit.
void CUIInfoWindow::applyField(std::uint32_t field, std::uint32_t event, std::intptr_t data) {
    CComponent* shown = object.get();
    if (!shown) return;
    char text[1024] = {};
    SInfoFieldEdit edit;
    edit.field = field;
    edit.event = event;
    edit.code = data;
    // Only a text change reads the field. For ticks and choices the text stays empty and the data
    // carries what is needed.
    if (event == kInfDelta) edit.text = getChildText(field, text, sizeof text) ? text : "";

    if (edit.edited()) {
        const int value = edit.number();
        // Emptied text is applied as it is, because clearing an object's text is a valid edit.
        if (field == kInfText) shown->setText(text);
        if (field == kInfId) shown->setId(idFromLine(text));
        // A limit of 0 or below, which includes an emptied field, is ignored.
        if (edit.is("maxc"))
            if (auto* typed = dynamic_cast<CTextField*>(shown); typed && value > 0) typed->setMaxLength(value);
        if (edit.numberTyped()) {  // an emptied place or size keeps its value
            // The setter takes both coordinates, so the one not edited is passed back unchanged;
            // the sizes below work the same way.
            if (field == kInfX) shown->setPosition(value, shown->y);
            if (field == kInfY) shown->setPosition(shown->x, value);
            if (field == kInfWidth) shown->setSize(value, shown->height);
            if (field == kInfHeight) shown->setSize(shown->width, value);
        }
    }
    if (edit.chosen() && field == kInfFont)
        if (CBitFont* font = findUIFontByTag(static_cast<std::uint32_t>(data))) shown->setFont(font);
    if (edit.chosen() && field == kInfWidget) {
        const CThemeManager::SWidgetList widgets = infoWidgetsFor(*shown);
        // The popup was filled from the same kind of list, numbered from 1, so code 1 is entry 0.
        // The bounds also cover a list that has become shorter since.
        if (data >= 1 && data <= static_cast<std::intptr_t>(widgets.size())) {
            const std::string name = widgets[static_cast<std::size_t>(data - 1)]->name;
            shown->applyTheme(name.c_str(), CThemeManager::kCurrentTheme);
        }
    }
    if (event == kNoticeAction && edit.is("ntab"))
        if (auto* tabs = dynamic_cast<CTabControl*>(shown))
            tabs->addPage(makeTag("tab0") + static_cast<std::uint32_t>(tabs->pageCount()), "New Tab", false);
    if (edit.toggled()) {
        for (const SInfoAnchorField& a : kInfAnchorFields)
            if (a.field == field)
                shown->setAnchors(edit.ticked() ? (shown->anchors | a.bit) : (shown->anchors & ~a.bit));
        if (field == kInfVisible) shown->setVisible(edit.ticked());
        if (field == kInfEnabled) shown->setEnabled(edit.ticked());
    }

    // Tests the kind as refresh does, so an edit reaches the helper that filled the field. The
    // popup and label helpers also get this window, because they rewrite their groups of boxes.
    if (auto* button = infoAsKind<CPBGButton>(shown, shownKind, "butn")) infoApplyButton(*button, edit);
    if (auto* popup = infoAsKind<CPBGPopupMenu>(shown, shownKind, "popu")) infoApplyPopup(*this, *popup, edit);
    if (auto* window = dynamic_cast<CZylWindow*>(shown)) infoApplyWindow(*window, edit);
    if (auto* label = infoAsKind<CLabel>(shown, shownKind, "labl")) infoApplyLabel(*this, *label, edit);
    if (auto* list = infoAsKind<CTableList>(shown, shownKind, "list")) infoApplyList(*list, edit);
    if (auto* graph = infoAsKind<CGraph>(shown, shownKind, "grph")) infoApplyGraph(*graph, edit);
    if (auto* progress = infoAsKind<CProgressIndicator>(shown, shownKind, "prog")) infoApplyProgress(*progress, edit);
    if (auto* slider = infoAsKind<CZylSlider>(shown, shownKind, "slid")) infoApplySlider(*slider, edit);
}

int CUIInfoWindow::eventNotice(CComponent* component, std::uint32_t event, std::intptr_t data) {
    CZylWindow::eventNotice(component, event, data);
    CComponent* shown = object.get();
    // The reference has gone null while a kind is still recorded, so the object died while shown.
    // Clearing the pages here keeps fields of a vanished object from staying on screen.
    if (!shown && shownKind[0]) {
        setObject(nullptr);  // the shown object went before its 'dead' came
        return 1;
    }
    if (!shown || !component) return 1;
    // Notices from the shown object flow the other way: they update the fields and never reach
    // applyField.
    if (component == shown) {
        if (event == kNoticeDead) {
            setObject(nullptr);
        } else if (event == kNoticeMove) {
            // Only the affected pair of fields is rewritten, so the rest of the window, with any
            // text being typed there, is left alone.
            setChildNumber(*this, kInfX, shown->x);
            setChildNumber(*this, kInfY, shown->y);
        } else if (event == kNoticeSize) {
            setChildNumber(*this, kInfWidth, shown->width);
            setChildNumber(*this, kInfHeight, shown->height);
        } else if (event == kNoticeWidget) {
            refreshWidgetList();
        }
        return 1;
    }
    // A popup's choice comes from its menu, which lies on the desktop.
    auto* popup = dynamic_cast<CPBGPopupMenu*>(findById(component->id));
    const bool fromPopupMenu = popup && popup->getMenu() == component;
    // Notices from the window itself are left out, since it is no field. The sender's id serves as
    // the field's tag for both a field and a popup's menu.
    if ((isOrContains(component) && component != this) || fromPopupMenu) applyField(component->id, event, data);
    return 1;
}
