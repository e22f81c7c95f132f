#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// A menu item as the window's menu bar shows it. A caption of "-" is a
// separator; "&" marks the next letter as the mnemonic ("&&" is a literal "&").
class TMenuItem {
 public:
  TMenuItem() = default;
  TMenuItem(std::string name, std::string caption)
      : Name(std::move(name)), Caption(std::move(caption)) {}

  std::string Name;
  std::string Caption;
  bool Visible = true;
  bool Checked = false;
  bool Enabled = true;
  std::function<void()> OnClick;

  bool IsSeparator() const { return Caption == "-"; }

  // The caption as shown, without its "&" marks, and the mnemonic letter (0 if none).
  std::string DisplayCaption() const;
  char Mnemonic() const;

  // A programmatic click; a disabled item ignores it.
  void Click();

  TMenuItem& Add(std::string name, std::string caption, std::function<void()> onClick = {});
  std::vector<std::unique_ptr<TMenuItem>>& Items() { return items_; }
  const std::vector<std::unique_ptr<TMenuItem>>& Items() const { return items_; }
  TMenuItem* Find(std::string_view name);

 private:
  std::vector<std::unique_ptr<TMenuItem>> items_;
};

// The main menu: its top-level items form the menu bar.
class TMainMenu {
 public:
  TMenuItem Items;

  // The bar is shown while any top-level item is visible.
  bool BarVisible() const;
};

}  // namespace platform
