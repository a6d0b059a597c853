/*
 * Paints the race-card pages on the main window's images. The layout comes from hidden template
 * panels on the 前５走 and 予想 sheets, read once per main window and cached; each drawing call then
 * builds a fresh CardPainter over the image ImageCursor names, with the card, its prediction and
 * two colouring settings. The window's paint draws the whole page for the shown sheet, and
 * ClearCardImages fills the images green.
 */
#include "app/forms/card_views.h"

#include <memory>

#include "app/forms/main_form.h"
#include "app/forms/pending_services.h"
#include "card/card_state.h"
#include "core/state.h"
#include "settings/settings.h"

namespace zk {
namespace {

TextBox BoxOf(const TLabel& label) {
  const TFont& font = label.Font();
  // The font height is negated, so a design height of -12 becomes a size of 12; a transparent
  // label gets clNone as its background.
  TextBox box{label.Left(), label.Top(), label.Width(), label.Height(), font.Name(), -font.Height(), font.Style(),
              font.Color(), label.Transparent() ? clNone : label.Color()};
  // An auto-sized label keeps its position but gets zero width and height, so its text is not
  // fitted to a box.
  if (label.AutoSize()) box.w = box.h = 0;
  return box;
}

void ReadSheet(CardTemplates& t, const TTabSheet& sheet) {
  for (int i = 0; i < sheet.ControlCount(); ++i) {
    const auto* panel = dynamic_cast<const TPanel*>(sheet.Controls(i));
    if (panel == nullptr || panel->Visible()) continue;  // the visible panels are headings
    // Panels are keyed by name, so a later panel with the same name on either sheet replaces the
    // earlier one.
    TemplatePanel& p = t.panels[panel->Name()];
    p = {panel->Left(), panel->Top(), panel->Width(), panel->Height(), {}};
    for (int j = 0; j < panel->ControlCount(); ++j) {
      if (const auto* label = dynamic_cast<const TLabel*>(panel->Controls(j))) p.labels[label->Name()] = BoxOf(*label);
    }
  }
}

// The layout, read once per window: the templates do not move.
const CardTemplates& Templates() {
  static const TMainForm* readFor = nullptr;
  static CardTemplates templates;
  // The cache is keyed on the window pointer: a new MainForm rereads the templates, and the same
  // one never does.
  if (readFor != MainForm) {
    templates = ReadCardTemplates(*MainForm);
    readFor = MainForm;
  }
  return templates;
}

CardViewOptions Options() {
  return {gSettings.ColourJockeysByRegion != 0, gSettings.ColourTrainersByRegion != 0};
}

}  // namespace

CardTemplates ReadCardTemplates(const TMainForm& f) {
  CardTemplates t;
  ReadSheet(t, *f.GosouSht);
  ReadSheet(t, *f.YosouSht);
  // Set after both sheets are read, so it replaces any hidden panel also named GosouSht.
  TemplatePanel& page = t.panels["GosouSht"];
  page = {0, 0, f.GosouImg->Width(), f.GosouImg->Height(), {}};
  page.labels["InfoLbl"] = BoxOf(*f.InfoLbl);
  return t;
}

CardPainter ActiveCardPainter() {
  TMainForm& f = *MainForm;
  // Any ImageCursor other than the prediction image, the index image included, paints on the
  // past-runs image.
  TImage* image = f.ImageCursor == f.YosouImg ? f.YosouImg : f.GosouImg;
  return CardPainter(image->Canvas(), Templates(), Card, CardPrediction,
                     image == f.YosouImg ? CardPage::Prediction : CardPage::PastRuns, Options());
}

// Each forwarder builds a new painter, so it always uses the current settings and ImageCursor.
void SelectCardRow() { ActiveCardPainter().SelectRow(); }
void DeselectCardRow() { ActiveCardPainter().DeselectRow(); }
void PaintCardFrame() { ActiveCardPainter().PaintCardFrame(); }
void DrawPastRunPanel() { ActiveCardPainter().DrawPastRunPanel(); }
void DrawCareerPanel() { ActiveCardPainter().DrawCareerPanel(); }
void DrawProfilePanel() { ActiveCardPainter().DrawProfilePanel(); }
void DrawPrizePanel() { ActiveCardPainter().DrawPrizePanel(); }
void PaintPastRunColumns() { ActiveCardPainter().PaintPastRunColumns(); }

// The main window's paint: the card page shown, when the race card sheet is.
void PaintActiveCardPage() {
  TMainForm& f = *MainForm;
  if (f.MainPage->ActivePage() != f.ShutsuSht) return;
  const TTabSheet* page = f.ShutsuPage->ActivePage();
  // Only the 前５走 and 予想 sub-pages are painted here; the other card sheets draw themselves.
  if (page != f.GosouSht && page != f.YosouSht) return;
  TImage* image = page == f.YosouSht ? f.YosouImg : f.GosouImg;
  CardPainter(image->Canvas(), Templates(), Card, CardPrediction,
              page == f.YosouSht ? CardPage::Prediction : CardPage::PastRuns, Options())
      .PaintPage();
}

// The painted pages' images back to the green ground (no card, or another card coming).
void ClearCardImages() {
  TMainForm& f = *MainForm;
  // The index image is cleared too, although the paint above never draws it.
  for (TImage* image : {f.GosouImg, f.YosouImg, f.ShisuImg}) {
    TCanvas& canvas = image->Canvas();
    canvas.Brush().SetStyle(bsSolid);
    canvas.Brush().SetColor(clGreen);
    canvas.FillRect(Rect(0, 0, image->Width(), image->Height()));
  }
}

}  // namespace zk
