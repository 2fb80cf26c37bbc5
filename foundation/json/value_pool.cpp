#include "foundation/json/value_pool.h"

#include <windows.h>

#include <new>

namespace json {
namespace {

constexpr size_t kGranule = 8;
constexpr size_t kClassCount = 32;  // blocks of 8 to 256 bytes
constexpr size_t kSlabBytes = 64 * 1024;

struct FreeBlock {
  FreeBlock* next;
};

class Pool {
 public:
  void* Allocate(size_t size) {
    const size_t index = (size + kGranule - 1) / kGranule - 1;
    Lock();
    FreeBlock* block = free_[index];
    if (block == nullptr) block = Refill(index);
    if (block != nullptr) free_[index] = block->next;
    Unlock();
    if (block == nullptr) throw std::bad_alloc();
    return block;
  }

  void Free(void* pointer, size_t size) {
    const size_t index = (size + kGranule - 1) / kGranule - 1;
    FreeBlock* block = static_cast<FreeBlock*>(pointer);
    Lock();
    block->next = free_[index];
    free_[index] = block;
    Unlock();
  }

 private:
  // Values are made and freed in bursts on one thread at a time, so a short
  // spin is nearly always uncontended.
  void Lock() {
    for (unsigned spins = 0; ::InterlockedExchange(&lock_, 1) != 0; ++spins)
      if (spins > 64) ::SwitchToThread();
  }
  void Unlock() { ::InterlockedExchange(&lock_, 0); }

  // Called with the lock held: carves a new slab into blocks of the class.
  FreeBlock* Refill(size_t index) {
    char* slab = static_cast<char*>(::operator new(kSlabBytes, std::nothrow));
    if (slab == nullptr) return nullptr;
    const size_t blockSize = (index + 1) * kGranule;
    const size_t count = kSlabBytes / blockSize;
    FreeBlock* head = nullptr;
    for (size_t i = count; i-- > 0;) {
      FreeBlock* block = reinterpret_cast<FreeBlock*>(slab + i * blockSize);
      block->next = head;
      head = block;
    }
    return head;
  }

  volatile LONG lock_ = 0;
  FreeBlock* free_[kClassCount] = {};
};

Pool& GetPool() {
  // Never destroyed: values in static objects may be freed at any point of exit.
  static Pool* pool = new Pool;
  return *pool;
}

}  // namespace

void* AllocateValueBlock(size_t size) {
  if (size == 0 || size > kClassCount * kGranule) return ::operator new(size);
  return GetPool().Allocate(size);
}

void FreeValueBlock(void* block, size_t size) {
  if (block == nullptr) return;
  if (size == 0 || size > kClassCount * kGranule) {
    ::operator delete(block);
    return;
  }
  GetPool().Free(block, size);
}

}  // namespace json
