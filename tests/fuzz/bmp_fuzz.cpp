// The picture decoder: any bytes decode or are refused with an exception,
// never read outside the file.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <span>

#include "platform/picture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    const platform::TPalettedImage image = platform::DecodeBmp8({data, size});
    (void)image.ToBitmap();
  } catch (const std::exception&) {
  }
  return 0;
}
