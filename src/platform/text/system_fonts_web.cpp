#include "platform/text/system_fonts.h"

namespace platform::text {

// A page cannot reach the fonts of the machine it runs on: the embedded
// font draws everything, and a character it lacks shows as its box.
struct SystemFonts::Search {};

SystemFonts::SystemFonts() : search_(std::make_unique<Search>()) {}
SystemFonts::~SystemFonts() = default;

const SystemFace* SystemFonts::Find(Search& /*search*/, char32_t /*c*/, bool /*bold*/) {
  return nullptr;
}

}  // namespace platform::text
