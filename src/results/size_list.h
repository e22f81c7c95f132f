#pragma once

#include <string>

#include "platform/string_list.h"

namespace results {

// The number before the first colon of a ranking entry "score:name".
int EntryScore(const std::string& entry);

// The ranking list: entries "score:name", sorted by score, best last.
class TSizeList : public platform::TStringList {
 public:
  void Sort() override;
  // Sorts positions L..R in place through Exchange.
  void QuickSort(int L, int R);
};

}  // namespace results
