// The widgets as they live in window templates: each reads and writes its own settings as
// tags after the ones every UI object shares, and is made either by the UI editor (the
// container constructor: the editor's defaults, centred in the container) or from a template
// (the stream constructor: the body that follows in the stream). The template tags name them:
// 'chkb', 'radb', 'marq', 'hmrq', 'line', 'boxx', 'scrb', 'gaug', 'prog', 'popu', 'slid',
// 'scra', 'grbx', 'grph', 'tabs', 'modl' (labels, buttons, pictures, windows, lists and menu bars
// are made where their widgets are).
#pragma once
#include <cstdint>

#include "support/stringsb.h"
#include "ui/toolkit/graph.h"
#include "ui/toolkit/labels.h"
#include "ui/toolkit/menubar.h"
#include "ui/toolkit/pbgbuttons.h"
#include "ui/toolkit/progress.h"
#include "ui/toolkit/scrollbars.h"
#include "ui/toolkit/tabs.h"
#include "ui/toolkit/uiobject.h"

class CModel;

class CZylCheckbox : public CPBGCheckBox, public CZylUIObject {
public:
    explicit CZylCheckbox(CContainer* parent);
    CZylCheckbox(CStream& stream, CContainer* parent);
    std::uint32_t typeTag() const override { return makeTag("chkb"); }
    // 'stat': the state.
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
};

// Joins the radio group of the container it is added to.
class CZylRadioButton : public CPBGRadioButton, public CZylUIObject {
public:
    explicit CZylRadioButton(CContainer* parent);
    CZylRadioButton(CStream& stream, CContainer* parent);
    std::uint32_t typeTag() const override { return makeTag("radb"); }
    const void* radioGroupOf() const override { return group; }
    // 'stat': the state; a grouped button given one is selected.
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
};

// A text file's text is saved as the file's name, as a label's is.
class CZylMarquee : public CMarquee, public CZylUIObject {
public:
    explicit CZylMarquee(CContainer* parent);
    CZylMarquee(CStream& stream, CContainer* parent);
    std::uint32_t typeTag() const override { return makeTag("marq"); }
    // 'file', 'just', 'wrap' as a label's; 'rate' the horizontal and the vertical speed.
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    void loadTextFile(const char* fileName) override;

    StringSB textFileName;

protected:
    bool writesText() const override { return textFileName.isEmpty(); }
};

class CZylHorizMarquee : public CHorizMarquee, public CZylUIObject {
public:
    explicit CZylHorizMarquee(CContainer* parent);
    CZylHorizMarquee(CStream& stream, CContainer* parent);
    std::uint32_t typeTag() const override { return makeTag("hmrq"); }
    // 'rate': the speed.
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
};

class CZylLine : public CLine, public CZylUIObject {
public:
    explicit CZylLine(CContainer* parent);
    CZylLine(CStream& stream, CContainer* parent);
    std::uint32_t typeTag() const override { return makeTag("line"); }
    // 'dirc' the direction ('line' along the top, 'ptop' diagonal), 'thck' the thickness.
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
};

class CZylBox : public CBox, public CZylUIObject {
public:
    explicit CZylBox(CContainer* parent);
    CZylBox(CStream& stream, CContainer* parent);
    std::uint32_t typeTag() const override { return makeTag("boxx"); }
    // 'thck': the thickness.
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
};

// A template's model view ('modl'): turns a model in its rectangle, which it cuts out of its
// window's background. Every preview turns by one shared angle, advanced by each one's draw.
class CZylModelPreview : public CBox, public CZylUIObject {
public:
    CZylModelPreview(CStream& stream, CContainer* parent);
    ~CZylModelPreview() override;
    std::uint32_t typeTag() const override { return makeTag("modl"); }
    void draw() override {}
    void drawNested() override;
    // The model of the file (".bin", ".smf", ".arm", ".bsp", ".acm" in the models folder), owned;
    // a name without a known extension or without a file shows no model. Null or empty: none.
    virtual void setModelFile(const char* name);
    // Shown, not owned.
    virtual void setModel(CModel* shown);
    const char* getModelFile() const { return modelFile.text(); }

    // Degrees, shared by every preview.
    static float sharedAngle;

    CModel* model = nullptr;
    std::uint8_t ownsModel = 1;
    StringSB modelFile;

private:
    void releaseModel();
};

