// CMini3D: the floating-point 3D pipeline every 3D drawing passes through. It keeps the
// camera, a stack of ten model transforms, the render state and the texture binding, and
// draws indexed triangle lists in four vertex formats: through the bound renderer while one
// is active and offers the entry, else through its own vertex path (vertexpath.cpp).
// All state is global; there are no instances.
#pragma once
#include <cstdint>

#include "engine/pipeline_seams.h"
#include "engine/vertex.h"

struct SVector;
struct SFloatMatrix3x3;

constexpr int kMini3DVertexCount = 10000;
constexpr int kMini3DMatrixDepth = 10;

// One matrix-stack entry: 31 floats.
struct SMini3DMatrix {
    float rotation[9];    // scaled: column 0 by scaleX, column 1 by scaleY
    float eye[3];         // the eye in this entry's local frame
    float light[3];       // light direction times intensity, local frame
    float transform[16];  // the renderer's local-to-view matrix, row-vector form, unscaled
};
static_assert(sizeof(SMini3DMatrix) == 31 * 4);

// The factor 2D positions are scaled by for the renderer's viewport; 1 when frame and screen match.
extern float resolutionFactor;

class CMini3D {
public:
    // ---- camera ----
    static float eyePosition[3];
    static float viewAngles[3];
    static float projectionScale;
    static float scaleX, scaleY, inverseScaleX, inverseScaleY;
    static float inverseView[9];
    static float depthNear, depthFar;
    static float viewportLeft, viewportTop, viewportRight, viewportBottom;
    static float viewportHalfWidth, viewportNegHalfHeight, viewportCenterX, viewportCenterY;
    static int orthographic;

    // ---- matrix stack ----
    static SMini3DMatrix matrixStack[kMini3DMatrixDepth];
    static int matrixDepth;
    static SMini3DMatrix* currentMatrix;

    // ---- render state ----
    static int renderFlags, depthFlags, fogEnabled, blendingEnabled, destBlend, multiTextureBlend, cullMode,
        clippingEnabled;
    // The shadow decals are not drawn while set; whole-list mode draws a decal's terrain at once.
    static int shadowsSuppressed, wholeListShadows;
    static float fogColor[3];
    static float fogStart, fogEnd, fogScale;
    static std::uint32_t softwareFogColor;
    static float ambientLight, diffuseFactor, specularFactor, specularPower;
    static float lightColor[3];
    static float alpha;

    // ---- buffers and counters ----
    static SVertex* vertexBuffer;
    static SClipVertex* workVertexList;
    static int trianglesDrawn, verticesDrawn, listsDrawn;
    static int drawingToMemory;

    // Puts every field back to its value at program start (buffers are kept).
    static void resetState();

    // ---- aligned blocks (vertexbuf.cpp) ----
    static void* alloc32(int units);
    static void free32(void* pointer);
    static void* realloc32(void* pointer, int units);

    // ---- life cycle and frame ----
    static int init();
    static void free();
    static int reinitVideoMode();
    static void presentFrame();
    static int beginScene();
    static int endScene();
    static int lockFrame();
    static int unlockFrame();
    static void clearFrame();
    static void clearZBuffer();

    // ---- view and projection ----
    static void setEyePosition(const SVector& eye);
    static void getEyePosition(SVector& out);
    static void setEyePosition(double x, double y, double z);
    static void setProjectionScale(float scale);
    static void setZoom(float zoom);
    static float getZoom();
    static void setViewAngles(double a0, double a1, double a2);
    static void setViewMatrix(const SFloatMatrix3x3& m);
    // The view from a row-major 3 x 3 and the three angles it was made from.
    static void setViewRotation(const float m[9], const float angles[3]);
    static void getViewAngles(double& a0, double& a1, double& a2);
    static void translateTo(const SVector& origin);
    static void translateTo(double x, double y, double z);
    static void getTranslation(SVector& out);
    static void setDepthRange(float nearZ, float farZ);
    static void setViewport(float left, float top, float right, float bottom);
    static void getViewport(float* left, float* top, float* right, float* bottom);
    // Hands the renderer the current transform and the projector matrix times the object's
    // place in the world (objecttransform.h); the renderer's answer, 0 when it has no entry.
    static int setTextureProjection(const float* projector, int value);

    // ---- matrix stack ----
    static const float* getInverseMatrix();
    static void updateInverseMatrix(SMini3DMatrix& entry);

