// The renderer library over OpenGL (compatibility profile). One source, built twice: with
// ZYL_RENDERER_TL the full display interface with device transform and lighting, without
// it the reduced one for which the host transforms and lights. Direct3D's conventions are
// kept at the interface: 0..1 depth, y down with pixel centres on integers, windings named
// on that screen, ARGB colour words, and the Direct3D result codes in failure reports.
#include "engine/renderer.h"

#include <strings.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "engine/vertex.h"
#include "platform/glcontext.h"
#include "platform/profile.h"
#include "platform/random.h"
#include "platform/system.h"
#include "platform/window.h"
#include "plugins/renderer/gl_functions.h"
#include "plugins/renderer/glpresenter.h"
#include "plugins/renderer/glqueue_calls.h"

#define RENDERER_EXPORT extern "C" __attribute__((visibility("default")))

#define ZYL_GL_DEFINE(type, name) type name##_ = nullptr;
ZYL_GL_FUNCTIONS(ZYL_GL_DEFINE)
#undef ZYL_GL_DEFINE
PFNGLCLIPCONTROLPROC glClipControl_ = nullptr;
PFNGLTEXSTORAGE3DPROC glTexStorage3D_ = nullptr;
PFNGLTEXTUREVIEWPROC glTextureView_ = nullptr;
PFNGLFENCESYNCPROC glFenceSync_ = nullptr;
PFNGLCLIENTWAITSYNCPROC glClientWaitSync_ = nullptr;
PFNGLDELETESYNCPROC glDeleteSync_ = nullptr;
PFNGLCOPYIMAGESUBDATAPROC glCopyImageSubData_ = nullptr;

