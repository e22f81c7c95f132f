#pragma once

#include <fontconfig/fontconfig.h>

#include <map>
#include <optional>
#include <string>
#include <utility>

namespace platform::text {

// A face of a font file on the system.
struct SystemFace {
  std::string File;
  int Index = 0;      // the face within the file
  bool Bold = false;  // the face itself is bold
};

// The system's fonts, asked through fontconfig for faces that have the
// characters the embedded font lacks. The configuration is loaded on the
// first question, so text the embedded font covers never pays for it.
class SystemFonts {
 public:
  SystemFonts() = default;
  ~SystemFonts();
  SystemFonts(const SystemFonts&) = delete;
  SystemFonts& operator=(const SystemFonts&) = delete;

  // The scalable face, bold if asked and there is one, that best matches a
  // sans-serif face and has `c`; nullptr when none has it. The face stays
  // valid while this object lives.
  const SystemFace* Covering(char32_t c, bool bold);

 private:
  std::optional<SystemFace> Find(char32_t c, bool bold);

  FcConfig* config_ = nullptr;
  bool loaded_ = false;
  std::map<std::pair<char32_t, bool>, std::optional<SystemFace>> found_;
};

}  // namespace platform::text
