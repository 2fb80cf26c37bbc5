#pragma once

namespace base {

// What a base::Thread runs.
class Runnable {
 public:
  virtual ~Runnable() = default;
  virtual void Run() = 0;
};

// One job of a base::ThreadTaskQueue.
class ITask {
 public:
  virtual ~ITask() = default;
  virtual void Run() = 0;
};

}  // namespace base
