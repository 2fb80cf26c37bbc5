// Observers: subjects keep plain arrays of observer pointers, which they do
// not own; an observer removes itself before it is destroyed.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace base {

class Observer {
 public:
  virtual ~Observer() = default;
};

template <class T>
void AddObserver(std::vector<T*>& observers, T* observer) {
  if (std::find(observers.begin(), observers.end(), observer) == observers.end())
    observers.push_back(observer);
}

template <class T>
void RemoveObserver(std::vector<T*>& observers, T* observer) {
  auto it = std::find(observers.begin(), observers.end(), observer);
  if (it != observers.end()) observers.erase(it);
}

template <class T>
bool FindObserver(const std::vector<T*>& observers, const T* observer, size_t& index) {
  auto it = std::find(observers.begin(), observers.end(), observer);
  if (it == observers.end()) return false;
  index = static_cast<size_t>(it - observers.begin());
  return true;
}

}  // namespace base
