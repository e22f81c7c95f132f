#pragma once

#include <functional>
#include <string>
#include <vector>

namespace platform {

// An ordered list of strings that tells its listeners when it is about to
// change and when a change is done. BeginUpdate/EndUpdate fold a run of
// changes into one pair of notifications.
class TStringList {
 public:
  virtual ~TStringList() = default;

  int Count() const { return static_cast<int>(items_.size()); }
  const std::string& Strings(int index) const;
  const std::string& operator[](int index) const { return Strings(index); }
  void Put(int index, const std::string& s);
  int Add(const std::string& s);
  void Delete(int index);
  void Clear();
  void Exchange(int index1, int index2);
  // The position of the first string equal to s, or -1.
  int IndexOf(const std::string& s) const;

  // Sorts by plain byte order unless a descendant knows better; does
  // nothing when Sorted is set (the list keeps itself in order then).
  virtual void Sort();
  bool Sorted = false;

  void BeginUpdate() { ++updateCount_; }
  void EndUpdate();

  std::function<void(TStringList&)> OnChanging;
  std::function<void(TStringList&)> OnChange;

 protected:
  // Raise the notifications, unless inside BeginUpdate/EndUpdate.
  void Changing();
  void Changed();

 private:
  void CheckIndex(int index) const;

  std::vector<std::string> items_;
  int updateCount_ = 0;
};

}  // namespace platform
