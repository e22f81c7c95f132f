/*
 * Reports a failed write to standard output on `err` and returns exit status 1.
 */
#include "util/output.h"

#include <cstring>

namespace app {

int StandardOutputFailed(std::ostream& err, int error) {
  err << "vantor: cannot write to standard output";
  if (error != 0) err << ": " << std::strerror(error);
  err << '\n';
  return 1;
}

}  // namespace app
