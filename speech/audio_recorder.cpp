/*
 * Drives one recording channel and stores each block its callback delivers before passing it to
 * the delegate. Start drops the previous recording, while Stop keeps the chunks for reading.
 */
#include "speech/audio_recorder.h"

namespace audio {

AudioRecorder::AudioRecorder(RecordingBackend& backend) : backend_(backend) {
  backend_.RecordInit(-1);
}

AudioRecorder::~AudioRecorder() {
  // The channel stops first, because its callback uses this object and appends to the chunks.
  Stop();
  Clear();
  backend_.RecordFree();
}

bool AudioRecorder::Start(Delegate* delegate) {
  if (channel_) return false;
  delegate_ = delegate;
  FreeChunkList(chunks_);
  channel_ = backend_.RecordStart(sampleRate_, 1, 0, &AudioRecorder::OnRecord, this);
  if (channel_) return true;
  if (delegate_) delegate_->OnError(this, backend_.ErrorGetCode());
  return false;
}

void AudioRecorder::Stop() {
  if (channel_) {
    backend_.ChannelStop(channel_);
    channel_ = 0;
  }
  delegate_ = nullptr;
}

void AudioRecorder::Clear() { FreeChunkList(chunks_); }

bool CALLBACK AudioRecorder::OnRecord(AudioHandle, const void* buffer, uint32_t length,
                                      void* param) {
  auto* self = static_cast<AudioRecorder*>(param);
  // The list holds pointers, so a chunk handed to the delegate keeps its address while the list
  // grows.
  self->chunks_.push_back(std::make_unique<AudioChunk>(buffer, length));
  if (self->delegate_) self->delegate_->OnData(self, self->chunks_.back().get());
  return true;
}

}  // namespace audio
