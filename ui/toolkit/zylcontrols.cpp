/*
 * Gives the toolkit's controls a form that can be read from and written to a template stream. A
 * class here joins a plain control with CZylUIObject, or with CZylStreamContainer where it holds
 * children, and passes itself to that second base. The constructors that take only a parent set
 * defaults and centre the control; those that take a stream join the parent first and then read
 * their tags. handleTag takes a class's own tags and hands others to the base, and writeBody
 * writes the base's part first and then the same tags with their values in the order they are
 * read. Controls with no tags of their own leave both to the base.
 */
#include "ui/toolkit/zylcontrols.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

#include "core/base/framestep.h"
#include "core/base/stream.h"
#include "core/math/angles.h"
#include "core/models/model.h"
#include "engine/fixmatrix.h"
#include "engine/framebuffer.h"
#include "engine/mini3d.h"
#include "support/filelookup.h"
#include "support/translate.h"
#include "ui/toolkit/winder.h"

namespace {

// Keeps a tag and its single value together, matching the handlers that read one integer after the
// tag.
void writeIntTag(CStream& stream, const char* tag, std::int32_t value) {
    stream.writeTag(tag, nullptr);
    stream.writeInt(value);
}

void writeFloatTag(CStream& stream, const char* tag, float value) {
    stream.writeTag(tag, nullptr);
    stream.writeFloat(value);
}

}  // namespace

// ---- check box and radio button ----

CZylCheckbox::CZylCheckbox(CContainer* parent)
    : CPBGCheckBox("CheckBox"), CZylUIObject(static_cast<CComponent&>(*this)) {
    addTo(parent, makeTag("?chb"));
    setText("Check Box");
    // The box is widened to hold its caption: a width of 15 with a text 50 wide becomes 75.
    // Nothing is measured when there is no label.
    if (label) setSize(width + uiTextWidth(*this, label) + 10, height);
    // Comes last because centring depends on the final size.
    centerWindow(parent, this);
}

CZylCheckbox::CZylCheckbox(CStream& stream, CContainer* parent)
    : CPBGCheckBox("CheckBox"), CZylUIObject(static_cast<CComponent&>(*this)) {
    addTo(parent, makeTag("?chb"));
    // Runs in the constructor body, when the bases are complete, so virtual calls made while
    // reading reach this class's handleTag. An override in a class derived from this one would not
    // be reached yet.
    readFrom(stream, 1);
}

// A tag that is not its own is passed on before anything is read, so the base finds the stream
// right at the tag's values.
int CZylCheckbox::handleTag(const char* tagText, CStream& stream) {
    if (makeTag(tagText) != makeTag("stat")) return CZylUIObject::handleTag(tagText, stream);
    std::int32_t value = 0;
    stream.readInt(value);
    // Goes through the setter and not the field, so the control can react to the new state as it
    // does elsewhere.
    setState(value);
    return kHandled;
}

void CZylCheckbox::writeBody(CStream& stream) {
    CZylUIObject::writeBody(stream);
    writeIntTag(stream, "stat", state);
}

CZylRadioButton::CZylRadioButton(CContainer* parent)
    : CPBGRadioButton(nullptr, makeTag("?rdb"), "RadioButton"), CZylUIObject(static_cast<CComponent&>(*this)) {
    addTo(parent, makeTag("?rdb"));
    setText("Radio Button");
    // As for the check box, the default caption's width plus 10 is added to the button's own.
    if (label) setSize(width + uiTextWidth(*this, label) + 10, height);
    centerWindow(parent, this);
}

CZylRadioButton::CZylRadioButton(CStream& stream, CContainer* parent)
    : CPBGRadioButton(nullptr, makeTag("?rdb"), "RadioButton"), CZylUIObject(static_cast<CComponent&>(*this)) {
    addTo(parent, makeTag("?rdb"));
    readFrom(stream, 1);
}

// Same scheme as the check box: one integer after 'stat', applied through setState.
int CZylRadioButton::handleTag(const char* tagText, CStream& stream) {
    if (makeTag(tagText) != makeTag("stat")) return CZylUIObject::handleTag(tagText, stream);
    std::int32_t value = 0;
    stream.readInt(value);
    setState(value);
    return kHandled;
}

