#pragma once

#include <cstddef>
#include <string>

namespace app {

// The whole of a small input file: a regular file or a pipe (FIFO), "-"
// meaning standard input, of at most `limit` bytes. Anything else (a
// folder, a device, a larger file) throws std::runtime_error saying why,
// without the name.
std::string ReadInputFile(const std::string& path, std::size_t limit);

}  // namespace app
