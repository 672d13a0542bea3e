// The tab control: one of several pages shown at a time under a row of tab buttons, one per
// page. The buttons run left to right and wrap into further rows when the control is too
// narrow; the shown page fills the rest inside the theme's border pieces, and its button is
// disabled so that it reads as the current tab.
#pragma once
#include <cstdint>

#include "support/dslist.h"
#include "ui/toolkit/component.h"
#include "ui/toolkit/pbgbuttons.h"

class CTabButton;

class CTabPage : public CContainer {
public:
    CTabPage(std::uint32_t pageId, const char* widgetName);

    // Its children still get their notices through the container's dispatch.
    void commandNotice(SCommandNotice&) override {}
    void mouseNotice(SMouseNotice&) override {}
    void keyNotice(SKeyNotice&) override {}

    CTabButton* button = nullptr;  // not owned: a child of the control
};

class CTabButton : public CPBGButton {
public:
    // Its label centred on the art.
    CTabButton(std::uint32_t buttonId, const char* labelText, const char* widgetName);

    CTabPage* page = nullptr;
};

class CTabPageList : public DSTypedList<CTabPage> {
public:
    CTabPageList() : DSTypedList(false) {}
};

class CTabPageIter : public DSTypedIter<CTabPage> {
public:
    using DSTypedIter::DSTypedIter;
};

class CTabControl : public CContainer, public CEventNotice {
public:
    // Its id '****'; it hears its own buttons' notices.
    explicit CTabControl(const char* widgetName = "TabControl");
    // The shown page first leaves the children, the list deletes the pages, the container the
    // buttons.
    ~CTabControl() override;

    // The first page is selected whatever `select` says.
    virtual CTabPage* addPage(std::uint32_t pageId, const char* label, bool select);
    virtual CTabPage* findPage(std::uint32_t pageId) const;
    // 0-based; null beyond the pages.
    virtual CTabPage* pageAt(int index) const;
    virtual void selectPage(CTabPage* page);
    virtual void selectPageById(std::uint32_t pageId);
    virtual void removePage(std::uint32_t pageId);
    virtual const char* getPageLabel(std::uint32_t pageId) const;
    virtual void setPageLabel(std::uint32_t pageId, const char* label);
    // What addPage makes; the streamed control makes its own classes here.
    virtual CTabPage* newPage(std::uint32_t pageId);
    virtual CTabButton* newButton(std::uint32_t buttonId, const char* label);
    virtual void deselectPage(CTabPage* page);
    virtual void layoutButtons();

    int eventNotice(CComponent* component, std::uint32_t event, std::intptr_t data) override;

    void setSize(int newWidth, int newHeight) override;
    // The frame starts below the buttons.
    void draw() override;
    void commandNotice(SCommandNotice&) override {}
    void mouseNotice(SMouseNotice&) override {}
    void keyNotice(SKeyNotice&) override {}
    // Every page is asked, hidden ones too.
    CComponent* findById(std::uint32_t findId) override;
    void setText(const char*) override {}
    int getValue() const override { return 0; }
    void setValue(int) override {}
    // BUTTONWIDTH and BUTTONSPACE of the theme.
    void loadPieces() override;

    int pageCount() const { return static_cast<int>(pages.count()); }

    CTabPage* currentPage = nullptr;
    CTabPageList pages;  // owns the pages
    std::int32_t buttonWidth = -1;
    std::int32_t buttonSpace = 0;
    std::int32_t buttonRowsBottom = 0;
    std::int32_t pageX = 0, pageY = 0;
    std::int32_t pageWidth = 0, pageHeight = 0;
};
