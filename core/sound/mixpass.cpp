#include "core/sound/mixpass.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/sound/jexa.h"
#include "core/sound/voices.h"

namespace JEXA {

namespace {

Listener gMixListener;
VoiceLister gVoiceLister = nullptr;
// The voices of the pass beyond the limit or inaudible, advanced silently once the ring
// span is known.
MixVoice* gAdvanceOnly[maxMixVoices];
int gAdvanceOnlyCount = 0;
MixVoice* gMixVoices[maxMixVoices];

void refreshVector(ListenerVector& v) {
    for (int i = 0; i < 3; ++i) v.value[i] = v.offset[i] + (v.base ? v.base[i] : 0.0);
}

void setVector(ListenerVector& v, const double* base, double x, double y, double z) {
    Lock guard;
    v.base = base;
    v.offset[0] = x;
    v.offset[1] = y;
    v.offset[2] = z;
}

// The first ordering: class, then priority number, loudness and place in the pool.
bool mixesBefore(const MixVoice* a, const MixVoice* b) {
    if (a->mixClass != b->mixClass) return a->mixClass > b->mixClass;
    if (a->mixPriority() != b->mixPriority()) return a->mixPriority() < b->mixPriority();
    if (a->mixLoudness() != b->mixLoudness()) return a->mixLoudness() > b->mixLoudness();
    return a->mixPoolIndex() < b->mixPoolIndex();
}

bool groupsBefore(const MixVoice* a, const MixVoice* b) {
    if (a->mixKind() != b->mixKind()) return a->mixKind() < b->mixKind();
    return a->mixSampleKey() < b->mixSampleKey();
}

}  // namespace

Listener& listener() { return gMixListener; }
void setVoiceLister(VoiceLister lister) { gVoiceLister = lister; }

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
    out[0] = v[0] * m[0] + v[1] * m[3] + v[2] * m[6];
    out[1] = v[0] * m[1] + v[1] * m[4] + v[2] * m[7];
    out[2] = v[0] * m[2] + v[1] * m[5] + v[2] * m[8];
}

int collectVoices(MixVoice** voices) {
    Listener& l = gMixListener;
    refreshVector(l.position);
    refreshVector(l.orientation);
    refreshVector(l.velocity);
    gAdvanceOnlyCount = 0;
    int count = 0;
    {
        Lock guard;
        if (gVoiceLister) {
            MixVoice* listed[maxMixVoices];
            const int n = std::min(gVoiceLister(listed, maxMixVoices), maxMixVoices);
            for (int i = 0; i < n; ++i)
                if (listed[i] && listed[i]->mixActive()) voices[count++] = listed[i];
        }
    }
    if (count == 0) {
        l.ducking = 1.0f;
        return 0;
    }
    buildListenerMatrix(l.orientation.value[0], l.orientation.value[1], l.orientation.value[2], l.matrix);

    const float blockSeconds = state().secondsPerBlock;
    float target = 1.0f;
    for (int i = 0; i < count; ++i)
        if (voices[i]->mixStartDelay() < blockSeconds) target *= voices[i]->mixDuckFactor();
    l.ducking += (target > l.ducking ? l.attackRate : l.releaseRate) * (target - l.ducking);

    for (int i = 0; i < count; ++i) {
        MixVoice* v = voices[i];
        const bool audible = v->mixUpdate(blockSeconds, l.ducking);
        const bool startsNow = v->mixStartDelay() < blockSeconds;
        v->mixClass = audible && startsNow ? (v->mixPriority() == topPriority ? 3 : 2) : 1;
    }
    // The pool index ends every tie, so this order is the one a stable sort would give.
    std::sort(voices, voices + count, mixesBefore);

    int kept = 0;
    while (kept < count && kept < mixedVoiceLimit && voices[kept]->mixClass >= 2) ++kept;
    for (int i = kept; i < count; ++i) gAdvanceOnly[gAdvanceOnlyCount++] = voices[i];

    // Voices of one sample one after another; ties keep their order.
    for (int i = 1; i < kept; ++i) {
        MixVoice* v = voices[i];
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
    int kept = 0;
    gAdvanceOnlyCount = 0;
    if (!st.mute) kept = collectVoices(gMixVoices);

    const int blocks = st.ringBlocks;
    const std::size_t blockFloats = static_cast<std::size_t>(frames) * channels;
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
    for (int i = 0; i < kept; ++i)
        if (gMixVoices[i]->mixActive() && gMixVoices[i]->mixClass >= 2) gMixVoices[i]->mixRender(span, false);
    for (int i = 0; i < gAdvanceOnlyCount; ++i)
        if (gAdvanceOnly[i]->mixActive()) gAdvanceOnly[i]->mixRender(span, true);

    const int delay = channels == 1 ? 0 : static_cast<int>(st.outRate * st.wideStereoDelay);
    if (delay >= 1 && st.ringWrite == 0) {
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
