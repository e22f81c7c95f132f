/*
 * Turns menu captions into shown text and mnemonic letters by their '&' marks, runs clicks only on
 * enabled items with a handler, and searches the item tree by name.
 */
#include "platform/menu.h"

#include <cctype>

namespace platform {

std::string TMenuItem::DisplayCaption() const {
  std::string out;
  for (std::size_t i = 0; i < Caption.size(); ++i) {
    // An '&' is dropped and the character after it kept, so "&File" shows "File" and "&&" shows
    // one '&'; a trailing '&' is kept as it is.
    if (Caption[i] == '&' && i + 1 < Caption.size()) ++i;
    out += Caption[i];
  }
  return out;
}

char TMenuItem::Mnemonic() const {
  for (std::size_t i = 0; i + 1 < Caption.size(); ++i) {
    if (Caption[i] != '&') continue;
    // "&&" is a literal '&', so both are skipped and "&&x" does not make x the mnemonic.
    if (Caption[i + 1] == '&') {
      ++i;
      continue;
    }
    return static_cast<char>(std::toupper(static_cast<unsigned char>(Caption[i + 1])));
  }
  return 0;
}

void TMenuItem::Click() {
  if (Enabled && OnClick) OnClick();
}

TMenuItem& TMenuItem::Add(std::string name, std::string caption, std::function<void()> onClick) {
  items_.push_back(std::make_unique<TMenuItem>(std::move(name), std::move(caption)));
  items_.back()->OnClick = std::move(onClick);
  return *items_.back();
}

TMenuItem* TMenuItem::Find(std::string_view name) {
  // The item itself is checked before its children, depth first, so the first match in that order
  // is returned.
  if (Name == name) return this;
  for (auto& item : items_) {
    if (TMenuItem* found = item->Find(name)) return found;
  }
  return nullptr;
}

bool TMainMenu::BarVisible() const {
  for (const auto& item : Items.Items()) {
    if (item->Visible) return true;
  }
  return false;
}

}  // namespace platform
