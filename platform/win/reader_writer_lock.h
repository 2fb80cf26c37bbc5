// A slim reader-writer lock: many readers at once or one writer, with
// scoped holders for either side. Not recursive.
#pragma once

#include <windows.h>

namespace platform {

// Wraps a Windows slim lock in paired lock and unlock calls, with two holders that take one side
// in their constructor and give it back in their destructor. A holder keeps only a reference, so
// the lock must outlive it. A thread holding SharedLock must not ask for ExclusiveLock on the same
// lock: it would wait for itself forever.
class ReaderWriterLock {
 public:
  ReaderWriterLock() { ::InitializeSRWLock(&lock_); }
  ReaderWriterLock(const ReaderWriterLock&) = delete;
  ReaderWriterLock& operator=(const ReaderWriterLock&) = delete;

  void LockShared() { ::AcquireSRWLockShared(&lock_); }
  void UnlockShared() { ::ReleaseSRWLockShared(&lock_); }
  void LockExclusive() { ::AcquireSRWLockExclusive(&lock_); }
  void UnlockExclusive() { ::ReleaseSRWLockExclusive(&lock_); }

 private:
  // Waiting threads are tied to this address, so the object must stay where it is while in use.
  SRWLOCK lock_;
};

class SharedLock {
 public:
  explicit SharedLock(ReaderWriterLock& lock) : lock_(lock) { lock_.LockShared(); }
  SharedLock(const SharedLock&) = delete;
  SharedLock& operator=(const SharedLock&) = delete;
  ~SharedLock() { lock_.UnlockShared(); }

 private:
  ReaderWriterLock& lock_;
};

class ExclusiveLock {
 public:
  explicit ExclusiveLock(ReaderWriterLock& lock) : lock_(lock) { lock_.LockExclusive(); }
  ExclusiveLock(const ExclusiveLock&) = delete;
  ExclusiveLock& operator=(const ExclusiveLock&) = delete;
  ~ExclusiveLock() { lock_.UnlockExclusive(); }

 private:
  ReaderWriterLock& lock_;
};

}  // namespace platform