void CZylRadioButton::writeBody(CStream& stream) {
    CZylUIObject::writeBody(stream);
    writeIntTag(stream, "stat", state);
}

// ---- marquees ----

CZylMarquee::CZylMarquee(CContainer* parent) : CMarquee("Marquee"), CZylUIObject(static_cast<CComponent&>(*this)) {
    addTo(parent, makeTag("?lbl"));
    centerWindow(parent, this);
}

CZylMarquee::CZylMarquee(CStream& stream, CContainer* parent)
    : CMarquee("Marquee"), CZylUIObject(static_cast<CComponent&>(*this)) {
    addTo(parent, makeTag("?lbl"));
    readFrom(stream, 1);
}

// Remembers the name as well as loading the text, since writeBody passes it to writeLabelTags. A
// null name is kept as an empty one.
void CZylMarquee::loadTextFile(const char* fileName) {
    textFileName = fileName ? fileName : "";
    CMarquee::loadTextFile(fileName);
}

// 'rate' carries two values here, the horizontal speed and then the vertical one, and writeBody
// writes them in that order.
int CZylMarquee::handleTag(const char* tagText, CStream& stream) {
    if (makeTag(tagText) == makeTag("rate")) {
        stream.readFloat(xSpeed);
        stream.readFloat(ySpeed);
        return kHandled;
    }
    // The label's tags are tried after 'rate' and before the base's; a false result means the tag
    // was not one of them.
    if (readLabelTag(*this, tagText, stream)) return kHandled;
    return CZylUIObject::handleTag(tagText, stream);
}

void CZylMarquee::writeBody(CStream& stream) {
    CZylUIObject::writeBody(stream);
    writeLabelTags(*this, textFileName, stream);
    stream.writeTag("rate", nullptr);
    stream.writeFloat(xSpeed);
    stream.writeFloat(ySpeed);
}

CZylHorizMarquee::CZylHorizMarquee(CContainer* parent)
    : CHorizMarquee("HorizMarquee"), CZylUIObject(static_cast<CComponent&>(*this)) {
    addTo(parent, makeTag("?lbl"));
    centerWindow(parent, this);
}

CZylHorizMarquee::CZylHorizMarquee(CStream& stream, CContainer* parent)
    : CHorizMarquee("HorizMarquee"), CZylUIObject(static_cast<CComponent&>(*this)) {
    addTo(parent, makeTag("?lbl"));
    readFrom(stream, 1);
}

// 'rate' has a single value here, unlike in CZylMarquee. Templates of the two are not
// interchangeable, as a second value would be left in the stream.
int CZylHorizMarquee::handleTag(const char* tagText, CStream& stream) {
    if (makeTag(tagText) != makeTag("rate")) return CZylUIObject::handleTag(tagText, stream);
    stream.readFloat(speed);
    return kHandled;
}

void CZylHorizMarquee::writeBody(CStream& stream) {
    CZylUIObject::writeBody(stream);
    writeFloatTag(stream, "rate", speed);
}

// ---- line and box ----

CZylLine::CZylLine(CContainer* parent) : CLine("Line"), CZylUIObject(static_cast<CComponent&>(*this)) {
    addTo(parent, makeTag("?lin"));
    // Spans the parent's width, or 100 without a parent, and is one pixel high.
    setSize(parent ? parent->width : 100, 1);
    centerWindow(parent, this);
}

CZylLine::CZylLine(CStream& stream, CContainer* parent) : CLine("Line"), CZylUIObject(static_cast<CComponent&>(*this)) {
    addTo(parent, makeTag("?lin"));
    readFrom(stream, 1);
}

// 'line' and 'ptop' are short forms that set direction 0 or 2 and have no value after them.
// writeBody always writes the direction as 'dirc', so a short form is not kept as such.
int CZylLine::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("dirc"):
            stream.readInt(direction);
            return kHandled;
        case makeTag("line"):
            direction = 0;
            return kHandled;
        case makeTag("ptop"):
            direction = 2;
            return kHandled;
        case makeTag("thck"):
            stream.readInt(thickness);
            return kHandled;
        default:
            return CZylUIObject::handleTag(tagText, stream);
    }
}

