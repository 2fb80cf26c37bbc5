/*
 * Records from a wave input and answers which inputs a device has and which is selected. Start
 * hands a ring of buffers to the device and starts Run, which passes filled ones to the callback
 * and queues them again until the callback or Stop ends it. The input functions work apart from a
 * recording: they open the device's mixer for the call, and the type lookup falls back on the
 * default capture endpoint where the mixer lists no sources.
 */
#include "platform/audio/wave_in_recording.h"

#include <initguid.h>
#include <mmdeviceapi.h>
#include <propidl.h>

#include "platform/com/com_ptr.h"

namespace audio {
namespace {

// Buffers of 100 ms.
constexpr size_t kBufferCount = 4;

// The default capture endpoint as the one input of the default device, typed
// by its form factor; where the wave mixer names no source lines this is
// all the system says about the input.
bool GetDefaultEndpointType(uint32_t& type) {
  // Fails when the thread already runs COM in another mode. COM is usable then too, but the call
  // must not be balanced with CoUninitialize, hence the check at the end. The inner block lets the
  // interface pointers go before that.
  const HRESULT com = ::CoInitializeEx(nullptr, COINIT_MULTITHREADED);
  bool found = false;
  {
    platform::ComPtr<IMMDeviceEnumerator> devices;
    platform::ComPtr<IMMDevice> endpoint;
    platform::ComPtr<IPropertyStore> properties;
    if (SUCCEEDED(::CoCreateInstance(CLSID_MMDeviceEnumerator, nullptr, CLSCTX_ALL,
                                     IID_IMMDeviceEnumerator, devices.put_void())) &&
        SUCCEEDED(devices->GetDefaultAudioEndpoint(eCapture, eConsole, endpoint.put())) &&
        SUCCEEDED(endpoint->OpenPropertyStore(STGM_READ, properties.put()))) {
      PROPVARIANT value;
      ::PropVariantInit(&value);
      if (SUCCEEDED(properties->GetValue(PKEY_AudioEndpoint_FormFactor, &value))) {
        found = true;
        // A form factor that is absent or not a microphone still counts as an input, only of
        // undefined type.
        type = value.vt == VT_UI4 && value.ulVal == Microphone ? kInputTypeMicrophone
                                                               : kInputTypeUndefined;
      }
      ::PropVariantClear(&value);
    }
  }
  if (SUCCEEDED(com)) ::CoUninitialize();
  return found;
}

}  // namespace

WaveInRecording::WaveInRecording(AudioHandle handle, RecordProc proc, void* user)
    : handle_(handle),
      proc_(proc),
      user_(user),
      wake_(::CreateEventW(nullptr, FALSE, FALSE, nullptr)) {}

WaveInRecording::~WaveInRecording() {
  Stop();
  ::CloseHandle(wake_);
}

// Meant for one recording per object: stop_ is not cleared here, so after a Stop a new thread
// would end at once.
bool WaveInRecording::Start(UINT device, const PcmFormat& format, int& error) {
  WAVEFORMATEX wfx = {};
  wfx.wFormatTag = WAVE_FORMAT_PCM;
  wfx.nChannels = format.channels;
  wfx.nSamplesPerSec = format.sampleRate;
  wfx.wBitsPerSample = format.bitsPerSample;
  wfx.nBlockAlign = static_cast<WORD>(format.BlockAlign());
  wfx.nAvgBytesPerSec = format.BytesPerSecond();
  const MMRESULT opened =
      ::waveInOpen(&wave_, device, &wfx, reinterpret_cast<DWORD_PTR>(wake_), 0, CALLBACK_EVENT);
  if (opened != MMSYSERR_NOERROR) {
    // Keeps Stop from closing a handle that was not opened.
    wave_ = nullptr;
    error = opened == WAVERR_BADFORMAT ? kAudioFormat : kAudioNoDevice;
    return false;
  }
  // A tenth of a second: 16000 Hz mono 16-bit is 32000 bytes per second, so 3200 bytes a buffer.
  const size_t size = format.BytesPerSecond() / 10;
  // Both vectors get their final size before addresses are taken. The device keeps pointers to the
  // headers and their data, so neither may be resized while it is open.
  buffers_.assign(kBufferCount, std::vector<uint8_t>(size));
  headers_.assign(kBufferCount, WAVEHDR{});
  for (size_t i = 0; i < kBufferCount; ++i) {
    headers_[i].lpData = reinterpret_cast<LPSTR>(buffers_[i].data());
    headers_[i].dwBufferLength = static_cast<DWORD>(size);
    ::waveInPrepareHeader(wave_, &headers_[i], sizeof(WAVEHDR));
    ::waveInAddBuffer(wave_, &headers_[i], sizeof(WAVEHDR));
  }
  if (::waveInStart(wave_) != MMSYSERR_NOERROR) {
    error = kAudioDeviceFailed;
    Stop();
    return false;
  }
  thread_ = std::thread(&WaveInRecording::Run, this);
  return true;
}

// Ends the thread before the device is torn down, since Run uses the handle and the headers. Can
// be called repeatedly: with no thread and no open device it only sets the flag and the event.
void WaveInRecording::Stop() {
  stop_ = true;
  ::SetEvent(wake_);
  if (thread_.joinable()) {
    // A thread cannot join itself, so a call from the callback detaches it; Run then leaves
    // through its check of stop_ after the callback.
    if (thread_.get_id() == std::this_thread::get_id())
      thread_.detach();
    else
      thread_.join();
  }
  if (!wave_) return;
  ::waveInReset(wave_);
  // Works only after the reset, which makes the device give its buffers back; one still queued
  // cannot be unprepared.
  for (WAVEHDR& header : headers_) ::waveInUnprepareHeader(wave_, &header, sizeof(WAVEHDR));
  ::waveInClose(wave_);
  wave_ = nullptr;
}

void WaveInRecording::Run() {
  size_t next = 0;  // buffers come back in the order they were added
  while (!stop_) {
    WAVEHDR& header = headers_[next];
    // The flag decides, not the event: several buffers finishing close together can leave a single
    // signal, and the event is also set for other reasons. The timeout covers a missed signal.
    if (!(header.dwFlags & WHDR_DONE)) {
      ::WaitForSingleObject(wake_, 250);
      continue;
    }
    const DWORD recorded = header.dwBytesRecorded;
    // An empty buffer skips the callback and is queued again. A false result ends only the thread;
    // the device stays open until Stop.
    if (recorded > 0 && !proc_(handle_, header.lpData, recorded, user_)) {
      stop_ = true;
      break;
    }
    // Stop may have run meanwhile, even inside the callback, and closed the device, so the header
    // must not be queued again.
    if (stop_) break;
    // Cleared before queueing, or the next time round the old flag would pass for a newly filled
    // buffer.
    header.dwFlags &= ~WHDR_DONE;
    header.dwBytesRecorded = 0;
    ::waveInAddBuffer(wave_, &header, sizeof(WAVEHDR));
    next = (next + 1) % headers_.size();
  }
}

// An index past the last source returns false, which lets a caller count up from 0 until it fails.
// On false the type is not to be used.
bool GetWaveInInputType(UINT device, int index, uint32_t& type) {
  HMIXER mixer = nullptr;
  bool found = false;
  DWORD sources = 0;
  if (::mixerOpen(&mixer, device, 0, 0, MIXER_OBJECTF_WAVEIN) != MMSYSERR_NOERROR) {
    // The endpoint lookup knows only the default device, so it can answer for nothing but input 0
    // of the wave mapper.
    return device == WAVE_MAPPER && index == 0 && GetDefaultEndpointType(type);
  }
  MIXERLINEW destination = {};
  destination.cbStruct = sizeof(destination);
  destination.dwComponentType = MIXERLINE_COMPONENTTYPE_DST_WAVEIN;
  if (::mixerGetLineInfoW(reinterpret_cast<HMIXEROBJ>(mixer), &destination,
                          MIXER_OBJECTF_HMIXER | MIXER_GETLINEINFOF_COMPONENTTYPE) ==
      MMSYSERR_NOERROR)
    sources = destination.cConnections;
  if (index >= 0 && static_cast<DWORD>(index) < sources) {
    MIXERLINEW source = {};
    source.cbStruct = sizeof(source);
    source.dwDestination = destination.dwDestination;
    source.dwSource = static_cast<DWORD>(index);
    if (::mixerGetLineInfoW(reinterpret_cast<HMIXEROBJ>(mixer), &source,
                            MIXER_OBJECTF_HMIXER | MIXER_GETLINEINFOF_SOURCE) == MMSYSERR_NOERROR) {
      type = source.dwComponentType == MIXERLINE_COMPONENTTYPE_SRC_MICROPHONE ? kInputTypeMicrophone
                                                                              : kInputTypeUndefined;
      found = true;
    }
  }
  ::mixerClose(mixer);
  // No sources also covers a failed query of the wave-in line. With sources listed, the mixer's
  // answer stands.
  if (sources == 0 && device == WAVE_MAPPER && index == 0) return GetDefaultEndpointType(type);
  return found;
}

}  // namespace audio

