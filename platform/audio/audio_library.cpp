/*
 * Offers playback and recording through plain functions and numeric handles, backed by one
 * process-wide state under a mutex. Playback and recording are initialised and freed separately,
 * and each must be initialised before a stream or recording can be created. Encoded data is
 * decoded completely when a stream is created; playing then hands the PCM to the current output
 * system. Each call leaves its result code in a per-thread variable. Play and Stop run after the
 * mutex is released, on objects the call holds itself.
 */
#include "platform/audio/audio_library.h"

#include <map>
#include <memory>
#include <mutex>

#include "platform/audio/audio_decoder.h"
#include "platform/audio/output_device.h"
#include "platform/audio/playback_stream.h"
#include "platform/audio/wave_in_recording.h"

namespace {

// Kept per thread, so a caller reads the outcome of its own last call and not that of another
// thread.
thread_local int t_error = kAudioOk;

// Returns false so that a caller can record the error and return in one statement; functions
// returning a handle write "Fail(...), 0" to give 0 instead.
bool Fail(int error) {
  t_error = error;
  return false;
}
bool Succeed() {
  t_error = kAudioOk;
  return true;
}

// Handles of streams, syncs and recordings come from one counter, so a
// handle never names two things.
struct Library {
  std::mutex mutex;
  bool initialised = false;
  int device = -1;
  // Not owned. Set while playback is initialised, null otherwise.
  audio::OutputSystem* output = nullptr;
  // Shared ownership lets a call go on using a stream outside the lock while another thread
  // removes it from the map.
  std::map<AudioHandle, std::shared_ptr<audio::PlaybackStream>> streams;
  AudioHandle lastHandle = 0;

  bool recordInitialised = false;
  UINT recordDevice = WAVE_MAPPER;
  // 0 while there is no recording; changed together with the pointer below under the mutex.
  AudioHandle recordHandle = 0;
  std::unique_ptr<audio::WaveInRecording> recording;

  AudioHandle NewHandle() {
    // 0 means failure to callers, so it is skipped when the counter wraps.
    if (++lastHandle == 0) ++lastHandle;
    return lastHandle;
  }
  std::shared_ptr<audio::PlaybackStream> Find(AudioHandle handle) {
    auto it = streams.find(handle);
    return it == streams.end() ? nullptr : it->second;
  }
};

Library& GetLibrary() {
  static Library library;
  return library;
}

}  // namespace

bool BASS_Init(int device, uint32_t frequency, uint32_t flags, HWND window, const GUID* classId) {
  Library& library = GetLibrary();
  std::lock_guard<std::mutex> hold(library.mutex);
  if (library.initialised) return Fail(kAudioAlreadyStarted);
  audio::OutputSystem& output = audio::CurrentOutputSystem();
  if (device < -1 || !output.HasDevice(device)) return Fail(kAudioNoDevice);
  library.output = &output;
  library.device = device;
  library.initialised = true;
  return Succeed();
}

bool BASS_Free() {
  Library& library = GetLibrary();
  std::map<AudioHandle, std::shared_ptr<audio::PlaybackStream>> streams;
  {
    std::lock_guard<std::mutex> hold(library.mutex);
    if (!library.initialised) return Fail(kAudioNotInitialised);
    library.initialised = false;
    library.output = nullptr;
    // The streams are taken out under the lock and stopped without it. The mutex is not recursive,
    // so anything reached from Stop that called back into these functions would deadlock if it
    // were still held.
    streams.swap(library.streams);
  }
  for (auto& entry : streams) entry.second->Stop();
  return Succeed();
}

