/*
 * Builds a control from a template stream, asks the global registry for a plug-in view matching
 * the control's id, and forwards size, drawing and mouse input to it. The view is looked up once,
 * in the constructor, and deleted with the control.
 */
#include "ui/toolkit/dllview.h"

#include "core/object/zylinstance.h"
#include "ui/toolkit/notices.h"

namespace {

// 1 left, 2 right, 3 both, as plug-ins count them.
std::int32_t viewButtons(std::uint32_t buttons) {
    return ((buttons & kButtonLeft) ? 1 : 0) | ((buttons & kButtonRight) ? 2 : 0);
}

}  // namespace

CZylDLLView::CZylDLLView(CStream& stream, CContainer* parent) : CZylUIObject(static_cast<CComponent&>(*this)) {
    addTo(parent, makeTag("?dll"));
    // Must come before the lookup, which needs the id from the stream; a template without one
    // leaves '?dll'.
    readFrom(stream, 1);
    CStreamableObject* made = gZylInstance ? gZylInstance->create(makeTag("view"), id) : nullptr;
    view_ = dynamic_cast<CPluginView*>(made);
    if (!view_) {
        delete made;
        return;
    }
    view_->setSize(width, height);
}

CZylDLLView::~CZylDLLView() {
    delete view_;
    view_ = nullptr;
}

void CZylDLLView::setSize(int newWidth, int newHeight) {
    CComponent::setSize(newWidth, newHeight);
    if (view_) view_->setSize(width, height);
}

void CZylDLLView::draw() {
    if (view_) view_->draw(originX, originY);
}

void CZylDLLView::mouseNotice(SMouseNotice& mouse) {
    CComponent::mouseNotice(mouse);
    if (!view_ || !mouse.isFor(this)) return;
    // Notice points and x, y share one origin: 25, 40 on a control at 20, 30 becomes 5, 10.
    const int localX = mouse.x - x, localY = mouse.y - y;
    const std::int32_t buttons = viewButtons(mouse.buttons);
    if (mouse.isButtonDown())
        view_->mouseDown(localX, localY, buttons);
    else if (mouse.isDrag())
        view_->mouseDrag(localX, localY, buttons);
    else if (mouse.isButtonUp())
        view_->mouseUp(localX, localY, buttons);
    else if (mouse.isMove())
        view_->mouseMove(localX, localY);
}
