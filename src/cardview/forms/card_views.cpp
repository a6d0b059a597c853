/*
 * Paints the race card's image pages (past five runs, prediction and indices) and connects the
 * prediction page's pointer, sort and going controls. The layout comes from the form's hidden
 * template panels, read into CardTemplates and cached per CardForm. CardPainter draws each page
 * from those templates, the card, the current PredictionView and the colour options. Sort and
 * column toggles change Predict or gSettings and then repaint. ShowPredictionSummary and
 * ShowBetPanel fill the bet panel from either the reference bets or the user's bet list.
 */
#include "cardview/forms/card_views.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "cardview/forms/card_pages.h"
#include "cardview/forms/card_tab_views.h"
#include "cardview/forms/prediction_dialogs.h"
#include "betting/bet_entry.h"
#include "betting/bet_list_file.h"
#include "betting/reference_bets.h"
#include "betting/forms/kaime_form.h"
#include "card/card_hooks.h"
#include "card/card_pointer.h"
#include "card/card_state.h"
#include "card/card_tabs.h"
#include "card/forms/disregard_form.h"
#include "card/odds.h"
#include "card/prediction_services.h"
#include "cardview/prediction_tab.h"
#include "cardview/prediction_view.h"
#include "cardview/race_controls.h"
#include "cardview/user_prediction.h"
#include "core/state.h"
#include "core/window_flags.h"
#include "import/race_day_changes.h"
#include "predict/predict_engine.h"
#include "predict/predict_state.h"
#include "settings/settings.h"

