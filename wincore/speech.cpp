/*
 * Passes speech calls to the current engine, the host's unless another is set, and lets texts
 * through only between a successful start and the next stop.
 */
#include "wincore/speech.h"

#include <cstring>

#include "platform/speech.h"

namespace {

class CHostSpeech final : public CSpeechEngine {
public:
    bool start() override { return platform::startSpeech(); }
    void stop() override { platform::stopSpeech(); }
    bool speak(const std::string& text) override { return platform::speak(text); }
};

CHostSpeech hostSpeech;
CSpeechEngine* engine = &hostSpeech;
int started = 0;

}  // namespace

// Leaves started as it is. Switch engines only while speech is stopped, or speechKill stops the
// new engine instead of the started one.
void setSpeechEngine(CSpeechEngine* e) { engine = e ? e : &hostSpeech; }

void speechInit() {
    if (started) return;
    if (engine->start()) started = 1;
}

void speechKill() {
    if (!started) return;
    engine->stop();
    started = 0;
}

int speakText(const char* text) {
    if (!started || !text) return 0;
    // Room for 1024 wide characters with the terminator.
    const std::string cut(text, strnlen(text, kMaxSpokenText));
    return engine->speak(cut) ? 0 : kSpeechFailed;
}

int isSpeechAvailable() { return started; }