void CZylLine::writeBody(CStream& stream) {
    CZylUIObject::writeBody(stream);
    writeIntTag(stream, "dirc", direction);
    writeIntTag(stream, "thck", thickness);
}

CZylBox::CZylBox(CContainer* parent) : CBox("Box"), CZylUIObject(static_cast<CComponent&>(*this)) {
    addTo(parent, makeTag("?box"));
    setSize(15, 15);
    centerWindow(parent, this);
}

CZylBox::CZylBox(CStream& stream, CContainer* parent) : CBox("Box"), CZylUIObject(static_cast<CComponent&>(*this)) {
    addTo(parent, makeTag("?box"));
    readFrom(stream, 1);
}

// In degrees and shared by all previews, so they show the same angle. Each preview that draws its
// model advances it, which means several on the screen turn it faster than one.
float CZylModelPreview::sharedAngle = 0.0f;

namespace {

// A model file the loaders take: a known extension from the first dot and a file to read.
bool isLoadableModelFile(const char* name) {
    // The extension is tested first; a name with an unknown one never leads to a file lookup.
    return modelClassOfExtension(name) != 0 && fileExists("models", name);
}

}  // namespace

CZylModelPreview::CZylModelPreview(CStream& stream, CContainer* parent)
    : CBox("Box"), CZylUIObject(static_cast<CComponent&>(*this)) {
    addTo(parent, makeTag("?mdl"));
    // Has to come before the cutout below, which is made from the id, position and size as they
    // stand after reading.
    readFrom(stream, 1);
    ownsModel = 1;
    model = nullptr;
    // the window's background leaves the preview's rectangle to the model
    CContainer* holder = getParent();
    // The holder is either a part inside the window, so the window is one step up, or the window
    // itself, tried next. Both casts give null without a parent, and then no cutout is made.
    auto* window = holder ? dynamic_cast<CWinder*>(holder->getParent()) : nullptr;
    if (!window) window = dynamic_cast<CWinder*>(holder);
    // The rectangle is passed as numbers, once; moving or resizing the preview later does not
    // change it from here.
    if (window) window->addCutout(id, x, y, x + width, y + height);
    drawBackgroundOn = 0;
}

CZylModelPreview::~CZylModelPreview() { releaseModel(); }

// A borrowed model is only forgotten, an owned one is released. The pointer is null afterwards, so
// a second call does nothing.
void CZylModelPreview::releaseModel() {
    if (model && ownsModel) model->release();
    model = nullptr;
}

// The old model is let go before the new one is loaded. A null or empty name leaves the preview
// without a model.
void CZylModelPreview::setModelFile(const char* name) {
    modelFile = name ? name : "";
    releaseModel();
    // a file the loaders cannot take would end the program: it shows no model instead
    if (name && *name && isLoadableModelFile(name)) model = createModelByExtension(name);
    // Set after releaseModel, which still needs the flag that belonged to the old model.
    ownsModel = 1;
}

// The model stays the caller's: it must live as long as the preview shows it, and is never
// released here.
void CZylModelPreview::setModel(CModel* shown) {
    releaseModel();
    model = shown;
    ownsModel = 0;
}

