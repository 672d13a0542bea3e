// The scan codes of the letter keys the model editors read, beside the base's (shape/cad.h).
#pragma once

enum EEditorKey : int {
    kEditorKeyW = 17,
    kEditorKeyE = 18,
    kEditorKeyT = 20,
    kEditorKeyU = 22,
    kEditorKeyO = 24,
    kEditorKeyS = 31,
    kEditorKeyD = 32,
    kEditorKeyF = 33,
    kEditorKeyG = 34,
    kEditorKeyH = 35,
    kEditorKeyL = 38,
    kEditorKeyN = 49,
    kEditorKeyM = 50,
    kEditorKeyRightShift = 54,
};
