/*
 * Turns mouse, key and idle calls into a few state fields, from which draw() picks the art frame,
 * and reports the results with notice(). A push button divides its size between art and label
 * space, and layout() places both again after a change to the split, the label, its alignment or
 * its margins. Radio buttons use the check box's mouse handling, but their setState() works on a
 * shared CRadioGroup. A button's group pointer and the group's member list change together, and
 * the group deletes itself once the last member leaves.
 */
#include "ui/toolkit/pbgbuttons.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "engine/drawsurface.h"
#include "engine/packedbitmap.h"
#include "ui/toolkit/labels.h"
#include "wincore/clock.h"

namespace {

// A template's size, within the extent a component can have (-1 keeps the value).
int extentOrKeep(int value, int kept) { return value == -1 ? kept : std::clamp(value, 0, CComponent::kMaxExtent); }

// A copy of the text, null for null.
char* buttonTextCopy(const char* text) {
    if (!text) return nullptr;
    char* copy = new char[std::strlen(text) + 1];
    std::strcpy(copy, text);
    return copy;
}

}  // namespace

// ---- CPBGButton ----

CPBGButton::CPBGButton(const char* widgetName) {
    setName("PBGButton");
    applyTheme(widgetName, kCurrentTheme);
}

CPBGButton::~CPBGButton() { delete[] label; }

void CPBGButton::setArtSize(int newWidth, int newHeight) {
    artWidth = extentOrKeep(newWidth, artWidth);
    artHeight = extentOrKeep(newHeight, artHeight);
    // Label space counts only where the label lies outside the art: art 40 wide with 25 beside it
    // makes 65, a label over the art leaves 40.
    const int w = artWidth + ((labelAlign & kButtonLabelBeside) ? labelSpaceX : 0);
    const int h = artHeight + ((labelAlign & kButtonLabelOutside) ? labelSpaceY : 0);
    // This is the base setSize(), since the override would divide the total again. layout() runs
    // even at an unchanged size, as the split may have moved.
    if (w != width || h != height) CComponent::setSize(w, h);
    layout();
}

void CPBGButton::setLabelSpace(int spaceX, int spaceY) {
    labelSpaceX = extentOrKeep(spaceX, labelSpaceX);
    labelSpaceY = extentOrKeep(spaceY, labelSpaceY);
    setArtSize(artWidth, artHeight);
}

void CPBGButton::layout() {
    labelX = labelY = artX = artY = 0;
    if (!label) return;
    setDrawFont(font);
    const int tw = textWidth(label);
    const int lineHeight = fontHeight();
    const bool beside = (labelAlign & kButtonLabelBeside) != 0;
    const bool outside = (labelAlign & kButtonLabelOutside) != 0;
    // Centring wins over right and beside. With beside alone the label stays at 0 and the art
    // moves instead: margin 4 and label space 30 put artX at 34.
    if (labelAlign & kButtonLabelCentreX)
        labelX = artWidth / 2 - tw / 2;
    else if (labelAlign & kButtonLabelRight)
        labelX = beside ? marginX + artWidth : artWidth - marginX - tw;
    else if (beside)
        artX = marginX + labelSpaceX;
    else
        labelX = marginX;
    if (labelAlign & kButtonLabelCentreY)
        labelY = artHeight / 2 - lineHeight / 2;
    else if (labelAlign & kButtonLabelTop) {
        if (outside)
            artY = marginY + labelSpaceY;
        else
            labelY = marginY;
    } else {
        labelY = outside ? marginY + artHeight : artHeight - marginY - lineHeight;
    }
}

void CPBGButton::setRepeat(bool flag) { autoRepeat = flag ? 1 : 0; }

void CPBGButton::setRepeat(float interval, bool flag) {
    autoRepeat = flag ? 1 : 0;
    repeatInterval = interval;
}

void CPBGButton::replaceLabel(const char* text) {
    // Copied before the old label is freed, so the text may be the label itself.
    char* copy = buttonTextCopy(text);
    delete[] label;
    label = copy;
    layout();
}

void CPBGButton::setLabel(const char* text) { replaceLabel(text); }

void CPBGButton::setLabelAlign(std::uint32_t bits) {
    labelAlign = bits;
    layout();
}

void CPBGButton::setLabelMargins(int newMarginX, int newMarginY) {
    marginX = newMarginX;
    marginY = newMarginY;
    layout();
}

void CPBGButton::setSize(int newWidth, int newHeight) {
    const int w = extentOrKeep(newWidth, width);
    const int h = extentOrKeep(newHeight, height);
    // The art keeps its width and the label takes the rest: art 40 in a width of 65 leaves 25. A
    // width of 30 would leave -10, so the label space becomes 0 and the art shrinks to 30.
    if (labelAlign & kButtonLabelBeside) {
        if (w != artWidth + labelSpaceX) {
            labelSpaceX = w - artWidth;
            if (labelSpaceX < 0) {
                labelSpaceX = 0;
                artWidth = w;
            }
        }
    } else {
        labelSpaceX = artWidth = w;
    }
    if (labelAlign & kButtonLabelOutside) {
        if (h != artHeight + labelSpaceY) {
            labelSpaceY = h - artHeight;
            if (labelSpaceY < 0) {
                labelSpaceY = 0;
                artHeight = h;
            }
        }
    } else {
        labelSpaceY = artHeight = h;
    }
    CComponent::setSize(w, h);
    layout();
}

