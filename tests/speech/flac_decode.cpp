#include "tests/speech/flac_decode.h"

#include <FLAC/stream_decoder.h>

#include <algorithm>
#include <cstring>

namespace speech_test {
namespace {

struct Source {
  const uint8_t* data;
  size_t size;
  size_t at = 0;
  DecodedFlac* out;
  bool failed = false;
};

FLAC__StreamDecoderReadStatus Read(const FLAC__StreamDecoder*, FLAC__byte buffer[], size_t* bytes,
                                   void* user) {
  auto* source = static_cast<Source*>(user);
  const size_t n = std::min(*bytes, source->size - source->at);
  if (n == 0) {
    *bytes = 0;
    return FLAC__STREAM_DECODER_READ_STATUS_END_OF_STREAM;
  }
  std::memcpy(buffer, source->data + source->at, n);
  source->at += n;
  *bytes = n;
  return FLAC__STREAM_DECODER_READ_STATUS_CONTINUE;
}

FLAC__StreamDecoderWriteStatus Write(const FLAC__StreamDecoder*, const FLAC__Frame* frame,
                                     const FLAC__int32* const buffer[], void* user) {
  auto* source = static_cast<Source*>(user);
  for (uint32_t i = 0; i < frame->header.blocksize; ++i)
    source->out->samples.push_back(static_cast<int16_t>(buffer[0][i]));
  return FLAC__STREAM_DECODER_WRITE_STATUS_CONTINUE;
}

void Metadata(const FLAC__StreamDecoder*, const FLAC__StreamMetadata* metadata, void* user) {
  auto* source = static_cast<Source*>(user);
  if (metadata->type != FLAC__METADATA_TYPE_STREAMINFO) return;
  source->out->sampleRate = metadata->data.stream_info.sample_rate;
  source->out->channels = metadata->data.stream_info.channels;
  source->out->bitsPerSample = metadata->data.stream_info.bits_per_sample;
}

void Error(const FLAC__StreamDecoder*, FLAC__StreamDecoderErrorStatus, void* user) {
  static_cast<Source*>(user)->failed = true;
}

}  // namespace

DecodedFlac DecodeFlac(const uint8_t* data, size_t size) {
  DecodedFlac out;
  FLAC__StreamDecoder* decoder = FLAC__stream_decoder_new();
  if (!decoder) return out;
  Source source{data, size, 0, &out};
  if (FLAC__stream_decoder_init_stream(decoder, &Read, nullptr, nullptr, nullptr, nullptr, &Write,
                                       &Metadata, &Error,
                                       &source) == FLAC__STREAM_DECODER_INIT_STATUS_OK) {
    const bool done = FLAC__stream_decoder_process_until_end_of_stream(decoder);
    out.ok = done && !source.failed && out.channels != 0;
    FLAC__stream_decoder_finish(decoder);
  }
  FLAC__stream_decoder_delete(decoder);
  return out;
}

}  // namespace speech_test
