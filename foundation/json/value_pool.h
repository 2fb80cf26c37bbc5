// Small-block storage for JSON values. A parsed reply is hundreds of
// thousands of tiny objects; carving them from large blocks instead of the
// process heap is what makes parsing fast. Freed blocks are kept for the next
// tree rather than returned to the heap.
#pragma once

#include <cstddef>

namespace json {

void* AllocateValueBlock(size_t size);
void FreeValueBlock(void* block, size_t size);

// Lets the containers keep their small child lists in the same blocks.
template <class T>
struct ValueBlockAllocator {
  using value_type = T;
  ValueBlockAllocator() = default;
  template <class U>
  ValueBlockAllocator(const ValueBlockAllocator<U>&) {}
  T* allocate(size_t count) { return static_cast<T*>(AllocateValueBlock(count * sizeof(T))); }
  void deallocate(T* block, size_t count) { FreeValueBlock(block, count * sizeof(T)); }
  template <class U>
  bool operator==(const ValueBlockAllocator<U>&) const {
    return true;
  }
};

}  // namespace json
