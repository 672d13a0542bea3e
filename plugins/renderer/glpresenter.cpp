/*
 * Puts rendered frames on the window from a thread of its own, which has a GL context sharing
 * objects with the renderer's. show hands over a frame with a fence; loop waits for the fence,
 * reads the frame's renderbuffer into the window's pixel memory, swaps red and blue, and shows the
 * result. The handover state is guarded by mutex_, and changed_ wakes both sides. startPresenter
 * has to succeed first; without a running thread, showing and waiting return at once.
 */
#include "plugins/renderer/glpresenter.h"

#include <pthread.h>

#include <algorithm>
#include <condition_variable>
#include <iterator>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <thread>

#include "platform/glcontext.h"
#include "plugins/renderer/gl_functions.h"

extern PFNGLFENCESYNCPROC glFenceSync_;
extern PFNGLCLIENTWAITSYNCPROC glClientWaitSync_;
extern PFNGLDELETESYNCPROC glDeleteSync_;

namespace glq {

namespace {

class CPresenter {
public:
    ~CPresenter() { stop(); }

    bool start(void* window, platform::WindowPixels* pixels) {
        stop();
        if (!glFenceSync_ || !pixels) return false;
        void* context = platform::createSharedGLContext(window);
        if (!context) return false;
        window_ = window;
        context_ = context;
        pixels_ = pixels;
        // Reset before the thread exists, or the wait below could pass on the value of an earlier
        // run.
        started_ = false;
        thread_ = std::thread([this] { loop(); });
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [this] { return started_; });
        if (running_) return true;
        // The thread takes mutex_ once more on its way out, so joining it with the lock held would
        // never end.
        lock.unlock();
        thread_.join();
        platform::deleteGLContext(context_);
        context_ = nullptr;
        return false;
    }

    void stop() {
        // Without a thread there is nothing to stop, which is why start can call this first.
        if (!thread_.joinable()) return;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
            changed_.notify_all();
        }
        thread_.join();
        // The thread uses the context until its last step, so the context goes only after the
        // join.
        platform::deleteGLContext(context_);
        context_ = nullptr;
        pixels_ = nullptr;
        stopping_ = running_ = pending_ = false;
        std::fill(std::begin(unread_), std::end(unread_), false);
    }

