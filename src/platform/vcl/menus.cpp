// Menus: each item is a QAction; an item with children also has a QMenu.
#include "platform/vcl/menus.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "platform/vcl/forms.h"
#include "platform/vcl/internal.h"

namespace zk {

namespace detail {
QMenuBar* MenuBarOf(TForm* form);
}

namespace {

// Returns the widget that children's actions are added to. A main menu's root answers with the
// form's menu bar. Any other item gets a QMenu, created the first time it gains a child and set on
// its own action so that it shows as a submenu entry. A popup's root already has its QMenu and no
// action.
QWidget* ContainerOf(TMenuItem* item) {
  detail::MenuItemData& d = item->Data();
  if (d.bar) return d.bar;
  if (!d.menu) {
    d.menu = std::make_unique<QMenu>();
    if (d.action) d.action->setMenu(d.menu.get());
  }
  return d.menu.get();
}

}  // namespace

// Root item: it has no action, no parent and no place in any items_ list. The owning menu fills in
// its bar or menu.
TMenuItem::TMenuItem(TComponent* owner)
    : TComponent(owner), d_(std::make_unique<detail::MenuItemData>()) {}

TMenuItem::TMenuItem(TMenuItem* parent, std::string_view name)
    : TComponent(parent, name), d_(std::make_unique<detail::MenuItemData>()), parent_(parent) {
  d_->action = std::make_unique<QAction>();
  // A triggered action goes through Click, so the enabled, destroying and check-state rules below
  // apply to user choices too.
  QObject::connect(d_->action.get(), &QAction::triggered, [this] { detail::Guarded([this] { Click(); }); });
  // The child is listed and its action appended at the end of the same container, so Items(i) and
  // the on-screen order match.
  parent_->items_.push_back(this);
  ContainerOf(parent_)->addAction(d_->action.get());
}

TMenuItem::~TMenuItem() {
  // Click checks Destroying, so a trigger arriving during teardown does nothing.
  MarkDestroying();
  DestroyComponents();
  // Only items built with a parent are in a parent's list; a root item is not.
  if (parent_) {
    auto& list = parent_->items_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
  }
  d_->menu.reset();
  d_->action.reset();
}

// Searches the direct children only, comparing CP932 bytes exactly; with duplicate captions the
// first in order wins.
TMenuItem* TMenuItem::Find(std::string_view caption) const {
  for (TMenuItem* item : items_) {
    if (item->caption_ == caption) return item;
  }
  return nullptr;
}

void TMenuItem::SetCaption(std::string_view cp932) {
  caption_ = std::string(cp932);
  if (!d_->action) return;
  // A separator carries no text: styles draw a separator's text as a section heading.
  d_->action->setSeparator(IsSeparator());
  d_->action->setText(IsSeparator() ? QString() : qt::ToQ(caption_));
}

void TMenuItem::SetEnabled(bool enabled) {
  enabled_ = enabled;
  if (d_->action) d_->action->setEnabled(enabled);
}

void TMenuItem::SetVisible(bool visible) {
  visible_ = visible;
  if (d_->action) d_->action->setVisible(visible);
}

void TMenuItem::SetChecked(bool checked) {
  checked_ = checked;
  if (!d_->action) return;
  // Once checkable, an action stays checkable: SetChecked(true) then SetChecked(false) leaves an
  // empty check box rather than a plain item.
  d_->action->setCheckable(checked || d_->action->isCheckable());
  d_->action->setChecked(checked);
}

void TMenuItem::Click() {
  if (!enabled_ || Destroying()) return;
  // Qt flips a checkable action's mark when it is triggered; this puts the stored checked_ back,
  // so only SetChecked changes the mark.
  if (d_->action && d_->action->isCheckable()) d_->action->setChecked(checked_);
  if (OnClick) OnClick(this);
}

TMainMenu::TMainMenu(TForm* form, std::string_view name)
    : TComponent(form, name), root_(new TMenuItem(static_cast<TComponent*>(this))) {
  form->AttachMenu(this);
  // With bar set, ContainerOf puts top-level items straight onto the form's menu bar.
  root_->Data().bar = detail::MenuBarOf(form);
}

TMainMenu::~TMainMenu() {
  MarkDestroying();
  DestroyComponents();
}

TPopupMenu::TPopupMenu(TComponent* owner, std::string_view name)
    : TComponent(owner, name), root_(new TMenuItem(static_cast<TComponent*>(this))) {
  // The popup root owns its QMenu from the start, so ContainerOf never has to create one and Popup
  // can always show it.
  root_->Data().menu = std::make_unique<QMenu>();
}

TPopupMenu::~TPopupMenu() {
  MarkDestroying();
  DestroyComponents();
}

void TPopupMenu::Popup(int screenX, int screenY) {
  // OnPopup runs before the menu shows, so a handler can still enable, hide or check items.
  if (OnPopup) OnPopup(this);
  root_->Data().menu->popup(QPoint(screenX, screenY));
}

}  // namespace zk
