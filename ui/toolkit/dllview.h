// A template control drawn and driven by a plug-in ('dllv'): the class registry makes the
// plug-in's view of the category 'view' whose class tag is the control's id. Without one the
// control stays empty: it draws nothing and ignores the mouse.
#pragma once

#include <cstdint>

#include "core/base/streamable.h"
#include "support/tag.h"
#include "ui/toolkit/component.h"
#include "ui/toolkit/uiobject.h"

// What the toolkit needs of a view that others draw; the plug-in host's views are these.
class CPluginView : public CStreamableObject {
public:
    virtual void* setSize(std::int32_t width, std::int32_t height) = 0;
    // At the control's screen place.
    virtual void draw(std::int32_t x, std::int32_t y) = 0;
    // Points are the control's own; buttons 1 left, 2 right, 3 both.
    virtual int mouseDown(std::int32_t x, std::int32_t y, std::int32_t buttons) = 0;
    virtual int mouseDrag(std::int32_t x, std::int32_t y, std::int32_t buttons) = 0;
    virtual int mouseUp(std::int32_t x, std::int32_t y, std::int32_t buttons) = 0;
    virtual int mouseMove(std::int32_t x, std::int32_t y) = 0;
};

class CZylDLLView : public CComponent, public CZylUIObject {
public:
    CZylDLLView(CStream& stream, CContainer* parent);
    ~CZylDLLView() override;
    std::uint32_t typeTag() const override { return makeTag("dllv"); }

    void setSize(int newWidth, int newHeight) override;
    void draw() override;
    void mouseNotice(SMouseNotice& mouse) override;

    CPluginView* view() const { return view_; }

private:
    CPluginView* view_ = nullptr;
};