AudioHandle BASS_StreamCreateFile(bool memory, const void* file, uint64_t offset, uint64_t length,
                                  uint32_t flags) {
  Library& library = GetLibrary();
  {
    std::lock_guard<std::mutex> hold(library.mutex);
    if (!library.initialised) return Fail(kAudioNotInitialised), 0;
  }
  // Only memory is a source the program uses.
  if (!memory || !file || length == 0 || offset >= length || length > 0x7fffffff)
    return Fail(kAudioBadArgument), 0;
  // Decoding can take long and needs nothing from the shared state, so it runs unlocked. The
  // length counts from the start of the memory: offset 100 and length 1000 decode 900 bytes.
  audio::PcmAudio pcm;
  if (!audio::DecodeAudio(static_cast<const uint8_t*>(file) + offset,
                          static_cast<size_t>(length - offset), pcm))
    return Fail(kAudioFormat), 0;

  std::lock_guard<std::mutex> hold(library.mutex);
  // Checked again because BASS_Free may have run during the decoding; a stream added after it
  // would break the rule that streams exist only while playback is initialised.
  if (!library.initialised) return Fail(kAudioNotInitialised), 0;
  const AudioHandle handle = library.NewHandle();
  library.streams[handle] = std::make_shared<audio::PlaybackStream>(handle, std::move(pcm));
  Succeed();
  return handle;
}

bool BASS_StreamFree(AudioHandle stream) {
  Library& library = GetLibrary();
  std::shared_ptr<audio::PlaybackStream> found;
  {
    std::lock_guard<std::mutex> hold(library.mutex);
    found = library.Find(stream);
    if (!found) return Fail(kAudioBadHandle);
    // Once erased, the handle is unknown to other calls; the local pointer keeps the stream alive
    // until Stop returns.
    library.streams.erase(stream);
  }
  found->Stop();
  return Succeed();
}

AudioHandle BASS_ChannelSetSync(AudioHandle channel, uint32_t type, uint64_t param, SyncProc proc,
                                void* user) {
  Library& library = GetLibrary();
  std::lock_guard<std::mutex> hold(library.mutex);
  std::shared_ptr<audio::PlaybackStream> found = library.Find(channel);
  if (!found) return Fail(kAudioBadHandle), 0;
  // The end of the stream, once, is the only sync there is.
  if ((type & ~kSyncOnce) != kSyncEnd || !proc) return Fail(kAudioBadArgument), 0;
  // The number only identifies the sync to the stream; it is not entered in the map, so it cannot
  // be used as a channel.
  const AudioHandle sync = library.NewHandle();
  found->SetEndSync(sync, proc, user);
  Succeed();
  return sync;
}

bool BASS_ChannelPlay(AudioHandle channel, bool restart) {
  Library& library = GetLibrary();
  std::shared_ptr<audio::PlaybackStream> found;
  audio::OutputSystem* output = nullptr;
  int device = -1;
  {
    std::lock_guard<std::mutex> hold(library.mutex);
    found = library.Find(channel);
    // A stream found here implies a non-null output: BASS_Free clears both under the same lock,
    // and streams are added only while initialised.
    if (!found) return Fail(kAudioBadHandle);
    output = library.output;
    device = library.device;
  }
  return found->Play(*output, device) ? Succeed() : Fail(kAudioDeviceFailed);
}

bool BASS_ChannelStop(AudioHandle channel) {
  Library& library = GetLibrary();
  std::unique_ptr<audio::WaveInRecording> recording;
  std::shared_ptr<audio::PlaybackStream> found;
  {
    std::lock_guard<std::mutex> hold(library.mutex);
    // Without the test for 0, a zero handle would match the idle state, in which recordHandle is 0
    // too.
    if (channel != 0 && channel == library.recordHandle) {
      // Moving the pointer out leaves the library free for a new BASS_RecordStart, while this one
      // is stopped outside the lock. Recording stays initialised.
      recording = std::move(library.recording);
      library.recordHandle = 0;
    } else {
      found = library.Find(channel);
      if (!found) return Fail(kAudioBadHandle);
    }
  }
  if (recording) recording->Stop();
  if (found) found->Stop();
  return Succeed();
}

