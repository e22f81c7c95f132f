#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "about/color_map.h"
#include "about/link_menu.h"
#include "platform/backend.h"
#include "platform/picture.h"
#include "platform/widgets/label.h"

namespace about {

// The project's home page, as the build was told (VANTOR_HOMEPAGE). Where
// that is a file, the player's page this install put beside the program's
// folder comes first (installed under another prefix than the build was
// told); where neither is there (a run from the build tree) or nothing is
// configured (the Windows release), the player's page beside the program.
std::string HomePage();
// The paths are files' paths, empty where there is none to try.
std::string ExistingHomePage(std::string_view configured, std::string_view installed,
                             std::string_view besideProgram,
                             const std::function<bool(const std::string&)>& exists);
// The address as shown: without its scheme ("file://", "https://").
std::string WithoutScheme(std::string_view url);
// The address as opened: given a web scheme when it has none.
std::string WithScheme(std::string_view address);

// A label showing a web address: underlined, a hand over it, its pressed
// colour while the left button is held on it; a click opens the address,
// a right click offers to copy it.
struct THyperlinkLabel {
  platform::TRect Bounds;  // where the caption lies (and takes the mouse)
  std::string Caption;     // the address without its scheme
  std::string URL;         // what a click opens and the menu copies
  platform::TFontSpec Font{16, true, true};
  platform::TColor Color = platform::RGB(255, 255, 0);
  platform::TColor PressedColor = platform::RGB(255, 0, 0);
  bool Pressed = false;  // the left button went down on it and is held over it

  platform::TColor ShownColor() const { return Pressed ? PressedColor : Color; }
};

// The About box: the title picture, the makers' notice and the link to the
// project's home. Any key or a click on the picture closes it.
class TAboutBox : public platform::ModalWindow {
 public:
  static constexpr int kWidth = 588;
  static constexpr int kHeight = 373;

  // Creating the box runs FormCreate with `scheme` as the system's colours.
  explicit TAboutBox(platform::Backend& backend, const TColorScheme& scheme = kUsualScheme);

  void FormCreate();
  void FormKeyDown(int key);
  void Image1Click();
  void Close() { closed_ = true; }

  // platform::ModalWindow
  platform::TSize ClientSize() const override { return {kWidth, kHeight}; }
  void Paint(platform::TBitmap& client) override;
  void KeyDown(int code) override;
  void MouseDown(int x, int y, bool doubleClick) override;
  void MouseUp(int x, int y) override;
  void MouseMove(int x, int y) override;
  void RightMouseDown(int x, int y) override;
  void TextInput(std::string_view) override {}
  bool Closed() const override { return closed_; }

  // The picture as stored, colour table included; FormCreate maps that
  // table and turns it into Image1's bitmap.
  platform::TPalettedImage Picture;
  platform::TImage Image1;
  platform::widgets::TLabel Label4;
  THyperlinkLabel LinkLabel;
  TLinkMenu LinkMenu;

 private:
  enum class Target { None, Picture, Notice, Link, MenuEntry, Swallowed };
  Target HitTest(int x, int y) const;
  void CopyLink();

  platform::Backend* backend_;
  TColorScheme scheme_;
  Target down_ = Target::None;  // where the left button went down
  bool closed_ = false;
};

// "About ... ": a fresh box, shown modally and released when it closes.
void ShowAboutBox(platform::Backend& backend);

}  // namespace about
