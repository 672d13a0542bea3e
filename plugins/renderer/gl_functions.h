// The GL entry points beyond 1.1, fetched from the driver once a context exists.
#pragma once
#define GL_GLEXT_PROTOTYPES 0
#include <GL/gl.h>
#include <GL/glext.h>

// One list of type and name pairs, expanded by handing it a macro as X, so that whatever is
// generated from it stays in step. An entry here counts as required, since loadGLFunctions fails
// when one is missing; a function the driver may lack belongs with the separate optional
// declarations below. Each line but the last ends in a backslash, so an entry added at the end
// needs one on the line before it. A line comment inside the list would swallow the entries after
// it.
#define ZYL_GL_FUNCTIONS(X)                                        \
    X(PFNGLGENBUFFERSPROC, glGenBuffers)                           \
    X(PFNGLDELETEBUFFERSPROC, glDeleteBuffers)                     \
    X(PFNGLBINDBUFFERPROC, glBindBuffer)                           \
    X(PFNGLBUFFERDATAPROC, glBufferData)                           \
    X(PFNGLBUFFERSUBDATAPROC, glBufferSubData)                     \
    X(PFNGLGENFRAMEBUFFERSPROC, glGenFramebuffers)                 \
    X(PFNGLDELETEFRAMEBUFFERSPROC, glDeleteFramebuffers)           \
    X(PFNGLBINDFRAMEBUFFERPROC, glBindFramebuffer)                 \
    X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, glFramebufferRenderbuffer) \
    X(PFNGLFRAMEBUFFERTEXTURE2DPROC, glFramebufferTexture2D)       \
    X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, glCheckFramebufferStatus)   \
    X(PFNGLGENRENDERBUFFERSPROC, glGenRenderbuffers)               \
    X(PFNGLDELETERENDERBUFFERSPROC, glDeleteRenderbuffers)         \
    X(PFNGLBINDRENDERBUFFERPROC, glBindRenderbuffer)               \
    X(PFNGLRENDERBUFFERSTORAGEPROC, glRenderbufferStorage)         \
    X(PFNGLBLITFRAMEBUFFERPROC, glBlitFramebuffer)                 \
    X(PFNGLACTIVETEXTUREPROC, glActiveTexture)                     \
    X(PFNGLCLIENTACTIVETEXTUREARBPROC, glClientActiveTexture)      \
    X(PFNGLFOGCOORDPOINTERPROC, glFogCoordPointer)                 \
    X(PFNGLSECONDARYCOLORPOINTERPROC, glSecondaryColorPointer)     \
    X(PFNGLDRAWRANGEELEMENTSPROC, glDrawRangeElements)             \
    X(PFNGLCREATESHADERPROC, glCreateShader)                       \
    X(PFNGLSHADERSOURCEPROC, glShaderSource)                       \
    X(PFNGLCOMPILESHADERPROC, glCompileShader)                     \
    X(PFNGLGETSHADERIVPROC, glGetShaderiv)                         \
    X(PFNGLGETSHADERINFOLOGPROC, glGetShaderInfoLog)               \
    X(PFNGLDELETESHADERPROC, glDeleteShader)                       \
    X(PFNGLCREATEPROGRAMPROC, glCreateProgram)                     \
    X(PFNGLATTACHSHADERPROC, glAttachShader)                       \
    X(PFNGLLINKPROGRAMPROC, glLinkProgram)                         \
    X(PFNGLGETPROGRAMIVPROC, glGetProgramiv)                       \
    X(PFNGLDELETEPROGRAMPROC, glDeleteProgram)                     \
    X(PFNGLUSEPROGRAMPROC, glUseProgram)                           \
    X(PFNGLGETUNIFORMLOCATIONPROC, glGetUniformLocation)           \
    X(PFNGLUNIFORM4FVPROC, glUniform4fv)                           \
    X(PFNGLUNIFORM1IPROC, glUniform1i)                             \
    X(PFNGLBINDATTRIBLOCATIONPROC, glBindAttribLocation)           \
    X(PFNGLVERTEXATTRIBPOINTERPROC, glVertexAttribPointer)         \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, glEnableVertexAttribArray) \
    X(PFNGLDISABLEVERTEXATTRIBARRAYPROC, glDisableVertexAttribArray)

// Turns X(PFNGLGENBUFFERSPROC, glGenBuffers) into "extern PFNGLGENBUFFERSPROC glGenBuffers_;". The
// trailing underscore keeps the pointer apart from a function of the plain name that the GL
// headers may declare.
#define ZYL_GL_DECLARE(type, name) extern type name##_;
// These are declarations only, so each pointer also needs one definition in a source file. Calls
// through them have to wait until loadGLFunctions has returned true.
ZYL_GL_FUNCTIONS(ZYL_GL_DECLARE)
#undef ZYL_GL_DECLARE

// Optional: clip control (0..1 depth, upper-left origin).
extern PFNGLCLIPCONTROLPROC glClipControl_;
// Optional: texture to texture copies (the 2D layer then draws from copies in turn).
extern PFNGLCOPYIMAGESUBDATAPROC glCopyImageSubData_;

// Fetches them all; false when one is missing.
bool loadGLFunctions();
