/*
 * Keeps a vector of strings. Each mutating method checks its indexes first, then raises Changing,
 * edits, and raises Changed. Both hooks stay silent while updateCount_ is above zero.
 */
#include "platform/string_list.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace platform {

void TStringList::CheckIndex(int index) const {
  if (index < 0 || index >= Count())
    throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
}

const std::string& TStringList::Strings(int index) const {
  CheckIndex(index);
  return items_[static_cast<std::size_t>(index)];
}

void TStringList::Put(int index, const std::string& s) {
  CheckIndex(index);
  Changing();
  items_[static_cast<std::size_t>(index)] = s;
  Changed();
}

int TStringList::Add(const std::string& s) {
  Changing();
  items_.push_back(s);
  Changed();
  return Count() - 1;
}

void TStringList::Delete(int index) {
  CheckIndex(index);
  Changing();
  items_.erase(items_.begin() + index);
  Changed();
}

void TStringList::Clear() {
  // Clearing an empty list raises no notifications.
  if (items_.empty()) return;
  Changing();
  items_.clear();
  Changed();
}

void TStringList::Exchange(int index1, int index2) {
  CheckIndex(index1);
  CheckIndex(index2);
  Changing();
  std::swap(items_[static_cast<std::size_t>(index1)], items_[static_cast<std::size_t>(index2)]);
  Changed();
}

int TStringList::IndexOf(const std::string& s) const {
  const auto it = std::find(items_.begin(), items_.end(), s);
  return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
}

void TStringList::Sort() {
  // An empty or one-item list is already in order, so no notifications are raised; stable_sort
  // keeps equal strings in their old order.
  if (Sorted || Count() < 2) return;
  Changing();
  std::stable_sort(items_.begin(), items_.end());
  Changed();
}

void TStringList::EndUpdate() {
  // An unmatched EndUpdate is ignored rather than driving the count negative.
  if (updateCount_ > 0) --updateCount_;
}

void TStringList::Changing() {
  // Example: after two BeginUpdate calls, Put raises nothing. Notifications resume only after two
  // EndUpdate calls, and the missed ones are not replayed.
  if (updateCount_ == 0 && OnChanging) OnChanging(*this);
}

void TStringList::Changed() {
  if (updateCount_ == 0 && OnChange) OnChange(*this);
}

}  // namespace platform
