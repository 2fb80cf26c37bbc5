// The rows of the services page as the page keeps them beside its list view:
// the translation services first, then the dictionary services, each with
// its tick. Moves stay inside a group, each group keeps one ticked row, and
// applying brings the settings' disabled and order lists in line.
#pragma once

#include <vector>

#include "foundation/service_registry/service_info.h"

class Options;

namespace windows {

struct ServiceRow {
  const ServiceInfo* service = nullptr;
  bool checked = true;
};

class ServiceRows {
 public:
  static constexpr int kNoGroup = 0;
  static constexpr int kTranslationGroup = 1;
  static constexpr int kDictionaryGroup = 2;

  // The translation rows, then the dictionary rows.
  void Reset(std::vector<ServiceRow> translation, std::vector<ServiceRow> dictionary);

  int count() const { return static_cast<int>(rows_.size()); }
  int translation_count() const { return translationCount_; }
  const ServiceRow& row(int index) const { return rows_[index]; }
  bool order_changed() const { return orderChanged_; }

  int Group(int index) const;
  // The first and last row of the index's group; false for no group.
  bool GroupBounds(int index, int& first, int& last) const;
  bool CanMove(int index, bool up) const;
  // Exchanges the row with its neighbour in the group, ticks included; the
  // row's new index, or -1 when it cannot move.
  int Move(int index, bool up);

  // The tick of a row as the user set it. Unticking the group's last ticked
  // row is refused: false, and the row stays ticked.
  bool SetChecked(int index, bool checked);
  bool HasCheckedRow(int group) const;

  // A new dictionary at the end of the dictionary group; its index.
  int AppendDictionary(const ServiceRow& row);
  void Remove(int index);

  // Writes the ticks into the disabled lists and, after a move, the rows'
  // order into the order lists; true when anything changed, and then the
  // disabled services have left the active lists too.
  bool Apply(Options& options);

 private:
  std::vector<ServiceRow> rows_;
  int translationCount_ = 0;
  bool orderChanged_ = false;
};

}  // namespace windows
