/*
 * Shared building helpers for the people windows: a label sized to its text or fixed to a width,
 * placement from the saved settings, and the career caption for each statistics mode.
 */
#include "people/forms/form_words.h"

#include "core/forms/window_family.h"
#include "platform/text/cp932.h"

namespace zk::people {

TLabel* Label(TWinControl* parent, const std::string& name, int x, int y, const pages::FontLayout& font, int width) {
  TLabel* l = pages::MakeLabel(parent, name, font, x, y, width, 0);
  if (width > 0) {
    l->SetAutoSize(false);
    l->SetBounds(x, y, width, font.size + 2);
  }
  return l;
}

void PlaceFromSettings(TForm& form, WindowSlot slot) {
  WindowPosition& place = gSettings.WindowPositions[slot];
  // An unsaved place is written back into the settings entry itself, so the centred place is kept
  // after this first call.
  if (place.Left == -1 && Family.MainForm) {
    const TForm& m = *Family.MainForm;
    place = {m.Left() + m.Width() / 2 - form.Width() / 2, m.Top() + m.Height() / 2 - form.Height() / 2};
  }
  if (place.Left != -1) form.SetBounds(place.Left, place.Top, form.Width(), form.Height());
}

std::string CareerCaption(int mode) {
  static const char* const kModes[3] = {"［総合］全", "［平地］全", "［障害］全"};
  // Modes outside 1..3 fall back to index 0, the "［総合］全" caption.
  return J(kModes[mode >= 1 && mode <= 3 ? mode - 1 : 0]);
}

}  // namespace zk::people
