#pragma once
// What the jockey, trainer and sire windows share in building themselves: labels of a face and
// a fixed or text-sized box, and the window's place from the settings.

#include <string>

#include "core/forms/page_builder.h"
#include "platform/vcl/vcl.h"
#include "settings/settings.h"

namespace zk::people {

// A label in font at (x, y): sized to its text, or fixed to width (cut, not spread) when given.
TLabel* Label(TWinControl* parent, const std::string& name, int x, int y, const pages::FontLayout& font,
              int width = 0);

// Puts the window at its saved place; a place not saved yet (-1) is first set to the centre of
// the main window.
void PlaceFromSettings(TForm& form, WindowSlot slot);

// "［総合］全", "［平地］全" or "［障害］全" for statistics mode 1..3.
std::string CareerCaption(int mode);

}  // namespace zk::people