// Draws the box, then the model in a viewport laid over it, seen from an eye that circles the
// origin by the shared angle.
void CZylModelPreview::drawNested() {
    CBox::drawNested();
    if (!model) return;
    // A frameStep of 65536 adds 120 degrees. The wrap keeps the sum within one turn: 300 + 120
    // becomes 60.
    sharedAngle = wrap360f(sharedAngle + static_cast<float>(frameStep) * 120.0f / 65536.0f);
    float saved[4] = {};
    CMini3D::getViewport(&saved[0], &saved[1], &saved[2], &saved[3]);
    const int left = originX, top = originY, right = originX + width, bottom = originY + height;
    CContainer* holder = getParent();
    if (holder) {
        const int pl = holder->absX(), pt = holder->absY(), pr = pl + holder->width, pb = pt + holder->height;
        // Nothing is drawn when the box lies wholly outside its holder; a box that only touches an
        // edge counts as outside. The viewport has not been changed yet, so there is nothing to
        // restore.
        if (right <= pl || left >= pr || bottom <= pt || top >= pb) return;
    }
    CMini3D::setViewport(static_cast<float>(left), static_cast<float>(top), static_cast<float>(right),
                         static_cast<float>(bottom));
    const auto r = static_cast<std::int32_t>(std::lround(model->getRadius()));
    // One distance is worked out for the box's height and one for its width. The larger wins,
    // since the nearer one would suit only one of the two.
    const double distance = std::max(perspectiveY(bottom - top, r), perspectiveY(right - left, r));
    const double theta = sharedAngle * (3.14159265358979323846 / 180.0);
    CMini3D::setAlpha(1.0f);
    // At angle 0 the eye stands at (0, 17, -distance), at 90 degrees at (-distance, 17, 0). The
    // view angle below uses the same theta, so the eye keeps facing the model at the origin.
    CMini3D::setEyePosition(-distance * std::sin(theta), 17.0, -distance * std::cos(theta));
    CMini3D::setZoom(30.0f);
    // The tilt follows from the distance: at 150 it is atan(0.1), about 5.7 degrees. A distance of
    // 0 would divide by zero, so it gets no tilt.
    CMini3D::setViewAngles(distance != 0.0 ? std::atan(15.0 / distance) : 0.0, theta, 0.0);
    CMini3D::translateTo(0.0, 0.0, 0.0);
    CMini3D::setAmbientLight(0.5f);
    const float light[3] = {-1.0f, -1.0f, -1.0f};
    setMini3DLightVector(light, 1.0f);
    // Depths left by earlier 3D drawing could otherwise hide parts of the model.
    CMini3D::clearZBuffer();
    // Has to be matched by the pop after the draw, or the matrix stack would grow with each frame.
    pushMini3DMatrix(0.0, 0.0, 0.0, 0.0, 0.0, 0.0);
    model->draw();
    popMini3DMatrix();
    // Puts back the viewport read at the start, so later 3D drawing is not confined to this box.
    // Eye, zoom, alpha and light keep the values set above.
    CMini3D::setViewport(saved[0], saved[1], saved[2], saved[3]);
}

int CZylBox::handleTag(const char* tagText, CStream& stream) {
    if (makeTag(tagText) != makeTag("thck")) return CZylUIObject::handleTag(tagText, stream);
    stream.readInt(thickness);
    return kHandled;
}

void CZylBox::writeBody(CStream& stream) {
    CZylUIObject::writeBody(stream);
    writeIntTag(stream, "thck", thickness);
}

// ---- scroll bar, gauge, progress ----

CZylScrollBar::CZylScrollBar(CContainer* parent)
    : CScrollBar("Scrollbar"), CZylUIObject(static_cast<CComponent&>(*this)) {
    addTo(parent, makeTag("?scb"));
    setSize(50, 10);
    centerWindow(parent, this);
}

CZylScrollBar::CZylScrollBar(CStream& stream, CContainer* parent)
    : CScrollBar("Scrollbar"), CZylUIObject(static_cast<CComponent&>(*this)) {
    addTo(parent, makeTag("?scb"));
    readFrom(stream, 1);
}

CZylPBGGauge::CZylPBGGauge(CContainer* parent) : CPBGGauge("Gauge"), CZylUIObject(static_cast<CComponent&>(*this)) {
    addTo(parent, makeTag("?pbg"));
    // No size is set here, so the gauge is centred with the one its base gave it.
    centerWindow(parent, this);
}

CZylPBGGauge::CZylPBGGauge(CStream& stream, CContainer* parent)
    : CPBGGauge("Gauge"), CZylUIObject(static_cast<CComponent&>(*this)) {
    addTo(parent, makeTag("?pbg"));
    readFrom(stream, 1);
}

