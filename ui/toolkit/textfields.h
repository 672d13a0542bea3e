// One-line text entry: an editable text of bounded length with a caret and a selection, typed
// into through its key bindings while it has the focus, selected with the mouse, optionally
// shown as asterisks or held to numbers. It tells its window 'tset' when the program set the
// text, 'delt' when typing or deleting changed it and 'tent' on Enter and Tab. The text is
// drawn from x 2 and never scrolls: what does not fit is clipped inside the field.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "ui/toolkit/component.h"
#include "ui/toolkit/uiobject.h"

inline constexpr std::uint32_t kNoticeTextSet = makeTag("tset");
inline constexpr std::uint32_t kNoticeTextEdited = makeTag("delt");
inline constexpr std::uint32_t kNoticeTextEntered = makeTag("tent");

inline constexpr const char* kIBeamCursorFile = "UI\\Cursors\\cursor_ibeam.PBM";

class CTextField : public virtual CComponent {
public:
    static constexpr int kDefaultMaxLength = 256;

    explicit CTextField(const char* widgetName = "TextField");

    // Cuts the text to n characters ('tset'); nothing when n is the limit already. Below 0
    // counts as 0.
    virtual void setMaxLength(int n);
    // At most maxLength characters of the text (empty for null), then 'tset'.
    virtual void setFieldText(const char* newText);
    // Each held to the text.
    virtual void setSelection(int newCaret, int newMark);
    // The larger end of the selection, then the smaller.
    virtual void getSelection(int& end, int& start) const;
    // A disabled field takes nothing; a printable character is inserted, anything else is an
    // editing key.
    virtual void typeChar(int character, int keyCode);
    // Left, Right (with Left Shift moving the mark, with Left Control by words), Home, End,
    // Delete, Backspace, Tab ('tent', then the focus to the next field) and Enter ('tent').
    virtual void typeKey(int keyCode);
    // Replaces the selection; ignored when the field is full or the field is numeric and the
    // character is no digit, "." or "-".
    virtual void insertChar(int character);
    // The masked copy, the caret and mark held to the text, and their pixel positions.
    virtual void updateCaret();
    // The selection, or the character at the caret without one; 'delt'.
    virtual void deleteSelection();
    // The first index whose left edge lies at or right of x; the text's length when none.
    virtual int indexAtX(int px, int py);

    void setPassword(bool flag);
    // The next enabled field among the parent's children, wrapping, with its text selected:
    // without `forward` the one added after this field, with it the one added before.
    void focusNextField(bool forward);

    // The caret keeps to the font's height, inside the field.
    void setSize(int newWidth, int newHeight) override;
    void setBounds(int left, int top, int right, int bottom) override;
    void setFont(CBitFont* textFont) override;
    void draw() override;
    void mouseNotice(SMouseNotice& mouse) override;
    void keyNotice(SKeyNotice& key) override;
    const char* getText(char* buffer, std::size_t size) const override;
    void setText(const char* newText) override { setFieldText(newText); }
    void updateCursor() override;
    void loadPieces() override;

    int length() const { return static_cast<int>(text.size()); }
    // The asterisks while the password flag is set, else the text.
    const std::string& shownText() const { return password ? maskedText : text; }

    std::string text;
    std::string maskedText;
    std::int32_t maxLength = kDefaultMaxLength;
    std::uint8_t numericOnly = 0;
    std::int32_t caret = 0;
    std::int32_t mark = 0;
    std::int32_t caretX = 2;
    std::int32_t caretBottom = 0;
    std::int32_t selectionWidth = 1;
    std::int32_t caretHeight = 0;
    std::int32_t password = 0;
    std::uint32_t blinkTime = 0;
    std::int32_t caretOn = 1;
    SColour caretColour{0, 0, 0};
    SColour textColour{0, 0, 0};
    SColour selectionColour{0, 0, 255};
    SColour disabledFill{128, 128, 128};

private:
    void caretMetrics();
    // Width of the first n characters of the shown text in the field's font.
    int shownWidth(int n) const;
    // False when a listener deleted the field.
    bool tell(std::uint32_t event);
};

// Draws as a text field and stays one line.
class CTextArea : public CTextField {
public:
    explicit CTextArea(const char* widgetName = "TextArea");

    void draw() override;
};

// Both template kinds of field: their key bindings are live while they have the focus, and
// their text stays out of templates while it shows asterisks.
void bindTextFieldKeys(CControlManager* manager);
void typeTextFieldCharacter(CTextField& field, CZylUIObject& object);

template <class Widget>
class CZylTextTwin : public Widget, public CZylUIObject {
public:
    explicit CZylTextTwin(const char* widgetName) : Widget(widgetName), CZylUIObject(static_cast<CComponent&>(*this)) {}

    // Wherever it goes, it has its bindings.
    void addTo(CContainer* container, std::uint32_t newId) override {
        Widget::addTo(container, newId);
        createControlManager(false);
    }
    // 'TYPE' twice: printable characters to characterTyped, every other key to keyTyped.
    void bindKeys() override { bindTextFieldKeys(controlManager); }
    void focusGained() override {
        Widget::focusGained();
        activateControls();
    }
    int focusLost() override {
        deactivateControls();
        return Widget::focusLost();
    }
    // The current key event as a character notice.
    virtual void characterTyped() { typeTextFieldCharacter(*this, *this); }
    virtual void keyTyped() = 0;

protected:
    bool writesText() const override { return this->password == 0; }
};

// A text field in window templates ('edit'): 'chrs' the length limit, 'numb' numbers only,
// 'pass' the password flag. Enter, Escape and keypad Enter go on to the window's buttons after
// the field has seen them; a key with Control or Alt that is none of its editing keys (Ctrl+W
// closing the window) goes on untouched.
class CZylTextField : public CZylTextTwin<CTextField> {
public:
    explicit CZylTextField(CContainer* parent);
    CZylTextField(CStream& stream, CContainer* parent);
    // Built by code: in the parent under the id, at (x, y), width x height.
    CZylTextField(int px, int py, int newWidth, int newHeight, CContainer* parent, const char* idText);

    std::uint32_t typeTag() const override { return makeTag("edit"); }
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    // The current key event as a key notice; Escape, Enter and keypad Enter then go on.
    void keyTyped() override;
};

// A text area in templates ('txta'), with the UI object's tags only; it keeps neither Enter
// nor Escape.
class CZylTextArea : public CZylTextTwin<CTextArea> {
public:
    explicit CZylTextArea(CContainer* parent);
    CZylTextArea(CStream& stream, CContainer* parent);

    std::uint32_t typeTag() const override { return makeTag("txta"); }
    // Escape, Enter and keypad Enter are not the area's: they go on untouched.
    void keyTyped() override;
};
