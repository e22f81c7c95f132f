#pragma once

#include <cstddef>
#include <string>

namespace app {

// The whole of a small input file: a regular file or, with `pipes`, a pipe
// (FIFO), "-" meaning standard input, of at most `limit` bytes. Anything
// else (a folder, a device, a larger file) throws std::runtime_error
// saying why, without the name. A pipe without a writer waits for one:
// what is not to wait takes no pipes.
std::string ReadInputFile(const std::string& path, std::size_t limit, bool pipes = true);

}  // namespace app
