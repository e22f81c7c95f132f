/*
 * Finds which system face covers a character, through fontconfig. Covering remembers each
 * (character, bold) answer, misses included. Find first reuses faces already found, then loads
 * fontconfig's configuration once and asks it for sans-serif faces sorted by match. Each face
 * found keeps its own reference to its character set, so later characters are checked without
 * another search.
 */
#include "platform/text/system_fonts.h"

#include <fontconfig/fontconfig.h>

#include <memory>
#include <utility>

namespace platform::text {
namespace {

// These deleters let unique_ptr release fontconfig objects on every early return.
struct PatternDeleter {
  void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
struct FontSetDeleter {
  void operator()(FcFontSet* s) const { FcFontSetDestroy(s); }
};
struct CharSetDeleter {
  void operator()(FcCharSet* s) const { FcCharSetDestroy(s); }
};

}  // namespace

SystemFonts::~SystemFonts() {
  // Each Chars is a reference taken with FcCharSetCopy in Find.
  for (const auto& found : faces_) FcCharSetDestroy(found->Chars);
  // A configuration of our own, so another user of fontconfig in the
  // process (the window decorations) keeps its own.
  if (config_ != nullptr) FcConfigDestroy(config_);
}

const SystemFace* SystemFonts::Covering(char32_t c, bool bold) {
  const auto key = std::make_pair(c, bold);
  auto it = answers_.find(key);
  // Null answers are cached too, so a character no face has is searched for only once per weight.
  if (it == answers_.end()) it = answers_.emplace(key, Find(c, bold)).first;
  return it->second;
}

const SystemFace* SystemFonts::Find(char32_t c, bool bold) {
  for (const auto& found : faces_) {
    if (found->ForBold == bold && FcCharSetHasChar(found->Chars, c)) return &found->Face;
  }
  // loaded_ is separate from config_, so a failed load is not retried.
  if (!loaded_) {
    loaded_ = true;
    config_ = FcInitLoadConfigAndFonts();
  }
  if (config_ == nullptr) return nullptr;

  std::unique_ptr<FcPattern, PatternDeleter> pattern(FcPatternCreate());
  std::unique_ptr<FcCharSet, CharSetDeleter> wanted(FcCharSetCreate());
  // A failed creation counts as no face, and Covering caches that answer.
  if (!pattern || !wanted || !FcCharSetAddChar(wanted.get(), c)) return nullptr;
  FcPatternAddCharSet(pattern.get(), FC_CHARSET, wanted.get());
  FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
  FcPatternAddInteger(pattern.get(), FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcConfigSubstitute(config_, pattern.get(), FcMatchPattern);
  FcDefaultSubstitute(pattern.get());

  // Sorted best first; the coverage asked for is only one criterion, so
  // each candidate is checked for the character itself.
  FcResult result = FcResultNoMatch;
  std::unique_ptr<FcFontSet, FontSetDeleter> sorted(
      FcFontSort(config_, pattern.get(), FcFalse, nullptr, &result));
  if (!sorted) return nullptr;
  for (int i = 0; i < sorted->nfont; ++i) {
    FcPattern* font = sorted->fonts[i];
    FcCharSet* has = nullptr;
    if (FcPatternGetCharSet(font, FC_CHARSET, 0, &has) != FcResultMatch ||
        !FcCharSetHasChar(has, c))
      continue;
    // Bitmap faces (colour emoji among them) come in fixed sizes only.
    FcBool outline = FcFalse;
    if (FcPatternGetBool(font, FC_OUTLINE, 0, &outline) != FcResultMatch || !outline) continue;
    FcChar8* file = nullptr;
    if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch) continue;
    auto found = std::make_unique<Found>();
    found->Face.File = reinterpret_cast<const char*>(file);
    FcPatternGetInteger(font, FC_INDEX, 0, &found->Face.Index);
    int weight = FC_WEIGHT_REGULAR;
    FcPatternGetInteger(font, FC_WEIGHT, 0, &weight);
    // Weights from demibold up count as a bold face, so FontCache does not embolden them again.
    found->Face.Bold = weight >= FC_WEIGHT_DEMIBOLD;
    found->ForBold = bold;
    // file points into the sorted set, which is destroyed on return: Face.File already holds a
    // copy of the string, and the charset gets its own reference here.
    found->Chars = FcCharSetCopy(has);
    faces_.push_back(std::move(found));
    return &faces_.back()->Face;
  }
  return nullptr;
}

}  // namespace platform::text
