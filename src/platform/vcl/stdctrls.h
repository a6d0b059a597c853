#pragma once
// Standard controls: labels, buttons, check boxes and radio buttons, edits, memos, combo boxes,
// list boxes, group boxes, radio groups and scroll bars.
//
// Events follow the component rules, with one deliberate choice: setting a check box's or
// radio button's Checked, a combo box's or list box's ItemIndex from code raises no event;
// only the user's action does. An edit's or memo's OnChange fires for every change of the
// text, also from code.

#include <memory>
#include <string>
#include <string_view>

#include "platform/vcl/controls.h"
#include "platform/vcl/strings.h"

namespace zk {

class TLabel : public TControl {
 public:
  explicit TLabel(TWinControl* parent, std::string_view name = {});

  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string_view cp932);
  // AutoSize (on by default): the label takes the size of its text; Width reads it back.
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool autoSize);
  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment alignment);
  TTextLayout Layout() const { return layout_; }
  void SetLayout(TTextLayout layout);
  bool WordWrap() const { return wordWrap_; }
  void SetWordWrap(bool wrap);
  // Transparent (on by default through ParentColor): the parent shows through.
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool transparent);
  // With AutoSize the label keeps the size of its text whatever size is given.
  void SetBounds(int left, int top, int width, int height) override;

 protected:
  void FontChanged() override;
  void ColorChanged() override;

 private:
  void AdjustSize();
  std::string caption_;
  bool autoSize_ = true;
  TAlignment alignment_ = taLeftJustify;
  TTextLayout layout_ = tlTop;
  bool wordWrap_ = false;
  bool transparent_ = true;
};

class TButton : public TWinControl {
 public:
  explicit TButton(TWinControl* parent, std::string_view name = {});

  std::string Caption() const;
  void SetCaption(std::string_view cp932);
  // Default: Enter presses it (unless another button has the focus). Cancel: Esc presses it.
  bool Default() const { return default_; }
  void SetDefault(bool isDefault);
  bool Cancel() const { return cancel_; }
  void SetCancel(bool isCancel) { cancel_ = isCancel; }
  // Pressing the button sets its form's ModalResult to this (after OnClick).
  TModalResult ModalResult() const { return modalResult_; }
  void SetModalResult(TModalResult result) { modalResult_ = result; }
  // Presses the button as the user would: OnClick, then the modal result.
  void Click();

 protected:
  bool ClicksOnMouseUp() const override { return false; }

 private:
  bool default_ = false;
  bool cancel_ = false;
  TModalResult modalResult_ = mrNone;
};

class TCheckBox : public TWinControl {
 public:
  explicit TCheckBox(TWinControl* parent, std::string_view name = {});

  std::string Caption() const;
  void SetCaption(std::string_view cp932);
  bool Checked() const;
  // No event: the user's click raises OnClick, a change from code does not.
  void SetChecked(bool checked);

 protected:
  bool ClicksOnMouseUp() const override { return false; }
  void ColorChanged() override;
};

class TRadioButton : public TWinControl {
 public:
  explicit TRadioButton(TWinControl* parent, std::string_view name = {});

  std::string Caption() const;
  void SetCaption(std::string_view cp932);
  bool Checked() const;
  // Checking one radio button clears the others of the same parent. No event.
  void SetChecked(bool checked);

 protected:
  bool ClicksOnMouseUp() const override { return false; }
  void ColorChanged() override;

 private:
  bool settingFromCode_ = false;
  friend struct detail::Dispatch;
};

class TEdit : public TWinControl {
 public:
  explicit TEdit(TWinControl* parent, std::string_view name = {});

  std::string Text() const;
  void SetText(std::string_view cp932);
  // At most this many characters (0: no limit); a full-width character counts one.
  int MaxLength() const;
  void SetMaxLength(int characters);
  bool ReadOnly() const;
  void SetReadOnly(bool readOnly);
  void SetPasswordChar(char c);
  int SelStart() const;
  void SetSelStart(int characters);
  int SelLength() const;
  void SetSelLength(int characters);
  void SelectAll();
  void Clear() { SetText({}); }

  TNotifyEvent OnChange;
};

class TMemo : public TWinControl {
 public:
  explicit TMemo(TWinControl* parent, std::string_view name = {});
  ~TMemo() override;

  TStrings& Lines();
  std::string Text() const;
  void SetText(std::string_view cp932);
  void Clear();
  bool ReadOnly() const;
  void SetReadOnly(bool readOnly);
  bool WordWrap() const { return wordWrap_; }
  void SetWordWrap(bool wrap);
  TScrollStyle ScrollBars() const { return scrollBars_; }
  void SetScrollBars(TScrollStyle bars);
  // Caret and selection in characters from the start of the text.
  int SelStart() const;
  void SetSelStart(int characters);
  int SelLength() const;
  void SetSelLength(int characters);

