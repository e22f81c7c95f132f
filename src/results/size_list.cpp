#include "results/size_list.h"

#include <charconv>
#include <cstdint>

namespace results {

int EntryScore(const std::string& entry) {
  const std::size_t colon = entry.find(':');
  const std::string_view head(entry.data(), colon == std::string::npos ? entry.size() : colon);
  // Entries are made with "%d:%s", so the head is always a number; anything
  // else ranks as 0 rather than throwing in the middle of a sort.
  int value = 0;
  const char* first = head.data();
  if (!head.empty() && head.front() == '+') ++first;
  std::from_chars(first, head.data() + head.size(), value);
  return value;
}

void TSizeList::Sort() {
  if (Sorted || Count() < 2) return;
  Changing();
  QuickSort(0, Count() - 1);
  Changed();
}

void TSizeList::QuickSort(int L, int R) {
  int I = 0;
  int J = 0;
  do {
    I = L;
    J = R;
    // The midpoint of the unsigned sum cannot overflow.
    const int mid =
        static_cast<int>((static_cast<std::uint32_t>(L) + static_cast<std::uint32_t>(R)) >> 1);
    const int P = EntryScore(Strings(mid));
    do {
      while (EntryScore(Strings(I)) < P) ++I;
      while (EntryScore(Strings(J)) > P) --J;
      if (I <= J) {
        Exchange(I, J);
        ++I;
        --J;
      }
    } while (I <= J);
    if (L < J) QuickSort(L, J);
    L = I;
  } while (I < R);
}

}  // namespace results