bool loadGLFunctions() {
    bool all = true;
#define ZYL_GL_LOAD(type, name)                                       \
    name##_ = reinterpret_cast<type>(platform::glProcAddress(#name)); \
    if (!name##_) all = false;
    ZYL_GL_FUNCTIONS(ZYL_GL_LOAD)
#undef ZYL_GL_LOAD
    glClipControl_ = reinterpret_cast<PFNGLCLIPCONTROLPROC>(platform::glProcAddress("glClipControl"));
    glTexStorage3D_ = reinterpret_cast<PFNGLTEXSTORAGE3DPROC>(platform::glProcAddress("glTexStorage3D"));
    glTextureView_ = reinterpret_cast<PFNGLTEXTUREVIEWPROC>(platform::glProcAddress("glTextureView"));
    glFenceSync_ = reinterpret_cast<PFNGLFENCESYNCPROC>(platform::glProcAddress("glFenceSync"));
    glClientWaitSync_ = reinterpret_cast<PFNGLCLIENTWAITSYNCPROC>(platform::glProcAddress("glClientWaitSync"));
    glDeleteSync_ = reinterpret_cast<PFNGLDELETESYNCPROC>(platform::glProcAddress("glDeleteSync"));
    if (!glFenceSync_ || !glClientWaitSync_ || !glDeleteSync_) glFenceSync_ = nullptr;
    glCopyImageSubData_ = reinterpret_cast<PFNGLCOPYIMAGESUBDATAPROC>(platform::glProcAddress("glCopyImageSubData"));
    return all;
}

#ifdef ZYL_RENDERER_TL
constexpr bool kTransformAndLight = true;
#else
constexpr bool kTransformAndLight = false;
#endif

namespace {

constexpr const char* kRenderIni = ".\\system\\render.ini";
constexpr int kMaxTextures = 4096;
constexpr int kMaxMeshes = 1024;
constexpr int kMaxLights = 50;
constexpr int kPoolCount = 12;
constexpr int kSlotCount = 8;

// ---- settings and device state ----

struct SSettings {
    int windowMode = 0, cubeMapCount = 0, useFixedFunctionPipe = 0, mipLevelCount = 3, renderTextureCount = 0,
        renderTextureSize = 256, vertexIndexFormat = 0, kMaxVertex = 10000, kMaxVertexL = 10000, kMaxVertexDX8L = 10000,
        kMaxVertexDX8L2 = 5000, kMaxVertexD3DTL = 10000, kMaxIndex = 10000, useWBuffer = 0, opaqueBlack = 0;
};

struct SAdapter {
    char name[512];
    char description[512];
    std::uint32_t vendor, device;
};

// Streamed vertices and indices, written where the draw reads them from: the library's own
// memory, which the driver copies at the draw.
struct SRing {
    std::vector<std::uint8_t> items;
    int stride = 0;
    int capacity = 0;
    int position = 0;
    // The address of the byte at that offset, as the array pointers take it.
    std::uintptr_t at(std::size_t offset) const { return reinterpret_cast<std::uintptr_t>(items.data()) + offset; }
};

struct STexture {
    GLuint name = 0;
    int alpha = 0;
    int requestedEdge = 0, edge = 0, levels = 1;
    GLenum target = GL_TEXTURE_2D;
};

struct SPoolEntry {
    int texture = 0;
    int used = 0;
    char name[64] = {};
};

struct SPool {
    int alpha = 0, capacity = 0, edge = 0, used = 0;
    std::vector<SPoolEntry> entries;
    std::uint16_t hash[4096] = {};
};

// Where the driver offers views, a pool's textures are the layers of arrays, each entry a 2D
// view of its layer, so lists on different textures of an array can go as one draw. An array
// holds a few dozen layers: a pool may hold more textures than a driver takes layers, and an
// upload into a layer waits only for the draws that sample its own array.
constexpr int kLayersPerArray = 32;
struct SLayerArray {
    GLuint name = 0;
    std::uint32_t samplerState = 0;  // as samplerStates keeps a texture's
};

struct SMesh {
    GLuint vertices = 0, basis = 0;
    int count = 0, userWord = 0;
};

struct SLight {
    float range = 0, inverseRange = 0;
    std::uint32_t colour[3] = {};
    int on = 0;
    float matrix[16] = {};
};

// What a texture stage's operations were last set from.
struct SUnitKey {
    int type = -1;
    GLuint texture = 0;
    GLenum target = 0;
    int textured = 0;
    std::uint32_t factor = 0;
    bool operator==(const SUnitKey&) const = default;
};

struct SState {
    // device
    void* window = nullptr;
    void* context = nullptr;
    bool haveDevice = false;
    std::uintptr_t block[36] = {};
    bool haveBlock = false;
    int adapter = 0;
    int adapterCount = 0;
    SAdapter adapters[4] = {};
    int width = 640, height = 480, bits = 16;
    std::uint8_t** scanLines = nullptr;
    std::vector<std::uint8_t*> savedLines;
    SSettings settings;
    bool sceneOpen = false, locked = false;
    bool clipControl = false;
    // The frame is drawn straight into the window's back buffer (frameBuffer 0) where the
    // window is the frame's size and keeps its depth and stencil; else into a frame buffer of
    // the library's, copied to the window at each present. Either way the frame's row 0 is its
    // top: the window's origin is turned to its upper left while it is the target.
    bool windowTarget = false, upperLeft = false;
    GLuint frameBuffer = 0, colourBuffer = 0, depthBuffer = 0;
    // Where frames are shown from the presenter's thread (into the window's pixels), the frame
    // buffers drawn in turn, the one drawn now in the three above: a frame is drawn while the
    // one before waits for the rasteriser and the one before that is read. What the set drawn
    // now lacks of the frame before it (carriedFrom) is carried into it the first time the
    // target is drawn on or read without being cleared first, as one buffer would have kept it.
    bool presented = false;
    platform::WindowPixels* windowPixels = nullptr;
    struct SFrameSet {
        GLuint frameBuffer = 0, colourBuffer = 0, depthBuffer = 0;
    } frameSets[glq::kShownBuffers];
    int frameSet = 0, carriedFrom = 0;
    bool carryColour = false, carryDepth = false;
    GLuint shadowTexture = 0;
    std::vector<std::uint8_t> shadow;
    // The shadow as the lock read it, and whether the target was cleared under the lock: an
    // unlock with neither changed has nothing to draw back.
    std::vector<std::uint8_t> shadowAtLock;
    bool clearedWhileLocked = false;
    std::uint32_t textureMemory = 0;
    // vertex rings
    SRing objectRing, litRing, lit2Ring, screenRing, indexRing;
    // textures
    std::vector<STexture> textures;
    SPool pools[kPoolCount];
    int lastHandle = 0;
    GLuint selected[kSlotCount] = {};
    GLenum selectedTarget[kSlotCount] = {};
    int clampU[kSlotCount] = {}, clampV[kSlotCount] = {};
    std::vector<std::uint32_t> work, half;
    std::vector<int> renderTextures, cubeTextures;
    GLuint renderFrameBuffer = 0, renderDepth = 0, cubeDepth = 0;
    int cubeFace = -1;
    bool renderingToTexture = false;
    // state cache
    int lastFlags = 0, lastFilter = -1, lastMip = 1, lastBlendType = 0;
    GLuint stageTexture[4] = {};
    int srcBlend = 0, destBlend = 0, cullMode = 0, stencil = 0, blendType = 0;
    SUnitKey unitKey[4];
    GLenum blendSource = 0, blendDestination = 0;
    // Per texture name, the sampler state it was last given (0: not known).
    std::vector<std::uint32_t> samplerStates;
    // Per texture name, whether every texel of every level its host picture gave is one value.
    std::vector<std::uint8_t> singleColour;
    std::vector<std::uint32_t> texel;  // a texture's one texel (ARGB) where all are alike, else 0
    // Per texture name, the least alpha of its texels as stored, 0..255 (0 where not known).
    std::vector<std::uint8_t> leastAlpha;
    // Per texture name, the array (index in layerArrays, high 16 bits) and layer of a layer's
    // view, else -1.
    std::vector<std::int32_t> layerOf;
    std::vector<SLayerArray> layerArrays;
    bool layers = false;  // the pools are arrays and the layered programs exist
    // What GL holds of blending and the alpha test, which a draw of opaque fragments turns off,
    // and the alpha test's reference (0..255).
    bool blendOn = false, alphaTestOn = false;
    int alphaReference = 0;
    bool forceStages = true;
    float fog[5] = {};
    // transforms and lights
    float view[16] = {}, projection[16] = {}, objectToWorld[16] = {}, textureMatrix[16] = {};
    float viewportNear = 1, viewportFar = 1600;
    int viewport[4] = {0, 0, 640, 480};
    bool projectionOutdated = true;
    float lastScaleX = 0, lastScaleY = 0;
    float sun[3] = {0, 0, 1}, eye[3] = {}, lightDirection[3] = {1, 0, 0};
    float lightColour[3] = {1, 1, 1}, sunColour[3] = {1, 1, 1}, ambientColour[3] = {}, ambientLevel = 0;
    float diffuse = 1, specular = 0, power = 0, materialAlpha = 1;
    int lighting = 0;
    SLight lights[kMaxLights];
    int lightCount = 0;
    SMesh meshes[kMaxMeshes];
};
SState r;

// The sun light's values as GL was last given them (diffuse, ambient with its level, the
// direction); invalid until sent on the device.
struct SSentLight {
    bool valid = false;
    float values[10] = {};
};
SSentLight sentLight;


// What the frames cost, counted since the library was loaded: the host reads them through
// APIDLLframeStatistics in this order.
struct SStatistics {
    std::uint32_t readBacks = 0;         // the target read into memory
    std::uint32_t uploadedTexels = 0;    // texels of the frame's 2D sent to textures
    std::uint32_t fullUploads = 0;       // of them, uploads of a whole frame
    std::uint32_t textureBinds = 0;      // the draws' bindings of textures to stages
    std::uint32_t composites = 0;        // the 2D layer drawn over the target
    std::uint32_t draws = 0;             // the draws handed to GL for the host's lists
    std::uint32_t trianglesLeftOut = 0;  // of the host's lists, covering no pixel centre
};
SStatistics statistics;

// A software rasteriser starts on the queued draws only when they are flushed, and each flush
// costs it a wake of all its threads and a pass over every tile the draws touch. So the draws
// go over when it has done what it was last given (the fence after those has passed), at least
// kMinDrawsPerFlush at a time: it starts on the sky soon after the frame does, and while it is
// busy the next batch grows, so there are fewer and larger; and not before the presenter has
// begun to read the frame before, whose read waits for all the rasteriser was given before it.
// Without fences, a flush every kDrawsPerFlush draws (a flush every 64 left too much of the
// frame to the end).
// The policy runs on the render thread, which alone polls the fences; the host's thread hands
// it what it recorded every kDrawsPerSubmit draws, so the driver starts on the frame early.
constexpr int kMinDrawsPerFlush = 8;
constexpr int kDrawsPerFlush = 16;
constexpr int kDrawsPerSubmit = 8;
int drawsSinceFlush = 0;      // the render thread's
GLsync handedOver = nullptr;  // the render thread's: the fence after the draws last flushed
int drawsSinceSubmit = 0;     // the host thread's

void forgetHandOver() {
    if (handedOver) glDeleteSync_(handedOver);
    handedOver = nullptr;
}

void handOver() {
    if (glFenceSync_) {
        forgetHandOver();
        handedOver = glFenceSync_(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    }
    glFlush();
    drawsSinceFlush = 0;
}

void flushPolicy() {
    // Without fences there is never a fence handed over to wait on.
    if (++drawsSinceFlush < (glFenceSync_ ? kMinDrawsPerFlush : kDrawsPerFlush)) return;
    if (handedOver && glClientWaitSync_(handedOver, 0, 0) == GL_TIMEOUT_EXPIRED) return;
    if (!glq::presenterCaughtUp()) return;
    handOver();
}

// The 2D layer: the frame's 2D drawing goes into a surface of its own, cleared to a value
// no drawing makes (its top byte, which the target never shows, is set; the drawing's own
// pixels have it clear, but for copies of whole ARGB pictures, whose alpha would have to
// match it too), so every other pixel is the 2D layer's. A pixel mixed into one of the clear
// (an anti-aliased edge over the scene) is marked with a second such value and keeps its
// colour and cover beside. Before the target is drawn on, read or shown, the tiles whose
// pixels changed since they were last sent go to the layer's texture, and the tiles holding
// any pixel of the layer are drawn over the target, the mixed ones blended with it.
constexpr std::uint32_t kLayerClear = 0xA55AC33Cu;
constexpr std::uint32_t kLayerMixed = 0x5AA53CC3u;
// Two composites a frame (the 2D drawn after the last present, then the frame's own) over the
// frames that may be in flight between the render thread and the screen.
constexpr int kLayerCopies = 2 * glq::kShownBuffers;
constexpr int kTileWidth = 64, kTileHeight = 16;

struct SLayer {
    std::vector<std::uint32_t> drawn;   // what the 2D drawing writes
    std::vector<std::uint32_t> mixed;   // a mixed pixel's colour, its cover in the top byte
    std::vector<std::uint32_t> sent;    // each tile as the texture holds it (the clear where never sent)
    std::vector<std::uint32_t> staging;
    std::vector<std::uint32_t> frame;   // the target read back, while frameRead
    std::vector<std::uint32_t> clearRow;  // a row of the clear, to compare rows and tiles against
    std::vector<std::uint8_t> covered, changed, mixedTiles, stale;
    GLuint texture = 0;  // what was sent; drawn from where there are no copies
    // The composites draw from copies in turn: the rasteriser may still be drawing an earlier
    // composite from a copy when the next one is sent, and an upload into a texture it still
    // reads waits for it to finish (holding up the render thread and every context sharing
    // the textures). Each tile's content has a version, and each copy the versions it holds.
    GLuint copies[kLayerCopies] = {};
    std::vector<std::uint32_t> version, held[kLayerCopies];
    int nextCopy = 0;
    int tilesX = 0, tilesY = 0;
    bool locked = false;   // the host's rows address the layer
    bool pending = false;  // the layer may hold drawing not yet drawn over the target
    bool frameRead = false;
};
SLayer layer;

std::int32_t blockWord(int i) {
    if (!r.haveBlock || !r.block[i]) return 0;
    return *reinterpret_cast<const std::int32_t*>(r.block[i]);
}
void setBlockWord(int i, std::int32_t value) {
    if (r.haveBlock && r.block[i]) *reinterpret_cast<std::int32_t*>(r.block[i]) = value;
}
int filterFlag() { return blockWord(24); }
int ditherFlag() { return blockWord(21); }
int agpFlag() { return blockWord(25); }
int mipSwitch() { return blockWord(27); }
int hostTextureEdge() { return blockWord(18); }

// ---- the error report ----

void releaseAll();

[[noreturn]] void fatal(const char* format, ...) __attribute__((format(printf, 1, 2)));
void fatal(const char* format, ...) {
    char message[2048];
    va_list args;
    va_start(args, format);
    std::vsnprintf(message, sizeof message, format, args);
    va_end(args);
    if (std::FILE* f = std::fopen("videoerr.txt", "wb")) {
        std::fprintf(f, "Video card error message\n\n%s\n", message);
        std::fclose(f);
    }
    releaseAll();
    platform::messageBox(message, "DirectX8 3D Driver error", platform::mbIconStop);
    std::_Exit(1);
}

const char* describe(std::uint32_t code) {
    switch (code) {
        case 0x80004005:
            return "An undetermined error occurred inside the Direct3D subsystem.";
        case 0x8007000E:
            return "Direct3D could not allocate sufficient memory to complete the call.";
        case 0x80070057:
            return "An invalid parameter was passed to the returning function";
        case 0x8876086C:
            return "The method call is invalid. For example, a method's parameter may have an invalid value.";
        default:
            return "D3DERR_ELIFINO: An unknown error code was returned.";
    }
}

// The Direct3D result code of the same meaning as a GL error.
std::uint32_t resultCode(GLenum error) {
    switch (error) {
        case GL_OUT_OF_MEMORY:
            return 0x8007000E;
        case GL_INVALID_VALUE:
            return 0x80070057;
        case GL_INVALID_OPERATION:
            return 0x8876086C;
        default:
            return 0x80004005;
    }
}

// A GL error is found on the render thread after the step that made it and reported from the
// host's thread at its next check or frame.
void reportFailure() {
    std::string message;
    if (glq::takeFailure(message)) fatal("%s", message.c_str());
}

void check(const char* step) {
    reportFailure();
    glq::post([step] {
        const GLenum error = glGetError();
        if (error == GL_NO_ERROR) return;
        while (glGetError() != GL_NO_ERROR) {
        }
        const std::uint32_t code = resultCode(error);
        char message[1024];
        std::snprintf(message, sizeof message, "DirectX error\nCode: %08X\nDescription: %s\nWhile trying to do this: %s",
                      code, describe(code), step);
        glq::failLater(message);
    });
}

// The same for a step whose report is its message alone.
[[maybe_unused]] void failOnError(const char* message) {
    reportFailure();
    glq::post([message] {
        if (glGetError() != GL_NO_ERROR) glq::failLater(message);
    });
}

// ---- matrices (row-major, row vectors as Direct3D has them) ----

[[maybe_unused]] void multiply(const float* a, const float* b, float* out) {
    float t[16];
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += a[i * 4 + k] * b[k * 4 + j];
            t[i * 4 + j] = s;
        }
    std::memcpy(out, t, sizeof t);
}

void identity(float* m) {
    std::memset(m, 0, 16 * sizeof(float));
    m[0] = m[5] = m[10] = m[15] = 1;
}

// Loads a Direct3D matrix (row vectors) as GL's (column vectors): the same sixteen floats.
[[maybe_unused]] void loadD3DMatrix(GLenum mode, const float* m) {
    glMatrixMode(mode);
    glLoadMatrixf(m);
}

// Clip space of Direct3D to GL's: y flipped so row 0 of the target is the top, depth 0..1
// kept by clip control (else mapped to -1..1), pixel centres moved half a pixel.
void loadProjection(const float* d3dProjection) {
    const float w = static_cast<float>(std::max(1, r.viewport[2]));
    const float h = static_cast<float>(std::max(1, r.viewport[3]));
    float fix[16];
    identity(fix);
    // Column-major for GL: clip' = F * clip.
    fix[5] = -1;
    fix[12] = 1.0f / w;
    fix[13] = 1.0f / h;
    if (!r.clipControl) {
        fix[10] = 2;
        fix[14] = -1;
    }
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(fix);
    glMultMatrixf(d3dProjection);
}

// Screen pixels to clip space for pre-transformed vertices.
void loadScreenProjection() {
    const float w = static_cast<float>(std::max(1, r.viewport[2]));
    const float h = static_cast<float>(std::max(1, r.viewport[3]));
    float m[16] = {};
    m[0] = 2 / w;
    m[12] = (2 * (0.5f - static_cast<float>(r.viewport[0]))) / w - 1;
    m[5] = 2 / h;
    m[13] = (2 * (0.5f - static_cast<float>(r.viewport[1]))) / h - 1;
    m[10] = r.clipControl ? 1 : 2;
    m[14] = r.clipControl ? 0 : -1;
    m[15] = 1;
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(m);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

// ---- settings ----

int readInt(const char* section, const char* key, int current) {
    return static_cast<int>(platform::getPrivateProfileInt(section, key, current, kRenderIni));
}

void readSettings() {
    SSettings& s = r.settings;
    s.windowMode = readInt("Graphics", "windowMode", s.windowMode);
    s.cubeMapCount = readInt("Graphics", "cubeMapCount", s.cubeMapCount);
    s.useFixedFunctionPipe = readInt("Graphics", "useFixedFunctionPipe", s.useFixedFunctionPipe);
    s.mipLevelCount = readInt("Graphics", "mipLevelCount", s.mipLevelCount);
    s.renderTextureCount = readInt("Graphics", "renderTextureCount", s.renderTextureCount);
    s.renderTextureSize = readInt("Graphics", "renderTextureSize", s.renderTextureSize);
    s.vertexIndexFormat = readInt("Graphics", "vertexIndexFormat", s.vertexIndexFormat);
    s.kMaxVertex = readInt("Graphics", "kMaxVertex", s.kMaxVertex);
    s.kMaxVertexL = readInt("Graphics", "kMaxVertexL", s.kMaxVertexL);
    s.kMaxVertexDX8L = readInt("Graphics", "kMaxVertexDX8L", s.kMaxVertexDX8L);
    s.kMaxVertexDX8L2 = readInt("Graphics", "kMaxVertexDX8L2", s.kMaxVertexDX8L2);
    s.kMaxVertexD3DTL = readInt("Graphics", "kMaxVertexD3DTL", s.kMaxVertexD3DTL);
    s.kMaxIndex = readInt("Graphics", "kMaxIndex", s.kMaxIndex);
    s.useWBuffer = readInt("Graphics", "useWBuffer", s.useWBuffer);
    // Opaque black palette entries for the tools that paint with black.
    s.opaqueBlack = readInt("Graphics", "opaqueBlack", s.opaqueBlack);
}

// ---- state cache ----

void setDepthState(bool test, bool write, GLenum compare) {
    if (test)
        glEnable(GL_DEPTH_TEST);
    else
        glDisable(GL_DEPTH_TEST);
    glDepthMask(write ? GL_TRUE : GL_FALSE);
    glDepthFunc(compare);
}

void resetCaches() {
    r.lastFlags = 0;
    r.lastFilter = -1;
    r.lastMip = 1;
    r.lastBlendType = 0;
    r.forceStages = true;
    std::fill(std::begin(r.stageTexture), std::end(r.stageTexture), 0u);
    std::fill(std::begin(r.selected), std::end(r.selected), 0u);
    std::fill(std::begin(r.clampU), std::end(r.clampU), 0);
    std::fill(std::begin(r.clampV), std::end(r.clampV), 0);
    r.srcBlend = 0;
    r.destBlend = 0;
    r.cullMode = 0;
    r.stencil = 0;
    r.blendType = 0;
    std::fill(std::begin(r.unitKey), std::end(r.unitKey), SUnitKey{});
    r.blendSource = r.blendDestination = 0;
    r.blendOn = r.alphaTestOn = false;
}

void applyKnownState() {
    glShadeModel(GL_SMOOTH);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glDisable(GL_ALPHA_TEST);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    if (ditherFlag())
        glEnable(GL_DITHER);
    else
        glDisable(GL_DITHER);
    glDisable(GL_BLEND);
    glDisable(GL_FOG);
    const float black[4] = {0, 0, 0, 0};
    glFogfv(GL_FOG_COLOR, black);
    glFogi(GL_FOG_MODE, GL_LINEAR);
    glFogi(GL_FOG_COORD_SRC, GL_FRAGMENT_DEPTH);
    setDepthState(false, false, GL_ALWAYS);
    glAlphaFunc(GL_GREATER, 0);
    r.alphaReference = 0;
    glDisable(GL_LIGHTING);
    const float noAmbient[4] = {0, 0, 0, 1};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, noAmbient);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    glStencilFunc(GL_ALWAYS, 1, 0xFFFFFFFFu);
    glStencilMask(0xFFFFFFFFu);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_NORMALIZE);
    for (int unit = 3; unit >= 0; --unit) {
        glActiveTexture_(GL_TEXTURE0 + unit);
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_TEXTURE_CUBE_MAP);
        glBindTexture(GL_TEXTURE_2D, 0);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    }
    resetCaches();
    r.lastFlags = 0;
    sentLight.valid = false;
    check("Unable to put D3D in a known state");
}

