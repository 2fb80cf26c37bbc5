/*
 * Decodes audio bytes in memory to PCM by trying three decoders in turn: the WAVE chunk reader,
 * the MP3 decoder and Media Foundation. The first to succeed decides the result, and the output is
 * reset between attempts. Only the Media Foundation path needs COM, which it sets up and tears
 * down on the calling thread for each decode.
 */
#include "platform/audio/audio_decoder.h"

#include <windows.h>
#include <mfapi.h>
#include <mfidl.h>
#include <mfreadwrite.h>
#include <shlwapi.h>

#include <cstring>

#include "platform/audio/mp3_decoder.h"
#include "platform/com/com_ptr.h"

// Present since Windows 7 but missing from mingw's headers.
extern "C" HRESULT WINAPI MFCreateMFByteStreamOnStream(IStream* stream, IMFByteStream** bytes);

namespace audio {
namespace {

uint32_t Le32(const uint8_t* p) {
  // The top byte is widened first, since shifting 0x80 or more by 24 would overflow an int.
  return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24);
}
uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// COM for the decoders on whatever thread decodes; an apartment the thread
// already has is used as it is.
class ComScope {
 public:
  ComScope() : hr_(::CoInitializeEx(nullptr, COINIT_MULTITHREADED)) {}
  ~ComScope() {
    // S_FALSE, for a thread already initialised in this mode, also counts as success and needs its
    // own CoUninitialize. A thread in another apartment mode gives a failure, which must not be
    // balanced.
    if (SUCCEEDED(hr_)) ::CoUninitialize();
  }

 private:
  HRESULT hr_;
};

class MediaFoundationScope {
 public:
  MediaFoundationScope() : ok_(SUCCEEDED(::MFStartup(MF_VERSION, MFSTARTUP_NOSOCKET))) {}
  ~MediaFoundationScope() {
    if (ok_) ::MFShutdown();
  }
  bool ok() const { return ok_; }

 private:
  bool ok_;
};

bool DecodeWithMediaFoundation(const uint8_t* data, size_t size, PcmAudio& out) {
  if (size > 0x7fffffff) return false;
  // Declaration order matters: locals are destroyed in reverse, so the interfaces go first, then
  // Media Foundation, then COM.
  ComScope com;
  MediaFoundationScope mf;
  if (!mf.ok()) return false;

  auto memory =
      platform::ComPtr<IStream>::Attach(::SHCreateMemStream(data, static_cast<UINT>(size)));
  if (!memory) return false;
  platform::ComPtr<IMFByteStream> bytes;
  if (FAILED(::MFCreateMFByteStreamOnStream(memory.get(), bytes.put()))) return false;
  // Without a file name the source resolver goes by the content type.
  if (const wchar_t* type = SniffContentType(data, size)) {
    platform::ComPtr<IMFAttributes> attributes;
    if (SUCCEEDED(bytes.As(attributes, IID_IMFAttributes)))
      attributes->SetString(MF_BYTESTREAM_CONTENT_TYPE, type);
  }

  platform::ComPtr<IMFSourceReader> reader;
  if (FAILED(::MFCreateSourceReaderFromByteStream(bytes.get(), nullptr, reader.put())))
    return false;
  const DWORD kAudio = static_cast<DWORD>(MF_SOURCE_READER_FIRST_AUDIO_STREAM);
  // Everything is deselected first so that the reader does not deliver video or further audio
  // streams.
  reader->SetStreamSelection(static_cast<DWORD>(MF_SOURCE_READER_ALL_STREAMS), FALSE);
  if (FAILED(reader->SetStreamSelection(kAudio, TRUE))) return false;

  // Only the sample type is asked for; rate and channel count stay open and are read back from the
  // type the reader settled on.
  platform::ComPtr<IMFMediaType> wanted;
  if (FAILED(::MFCreateMediaType(wanted.put()))) return false;
  wanted->SetGUID(MF_MT_MAJOR_TYPE, MFMediaType_Audio);
  wanted->SetGUID(MF_MT_SUBTYPE, MFAudioFormat_PCM);
  wanted->SetUINT32(MF_MT_AUDIO_BITS_PER_SAMPLE, 16);
  if (FAILED(reader->SetCurrentMediaType(kAudio, nullptr, wanted.get()))) return false;

  platform::ComPtr<IMFMediaType> actual;
  if (FAILED(reader->GetCurrentMediaType(kAudio, actual.put()))) return false;
  UINT32 rate = 0, channels = 0, bits = 0;
  actual->GetUINT32(MF_MT_AUDIO_SAMPLES_PER_SECOND, &rate);
  actual->GetUINT32(MF_MT_AUDIO_NUM_CHANNELS, &channels);
  actual->GetUINT32(MF_MT_AUDIO_BITS_PER_SAMPLE, &bits);
  out.format.sampleRate = rate;
  out.format.channels = static_cast<uint16_t>(channels);
  out.format.bitsPerSample = static_cast<uint16_t>(bits);
  if (!out.format.IsValid()) return false;

  out.samples.clear();
  for (;;) {
    DWORD flags = 0;
    platform::ComPtr<IMFSample> sample;
    // A failed read ends the loop but keeps what was decoded so far.
    if (FAILED(reader->ReadSample(kAudio, 0, nullptr, &flags, nullptr, sample.put()))) break;
    // ReadSample can succeed without a sample, for instance at the end of the stream, so the flags
    // are tested separately below.
    if (sample) {
      platform::ComPtr<IMFMediaBuffer> buffer;
      if (SUCCEEDED(sample->ConvertToContiguousBuffer(buffer.put()))) {
        BYTE* bytesIn = nullptr;
        DWORD length = 0;
        if (SUCCEEDED(buffer->Lock(&bytesIn, nullptr, &length))) {
          out.samples.insert(out.samples.end(), bytesIn, bytesIn + length);
          buffer->Unlock();
        }
      }
    }
    if (flags & (MF_SOURCE_READERF_ENDOFSTREAM | MF_SOURCE_READERF_ERROR)) break;
  }
  // Drops a partial last block: with 4-byte blocks, 4098 bytes become 4096.
  out.samples.resize(out.samples.size() - out.samples.size() % out.format.BlockAlign());
  return !out.samples.empty();
}

}  // namespace

