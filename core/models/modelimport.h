// S3D meshes into multi-part models: the import with its options (and their dialog), and the
// batch importer over a list file of S3D names, cram sizes and heights.
#pragma once

#include <string>
#include <vector>

#include "core/math/vector.h"

class C3DModel;

struct SImportOptions {
    int cramSize = 256;  // -1: do not cram; else 64 .. 1024
    bool preserveParts = true;
    float tilingClamp = 3.0f;  // shown and kept; the mesh's own clamp decides
    SVector scale{1.0, 1.0, 1.0};
    bool weldVertices = true;
    float vertexTolerance = 0.01f;
    float normalTolerance = 80.0f;  // degrees; 180 or more ignores polygon normals
    bool discardExtraFrames = false;
    bool keepSourceNames = false;
    std::string cramBaseName;
    std::string sourcePath;    // empty: the paths in the S3D file
    std::string sourceFormat;  // an extension; empty: those in the S3D file
    int cramOption = 0;
    bool weldAcrossParts = false;
};

// The import options dialog over the mesh's file name and counts; false when cancelled.
class CEdMesh;
bool askImportOptions(CEdMesh& mesh, const char* path, SImportOptions& options, int& lastScaleChoice);

// The batch importer: its question, the list file and the results list.
void batchImport();
// One list file's results rows, each model imported and saved as it goes; false when the file
// does not open.
bool runBatchList(const char* listPath, std::vector<std::string>& results);