GLenum blendFactor(int source, int mode) {
    if (source) {
        static const GLenum s[3] = {GL_SRC_ALPHA, GL_ONE, GL_ZERO};
        return s[mode];
    }
    static const GLenum d[5] = {GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_SRC_COLOR, GL_ONE_MINUS_SRC_COLOR, GL_ZERO};
    return d[mode];
}

// Selected-texture slot per stage for a blend type; -1 is none.
void stageSlots(int type, int flags, int slots[4]) {
    slots[0] = slots[1] = slots[2] = slots[3] = -1;
    switch (type) {
        case 1:
            slots[0] = 1, slots[2] = 0;
            break;
        case 2:
            slots[0] = 1, slots[2] = (flags & 0x400) ? 0 : -1;
            break;
        case 3:
            slots[0] = 2;
            break;
        case 4:
            slots[0] = 1, slots[3] = 2;
            break;
        case 6:
            slots[0] = 0, slots[1] = 1;
            break;
        default:
            slots[0] = 0;
            break;
    }
}

bool programsActive();
void targetDrawn();
// Draws what the open batch of pre-lit lists holds (nothing where none is open).
void endLitBatch();
void holdLitBatch();
void dropLitBatch();
bool joinLayer(int slot, GLuint texture);

void setUnitOperations(int unit, int type, int flags, bool hasTexture) {
    glActiveTexture_(GL_TEXTURE0 + unit);
    // The cube map of the bump cube type is bound on stage 3 for the programs alone.
    const bool off = !hasTexture || (unit == 0 && !(flags & 0x01)) || (type == 4 && unit > 0);
    GLenum target = GL_TEXTURE_2D;
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_TEXTURE_CUBE_MAP);
    if (off) return;
    for (int s = 0; s < kSlotCount; ++s)
        if (r.selected[s] == r.stageTexture[unit]) target = r.selectedTarget[s] ? r.selectedTarget[s] : GL_TEXTURE_2D;
    glEnable(target);
    switch (type) {
        case 1:
        case 2:
            if (unit == 1) {
                // current + texture factor: the ambient colour with lighting on, else white. The
                // unit holds another stage's texture only to be enabled; it reads none.
                float factor[4] = {1, 1, 1, 1};
                if (r.lighting)
                    for (int i = 0; i < 3; ++i)
                        factor[i] =
                            static_cast<float>(static_cast<int>(std::clamp(r.ambientColour[i], 0.0f, 1.0f) * 255)) /
                            255.0f;
                glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, factor);
                glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
                glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_ADD);
                glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_RGB, GL_PREVIOUS);
                glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_RGB, GL_SRC_COLOR);
                glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE1_RGB, GL_CONSTANT);
                glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_RGB, GL_SRC_COLOR);
                glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, GL_REPLACE);
                glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_ALPHA, GL_PREVIOUS);
                glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_ALPHA, GL_SRC_ALPHA);
            } else if (unit == 0) {
                glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
                glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_DOT3_RGB);
                glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_RGB, GL_TEXTURE);
                glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE1_RGB, GL_PRIMARY_COLOR);
                glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, GL_REPLACE);
                glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_ALPHA, GL_PRIMARY_COLOR);
            } else {
                glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
            }
            break;
        case 3:
            glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
            glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_REPLACE);
            glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_RGB, GL_TEXTURE);
            glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, GL_REPLACE);
            glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_ALPHA, GL_PRIMARY_COLOR);
            break;
        default:
            glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
            break;
    }
    if (unit == 0 && type == 3) {
        const GLenum coords[3] = {GL_S, GL_T, GL_R};
        for (GLenum c : coords) glTexGeni(c, GL_TEXTURE_GEN_MODE, GL_REFLECTION_MAP);
        glEnable(GL_TEXTURE_GEN_S);
        glEnable(GL_TEXTURE_GEN_T);
        glEnable(GL_TEXTURE_GEN_R);
    } else if (unit == 0) {
        glDisable(GL_TEXTURE_GEN_S);
        glDisable(GL_TEXTURE_GEN_T);
        glDisable(GL_TEXTURE_GEN_R);
    }
}

