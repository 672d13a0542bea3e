/*
 * Records GL calls made on a host thread and runs them in order on a render thread of its own.
 * Calls are written as records into a chunk of memory; submitted chunks pass through a locked list
 * to the render thread, which runs them and gives the chunks back for reuse. Memory that a call
 * reads through a pointer is normally copied into the same chunk, so the caller may change it once
 * the call returns. The host side also keeps its own picture of the client arrays, buffer bindings
 * and unpack settings, which tells a draw or an upload how much to copy. Where the size can't be
 * worked out, the call waits and reads the caller's memory directly.
 */
#include "plugins/renderer/glqueue.h"

#include <pthread.h>

#include <algorithm>
#include <array>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "plugins/renderer/gl_functions.h"

namespace glq {

namespace {

// Set once by the render thread's loop and false on other threads. Calls made from within queued
// work see it and leave the host's client state alone.
thread_local bool renderThread = false;

// Recorded work: records of a header and a command or a copy, run in order and released with
// the chunk.
struct SChunk {
    // Left uninitialised when allocated; only the first `used` bytes hold records.
    std::unique_ptr<std::byte[]> bytes;
    std::size_t capacity = 0, used = 0;
};

// Stands before each record's payload. `run` is null for a plain copy, which is data for a later
// command and is stepped over.
struct SHeader {
    void (*run)(void*);
    std::uint32_t size;    // of the whole record
    std::uint32_t object;  // where its command or copy starts, from the header
};

// The smallest chunk; larger ones are whole multiples of it.
constexpr std::size_t kChunkBytes = 256 * 1024;
constexpr std::size_t kRecordAlignment = alignof(std::max_align_t);

// Rounds up to a multiple of a, which must not be 0 but need not be a power of two: alignUp(15, 4)
// is 16, alignUp(16, 4) stays 16.
std::size_t alignUp(std::size_t n, std::size_t a) { return (n + a - 1) / a * a; }

// Walks the records by their sizes, so a header's size must reach exactly to the next header.
void runChunk(SChunk& c) {
    for (std::size_t at = 0; at < c.used;) {
        auto* header = reinterpret_cast<SHeader*>(c.bytes.get() + at);
        if (header->run) header->run(reinterpret_cast<std::byte*>(header) + header->object);
        at += header->size;
    }
    // Makes the chunk empty before it goes to the free list, where reserve() takes chunks without
    // resetting them.
    c.used = 0;
}

class CQueue {
public:
    ~CQueue() { stop(); }

    // Makes sure the current chunk has the given bytes free, handing over the old chunk if it is
    // too full. Everything placed until the next reserve counts against this one figure. A command
    // and its copies must share one reservation: chunks are reused after running, so a copy left
    // in an earlier chunk could be overwritten before its command reads it.
    void reserve(std::size_t bytes) {
        if (current_ && current_->capacity - current_->used >= bytes) return;
        submit();
        // The thread is started by the first reservation, and again by the first one after stop().
        start();
        std::lock_guard<std::mutex> lock(mutex_);
        // First fit among the chunks already run. A large one made for a big upload can thus serve
        // small records later.
        auto fits = std::find_if(free_.begin(), free_.end(), [bytes](const std::unique_ptr<SChunk>& c) {
            return c->capacity >= bytes;
        });
        if (fits != free_.end()) {
            current_ = std::move(*fits);
            free_.erase(fits);
        } else {
            current_ = std::make_unique<SChunk>();
            // Rounded up to whole chunk sizes: a request for 300000 bytes gets 524288, one for
            // 1000 bytes gets 262144.
            current_->capacity = std::max(kChunkBytes, alignUp(bytes, kChunkBytes));
            current_->bytes.reset(new std::byte[current_->capacity]);
        }
    }

    // Writes a header and returns where the payload goes, which the caller then fills. Needs a
    // reserve() before it. With a 16-byte header and 16-byte alignment, 20 bytes placed at offset
    // 0 start at 16, end at 36 and are padded to 48, so the record's size is 48 and the next
    // header is aligned too.
    void* place(std::size_t bytes, std::size_t alignment, void (*run)(void*)) {
        SChunk& c = *current_;
        const std::size_t start = c.used;
        const std::size_t object = alignUp(start + sizeof(SHeader), std::max(alignment, kRecordAlignment));
        const std::size_t end = alignUp(object + bytes, kRecordAlignment);
        // A record beyond its reservation would be split from the copies it reads.
        if (end > c.capacity) std::abort();
        new (c.bytes.get() + start) SHeader{run, static_cast<std::uint32_t>(end - start),
                                            static_cast<std::uint32_t>(object - start)};
        c.used = end;
        return c.bytes.get() + object;
    }

