/*
 * Turns an MP3 buffer into interleaved 16-bit PCM. A scan for the first usable layer-3 frame
 * header gives the stream's rate, channels and bitrate, which describe the source to the ACM codec
 * and size the PCM format it converts to. The data then goes through the codec in pieces, with
 * unread input carried from one round to the next. The format is taken from that one header and
 * holds for the whole buffer.
 */
#include "platform/audio/mp3_decoder.h"

#include <windows.h>
#include <mmsystem.h>
#include <mmreg.h>
#include <msacm.h>

#include <vector>

namespace audio {
namespace {

const uint16_t kBitratesV1[16] = {0,   32,  40,  48,  56,  64,  80,  96,
                                  112, 128, 160, 192, 224, 256, 320, 0};
const uint16_t kBitratesV2[16] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0};
const uint32_t kRatesV1[3] = {44100, 48000, 32000};

// Reads four bytes at p, so the caller must have checked that many remain. The sync bits alone
// also occur in other data; rejecting reserved versions, other layers and unusable rates weeds out
// many false matches.
bool ParseFrameHeader(const uint8_t* p, Mp3Header& header) {
  if (p[0] != 0xff || (p[1] & 0xe0) != 0xe0) return false;
  const int versionBits = (p[1] >> 3) & 3;
  const int layerBits = (p[1] >> 1) & 3;
  if (versionBits == 1 || layerBits != 1) return false;
  const int bitrateIndex = p[2] >> 4;
  const int rateIndex = (p[2] >> 2) & 3;
  if (rateIndex == 3) return false;
  header.version = versionBits == 3 ? 1 : versionBits == 2 ? 2 : 3;
  header.bitrate = (header.version == 1 ? kBitratesV1 : kBitratesV2)[bitrateIndex];
  if (header.bitrate == 0) return false;  // free format or invalid
  // Each later version halves the rates of the one before: index 0 gives 44100, 22050 or 11025 Hz.
  header.sampleRate = kRatesV1[rateIndex] >> (header.version - 1);
  header.channels = (p[3] >> 6) == 3 ? 1 : 2;
  return true;
}

// Closes the codec stream on each way out of the decoder, early returns included.
struct AcmStream {
  HACMSTREAM handle = nullptr;
  ~AcmStream() {
    if (handle) ::acmStreamClose(handle, 0);
  }
};

}  // namespace

bool FindMp3Header(const uint8_t* data, size_t size, Mp3Header& header) {
  size_t at = 0;
  if (size >= 10 && data[0] == 'I' && data[1] == 'D' && data[2] == '3') {
    // The tag size holds seven bits per byte: 00 00 02 01 is 2 * 128 + 1 = 257, so the scan starts
    // at 267, or at 277 when the flag for a footer is set.
    const size_t tag = (size_t(data[6] & 0x7f) << 21) | ((data[7] & 0x7f) << 14) |
                       ((data[8] & 0x7f) << 7) | (data[9] & 0x7f);
    at = 10 + tag + ((data[5] & 0x10) ? 10 : 0);
  }
  // A little leading junk is tolerated; a body that is no MP3 is not.
  for (size_t end = at + 4096; at + 4 <= size && at < end; ++at) {
    if (ParseFrameHeader(data + at, header)) {
      header.offset = at;
      return true;
    }
  }
  return false;
}

bool DecodeMp3(const uint8_t* data, size_t size, PcmAudio& out) {
  Mp3Header header;
  if (!data || !FindMp3Header(data, size, header)) return false;

  MPEGLAYER3WAVEFORMAT mp3 = {};
  mp3.wfx.wFormatTag = WAVE_FORMAT_MPEGLAYER3;
  mp3.wfx.nChannels = header.channels;
  mp3.wfx.nSamplesPerSec = header.sampleRate;
  // 1000 bits are 125 bytes: 128 kbit/s makes 16000 bytes per second.
  mp3.wfx.nAvgBytesPerSec = header.bitrate * 125;
  mp3.wfx.nBlockAlign = 1;
  mp3.wfx.cbSize = MPEGLAYER3_WFX_EXTRA_BYTES;
  mp3.wID = MPEGLAYER3_ID_MPEG;
  mp3.fdwFlags = MPEGLAYER3_FLAG_PADDING_OFF;
  // Bytes of one unpadded frame, rounded down: 128 kbit/s at 44100 Hz gives 144 * 128000 / 44100 =
  // 417.
  mp3.nBlockSize = static_cast<WORD>((header.version == 1 ? 144 : 72) * header.bitrate * 1000 /
                                     header.sampleRate);
  mp3.nFramesPerBlock = 1;

  WAVEFORMATEX pcm = {};
  pcm.wFormatTag = WAVE_FORMAT_PCM;
  pcm.nChannels = header.channels;
  pcm.nSamplesPerSec = header.sampleRate;
  pcm.wBitsPerSample = 16;
  pcm.nBlockAlign = static_cast<WORD>(header.channels * 2);
  pcm.nAvgBytesPerSec = pcm.nSamplesPerSec * pcm.nBlockAlign;

  AcmStream stream;
  if (::acmStreamOpen(&stream.handle, nullptr, &mp3.wfx, &pcm, nullptr, 0, 0, 0) != 0) return false;

  out.format.sampleRate = header.sampleRate;
  out.format.channels = header.channels;
  out.format.bitsPerSample = 16;
  out.samples.clear();

  const DWORD kPiece = 16384;
  std::vector<BYTE> source(kPiece);
  DWORD sourceSize = 0;
  if (::acmStreamSize(stream.handle, kPiece, &sourceSize, ACM_STREAMSIZEF_SOURCE) != 0)
    return false;
  std::vector<BYTE> target(sourceSize + 65536);

  size_t next = header.offset;
  DWORD held = 0;  // input bytes the codec left for the next round
  bool first = true;
  for (;;) {
    while (held < kPiece && next < size) source[held++] = data[next++];
    const bool last = next >= size;
    ACMSTREAMHEADER block = {};
    block.cbStruct = sizeof(block);
    block.pbSrc = source.data();
    block.cbSrcLength = held;
    block.pbDst = target.data();
    block.cbDstLength = static_cast<DWORD>(target.size());
    if (::acmStreamPrepareHeader(stream.handle, &block, 0) != 0) return false;
    // Before the end only whole blocks are converted and the rest stays in held; the last rounds
    // must flush the codec.
    DWORD flags = last ? ACM_STREAMCONVERTF_END : ACM_STREAMCONVERTF_BLOCKALIGN;
    if (first) flags |= ACM_STREAMCONVERTF_START;
    const MMRESULT converted = ::acmStreamConvert(stream.handle, &block, flags);
    ::acmStreamUnprepareHeader(stream.handle, &block, 0);
    // A failure here keeps what was decoded so far, so a damaged tail still yields the audio
    // before it.
    if (converted != 0) break;
    first = false;
    out.samples.insert(out.samples.end(), target.begin(), target.begin() + block.cbDstLengthUsed);
    const DWORD used = block.cbSrcLengthUsed;
    if (used == 0 && block.cbDstLengthUsed == 0) break;  // no progress: what is left is no audio
    std::copy(source.begin() + used, source.begin() + held, source.begin());
    held -= used;
    if (last && held == 0) break;
  }
  // Cuts a partial sample frame off the end.
  out.samples.resize(out.samples.size() - out.samples.size() % out.format.BlockAlign());
  return !out.samples.empty();
}

}  // namespace audio
