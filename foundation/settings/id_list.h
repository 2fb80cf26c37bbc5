// The two small operations every ordered id list of the settings is built on.
#pragma once

#include <cstddef>
#include <vector>

template <class T>
int IndexOfId(const std::vector<T>& list, T id) {
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i] == id) return static_cast<int>(i);
  return -1;
}

// Removes the first occurrence; false when the id is not in the list.
template <class T>
bool RemoveId(std::vector<T>& list, T id) {
  int index = IndexOfId(list, id);
  if (index < 0) return false;
  list.erase(list.begin() + index);
  return true;
}

// Appends unless present; false when the id was already there.
template <class T>
bool AddIdOnce(std::vector<T>& list, T id) {
  if (IndexOfId(list, id) >= 0) return false;
  list.push_back(id);
  return true;
}