    // Hands the current chunk to the render thread and leaves none current, so the next reserve()
    // must find another. An empty chunk is kept, as there is nothing to run.
    void submit() {
        if (!current_) return;
        if (current_->used == 0) return;
        std::lock_guard<std::mutex> lock(mutex_);
        ready_.push_back(std::move(current_));
        ++submitted_;
        // The flag is read under the mutex. When the render thread is not asleep it checks the
        // list again before sleeping, so leaving out the notification loses no work.
        if (renderWaiting_) work_.notify_one();
    }

    // Waits until at least `count` chunks have run.
    void waitFor(std::uint64_t count) {
        std::unique_lock<std::mutex> lock(mutex_);
        hostWaiting_ = true;
        // Chunks run in the order submitted, so a count is enough to tell that a given chunk is
        // done.
        done_.wait(lock, [this, count] { return ran_ >= count; });
        hostWaiting_ = false;
    }

    // Hands over what is recorded and waits until all chunks submitted so far have run.
    void finish() {
        submit();
        std::uint64_t count;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            count = submitted_;
        }
        waitFor(count);
    }

    // Waits for the end of the frame before, not of this one, so the host runs at most one frame
    // ahead. If frame 1 ended at chunk 5 and frame 2 ends at chunk 9, the second call waits until
    // 5 have run. The first call waits for 0 and returns at once.
    void endFrame() {
        submit();
        std::uint64_t before = lastFrameEnd_;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            lastFrameEnd_ = submitted_;
        }
        waitFor(before);
    }

    void stop() {
        if (!thread_.joinable()) return;
        // Runs the remaining work before the thread is told to end.
        finish();
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
            work_.notify_one();
        }
        thread_.join();
        stopping_ = false;
        // The frame mark and both counters go back to 0 together. A mark of 9 left beside a fresh
        // count of 0 would make the next endFrame() wait for chunks of the former thread.
        lastFrameEnd_ = 0;
        std::lock_guard<std::mutex> lock(mutex_);
        submitted_ = ran_ = 0;
    }

    // Keeps the first failure only; later messages are dropped. The flag is set after the message
    // is stored.
    void failLater(std::string message) {
        std::lock_guard<std::mutex> lock(failureMutex_);
        if (!failed_.load()) {
            failure_ = std::move(message);
            failed_.store(true);
        }
    }

    bool takeFailure(std::string& message) {
        // Without a failure this costs one atomic load and no lock. The message is copied and the
        // flag stays set, so later calls report the same failure.
        if (!failed_.load(std::memory_order_acquire)) return false;
        std::lock_guard<std::mutex> lock(failureMutex_);
        message = failure_;
        return true;
    }

private:
    void start() {
        if (!thread_.joinable()) thread_ = std::thread([this] { loop(); });
    }

    // The render thread's body. It holds the mutex except while asleep or running a chunk, so the
    // host can go on submitting during a long one.
    void loop() {
        renderThread = true;
        pthread_setname_np(pthread_self(), "zylrender");
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            while (ready_.empty() && !stopping_) {
                renderWaiting_ = true;
                work_.wait(lock);
                renderWaiting_ = false;
            }
            // Reached with an empty list only when stopping, so chunks still waiting are run
            // before the thread ends.
            if (ready_.empty()) break;
            std::unique_ptr<SChunk> c = std::move(ready_.front());
            ready_.pop_front();
            lock.unlock();
            runChunk(*c);
            lock.lock();
            free_.push_back(std::move(c));
            // Counted only after the chunk has run, since waiters take the count to mean that its
            // work is finished.
            ++ran_;
            if (hostWaiting_) done_.notify_all();
        }
    }

    // Used without the mutex, so recording takes no lock until a chunk is full or submitted.
    std::unique_ptr<SChunk> current_;  // the host thread's
    std::mutex mutex_;
    std::condition_variable work_, done_;
    std::deque<std::unique_ptr<SChunk>> ready_;
    std::vector<std::unique_ptr<SChunk>> free_;
    // Chunks handed over, chunks run, and the value of submitted_ at the last endFrame(). All
    // count from the thread's start.
    std::uint64_t submitted_ = 0, ran_ = 0, lastFrameEnd_ = 0;
    // The first two say that a side is asleep on its condition, so the other side notifies only
    // when someone is there to wake.
    bool renderWaiting_ = false, hostWaiting_ = false, stopping_ = false;
    std::thread thread_;
    std::mutex failureMutex_;
    std::string failure_;
    std::atomic<bool> failed_{false};
};