// The texture factor stage 1 adds in the bump types, which its operations hold.
std::uint32_t unitFactor(int unit) {
    if (unit != 1 || (r.blendType != 1 && r.blendType != 2) || !r.lighting) return 0;
    std::uint32_t packed = 1;
    for (int i = 0; i < 3; ++i)
        packed = packed << 8 | static_cast<std::uint32_t>(static_cast<int>(std::clamp(r.ambientColour[i], 0.0f, 1.0f) * 255));
    return packed;
}

// A texture's filters and wrapping, set when they differ from what it was last given.
// A texture of one colour samples alike through every filter and level: the nearest texel of
// the first level is the cheapest way to it.
void setFilters(GLenum target, bool single) {
    const GLenum filter = filterFlag() && !single ? GL_LINEAR : GL_NEAREST;
    const GLenum minFilter = single || !mipSwitch() ? filter
                             : filterFlag()         ? GL_LINEAR_MIPMAP_LINEAR
                                                    : GL_NEAREST_MIPMAP_LINEAR;
    glTexParameteri(target, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(target, GL_TEXTURE_MIN_FILTER, minFilter);
}

bool isSingleColour(GLuint texture) { return texture < r.singleColour.size() && r.singleColour[texture]; }

// The texture's array (its index in layerArrays) and layer as layerOf keeps them, -1 where it
// stands alone.
[[maybe_unused]] std::int32_t layerEntry(GLuint texture) { return texture < r.layerOf.size() ? r.layerOf[texture] : -1; }

// The filters and wrapping a draw samples the texture through from the slot, as one word.
std::uint32_t samplerStateFor(GLuint texture, int slot) {
    return 1u | (filterFlag() ? 2u : 0u) | (mipSwitch() ? 4u : 0u) | (r.clampU[slot] ? 8u : 0u) |
           (r.clampV[slot] ? 16u : 0u) | (isSingleColour(texture) ? 32u : 0u);
}

// Sets them on the texture bound to the target where `held`, what it was last given, differs.
void sendSamplerState(GLenum target, std::uint32_t state, std::uint32_t& held) {
    if (held == state) return;
    held = state;
    setFilters(target, (state & 32u) != 0);
    glTexParameteri(target, GL_TEXTURE_WRAP_S, (state & 8u) ? GL_CLAMP_TO_EDGE : GL_REPEAT);
    glTexParameteri(target, GL_TEXTURE_WRAP_T, (state & 16u) ? GL_CLAMP_TO_EDGE : GL_REPEAT);
}

void setSamplerState(GLenum target, GLuint texture, int slot) {
    if (texture >= r.samplerStates.size()) r.samplerStates.resize(texture + 64, 0);
    sendSamplerState(target, samplerStateFor(texture, slot), r.samplerStates[texture]);
}

void setBlendFactors(GLenum source, GLenum destination) {
    if (source == r.blendSource && destination == r.blendDestination) return;
    r.blendSource = source;
    r.blendDestination = destination;
    glBlendFunc(source, destination);
}

// A switch GL holds, set where it differs from what it was last given.
void setSwitch(GLenum capability, bool on, bool& held) {
    if (on == held) return;
    held = on;
    if (on)
        glEnable(capability);
    else
        glDisable(capability);
}

void setTranslucency(bool blend, bool alphaTest) {
    setSwitch(GL_BLEND, blend, r.blendOn);
    setSwitch(GL_ALPHA_TEST, alphaTest, r.alphaTestOn);
}

// The least alpha (0..255) a draw in the flags gives its fragments, its diffuse alpha at least
// `leastDiffuse`; 0 where not known. Only the plain stage is followed: the diffuse alpha times
// unit 0's texture, their product rounded down.
std::uint32_t leastFragmentAlpha(int flags, std::uint32_t leastDiffuse, GLuint texture) {
    if (r.blendType != 0 || (flags & 0x400)) return 0;
    if (!(flags & 0x01)) return leastDiffuse;
    return texture != 0 && texture < r.leastAlpha.size() ? leastDiffuse * r.leastAlpha[texture] / 255 : 0;
}

bool plainBlending() { return r.blendSource == GL_SRC_ALPHA && r.blendDestination == GL_ONE_MINUS_SRC_ALPHA; }

// Whether a draw in the flags whose fragments have at least that alpha leaves every pixel it
// covers as it would with blending and the alpha test off: its own colour, whatever was there.
[[maybe_unused]] bool coversWhatIsBelow(int flags, std::uint32_t least) {
    return !(flags & 0x02) || (plainBlending() && least == 255 && r.alphaReference + 1 < 255);
}

// Opaque fragments blend to the same pixels without blending, and fragments above the alpha
// test's reference (by a step more, for the filters' rounding) pass it: a draw of such turns
// them off, at less shading and with the depth test before it. The next draw's flags set them
// again.
[[maybe_unused]] void elideTranslucencyAt(int flags, std::uint32_t leastFragment) {
    if (!(flags & 0x02)) return;
    const int least = static_cast<int>(leastFragment);
    setTranslucency(r.blendOn && !(plainBlending() && least == 255), r.alphaTestOn && least <= r.alphaReference + 1);
}

[[maybe_unused]] void elideTranslucency(int flags, std::uint32_t leastDiffuse) {
    elideTranslucencyAt(flags, leastFragmentAlpha(flags, leastDiffuse, r.stageTexture[0]));
}

void applyRenderFlags(int flags) {
    targetDrawn();
    const int changed = flags ^ r.lastFlags;
    glActiveTexture_(GL_TEXTURE0);
    if (filterFlag() != r.lastFilter) {
        r.lastFilter = filterFlag();
        r.forceStages = true;
    }
    setBlendFactors(blendFactor(1, r.srcBlend), blendFactor(0, r.destBlend));
    if (changed & 0x01) {
        if (flags & 0x01)
            r.stageTexture[0] = ~0u;
        else
            glDisable(GL_TEXTURE_2D);
    }
    int slots[4];
    stageSlots(r.blendType, flags, slots);
    // The fixed stages add the texture factor on stage 1 in type 1; GL runs a unit's
    // operations only while it has a texture, so it borrows one.
    if (r.blendType == 1 && !programsActive()) slots[1] = slots[2] >= 0 && r.selected[slots[2]] ? slots[2] : slots[0];
    GLuint wanted[4];
    for (int i = 0; i < 4; ++i) wanted[i] = slots[i] >= 0 ? r.selected[slots[i]] : 0;
    bool differ = r.forceStages || r.blendType != r.lastBlendType || (changed & 0x400);
    for (int i = 0; i < 4; ++i) differ = differ || wanted[i] != r.stageTexture[i];
    if (differ) {
        // Only the stages whose texture or operations change are set again.
        const bool all = r.forceStages || r.blendType != r.lastBlendType || (changed & 0x400);
        for (int unit = 0; unit < 4; ++unit) {
            GLenum target = GL_TEXTURE_2D;
            int slot = slots[unit];
            if (slot >= 0 && r.selectedTarget[slot]) target = r.selectedTarget[slot];
            const SUnitKey key{r.blendType, wanted[unit], target, unit == 0 ? (flags & 0x01) : 0, unitFactor(unit)};
            const bool bind = all || wanted[unit] != r.stageTexture[unit];
            if (bind) {
                glActiveTexture_(GL_TEXTURE0 + unit);
                glBindTexture(target, wanted[unit]);
                ++statistics.textureBinds;
                r.stageTexture[unit] = wanted[unit];
                if (wanted[unit]) setSamplerState(target, wanted[unit], slot);
            }
            if (all || !(key == r.unitKey[unit])) {
                setUnitOperations(unit, r.blendType, flags, wanted[unit] != 0);
                r.unitKey[unit] = key;
            }
        }
        glActiveTexture_(GL_TEXTURE0);
        r.lastBlendType = r.blendType;
        r.forceStages = false;
    }
    if (mipSwitch() != r.lastMip) r.lastMip = mipSwitch();
    setTranslucency(flags & 0x02, flags & 0x02);
    if (changed & 0x08) {
        if (flags & 0x08)
            glEnable(GL_FOG);
        else
            glDisable(GL_FOG);
    }
    if (!r.stencil && (changed & 0xC0)) {
        const bool test = flags & 0x40, write = flags & 0x80;
        if (test && write)
            setDepthState(true, true, GL_LEQUAL);
        else if (test)
            setDepthState(true, false, GL_LEQUAL);
        else if (write)
            setDepthState(true, true, GL_ALWAYS);
        else
            setDepthState(false, false, GL_ALWAYS);
    }
    r.lastFlags = flags;
}

// Direct3D names windings on its y-down screen; our target's row 0 is the top as well, so
// GL's counter-clockwise is Direct3D's clockwise.
void applyCulling() {
    if (r.cullMode == 0) {
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
    } else if (r.cullMode == 1) {
        glEnable(GL_CULL_FACE);
        glCullFace(GL_FRONT);
    } else {
        glDisable(GL_CULL_FACE);
    }
}

#include "plugins/renderer/frame.inc"

// ---- rings ----

void createRing(SRing& ring, int stride, int capacity) {
    ring.stride = stride;
    ring.capacity = std::max(1, capacity);
    ring.position = 0;
    ring.items.assign(static_cast<std::size_t>(ring.stride) * ring.capacity, 0);
}

void releaseRing(SRing& ring) {
    ring.items.clear();
    ring.items.shrink_to_fit();
    ring.position = 0;
}

// Room for count items behind the position, or from the start where they do not fit. The
// draws that read what lies there were copied by the driver when they were made.
void* ringSpace(SRing& ring, int count) {
    if (ring.position + count > ring.capacity) ring.position = 0;
    return ring.items.data() + static_cast<std::size_t>(ring.position) * ring.stride;
}

// Appends the triangles to the index ring; returns the first index's position.
int appendIndices(const std::uint16_t* indices, int triangles, int base) {
    if (triangles > r.settings.kMaxIndex) fatal("Too many indices");
    void* p = ringSpace(r.indexRing, triangles);
    auto* out = static_cast<std::uint16_t*>(p);
    for (int i = 0; i < triangles * 3; ++i) out[i] = static_cast<std::uint16_t>(indices[i] + base);
    const int first = r.indexRing.position * 3;
    r.indexRing.position += triangles;
    return first;
}

// Generic attribute slots of a stored mesh's two basis vectors, clear of those a driver may
// alias with the conventional arrays.
constexpr GLuint kBasisS = 6, kBasisT = 7;
bool basisArraysOn = false;

void disableArrays() {
    if (basisArraysOn) {
        glDisableVertexAttribArray_(kBasisS);
        glDisableVertexAttribArray_(kBasisT);
        basisArraysOn = false;
    }
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_SECONDARY_COLOR_ARRAY);
    glDisableClientState(GL_FOG_COORD_ARRAY);
    for (int unit = 3; unit >= 0; --unit) {
        glClientActiveTexture_(GL_TEXTURE0 + unit);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    }
}