const wchar_t* SniffContentType(const uint8_t* data, size_t size) {
  if (size >= 3 && std::memcmp(data, "ID3", 3) == 0) return L"audio/mpeg";
  // Eleven set bits mark a frame. For FF FB the layer bits are 01, giving MPEG; for FF F1 they are
  // 00, giving AAC.
  if (size >= 2 && data[0] == 0xff && (data[1] & 0xe0) == 0xe0) {
    // Frame sync: layer bits 01 are MPEG layer 3, 00 with sync is ADTS AAC.
    return ((data[1] >> 1) & 3) == 0 ? L"audio/aac" : L"audio/mpeg";
  }
  if (size >= 12 && std::memcmp(data, "RIFF", 4) == 0 && std::memcmp(data + 8, "WAVE", 4) == 0)
    return L"audio/wav";
  if (size >= 4 && std::memcmp(data, "OggS", 4) == 0) return L"audio/ogg";
  if (size >= 4 && std::memcmp(data, "fLaC", 4) == 0) return L"audio/flac";
  if (size >= 8 && std::memcmp(data + 4, "ftyp", 4) == 0) return L"audio/mp4";
  if (size >= 4 && Le32(data) == 0x75b22630) return L"audio/x-ms-wma";  // ASF header
  return nullptr;
}

bool ReadPcmWave(const uint8_t* data, size_t size, PcmAudio& out) {
  if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0)
    return false;
  bool haveFormat = false;
  // The first chunk follows the 12 bytes of "RIFF", size and "WAVE"; each chunk has an 8-byte
  // header of name and length.
  size_t at = 12;
  while (at + 8 <= size) {
    const uint32_t length = Le32(data + at + 4);
    const uint8_t* body = data + at + 8;
    const size_t available = size - (at + 8);
    if (std::memcmp(data + at, "fmt ", 4) == 0) {
      if (length < 16 || available < 16) return false;
      const uint16_t tag = Le16(body);
      if (tag != WAVE_FORMAT_PCM) return false;
      out.format.channels = Le16(body + 2);
      out.format.sampleRate = Le32(body + 4);
      out.format.bitsPerSample = Le16(body + 14);
      if (!out.format.IsValid()) return false;
      haveFormat = true;
    } else if (std::memcmp(data + at, "data", 4) == 0) {
      // The format must come before the data, because the block size is needed to trim it.
      if (!haveFormat) return false;
      // A data chunk that claims more than the file holds is clipped; other chunks that do so fail
      // the check below.
      size_t take = length < available ? length : available;
      take -= take % out.format.BlockAlign();
      out.samples.assign(body, body + take);
      return !out.samples.empty();
    }
    if (length > available) return false;
    // Chunks are padded to even length: 5 bytes of body advance by 8 + 5 + 1 = 14. The check above
    // keeps the sum from wrapping.
    at += 8 + length + (length & 1);
  }
  return false;
}

bool DecodeAudio(const uint8_t* data, size_t size, PcmAudio& out) {
  out = PcmAudio();
  if (!data || size == 0) return false;
  if (ReadPcmWave(data, size, out)) return true;
  // A failed attempt may have filled in the format already, so the next one starts from an empty
  // result.
  out = PcmAudio();
  if (DecodeMp3(data, size, out)) return true;
  out = PcmAudio();
  return DecodeWithMediaFoundation(data, size, out);
}

}  // namespace audio
