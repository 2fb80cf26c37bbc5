// What the windows with listen buttons implement to follow the text player.
// The player calls them on whichever thread starts or ends playback.
#pragma once

#include "foundation/base/observer.h"

namespace common {

class TextPlayerObserver : public base::Observer {
 public:
  virtual void OnPlaybackStarted() = 0;
  virtual void OnPlaybackStopped() = 0;
};

}  // namespace common
