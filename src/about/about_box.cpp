#include "about/about_box.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "assets/atlas.h"
#include "assets/embedded.h"
#include "platform/input.h"
#include "platform/program_directory.h"
#include "platform/widgets/paint.h"

namespace about {
namespace {

using platform::TCursor;
using platform::widgets::Contains;

constexpr platform::TColor kYellow = platform::RGB(255, 255, 0);
// Both labels end at the picture's dark corner's right edge (the designed
// 329 + 247 and 431 + 145); a caption longer than its place grows leftwards.
constexpr int kLabelsRight = 576;
constexpr int kSmallestLink = 9;
constexpr int kLabelsLeft = assets::kAboutPanelLeft + assets::kAboutPanelMargin;

bool IsSchemeChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '+' ||
         c == '-' || c == '.';
}

// The length of "scheme://" at the front, or 0.
std::size_t SchemeLength(std::string_view url) {
  const std::size_t colon = url.find("://");
  if (colon == std::string_view::npos || colon == 0) return 0;
  if (!std::all_of(url.begin(), url.begin() + colon, IsSchemeChar)) return 0;
  return colon + 3;
}

}  // namespace

std::string HomePage() {
  // Paths as a URL's path: forward slashes, and a slash before a Windows
  // drive ("file:///C:/...").
  const auto asUrlPath = [](const std::filesystem::path& file) {
    const std::u8string path = file.generic_u8string();
    std::string out(path.begin(), path.end());
    if (out.size() > 1 && out[1] == ':') out.insert(0, "/");
    return out;
  };
  std::string installed;
  std::string beside;
  if (const std::filesystem::path dir = platform::ProgramDirectory(); !dir.empty()) {
    if (std::string_view(VANTOR_PLAYING_INSTALLED).size() > 0)
      installed = asUrlPath((dir / VANTOR_PLAYING_INSTALLED).lexically_normal());
    beside = asUrlPath(dir / VANTOR_PLAYING_BESIDE);
  }
  return ExistingHomePage(VANTOR_HOMEPAGE, installed, beside, [](std::string path) {
    if (path.size() > 2 && path[0] == '/' && path[2] == ':') path.erase(0, 1);
    std::error_code error;
    return std::filesystem::is_regular_file(std::u8string(path.begin(), path.end()), error);
  });
}

std::string ExistingHomePage(std::string_view configured, std::string_view installed,
                             std::string_view besideProgram,
                             const std::function<bool(const std::string&)>& exists) {
  constexpr std::string_view kFile = "file://";
  if (!configured.empty() && !configured.starts_with(kFile)) return std::string(configured);
  // Run from the build tree, before installing, the build puts a copy of
  // the player's page beside the program; the Windows release has it there.
  const std::string_view candidates[] = {
      configured.empty() ? std::string_view() : installed,
      configured.empty() ? std::string_view() : configured.substr(kFile.size()), besideProgram};
  for (const std::string_view path : candidates) {
    if (!path.empty() && exists(std::string(path))) return std::string(kFile) + std::string(path);
  }
  return std::string(configured);
}

std::string WithoutScheme(std::string_view url) {
  std::string_view shown = url.substr(SchemeLength(url));
  // A file on a Windows drive reads as the system writes it: "C:/...".
  if (shown.size() > 2 && shown[0] == '/' && shown[2] == ':') shown.remove_prefix(1);
  return std::string(shown);
}

std::string WithScheme(std::string_view address) {
  if (SchemeLength(address) != 0) return std::string(address);
  std::string url = "https://";
  url += address;
  return url;
}

TAboutBox::TAboutBox(platform::Backend& backend, const TColorScheme& scheme)
    : backend_(&backend), scheme_(scheme) {
  Picture = platform::DecodeBmp8(assets::EmbeddedAsset("about.bmp"));

  Label4.Caption = "\u00a9 2026 The Vantor developers \u00b7 GPL 3+";
  Label4.Font = {16, true, false};
  Label4.Color = kYellow;
  const int noticeWidth = backend.TextExtent(Label4.Caption, Label4.Font).Width;
  Label4.Bounds = {std::min(329, kLabelsRight - noticeWidth), 323, 0, 343};
  Label4.Bounds.Right = Label4.Bounds.Left + noticeWidth;

  LinkLabel.Caption = WithoutScheme(HomePage());
  LinkLabel.URL = WithScheme(HomePage());
  // An address too long for the dark corner is set smaller rather than run out over the stars.
  int linkWidth = backend.TextExtent(LinkLabel.Caption, LinkLabel.Font).Width;
  while (linkWidth > kLabelsRight - kLabelsLeft && LinkLabel.Font.PixelHeight > kSmallestLink) {
    --LinkLabel.Font.PixelHeight;
    linkWidth = backend.TextExtent(LinkLabel.Caption, LinkLabel.Font).Width;
  }
  const int linkLeft = std::min(431, kLabelsRight - linkWidth);
  LinkLabel.Bounds = {linkLeft, 342, linkLeft + linkWidth, 362};

  FormCreate();
}

