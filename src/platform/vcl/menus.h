#pragma once
// Main menus, popup menus and their items. A caption of "-" makes a separator line.
//
//   auto* settei = new TMenuItem(MainMenu->Items(), "SetteiMnu");
//   settei->SetCaption(J("設定"));
//   auto* kakushu = new TMenuItem(settei, "KakushuMnu");
//   kakushu->OnClick = Handler(this, &TMainForm::KakushuMnuClick);

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/vcl/controls.h"

namespace zk {

namespace detail {
struct MenuItemData;
}

class TMenuItem : public TComponent {
 public:
  // Adds the item at the end of parent's items.
  explicit TMenuItem(TMenuItem* parent, std::string_view name = {});
  ~TMenuItem() override;

  TMenuItem* Parent() const { return parent_; }
  int Count() const { return static_cast<int>(items_.size()); }
  TMenuItem* Items(int index) const { return items_.at(static_cast<std::size_t>(index)); }
  // The item with this caption among the children, or null.
  TMenuItem* Find(std::string_view caption) const;

  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string_view cp932);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool Visible() const { return visible_; }
  void SetVisible(bool visible);
  bool Checked() const { return checked_; }
  void SetChecked(bool checked);
  bool IsSeparator() const { return caption_ == "-"; }

  // Chooses the item as the user would (nothing when disabled).
  void Click();

  TNotifyEvent OnClick;

  detail::MenuItemData& Data() const { return *d_; }

 protected:
  // A root item of a menu.
  explicit TMenuItem(TComponent* owner);

 private:
  friend class TMainMenu;
  friend class TPopupMenu;
  std::unique_ptr<detail::MenuItemData> d_;
  TMenuItem* parent_ = nullptr;
  std::vector<TMenuItem*> items_;
  std::string caption_;
  bool enabled_ = true;
  bool visible_ = true;
  bool checked_ = false;
};

// The menu bar of a form (attached to the form it is created on).
class TMainMenu : public TComponent {
 public:
  explicit TMainMenu(TForm* form, std::string_view name = {});
  ~TMainMenu() override;
  TMenuItem* Items() const { return root_; }

 private:
  TMenuItem* root_;
};

// A context menu: shown at a screen point by Popup, or by a right click on a control whose
// PopupMenu it is. Popup returns at once; the chosen item's OnClick runs afterwards.
class TPopupMenu : public TComponent {
 public:
  explicit TPopupMenu(TComponent* owner, std::string_view name = {});
  ~TPopupMenu() override;
  TMenuItem* Items() const { return root_; }
  void Popup(int screenX, int screenY);
  // The control that was right-clicked for the last popup (null for Popup from code).
  TControl* PopupComponent() const { return popupComponent_; }
  void SetPopupComponent(TControl* control) { popupComponent_ = control; }

  TNotifyEvent OnPopup;

 private:
  TMenuItem* root_;
  TControl* popupComponent_ = nullptr;
};

}  // namespace zk
