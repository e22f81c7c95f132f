#include <SDL_ttf.h>
#include <windows.h>

#include <algorithm>
#include <cwctype>
#include <memory>
#include <string>
#include <vector>

#include "platform/text/system_fonts.h"
#include "platform/wide_text.h"

namespace platform::text {
namespace {

// Files of the fonts folder tried first, in this order: the interface
// fonts, then the fonts Windows carries for Chinese, Japanese and Korean,
// and its symbol and emoji fonts. Every other font of the folder follows
// in the order of its name. Only the first face of a collection is asked.
constexpr const wchar_t* kPreferred[] = {
    L"segoeui.ttf",  L"arial.ttf",   L"tahoma.ttf", L"msyh.ttc",     L"simsun.ttc",
    L"msgothic.ttc", L"yugothm.ttc", L"malgun.ttf", L"seguisym.ttf", L"seguiemj.ttf",
    L"nirmala.ttf",  L"ebrima.ttf",  L"gadugi.ttf", L"himalaya.ttf", L"mingliub.ttc"};

std::wstring Lower(std::wstring s) {
  for (wchar_t& c : s) c = static_cast<wchar_t>(std::towlower(c));
  return s;
}

bool IsFontFile(const std::wstring& name) {
  const std::wstring lower = Lower(name);
  for (const wchar_t* ending : {L".ttf", L".ttc", L".otf"}) {
    if (lower.size() > 4 && lower.ends_with(ending)) return true;
  }
  return false;
}

std::wstring FontsFolder() {
  wchar_t windows[MAX_PATH];
  const UINT n = ::GetWindowsDirectoryW(windows, MAX_PATH);
  if (n == 0 || n >= MAX_PATH) return {};
  return std::wstring(windows, n) + L"\\Fonts";
}

// The fonts folder's font files, preferred ones first.
std::vector<std::string> Candidates() {
  const std::wstring folder = FontsFolder();
  if (folder.empty()) return {};
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW found{};
  const HANDLE search = ::FindFirstFileW((folder + L"\\*").c_str(), &found);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 && IsFontFile(found.cFileName))
        names.push_back(found.cFileName);
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
  }
  const auto rank = [](const std::wstring& name) {
    const std::wstring lower = Lower(name);
    const auto* at = std::find_if(std::begin(kPreferred), std::end(kPreferred),
                                  [&](const wchar_t* p) { return lower == p; });
    return at - std::begin(kPreferred);
  };
  std::sort(names.begin(), names.end(), [&](const std::wstring& a, const std::wstring& b) {
    const auto ra = rank(a);
    const auto rb = rank(b);
    return ra != rb ? ra < rb : Lower(a) < Lower(b);
  });
  std::vector<std::string> files;
  for (const std::wstring& name : names) files.push_back(Narrow(folder + L"\\" + name));
  return files;
}

}  // namespace

struct SystemFonts::Search {
  struct Opened {
    SystemFace Face;
    TTF_Font* Font = nullptr;  // for asking about glyphs; null: the file would not open
  };

  ~Search() {
    for (const auto& o : opened) {
      if (o->Font != nullptr) TTF_CloseFont(o->Font);
    }
  }

  bool listed = false;
  std::vector<std::string> files;  // not opened yet, in the order to try them
  std::vector<std::unique_ptr<Opened>> opened;
};

SystemFonts::SystemFonts() : search_(std::make_unique<Search>()) {}
SystemFonts::~SystemFonts() = default;

// The fonts opened so far are asked first, then the others one by one;
// a character none has costs one look at every file, once.
const SystemFace* SystemFonts::Find(Search& search, char32_t c, bool) {
  for (const auto& o : search.opened) {
    if (o->Font != nullptr && TTF_GlyphIsProvided32(o->Font, c) != 0) return &o->Face;
  }
  if (!search.listed) {
    search.listed = true;
    search.files = Candidates();
    std::reverse(search.files.begin(), search.files.end());  // taken from the back
  }
  while (!search.files.empty()) {
    auto o = std::make_unique<Search::Opened>();
    o->Face.File = std::move(search.files.back());
    search.files.pop_back();
    o->Font = TTF_OpenFontIndex(o->Face.File.c_str(), 12, 0);
    const bool has = o->Font != nullptr && TTF_GlyphIsProvided32(o->Font, c) != 0;
    search.opened.push_back(std::move(o));
    if (has) return &search.opened.back()->Face;
  }
  return nullptr;
}

}  // namespace platform::text