CZylProgressIndicator::CZylProgressIndicator(CContainer* parent)
    : CProgressIndicator("Progress"), CZylUIObject(static_cast<CComponent&>(*this)) {
    addTo(parent, makeTag("?prg"));
    setSize(75, 15);
    centerWindow(parent, this);
}

CZylProgressIndicator::CZylProgressIndicator(CStream& stream, CContainer* parent)
    : CProgressIndicator("Progress"), CZylUIObject(static_cast<CComponent&>(*this)) {
    addTo(parent, makeTag("?prg"));
    readFrom(stream, 1);
}

int CZylProgressIndicator::handleTag(const char* tagText, CStream& stream) {
    // Hides the control's own member of that name inside this method; in writeBody the same word
    // means the member.
    std::int32_t value = 0;
    switch (makeTag(tagText)) {
        case makeTag("curv"):
            stream.readInt(value);
            // The values go through setters, so the control can bring its display and its range
            // into line with each one.
            setProgress(value);
            return kHandled;
        case makeTag("infi"):
            stream.readInt(value);
            setIndeterminate(value != 0);
            return kHandled;
        case makeTag("maxv"):
            stream.readInt(value);
            setMaximum(value);
            return kHandled;
        case makeTag("minv"):
            stream.readInt(value);
            setMinimum(value);
            return kHandled;
        default:
            return CZylUIObject::handleTag(tagText, stream);
    }
}

void CZylProgressIndicator::writeBody(CStream& stream) {
    CZylUIObject::writeBody(stream);
    // The range is written before the current value, so on reading the value arrives when its
    // limits are already in place.
    writeIntTag(stream, "minv", minimum);
    writeIntTag(stream, "maxv", maximum);
    writeIntTag(stream, "curv", value);
    writeIntTag(stream, "infi", indeterminate ? 1 : 0);
}

// ---- popup menu ----

std::uint32_t popupAlignmentFromText(const char* text) {
    // Exactly two hexadecimal digits are used: "0x24" gives 16 * 2 + 4 = 36, and "0x5" gives 80
    // because the 5 counts as the high digit. A plain "0" ends at text[1] and takes the decimal
    // way.
    if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        // A digit below 'A' counts by its digit value, anything else by its letter value;
        // a text that ends early counts 0 for what is missing.
        auto digit = [](char c) -> std::int32_t {
            if (!c) return 0;
            // toupper is undefined for negative values, which a plain char can hold; hence the
            // cast.
            const int upper = std::toupper(static_cast<unsigned char>(c));
            return upper < 'A' ? upper - '0' : upper - 'A' + 10;
        };
        const std::int32_t high = digit(text[2]);
        // When the text ends at text[2], text[3] would lie past its terminator, so it is not read.
        const std::int32_t low = text[2] ? digit(text[3]) : 0;
        return static_cast<std::uint32_t>(16 * high + low);
    }
    // Text that does not start with a number gives 0. This is also the way back for writeBody,
    // which writes the alignment as a decimal integer.
    return static_cast<std::uint32_t>(std::strtol(text, nullptr, 10));
}

CZylPopupMenu::CZylPopupMenu(CContainer* parent)
    : CPBGPopupMenu("PopupMenu"), CZylUIObject(static_cast<CComponent&>(*this)) {
    addTo(parent, makeTag("?pop"));
    setText("Popup Menu");
    centerWindow(parent, this);
}

CZylPopupMenu::CZylPopupMenu(CStream& stream, CContainer* parent)
    : CPBGPopupMenu("PopupMenu"), CZylUIObject(static_cast<CComponent&>(*this)) {
    addTo(parent, makeTag("?pop"));
    readFrom(stream, 1);
}

