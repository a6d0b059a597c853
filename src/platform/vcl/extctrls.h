#pragma once
// Panels, images, speed buttons, page controls with their tab sheets, progress bars and timers.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/vcl/controls.h"
#include "platform/vcl/graphics.h"

namespace zk {

class TPanel : public TWinControl {
 public:
  explicit TPanel(TWinControl* parent, std::string_view name = {});

  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string_view cp932);
  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment alignment);
  TBevelCut BevelOuter() const { return bevelOuter_; }
  void SetBevelOuter(TBevelCut bevel);
  TBevelCut BevelInner() const { return bevelInner_; }
  void SetBevelInner(TBevelCut bevel);

 private:
  friend struct detail::Dispatch;
  std::string caption_;
  TAlignment alignment_ = taCenter;
  TBevelCut bevelOuter_ = bvRaised;
  TBevelCut bevelInner_ = bvNone;
};

// An image control: shows its picture, a bitmap whose canvas the program paints on. The first
// use of Canvas gives an empty picture the control's size (white).
class TImage : public TControl {
 public:
  explicit TImage(TWinControl* parent, std::string_view name = {});
  ~TImage() override;

  TBitmap& Picture() { return *picture_; }
  TCanvas& Canvas();
  // Stretch: the picture is scaled to the control (else drawn at its own size, top-left).
  bool Stretch() const { return stretch_; }
  void SetStretch(bool stretch);

 private:
  friend struct detail::Dispatch;
  std::unique_ptr<TBitmap> picture_;
  bool stretch_ = false;
};

// A flat button that can stay down; buttons of the same parent with the same GroupIndex
// (not 0) release each other.
class TSpeedButton : public TControl {
 public:
  explicit TSpeedButton(TWinControl* parent, std::string_view name = {});

  std::string Caption() const;
  void SetCaption(std::string_view cp932);
  int GroupIndex() const { return groupIndex_; }
  void SetGroupIndex(int index);
  bool Down() const { return down_; }
  // Raises no event; releases the other buttons of the group when set down.
  void SetDown(bool down);
  bool AllowAllUp() const { return allowAllUp_; }
  void SetAllowAllUp(bool allow) { allowAllUp_ = allow; }
  bool Flat() const { return flat_; }
  void SetFlat(bool flat);
  // Presses the button as the user would.
  void Click();

 protected:
  bool ClicksOnMouseUp() const override { return false; }

 private:
  friend struct detail::Dispatch;
  void ReleaseOthers();
  int groupIndex_ = 0;
  bool down_ = false;
  bool allowAllUp_ = false;
  bool flat_ = false;
};

class TPageControl;

class TTabSheet : public TWinControl {
 public:
  TTabSheet(TPageControl* pageControl, std::string_view name = {});
  ~TTabSheet() override;

  TPageControl* PageControl() const { return pageControl_; }
  std::string Caption() const { return caption_; }
  void SetCaption(std::string_view cp932);
  int PageIndex() const;
  bool TabVisible() const { return tabVisible_; }
  void SetTabVisible(bool visible);

 private:
  TPageControl* pageControl_;
  std::string caption_;
  bool tabVisible_ = true;
};

// Pages with tabs. The user's tab change asks OnChanging (which may refuse) and then raises
// OnChange; setting the active page from code raises neither.
class TPageControl : public TWinControl {
 public:
  explicit TPageControl(TWinControl* parent, std::string_view name = {});
  ~TPageControl() override;

  int PageCount() const { return static_cast<int>(pages_.size()); }
  TTabSheet* Pages(int index) const { return pages_.at(static_cast<std::size_t>(index)); }
  TTabSheet* ActivePage() const;
  void SetActivePage(TTabSheet* page);
  int ActivePageIndex() const { return activeIndex_; }
  void SetActivePageIndex(int index);
  int TabHeight() const;
  void SetTabHeight(int pixels);
  // Lays the tabs and pages out at once (also before the window is shown).
  void SetBounds(int left, int top, int width, int height) override;
  // The tab under a point of the control, or -1.
  int IndexOfTabAt(int x, int y) const;

  TTabChangingEvent OnChanging;
  TNotifyEvent OnChange;

 private:
  friend class TTabSheet;
  friend struct detail::Dispatch;
  void AddPage(TTabSheet* page);
  void RemovePage(TTabSheet* page);
  void Layout();
  std::vector<TTabSheet*> pages_;
  int activeIndex_ = -1;
  int tabHeight_ = 0;
  bool reverting_ = false;
};

class TProgressBar : public TWinControl {
 public:
  explicit TProgressBar(TWinControl* parent, std::string_view name = {});
  int Min() const;
  int Max() const;
  void SetMin(int min);
  void SetMax(int max);
  int Position() const;
  void SetPosition(int position);
  int Step() const { return step_; }
  void SetStep(int step) { step_ = step; }
  void StepIt() { SetPosition(Position() + step_); }
  void StepBy(int delta) { SetPosition(Position() + delta); }

 private:
  int step_ = 10;
};

// A timer raises OnTimer every Interval milliseconds while Enabled (on by default). It is not
// raised again while its own handler runs.
class TTimer : public TComponent {
 public:
  explicit TTimer(TComponent* owner, std::string_view name = {});
  ~TTimer() override;

  int Interval() const { return interval_; }
  void SetInterval(int ms);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);

  TNotifyEvent OnTimer;

  // Raises OnTimer now, as the timer would (for tests).
  void Fire();

 private:
  struct Impl;
  void Restart();
  std::unique_ptr<Impl> impl_;
  int interval_ = 1000;
  bool enabled_ = true;
  bool running_ = false;
};

}  // namespace zk
