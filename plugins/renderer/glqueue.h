// The renderer's GL work runs on a thread of its own that owns the context. The host's thread
// records each call, with a copy of the memory the call reads, and goes on with the next frame
// while the driver takes in, rasterises and shows this one: a software rasteriser's per-draw
// work, its wakes and the swap no longer hold the simulation up. A call that answers (a query,
// a name, a read-back) or reads memory the queue cannot copy waits for everything before it to
// have run and runs then; code already on the render thread calls GL straight.
#pragma once

#include <GL/gl.h>
#include <GL/glext.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <new>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

namespace glq {

bool onRenderThread();

namespace detail {
// Room for a record of that many bytes in the chunk being filled: a command and the copies it
// reads are placed together, so they are released together once it has run.
void reserve(std::size_t bytes);
// A record of the chunk being filled: a command (run not null) or a copy.
void* place(std::size_t bytes, std::size_t alignment, void (*run)(void*));
template <class F>
void runAndDestroy(void* at) {
    F* f = static_cast<F*>(at);
    (*f)();
    f->~F();
}
}  // namespace detail

// What a record's header and alignment take beyond its bytes.
constexpr std::size_t kRecordSlack = 64;

namespace detail {
// A command in the room reserved for it.
template <class F>
void placeCommand(F&& work) {
    using T = std::decay_t<F>;
    new (place(sizeof(T), alignof(T), &runAndDestroy<T>)) T(std::forward<F>(work));
}
}  // namespace detail

// Queues work for the render thread; on that thread it runs at once.
template <class F>
void post(F&& work) {
    using T = std::decay_t<F>;
    if (onRenderThread()) {
        work();
        return;
    }
    detail::reserve(sizeof(T) + kRecordSlack);
    detail::placeCommand(std::forward<F>(work));
}

// A copy of caller's memory that lives until the commands placed after it in the same
// reservation have run (reserve first for both).
const void* copy(const void* from, std::size_t bytes);

// Hands what was recorded to the render thread.
void submit();
// Returns once everything recorded has run.
void finish();

// Runs work on the render thread after everything recorded before it, and returns its result.
template <class F>
auto sync(F&& work) -> decltype(work()) {
    using R = decltype(work());
    if (onRenderThread()) return work();
    if constexpr (std::is_void_v<R>) {
        post([&work] { work(); });
        finish();
    } else {
        R result{};
        post([&work, &result] { result = work(); });
        finish();
        return result;
    }
}

// A GL call by value: queued, or where it answers or reads through a pointer, run in order and
// waited for.
template <class R, class... P, class... A>
R call(R (*function)(P...), A... args) {
    if (onRenderThread()) return function(static_cast<P>(args)...);
    constexpr bool waits = !std::is_void_v<R> || (std::is_pointer_v<P> || ...);
    if constexpr (waits) {
        return sync([&]() -> R { return function(static_cast<P>(args)...); });
    } else {
        post([function, values = std::tuple<P...>(static_cast<P>(args)...)] { std::apply(function, values); });
    }
}

// The end of a frame, its showing queued: returns once the render thread has run the frame
// before it, so the host is never more than a frame ahead of it.
void endFrame();

// A failure found on the render thread (a GL error after a step), reported by the host's thread
// at its next wait or check; the first only.
void failLater(std::string message);
bool takeFailure(std::string& message);

// Stops the render thread after everything recorded has run.
void stop();

// Calls that read memory through a pointer, with the copies they need, and the client state
// the draws' copies follow.
void loadMatrixf(const GLfloat* m);
void multMatrixf(const GLfloat* m);
void materialfv(GLenum face, GLenum name, const GLfloat* values);
void lightfv(GLenum light, GLenum name, const GLfloat* values);
void lightModelfv(GLenum name, const GLfloat* values);
void fogfv(GLenum name, const GLfloat* values);
void texEnvfv(GLenum target, GLenum name, const GLfloat* values);
void uniform4fv(GLint location, GLsizei count, const GLfloat* values);
void texImage2D(GLenum target, GLint level, GLint internal, GLsizei width, GLsizei height, GLint border, GLenum format,
                GLenum type, const void* pixels);
void texSubImage2D(GLenum target, GLint level, GLint x, GLint y, GLsizei width, GLsizei height, GLenum format,
                   GLenum type, const void* pixels);
void bufferData(GLenum target, GLsizeiptr size, const void* data, GLenum usage);
void bufferSubData(GLenum target, GLintptr offset, GLsizeiptr size, const void* data);
void deleteTextures(GLsizei n, const GLuint* names);
void deleteBuffers(GLsizei n, const GLuint* names);
void deleteRenderbuffers(GLsizei n, const GLuint* names);
void deleteFramebuffers(GLsizei n, const GLuint* names);
void vertexPointer(GLint size, GLenum type, GLsizei stride, const void* pointer);
void colorPointer(GLint size, GLenum type, GLsizei stride, const void* pointer);
void texCoordPointer(GLint size, GLenum type, GLsizei stride, const void* pointer);
void normalPointer(GLenum type, GLsizei stride, const void* pointer);
void fogCoordPointer(GLenum type, GLsizei stride, const void* pointer);
void vertexAttribPointer(GLuint index, GLint size, GLenum type, GLboolean normalized, GLsizei stride,
                         const void* pointer);
void enableClientState(GLenum array);
void disableClientState(GLenum array);
void clientActiveTexture(GLenum unit);
void enableVertexAttribArray(GLuint index);
void disableVertexAttribArray(GLuint index);
void bindBuffer(GLenum target, GLuint buffer);
void pushClientAttrib(GLbitfield mask);
void popClientAttrib();
void pixelStorei(GLenum name, GLint value);
void drawRangeElements(GLenum mode, GLuint start, GLuint end, GLsizei count, GLenum type, const void* indices);
void drawArrays(GLenum mode, GLint first, GLsizei count);

}  // namespace glq
