#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// Fontconfig's own declarations of the two types held here, so that only
// the implementation needs its header (a page has no fontconfig).
typedef struct _FcConfig FcConfig;
typedef struct _FcCharSet FcCharSet;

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

  // A scalable face that has `c`, bold if asked and there is one; nullptr
  // when none has it. A face already given out that has `c` comes first, so
  // that a name's characters come from one font and each script costs one
  // search; else the best match for a sans-serif face. The face stays valid
  // while this object lives.
  const SystemFace* Covering(char32_t c, bool bold);

 private:
  struct Found {
    SystemFace Face;
    bool ForBold = false;
    FcCharSet* Chars = nullptr;  // a reference of our own
  };
  const SystemFace* Find(char32_t c, bool bold);

  FcConfig* config_ = nullptr;
  bool loaded_ = false;
  std::vector<std::unique_ptr<Found>> faces_;  // in the order found
  std::map<std::pair<char32_t, bool>, const SystemFace*> answers_;
};

}  // namespace platform::text
