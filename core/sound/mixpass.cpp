/*
 * Produces one block of output per call. mixBlock takes the engine lock, has collectVoices refresh
 * the listener, update the active voices and put them in order, lets those voices add their frames
 * to a float ring, and converts the ring's current block into the destination. The ring outlives
 * the call, so sound written ahead surfaces in later passes and past blocks stay readable for the
 * wide-stereo delay. The listener is shared state too: its ducking level is smoothed from pass to
 * pass and so depends on the passes before.
 */
#include "core/sound/mixpass.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/sound/jexa.h"
#include "core/sound/soundobjects.h"
#include "core/sound/voices.h"

namespace JEXA {

namespace {

Listener gMixListener;
SOUND* gMixVoices[maxMixVoices];

void refreshVector(ListenerVector& v) {
    for (int i = 0; i < 3; ++i) v.value[i] = v.offset[i] + (v.base ? v.base[i] : 0.0);
}

void setVector(ListenerVector& v, const double* base, double x, double y, double z) {
    Lock guard;
    // Just the pointer is kept. refreshVector reads through it again in each pass, so the vector
    // must stay alive until another base replaces it; with null the offset is the whole value.
    v.base = base;
    v.offset[0] = x;
    v.offset[1] = y;
    v.offset[2] = z;
}

float loudnessOf(const SOUND* v) { return v->gains[0] + v->gains[1] + v->gains[2]; }

// The first ordering: class, then priority number, loudness and place in the pool.
bool mixesBefore(const SOUND* a, const SOUND* b) {
    // Audibility puts the higher number first, priority the lower one. The top priority, INT_MAX,
    // would come last by its number, which is why collectVoices gives such voices audibility 3.
    if (a->audibility != b->audibility) return a->audibility > b->audibility;
    if (a->priority != b->priority) return a->priority < b->priority;
    if (loudnessOf(a) != loudnessOf(b)) return loudnessOf(a) > loudnessOf(b);
    return a->slot < b->slot;
}

// The sample an effect voice plays; other kinds group by kind alone.
std::uintptr_t sampleKeyOf(const SOUND* v) {
    return v->kind == SOUND::kEffect
               ? reinterpret_cast<std::uintptr_t>(static_cast<const SOUND_SFX*>(v)->channel.sample)
               : 0;
}

bool groupsBefore(const SOUND* a, const SOUND* b) {
    if (a->kind != b->kind) return a->kind < b->kind;
    // Addresses give an arbitrary order between samples; what counts is that equal keys end up
    // side by side.
    return sampleKeyOf(a) < sampleKeyOf(b);
}

bool mixable(const SOUND* v) { return v->kind != SOUND::kFree && v->active; }

}  // namespace

Listener& listener() { return gMixListener; }

void setListenerPosition(const double* base, double x, double y, double z) {
    setVector(gMixListener.position, base, x, y, z);
}
void setListenerOrientation(const double* base, double x, double y, double z) {
    setVector(gMixListener.orientation, base, x, y, z);
}
void setListenerVelocity(const double* base, double x, double y, double z) {
    setVector(gMixListener.velocity, base, x, y, z);
}

void buildListenerMatrix(double a, double b, double c, float m[9]) {
    const double sa = std::sin(a), ca = std::cos(a), sb = std::sin(b), cb = std::cos(b);
    const double sc = std::sin(c), cc = std::cos(c);
    m[0] = static_cast<float>(sa * sb * sc + cb * cc);
    m[1] = static_cast<float>(sa * cb * sc - sb * cc);
    m[2] = static_cast<float>(ca * sc);
    m[3] = static_cast<float>(ca * sb);
    m[4] = static_cast<float>(ca * cb);
    m[5] = static_cast<float>(-sa);
    m[6] = static_cast<float>(sa * sb * cc - cb * sc);
    m[7] = static_cast<float>(sb * sc + sa * cb * cc);
    m[8] = static_cast<float>(ca * cc);
}

void toListenerSpace(const double v[3], double out[3]) {
    const float* m = gMixListener.matrix;
    // The vector multiplies the matrix from the left, so each result takes a column. For angles
    // (0, pi/2, 0) the input (1, 0, 0) picks out the first row, (0, -1, 0).
    out[0] = v[0] * m[0] + v[1] * m[3] + v[2] * m[6];
    out[1] = v[0] * m[1] + v[1] * m[4] + v[2] * m[7];
    out[2] = v[0] * m[2] + v[1] * m[5] + v[2] * m[8];
}

int collectVoices(SOUND** voices, int* total) {
    Listener& l = gMixListener;
    refreshVector(l.position);
    refreshVector(l.orientation);
    refreshVector(l.velocity);
    int count = 0;
    {
        Lock guard;
        for (SOUND* v = activeVoices(); v && count < maxMixVoices; v = v->next)
            if (mixable(v)) voices[count++] = v;
    }
    if (total) *total = count;
    if (count == 0) {
        // With no voice left the level returns to full at once, without the release rate.
        l.ducking = 1.0f;
        return 0;
    }
    buildListenerMatrix(l.orientation.value[0], l.orientation.value[1], l.orientation.value[2], l.matrix);

    const float blockSeconds = state().secondsPerBlock;
    float target = 1.0f;
    // The factors multiply: two voices at 0.5 give a target of 0.25. A voice that starts after
    // this block does not count yet.
    for (int i = 0; i < count; ++i)
        if (voices[i]->startDelay < blockSeconds) target *= voices[i]->ducking;
    // Covers a fraction of the distance per pass: from 1.0 towards 0.25 at a rate of 0.5 the level
    // becomes 0.625. A rate of 1 arrives at once.
    l.ducking += (target > l.ducking ? l.attackRate : l.releaseRate) * (target - l.ducking);

    VoiceListener heard;
    for (int i = 0; i < 3; ++i) {
        heard.position[i] = l.position.value[i];
        heard.velocity[i] = l.velocity.value[i];
    }
    std::copy(l.matrix, l.matrix + 9, heard.matrix);
    for (int i = 0; i < count; ++i) {
        SOUND* v = voices[i];
        updateVoice(*v, blockSeconds, l.ducking, heard);
        // Audible and starting within the block: 3 at the top priority, else 2.
        const bool now = v->audibility >= 2 && v->startDelay < blockSeconds;
        v->audibility = now ? (v->priority == topPriority ? 3 : 2) : 1;
    }
    // The pool slot ends every tie, so this order is the one a stable sort would give.
    std::sort(voices, voices + count, mixesBefore);

    int kept = 0;
    while (kept < count && kept < mixedVoiceLimit && voices[kept]->audibility >= 2) ++kept;

    // Voices of one sample one after another; ties keep their order.
    for (int i = 1; i < kept; ++i) {
        // The strict comparison stops at an equal key, so within one sample the earlier ordering
        // survives. With at most 16 voices an insertion sort is enough.
        SOUND* v = voices[i];
        int j = i;
        for (; j > 0 && groupsBefore(v, voices[j - 1]); --j) voices[j] = voices[j - 1];
        voices[j] = v;
    }
    return kept;
}

void mixBlock(void* destination) {
    State& st = state();
    Lock guard;
    const int channels = st.mixChannels;
    const int frames = st.framesPerBlock;
    const OutputConverter convert = chooseOutputConverter(st.outBits, channels);
    if (!st.ring || st.ringBlocks <= 0 || frames <= 0 || !convert) {
        std::memset(destination, st.outBits == 8 ? 0x80 : 0, static_cast<std::size_t>(st.bytesPerBlock));
        return;
    }
    int kept = 0, total = 0;
    // When muted no voice is collected, yet the ring still turns and plays out what earlier passes
    // wrote ahead.
    if (!st.mute) kept = collectVoices(gMixVoices, &total);

    const int blocks = st.ringBlocks;
    const std::size_t blockFloats = static_cast<std::size_t>(frames) * channels;
    // The oldest past block is cleared before sound can be added there again. With 10 blocks, 2 of
    // them past, and ringWrite at 5, block (10 - 2 + 5) % 10 = 3 is cleared; writing moves on to
    // 6, and 4 and 5 remain as history.
    const int recycled = (blocks - st.ringPastBlocks + st.ringWrite) % blocks;
    std::fill_n(st.ring + recycled * blockFloats, blockFloats, 0.0f);
    st.ringWrite = (st.ringWrite + 1) % blocks;

    RingSpan span;
    span.block = st.ring + st.ringWrite * blockFloats;
    span.frames = frames;
    span.framesToEnd = frames * (blocks - st.ringWrite);
    const int ahead = 3 * st.outRate + frames;
    if (ahead > span.framesToEnd) {
        span.wrap = st.ring;
        span.wrapFrames = ahead - span.framesToEnd;
    }
    // A voice that ends may stop others from its callback: each is checked before it mixes.
    for (int i = 0; i < total; ++i) {
        SOUND* v = gMixVoices[i];
        const bool heard = i < kept;
        if (mixable(v) && (!heard || v->audibility >= 2))
            renderVoice(*v, frames, span.block, span.framesToEnd, span.wrap, span.wrapFrames, heard ? 0 : 1);
    }

    const int delay = channels == 1 ? 0 : static_cast<int>(st.outRate * st.wideStereoDelay);
    if (delay >= 1 && st.ringWrite == 0) {
        // Block 0 has its past at the far end of the ring. Copying that tail to just before the
        // ring lets the delayed frames be read backwards without wrapping, so the buffer needs
        // room for 2 * delay floats there.
        const std::size_t history = static_cast<std::size_t>(2) * delay;
        std::copy_n(st.ring + blocks * blockFloats - history, history, st.ring - history);
    }
    OutputDescriptor out;
    out.destination = destination;
    out.source = span.block;
    out.frames = frames;
    out.delay = delay;
    convert(out);
}

}  // namespace JEXA