void TAboutBox::FormCreate() {
  // Before the box is first drawn, so the picture follows the system's
  // colours from the start.
  platform::TPalettedImage mapped = Picture;
  MapSystemColors(mapped.Palette, scheme_);
  Image1.Bitmap = mapped.ToBitmap();
}

void TAboutBox::FormKeyDown(int /*key*/) { Close(); }

void TAboutBox::Image1Click() { Close(); }

void TAboutBox::CopyLink() {
  backend_->SetClipboardText(LinkLabel.URL);
  LinkMenu.Hide();
}

TAboutBox::Target TAboutBox::HitTest(int x, int y) const {
  if (LinkMenu.OnEntry(x, y)) return Target::MenuEntry;
  if (LinkMenu.Contains(x, y)) return Target::Swallowed;
  if (Contains(LinkLabel.Bounds, x, y)) return Target::Link;
  if (Contains(Label4.Bounds, x, y)) return Target::Notice;
  if (x >= 0 && y >= 0 && x < kWidth && y < kHeight) return Target::Picture;
  return Target::None;
}

void TAboutBox::Paint(platform::TBitmap& client) {
  client.SetSize(kWidth, kHeight);
  platform::TCanvas(client).Draw(0, 0, Image1.Bitmap);
  Label4.Paint(client, *backend_);
  platform::widgets::DrawTextClipped(*backend_, client, LinkLabel.Bounds, LinkLabel.Bounds.Left,
                                     LinkLabel.Bounds.Top, LinkLabel.Caption, LinkLabel.Font,
                                     LinkLabel.ShownColor());
  LinkMenu.Paint(client, *backend_);
}

void TAboutBox::KeyDown(int code) {
  if (LinkMenu.Visible) {
    // The open menu has the keyboard, as the main menu's drop-downs do: C
    // (with Alt or without) picks its entry, Up or Down lights it, Enter
    // picks the lit entry, Esc takes the menu away, modifiers alone wait.
    if (code == 'C' || (code == platform::vk::Enter && LinkMenu.Lit)) {
      CopyLink();
    } else if (code == platform::vk::Down || code == platform::vk::Up) {
      LinkMenu.Lit = true;
    } else if (code == platform::vk::Escape) {
      LinkMenu.Hide();
    }
    return;
  }
  FormKeyDown(code);
}

void TAboutBox::MouseDown(int x, int y, bool /*doubleClick*/) {
  if (LinkMenu.Visible && !LinkMenu.Contains(x, y)) {
    // A click away from the menu only takes the menu away.
    LinkMenu.Hide();
    down_ = Target::Swallowed;
    return;
  }
  down_ = HitTest(x, y);
  LinkLabel.Pressed = down_ == Target::Link;
}

void TAboutBox::MouseMove(int x, int y) {
  LinkMenu.Track(x, y);
  const bool overLink = HitTest(x, y) == Target::Link;
  if (down_ == Target::Link) LinkLabel.Pressed = overLink;
  backend_->SetDialogCursor(overLink ? TCursor::Hand : TCursor::Arrow);
}

void TAboutBox::MouseUp(int x, int y) {
  const Target down = down_;
  down_ = Target::None;
  LinkLabel.Pressed = false;
  // A click is a press and a release on the same thing.
  if (down == Target::Swallowed || down != HitTest(x, y)) return;
  switch (down) {
    case Target::MenuEntry:
      CopyLink();
      break;
    case Target::Link:
      // Opens the address and leaves the box open.
      backend_->OpenURL(LinkLabel.URL);
      break;
    case Target::Picture:
      Image1Click();
      break;
    default:
      break;  // the notice takes no click
  }
}

void TAboutBox::RightMouseDown(int x, int y) {
  down_ = Target::None;
  LinkLabel.Pressed = false;
  if (HitTest(x, y) == Target::Link) {
    LinkMenu.Popup(x, y, ClientSize());
  } else if (!LinkMenu.Contains(x, y)) {
    LinkMenu.Hide();
  }
}

void ShowAboutBox(platform::Backend& backend) {
  // Released when it closes, and when showing it fails.
  auto box = std::make_unique<TAboutBox>(backend);
  backend.RunModal(*box);
}

}  // namespace about