    // ---- projection and visibility ----
    // The current matrix's eye and rotation and the projection, read once for many points.
    struct SClipView {
        float eye[3], rotation[9];
        float halfWidth, halfHeight;
        bool orthographic;
        // A point in the matrix's frame, relative to the eye, on the view's axes.
        void toView(const float* p, float* v) const {
            const float dx = p[0] - eye[0], dy = p[1] - eye[1], dz = p[2] - eye[2];
            const float* r = rotation;
            v[0] = dx * r[0] + dy * r[3] + dz * r[6];
            v[1] = dx * r[1] + dy * r[4] + dz * r[7];
            v[2] = dx * r[2] + dy * r[5] + dz * r[8];
        }
        // Bits 0-3: beyond the right, left, top and bottom sides of a view point.
        int sideBits(const float* v) const {
            int code = 0;
            if (orthographic) {
                if (v[0] > halfWidth) code |= 1;
                if (v[0] < -halfWidth) code |= 2;
                if (v[1] > halfHeight) code |= 4;
                if (v[1] < -halfHeight) code |= 8;
            } else {
                if (v[0] > v[2]) code |= 1;
                if (v[0] < -v[2]) code |= 2;
                if (v[1] > v[2]) code |= 4;
                if (v[1] < -v[2]) code |= 8;
            }
            return code;
        }
        // clipCodes of the point.
        int codes(const float* p) const {
            float v[3];
            toView(p, v);
            int code = sideBits(v);
            if (orthographic ? v[2] < 1 : v[2] <= 0) code |= 0x10;
            return code;
        }
    };
    static SClipView clipView();
    // The side bits, and 0x10 where the point is behind the eye (or, orthographic, nearer than 1).
    static int clipCodes(const float* point);
    static int clipCodesWithDepth(const float* point);
    static float depthOf(const float* point);
    static float projectedSize(const float* point, float extent);
    static int isSphereVisible(const float* centre, float radius);
    static void screenToWorld(float x, float y, float* out);
    static void viewToWorldDirection(const float* v, float* out);
    static void viewToWorld(const float* v, float* out);

    // ---- textures ----
    static void* useTexture(STextureRef& ref, int stage);
    static void useTextureIndex(int stage);
    static void updateTextureImage(STextureRef& ref, const void* pixels, int width, int height, const void* palette);
    static void updateTextureImageBGRA(STextureRef& ref, const void* pixels, int width, int height);
    static bool isTextureLoaded(STextureRef& ref);
    static int setMultiTextureBlend(int mode);
    static void setTextureClamp(int uClamp, int vClamp, int stage);

    // ---- render state ----
    static int setZBufferMode(int flags);
    static void enableFog();
    static void disableFog();
    static void setFog(int red, int green, int blue, float start, float end);
    static int getFogColor();
    static void enableBlending();
    static void disableBlending();
    static void setAlpha(float a);
    static void enableClipping();
    static void disableClipping();
    static int isClippingEnabled();

    // ---- lights and material ----
    static void setAmbientLight(float level);
    static void setLightConstants(float diffuse, float specular, float power);
    static void setLightColor(float red, float green, float blue);

    // ---- memory target ----
    static void beginRenderToMemory(int width, int height, std::uint32_t* pixels, int orthographicFlag);
    static void endRenderToMemory();

    // ---- polygon lists ----
    static void drawPolyList(SVertex* v, int n, const std::uint16_t* indices, int triangles);
    static void drawPolyListD3DL(SLitVertex* v, int n, const std::uint16_t* indices, int triangles);
    static void drawPolyListL(SColorVertex* v, int n, const std::uint16_t* indices, int triangles);
    static void drawPolyListD3DTL(SD3DTLVertex* v, int n, const std::uint16_t* indices, int triangles);
    static void drawOptimizedMesh(void*& mesh, std::uint32_t& uploadState, SVertex* v, int n,
                                  const std::uint16_t* indices, int triangles, SUVBasisVectors* basis);
    static void drawLineList(SLitVertex* v, int n);

    // ---- software vertex path (vertexpath.cpp) ----
    static int transformToEye(const float* position, SClipVertex& out);
    // A point already in eye space projected to the screen, with its clip codes.
    static int projectEyeSpace(float x, float y, float z, SClipVertex& out);
    static void computeVertexColor(const SVertex& v, float* out);
    static float fogFactor(float z);
    static void drawClipVertexList(SClipVertex* list, int n, const std::uint16_t* indices, int triangles, int outcodes);
    static void clipTriangle(const SClipVertex& a, const SClipVertex& b, const SClipVertex& c);
    static void emitTriangle(const SClipVertex& a, const SClipVertex& b, const SClipVertex& c);
    static void flushBatch();
    static void clipPolygon(const SClipVertex* vertices, int count);
    static SClipVertex* workList();  // allocates the working block on first use
};

// The matrix stack's free operations.
void pushMini3DMatrix(double a0, double a1, double a2, double ox, double oy, double oz);
void pushMini3DMatrixRotation(const SFloatMatrix3x3& m, double ox, double oy, double oz);
// Row-major 3 x 3 as stored; the entry turns by its transpose.
void pushMini3DMatrixRotation(const float m[9], double ox, double oy, double oz);
void pushMini3DTranslation(double ox, double oy, double oz);
int popMini3DMatrix();
int setMini3DCulling(int mode);
int setMini3DDestBlend(int mode);
void setMini3DLightVector(const SVector& direction, float intensity);
void setMini3DLightVector(const float direction[3], float intensity);
int getMipMapping();

void computeTangentBasis(const SVertex* vertices, int vertexCount, const std::uint16_t* indices, int triangleCount,
                         SUVBasisVectors* basis);
