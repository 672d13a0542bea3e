// The content tools as the model tools reach them: pick lists, entry boxes, boxes and screens,
// the crammer and the designer's model, files and part models. Start-up installs one.
#pragma once
#include <memory>
#include <vector>

#include "core/models/modeltools.h"

class CVSEModel;

class CShapeModelTools : public IModelTools {
public:
    CShapeModelTools();
    ~CShapeModelTools() override;
    int pick(const char* title, const std::vector<std::string>& rows, int startRow, const char* okText,
             const char* cancelText) override;
    bool inputNumber(const char* prompt, double& value, double minimum, double maximum) override;
    bool inputString(const char* prompt, char* buffer, int size) override;
    void resetCramList() override;
    void setCramLimit(int limit) override;
    void setCramSourceExtension(const char* extension) override;
    void addCramEntry(const SModelCramEntry& entry) override;
    int findCramEntry(const SModelCramEntry& entry) override;
    int cramEntryPage(int index) override;
    std::string cramPageName(int page, int which) override;
    int getCramPageCount() override;
    void fixupCramUV(int index, float& u, float& v) override;
    bool cramTextures(const SModelCramParams& params, char* errorText) override;

    int designerPolygonCount() override;
    bool designerPolygon(int index, SDesignerPolygonView& out) override;
    int designerVertexCount() override;
    bool designerVertex(int index, float position[3], float normal[3]) override;
    bool setDesignerVertex(int index, const float position[3], const float normal[3]) override;
    void setDesignerVertexCount(int count) override;
    int designerPartNumber() override;
    void setDesignerPartNumber(int part) override;
    void addDesignerPolygon(const SDesignerPolygonView& polygon) override;
    bool designerIsGouraud() override;
    void setDesignerGouraud(bool on) override;
    int designerPartCount() override;
    std::string designerPartName(int part) override;
    void setDesignerPartName(int part, const char* name) override;
    void emptyDesignerModel() override;

    // ---- the S3D imports and the aircraft model editor ----
    void showWarning(const char* text) override;
    void showError(const char* text) override;
    void openProgress(const char* title) override;
    void setProgress(int percent) override;
    void closeProgress() override;
    bool chooseFile(const char* title, const char* folder, const char* pattern, char* name) override;
    bool askFileName(const char* title, const char* folder, const char* extension, char* name) override;
    bool loadDesignerModel(const char* name) override;
    bool cramDesignerTextures(const SModelCramParams& params, int mode) override;
    void computeDesignerNormals() override;

    // ---- the simple model editor's questions and screens ----
    bool inputVector(const char* prompt, double vector[3]) override;
    void showStatus(const char* text) override;
    bool browseFile(const char* title, const char* pattern, char* path) override;
    bool escapeHeld() override;
    std::uint32_t blinkColor() override;
    int menuKey(const std::vector<std::string>& lines) override;
    void clearTextScreen() override;
    void showTextLine(int row, const char* text) override;
    int textScreenHeight() override;
    int waitForAnyKey() override;

    // ---- the articulated model's text screens ----
    void presentAndWaitForKey() override;

    // ---- the designer's files, part models and cram for the model tools ----
    bool saveDesignerModel(const char* fileName) override;
    bool cramDesignerModel(const SDesignerCramRequest& request, char* errorText) override;
    bool takeDesignerPartModel(int part) override;
    std::string designerPartModelName(int model) override;
    bool fitDesignerPartModel(int model, const char* binaryFile) override;
    void storeDesignerPartModel(int model) override;
    void freeDesignerPartModels() override;
    bool writeDesignerBinary(const char* fileName, char firstOption, char lastOption) override;
    void weldDesignerVertices(double tolerance, double second) override;
    void mergeDesignerPolygons(double angle) override;
    void detachDesignerFaces() override;
    void weldDesignerVerticesQuietly(double distance, double degrees) override;

private:
    CVSEModel* partModel(int model) const;
    // The text screen's lines as shown so far, white.
    void drawTextScreen() const;

    bool progressOpen_ = false;
    struct STextLine {
        int row;
        std::string text;
    };
    std::vector<STextLine> textScreen_;
    std::vector<std::unique_ptr<CVSEModel>> partModels_;
};

// The crammer's record for the model tools' parameters: the rest keep the crammer's defaults.
struct SCramTexParams;
SCramTexParams cramParamsOf(const SModelCramParams& params);

// The toolkit's warning box and status box, for the model tools' seams.
void showDesignerWarning(const char* text);
void showDesignerStatus(const char* text);
