// What the model tools reach of the content tools above them: pick lists and entry boxes,
// the texture crammer and the shape designer's model. Start-up installs the content tools'
// own; until then every question answers cancelled, the crammer refuses and the designer's
// model is empty.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// A texture to cram: its texture and height map names and the coordinate range it covers.
struct SModelCramEntry {
    std::string texture;
    std::string heightMap;
    float minU = 0, maxU = 0, minV = 0, maxV = 0;
};

// The crammer's parameters the model tools set; the rest keep the crammer's defaults.
struct SModelCramParams {
    std::string baseName;
    int pageSize = 256;
    int afterPageSize = 5;
    int mapCount = 1;
    int timeLimit = 0;
    int last = 0;
};

// One polygon of the designer's model: corners index its vertex and normal tables, u and v
// are texture coordinates times 256.
struct SDesignerPolygonView {
    int kind = 2;
    std::string texture;
    std::vector<int> corners;
    std::vector<int> u, v;
    int part = 0;
};

// The articulated model editor's cram of the designer's model: the crammer's defaults but for
// these; interactive asks the user for everything instead.
struct SDesignerCramRequest {
    std::string baseName;
    int pageWidth = 256;
    int fillPercent = 80;
    int afterFill = 0;  // the field after the fill percentage
    int levels = 2;     // the field that defaults to 2
    bool interactive = false;
};

class IModelTools {
public:
    virtual ~IModelTools() = default;

    // A pick list of rows (a tab splits columns); the chosen row, negative when cancelled.
    // Null button texts keep the window's own; an empty one hides the button.
    virtual int pick(const char* title, const std::vector<std::string>& rows, int startRow, const char* okText,
                     const char* cancelText);
    // An entry box proposing value (or the buffer's text); false when cancelled. size is the
    // buffer's bytes, the ending zero included.
    virtual bool inputNumber(const char* prompt, double& value, double minimum, double maximum);
    virtual bool inputString(const char* prompt, char* buffer, int size);

    virtual void resetCramList() {}
    virtual void setCramLimit(int limit) {}
    virtual void setCramSourceExtension(const char* extension) {}
    virtual void addCramEntry(const SModelCramEntry& entry) {}
    virtual int findCramEntry(const SModelCramEntry& entry) { return -1; }
    virtual int cramEntryPage(int index) { return -1; }
    virtual std::string cramPageName(int page, int which) { return {}; }
    virtual int getCramPageCount() { return 0; }
    // Remaps (u, v) of texture entry `index` into its page.
    virtual void fixupCramUV(int index, float& u, float& v) {}
    // Packs the listed textures; false with the reason in errorText (256 bytes).
    virtual bool cramTextures(const SModelCramParams& params, char* errorText);

    virtual int designerPolygonCount() { return 0; }
    virtual bool designerPolygon(int index, SDesignerPolygonView& out) { return false; }
    virtual int designerVertexCount() { return 0; }
    // Position and normal of a vertex of the designer's tables; false outside them.
    virtual bool designerVertex(int index, float position[3], float normal[3]) { return false; }
    // Stores a vertex at index (the tables grow to hold it); false when they cannot.
    virtual bool setDesignerVertex(int index, const float position[3], const float normal[3]) { return false; }
    virtual void setDesignerVertexCount(int count) {}
    virtual int designerPartNumber() { return 0; }
    virtual void setDesignerPartNumber(int part) {}
    // Adds a polygon and announces it to the designer.
    virtual void addDesignerPolygon(const SDesignerPolygonView& polygon) {}
    // The designer's whole model: its shading flag, its part names, and emptying it (part
    // number, polygon count and vertex count back to 0).
    virtual bool designerIsGouraud() { return false; }
    virtual void setDesignerGouraud(bool on) {}
    virtual int designerPartCount() { return 0; }
    virtual std::string designerPartName(int part) { return {}; }
    virtual void setDesignerPartName(int part, const char* name) {}
    virtual void emptyDesignerModel() {}

