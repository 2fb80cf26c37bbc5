// Hands the object being created to the first message of its window: the
// object of a window is not known to the system until its procedure binds it.
#pragma once

namespace wingui {

class WindowObject;

class CreationHook {
 public:
  explicit CreationHook(WindowObject* object);
  CreationHook(const CreationHook&) = delete;
  CreationHook& operator=(const CreationHook&) = delete;
  ~CreationHook();

  // The object waiting for its window on this thread, taken once.
  static WindowObject* Take();

 private:
  WindowObject* previous_;
};

}  // namespace wingui
