#pragma once

#include <string>

#include "results/fdresult.h"

namespace results {

// What the Best Players dialog keeps to itself, for the tests to look at.
struct TfdResultProbe {
  // The line saying why the last name was refused, or empty.
  static const std::string& Refusal(const TfdResult& d) { return d.refusal_; }
  static bool NameBoxFocused(const TfdResult& d) { return d.focus_ == TfdResult::Focus::NameBox; }
};

}  // namespace results