void CPBGButton::draw() {
    // Disabled outranks pressed. A held press with the pointer away shows 0, and shows 1 again
    // when the pointer returns.
    frame = !isEnabled() ? 2 : pressed && pointerInside ? 1 : 0;
    drawBackground(this, artX, artY, artX + artWidth, artY + artHeight);
    drawBorder(this, artX, artY, artX + artWidth, artY + artHeight);
    if (label && *label) {
        CDrawSurface::setColor(textColour[0], textColour[1], textColour[2]);
        drawText(labelX, labelY, label);
    }
}

bool CPBGButton::repeatDue() const {
    const auto now = static_cast<std::int32_t>(readTicks());
    // The tick count may wrap, so the difference is taken unsigned and read as signed: from
    // 0x7FFFFFFF to 0x80000001 is 2 ticks. Widening to 64 bits lets abs() take even the lowest
    // 32-bit value.
    const std::int64_t since = std::abs(static_cast<std::int64_t>(static_cast<std::int32_t>(
        static_cast<std::uint32_t>(now) - static_cast<std::uint32_t>(lastRepeat))));
    return since >= static_cast<std::int64_t>(repeatInterval * static_cast<float>(kTicksPerSecond));
}

void CPBGButton::mouseNotice(SMouseNotice& mouse) {
    if (!isEnabled()) {
        // A mouse notice for any target drops a press under way, so it does not come back on
        // enabling.
        pressed = pointerInside = 0;
        return;
    }
    const bool onThis = mouse.isFor(this);
    if (onThis && mouse.isButtonDown()) {
        pressed = pointerInside = 1;
    } else if (mouse.isButtonUp()) {
        // Whoever it was meant for: a press never sticks.
        pressed = pointerInside = 0;
    } else if (onThis && mouse.isClick()) {
        // Advanced before the notice below, so a listener reads the new index.
        if (++stateIndex >= stateCount) stateIndex = 0;
    } else if (onThis && mouse.isEnter()) {
        pointerInside = 1;
        // The interval runs from entering, not from pressing: a press long after entering repeats
        // at the next idle().
        lastRepeat = static_cast<std::int32_t>(readTicks());
    } else if (onThis && mouse.isLeave()) {
        pointerInside = 0;
    }
    // A repeating button reports a click only if a full interval has passed since entering or the
    // last repeat. At 0.5 s, a release 0.12 s after a repeat adds nothing.
    if (onThis && mouse.isClick() && (!autoRepeat || repeatDue())) notice(this, kNoticeAction, 0);
}

void CPBGButton::keyNotice(SKeyNotice& key) {
    if (!key.isKeyDown() || key.handled) return;
    // The target is not looked at, so the key works without the focus. Setting handled before the
    // report keeps a second button from acting on it.
    if ((key.keyCode == 28 && enterActivates) || (key.keyCode == 1 && escapeActivates)) {
        key.handled = 1;
        notice(this, kNoticeAction, 0);
    }
}

const char* CPBGButton::getText(char* buffer, std::size_t size) const { return copyWidgetText(label, buffer, size); }

void CPBGButton::setText(const char* text) { replaceLabel(text); }

void CPBGButton::idle() {
    if (!pressed || !pointerInside || !autoRepeat || !repeatDue()) return;
    // Counted from now rather than from the due time, so a late frame does not cause a burst of
    // repeats.
    lastRepeat = static_cast<std::int32_t>(readTicks());
    notice(this, kNoticeAction, 0);
}

void CPBGButton::loadPieces() {
    CComponent::loadPieces();
    const CPackedBitmap* back = widgetPieceFrame(pieces[kBack], frame);
    const CPackedBitmap* left = widgetPieceFrame(pieces[kLeft], frame);
    const CPackedBitmap* right = widgetPieceFrame(pieces[kRight], frame);
    const int w = (back ? back->width : 0) + (left ? left->width : 0) + (right ? right->width : 0);
    // The pieces stand side by side, so widths add up while the height comes from one piece:
    // right, else left, else back.
    const int h = right ? right->height : left ? left->height : back ? back->height : 0;
    setArtSize(std::max(w, width), h);
    if (const CWidgetData::SColourEntry* c = colour("TEXT")) {
        textColour[0] = c->r;
        textColour[1] = c->g;
        textColour[2] = c->b;
    }
}

// ---- CPBGCheckBox ----

CPBGCheckBox::CPBGCheckBox(const char* widgetName) {
    setName("PBGCheckBox");
    applyTheme(widgetName, kCurrentTheme);
}

CPBGCheckBox::~CPBGCheckBox() { delete[] label; }

void CPBGCheckBox::setState(int n) { state = std::clamp(n, 0, 2); }

