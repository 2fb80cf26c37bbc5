#include "services/providers/text_player.h"

TextPlayer& GetTextPlayer() {
  static TextPlayer player;
  return player;
}