namespace zk {
namespace {

TextBox BoxOf(const TLabel& label) {
  const TFont& font = label.Font();
  // The font height is stored negated. A transparent label gets clNone as its background instead
  // of its colour.
  TextBox box{label.Left(), label.Top(), label.Width(), label.Height(), font.Name(), -font.Height(), font.Style(),
              font.Color(), label.Transparent() ? clNone : label.Color()};
  // An auto-sized label stores zero width and height.
  if (label.AutoSize()) box.w = box.h = 0;
  return box;
}

void ReadSheet(CardTemplates& t, const TTabSheet& sheet) {
  for (int i = 0; i < sheet.ControlCount(); ++i) {
    const auto* panel = dynamic_cast<const TPanel*>(sheet.Controls(i));
    if (panel == nullptr || panel->Visible()) continue;  // the visible panels are headings
    // Panels are keyed by name, so a hidden panel with the same name on a later sheet replaces the
    // earlier one.
    TemplatePanel& p = t.panels[panel->Name()];
    // The label map is reset before the panel's labels are read back in.
    p = {panel->Left(), panel->Top(), panel->Width(), panel->Height(), {}};
    for (int j = 0; j < panel->ControlCount(); ++j) {
      if (const auto* label = dynamic_cast<const TLabel*>(panel->Controls(j))) p.labels[label->Name()] = BoxOf(*label);
    }
  }
}

// The layout, read once per window: the templates do not move.
const CardTemplates& Templates() {
  static const CardPages* readFor = nullptr;
  static CardTemplates templates;
  // The templates are read again whenever CardForm points to a different window than the one last
  // read.
  if (readFor != CardForm) {
    templates = ReadCardTemplates(*CardForm);
    readFor = CardForm;
  }
  return templates;
}

CardViewOptions Options() {
  return {gSettings.ColourJockeysByRegion != 0, gSettings.ColourTrainersByRegion != 0};
}

// The prediction as the pages show it now (the row order stays as last sorted).
const PredictionView& ShownPrediction() {
  // Refilled on each call from the current prediction. The column mode comes from the settings.
  FillPredictionView(CardPrediction);
  CardPrediction.columnMode = gSettings.PredictionColumnMode;
  return CardPrediction;
}

CardColumn ColumnOf(const TemplatePanel& p) { return {p.x, p.y, p.w}; }

// The page's columns as the pointer handling of the card sees them.
CardGeometry Geometry() {
  const CardTemplates& t = Templates();
  // The six columns are, in order: horse name, jockey, training, prediction, results and rotation.
  return {ColumnOf(t.Panel("BameiPnl")), ColumnOf(t.Panel("KishuPnl")),   ColumnOf(t.Panel("ChouPnl")),
          ColumnOf(t.Panel("YosouPnl")), ColumnOf(t.Panel("SeisekiPnl")), ColumnOf(t.Panel("RotationPnl"))};
}

}  // namespace

void SortRows() {
  // Sorts the rows and then colours the heading panels: the active sort key's heading gets the
  // lighter blue.
  FillPredictionView(CardPrediction);
  SortPredictionRows(Card, CardPrediction);
  CardPages& f = *CardForm;
  for (TPanel* heading : {f.YMWakuPnl, f.YMKyakuPnl, f.YMPowerPnl, f.YMShisuPnl, f.YMSpeedPnl, f.YMSPAidaPnl,
                          f.YMBestSPPnl, f.YMZerkaPnl, f.YMUserPnl, f.YMTOddsPnl, f.YMNinkiPnl}) {
    heading->SetColor(SortHeadingLit(Predict.CardSortKey, heading->Name()) ? Hex(0xE0F0FF) : Hex(0xB0C0FF));
  }
}

const CardTemplates& WindowCardTemplates() { return Templates(); }

CardTemplates ReadCardTemplates(const CardPages& f) {
  CardTemplates t;
  ReadSheet(t, *f.GosouSht);
  ReadSheet(t, *f.YosouSht);
  ReadSheet(t, *f.ShisuSht);
  ReadSheet(t, *f.KakoSht);
  ReadSheet(t, *f.CourseSht);
  // A page-sized panel named after the sheet is added around GosouImg and holds the info label's
  // box.
  TemplatePanel& page = t.panels["GosouSht"];
  page = {0, 0, f.GosouImg->Width(), f.GosouImg->Height(), {}};
  page.labels["InfoLbl"] = BoxOf(*f.InfoLbl);
  return t;
}

namespace {

// The page painted on an image: 予想, 指数, or 前５走 for any other.
CardPainter PainterOn(TImage* image) {
  const CardPages& f = *CardForm;
  // Any image other than YosouImg or ShisuImg is painted as the past-runs page on GosouImg.
  const CardPage page = image == f.YosouImg   ? CardPage::Prediction
                        : image == f.ShisuImg ? CardPage::Indices
                                              : CardPage::PastRuns;
  if (page == CardPage::PastRuns) image = f.GosouImg;
  return CardPainter(image->Canvas(), Templates(), Card, ShownPrediction(), page, Options());
}

}  // namespace

// Paints on the image the pointer handling last marked, through ImageCursor.
CardPainter ActiveCardPainter() { return PainterOn(CardForm->ImageCursor); }

void SelectCardRow() { ActiveCardPainter().SelectRow(); }
void DeselectCardRow() { ActiveCardPainter().DeselectRow(); }
void PaintCardFrame() { ActiveCardPainter().PaintCardFrame(); }
void DrawPastRunPanel() { ActiveCardPainter().DrawPastRunPanel(); }
void DrawCareerPanel() { ActiveCardPainter().DrawCareerPanel(); }
void DrawProfilePanel() { ActiveCardPainter().DrawProfilePanel(); }
void DrawPrizePanel() { ActiveCardPainter().DrawPrizePanel(); }
void DrawIndexHoverDetail() { ActiveCardPainter().DrawIndexHoverDetail(); }
// The past-five-runs page's columns, whichever page is shown.
void PaintPastRunColumns() { PainterOn(CardForm->GosouImg).PaintPastRunColumns(); }

// The main window's paint: the card page shown, when the race card sheet is.
void PaintActiveCardPage() {
  if (CardForm == nullptr) return;  // a window made by a test without being the main one
  CardPages& f = *CardForm;
  if (f.Shell.MainPage->ActivePage() != f.Shell.ShutsuSht) return;
  const TTabSheet* page = f.ShutsuPage->ActivePage();
  // Only the three image pages are painted. The prediction page is sorted first, so its row order
  // follows the current key.
  if (page != f.GosouSht && page != f.YosouSht && page != f.ShisuSht) return;
  if (page == f.YosouSht) SortRows();
  PainterOn(page == f.YosouSht ? f.YosouImg : page == f.ShisuSht ? f.ShisuImg : f.GosouImg).PaintPage();
}

// The painted pages' images back to the green ground (no card, or another card coming).
void ClearCardImages() {
  // A null CardForm leaves nothing to clear.
  if (CardForm == nullptr) return;
  CardPages& f = *CardForm;
  for (TImage* image : {f.GosouImg, f.YosouImg, f.ShisuImg}) {
    TCanvas& canvas = image->Canvas();
    canvas.Brush().SetStyle(bsSolid);
    canvas.Brush().SetColor(clGreen);
    canvas.FillRect(Rect(0, 0, image->Width(), image->Height()));
  }
}

void ShowPredictionSummary() {
  CardPages& f = *CardForm;
  const std::string summary = PredictionSummaryText(Card, ShownPrediction(), RaceBets.BetPanelMode,
                                                    Predict.ReferenceRateText, Predict.CentralReferenceRateText);
  f.YInfoLbl->SetCaption(summary);
  // The summary is right-aligned 2 pixels inside KaimePnl, so its left edge moves with the
  // caption's width.
  f.YInfoLbl->SetLeft(f.KaimePnl->Width() - f.YInfoLbl->Width() - 2);
  f.ShoubudoLbl->SetCaption(ConfidenceLabelText(RaceConfidenceMark(), Predict.PredictionFromCache));
  const bool users = RaceBets.BetPanelMode == 2;
  (users ? f.KaimeNBtn : f.KaimeMBtn)->SetChecked(true);
  ShowBetPanel();
  // An open bet window is refreshed so its horse lists follow the new prediction.
  if (WindowFlags.BetWindowOpen && BetWindow.Form) BetWindow.Form->RefreshBetHorseLists();
}

void ShowBetPanel() {
  CardPages& f = *CardForm;
  for (TLabel* label : {f.KaimeLbl1, f.KaimeLbl2, f.KaimeLbl3}) label->SetCaption("");
  // The bet panel is rebuilt from scratch. In user-bet mode (2) the memo replaces the reference
  // bet controls, and the input button works only for a card whose draw is fixed.
  const bool drawFixed = Card.CardNotFinal[0] == 0;
  const bool users = RaceBets.BetPanelMode == 2;
  f.NiniKaimeMemo->SetVisible(users);
  f.KaimeKirikaeBtn->SetVisible(!users);
  f.KaimeKirikaeBtnPnl->SetVisible(!users);
  f.YInfoLbl->SetVisible(!users);
  f.NKaimeNyuryokuBtn->SetEnabled(drawFixed);
  if (users) {
    if (!drawFixed) {
      f.NiniKaimeMemo->Lines().Clear();
      f.NiniKaimeMemo->Lines().Add(J("(枠順が確定した出馬表で、左の「入力」ボタンを押すと、任意の買い目を入力できます)"));
      return;
    }
    // Without a LoadBetListFile hook, user bets count as absent and the hint line is shown.
    RaceBets.UserBetsPresent =
        UserPredictionHooks.LoadBetListFile && UserPredictionHooks.LoadBetListFile(RaceBetListPath());
    if (!RaceBets.UserBetsPresent) f.NiniKaimeMemo->Lines().Add(J("(左の「入力」ボタンを押すと、任意の買い目を入力できます)"));
    return;
  }
  const Prediction& p = Predict.Current;
  ReferenceBetInput in;
  in.predicted = Predict.PredictionFromCache;
  in.kind = Predict.ReferenceBetKind;
  in.limit = Predict.ReferenceBetLimit;
  in.confidence = p.confidence;
  in.marked = p.markedCount;
  in.boundary = p.boundary;
  // Only the marked horses are passed, clamped to the ranked list. Example: markedCount 7 with 5
  // ranked passes 5, and a negative count passes none.
  in.ranked.assign(p.ranked.begin(), p.ranked.begin() + std::clamp(p.markedCount, 0, static_cast<int>(p.ranked.size())));
  in.runners = Card.RunnerCount;
  // The previous count goes in and the new count is stored back for the next call.
  in.previousCount = Predict.ReferenceBetCount;
  in.axisMarks = MarkSymbols[1] + J("＆") + MarkSymbols[2];
  const ReferenceBets bets = MakeReferenceBets(in);
  Predict.ReferenceBetCount = bets.count;
  f.KaimeLbl1->SetCaption(bets.labels[0]);
  f.KaimeLbl2->SetCaption(bets.labels[1]);
  f.KaimeLbl3->SetCaption(bets.labels[2]);
}

void SortPredictionPage(int key) {
  Predict.CardSortKey = static_cast<std::uint8_t>(key);
  SortRows();
  CardForm->Shell.Form->Repaint();
}

void TogglePredictionColumn() {
  const int mode = NextPredictionColumnMode(gSettings.PredictionColumnMode);
  gSettings.PredictionColumnMode = static_cast<std::uint8_t>(mode);
  CardForm->YKirikaeLbl->SetCaption(PredictionColumnHeading(mode));
  CardForm->Shell.Form->Repaint();
}

void RefreshPredictionMarks() {
  CardPages& f = *CardForm;
  // The form is repainted before ComputePaceAndMarks, and the summary is refilled after it.
  f.Shell.Form->Repaint();
  ComputePaceAndMarks();
  (RaceBets.BetPanelMode == 2 ? f.KaimeNBtn : f.KaimeMBtn)->SetChecked(true);
  ShowPredictionSummary();
}

void ApplyGoingFromBox() {
  CardPages& f = *CardForm;
  // The cursor is set and reset by hand around the going change, with no guard object.
  Screen.SetCursor(crHourGlass);
  ApplyGoingChange(f.BabaBox->ItemIndex());
  Screen.SetCursor(crDefault);
  RefreshPredictionMarks();
  f.Shell.Form->Repaint();
  // The course tab's going filter follows: 良稍 or 重不.
  f.CSBabaBox->SetItemIndex(Card.RaceGoing == J("良") || Card.RaceGoing == J("稍重") ? 1 : 2);
}

void ConnectPredictionPage(CardPages& f) {
  f.YosouImg->OnMouseMove = [](TObject*, TShiftState, int x, int y) {
    if (Core.UiReady == 0) {
      CardForm->YosouImg->SetCursor(crDefault);
      return;
    }
    // The pointer position is stored because OnClick gets no coordinates and reads them from Card.
    Card.MouseX = x;
    Card.MouseY = y;
    if (PredictionRowAt(Templates(), Card.RunnerCount, x, y) > 0) {
      HoverCardRow(Geometry());
      return;
    }
    if (Card.SelectedCardRow > 0) DeselectCardRow();
    CardForm->YosouImg->SetCursor(crDefault);
  };
  f.YosouImg->OnMouseDown = [](TObject*, TMouseButton button, TShiftState, int, int) {
    if (Core.UiReady != 0 && button == mbRight) TogglePredictionColumn();
  };
  f.YosouImg->OnClick = [](TObject*) {
    // A click only acts on a row the pointer has highlighted.
    if (Core.UiReady == 0 || Card.SelectedCardRow == 0) return;
    CardForm->Shell.MainPage->SetFocus();
    if (Card.RunnerCount == 0) return;
    switch (PredictionColumnAt(Templates(), Card.RunnerCount, Card.MouseX, Card.MouseY)) {
      case PredictionColumn::Comment: OpenCommentDialog(); return;
      case PredictionColumn::UserMark: OpenUserMarkDialog(); return;
      case PredictionColumn::Trainer: OpenSelectedRunnerTrainer(); return;
      case PredictionColumn::Jockey: OpenSelectedRunnerJockey(); return;
      case PredictionColumn::HorseName: OpenSelectedRunnerHorse(); return;
      case PredictionColumn::None: return;
    }
  };
  // The sort headings: a left press sorts, a right press switches the last column.
  const std::pair<std::vector<TControl*>, int> headings[] = {
      {{f.YMWakuPnl, f.YMBameiPnl, f.Panel8, f.Panel7, f.Panel14, f.Panel125, f.YCommentMidashiPnl, f.YKirikaeLbl}, 0},
      {{f.YMKyakuPnl}, 1}, {{f.YMPowerPnl}, 2}, {{f.YMShisuPnl}, 3}, {{f.YMSpeedPnl, f.YMSPAidaPnl}, 4},
      {{f.YMBestSPPnl}, 5}, {{f.YMZerkaPnl}, 6}, {{f.YMUserPnl}, 7}, {{f.YMTOddsPnl}, 8}, {{f.YMNinkiPnl, f.YMNinkiLbl}, 9},
  };
  // Key 0 is bound to several panels and the column switch label; every other key has its own
  // heading.
  for (const auto& [controls, key] : headings) {
    for (TControl* control : controls) {
      auto press = [key](TObject*, TMouseButton button, TShiftState, int, int) {
        if (Core.UiReady == 0 || Card.CardLoaded == 0) return;
        if (button == mbRight) {
          TogglePredictionColumn();
        } else {
          SortPredictionPage(key);
        }
      };
      control->OnMouseDown = press;
      // A heading's caption presses as its panel does.
      if (auto* panel = dynamic_cast<TWinControl*>(control)) {
        for (int i = 0; i < panel->ControlCount(); ++i) {
          if (auto* label = dynamic_cast<TLabel*>(panel->Controls(i))) label->OnMouseDown = press;
        }
      }
    }
  }
  f.BabaBox->OnSelect = [](TObject*) {
    if (Core.UiReady == 0) return;
    if (Card.CardLoaded == 0) {
      // With no card loaded the going box springs back to its first item.
      CardForm->BabaBox->SetItemIndex(0);
      return;
    }
    // UiReady stays 0 while the going change runs, and the Ready guard restores it on any exit.
    Core.UiReady = 0;
    struct Ready {
      ~Ready() { Core.UiReady = 1; }
    } ready;
    ApplyGoingFromBox();
  };
  // The race's prize money in the detail strip while the pointer rests on the header's prize.
  const auto prize = [](TObject*, TShiftState, int, int) {
    CardPages& form = *CardForm;
    // Once the prize panel is up, further moves don't redraw it. The panel only appears on the
    // past-runs page of the race card sheet.
    if (Core.UiReady == 0 || Card.CardLoaded == 0 || Card.PrizePanelShown) return;
    if (form.Shell.MainPage->ActivePage() != form.Shell.ShutsuSht || form.ShutsuPage->ActivePage() != form.GosouSht) return;
    DeselectCardRow();
    DrawPrizePanel();
  };
  for (TControl* c : std::initializer_list<TControl*>{f.ShoukinPnl, f.Shoukin1Lbl, f.SouShoukin1Lbl}) c->OnMouseMove = prize;
  f.YKirikaeBtn->OnClick = [](TObject*) {
    if (Core.UiReady != 0) TogglePredictionColumn();
  };
}

}  // namespace zk
