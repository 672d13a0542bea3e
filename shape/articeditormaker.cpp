/*
 * Keeps the one articulated editor maker that the program installs and hands it out.
 */
#include "shape/articeditormaker.h"

#include "support/seamslot.h"

namespace {
SeamSlot<CArticEditorMaker> articMakerSlot;
}  // namespace

CArticEditorMaker* setArticEditorMaker(CArticEditorMaker* maker) { return articMakerSlot.install(maker); }

CArticEditorMaker& articEditorMaker() { return articMakerSlot.get(); }
