#pragma once

#include <string>

namespace app {

// The shortest text that reads back as `v`, written as std::to_chars(first,
// last, v) writes it: fixed or scientific, whichever is shorter (fixed on a
// tie). For standard libraries without that overload (libc++ 14, which
// the browser build uses), so both builds trace the same text.
std::string ShortestDouble(double v);

}  // namespace app