// Every array off, and those set next read the library's own memory (the rings).
void ringArrays() {
    disableArrays();
    glBindBuffer_(GL_ARRAY_BUFFER, 0);
}

// Set 0 feeds every stage, as the fixed stages read it; a later call for unit 1 gives that
// unit a second set.
void texCoords(int unit, int stride, std::size_t offset) {
    for (int u = unit == 0 ? 3 : unit; u >= unit; --u) {
        glClientActiveTexture_(GL_TEXTURE0 + u);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glTexCoordPointer(2, GL_FLOAT, stride, reinterpret_cast<const void*>(offset));
    }
    glClientActiveTexture_(GL_TEXTURE0);
}

void countDraw() {
    ++statistics.draws;
    glq::post([] { flushPolicy(); });
    if (++drawsSinceSubmit < kDrawsPerSubmit) return;
    glq::submit();
    drawsSinceSubmit = 0;
}

void drawIndexed(int vertexCount, int firstIndex, int triangles, int minIndex, const char* message) {
    carryFrame(true, true);
    // No index buffer is ever bound: the indices are the ring's.
    const int last = minIndex + std::max(vertexCount, 1) - 1;
    glDrawRangeElements_(GL_TRIANGLES, minIndex, last, triangles * 3, GL_UNSIGNED_SHORT,
                         reinterpret_cast<const void*>(r.indexRing.at(static_cast<std::size_t>(firstIndex) * 2)));
    countDraw();
    check(message);
}

// ---- lights ----

[[maybe_unused]] int lightsOn() {
    int n = 0;
    for (int i = 0; i < r.lightCount; ++i) n += r.lights[i].on != 0;
    return n;
}

void currentSunLight(float (&values)[10]) {
    for (int i = 0; i < 3; ++i) {
        values[i] = r.sunColour[i];
        values[3 + i] = r.ambientColour[i];
        values[7 + i] = r.lightDirection[i];
    }
    values[6] = r.ambientLevel;
}

[[maybe_unused]] bool sunLightSent() {
    float values[10];
    currentSunLight(values);
    return sentLight.valid && std::memcmp(values, sentLight.values, sizeof values) == 0;
}

[[maybe_unused]] void resendSunLight() {
    if (!r.haveDevice || sunLightSent()) return;
    sentLight.valid = true;
    currentSunLight(sentLight.values);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    const float diffuse[4] = {r.sunColour[0], r.sunColour[1], r.sunColour[2], 1};
    const float ambient[4] = {r.ambientColour[0], r.ambientColour[1], r.ambientColour[2], r.ambientLevel};
    const float none[4] = {0, 0, 0, 0};
    float d[3] = {r.lightDirection[0], r.lightDirection[1], r.lightDirection[2]};
    if (d[0] == 0 && d[1] == 0 && d[2] == 0) d[0] = 1;
    // GL wants the direction towards the light.
    const float position[4] = {-d[0], -d[1], -d[2], 0};
    glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
    glLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
    glLightfv(GL_LIGHT0, GL_SPECULAR, none);
    glLightfv(GL_LIGHT0, GL_POSITION, position);
    glEnable(GL_LIGHT0);
    glPopMatrix();
    check("Setup D3D light");
}

void setMaterial() {
    const float d[4] = {r.diffuse, r.diffuse, r.diffuse, r.materialAlpha};
    const float a[4] = {1, 1, 1, r.materialAlpha};
    const float s[4] = {r.specular, r.specular, r.specular, r.materialAlpha};
    const float e[4] = {0, 0, 0, 0};
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, d);
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, a);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, s);
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, e);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, std::clamp(r.power, 0.0f, 128.0f));
    check("Can't set material");
}

#include "plugins/renderer/textures.inc"

// ---- shader programs ----

#ifdef ZYL_RENDERER_TL
#include "plugins/renderer/programs.inc"
#else
void createPrograms() {}
void releasePrograms() {}
bool programsActive() { return false; }
// Only the transforming library draws pre-lit lists.
void endLitBatch() {}
void holdLitBatch() {}
void dropLitBatch() {}
bool joinLayer(int, GLuint) { return false; }
#endif

