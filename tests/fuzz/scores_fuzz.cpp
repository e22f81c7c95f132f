// The score file: any bytes read without harm, and storing any name the
// dialog accepts keeps every name already there and reads back as stored.
// Input: one byte giving the name's length, the name, then the file.
#include <sys/mman.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/string_list.h"
#include "results/fdresult.h"
#include "results/score_file.h"
#include "util/text_encoding.h"

namespace {

// A file in memory, named by its descriptor: no run leaves one behind, not
// even one that crashes.
std::string ScratchFile() {
  const int fd = ::memfd_create("vantor_scores_fuzz.sav", MFD_CLOEXEC);
  if (fd < 0) {
    std::perror("memfd_create");
    std::abort();
  }
  return "/proc/self/fd/" + std::to_string(fd);
}

std::vector<std::string> Names(const std::string& path) {
  results::TScoreFile file(path);
  platform::TStringList keys;
  file.ReadSection(results::kScoreSection, keys);
  std::vector<std::string> out;
  for (int i = 0; i < keys.Count(); ++i) {
    out.push_back(keys[i]);
    (void)file.ReadInteger(results::kScoreSection, keys[i], 0);
  }
  return out;
}

void Put(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "%s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t nameLength = std::min<std::size_t>(data[0], size - 1);
  const std::string typed(reinterpret_cast<const char*>(data + 1), nameLength);
  const std::string bytes(reinterpret_cast<const char*>(data + 1 + nameLength),
                          size - 1 - nameLength);
  static const std::string path = ScratchFile();

  Put(path, bytes);
  const std::vector<std::string> before = Names(path);

  const std::string name = results::TrimName(typed);
  if (results::CheckName(name) != results::TNameCheck::Ok) return 0;
  // The name box holds only what text input gives: UTF-8.
  if (results::NameText(name) != name) return 0;
  // As the dialog's store changes the file: in the form it was found in,
  // and never one that does not decode.
  std::string why;
  std::optional<results::TStoredText> stored = results::DecodeStored(bytes, why);
  if (!stored) return 0;
  stored->text = results::WithValue(stored->text, results::kScoreSection, name, "4321");
  Put(path, results::EncodeStored(*stored));
  const std::vector<std::string> after = Names(path);
  results::TScoreFile file(path);
  if (file.ReadInteger(results::kScoreSection, name, 0) != 4321)
    Fail("the stored name reads back otherwise");
  for (const std::string& old : before) {
    bool kept = false;
    for (const std::string& now : after) kept = kept || results::SameKey(old, now);
    if (!kept) Fail("a name already stored was lost");
  }
  return 0;
}
