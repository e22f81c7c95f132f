/*
 * Builds and parses the hidden part-file names "." + name + "." + tag + suffix that each system's
 * writer uses.
 */
#include "platform/part_file.h"

// What every system shares; the files themselves are written by
// part_file_<system>.cpp.
namespace platform {

std::string PartName(std::string_view name, std::string_view tag, std::string_view suffix) {
  std::string out = ".";
  out.append(name).append(".").append(tag).append(suffix);
  return out;
}

std::optional<TPartNameParts> SplitPartName(std::string_view candidate, std::string_view suffix) {
  if (candidate.size() <= suffix.size() || !candidate.starts_with('.') ||
      !candidate.ends_with(suffix))
    return std::nullopt;
  candidate.remove_prefix(1);
  candidate.remove_suffix(suffix.size());
  const std::size_t dot = candidate.rfind('.');
  // The tag follows the last dot: ".a.b.1.part" with suffix ".part" gives name "a.b" and tag "1";
  // an empty name or tag is refused.
  if (dot == std::string_view::npos || dot == 0 || dot + 1 == candidate.size()) return std::nullopt;
  return TPartNameParts{candidate.substr(0, dot), candidate.substr(dot + 1)};
}

}  // namespace platform