class CZylScrollBar : public CScrollBar, public CZylUIObject {
public:
    explicit CZylScrollBar(CContainer* parent);
    CZylScrollBar(CStream& stream, CContainer* parent);
    std::uint32_t typeTag() const override { return makeTag("scrb"); }
};

class CZylPBGGauge : public CPBGGauge, public CZylUIObject {
public:
    explicit CZylPBGGauge(CContainer* parent);
    CZylPBGGauge(CStream& stream, CContainer* parent);
    std::uint32_t typeTag() const override { return makeTag("gaug"); }
};

class CZylProgressIndicator : public CProgressIndicator, public CZylUIObject {
public:
    explicit CZylProgressIndicator(CContainer* parent);
    CZylProgressIndicator(CStream& stream, CContainer* parent);
    std::uint32_t typeTag() const override { return makeTag("prog"); }
    // 'minv', 'maxv', 'curv' and 'infi'.
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
};

class CZylPopupMenu : public CPBGPopupMenu, public CZylUIObject {
public:
    explicit CZylPopupMenu(CContainer* parent);
    CZylPopupMenu(CStream& stream, CContainer* parent);
    std::uint32_t typeTag() const override { return makeTag("popu"); }
    // 'just' (alignment as "0x" and two hexadecimal digits or a decimal number, then the
    // margins), 'lsiz', 'bsiz', 'pres' and the menu's items.
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
};

// The label alignment of a popup menu's 'just': "0x44" and "68" are the same.
std::uint32_t popupAlignmentFromText(const char* text);

// Shows its value in the control its 'link' names in the template being read.
class CZylSlider : public CSlider, public CZylUIObject {
public:
    explicit CZylSlider(CContainer* parent);
    CZylSlider(CStream& stream, CContainer* parent);
    std::uint32_t typeTag() const override { return makeTag("slid"); }
    int handleTag(const char* tagText, CStream& stream) override;
    // Links the value label; a slider takes no default font.
    void readFinished() override;
    void writeBody(CStream& stream) override;

    std::uint32_t linkId = 0;  // 0: no value label
    float infinite = 0;        // kept for the template, no effect
};

class CZylScrollArea : public CScrollArea, public CZylUIObject {
public:
    explicit CZylScrollArea(CContainer* parent);
    CZylScrollArea(CStream& stream, CContainer* parent);
    std::uint32_t typeTag() const override { return makeTag("scra"); }
};

// Its children are read from the template inside its body.
class CZylGroupBox : public CGroupBox, public CZylStreamContainer {
public:
    explicit CZylGroupBox(CContainer* parent);
    CZylGroupBox(CStream& stream, CContainer* parent);
    std::uint32_t typeTag() const override { return makeTag("grbx"); }
};

class CZylGraph : public CGraph, public CZylUIObject {
public:
    explicit CZylGraph(CContainer* parent);
    CZylGraph(CStream& stream, CContainer* parent);
    std::uint32_t typeTag() const override { return makeTag("grph"); }
    // 'grid' on or off; 'grdr' x minimum, y minimum, x maximum, y maximum, x step, y step.
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
};

// A page of a template's tab control: its children are read from its body.
class CZylTabPage : public CTabPage, public CZylStreamContainer {
public:
    explicit CZylTabPage(std::uint32_t pageId);
};

class CZylTabButton : public CTabButton, public CZylUIObject {
public:
    CZylTabButton(std::uint32_t buttonId, const char* labelText);
};

// Each 'ntab' (page id, title) adds a page whose body follows at once.
class CZylTabControl : public CTabControl, public CZylStreamContainer {
public:
    explicit CZylTabControl(CContainer* parent);
    CZylTabControl(CStream& stream, CContainer* parent);
    std::uint32_t typeTag() const override { return makeTag("tabs"); }
    CTabPage* newPage(std::uint32_t pageId) override;
    CTabButton* newButton(std::uint32_t buttonId, const char* label) override;
    // 'ntab'; no other tag makes a child.
    int handleTag(const char* tagText, CStream& stream) override;
    // The control itself too, so that its window finds it by the id its template gives.
    CComponent* findById(std::uint32_t findId) override;
    // The UI object's tags, then each page in tab order.
    void writeBody(CStream& stream) override;
};