CQueue queue;

// ---- the client state the host thread set, which its draws' copies follow ----

enum EArray : std::uint8_t { kVertex, kNormal, kColour, kFog, kTexture0, kAttribute0 = kTexture0 + 8, kArrays = kAttribute0 + 16 };

// What the host last said about one array. With `buffer` 0 the pointer is an address in memory
// that draws must copy from; otherwise it is an offset into that buffer and needs no copy.
struct SArray {
    bool on = false;
    GLint size = 4;
    GLenum type = GL_FLOAT;
    GLsizei stride = 0;
    GLboolean normalized = GL_FALSE;
    std::uintptr_t pointer = 0;
    GLuint buffer = 0;
};

struct SClient {
    // Indexed by EArray: the texture coordinates of eight units take slots 4 to 11, the sixteen
    // generic attributes 12 to 27.
    std::array<SArray, kArrays> arrays{};
    GLuint arrayBuffer = 0, elementBuffer = 0;
    int unit = 0;  // the client's active texture unit
    GLint unpackAlignment = 4, unpackRowLength = 0;
    bool unpackOther = false;  // a skip or image height set: uploads wait and read in place
};

// Changed as the host makes its calls, so it runs ahead of GL's own state by whatever is still
// queued. Code on the render thread must not use it; commands capture the values they need.
SClient client;
std::vector<std::pair<GLbitfield, SClient>> clientStack;

// Returns 0 for a type not listed, which callers take as a sign to wait instead of copying.
std::size_t typeBytes(GLenum type) {
    switch (type) {
        case GL_BYTE:
        case GL_UNSIGNED_BYTE:
            return 1;
        case GL_SHORT:
        case GL_UNSIGNED_SHORT:
        case GL_HALF_FLOAT:
            return 2;
        case GL_INT:
        case GL_UNSIGNED_INT:
        case GL_FLOAT:
        case GL_FIXED:
            return 4;
        case GL_DOUBLE:
            return 8;
        default:
            return 0;
    }
}

// One element of an array, 0 where its type is not known.
std::size_t elementBytes(int kind, const SArray& a) {
    // Normals have three components and fog coordinates one, whatever size is stored. GL_BGRA
    // given as a size is an enum value, not a count, and means four.
    const std::size_t components = kind == kNormal ? 3 : kind == kFog ? 1 : a.size == GL_BGRA ? 4 : static_cast<std::size_t>(a.size);
    return components * typeBytes(a.type);
}

SArray* arrayOf(GLenum cap) {
    switch (cap) {
        case GL_VERTEX_ARRAY:
            return &client.arrays[kVertex];
        case GL_NORMAL_ARRAY:
            return &client.arrays[kNormal];
        case GL_COLOR_ARRAY:
            return &client.arrays[kColour];
        case GL_FOG_COORD_ARRAY:
            return &client.arrays[kFog];
        case GL_TEXTURE_COORD_ARRAY:
            // Texture coordinates belong to the client's active unit, so clientActiveTexture()
            // must come before the enable or pointer call it is meant for.
            return &client.arrays[kTexture0 + client.unit];
        default:
            return nullptr;
    }
}

void setArray(int kind, GLint size, GLenum type, GLsizei stride, GLboolean normalized, const void* pointer) {
    SArray& a = client.arrays[kind];
    a.size = size;
    a.type = type;
    a.stride = stride;
    a.normalized = normalized;
    a.pointer = reinterpret_cast<std::uintptr_t>(pointer);
    // The binding is noted at the pointer call, as GL does; binding another buffer later does not
    // change this array.
    a.buffer = client.arrayBuffer;
}

// An array of the library's memory as a draw copied it: the pointer set so the draw's first
// element falls at the copy's start.
struct SCopiedArray {
    std::uint8_t kind;
    GLint size;
    GLenum type;
    GLsizei stride;
    GLboolean normalized;
    std::uintptr_t base;
};

