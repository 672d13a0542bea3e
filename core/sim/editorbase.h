// The stack of editors the frame draws and simulates through: the situation at the bottom,
// the scenery editor and the content tools pushed above it. The frame always works through
// the top entry.
#pragma once

class CEditorBase {
public:
    // Pushes the new entry; the previous top stays below it.
    CEditorBase();
    // Pops the entry when it is the top.
    virtual ~CEditorBase();
    CEditorBase(const CEditorBase&) = delete;
    CEditorBase& operator=(const CEditorBase&) = delete;

    virtual void draw3D() {}
    virtual void draw2D() {}
    virtual void simulatePass() {}

    CEditorBase* below() const { return below_; }
    // The top entry; null when the stack is empty.
    static CEditorBase* top();

private:
    CEditorBase* below_;
};