// Draws that the fixed pipeline serves in both libraries.
void fixedFunction() {
    if (kTransformAndLight) glUseProgram_(0);
}

// ---- resources ----

void createResources() {
    glViewport(0, 0, r.width, r.height);
    r.viewport[0] = r.viewport[1] = 0;
    r.viewport[2] = r.width;
    r.viewport[3] = r.height;
    const SSettings& s = r.settings;
    createRing(r.objectRing, 32, s.kMaxVertex);
    createRing(r.litRing, 28, s.kMaxVertexDX8L);
    createRing(r.lit2Ring, 36, s.kMaxVertexDX8L2);
    createRing(r.screenRing, 32, s.kMaxVertexD3DTL);
    createRing(r.indexRing, 6, s.kMaxIndex);
    check("Create the vertex buffers");
    r.textures.clear();
    r.samplerStates.clear();
    r.singleColour.clear();
    r.texel.clear();
    r.leastAlpha.clear();
    r.layerOf.clear();
    r.layerArrays.clear();
    // render and cube textures first: they are kept out of the pools
    for (int i = 0; i < s.cubeMapCount; ++i) {
        STexture t;
        t.target = GL_TEXTURE_CUBE_MAP;
        t.edge = t.requestedEdge = s.renderTextureSize;
        glGenTextures(1, &t.name);
        glBindTexture(GL_TEXTURE_CUBE_MAP, t.name);
        for (int f = 0; f < 6; ++f)
            glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + f, 0, GL_RGBA8, t.edge, t.edge, 0, GL_BGRA, GL_UNSIGNED_BYTE,
                         nullptr);
        glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAX_LEVEL, 0);
        r.textures.push_back(t);
        r.cubeTextures.push_back(static_cast<int>(r.textures.size()) - 1);
    }
    for (int i = 0; i < s.renderTextureCount; ++i) {
        STexture t;
        t.edge = t.requestedEdge = s.renderTextureSize;
        glGenTextures(1, &t.name);
        glBindTexture(GL_TEXTURE_2D, t.name);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.edge, t.edge, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        r.textures.push_back(t);
        r.renderTextures.push_back(static_cast<int>(r.textures.size()) - 1);
    }
    if (s.cubeMapCount || s.renderTextureCount) {
        glGenFramebuffers_(1, &r.renderFrameBuffer);
        glGenRenderbuffers_(1, &r.renderDepth);
        glBindRenderbuffer_(GL_RENDERBUFFER, r.renderDepth);
        glRenderbufferStorage_(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, s.renderTextureSize, s.renderTextureSize);
        check("Can't create render texture ZB");
    }
    createPools();
    createPrograms();
    bindTarget();
    r.sceneOpen = false;
    applyKnownState();
    setMaterial();
    for (SMesh& m : r.meshes) m.vertices = m.basis = 0;  // stored meshes come back with their next draw
}

void releaseResources() {
    if (!r.context) return;
    for (SMesh& m : r.meshes) {
        if (m.vertices) glDeleteBuffers_(1, &m.vertices);
        if (m.basis) glDeleteBuffers_(1, &m.basis);
        m.vertices = m.basis = 0;
    }
    releaseRing(r.objectRing);
    releaseRing(r.litRing);
    releaseRing(r.lit2Ring);
    releaseRing(r.screenRing);
    releaseRing(r.indexRing);
    releaseTextures();
    releasePrograms();
    if (r.renderFrameBuffer) glDeleteFramebuffers_(1, &r.renderFrameBuffer);
    if (r.renderDepth) glDeleteRenderbuffers_(1, &r.renderDepth);
    r.renderFrameBuffer = r.renderDepth = 0;
    r.renderingToTexture = false;
    r.cubeFace = -1;
}

void releaseDevice() {
    dropLitBatch();
    releaseResources();
    basisArraysOn = false;
    if (r.context) {
        glq::post([] { forgetHandOver(); });
        releaseFrame();
        glBindFramebuffer_(GL_FRAMEBUFFER, 0);
        glq::post([context = r.context] { platform::deleteGLContext(context); });
        glq::finish();
    }
    r.context = nullptr;
    r.haveDevice = false;
    r.sceneOpen = false;
    r.locked = false;
    layer.locked = false;
}

void releaseAll() { releaseDevice(); }

void clearTarget() {
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
}

int setVideoMode(std::uint8_t** scanLines) {
    endLitBatch();
    resetCaches();
    readSettings();
    r.scanLines = scanLines;
    r.savedLines.assign(static_cast<std::size_t>(r.height), nullptr);
    if (scanLines)
        for (int y = 0; y < r.height; ++y) r.savedLines[y] = scanLines[y];
    releaseDevice();
    if (!r.window) fatal("Can't create D3D8 object");
    if (!r.settings.windowMode) platform::setGLWindowSize(r.window, r.width, r.height);
    // The context is the render thread's from its start.
    r.context = glq::sync([] { return platform::createGLContext(r.window); });
    if (!r.context) {
        if (kTransformAndLight)
            fatal(
                "Cannot create hardware vertex processing device.  Please check with your hardware manufacturer to "
                "make sure that your video card indeed has hardware vertex processing.");
        fatal(
            "Unable to create software vertex processing device.  If you see this message, you need an updated "
            "video driver from your video card manufacturer.");
    }
    if (!loadGLFunctions()) fatal("Can't create D3D8 object");
    r.clipControl = glClipControl_ != nullptr;
    if (r.clipControl) glClipControl_(GL_LOWER_LEFT, GL_ZERO_TO_ONE);
    r.upperLeft = false;
    while (glGetError() != GL_NO_ERROR) {
    }
    // An entry point is no promise the context has fences: one made here must take.
    if (glFenceSync_)
        glq::sync([] {
            handOver();
            if (!handedOver || glGetError() != GL_NO_ERROR) {
                glFenceSync_ = nullptr;
                handedOver = nullptr;
            }
            while (glGetError() != GL_NO_ERROR) {
            }
        });
    glq::post([interval = agpFlag() && !r.settings.windowMode ? 0 : 1] { platform::setGLSwapInterval(interval); });
    r.haveDevice = true;
    GLint memory = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &memory);
    r.textureMemory = static_cast<std::uint32_t>(memory) * static_cast<std::uint32_t>(memory) * 4u;
    createFrame();
    createResources();
    platform::warpCursor(r.window, r.width - 1, r.height - 1);
    while (platform::showCursor(false) > 0) {
    }
    for (int i = 0; i < 3; ++i) {
        clearTarget();
        present();
    }
    return 1;
}

}  // namespace

// ---- the display interface ----

// For the library's tests, which look at GL's state: runs work on the thread that owns the
// context once everything recorded before it has run.
RENDERER_EXPORT void zylRunOnRenderThread(void (*work)(void*), void* data) {
    glq::sync([work, data] { work(data); });
}

RENDERER_EXPORT int APIDLLInformation() { fatal("APIDLLInformation - Don't call me anymore!"); }

RENDERER_EXPORT int APIDLLkill() {
    endLitBatch();
    releaseAll();
    glq::stop();
    return 1;
}

RENDERER_EXPORT int APIDLLinit(void* window, const std::uintptr_t* block) {
    APIDLLkill();
    if (!window) return 0;
    r.window = window;
    if (block) {
        std::memcpy(r.block, block, sizeof r.block);
        r.haveBlock = true;
    }
    r.adapterCount = 1;
    SAdapter& a = r.adapters[0];
    std::snprintf(a.name, sizeof a.name, "%s", "libGL.so.1");
    std::snprintf(a.description, sizeof a.description, "%s", "OpenGL");
    a.vendor = a.device = 0;
    return 1;
}

RENDERER_EXPORT int APIDLLtoggle() {
    endLitBatch();
    if (!r.haveDevice) return 1;
    flushLayer();
    present();
    layer.frameRead = false;
    return 1;
}

RENDERER_EXPORT int APIDLLsetVideoMode(std::uint8_t** scanLines) { return setVideoMode(scanLines); }

RENDERER_EXPORT int APIDLLsetVideoMode2(int width, int height, int bits, std::uint8_t** scanLines) {
    endLitBatch();
    r.width = width;
    r.height = height;
    r.bits = bits;
    return setVideoMode(scanLines);
}

RENDERER_EXPORT int APIDLLrestoreVideoMode() {
    endLitBatch();
    releaseDevice();
    while (platform::showCursor(true) <= 0) {
    }
    return 1;
}

RENDERER_EXPORT int APIDLLvideoSave() {
    endLitBatch();
    releaseResources();
    return 1;
}

RENDERER_EXPORT int APIDLLvideoRestore() {
    endLitBatch();
    if (!r.haveDevice) fatal("Can't reset the device");
    releaseResources();
    createResources();
    return 1;
}

