// How the object editor gets an articulated model editor: the articulated editors live above
// this folder, so the program installs a maker. Without one none is made.
#pragma once

class CCad;

class CArticEditorMaker {
public:
    virtual ~CArticEditorMaker() = default;
    // A new articulated model editor the caller owns; null when none can be made.
    virtual CCad* makeArticEditor() { return nullptr; }
};

// Returns the previous maker (null for the silent one); null puts the silent one back.
CArticEditorMaker* setArticEditorMaker(CArticEditorMaker* maker);
CArticEditorMaker& articEditorMaker();
