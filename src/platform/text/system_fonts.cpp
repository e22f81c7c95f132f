#include "platform/text/system_fonts.h"

namespace platform::text {

const SystemFace* SystemFonts::Covering(char32_t c, bool bold) {
  const auto key = std::make_pair(c, bold);
  auto it = answers_.find(key);
  if (it == answers_.end()) it = answers_.emplace(key, Find(*search_, c, bold)).first;
  return it->second;
}

}  // namespace platform::text