void pointAt(const SCopiedArray& c) {
    const void* p = reinterpret_cast<const void*>(c.base);
    if (c.kind == kVertex) {
        ::glVertexPointer(c.size, c.type, c.stride, p);
    } else if (c.kind == kNormal) {
        ::glNormalPointer(c.type, c.stride, p);
    } else if (c.kind == kColour) {
        ::glColorPointer(c.size, c.type, c.stride, p);
    } else if (c.kind == kFog) {
        glFogCoordPointer_(c.type, c.stride, p);
    } else if (c.kind < kAttribute0) {
        // Changes GL's active client unit; the caller sets it back after the last array.
        glClientActiveTexture_(GL_TEXTURE0 + (c.kind - kTexture0));
        ::glTexCoordPointer(c.size, c.type, c.stride, p);
    } else {
        glVertexAttribPointer_(static_cast<GLuint>(c.kind - kAttribute0), c.size, c.type, c.normalized, c.stride, p);
    }
}

// Queues a draw of the vertices first..last: the enabled arrays of the library's memory are
// copied over that range and pointed at again before it runs, with a copy of the indices
// where they are the library's too. `draw` runs on the render thread with the indices to use.
template <class Draw>
void queueDraw(GLuint first, GLuint last, const void* indices, std::size_t indexBytes, Draw draw) {
    std::array<SCopiedArray, kArrays> copied;
    std::array<std::size_t, kArrays> bytes{}, strides{};
    int count = 0;
    // Room for all copies, the command with its captured arrays, and the slack for record headers
    // and padding, reserved in one go so they share a chunk.
    std::size_t total = indexBytes + sizeof copied + sizeof(Draw) + 4 * kRecordSlack;
    for (int k = 0; k < kArrays; ++k) {
        const SArray& a = client.arrays[k];
        if (!a.on || a.buffer) continue;
        const std::size_t element = elementBytes(k, a);
        if (element == 0) {
            // Not an array the queue can size: the draw waits and reads in place.
            glq::sync([&] { draw(indices); });
            return;
        }
        strides[k] = a.stride ? static_cast<std::size_t>(a.stride) : element;
        // The last vertex counts with its element only, as the caller's memory may end right after
        // it. For vertices 10 to 13 with stride 16 and 12-byte elements this is 16 * 3 + 12 = 60
        // bytes.
        bytes[k] = strides[k] * (last - first) + element;
        total += bytes[k] + kRecordSlack;
    }
    detail::reserve(total);
    for (int k = 0; k < kArrays; ++k) {
        // Zero marks the arrays passed over above, those disabled or read from a buffer.
        if (!bytes[k]) continue;
        const SArray& a = client.arrays[k];
        const std::size_t stride = strides[k];
        const auto* from = reinterpret_cast<const std::byte*>(a.pointer) + stride * first;
        const auto at = reinterpret_cast<std::uintptr_t>(copy(from, bytes[k]));
        // The base is moved back by the vertices not copied, so the draw keeps its own indices.
        // With first 10 and stride 16 it lies 160 bytes before the copy, and vertex 10 is read at
        // the copy's start.
        copied[count++] = {static_cast<std::uint8_t>(k), a.size, a.type, static_cast<GLsizei>(stride), a.normalized,
                           at - stride * first};
    }
    // With no index bytes the pointer passes through as it is: an offset into the element buffer,
    // or null for a draw without indices.
    const void* keptIndices = indexBytes ? copy(indices, indexBytes) : indices;
    const GLuint arrayBuffer = client.arrayBuffer;
    const int unit = client.unit;
    detail::placeCommand([copied, count, arrayBuffer, unit, keptIndices, draw] {
        if (count) {
            // With an array buffer bound GL would take the copies' addresses as offsets into it.
            // The binding is restored below for the commands that follow.
            if (arrayBuffer) glBindBuffer_(GL_ARRAY_BUFFER, 0);
            bool units = false;
            for (int i = 0; i < count; ++i) {
                pointAt(copied[i]);
                units = units || (copied[i].kind >= kTexture0 && copied[i].kind < kAttribute0);
            }
            if (units) glClientActiveTexture_(GL_TEXTURE0 + unit);
            if (arrayBuffer) glBindBuffer_(GL_ARRAY_BUFFER, arrayBuffer);
        }
        draw(keptIndices);
    });
}

