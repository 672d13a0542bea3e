// The scan codes of the letter keys the model editors read, beside the base's (shape/cad.h).
#pragma once

enum EEditorKey : int {
    kEditorKeyW = 17,
    kEditorKeyR = 19,
    kEditorKeyT = 20,
    kEditorKeyU = 22,
    kEditorKeyA = 30,
    kEditorKeyS = 31,
    kEditorKeyD = 32,
    kEditorKeyF = 33,
    kEditorKeyG = 34,
    kEditorKeyH = 35,
    kEditorKeyL = 38,
    kEditorKeyB = 48,
    kEditorKeyM = 50,
};