int CZylPopupMenu::handleTag(const char* tagText, CStream& stream) {
    std::int32_t a = 0, b = 0;
    StringSB text;
    switch (makeTag(tagText)) {
        case makeTag("bsiz"):
            stream.readInt(a);
            stream.readInt(b);
            setArtSize(a, b);
            return kHandled;
        case makeTag("just"):
            // Read as a string, not an integer, because the alignment may be given in hexadecimal
            // or decimal; the two margins follow as integers.
            stream.readString(text);
            stream.readInt(a);
            stream.readInt(b);
            setLabelAlign(popupAlignmentFromText(text.text()));
            setLabelMargins(a, b);
            return kHandled;
        case makeTag("lsiz"):
            stream.readInt(a);
            stream.readInt(b);
            setLabelSpace(a, b);
            return kHandled;
        case makeTag("pres"):
            // The value is read and dropped. Without the read it would be taken for the next tag.
            stream.readInt(a);
            return kHandled;
        default:
            // Item tags are offered to the menu only when there is one, and reach the base when
            // the menu does not take them.
            if (CComponentMenu* own = getMenu(); own && readMenuItemTag(*own, tagText, stream)) return kHandled;
            return CZylUIObject::handleTag(tagText, stream);
    }
}

void CZylPopupMenu::writeBody(CStream& stream) {
    CZylUIObject::writeBody(stream);
    stream.writeTag("just", nullptr);
    stream.writeInt(static_cast<std::int32_t>(labelAlign));
    stream.writeInt(marginX);
    stream.writeInt(marginY);
    stream.writeTag("lsiz", nullptr);
    stream.writeInt(labelSpaceX);
    stream.writeInt(labelSpaceY);
    stream.writeTag("bsiz", nullptr);
    stream.writeInt(artWidth);
    stream.writeInt(artHeight);
    if (const CComponentMenu* own = getMenu()) writeMenuItems(*own, stream);
}

// ---- slider ----

CZylSlider::CZylSlider(CContainer* parent) : CSlider("Slider"), CZylUIObject(static_cast<CComponent&>(*this)) {
    addTo(parent, makeTag("?sld"));
    setSize(50, 10);
    centerWindow(parent, this);
}

CZylSlider::CZylSlider(CStream& stream, CContainer* parent)
    : CSlider("Slider"), CZylUIObject(static_cast<CComponent&>(*this)) {
    addTo(parent, makeTag("?sld"));
    readFrom(stream, 1);
}

// Works in two steps: the first switch reads one float for the tags listed there, the second
// stores it. A new tag has to be added to both, because one listed only in the first would end in
// the default branch and set snap. 'link' is handled ahead of them, as its value is a code and not
// a number.
int CZylSlider::handleTag(const char* tagText, CStream& stream) {
    float v = 0;
    const std::uint32_t tag = makeTag(tagText);
    if (tag == makeTag("link")) {
        // Only the id is kept, as the linked control may come later in the template; readFinished
        // looks it up.
        linkId = stream.readCode();
        return kHandled;
    }
    switch (tag) {
        case makeTag("curv"):
        case makeTag("dmjt"):
        case makeTag("dmnt"):
        case makeTag("infi"):
        case makeTag("majt"):
        case makeTag("maxv"):
        case makeTag("mint"):
        case makeTag("minv"):
        case makeTag("snap"):
            stream.readFloat(v);
            break;
        default:
            return CZylUIObject::handleTag(tagText, stream);
    }
    switch (tag) {
        case makeTag("curv"):
            // The value is limited to the range known so far, so a 'curv' ahead of 'maxv' and
            // 'minv' is held to the earlier limits. An unchanged value triggers no update.
            v = clampToRange(v);
            if (v != value) {
                value = v;
                valueChanged();
            }
            break;
        case makeTag("dmjt"):
            showLargeTicks = v != 0 ? 1 : 0;
            break;
        case makeTag("dmnt"):
            showSmallTicks = v != 0 ? 1 : 0;
            break;
        case makeTag("infi"):
            infinite = v;
            break;
        case makeTag("majt"):
            largeInterval = v;
            break;
        case makeTag("maxv"):
            maximum = v;
            // The new limit can change how the value is shown even though the value itself is not
            // touched here.
            valueChanged();
            break;
        case makeTag("mint"):
            smallInterval = v;
            break;
        case makeTag("minv"):
            minimum = v;
            valueChanged();
            break;
        default:  // 'snap'
            snap = v != 0 ? 1 : 0;
            break;
    }
    return kHandled;
}

