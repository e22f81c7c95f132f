// Keys files: any bytes parse or are refused with one safe line.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <stdexcept>
#include <string>

#include "fuzz_checks.h"
#include "replay/key_script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  try {
    const app::KeyScript script = app::KeyScript::Parse(in);
    for (long long tick : {0LL, 1LL, 100LL}) (void)script.At(tick);
  } catch (const std::runtime_error& e) {
    fuzzcheck::SafeMessage(e.what());
  }
  return 0;
}
