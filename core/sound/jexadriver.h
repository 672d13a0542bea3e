// The engine's two output drivers over the audio host: "DirectSound: %s" plays a looping
// buffer of blocks refilled behind the host's play cursor, "WavOut: %s" queues blocks and
// refills each once the host has drained it. Also the device table, the rate probe and the
// optional capture side. Everything here runs under the engine mutex.
#pragma once
#include <cstdint>

namespace JEXA {

constexpr int maxDeviceEntries = 10;
constexpr int maxWaveOutBlocks = 8;

// The table of devices: looping-buffer entries (the default device first), then queued ones.
int hasSoundDevice();
int getDeviceCount();
int getDeviceName(int index, char* buffer, int length);
// Rebuilds the table on next use (the host changed).
void forgetDeviceTable();
// The queued driver's device name cut at its first character that is neither a letter, a
// digit nor a blank, trailing blanks removed; empty when nothing is left.
void cleanProductName(const char* product, char* out, int length);

int openDefaultDevice();
int openDeviceEntry(const char* name);
int openDirectSound(int entry, int quiet);  // entry -1: the default device
int openWaveOut(int deviceNumber);
int probeRate(int bits, int rate, int channels);
int createBuffers();
int fillBlock(int byteOffset);
int playBlock();  // the block under the play cursor; -1 when unknown
int startDriver();
int stopDriver();
int closeDriver();
int serviceDriver();
int driverEmulated();

// The emulated-driver warning's box (text, caption, flags) answering idYes or idNo; the
// platform's message box unless a test sets its own (null puts it back).
using WarningBox = int (*)(const char* text, const char* caption, unsigned flags);
void setWarningBox(WarningBox box);

// Capture: the request, then start, read (two parts when the region wraps) and stop.
int setCaptureFormat(int bufferFrames, int rate, int bits, int channels, int isSigned);
int startCapture();
int stopCapture();
int readCapture(void** first, int* firstFrames, void** second, int* secondFrames);
int releaseCaptureRegion();

// Sample format of a conversion.
struct SampleFormat {
    int rate;
    int bits;
    int channels;
    int isSigned;
};
// Converts `frames` source frames, destination frame m taking source frame
// m x source rate / destination rate; answers the destination frames written.
int convertSamples(const void* source, int frames, const SampleFormat& from, void* destination, const SampleFormat& to);

}  // namespace JEXA
