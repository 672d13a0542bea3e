// Behaviour plugged onto a component from outside. An attachment sees every hooked operation
// of the components it is attached to, before and after the component itself; a "before" hook
// that answers false holds back the component's own handling of that one call and every
// "after" hook of it. Attachments are reference counted and may be shared by many
// components, so the state of an interaction in progress belongs to the attachment.
#pragma once
#include <cstdint>

#include "support/dslist.h"
#include "support/safeptr.h"

class CComponent;
struct SCommandNotice;
struct SKeyNotice;
struct SMouseNotice;

class CAttachment : public SafePtrBase {
public:
    // The creator holds the first reference.
    CAttachment() = default;
    CAttachment(const CAttachment&) = delete;
    CAttachment& operator=(const CAttachment&) = delete;
    ~CAttachment() override = default;

    virtual bool beforeIdle(CComponent*) { return true; }
    virtual void afterIdle(CComponent*) {}
    virtual bool beforeDraw(CComponent*) { return true; }
    virtual void afterDraw(CComponent*) {}
    virtual bool beforeDrawNested(CComponent*) { return true; }
    virtual void afterDrawNested(CComponent*) {}
    virtual bool beforeDrawChildren(CComponent*) { return true; }
    virtual void afterDrawChildren(CComponent*) {}
    virtual bool beforeDrawChildrenNested(CComponent*) { return true; }
    virtual void afterDrawChildrenNested(CComponent*) {}
    virtual bool beforeBackground(CComponent*) { return true; }
    virtual void afterBackground(CComponent*) {}
    virtual bool beforeForeground(CComponent*) { return true; }
    virtual void afterForeground(CComponent*) {}
    virtual bool beforeCommand(CComponent*, SCommandNotice&) { return true; }
    virtual void afterCommand(CComponent*, SCommandNotice&) {}
    virtual bool beforeMouse(CComponent*, SMouseNotice&) { return true; }
    virtual void afterMouse(CComponent*, SMouseNotice&) {}
    virtual bool beforeKey(CComponent*, SKeyNotice&) { return true; }
    virtual void afterKey(CComponent*, SKeyNotice&) {}
    virtual bool beforeFocusGained(CComponent*) { return true; }
    virtual void afterFocusGained(CComponent*) {}
    virtual bool beforeFocusLost(CComponent*) { return true; }
    virtual void afterFocusLost(CComponent*) {}
    virtual bool beforeCursor(CComponent*) { return true; }
    virtual void afterCursor(CComponent*) {}
    // Asked of a component's first attachment when a button goes down on it: negative for no
    // opinion (the component takes the focus), 0 for "only when enabled", positive for "yes".
    virtual int acceptsFocus(CComponent*) { return -1; }

    void addReference() { ++referenceCount; }
    // Drops one reference; the attachment deletes itself when none is left.
    void release();

    int enabled = 1;
    int referenceCount = 1;
};

// The attachments of one component, in the order they were added; never deletes them (their
// references do).
class CAttachmentList : public DSTypedList<CAttachment> {
public:
    CAttachmentList() : DSTypedList(true) {}
};

class CAttachmentIter : public DSTypedIter<CAttachment> {
public:
    using DSTypedIter::DSTypedIter;
};