namespace audio {
namespace {

// The selector control of the wave-in line: a multiplexer or a mixer.
bool FindInputSelector(HMIXER mixer, DWORD lineId, MIXERCONTROLW& control) {
  // The multiplexer is asked for first, the mixer control only when there is none. Both structures
  // are filled anew for each try, as a failed query may have changed them.
  for (DWORD kind : {static_cast<DWORD>(MIXERCONTROL_CONTROLTYPE_MUX),
                     static_cast<DWORD>(MIXERCONTROL_CONTROLTYPE_MIXER)}) {
    MIXERLINECONTROLSW controls = {};
    controls.cbStruct = sizeof(controls);
    controls.dwLineID = lineId;
    controls.dwControlType = kind;
    controls.cControls = 1;
    controls.cbmxctrl = sizeof(control);
    controls.pamxctrl = &control;
    control = {};
    control.cbStruct = sizeof(control);
    if (::mixerGetLineControlsW(reinterpret_cast<HMIXEROBJ>(mixer), &controls,
                                MIXER_OBJECTF_HMIXER | MIXER_GETLINECONTROLSF_ONEBYTYPE) ==
            MMSYSERR_NOERROR &&
        control.cMultipleItems > 0)
      return true;
  }
  return false;
}

// Finds the selector item that belongs to the source line, reads the present switches and writes
// them back with that item on. Reading first matters for a mixer control, whose other items keep
// their state.
bool SwitchToSource(HMIXER mixer, const MIXERCONTROLW& control, DWORD sourceLineId) {
  const DWORD items = control.cMultipleItems;
  std::vector<MIXERCONTROLDETAILS_LISTTEXTW> names(items);
  MIXERCONTROLDETAILS details = {};
  details.cbStruct = sizeof(details);
  details.dwControlID = control.dwControlID;
  // One channel stands for the whole control, so each array needs one entry per item and not one
  // per item and channel.
  details.cChannels = 1;
  details.cMultipleItems = items;
  details.cbDetails = sizeof(MIXERCONTROLDETAILS_LISTTEXTW);
  details.paDetails = names.data();
  if (::mixerGetControlDetailsW(reinterpret_cast<HMIXEROBJ>(mixer), &details,
                                MIXER_OBJECTF_HMIXER | MIXER_GETCONTROLDETAILSF_LISTTEXT) !=
      MMSYSERR_NOERROR)
    return false;
  // The items name their source lines by id, in an order of their own.
  DWORD chosen = items;
  for (DWORD i = 0; i < items; ++i)
    if (names[i].dwParam1 == sourceLineId) chosen = i;
  // The item count serves as the mark for no match, since valid positions end at items - 1.
  if (chosen == items) return false;

  std::vector<MIXERCONTROLDETAILS_BOOLEAN> states(items);
  details.cbDetails = sizeof(MIXERCONTROLDETAILS_BOOLEAN);
  details.paDetails = states.data();
  if (::mixerGetControlDetailsW(reinterpret_cast<HMIXEROBJ>(mixer), &details,
                                MIXER_OBJECTF_HMIXER | MIXER_GETCONTROLDETAILSF_VALUE) !=
      MMSYSERR_NOERROR)
    return false;
  const bool alone = control.dwControlType == MIXERCONTROL_CONTROLTYPE_MUX;
  // With three items at 1, 0, 0 and the second chosen, a multiplexer ends at 0, 1, 0 and a mixer
  // at 1, 1, 0.
  for (DWORD i = 0; i < items; ++i) {
    if (i == chosen)
      states[i].fValue = TRUE;
    else if (alone)
      states[i].fValue = FALSE;
  }
  return ::mixerSetControlDetails(reinterpret_cast<HMIXEROBJ>(mixer), &details,
                                  MIXER_OBJECTF_HMIXER | MIXER_SETCONTROLDETAILSF_VALUE) ==
         MMSYSERR_NOERROR;
}

}  // namespace

bool SelectWaveInInput(UINT device, int index) {
  uint32_t type = 0;
  // Only asks whether the input exists; the type is not used.
  if (index < 0 || !GetWaveInInputType(device, index, type)) return false;
  HMIXER mixer = nullptr;
  // Without a mixer the device's one input is the default endpoint itself.
  if (::mixerOpen(&mixer, device, 0, 0, MIXER_OBJECTF_WAVEIN) != MMSYSERR_NOERROR)
    return index == 0;
  bool selected = false;
  MIXERLINEW destination = {};
  destination.cbStruct = sizeof(destination);
  destination.dwComponentType = MIXERLINE_COMPONENTTYPE_DST_WAVEIN;
  if (::mixerGetLineInfoW(reinterpret_cast<HMIXEROBJ>(mixer), &destination,
                          MIXER_OBJECTF_HMIXER | MIXER_GETLINEINFOF_COMPONENTTYPE) !=
          MMSYSERR_NOERROR ||
      destination.cConnections == 0) {
    // No source lines to choose between, so only input 0 can be meant.
    selected = index == 0;
  } else {
    MIXERLINEW source = {};
    source.cbStruct = sizeof(source);
    source.dwDestination = destination.dwDestination;
    source.dwSource = static_cast<DWORD>(index);
    MIXERCONTROLW control = {};
    if (::mixerGetLineInfoW(reinterpret_cast<HMIXEROBJ>(mixer), &source,
                            MIXER_OBJECTF_HMIXER | MIXER_GETLINEINFOF_SOURCE) == MMSYSERR_NOERROR) {
      // A line without a selector records all of its sources at once.
      selected = !FindInputSelector(mixer, destination.dwLineID, control) ||
                 SwitchToSource(mixer, control, source.dwLineID);
    }
  }
  ::mixerClose(mixer);
  return selected;
}

}  // namespace audio