// Finds the linked control once reading is over, through the template object being read. Outside
// of such a reading there is nothing to search.
void CZylSlider::readFinished() {
    // Without a 'link' nothing is linked: every window has a control of id 0, its close box.
    if (!currentTemplateObject || linkId == 0) return;
    setValueLabel(currentTemplateObject->findById(linkId));
}

void CZylSlider::writeBody(CStream& stream) {
    CZylUIObject::writeBody(stream);
    // The limits go before 'curv', which handleTag clamps to them as it reads.
    writeFloatTag(stream, "maxv", maximum);
    writeFloatTag(stream, "minv", minimum);
    writeFloatTag(stream, "curv", value);
    writeFloatTag(stream, "majt", largeInterval);
    // An integer here, although handleTag reads a float: it only asks whether the value is 0.
    writeIntTag(stream, "dmjt", showLargeTicks ? 1 : 0);
    writeFloatTag(stream, "mint", smallInterval);
    writeIntTag(stream, "dmnt", showSmallTicks ? 1 : 0);
    writeIntTag(stream, "snap", snap ? 1 : 0);
    // The link is written only while the label control still exists, using the id it has now and
    // not the one once read.
    if (const CComponent* label = valueLabel.get()) {
        // Four characters of the identifier and the terminator.
        char code[5];
        tagToString(label->id, code);
        stream.writeTag("link", nullptr);
        stream.writeCode(code);
    }
}

// ---- scroll area, group box, graph ----

CZylScrollArea::CZylScrollArea(CContainer* parent)
    : CScrollArea("ScrollArea"), CZylUIObject(static_cast<CComponent&>(*this)) {
    addTo(parent, makeTag("?sca"));
    centerWindow(parent, this);
}

CZylScrollArea::CZylScrollArea(CStream& stream, CContainer* parent)
    : CScrollArea("ScrollArea"), CZylUIObject(static_cast<CComponent&>(*this)) {
    addTo(parent, makeTag("?sca"));
    readFrom(stream, 1);
}

// As a container it passes itself twice to the stream base, once as the component whose own tags
// are read and once as the holder of the children.
CZylGroupBox::CZylGroupBox(CContainer* parent)
    : CGroupBox("Groupbox"), CZylStreamContainer(static_cast<CComponent&>(*this), static_cast<CContainer*>(this)) {
    addTo(parent, makeTag("?grb"));
    setSize(25, 25);
    setTitle("Group");
    centerWindow(parent, this);
}

CZylGroupBox::CZylGroupBox(CStream& stream, CContainer* parent)
    : CGroupBox("Groupbox"), CZylStreamContainer(static_cast<CComponent&>(*this), static_cast<CContainer*>(this)) {
    addTo(parent, makeTag("?grb"));
    readFrom(stream, 1);
}

CZylGraph::CZylGraph(CContainer* parent) : CGraph("Graph"), CZylUIObject(static_cast<CComponent&>(*this)) {
    addTo(parent, makeTag("?gph"));
    setSize(75, 15);
    centerWindow(parent, this);
}

CZylGraph::CZylGraph(CStream& stream, CContainer* parent)
    : CGraph("Graph"), CZylUIObject(static_cast<CComponent&>(*this)) {
    addTo(parent, makeTag("?gph"));
    readFrom(stream, 1);
}

int CZylGraph::handleTag(const char* tagText, CStream& stream) {
    std::int32_t on = 0;
    switch (makeTag(tagText)) {
        case makeTag("grid"):
            stream.readInt(on);
            gridOn = on != 0;
            return kHandled;
        case makeTag("grdr"):
            // Both minimums, both maximums, then both steps, x before y each time. writeBody has
            // to keep this order, as the six numbers carry no names of their own.
            for (float* v : {&gridXMin, &gridYMin, &gridXMax, &gridYMax, &gridXStep, &gridYStep}) stream.readFloat(*v);
            return kHandled;
        default:
            return CZylUIObject::handleTag(tagText, stream);
    }
}