    void show(const SShownFrame& frame) {
        std::unique_lock<std::mutex> lock(mutex_);
        // One frame waits at most: the render thread is a frame ahead of the screen. Its draws
        // go to the rasteriser once the read of the frame before has begun (and so it is no
        // longer waiting), or the read would wait for them too.
        changed_.wait(lock, [this] { return readsStarted_ == handedOver_ || !running_; });
        if (!running_) return;
        // The GL calls run without the lock, so the thread can go on with the frame before.
        lock.unlock();
        GLsync fence = glFenceSync_(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
        // The fence must reach the GPU from this context: the other thread waits without a flush
        // flag and could otherwise wait forever.
        glFlush();
        lock.lock();
        frame_ = frame;
        fence_ = fence;
        pending_ = true;
        ++handedOver_;
        unread_[frame.buffer % kShownBuffers] = true;
        changed_.notify_all();
    }

    // Asks what show waits for, without blocking: true means show would not have to wait.
    bool caughtUp() {
        std::lock_guard<std::mutex> lock(mutex_);
        return readsStarted_ == handedOver_ || !running_;
    }

    // With a buffer number, waits until that buffer has been read and can be drawn to again. A
    // negative number waits until no frame is unread, pending or on its way to the window.
    void waitShown(int buffer) {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [this, buffer] {
            if (!running_) return true;
            if (buffer >= 0) return !unread_[buffer % kShownBuffers];
            return std::none_of(std::begin(unread_), std::end(unread_), [](bool u) { return u; }) && !pending_ &&
                   !showing_;
        });
    }

private:
    void loop() {
        pthread_setname_np(pthread_self(), "zylpresent");
        const bool current = platform::makeGLContextCurrent(window_, context_);
        GLuint reading = 0;
        // Framebuffer objects are not shared between contexts, so the thread makes its own; the
        // renderbuffer it attaches is shared.
        if (current) glGenFramebuffers_(1, &reading);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            running_ = current && reading != 0;
            started_ = true;
            changed_.notify_all();
        }
        const int width = platform::windowPixelsWidth(pixels_), height = platform::windowPixelsHeight(pixels_);
        while (running_) {
            SShownFrame frame;
            GLsync fence;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                changed_.wait(lock, [this] { return pending_ || stopping_; });
                // Leaves only when no frame is pending, so a frame handed over before stop is
                // still shown.
                if (!pending_) break;
                frame = frame_;
                fence = fence_;
                pending_ = false;
                // Set under the same lock that clears pending_, so waitShown cannot find both
                // false with a frame under way.
                showing_ = true;
                changed_.notify_all();
            }
            // Waits in steps of 100 ms; any result other than a timeout, an error included, ends
            // the loop.
            while (glClientWaitSync_(fence, 0, 100000000) == GL_TIMEOUT_EXPIRED) {
            }
            glDeleteSync_(fence);
            // The frame's rows from its top, as the window's image holds them: the buffer's row
            // 0 is the frame's top.
            glBindFramebuffer_(GL_READ_FRAMEBUFFER, reading);
            glFramebufferRenderbuffer_(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, frame.colour);
            // Read in the buffer's own byte order, a copy of rows; red and blue trade places after
            // (read as the window's words, the driver converts each pixel alone).
            std::uint32_t* out = platform::windowPixelMemory(pixels_);
            glPixelStorei(GL_PACK_ALIGNMENT, 4);
            {
                std::lock_guard<std::mutex> lock(mutex_);
                // Counted before the read, which lets a waiting show continue while the read is
                // still blocking.
                ++readsStarted_;
                changed_.notify_all();
            }
            glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, out);
            const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
            for (std::size_t i = 0; i < count; ++i) {
                const std::uint32_t v = out[i];
                // Swaps the lowest and third bytes: 0xFF332211 becomes 0xFF112233.
                out[i] = (v & 0xFF00FF00u) | ((v >> 16) & 0xFFu) | ((v & 0xFFu) << 16);
            }
            glFramebufferRenderbuffer_(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, 0);
            {
                std::lock_guard<std::mutex> lock(mutex_);
                // The pixels are copied by now, so the buffer is free before the window is
                // updated.
                unread_[frame.buffer % kShownBuffers] = false;
                changed_.notify_all();
            }
            platform::showWindowPixels(pixels_);
            std::lock_guard<std::mutex> lock(mutex_);
            showing_ = false;
            changed_.notify_all();
        }
        if (reading) glDeleteFramebuffers_(1, &reading);
        platform::makeGLContextCurrent(window_, nullptr);
        std::lock_guard<std::mutex> lock(mutex_);
        running_ = false;
        // Releases those waiting for a buffer that will no longer be read.
        std::fill(std::begin(unread_), std::end(unread_), false);
        changed_.notify_all();
    }

    void* window_ = nullptr;
    void* context_ = nullptr;
    platform::WindowPixels* pixels_ = nullptr;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable changed_;
    SShownFrame frame_;
    GLsync fence_ = nullptr;
    bool started_ = false, running_ = false, stopping_ = false, pending_ = false, showing_ = false;
    bool unread_[kShownBuffers] = {};  // a frame handed over in the buffer is still to be read
    std::uint64_t handedOver_ = 0, readsStarted_ = 0;  // frames handed over, and reads begun
};

CPresenter presenter;

}  // namespace

bool startPresenter(void* sdlWindow, platform::WindowPixels* pixels) { return presenter.start(sdlWindow, pixels); }
void stopPresenter() { presenter.stop(); }
void showFrame(const SShownFrame& frame) { presenter.show(frame); }
void waitShown(int buffer) { presenter.waitShown(buffer); }
bool presenterCaughtUp() { return presenter.caughtUp(); }

}  // namespace glq