RENDERER_EXPORT int APIDLLbeginScene() {
    endLitBatch();
    if (r.sceneOpen || !r.haveDevice) return 0;
    // 2D drawn before the scene lies under it.
    targetDrawn();
    r.sceneOpen = true;
    return 1;
}

RENDERER_EXPORT int APIDLLendScene() {
    endLitBatch();
    if (!r.sceneOpen) return 0;
    r.sceneOpen = false;
    // The scene's last draws go to the render thread now, while the 2D layer is made, and on to
    // the rasteriser with the layer's composite: one more pass over the tiles would cost more
    // than starting on them early saves.
    glq::submit();
    drawsSinceSubmit = 0;
    return 1;
}

RENDERER_EXPORT int APIDLLlockFrame() {
    endLitBatch();
    if (r.sceneOpen) APIDLLendScene();
    if (r.locked) return 1;
    if (!r.haveDevice || !r.scanLines) return 0;
    // What the frame's 2D drawing holds is part of the frame read.
    if (layer.locked) {
        for (int y = 0; y < r.height; ++y) r.scanLines[y] = r.savedLines[y];
        layer.locked = false;
    }
    flushLayer();
    GLenum format, type;
    readFormat(format, type);
    bindTarget();
    readTarget(format, type, r.shadow.data());
    check("Can't lock the back buffer");
    ++statistics.readBacks;
    const std::size_t pitch = static_cast<std::size_t>(r.width) * pixelBytes();
    for (int y = 0; y < r.height; ++y) r.scanLines[y] = r.shadow.data() + y * pitch;
    r.shadowAtLock.assign(r.shadow.begin(), r.shadow.end());
    r.clearedWhileLocked = false;
    r.locked = true;
    return 1;
}

RENDERER_EXPORT int APIDLLunlockFrame(int) {
    endLitBatch();
    if (!r.locked) return 0;
    for (int y = 0; y < r.height; ++y) r.scanLines[y] = r.savedLines[y];
    r.locked = false;
    // Most frames nothing draws into the locked frame: drawing the same pixels back would cost
    // a texture upload and a full-screen quad each frame.
    if (!r.clearedWhileLocked && r.shadowAtLock.size() == r.shadow.size() &&
        std::memcmp(r.shadowAtLock.data(), r.shadow.data(), r.shadow.size()) == 0)
        return 1;
    GLenum format, type;
    readFormat(format, type);
    withFrameDrawState([format, type] {
        glBindTexture(GL_TEXTURE_2D, r.shadowTexture);
        glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(r.bits == 16 ? GL_RGB565 : GL_RGBA8), r.width, r.height,
                     0, format, type, r.shadow.data());
        setFrameTextureParameters();
        drawFrameRects({{0, 0, r.width, r.height}});
    });
    statistics.uploadedTexels += static_cast<std::uint32_t>(r.width * r.height);
    ++statistics.fullUploads;
    layer.frameRead = false;
    check("Cannot unlock back buffer");
    return 1;
}

// The 2D layer in the host's rows in place of the frame; 0 where the frame has no layer (a
// 16-bit one), which the host then locks.
RENDERER_EXPORT int APIDLLlockLayer() {
    endLitBatch();
    if (r.sceneOpen) APIDLLendScene();
    if (layer.locked) return 1;
    if (r.locked || !r.haveDevice || !r.scanLines || !layer.texture) return 0;
    for (int y = 0; y < r.height; ++y) r.scanLines[y] = reinterpret_cast<std::uint8_t*>(layerRow(y));
    layer.locked = true;
    layer.pending = true;
    return 1;
}

RENDERER_EXPORT int APIDLLunlockLayer() {
    endLitBatch();
    if (!layer.locked) return 0;
    for (int y = 0; y < r.height; ++y) r.scanLines[y] = r.savedLines[y];
    layer.locked = false;
    return 1;
}

// Drawing that mixes with what lies under it asks for the rectangle first (both corners
// included): where the layer holds none of its own, its pixels become the target's, read
// back once until the target is drawn on again.
RENDERER_EXPORT int APIDLLexposeLayer(int left, int top, int right, int bottom) {
    endLitBatch();
    if (!layer.locked) return 0;
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, r.width - 1);
    bottom = std::min(bottom, r.height - 1);
    if (left > right || top > bottom) return 1;
    for (int y = top; y <= bottom; ++y) {
        std::uint32_t* row = layerRow(y);
        for (int x = left; x <= right; ++x) {
            if (row[x] != kLayerClear && row[x] != kLayerMixed) continue;
            readLayerFrame();
            const std::size_t at = static_cast<std::size_t>(y) * r.width + x;
            // The target's alpha is no colour: cleared, the pixel cannot be taken for the clear.
            const std::uint32_t under = layer.frame[at] & 0x00FFFFFFu;
            if (row[x] == kLayerClear) {
                row[x] = under;
                continue;
            }
            const std::uint32_t m = layer.mixed[at], cover = m >> 24;
            std::uint32_t out = 0;
            for (int k = 0; k < 24; k += 8)
                out |= ((((under >> k) & 0xFF) * (255 - cover) + ((m >> k) & 0xFF) * cover + 127) / 255) << k;
            row[x] = out;
        }
    }
    return 1;
}

// Mixes a colour (red, green, blue from the top) into the pixel at (x, y), keeping `keep` of
// what lies under it, where the layer holds no colour of its own there: the pixel takes the
// colour with the rest as its cover, blended with the target when the layer is drawn. 0
// where the layer's own colour lies there, which the caller mixes with itself.
RENDERER_EXPORT int APIDLLmixLayer(int x, int y, std::uint32_t colour, float keep) {
    endLitBatch();
    if (!layer.locked || x < 0 || y < 0 || x >= r.width || y >= r.height) return 0;
    std::uint32_t& pixel = layerRow(y)[x];
    if (pixel != kLayerClear && pixel != kLayerMixed) return 0;
    std::uint32_t& m = layer.mixed[static_cast<std::size_t>(y) * r.width + x];
    keep = std::clamp(keep, 0.0f, 1.0f);
    float cover = 1 - keep, channel[3];
    for (int k = 0; k < 3; ++k) channel[k] = static_cast<float>((colour >> (8 * k)) & 0xFF) * cover;
    if (pixel == kLayerMixed) {
        // Over a mixed pixel: what showed through it keeps its share again.
        const float under = static_cast<float>(m >> 24) / 255.0f;
        for (int k = 0; k < 3; ++k) channel[k] += static_cast<float>((m >> (8 * k)) & 0xFF) * under * keep;
        cover += under * keep;
    }
    std::uint32_t out = static_cast<std::uint32_t>(std::lround(cover * 255)) << 24;
    for (int k = 0; k < 3; ++k)
        if (cover > 0)
            out |= static_cast<std::uint32_t>(std::clamp(std::lround(channel[k] / cover), 0L, 255L)) << (8 * k);
    m = out;
    pixel = kLayerMixed;
    layer.mixedTiles[static_cast<std::size_t>(y / kTileHeight) * layer.tilesX + x / kTileWidth] = 1;
    return 1;
}

// Read once the frames recorded so far have run and been shown, so a reader between two reads
// times whole frames.
RENDERER_EXPORT int APIDLLframeStatistics(std::uint32_t* counters, int count) {
    glq::sync([] { glq::waitShown(-1); });
    reportFailure();
    const std::uint32_t all[] = {statistics.readBacks,    statistics.uploadedTexels, statistics.fullUploads,
                                 statistics.textureBinds, statistics.composites,     statistics.draws,
                                 statistics.trianglesLeftOut};
    constexpr int kCounters = static_cast<int>(std::size(all));
    for (int i = 0; i < count && i < kCounters; ++i) counters[i] = all[i];
    return kCounters;
}

RENDERER_EXPORT int APIDLLclear() {
    endLitBatch();
    if (!r.haveDevice) return 1;
    if (r.locked) r.clearedWhileLocked = true;
    // What the layer holds was drawn before the clear, which takes it away; under the layer's
    // lock it is drawn after, as a locked frame's rows are.
    if (layer.pending && !layer.locked) {
        std::fill(layer.drawn.begin(), layer.drawn.end(), kLayerClear);
        layer.pending = false;
    }
    layer.frameRead = false;
    targetCleared(true, false);
    glPushAttrib(GL_COLOR_BUFFER_BIT | GL_SCISSOR_BIT);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    clearTarget();
    glPopAttrib();
    check("Clear failed");
    return 1;
}

