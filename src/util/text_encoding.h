#pragma once

#include <optional>
#include <string>
#include <string_view>

// How the score file's text may be stored: UTF-8 (or plain ASCII) as the
// game writes it, names in the ANSI code page (Windows-1252) as the
// Windows profile functions and old editors write them, or UTF-16 with a
// byte-order mark as Notepad saves "Unicode".
namespace results {

// A name as the file spells it, in UTF-8: bytes that are not UTF-8 read as
// Windows-1252. UTF-8 comes back unchanged.
std::string NameText(std::string_view bytes);

enum class TTextForm { Bytes, Utf16LE, Utf16BE };

struct TStoredText {
  TTextForm form = TTextForm::Bytes;
  std::string text;  // UTF-16 as UTF-8, without its byte-order mark
};

// The file's text, or nothing with `why` set when it is UTF-16 that does
// not decode (an odd byte, a lone surrogate, a zero character).
std::optional<TStoredText> DecodeStored(std::string_view bytes, std::string& why);
// The text stored back in the form it was found in.
std::string EncodeStored(const TStoredText& stored);

}  // namespace results
