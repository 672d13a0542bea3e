#include "core/sim/editorbase.h"

namespace {
CEditorBase* topEditor = nullptr;
}  // namespace

CEditorBase::CEditorBase() : below_(topEditor) { topEditor = this; }

CEditorBase::~CEditorBase() {
    if (topEditor == this) topEditor = below_;
}

CEditorBase* CEditorBase::top() { return topEditor; }
