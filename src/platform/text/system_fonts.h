#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>

namespace platform::text {

// A face of a font file on the system.
struct SystemFace {
  std::string File;   // UTF-8
  int Index = 0;      // the face within the file
  bool Bold = false;  // the face itself is bold
};

// The system's fonts, asked for faces that have the characters the
// embedded font lacks: through fontconfig on Linux, among the files of the
// Windows fonts folder on Windows. Nothing is looked at before the first
// question, so text the embedded font covers never pays for it.
class SystemFonts {
 public:
  SystemFonts();
  ~SystemFonts();
  SystemFonts(const SystemFonts&) = delete;
  SystemFonts& operator=(const SystemFonts&) = delete;

  // A scalable face that has `c`, bold if asked and there is one; nullptr
  // when none has it. A face already given out that has `c` comes first, so
  // that a name's characters come from one font and each script costs one
  // search; else the system's best choice. The face stays valid while this
  // object lives.
  const SystemFace* Covering(char32_t c, bool bold);

 private:
  // The search itself, one for each system (system_fonts_<system>.cpp).
  struct Search;
  static const SystemFace* Find(Search& search, char32_t c, bool bold);
  std::unique_ptr<Search> search_;
  std::map<std::pair<char32_t, bool>, const SystemFace*> answers_;
};

}  // namespace platform::text