// The bytes an upload reads under the unpack state; 0 where the queue cannot tell.
std::size_t uploadBytes(GLsizei width, GLsizei height, GLenum format, GLenum type) {
    // A size of 0 sends the upload down the waiting path.
    if (client.unpackOther || width <= 0 || height <= 0) return 0;
    std::size_t pixel = 0;
    switch (type) {
        case GL_UNSIGNED_INT_8_8_8_8:
        case GL_UNSIGNED_INT_8_8_8_8_REV:
        case GL_UNSIGNED_INT_2_10_10_10_REV:
            pixel = 4;
            break;
        case GL_UNSIGNED_SHORT_5_6_5:
        case GL_UNSIGNED_SHORT_5_6_5_REV:
        case GL_UNSIGNED_SHORT_4_4_4_4:
        case GL_UNSIGNED_SHORT_4_4_4_4_REV:
        case GL_UNSIGNED_SHORT_5_5_5_1:
        case GL_UNSIGNED_SHORT_1_5_5_5_REV:
            pixel = 2;
            break;
        default: {
            std::size_t components = 0;
            switch (format) {
                case GL_RGBA:
                case GL_BGRA:
                    components = 4;
                    break;
                case GL_RGB:
                case GL_BGR:
                    components = 3;
                    break;
                case GL_LUMINANCE_ALPHA:
                case GL_RG:
                    components = 2;
                    break;
                case GL_RED:
                case GL_ALPHA:
                case GL_LUMINANCE:
                    components = 1;
                    break;
                default:
                    break;
            }
            pixel = components * typeBytes(type);
        }
    }
    if (pixel == 0) return 0;
    // A row length of 0 means that rows are as long as the image is wide.
    const std::size_t rowPixels = client.unpackRowLength > 0 ? static_cast<std::size_t>(client.unpackRowLength)
                                                              : static_cast<std::size_t>(width);
    const std::size_t row = alignUp(rowPixels * pixel, static_cast<std::size_t>(std::max(1, client.unpackAlignment)));
    // The last row is counted without padding, which the caller need not have. For 5 by 3 pixels
    // of GL_RGB bytes at alignment 4, a row is 15 bytes padded to 16, and the total is 16 * 2 + 15
    // = 47.
    return row * static_cast<std::size_t>(height - 1) + static_cast<std::size_t>(width) * pixel;
}

// A call that reads n values through a pointer, queued with a copy of them.
template <class Call>
void withValues(const void* values, std::size_t bytes, Call call) {
    detail::reserve(bytes + sizeof(Call) + 3 * kRecordSlack);
    // Null stays null, which glTexImage2D and glBufferData take as storage to allocate without
    // filling.
    const void* kept = values ? copy(values, bytes) : nullptr;
    detail::placeCommand([kept, call] { call(kept); });
}

}  // namespace

bool onRenderThread() { return renderThread; }

namespace detail {
void reserve(std::size_t bytes) { queue.reserve(bytes); }
void* place(std::size_t bytes, std::size_t alignment, void (*run)(void*)) {
    return queue.place(bytes, alignment, run);
}
}  // namespace detail

const void* copy(const void* from, std::size_t bytes) {
    // Placed without a function to run. The caller must have reserved room for it, and the memory
    // lasts until its chunk has run.
    void* to = detail::place(bytes, kRecordAlignment, nullptr);
    if (bytes) std::memcpy(to, from, bytes);
    return to;
}

void submit() { queue.submit(); }
void finish() {
    // Queued work that waited here would wait for its own chunk, which counts as run only after
    // the work returns.
    if (!onRenderThread()) queue.finish();
}

void endFrame() { queue.endFrame(); }

void failLater(std::string message) { queue.failLater(std::move(message)); }
bool takeFailure(std::string& message) { return queue.takeFailure(message); }
void stop() { queue.stop(); }

// ---- the calls that read through pointers ----

namespace {
// How many floats glLightfv reads for a name. Copying four for a single value could read past the
// caller's array.
std::size_t lightValues(GLenum name) {
    switch (name) {
        case GL_SPOT_DIRECTION:
            return 3;
        case GL_SPOT_EXPONENT:
        case GL_SPOT_CUTOFF:
        case GL_CONSTANT_ATTENUATION:
        case GL_LINEAR_ATTENUATION:
        case GL_QUADRATIC_ATTENUATION:
            return 1;
        default:
            return 4;
    }
}
}  // namespace

namespace {
// A call that reads `count` of at most N floats, queued with a copy of them.
template <std::size_t N, class Call>
void withFloats(const GLfloat* values, std::size_t count, Call call) {
    // The floats travel inside the command itself, so no separate copy record is needed. Places
    // beyond count stay 0.
    std::array<GLfloat, N> v{};
    std::memcpy(v.data(), values, std::min(count, N) * sizeof(GLfloat));
    post([v, call] { call(v.data()); });
}
}  // namespace