RENDERER_EXPORT int APIDLLclearZBuffer() {
    endLitBatch();
    if (!r.haveDevice) return 1;
    // In a stencil pass the stencil stays, and with it the frame before's.
    if (r.stencil)
        carryFrame(false, true);
    else
        targetCleared(false, true);
    glPushAttrib(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glDepthMask(GL_TRUE);
    glClearDepth(1.0);
    // Depth and stencil share each pixel's word: clearing depth alone keeps the stencil byte,
    // a read and a write of every word, where clearing both is a plain store. Outside a
    // stencil pass nothing holds stencil values from one scene to the next.
    GLbitfield buffers = GL_DEPTH_BUFFER_BIT;
    if (!r.stencil) {
        glStencilMask(0xFFFFFFFFu);
        glClearStencil(0);
        buffers |= GL_STENCIL_BUFFER_BIT;
    }
    glClear(buffers);
    glPopAttrib();
    check("Unable to clear Z buffer");
    return 1;
}

RENDERER_EXPORT int APIDLLsetColorTable16(const std::uint8_t* palette, std::uint16_t* table) {
    endLitBatch();
    const std::int32_t sixteen[9] = {11, 8, 3, 5, 4, 2, 0, 8, 3};
    const std::int32_t wide[9] = {16, 1, 0, 8, 1, 0, 0, 1, 0};
    const std::int32_t* words = r.bits == 16 ? sixteen : wide;
    for (int i = 0; i < 9; ++i) setBlockWord(i, words[i]);
    if (palette && table)
        for (int i = 0; i < 256; ++i) {
            const std::uint32_t v = ((palette[i * 3] / words[1]) << words[0]) |
                                    ((palette[i * 3 + 1] / words[4]) << words[3]) |
                                    ((palette[i * 3 + 2] / words[7]) << words[6]);
            table[i] = static_cast<std::uint16_t>(v);
        }
    return 1;
}

RENDERER_EXPORT int APIDLLgetVideoMemory(std::uint32_t* total, std::uint32_t* second, std::uint32_t* third) {
    if (!total || !second || !third) return 0;
    *total = r.textureMemory;
    *second = *third = 0;
    return 1;
}

RENDERER_EXPORT int APIDLLselectCard(int index) {
    endLitBatch();
    r.adapter = index;
    std::uintptr_t block[36];
    std::memcpy(block, r.block, sizeof block);
    return APIDLLinit(r.window, r.haveBlock ? block : nullptr);
}

RENDERER_EXPORT int APIDLLbuildCardList(int* count, const char** names, const char** descriptions,
                                        std::uint32_t* vendors, std::uint32_t* devices) {
    if (count) *count = r.adapterCount;
    for (int i = 0; i < r.adapterCount; ++i) {
        if (names) names[i] = r.adapters[i].name;
        if (descriptions) descriptions[i] = r.adapters[i].description;
        if (vendors) vendors[i] = r.adapters[i].vendor;
        if (devices) devices[i] = r.adapters[i].device;
    }
    return 1;
}

// ---- textures ----

RENDERER_EXPORT int APIDLLselectTexture(const void* record, int, const std::uint8_t* pixels,
                                        const std::uint8_t* palette, const std::uint8_t* opacity, int slot) {
    return selectImage(record, {nullptr, pixels, palette, opacity}, opacity != nullptr, slot, false);
}
RENDERER_EXPORT int APIDLLupdateTexture(const void* record, int, const std::uint8_t* pixels,
                                        const std::uint8_t* palette, const std::uint8_t* opacity, int slot) {
    endLitBatch();
    return selectImage(record, {nullptr, pixels, palette, opacity}, opacity != nullptr, slot, true);
}
RENDERER_EXPORT int APIDLLselectTextureBGRA(const void* record, int, const std::uint32_t* pixels, int hasAlpha,
                                            int slot) {
    return selectImage(record, {pixels}, hasAlpha != 0, slot, false);
}
RENDERER_EXPORT int APIDLLupdateTextureBGRA(const void* record, int, const std::uint32_t* pixels, int hasAlpha,
                                            int slot) {
    endLitBatch();
    return selectImage(record, {pixels}, hasAlpha != 0, slot, true);
}

RENDERER_EXPORT int APIDLLresetTextureCache() {
    endLitBatch();
    for (SPool& p : r.pools) {
        for (SPoolEntry& e : p.entries) {
            e.used = 0;
            e.name[0] = '\0';
        }
        std::memset(p.hash, 0, sizeof p.hash);
        p.used = 0;
    }
    return 1;
}

RENDERER_EXPORT int APIDLLgetTextureInfo(int edge) {
    const int a = poolIndex(edge, true);
    if (a < 0) return 0;
    return r.pools[a].capacity + r.pools[a + 1].capacity;
}

// A render or cube texture index outside those created binds nothing.
RENDERER_EXPORT int APIDLLbeginRenderToTexture(int index) {
    endLitBatch();
    if (index < 0 || index >= static_cast<int>(r.renderTextures.size())) return 0;
    glBindFramebuffer_(GL_FRAMEBUFFER, r.renderFrameBuffer);
    setTargetOrigin(false);
    glFramebufferTexture2D_(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                            r.textures[r.renderTextures[index]].name, 0);
    glFramebufferRenderbuffer_(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, r.renderDepth);
    r.renderingToTexture = true;
    check("Can't set render target");
    return 1;
}

RENDERER_EXPORT int APIDLLendRenderToTexture() {
    endLitBatch();
    r.renderingToTexture = false;
    bindTarget();
    return 1;
}

RENDERER_EXPORT int APIDLLselectRenderTexture(int index) {
    endLitBatch();
    if (index < 0 || index >= static_cast<int>(r.renderTextures.size())) return 1;
    bindSlot(0, r.textures[r.renderTextures[index]].name, GL_TEXTURE_2D);
    return 1;
}

RENDERER_EXPORT int APIDLLbeginCubeMapRender(int index, int face) {
    endLitBatch();
    if (index < 0 || index >= static_cast<int>(r.cubeTextures.size()) || face < 0 || face > 5) return 0;
    glBindFramebuffer_(GL_FRAMEBUFFER, r.renderFrameBuffer);
    setTargetOrigin(false);
    glFramebufferTexture2D_(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_CUBE_MAP_POSITIVE_X + face,
                            r.textures[r.cubeTextures[index]].name, 0);
    glFramebufferRenderbuffer_(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, r.renderDepth);
    r.cubeFace = face;
    check("Can't set cube render target");
    return 1;
}

RENDERER_EXPORT int APIDLLendCubeMapRender() {
    endLitBatch();
    if (r.cubeFace == 5) {
        bindTarget();
        r.cubeFace = -1;
    }
    return 1;
}

RENDERER_EXPORT int APIDLLselectCubeTexture(int index, int slot) {
    endLitBatch();
    if (index < 0 || index >= static_cast<int>(r.cubeTextures.size())) return 1;
    bindSlot(slot, r.textures[r.cubeTextures[index]].name, GL_TEXTURE_CUBE_MAP);
    return 1;
}

// ---- render states ----

RENDERER_EXPORT int APIDLLsetSrcBlend(int mode) {
    if (mode < 0 || mode > 2 || mode == r.srcBlend) return 1;
    endLitBatch();
    r.srcBlend = mode;
    return 1;
}
RENDERER_EXPORT int APIDLLsetDestBlend(int mode) {
    if (mode < 0 || mode > 4 || mode == r.destBlend) return 1;
    endLitBatch();
    r.destBlend = mode;
    return 1;
}
RENDERER_EXPORT int APIDLLenableCulling(int mode) {
    mode = mode == 0 || mode == 1 ? mode : 2;
    if (mode == r.cullMode) return 1;
    endLitBatch();
    r.cullMode = mode;
    return 1;
}
RENDERER_EXPORT int APIDLLsetTextureClamp(int clampU, int clampV, int slot) {
    if (slot < 0 || slot >= kSlotCount) return 1;
    if (r.clampU[slot] == (clampU != 0) && r.clampV[slot] == (clampV != 0)) return 1;
    endLitBatch();
    r.forceStages = true;
    r.clampU[slot] = clampU != 0;
    r.clampV[slot] = clampV != 0;
    return 1;
}
RENDERER_EXPORT int APIDLLsetFog(float red, float green, float blue, float start, float end) {
    endLitBatch();
    auto byte = [](float c) { return static_cast<float>(std::clamp(static_cast<int>(c * 255), 0, 255)) / 255.0f; };
    const float colour[4] = {byte(red), byte(green), byte(blue), 0};
    r.fog[0] = red, r.fog[1] = green, r.fog[2] = blue, r.fog[3] = start, r.fog[4] = end;
    if (r.haveDevice) {
        glFogfv(GL_FOG_COLOR, colour);
        glFogf(GL_FOG_START, start);
        glFogf(GL_FOG_END, end);
        glFogf(GL_FOG_DENSITY, 0);
    }
    return 1;
}
RENDERER_EXPORT int APIDLLsetAlphaRef(int reference) {
    endLitBatch();
    if (r.haveDevice) {
        glAlphaFunc(GL_GREATER, static_cast<float>(reference) / 255.0f);
        r.alphaReference = reference;
    }
    return 1;
}
RENDERER_EXPORT int APIDLLsetMultiTextureBlend(int type) {
    if (type != r.blendType) endLitBatch();
    r.blendType = type;
    return 1;  // combine with dot3 is part of every compatibility profile
}

#include "plugins/renderer/draws.inc"
