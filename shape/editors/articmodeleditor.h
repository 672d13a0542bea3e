// The articulated model editor ("artic> "): an articulated model turning in front of the
// camera, its display switches on keys, quarter turns of a part on Ctrl keys, mouse tools that
// pick parts, give tires their damage regions, record light locations and turn a part's
// articulation, and a command language that loads, scales, turns, crams and saves the model.
// A second model can stand beside the first to align or scale against.
#pragma once

#include <cstdint>
#include <cstdio>

#include "shape/editors/editmodel.h"
#include "shape/modeleditor.h"
#include "support/stringsb.h"

class CArticModel;
class CArticPart;
class CStream;
class CDamageRegion;
struct SAffineTransform;

class CArticModelEditor : public CModelEditor {
public:
    enum ETool { kPick = 0, kRearTires = 1, kFrontTire = 2, kLights = 3, kRotation = 4 };

    // Without a model, to be filled by "load".
    CArticModelEditor();
    // On a model that stays the caller's.
    explicit CArticModelEditor(CArticModel* borrowedModel);
    ~CArticModelEditor() override;

    // The editor as a stream object: its model under "ared", in streams of that caller tag.
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    void handleInput() override;
    void doCommand(StringSB line) override;
    // The mouse tools, once the object is drawn.
    void afterDraw() override { mouseTool(); }
    void drawObject() override;
    void drawStatus() override;

    virtual void mouseTool();
    // "cram" with the rest of its line.
    virtual void cram(StringSB& line);

    // The current part: the node numbered currentPartIndex, null when none is.
    CArticModel* currentPart() const;
    // The model's nodes, counted afresh into partCount.
    void countParts();

    CArticModel* model = nullptr;
    CEditModel editModel;
    CEditModel secondModel;
    int tool = kPick;
    int toolStep = 0;
    int displaySecondModel = 1;
    int borrowed = 0;
    double modelSize[3] = {};
    CArticModel* leftTire = nullptr;
    CArticModel* rightTire = nullptr;
    CArticModel* frontTire = nullptr;
    CDamageRegion* leftRegion = nullptr;
    CDamageRegion* rightRegion = nullptr;
    CDamageRegion* frontRegion = nullptr;
    std::FILE* lightsFile = nullptr;
    CArticModel* rotationNode = nullptr;
    int rotationAxis = 0;
    double savedRotation[3] = {};
    double rotationOffset = 0.0;

private:
    // The command handlers: each takes the line after its word and reads its own words; true
    // when what it leaves goes on to the base words.
    bool runWord(StringSB& line);
    bool load(StringSB& line);
    bool scale(StringSB& line);
    bool convert(StringSB& line);
    bool reorient(StringSB& line);
    bool rotate(StringSB& line);
    bool save(StringSB& line);
    bool settings(StringSB& line);
    bool create(StringSB& line);
    bool cramWord(StringSB& line);
    // The rows of the table that read words by position; the count of words they use, or -1
    // when the first word is none of theirs.
    int positional(const StringSB& line);
    int showOrHide(const StringSB& line, int value);
    int reduce(const StringSB& line);
    void select(const StringSB& word);
    void printNames(const StringSB& file);
    void printTree();
    void assignNames();
    void editCurrentPart();
    void swapModels();
    void copyRegions();
    void developerTest();
    void fileList(const StringSB& file);
    void exportShape(bool withParts);
    void importShape();
    void replaceModel(CArticModel* replacement);
    // Each node's import transform becomes its transform from the model frame, so the
    // designer's shape stands as the model does.
    void carryWorldTransforms();

    CArticModel& needModel(const char* message = "No model");
    void fitToModel(double factor);
    // The model turned by the rotation: the part of the node, or with `whole` every node.
    void turnNode(CArticModel& node, const SAffineTransform& rotation, bool whole);
    void relight();
    void quarterTurn(int axis, bool whole);
    void cancelTool();
    void makeSite(CArticModel& node, int number);
    void saveDetailBinaries();
    char detailLetter() const;
    void addRearTireRegions();
    void addFrontTireRegion();
    void pickNode();
    // The model's point under the mouse, marked on the screen where it shows.
    bool pickPoint(double out[3]);
    void writeLight();
    void rotationTool();
    bool borrowedModel() const { return borrowed != 0; }
};

// The nested editors of "run editor": the part editor on a node's part and the damage region
// editor on a node; the running editor's zoom comes back afterwards.
void runArticPartEditor(CArticPart& part);
void runArticDamageEditor(CArticModel& node);
