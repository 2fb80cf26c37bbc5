// The program's audio layer: playback of an encoded audio buffer from memory
// with a one-time end-of-stream callback, and 16 kHz mono 16-bit recording
// from the default device with a block callback. Streams play on threads of
// the layer, which is where the callbacks run.
#pragma once

#include <windows.h>

#include <cstdint>

using AudioHandle = uint32_t;

// What BASS_ErrorGetCode reports for the last failure of the calling thread.
enum AudioError : int {
  kAudioOk = 0,
  kAudioNotInitialised = 1,
  kAudioBadHandle = 2,
  kAudioNoDevice = 3,
  kAudioFormat = 4,
  kAudioDeviceFailed = 5,
  kAudioAlreadyStarted = 6,
  kAudioBadArgument = 7,
  kAudioNoMemory = 8,
};

// BASS_StreamCreateFile: the source is a buffer in memory.
constexpr uint32_t kAudioFromMemory = 1;

// BASS_ChannelSetSync: the stream has played to its end; and once only.
constexpr uint32_t kSyncEnd = 2;
constexpr uint32_t kSyncOnce = 0x80000000u;

// BASS_RecordGetInput: the type bits of an input.
constexpr uint32_t kInputTypeMask = 0xff000000u;
constexpr uint32_t kInputTypeUndefined = 0;
constexpr uint32_t kInputTypeMicrophone = 0x03000000u;
// BASS_RecordGetInput: past the last input.
constexpr uint32_t kNoInput = 0xffffffffu;
// BASS_RecordSetInput: the input is switched on (for a device that records
// one input at a time: made the one recorded from).
constexpr uint32_t kInputOn = 0x20000u;

// Runs on the layer's thread of the stream once it has played to its end.
// It may free the stream and start others.
using SyncProc = void(CALLBACK*)(AudioHandle sync, AudioHandle channel, uint32_t data, void* user);
// Runs on the recording thread for each captured block of samples; false
// ends the recording.
using RecordProc = bool(CALLBACK*)(AudioHandle channel, const void* buffer, uint32_t length,
                                   void* user);

// Playback. The device -1 is the default output.
bool BASS_Init(int device, uint32_t frequency, uint32_t flags, HWND window, const GUID* classId);
bool BASS_Free();
// Decodes the whole buffer at once (MP3 and whatever else the system's media
// decoders know, and PCM WAVE files); 0 when it cannot.
AudioHandle BASS_StreamCreateFile(bool memory, const void* file, uint64_t offset, uint64_t length,
                                  uint32_t flags);
bool BASS_StreamFree(AudioHandle stream);
AudioHandle BASS_ChannelSetSync(AudioHandle channel, uint32_t type, uint64_t param, SyncProc proc,
                                void* user);
bool BASS_ChannelPlay(AudioHandle channel, bool restart);
// Stops a playing stream (no end callback follows) or a recording.
bool BASS_ChannelStop(AudioHandle channel);

// Recording. The device -1 is the default recording device.
bool BASS_RecordInit(int device);
bool BASS_RecordFree();
// The type bits of the input at the index, kNoInput past the last.
uint32_t BASS_RecordGetInput(int input, float* volume);
// With kInputOn, makes the input of the recording device the one recorded
// from, through the device's mixer; a volume below 0 leaves the level. False
// for an input the device does not have.
bool BASS_RecordSetInput(int input, uint32_t flags, float volume);
// Records 16-bit samples; flags 0 starts at once.
AudioHandle BASS_RecordStart(uint32_t frequency, uint32_t channels, uint32_t flags, RecordProc proc,
                             void* user);

int BASS_ErrorGetCode();
