// Reads texts aloud through the listen services. The player itself comes
// with the audio layer.
#pragma once

class TextPlayer {
 public:
  TextPlayer() = default;
  TextPlayer(const TextPlayer&) = delete;
  TextPlayer& operator=(const TextPlayer&) = delete;
  ~TextPlayer() = default;
};

TextPlayer& GetTextPlayer();
