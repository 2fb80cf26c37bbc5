/*
 * Stores both groups in one vector and derives a row's group from its index and translationCount_,
 * the boundary between them. Moves, ticks and removals check the index through Group or
 * GroupBounds, so one outside the rows changes nothing. Apply compares the ticks with the options
 * and writes only the differences, while the order is written only after a move.
 */
#include "app/windows/options/page_services_rows.h"

#include <utility>

#include "foundation/settings/options.h"

namespace windows {

void ServiceRows::Reset(std::vector<ServiceRow> translation, std::vector<ServiceRow> dictionary) {
  rows_ = std::move(translation);
  translationCount_ = static_cast<int>(rows_.size());
  // With 3 translation and 2 dictionary rows the boundary is 3: indexes 0 to 2 are translations, 3
  // and 4 dictionaries.
  rows_.insert(rows_.end(), dictionary.begin(), dictionary.end());
  orderChanged_ = false;
}

int ServiceRows::Group(int index) const {
  if (index < 0 || index >= count()) return kNoGroup;
  return index < translationCount_ ? kTranslationGroup : kDictionaryGroup;
}

bool ServiceRows::GroupBounds(int index, int& first, int& last) const {
  switch (Group(index)) {
    case kTranslationGroup:
      first = 0;
      last = translationCount_ - 1;
      return true;
    case kDictionaryGroup:
      first = translationCount_;
      last = count() - 1;
      return true;
    default:
      return false;
  }
}

bool ServiceRows::CanMove(int index, bool up) const {
  int first = 0, last = 0;
  if (!GroupBounds(index, first, last)) return false;
  // With a boundary of 3, row 3 cannot move up although row 2 exists, so no row crosses into the
  // other group.
  return up ? index > first : index < last;
}

int ServiceRows::Move(int index, bool up) {
  if (!CanMove(index, up)) return -1;
  const int target = up ? index - 1 : index + 1;
  std::swap(rows_[index], rows_[target]);
  // Stays set even if a later move restores the old order.
  orderChanged_ = true;
  return target;
}

bool ServiceRows::HasCheckedRow(int group) const {
  for (int i = 0; i < count(); ++i)
    if (Group(i) == group && rows_[i].checked) return true;
  return false;
}

bool ServiceRows::SetChecked(int index, bool checked) {
  if (Group(index) == kNoGroup) return false;
  // The tick is cleared first so that HasCheckedRow judges the group without it, and is put back
  // when no other is left.
  rows_[index].checked = checked;
  if (checked || HasCheckedRow(Group(index))) return true;
  rows_[index].checked = true;
  return false;
}

int ServiceRows::AppendDictionary(const ServiceRow& row) {
  rows_.push_back(row);
  return count() - 1;
}

void ServiceRows::Remove(int index) {
  if (Group(index) == kNoGroup) return;
  // Otherwise the first dictionary row would slide into the translation group.
  if (index < translationCount_) --translationCount_;
  rows_.erase(rows_.begin() + index);
}

bool ServiceRows::Apply(Options& options) {
  bool changed = false;
  ServiceIdList order[2];
  for (int i = 0; i < count(); ++i) {
    const ServiceInfo* service = rows_[i].service;
    if (!service) continue;
    const int kind = Group(i) == kTranslationGroup ? kTranslationServices : kDictionaryServices;
    const ServiceId id = service->GetId();
    order[kind].push_back(id);
    const bool disabled = options.IsServiceDisabled(id, kind);
    if (rows_[i].checked && disabled) {
      options.EnableService(id, kind);
      changed = true;
    } else if (!rows_[i].checked && !disabled) {
      options.DisableService(id, kind);
      changed = true;
    }
  }
  if (orderChanged_) {
    options.services_order = order[kTranslationServices];
    options.dictionaries_order = order[kDictionaryServices];
    orderChanged_ = false;
    changed = true;
  }
  if (changed) {
    // Runs after the loop, when the ticks of both groups have been written.
    options.DeactivateDisabledServices(kTranslationServices);
    options.DeactivateDisabledServices(kDictionaryServices);
  }
  return changed;
}

}  // namespace windows
