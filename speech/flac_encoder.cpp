#include "speech/flac_encoder.h"

#include <FLAC/stream_encoder.h>

#include <cwchar>
#include <vector>

// libFLAC's SSE routines keep aligned data on the stack, and threads made by
// CreateThread on 32-bit Windows guarantee only 4-byte stack alignment: the
// calls into the encoder realign it first.
#if defined(__i386__)
#define REALIGN_STACK __attribute__((force_align_arg_pointer))
#else
#define REALIGN_STACK
#endif

namespace audio {

struct FlacWriter {
  static FLAC__StreamEncoderWriteStatus Write(const FLAC__StreamEncoder*, const FLAC__byte buffer[],
                                              size_t bytes, uint32_t, uint32_t, void* self) {
    auto* encoder = static_cast<FlacEncoder*>(self);
    if (bytes > UINT32_MAX) return FLAC__STREAM_ENCODER_WRITE_STATUS_FATAL_ERROR;
    encoder->output_.push_back(std::make_unique<AudioChunk>(buffer, static_cast<uint32_t>(bytes)));
    return FLAC__STREAM_ENCODER_WRITE_STATUS_OK;
  }
};

FlacEncoder::FlacEncoder() : encoder_(FLAC__stream_encoder_new()) { Configure(); }

void FlacEncoder::Configure() {
  if (!encoder_) return;
  FLAC__stream_encoder_set_channels(encoder_, 1);
  FLAC__stream_encoder_set_bits_per_sample(encoder_, 16);
  FLAC__stream_encoder_set_sample_rate(encoder_, kSampleRate);
  FLAC__stream_encoder_set_compression_level(encoder_, 5);
}

FlacEncoder::~FlacEncoder() {
  if (encoder_) FLAC__stream_encoder_delete(encoder_);
  Clear();
}

REALIGN_STACK void FlacEncoder::Encode(const AudioChunk& chunk) {
  if (!encoder_) return;
  if (!initialised_) {
    if (FLAC__stream_encoder_init_stream(encoder_, &FlacWriter::Write, nullptr, nullptr, nullptr,
                                         this) != FLAC__STREAM_ENCODER_INIT_STATUS_OK)
      return;
    initialised_ = true;
  }
  const uint32_t count = chunk.NumSamples();
  if (count == 0) return;
  std::vector<FLAC__int32> samples(count);
  for (uint32_t i = 0; i < count; ++i) samples[i] = chunk.SampleAt(i);
  const FLAC__int32* channels[1] = {samples.data()};
  FLAC__stream_encoder_process(encoder_, channels, count);
}

REALIGN_STACK void FlacEncoder::Finish() {
  // Finishing an encoder that was never set up would only reset it.
  if (!encoder_ || !initialised_) return;
  FLAC__stream_encoder_finish(encoder_);
  initialised_ = false;
  // Finishing puts libFLAC's defaults back; a later stream must still be
  // 16 kHz mono.
  Configure();
}

bool FlacEncoder::TakeOutput(AudioChunk& out) {
  ConcatChunks(out, output_);
  FreeChunkList(output_);
  return !out.empty();
}

std::wstring FlacEncoder::ContentType() {
  wchar_t text[64];
  std::swprintf(text, 64, L"%ls%u", L"audio/x-flac; rate=", kSampleRate);
  return text;
}

void FlacEncoder::Clear() { FreeChunkList(output_); }

}  // namespace audio