    // ---- the S3D imports and the aircraft model editor ----
    // The toolkit's "Warning" and "Error" boxes.
    virtual void showWarning(const char* text) {}
    virtual void showError(const char* text) {}
    // A percentage window over a long read: opened with its title, set 0..100, closed.
    virtual void openProgress(const char* title) {}
    virtual void setProgress(int percent) {}
    virtual void closeProgress() {}
    // A file of folder matching pattern, or a name to save under (preset from name and given
    // the extension when it has no dot); the bare name goes to name (256 bytes). False when
    // cancelled.
    virtual bool chooseFile(const char* title, const char* folder, const char* pattern, char* name) { return false; }
    virtual bool askFileName(const char* title, const char* folder, const char* extension, char* name) {
        return false;
    }
    // The designer's steps of the aircraft import: read a model file of "models" into its model
    // (by its extension: ".BIN" a binary model, ".S3D", ".SMF", else a designer model), cram its
    // textures (mode as the designer takes it), detach its faces, weld its vertices
    // (distance and normal tolerance in degrees, without asking) and compute its normals.
    virtual bool loadDesignerModel(const char* name) { return false; }
    virtual bool cramDesignerTextures(const SModelCramParams& params, int mode) { return false; }
    virtual void detachDesignerFaces() {}
    virtual void weldDesignerVerticesQuietly(double distance, double degrees) {}
    virtual void computeDesignerNormals() {}

    // ---- the simple model editor's questions and screen ----
    // Three numbers typed as x,y,z.
    virtual bool inputVector(const char* prompt, double vector[3]) {
        (void)prompt, (void)vector;
        return false;
    }
    // The toolkit's status window.
    virtual void showStatus(const char* text) { (void)text; }
    // A browser over the program folder's files matching a pattern: the chosen path (256
    // bytes); false when cancelled.
    virtual bool browseFile(const char* title, const char* pattern, char* path) {
        (void)title, (void)pattern, (void)path;
        return false;
    }
    // Whether Esc is held down now.
    virtual bool escapeHeld() { return false; }
    // The toolkit's blinking drawing colour (0xAARRGGBB).
    virtual std::uint32_t blinkColor() { return 0xFFFFFFFFu; }
    // Clears the screen, writes the lines from the top, shows the frame and waits for a typed
    // key: its upper case, 27 for Esc (also when the program is quitting).
    virtual int menuKey(const std::vector<std::string>& lines) {
        (void)lines;
        return 27;
    }
    // Text lines on a screen of their own: cleared, one line at a pixel row (the frame shown
    // after it), and a wait for any key, whose code is returned (27 when quitting).
    virtual void clearTextScreen() {}
    virtual void showTextLine(int row, const char* text) { (void)row, (void)text; }
    virtual int textScreenHeight() { return 480; }
    virtual int waitForAnyKey() { return 27; }
    // The multi-cram batch's designer part models: part i of the designer's model taken out
    // as a model of its own (false when there is no memory for it), its name, fitted to a
    // binary model file of "models" (false when there is none), stored back as the designer's
    // whole model, and all of them freed. The designer's model written as a binary model (unit
    // scale, the writer's first and last options).
    virtual bool takeDesignerPartModel(int part) {
        (void)part;
        return false;
    }
    virtual std::string designerPartModelName(int model) {
        (void)model;
        return {};
    }
    virtual bool fitDesignerPartModel(int model, const char* binaryFile) {
        (void)model, (void)binaryFile;
        return false;
    }
    virtual void storeDesignerPartModel(int model) { (void)model; }
    virtual void freeDesignerPartModels() {}
    virtual bool writeDesignerBinary(const char* fileName, char firstOption, char lastOption) {
        (void)fileName, (void)firstOption, (void)lastOption;
        return false;
    }

    // ---- the articulated model and part through the designer, and the editors' text screens ----
    // The designer's model as a designer model file of "models"; false when it is not written.
    virtual bool saveDesignerModel(const char* fileName) { return false; }
    // The designer's vertex weld (tolerance, and the second value or -1) and its coplanar
    // polygon merge (angle in degrees) on its model.
    virtual void weldDesignerVertices(double tolerance, double second) {}
    virtual void mergeDesignerPolygons(double angle) {}
    // Shows the frame drawn so far and waits for a key.
    virtual void presentAndWaitForKey() {}
    // Crams the textures of the designer's model into pages, its coordinates moved onto them;
    // false with the reason in errorText (256 bytes).
    virtual bool cramDesignerModel(const SDesignerCramRequest& request, char* errorText) { return false; }
};

// The model world's tools (`CModelWorld::tools`), else the answer-cancelled ones.
IModelTools& modelTools();