void loadMatrixf(const GLfloat* m) {
    withFloats<16>(m, 16, [](const GLfloat* v) { ::glLoadMatrixf(v); });
}
void multMatrixf(const GLfloat* m) {
    withFloats<16>(m, 16, [](const GLfloat* v) { ::glMultMatrixf(v); });
}
void materialfv(GLenum face, GLenum name, const GLfloat* values) {
    withFloats<4>(values, name == GL_SHININESS ? 1 : name == GL_COLOR_INDEXES ? 3 : 4,
                  [face, name](const GLfloat* v) { ::glMaterialfv(face, name, v); });
}
void lightfv(GLenum light, GLenum name, const GLfloat* values) {
    withFloats<4>(values, lightValues(name), [light, name](const GLfloat* v) { ::glLightfv(light, name, v); });
}
void lightModelfv(GLenum name, const GLfloat* values) {
    withFloats<4>(values, name == GL_LIGHT_MODEL_AMBIENT ? 4 : 1,
                  [name](const GLfloat* v) { ::glLightModelfv(name, v); });
}
void fogfv(GLenum name, const GLfloat* values) {
    withFloats<4>(values, name == GL_FOG_COLOR ? 4 : 1, [name](const GLfloat* v) { ::glFogfv(name, v); });
}
void texEnvfv(GLenum target, GLenum name, const GLfloat* values) {
    withFloats<4>(values, name == GL_TEXTURE_ENV_COLOR ? 4 : 1,
                  [target, name](const GLfloat* v) { ::glTexEnvfv(target, name, v); });
}
void uniform4fv(GLint location, GLsizei count, const GLfloat* values) {
    // A negative count copies nothing but is still passed on, so GL judges it. A count of 3 copies
    // 48 bytes.
    withValues(values, static_cast<std::size_t>(std::max(count, 0)) * 4 * sizeof(GLfloat),
               [location, count](const void* v) { glUniform4fv_(location, count, static_cast<const GLfloat*>(v)); });
}

void texImage2D(GLenum target, GLint level, GLint internal, GLsizei width, GLsizei height, GLint border, GLenum format,
                GLenum type, const void* pixels) {
    const std::size_t bytes = pixels ? uploadBytes(width, height, format, type) : 0;
    auto upload = [=](const void* p) {
        ::glTexImage2D(target, level, internal, width, height, border, format, type, p);
    };
    // Pixels whose size is unknown are read from the caller's memory while the caller waits. Null
    // pixels don't come here; they are queued with nothing to copy.
    if (pixels && !bytes) return sync([&] { upload(pixels); });
    withValues(pixels, bytes, upload);
}

void texSubImage2D(GLenum target, GLint level, GLint x, GLint y, GLsizei width, GLsizei height, GLenum format,
                   GLenum type, const void* pixels) {
    const std::size_t bytes = pixels ? uploadBytes(width, height, format, type) : 0;
    auto upload = [=](const void* p) { ::glTexSubImage2D(target, level, x, y, width, height, format, type, p); };
    if (pixels && !bytes) return sync([&] { upload(pixels); });
    withValues(pixels, bytes, upload);
}

void bufferData(GLenum target, GLsizeiptr size, const void* data, GLenum usage) {
    // Without data nothing is copied, while the full size still reaches GL to allocate.
    withValues(data, data ? static_cast<std::size_t>(size) : 0,
               [target, size, usage](const void* d) { glBufferData_(target, size, d, usage); });
}
void bufferSubData(GLenum target, GLintptr offset, GLsizeiptr size, const void* data) {
    withValues(data, static_cast<std::size_t>(size),
               [target, offset, size](const void* d) { glBufferSubData_(target, offset, size, d); });
}

namespace {
// The names are copied, so the caller may clear or reuse its array right after the call.
template <class Delete>
void deleteNames(GLsizei n, const GLuint* names, Delete remove) {
    withValues(names, static_cast<std::size_t>(std::max(n, 0)) * sizeof(GLuint),
               [n, remove](const void* v) { remove(n, static_cast<const GLuint*>(v)); });
}
}  // namespace

void deleteTextures(GLsizei n, const GLuint* names) {
    deleteNames(n, names, [](GLsizei k, const GLuint* v) { ::glDeleteTextures(k, v); });
}
void deleteBuffers(GLsizei n, const GLuint* names) {
    if (!onRenderThread())
        for (GLsizei i = 0; i < n; ++i) {
            // A deleted buffer is unbound where it was bound.
            if (client.arrayBuffer == names[i]) client.arrayBuffer = 0;
            if (client.elementBuffer == names[i]) client.elementBuffer = 0;
        }
    deleteNames(n, names, [](GLsizei k, const GLuint* v) { glDeleteBuffers_(k, v); });
}
void deleteRenderbuffers(GLsizei n, const GLuint* names) {
    deleteNames(n, names, [](GLsizei k, const GLuint* v) { glDeleteRenderbuffers_(k, v); });
}
void deleteFramebuffers(GLsizei n, const GLuint* names) {
    deleteNames(n, names, [](GLsizei k, const GLuint* v) { glDeleteFramebuffers_(k, v); });
}