void CPBGCheckBox::setLabel(const char* text) {
    char* copy = buttonTextCopy(text);
    delete[] label;
    label = copy;
}

void CPBGCheckBox::setSize(int newWidth, int newHeight) {
    CComponent::setSize(newWidth == -1 ? width : newWidth, newHeight == -1 ? height : newHeight);
}

void CPBGCheckBox::draw() {
    // State picks within three groups of three frames: state 1 shows 1, pressed 4, disabled 7.
    frame = !isEnabled() ? 6 + state : pressedInside ? state + 3 : state;
    const CPackedBitmap* back = widgetPieceFrame(pieces[kBack], frame);
    if (back) drawBitmap(0, 0, back);
    if (!label) return;
    setDrawColorIndex(0);
    if (back)
        drawText(back->width + 5, (back->height - fontHeight()) / 2, label);
    else
        drawText(5, 0, label);
}

void CPBGCheckBox::mouseNotice(SMouseNotice& mouse) {
    if (!isEnabled() || !mouse.isFor(this)) return;
    if (mouse.isClick()) {
        // A third-state box goes to 0. The call is virtual, and a checked radio button in a group,
        // asked for 0, stays at 1; the notice therefore goes by the state read afterwards.
        setState(state == 0 ? 1 : 0);
        notice(this, state ? kNoticeCheck : kNoticeUncheck, 0);
    } else if (mouse.isButtonDown()) {
        pressed = pressedInside = 1;
    } else if (mouse.isButtonUp()) {
        pressed = pressedInside = 0;
    } else if (mouse.isEnter()) {
        if (pressed) pressedInside = 1;
    } else if (mouse.isLeave()) {
        if (pressed) pressedInside = 0;
    }
}

const char* CPBGCheckBox::getText(char* buffer, std::size_t size) const { return copyWidgetText(label, buffer, size); }

void CPBGCheckBox::setText(const char* text) { setLabel(text); }

void CPBGCheckBox::loadPieces() {
    CComponent::loadPieces();
    if (const CPackedBitmap* back = widgetPieceFrame(pieces[kBack], frame))
        setSize(std::max(width, back->width), back->height);
}

// ---- CPBGRadioButton and CRadioGroup ----

CPBGRadioButton::CPBGRadioButton(CRadioGroup* joining, std::uint32_t buttonId, const char* widgetName)
    : CPBGCheckBox(widgetName) {
    setId(buttonId);
    if (joining) setGroup(joining);
}

CPBGRadioButton::~CPBGRadioButton() {
    if (group) group->remove(this, true);
}

void CPBGRadioButton::setState(int n) {
    if (n == state) return;
    if (!group) {
        state = n;
        return;
    }
    // In a group n no longer matters once it differs from the state. The others are cleared first,
    // so 'uchk' precedes 'chek'. A copy is walked because a listener may change the member list.
    for (CPBGRadioButton* other : std::vector<CPBGRadioButton*>(group->members))
        if (other != this) other->changeState(0);
    changeState(1);
}

void CPBGRadioButton::setGroup(CRadioGroup* newGroup) {
    if (!newGroup) {
        if (group) group->remove(this, true);
        return;
    }
    // Rejoining the same group must not delete it when this is its only member, as it is used just
    // below.
    if (group) group->remove(this, newGroup != group);
    newGroup->members.push_back(this);
    group = newGroup;
    if (newGroup->count() == 1) changeState(1);
}

void CPBGRadioButton::changeState(int n) {
    // An unchanged state sends nothing, so the group loops can call this on members already at 0.
    if (n == state) return;
    state = n;
    notice(this, n ? kNoticeCheck : kNoticeUncheck, 0);
}

void CRadioGroup::remove(CPBGRadioButton* button, bool deleteWhenEmpty) {
    if (!button || button->group != this) return;
    members.erase(std::find(members.begin(), members.end(), button));
    button->group = nullptr;
    if (!deleteWhenEmpty || !members.empty()) return;
    // The container may already have a newer group, which must stay. Its pointer to this one is
    // cleared before the delete, after which no field may be touched.
    if (container && container->getRadioGroup() == this) container->endRadioGroup();
    delete this;
}

void CRadioGroup::selectById(std::uint32_t memberId) {
    for (CPBGRadioButton* member : members) {
        // The first member with the id wins, and an unknown id changes nothing.
        if (member->id != memberId) continue;
        for (CPBGRadioButton* other : std::vector<CPBGRadioButton*>(members))
            if (other != member) other->changeState(0);
        member->changeState(1);
        return;
    }
}

std::uint32_t CRadioGroup::selectedId() const {
    for (const CPBGRadioButton* member : members)
        if (member->state) return member->id;
    return 0;
}

CRadioGroup* containerRadioGroup(CContainer* container) {
    if (!container) return nullptr;
    auto* group = static_cast<CRadioGroup*>(container->getRadioGroup());
    if (!group) {
        group = new CRadioGroup(container);
        container->setRadioGroup(group);
    }
    return group;
}
