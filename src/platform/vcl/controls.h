#pragma once
// Components and controls. A component has an owner that deletes it and a name by which tests
// and the modal driver find it. A control is a component on screen: absolute geometry in pixels
// inside its parent, colour, font, hint, cursor and the mouse events. A windowed control
// (TWinControl) can hold other controls, take the focus and receive keys.
//
// Controls are created with their parent, which also owns them:
//   auto* btn = new TButton(this, "KetteiBtn");
//   btn->SetBounds(8, 8, 75, 25);

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/vcl/graphics.h"
#include "platform/vcl/types.h"

namespace zk {

namespace detail {
struct ControlData;
struct Dispatch;
}  // namespace detail

class TPopupMenu;
class TWinControl;
class TForm;

class TComponent : public TObject {
 public:
  explicit TComponent(TComponent* owner, std::string_view name = {});
  ~TComponent() override;
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  TComponent* Owner() const { return owner_; }
  const std::string& Name() const { return name_; }
  void SetName(std::string_view name) { name_ = std::string(name); }
  int Tag() const { return tag_; }
  void SetTag(int tag) { tag_ = tag; }

  int ComponentCount() const { return static_cast<int>(components_.size()); }
  TComponent* Components(int index) const { return components_.at(static_cast<std::size_t>(index)); }
  // Finds a component by name among the owned components and theirs, depth first.
  TComponent* FindComponent(std::string_view name) const;
  template <class T>
  T* Find(std::string_view name) const {
    return dynamic_cast<T*>(FindComponent(name));
  }

  // True once destruction has begun (events are no longer delivered).
  bool Destroying() const { return destroying_; }

 protected:
  // Deletes the owned components, newest first. Derived destructors that still need their own
  // state while children go call it first.
  void DestroyComponents();
  void MarkDestroying() { destroying_ = true; }

 private:
  void Insert(TComponent* child) { components_.push_back(child); }
  void Remove(TComponent* child);

  TComponent* owner_;
  std::string name_;
  int tag_ = 0;
  bool destroying_ = false;
  std::vector<TComponent*> components_;
};

class TControl : public TComponent {
 public:
  ~TControl() override;

  TWinControl* Parent() const { return parent_; }
  // The form this control lies on (the form itself for a form), or null.
  TForm* ParentForm() const;

  // Geometry, relative to the parent's client area (a form: to the screen).
  virtual int Left() const;
  virtual int Top() const;
  virtual int Width() const;
  virtual int Height() const;
  void SetLeft(int left) { SetBounds(left, Top(), Width(), Height()); }
  void SetTop(int top) { SetBounds(Left(), top, Width(), Height()); }
  void SetWidth(int width) { SetBounds(Left(), Top(), width, Height()); }
  void SetHeight(int height) { SetBounds(Left(), Top(), Width(), height); }
  virtual void SetBounds(int left, int top, int width, int height);
  TRect BoundsRect() const { return Bounds(Left(), Top(), Width(), Height()); }
  virtual int ClientWidth() const { return Width(); }
  virtual int ClientHeight() const { return Height(); }
  TRect ClientRect() const { return Rect(0, 0, ClientWidth(), ClientHeight()); }
  TPoint ClientToScreen(TPoint p) const;
  TPoint ScreenToClient(TPoint p) const;

  // Visible as set; a visible control on a hidden parent is not on screen.
  bool Visible() const { return visible_; }
  virtual void SetVisible(bool visible);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }
  // Visible and every parent up to the form visible.
  bool Showing() const;
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);

  // The background colour; a control with ParentColor shows its parent's.
  TColor Color() const;
  void SetColor(TColor color);
  bool ParentColor() const { return parentColor_; }
  void SetParentColor(bool parentColor);
  // The font; changing it clears ParentFont, and a parent's font change reaches every child
  // with ParentFont.
  TFont& Font() { return font_; }
  const TFont& Font() const { return font_; }
  bool ParentFont() const { return parentFont_; }
  void SetParentFont(bool parentFont);

  const std::string& Hint() const { return hint_; }
  void SetHint(std::string_view cp932);
  bool ShowHint() const { return showHint_; }
  void SetShowHint(bool show);
  TCursor Cursor() const { return cursor_; }
  void SetCursor(TCursor cursor);
  TPopupMenu* PopupMenu() const { return popupMenu_; }
  void SetPopupMenu(TPopupMenu* menu) { popupMenu_ = menu; }

  // Invalidate: repaint later; Update: paint what is invalid now; Repaint/Refresh: both.
  virtual void Invalidate();
  void Update();
  virtual void Repaint();
  void Refresh() { Repaint(); }
  void BringToFront();
  void SendToBack();

  TNotifyEvent OnClick;
  TNotifyEvent OnDblClick;
  TMouseEvent OnMouseDown;
  TMouseEvent OnMouseUp;
  TMouseMoveEvent OnMouseMove;
  TNotifyEvent OnMouseEnter;
  TNotifyEvent OnMouseLeave;

  detail::ControlData& Data() const { return *d_; }

 protected:
  // parent: the control's parent (null for a form); owner: usually the parent. data: made by
  // the layer with the control's widget.
  TControl(TWinControl* parent, std::string_view name, detail::ControlData* data,
           TComponent* owner);

  // How the control takes part in mouse clicks: true when a press and release on the control
  // raise OnClick (labels, panels, images, forms); controls that raise OnClick themselves
  // (buttons, check boxes, lists, grids) return false.
  virtual bool ClicksOnMouseUp() const { return true; }
  // Called after the font or colour changed (applied to the widget by default).
  virtual void FontChanged();
  virtual void ColorChanged();
  // The default colour when ParentColor is off and no colour was set.
  void SetDefaultColor(TColor color) { color_ = color; }

  // Runs a handler unless the control is being destroyed.
  bool CanDispatch() const;

 private:
  friend class TWinControl;
  friend struct detail::Dispatch;
  void ParentFontChanged(const TFont& font);
  void ParentColorChanged();

  std::unique_ptr<detail::ControlData> d_;
  TWinControl* parent_ = nullptr;
  TFont font_;
  TColor color_ = clBtnFace;
  bool parentFont_ = true;
  bool parentColor_ = false;
  bool applyingParentFont_ = false;
  bool visible_ = true;
  bool enabled_ = true;
  bool showHint_ = true;
  std::string hint_;
  TCursor cursor_ = crDefault;
  TPopupMenu* popupMenu_ = nullptr;
};

class TWinControl : public TControl {
 public:
  ~TWinControl() override;

  int ControlCount() const { return static_cast<int>(controls_.size()); }
  TControl* Controls(int index) const { return controls_.at(static_cast<std::size_t>(index)); }

  void SetFocus();
  bool Focused() const;
  bool CanFocus() const;
  bool TabStop() const { return tabStop_; }
  void SetTabStop(bool tabStop);
  // Whether typing goes through the input method (off: direct half-width input).
  void SetImeEnabled(bool enabled);

  TNotifyEvent OnEnter;
  TNotifyEvent OnExit;
  TKeyEvent OnKeyDown;
  TKeyEvent OnKeyUp;
  TKeyPressEvent OnKeyPress;

 protected:
  TWinControl(TWinControl* parent, std::string_view name, detail::ControlData* data,
              TComponent* owner);
  TWinControl(TWinControl* parent, std::string_view name, detail::ControlData* data)
      : TWinControl(parent, name, data, parent) {}
  void FontChanged() override;
  void ColorChanged() override;

 private:
  friend class TControl;
  std::vector<TControl*> controls_;
  bool tabStop_ = true;
};

}  // namespace zk