// The array pointers: what GL keeps is an address, read at the draws; the queue notes it.
void vertexPointer(GLint size, GLenum type, GLsizei stride, const void* pointer) {
    // Noted for the draws' copies, and also posted so that GL knows the array when it comes from a
    // buffer, which queueDraw() does not point at again.
    if (!onRenderThread()) setArray(kVertex, size, type, stride, GL_FALSE, pointer);
    const auto p = reinterpret_cast<std::uintptr_t>(pointer);
    post([=] { ::glVertexPointer(size, type, stride, reinterpret_cast<const void*>(p)); });
}
void colorPointer(GLint size, GLenum type, GLsizei stride, const void* pointer) {
    if (!onRenderThread()) setArray(kColour, size, type, stride, GL_FALSE, pointer);
    const auto p = reinterpret_cast<std::uintptr_t>(pointer);
    post([=] { ::glColorPointer(size, type, stride, reinterpret_cast<const void*>(p)); });
}
void texCoordPointer(GLint size, GLenum type, GLsizei stride, const void* pointer) {
    if (!onRenderThread()) setArray(kTexture0 + client.unit, size, type, stride, GL_FALSE, pointer);
    const auto p = reinterpret_cast<std::uintptr_t>(pointer);
    post([=] { ::glTexCoordPointer(size, type, stride, reinterpret_cast<const void*>(p)); });
}
void normalPointer(GLenum type, GLsizei stride, const void* pointer) {
    if (!onRenderThread()) setArray(kNormal, 3, type, stride, GL_FALSE, pointer);
    const auto p = reinterpret_cast<std::uintptr_t>(pointer);
    post([=] { ::glNormalPointer(type, stride, reinterpret_cast<const void*>(p)); });
}
void fogCoordPointer(GLenum type, GLsizei stride, const void* pointer) {
    if (!onRenderThread()) setArray(kFog, 1, type, stride, GL_FALSE, pointer);
    const auto p = reinterpret_cast<std::uintptr_t>(pointer);
    post([=] { glFogCoordPointer_(type, stride, reinterpret_cast<const void*>(p)); });
}
void vertexAttribPointer(GLuint index, GLint size, GLenum type, GLboolean normalized, GLsizei stride,
                         const void* pointer) {
    // Attributes from 16 up have no slot here and are only passed on to GL.
    if (!onRenderThread() && index < 16) setArray(kAttribute0 + static_cast<int>(index), size, type, stride, normalized, pointer);
    const auto p = reinterpret_cast<std::uintptr_t>(pointer);
    post([=] { glVertexAttribPointer_(index, size, type, normalized, stride, reinterpret_cast<const void*>(p)); });
}

