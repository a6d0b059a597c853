/*
 * Pure rules of the bet window, working on HorseChoices for three lists indexed by horse number 1
 * to 18. BetListLayoutFor derives the headings, the button flags and the mode labels from the bet
 * type and options. The other functions adjust choices after a layout change, a formation toggle,
 * a click or "全通り", and SelectionOf turns the final choices into the builder's selection. An empty
 * heading marks an unused list, so these functions test headings rather than the type to decide
 * which lists to touch.
 */
#include "betting/bet_window_rules.h"

#include "platform/text/cp932.h"

namespace zk {

namespace {

constexpr int kWin = 1, kPlace = 2, kQuinella = 3, kExacta = 4, kWide = 5, kTrio = 6, kTrifecta = 7;

// A scratch code of 0 means the horse runs; h must be within 0..18.
bool Running(const BetHorseSource& source, int h) { return source.scratch[static_cast<std::size_t>(h)] == 0; }

std::size_t At(int h) { return static_cast<std::size_t>(h); }

}  // namespace

BetListLayout BetListLayoutFor(const BetWindowOptions& o, int runnerCount) {
  BetListLayout l;
  // A button outside 1..7 is treated as trifecta.
  const int b = o.button >= kWin && o.button <= kTrifecta ? o.button : kTrifecta;
  const bool three = b == kTrio || b == kTrifecta;
  const auto set = [&l](const char* a, const char* c, const char* d) { l.headings = {J(a), J(c), J(d)}; };
  // Win and place are checked first, then formation, then box, so formation wins when both options
  // are set.
  if (b == kWin) {
    set("１着馬", "", "");
  } else if (b == kPlace) {
    set(runnerCount < 9 ? "２着以内馬" : "３着以内馬", "", "");
  } else if (o.formation) {
    set("１着馬", "２着馬", three ? "３着馬" : "");
  } else if (o.box) {
    set("ボックス(18頭まで)", "", "");
  } else if (b == kQuinella || b == kWide) {
    set("軸馬(複数可)", "相手馬", "");
  } else if (b == kExacta) {
    set("１着馬(軸or相手)", "２着馬(軸or相手)", "");
  } else if (b == kTrio) {
    set("軸馬１(複数可)", "軸馬２(空…軸１頭)", "相手馬");
  } else {
    set("１着軸(複数可)", "２着軸(空…軸１頭)", "相手馬");
  }
  // Outside formation and box, only exacta gets "全通り" on list 1; exacta and trifecta get "交換".
  if (b == kWin || b == kPlace) {
    l.allOfList1 = l.swap = false;
  } else if (o.formation) {
    l.allOfList1 = l.swap = true;
  } else if (o.box) {
    l.allOfList1 = true;
  } else {
    l.allOfList1 = b == kExacta;
    l.swap = b == kExacta || b == kTrifecta;
  }
  // Only the trio's second-axis heading keeps a single horse. List 2 offers "全通り" only when it is
  // used and is neither second-axis heading, so trio and trifecta flows have none there.
  l.singleSecondAxis = l.headings[1] == J("軸馬２(空…軸１頭)");
  l.allOfList2 = !l.headings[1].empty() && !l.singleSecondAxis && l.headings[1] != J("２着軸(空…軸１頭)");
  // Win and place keep both labels empty. The multi label is used only for exacta and trifecta.
  if (b != kWin && b != kPlace) {
    if (o.formation) {
      l.modeLabel1 = J("フォーメー");
      l.modeLabel2 = J("ション");
    } else if (o.box) {
      l.modeLabel1 = J("ボックス");
    } else if (o.multi && (b == kExacta || b == kTrifecta)) {
      l.modeLabel1 = J("マルチ");
    } else {
      l.modeLabel1 = J("流し");
    }
  }
  return l;
}

void ApplyLayoutToChoices(const BetListLayout& layout, bool formation, HorseChoices& choices) {
  // List 1 (index 0) always has a heading, so it is never cleared here.
  for (std::size_t list = 1; list < 3; ++list) {
    if (layout.headings[list].empty()) choices[list].fill(false);
  }
  if (layout.singleSecondAxis) {
    // The first chosen horse in ascending order stays: with 3, 7 and 12 chosen, only 3 is kept.
    bool kept = false;
    for (bool& chosen : choices[1]) {
      if (chosen && kept) chosen = false;
      kept = kept || chosen;
    }
  }
  if (formation) {
    const auto empty = [](const HorseChoice& c) {
      for (bool b : c) {
        if (b) return false;
      }
      return true;
    };
    // List 2 is filled before list 3 is tested, so an empty list 3 can take a list 2 that was
    // itself just copied from list 1.
    if (!layout.headings[1].empty() && empty(choices[1])) choices[1] = choices[0];
    if (!layout.headings[2].empty() && empty(choices[2])) choices[2] = choices[1];
  }
}

std::array<std::vector<std::string>, 2> BetHorseLines(const BetHorseSource& s) {
  // Codes 1 to 3 show as labels in place of the name; any other code shows the name.
  static const char* const kScratch[] = {"", "(出 走 取 消)", "(発 走 除 外)", "(競 走 除 外)"};
  std::array<std::vector<std::string>, 2> lines;
  for (int n = 1; n <= s.runnerCount && n <= 18; ++n) {
    const std::string number = BetNumberText(n);
    const std::uint8_t scratch = s.scratch[At(n)];
    std::string prefix, text;
    if (scratch >= 1 && scratch <= 3) {
      text = number + J(kScratch[scratch]);
      // A full-width blank stands in for each mark column, so scratched rows line up with marked
      // ones.
      if (s.showProgramMarks) prefix += J("　");
      if (s.userMarksPresent) prefix += J("　");
    } else {
      text = number + s.names[At(n)];
      if (s.showProgramMarks) prefix += s.programMarks[At(n)].empty() ? J("　") : s.programMarks[At(n)];
      if (s.userMarksPresent) prefix += s.userMarks[At(n)].empty() ? J("　") : s.userMarks[At(n)];
    }
    lines[0].push_back(prefix + text);
    // Lists 2 and 3 show number and name without any mark prefix.
    lines[1].push_back(text);
  }
  return lines;
}

void FormationToggled(bool nowOn, const BetListLayout& layout, HorseChoices& choices) {
  const bool use2 = !layout.headings[1].empty(), use3 = !layout.headings[2].empty();
  for (std::size_t h = 1; h < 19; ++h) {
    if (nowOn) {
      if (use2) choices[1][h] = choices[0][h];
      // List 2 is updated before list 3 for each horse, so list 3 receives the new list 2 value.
      if (use3) choices[2][h] = choices[1][h];
    } else {
      if (use2 && choices[0][h]) choices[1][h] = false;
      // Turning off tests list 2 after its own removal, so a horse of list 1 also leaves list 3.
      if (use3 && (choices[0][h] || choices[1][h])) choices[2][h] = false;
    }
  }
}

void HorseClicked(int list, int h, bool formation, const BetListLayout& layout, const BetHorseSource& source,
                  HorseChoices& choices) {
  if (h < 1 || h > 18 || list < 0 || list > 2) return;
  const std::size_t l = static_cast<std::size_t>(list);
  // choices already hold the click's result; a scratched horse is unset whatever that result was.
  if (!Running(source, h)) {
    choices[l][At(h)] = false;
    return;
  }
  // Only choosing spreads to the later lists; unchoosing leaves them as they are.
  if (formation && choices[l][At(h)]) {
    for (std::size_t next = l + 1; next < 3; ++next) {
      if (!layout.headings[next].empty()) choices[next][At(h)] = true;
    }
  }
  if (list == 1 && layout.singleSecondAxis && choices[1][At(h)]) {
    // Every other horse of list 2 is cleared, so the clicked horse is the only second axis.
    for (std::size_t other = 18; other >= 1; --other) {
      if (other != At(h)) choices[1][other] = false;
    }
  }
}

void ChooseAllOfList(int list, bool formation, const BetListLayout& layout, const BetHorseSource& source,
                     HorseChoices& choices) {
  if (list < 0 || list > 2) return;
  const std::size_t l = static_cast<std::size_t>(list);
  for (int h = 1; h <= source.runnerCount && h <= 18; ++h) {
    const bool running = Running(source, h);
    bool chosen = running;
    if (!formation) {
      // List 1 excludes only the horses of list 2, while list 3 excludes those of both lists
      // before it.
      if (list == 0) chosen = chosen && !choices[1][At(h)];
      if (list == 1) chosen = chosen && !choices[0][At(h)];
      if (list == 2) chosen = chosen && !choices[0][At(h)] && !choices[1][At(h)];
    }
    choices[l][At(h)] = chosen;
    if (formation) {
      for (std::size_t next = l + 1; next < 3; ++next) {
        // In formation, the later used lists are set to exactly the running horses, which replaces
        // their earlier choices.
        if (!layout.headings[next].empty()) choices[next][At(h)] = running;
      }
    }
  }
}

BetSelection SelectionOf(const BetWindowOptions& o, const HorseChoices& choices, int runnerCount) {
  BetSelection s;
  s.type = BetTypeOfButton(o.button);
  s.formation = o.formation;
  s.box = o.box;
  s.multi = o.multi;
  for (std::size_t list = 0; list < 3; ++list) {
    // Horses numbered above runnerCount are left out even when chosen.
    for (int h = 1; h <= runnerCount && h <= 18; ++h) {
      if (choices[list][At(h)]) s.lists[list].push_back(h);
    }
  }
  return s;
}

}  // namespace zk
