// The designer's model files: the .MDL text model with its separating-plane tree, the .S3D
// import, the "input.lst" corner list and the bridge to simple models (.SMF). Readers of
// files from elsewhere refuse what would not fit the designer's tables.
#pragma once
#include <cstdio>
#include <string>

// By extension: ".BIN" the display list, ".S3D" the import, ".SMF" the simple model, any other
// the .MDL model of the "models" folder. 1 on success, 0 on failure.
int loadDesignerModel(const char* name);
// Sorts the polygons by texture and writes the .MDL model to the "models" folder; false when
// the file cannot be written.
bool saveDesignerModel(const char* name);
int importS3D(const char* name);
// "input.lst" in the "models" folder; fatal when it cannot be written.
void writeInputList();

// Named polygons in ascending name order (case ignored), untextured ones last, stable.
void sortDesignerPolygonsByTexture();

// The .MDL reader and writer over open streams. The reader replaces the model; false with the
// message in error (the caller shows it and empties the model).
bool readDesignerModelText(std::FILE* file, const char* name, std::string& error);
void writeDesignerModelText(std::FILE* file);

// How an .S3D import refreshes its textures into "art".
enum EDesignerTextureRefresh { kRefreshNone = 0, kRefreshFromPaths = 1, kRefreshFromFolder = 2 };
// The .S3D reader over an open stream (path names it in messages): the model replaced, the
// textures copied as refresh says (sourceFolder for kRefreshFromFolder). False with the
// message in error. Boxes and progress windows show only when interactive.
bool readS3DText(std::FILE* file, const char* path, int refresh, const char* sourceFolder, bool interactive,
                 std::string& error);
// Copies one texture's ".raw", ".act" and ".opa" from the folder into "art"; only files inside
// the program folder are taken. False with the message when the texture is skipped.
bool refreshTextureIntoArt(const char* folder, const char* name, std::string& error);

// The designer's boxes: the toolkit's error box, status box and the name prompts.
void showDesignerError(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The shared Ctrl+L and Ctrl+S commands.
void loadModelCommand();
void saveModelCommand();
