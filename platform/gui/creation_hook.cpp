/*
 * Keeps one pending object per thread: nested hooks restore the previous pointer on destruction,
 * and Take empties the slot so later windows cannot claim it.
 */
#include "platform/gui/creation_hook.h"

namespace wingui {
namespace {
thread_local WindowObject* t_pending = nullptr;
}

CreationHook::CreationHook(WindowObject* object) : previous_(t_pending) { t_pending = object; }

CreationHook::~CreationHook() { t_pending = previous_; }

WindowObject* CreationHook::Take() {
  WindowObject* object = t_pending;
  t_pending = nullptr;
  return object;
}

}  // namespace wingui