bool BASS_RecordInit(int device) {
  Library& library = GetLibrary();
  std::lock_guard<std::mutex> hold(library.mutex);
  if (library.recordInitialised) return Fail(kAudioAlreadyStarted);
  if (device < -1 || ::waveInGetNumDevs() == 0 ||
      (device >= 0 && static_cast<UINT>(device) >= ::waveInGetNumDevs()))
    return Fail(kAudioNoDevice);
  // -1 selects the system's default input through WAVE_MAPPER; other numbers are waveIn device
  // indexes.
  library.recordDevice = device < 0 ? WAVE_MAPPER : static_cast<UINT>(device);
  library.recordInitialised = true;
  return Succeed();
}

bool BASS_RecordFree() {
  Library& library = GetLibrary();
  std::unique_ptr<audio::WaveInRecording> recording;
  {
    std::lock_guard<std::mutex> hold(library.mutex);
    if (!library.recordInitialised) return Fail(kAudioNotInitialised);
    library.recordInitialised = false;
    // Ending recording also ends one still running. The pointer is empty if there was none, hence
    // the test before Stop.
    recording = std::move(library.recording);
    library.recordHandle = 0;
  }
  if (recording) recording->Stop();
  return Succeed();
}

uint32_t BASS_RecordGetInput(int input, float* volume) {
  Library& library = GetLibrary();
  UINT device;
  {
    std::lock_guard<std::mutex> hold(library.mutex);
    if (!library.recordInitialised) return Fail(kAudioNotInitialised), kNoInput;
    // Copied so that the device can be queried without holding the lock.
    device = library.recordDevice;
  }
  uint32_t type = 0;
  if (!audio::GetWaveInInputType(device, input, type)) return Fail(kAudioBadArgument), kNoInput;
  // The volume is reported as full whatever the device's setting.
  if (volume) *volume = 1.0f;
  Succeed();
  return type;
}

bool BASS_RecordSetInput(int input, uint32_t flags, float volume) {
  Library& library = GetLibrary();
  UINT device;
  {
    std::lock_guard<std::mutex> hold(library.mutex);
    if (!library.recordInitialised) return Fail(kAudioNotInitialised);
    device = library.recordDevice;
  }
  if (input < 0) return Fail(kAudioBadArgument);
  uint32_t type = 0;
  if (!audio::GetWaveInInputType(device, input, type)) return Fail(kAudioBadArgument);
  // Without kInputOn the call only confirms that the input exists.
  if ((flags & kInputOn) && !audio::SelectWaveInInput(device, input))
    return Fail(kAudioDeviceFailed);
  return Succeed();
}

AudioHandle BASS_RecordStart(uint32_t frequency, uint32_t channels, uint32_t flags, RecordProc proc,
                             void* user) {
  Library& library = GetLibrary();
  std::lock_guard<std::mutex> hold(library.mutex);
  if (!library.recordInitialised) return Fail(kAudioNotInitialised), 0;
  // One recording at a time; it must be stopped through BASS_ChannelStop or BASS_RecordFree before
  // the next can start.
  if (library.recording) return Fail(kAudioAlreadyStarted), 0;
  // 16-bit samples started at once are all the program asks for.
  if (!proc || flags != 0 || frequency == 0 || channels == 0 || channels > 2)
    return Fail(kAudioBadArgument), 0;
  // Drawn before Start because the recording is built with its handle. A failed start uses up the
  // number, which does no harm.
  const AudioHandle handle = library.NewHandle();
  auto recording = std::make_unique<audio::WaveInRecording>(handle, proc, user);
  audio::PcmFormat format;
  format.sampleRate = frequency;
  format.channels = static_cast<uint16_t>(channels);
  format.bitsPerSample = 16;
  int error = kAudioOk;
  // The lock is held from the check for a running recording to the store below, so two threads
  // cannot both start one. On failure the new object is destroyed here and the library stays
  // unchanged.
  if (!recording->Start(library.recordDevice, format, error)) return Fail(error), 0;
  library.recording = std::move(recording);
  library.recordHandle = handle;
  Succeed();
  return handle;
}

// Reading the code does not reset it; the thread's next call that reports a result does.
int BASS_ErrorGetCode() { return t_error; }