void enableClientState(GLenum array) {
    if (!onRenderThread())
        if (SArray* a = arrayOf(array)) a->on = true;
    post([array] { ::glEnableClientState(array); });
}
void disableClientState(GLenum array) {
    if (!onRenderThread())
        if (SArray* a = arrayOf(array)) a->on = false;
    post([array] { ::glDisableClientState(array); });
}
void clientActiveTexture(GLenum unit) {
    // Kept within the eight texture slots, since it is used as an index: GL_TEXTURE2 gives 2,
    // anything above GL_TEXTURE7 gives 7. GL itself gets the unit as the caller gave it.
    if (!onRenderThread()) client.unit = std::clamp(static_cast<int>(unit - GL_TEXTURE0), 0, 7);
    post([unit] { glClientActiveTexture_(unit); });
}
void enableVertexAttribArray(GLuint index) {
    if (!onRenderThread() && index < 16) client.arrays[kAttribute0 + index].on = true;
    post([index] { glEnableVertexAttribArray_(index); });
}
void disableVertexAttribArray(GLuint index) {
    if (!onRenderThread() && index < 16) client.arrays[kAttribute0 + index].on = false;
    post([index] { glDisableVertexAttribArray_(index); });
}
void bindBuffer(GLenum target, GLuint buffer) {
    if (!onRenderThread()) {
        if (target == GL_ARRAY_BUFFER) client.arrayBuffer = buffer;
        if (target == GL_ELEMENT_ARRAY_BUFFER) client.elementBuffer = buffer;
    }
    post([target, buffer] { glBindBuffer_(target, buffer); });
}
void pushClientAttrib(GLbitfield mask) {
    // Saves the whole state whatever the mask; the mask chooses what comes back at the pop.
    if (!onRenderThread()) clientStack.emplace_back(mask, client);
    post([mask] { ::glPushClientAttrib(mask); });
}
void popClientAttrib() {
    // On an empty stack the state stays as it is, and the pop still goes to GL.
    if (!onRenderThread() && !clientStack.empty()) {
        const auto& [mask, saved] = clientStack.back();
        if (mask & GL_CLIENT_VERTEX_ARRAY_BIT) {
            client.arrays = saved.arrays;
            client.arrayBuffer = saved.arrayBuffer;
            client.elementBuffer = saved.elementBuffer;
            client.unit = saved.unit;
        }
        if (mask & GL_CLIENT_PIXEL_STORE_BIT) {
            client.unpackAlignment = saved.unpackAlignment;
            client.unpackRowLength = saved.unpackRowLength;
            client.unpackOther = saved.unpackOther;
        }
        // Comes last, because `mask` and `saved` refer to the entry being removed.
        clientStack.pop_back();
    }
    post([] { ::glPopClientAttrib(); });
}
void pixelStorei(GLenum name, GLint value) {
    if (!onRenderThread()) {
        // Alignment and row length enter the size computed by uploadBytes(). The other unpack
        // settings only raise a flag, and setting one back to 0 does not lower it, since it
        // doesn't record which of them was set. A popClientAttrib() covering pixel storage brings
        // back the saved flag.
        if (name == GL_UNPACK_ALIGNMENT) client.unpackAlignment = value;
        else if (name == GL_UNPACK_ROW_LENGTH) client.unpackRowLength = value;
        else if (name == GL_UNPACK_SKIP_ROWS || name == GL_UNPACK_SKIP_PIXELS || name == GL_UNPACK_IMAGE_HEIGHT ||
                 name == GL_UNPACK_SKIP_IMAGES || name == GL_UNPACK_SWAP_BYTES || name == GL_UNPACK_LSB_FIRST)
            client.unpackOther = client.unpackOther || value != 0;
    }
    post([name, value] { ::glPixelStorei(name, value); });
}

void drawRangeElements(GLenum mode, GLuint start, GLuint end, GLsizei count, GLenum type, const void* indices) {
    // Already in order with the queued work here, so the draw runs at once.
    if (onRenderThread()) return glDrawRangeElements_(mode, start, end, count, type, indices);
    const std::size_t indexBytes = typeBytes(type);
    auto draw = [=](const void* kept) { glDrawRangeElements_(mode, start, end, count, type, kept); };
    // The indices are the buffer's: the range is the caller's word.
    if (client.elementBuffer) return queueDraw(start, std::max(start, end), indices, 0, draw);
    // Nothing to scan, or an index type of unknown size: GL gets the call as it is.
    if (count <= 0 || indexBytes == 0) return sync([&] { draw(indices); });
    // The copy covers every index drawn, whatever the range says.
    GLuint low = start, high = std::max(start, end);
    const auto* bytes = static_cast<const std::uint8_t*>(indices);
    // Widens the range but never narrows it. A range of 0 to 3 with an index of 7 among those
    // drawn copies vertices 0 to 7, so no index reads beyond the copies.
    for (GLsizei i = 0; i < count; ++i) {
        GLuint v;
        if (indexBytes == 1)
            v = bytes[i];
        else if (indexBytes == 2)
            v = reinterpret_cast<const std::uint16_t*>(bytes)[i];
        else
            v = reinterpret_cast<const std::uint32_t*>(bytes)[i];
        low = std::min(low, v);
        high = std::max(high, v);
    }
    queueDraw(low, high, indices, indexBytes * static_cast<std::size_t>(count), draw);
}

void drawArrays(GLenum mode, GLint first, GLsizei count) {
    if (onRenderThread()) return ::glDrawArrays(mode, first, count);
    auto draw = [=](const void*) { ::glDrawArrays(mode, first, count); };
    // No valid range to copy; the call is still queued so that GL can answer it in its turn.
    if (count <= 0 || first < 0) return post([draw] { draw(nullptr); });
    // The last vertex is included: first 6 and count 3 copy vertices 6 to 8.
    queueDraw(static_cast<GLuint>(first), static_cast<GLuint>(first + count - 1), nullptr, 0, draw);
}

}  // namespace glq