void CZylGraph::writeBody(CStream& stream) {
    CZylUIObject::writeBody(stream);
    writeIntTag(stream, "grid", gridOn ? 1 : 0);
    stream.writeTag("grdr", nullptr);
    for (const float v : {gridXMin, gridYMin, gridXMax, gridYMax, gridXStep, gridYStep}) stream.writeFloat(v);
}

// ---- tab control ----

CZylTabPage::CZylTabPage(std::uint32_t pageId)
    : CTabPage(pageId, "TabPage"),
      CZylStreamContainer(static_cast<CComponent&>(*this), static_cast<CContainer*>(this)) {}

// Neither joins a parent nor reads a stream, since the tab control makes buttons through newButton
// and places them itself.
CZylTabButton::CZylTabButton(std::uint32_t buttonId, const char* labelText)
    : CTabButton(buttonId, labelText, "TabButton"), CZylUIObject(static_cast<CComponent&>(*this)) {}

CZylTabControl::CZylTabControl(CContainer* parent)
    : CTabControl("TabControl"),
      CZylStreamContainer(static_cast<CComponent&>(*this), static_cast<CContainer*>(this)) {
    addTo(parent, makeTag("?tbc"));
    setSize(100, 50);
    centerWindow(parent, this);
}

CZylTabControl::CZylTabControl(CStream& stream, CContainer* parent)
    : CTabControl("TabControl"),
      CZylStreamContainer(static_cast<CComponent&>(*this), static_cast<CContainer*>(this)) {
    addTo(parent, makeTag("?tbc"));
    readFrom(stream, 1);
}

// Makes pages that can read and write themselves. The casts to CZylTabPage in handleTag and
// writeBody find their pages only because of this.
CTabPage* CZylTabControl::newPage(std::uint32_t pageId) { return new CZylTabPage(pageId); }

CTabButton* CZylTabControl::newButton(std::uint32_t buttonId, const char* label) {
    return new CZylTabButton(buttonId, label);
}

// After 'ntab' come the page's code, a line with its title and then the page as a nested object,
// which is read straight into the page just added.
int CZylTabControl::handleTag(const char* tagText, CStream& stream) {
    if (makeTag(tagText) != makeTag("ntab")) return CZylUIObject::handleTag(tagText, stream);
    const std::uint32_t pageId = stream.readCode();
    StringSB title;
    stream.readString(title);
    CTabPage* page = addPage(pageId, translateText(title.text()), false);
    // Every page fills the page area, shown or not, so that each is written as it will show.
    if (page && page != currentPage) {
        page->setSize(pageWidth, pageHeight);
        page->setPosition(pageX, pageY);
    }
    if (auto* streamed = dynamic_cast<CZylTabPage*>(page)) {
        // Limits how deeply tab pages may lie inside each other, as each level is another
        // recursive read. Past the limit the nested object is skipped, so the tags after it are
        // still found in their place.
        if (nestingDepth() < kMaxNesting) {
            // Counts one level for as long as it is in scope, which covers the nested read.
            SNesting deeper;
            streamed->readFrom(stream, 1);
        } else {
            stream.skipObject();
        }
    }
    return kHandled;
}

// The control's own id is answered first; the base then searches for any other.
CComponent* CZylTabControl::findById(std::uint32_t findId) {
    if (findId == id) return this;
    return CTabControl::findById(findId);
}

void CZylTabControl::writeBody(CStream& stream) {
    CZylUIObject::writeBody(stream);
    char code[5];
    // Pages are numbered from 1, so the last index is count() itself.
    for (std::uint32_t i = 1; i <= pages.count(); ++i) {
        CTabPage* page = pages.at(i);
        const CTabButton* button = page->button;
        stream.writeTag("ntab", nullptr);
        // The button's id is preferred, and the page's own is used when it has no button.
        tagToString(button ? button->id : page->id, code);
        stream.writeCode(code);
        // Without a label an empty line is written, because the reader expects a title line before
        // the page's object.
        stream.writeLine(button && button->label ? button->label : "");
        if (auto* streamed = dynamic_cast<CZylTabPage*>(page)) streamed->writeTo(stream, nullptr, nullptr);
    }
}
