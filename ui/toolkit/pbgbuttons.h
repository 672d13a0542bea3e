// Push buttons, check boxes and radio buttons whose look is a theme bitmap with one frame per
// state: a push button 0 normal, 1 pressed, 2 disabled; a check box 0..2 unchecked, checked,
// third state, 3..5 the same while pressed, 6..8 while disabled. A push button reports
// 'actn', a check box or radio button its new state with 'chek' or 'uchk'.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "ui/toolkit/component.h"

inline constexpr std::uint32_t kNoticeCheck = makeTag("chek");
inline constexpr std::uint32_t kNoticeUncheck = makeTag("uchk");

// Label alignment bits of a push button.
enum : std::uint32_t {
    kButtonLabelRight = 0x02,
    kButtonLabelCentreX = 0x04,
    kButtonLabelBeside = 0x08,
    kButtonLabelTop = 0x10,
    kButtonLabelCentreY = 0x40,
    kButtonLabelOutside = 0x80,
};

class CPBGButton : public virtual CComponent {
public:
    explicit CPBGButton(const char* widgetName = "Button");
    ~CPBGButton() override;
    CPBGButton(const CPBGButton&) = delete;
    CPBGButton& operator=(const CPBGButton&) = delete;

    // -1 keeps the current value.
    virtual void setArtSize(int newWidth, int newHeight);
    virtual void setLabelSpace(int spaceX, int spaceY);
    virtual void layout();
    virtual void setRepeat(bool flag);
    virtual void setRepeat(float interval, bool flag);

    void setLabel(const char* text);
    void setLabelAlign(std::uint32_t bits);
    void setLabelMargins(int newMarginX, int newMarginY);
    void setEnterActivates(bool flag) { enterActivates = flag ? 1 : 0; }

    void setSize(int newWidth, int newHeight) override;
    void draw() override;
    void mouseNotice(SMouseNotice& mouse) override;
    void keyNotice(SKeyNotice& key) override;
    const char* getText(char* buffer, std::size_t size) const override;
    void setText(const char* text) override;
    void idle() override;
    void loadPieces() override;

    std::int32_t stateCount = 1;
    std::int32_t stateIndex = 0;
    std::int32_t pressed = 0;
    std::int32_t pointerInside = 0;
    char* label = nullptr;
    std::uint32_t labelAlign = 0x11;
    std::int32_t labelSpaceY = 0;
    std::int32_t labelSpaceX = 0;
    std::int32_t artHeight = 0;
    std::int32_t artWidth = 0;
    std::int32_t marginX = 0, marginY = 0;
    std::int32_t labelX = 0, labelY = 0;
    std::int32_t artX = 0, artY = 0;
    std::uint8_t escapeActivates = 0;
    std::uint8_t enterActivates = 0;
    std::uint8_t autoRepeat = 0;
    float repeatInterval = 0;
    std::int32_t lastRepeat = 0;
    std::int32_t textColour[3] = {};

private:
    bool repeatDue() const;
    void replaceLabel(const char* text);
};

class CPBGCheckBox : public virtual CComponent {
public:
    explicit CPBGCheckBox(const char* widgetName = "CheckBox");
    ~CPBGCheckBox() override;
    CPBGCheckBox(const CPBGCheckBox&) = delete;
    CPBGCheckBox& operator=(const CPBGCheckBox&) = delete;

    // Held within 0..2.
    virtual void setState(int n);

    void setLabel(const char* text);

    void setSize(int newWidth, int newHeight) override;
    void draw() override;
    void mouseNotice(SMouseNotice& mouse) override;
    const char* getText(char* buffer, std::size_t size) const override;
    void setText(const char* text) override;
    int getValue() const override { return state; }
    void setValue(int value) override { setState(value); }
    void loadPieces() override;

    std::int32_t state = 0;
    std::int32_t pressed = 0;
    std::int32_t pressedInside = 0;
    char* label = nullptr;
};

class CRadioGroup;

class CPBGRadioButton : public CPBGCheckBox {
public:
    CPBGRadioButton(CRadioGroup* group, std::uint32_t buttonId, const char* widgetName = "RadioButton");
    ~CPBGRadioButton() override;

    // Any change of a grouped button selects it.
    void setState(int n) override;
    virtual CRadioGroup* getGroup() const { return group; }
    virtual void setGroup(CRadioGroup* newGroup);
    // The state and its notice, the group left alone.
    virtual void changeState(int n);

    CRadioGroup* group = nullptr;
};

// The radio buttons of one container that exclude each other. Made by the container when its
// first radio button comes; deleted when its last member leaves.
class CRadioGroup {
public:
    explicit CRadioGroup(CContainer* owner) : container(owner) {}
    CRadioGroup(const CRadioGroup&) = delete;
    CRadioGroup& operator=(const CRadioGroup&) = delete;

    // Only for a member of this group; may delete the group.
    void remove(CPBGRadioButton* button, bool deleteWhenEmpty);
    void selectById(std::uint32_t memberId);
    // 0 when none is checked.
    std::uint32_t selectedId() const;
    int count() const { return static_cast<int>(members.size()); }

    CContainer* container;
    std::vector<CPBGRadioButton*> members;  // not owned
};

// The container's current group, made when there is none; what addChild gives a radio button.
CRadioGroup* containerRadioGroup(CContainer* container);