  TNotifyEvent OnChange;

 private:
  friend struct detail::Dispatch;
  std::unique_ptr<TStrings> lines_;
  bool wordWrap_ = true;
  TScrollStyle scrollBars_ = ssNone;
};

class TComboBox : public TWinControl {
 public:
  explicit TComboBox(TWinControl* parent, std::string_view name = {});
  ~TComboBox() override;

  TStrings& Items();
  TComboBoxStyle Style() const { return style_; }
  void SetStyle(TComboBoxStyle style);
  // -1: nothing chosen. Setting it raises no event.
  int ItemIndex() const;
  void SetItemIndex(int index);
  // The edit text (csDropDown) or the chosen item's text.
  std::string Text() const;
  void SetText(std::string_view cp932);
  int DropDownCount() const;
  void SetDropDownCount(int lines);
  bool DroppedDown() const;

  // The user chose an item (OnChange instead when OnSelect is not set).
  TNotifyEvent OnSelect;
  // The user changed the text or, without OnSelect, chose an item.
  TNotifyEvent OnChange;
  TNotifyEvent OnDropDown;
  TNotifyEvent OnCloseUp;

 protected:
  bool ClicksOnMouseUp() const override { return false; }

 private:
  friend struct detail::Dispatch;
  std::unique_ptr<TStrings> items_;
  TComboBoxStyle style_ = csDropDown;
};

class TListBox : public TWinControl {
 public:
  explicit TListBox(TWinControl* parent, std::string_view name = {});
  ~TListBox() override;

  TStrings& Items();
  // The selected item (single selection) or the item with the caret (multi-selection); -1: none.
  int ItemIndex() const;
  void SetItemIndex(int index);
  // Multi-selection: without ExtendedSelect a click toggles one item; with it, Shift and Ctrl
  // extend the selection.
  bool MultiSelect() const { return multiSelect_; }
  void SetMultiSelect(bool multi);
  bool ExtendedSelect() const { return extendedSelect_; }
  void SetExtendedSelect(bool extended);
  bool Selected(int index) const;
  void SetSelected(int index, bool selected);
  int SelCount() const;
  void ClearSelection();
  void SelectAll();
  int TopIndex() const;
  void SetTopIndex(int index);
  int ItemHeight() const;
  void SetItemHeight(int pixels);
  // The item at a point of the client area, or -1.
  int ItemAtPos(TPoint p) const;

 protected:
  bool ClicksOnMouseUp() const override { return false; }

 private:
  friend struct detail::Dispatch;
  void ApplySelectionMode();
  std::unique_ptr<TStrings> items_;
  bool multiSelect_ = false;
  bool extendedSelect_ = true;
};

class TGroupBox : public TWinControl {
 public:
  explicit TGroupBox(TWinControl* parent, std::string_view name = {});
  std::string Caption() const;
  void SetCaption(std::string_view cp932);
};

// A group box of radio buttons made from its items.
class TRadioGroup : public TWinControl {
 public:
  explicit TRadioGroup(TWinControl* parent, std::string_view name = {});
  ~TRadioGroup() override;

  std::string Caption() const;
  void SetCaption(std::string_view cp932);
  TStrings& Items();
  int ItemIndex() const { return itemIndex_; }
  // No event.
  void SetItemIndex(int index);
  int Columns() const { return columns_; }
  void SetColumns(int columns);
  void SetBounds(int left, int top, int width, int height) override;
  // The radio button of an item (for tests).
  TRadioButton* Button(int index) const;

 protected:
  bool ClicksOnMouseUp() const override { return false; }

 private:
  friend struct detail::Dispatch;
  void Rebuild();
  void Arrange();
  std::unique_ptr<TStrings> items_;
  std::vector<TRadioButton*> buttons_;
  int itemIndex_ = -1;
  int columns_ = 1;
};

class TScrollBar : public TWinControl {
 public:
  explicit TScrollBar(TWinControl* parent, std::string_view name = {});

  TScrollBarKind Kind() const { return kind_; }
  void SetKind(TScrollBarKind kind);
  int Min() const;
  int Max() const;
  void SetMin(int min);
  void SetMax(int max);
  void SetParams(int position, int min, int max);
  int Position() const;
  // Raises OnChange when the position changes (also from code).
  void SetPosition(int position);
  int SmallChange() const;
  void SetSmallChange(int step);
  int LargeChange() const;
  void SetLargeChange(int step);
  int PageSize() const;
  void SetPageSize(int size);

  TNotifyEvent OnChange;

 private:
  TScrollBarKind kind_ = sbHorizontal;
};

}  // namespace zk
