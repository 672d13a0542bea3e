// The articulated model editor's file: the model under edit with its display settings (the
// edit model), saved and loaded as a ".fed" stream of the models folder. A binary file also
// carries the textures the model's parts name, and loading it puts them back into "art".
#pragma once

#include "core/base/streamable.h"

class CArticModel;
class CStream;

class CEditModel : public CStreamableObject {
public:
    static constexpr int kBaseNameLength = 4;

    CEditModel() = default;
    CEditModel(const CEditModel& other) : CStreamableObject(other) { *this = other; }
    // Shares the other's model; the base name is cut to four characters.
    CEditModel& operator=(const CEditModel& other);

    int handleTag(const char* tagText, CStream& stream) override;
    // Nothing without a model; the settings, then the model last.
    void writeBody(CStream& stream) override;

    // A new edit model around a new model read from "models\<name>" (mode: 1 binary, 2
    // text), measured, numbered and lit. The caller owns both.
    static CEditModel* load(const char* name, int mode);

    // Keeps at most four characters.
    void setBaseName(const char* text);

    CArticModel* model = nullptr;  // not owned
    char baseName[kBaseNameLength + 1] = {};
    int modelNameFlag = 0;
    int showOriginFlag = 0;
    int showOriginIndex = 0;
    int showPivotFlag = 0;
    int showPivotIndex = 0;
    int showBoxFlag = 0;
    int showBoxIndex = 0;
    int showSubTreeBoxFlag = 0;
    int showSubTreeBoxIndex = 0;
    int showSizeFlag = 0;  // not stored
    int showDamageRegionsFlag = 0;
    int partCount = 0;  // not stored
    int cramTextured = 0;
    int currentPartIndex = 0;
    int showCurrentPartFlag = 0;
    int wireframe = 1;
    int levelOfDetail = 0;  // 0 high, 1 medium, 2 low
};

// The ".fed" file around an edit model ("fedf" streams).
class CFlightEditorFormat : public CStreamableObject {
public:
    static constexpr int kBinary = 1;
    static constexpr int kText = 2;

    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;

    // "models\<name>"; a file that cannot be made or opened is fatal.
    void save(const char* name, int fileMode);
    void open(const char* name, int fileMode);

    CEditModel* editModel = nullptr;  // not owned
    int mode = kText;
};

// Whether a texture name carried by a file may be written into "art": a plain file name,
// no folder, drive or parent step in it.
bool isPlainTextureName(const char* name);
