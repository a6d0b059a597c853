#include "predict/prediction.h"

#include <algorithm>

#include "platform/text/cp932.h"
#include "predict/engine_numbers.h"

namespace zk {

namespace {

int FourthCorner(const EnginePastRun& run) {
  return run.corners.size() >= 8 ? ReadNumber(std::string_view(run.corners).substr(6, 2)) : 0;
}

// Good form: one of the first three finishes (non-zero places) in the first five, or the
// first finish no worse than ninth and better than its fourth-corner position.
bool GoodForm(const EngineRunner& r) {
  int found = 0, p1 = 0, c4 = 0;
  for (const EnginePastRun& run : r.runs) {
    const int p = ReadNumber(run.arrival);
    if (p <= 0) continue;
    if (found == 0) {
      p1 = p;
      c4 = FourthCorner(run);
    }
    if (p <= 5) return true;
    if (++found == 3) break;
  }
  return p1 >= 1 && p1 <= 9 && p1 < c4;
}

class Ranker {
 public:
  Ranker(const EngineCard& card, const BestIndices& best, Prediction& out)
      : card_(card), b_(best), out_(out), n_(card.runnerCount) {}

  void Run() {
    std::array<int, kEngineRunners> scratch{};
    for (int i = 0; i < n_; ++i) {
      scratch[i] = card_.runners[i].scratch;
      score_[i] = 37 - b_.Rank(Best::CardClosing)[i] - b_.Rank(Best::CardSpeed)[i];
    }
    scoreRank_ = RankValues(score_, scratch, n_);
    auto v = [&](Best k) { return &b_.V(k); };
    scoreOrder_ = OrderByRank(scoreRank_, n_,
                              {v(Best::Power), v(Best::CardSpeed), v(Best::CardClosing), v(Best::BestSpeed),
                               v(Best::LastRunSpeed), v(Best::ClosingBest), v(Best::LastRunClosing),
                               v(Best::CardEarly), v(Best::SpeedFallback), v(Best::HeadToHead)});
    out_.markedCount = 0;
    out_.boundary = 0;
    out_.ranked[0] = 0;
    counting_ = true;

    const auto& power = V(Best::Power);
    const auto& closing = V(Best::CardClosing);
    const auto& speed = V(Best::CardSpeed);
    // A: the first picks.
    First(b_.Order(Best::Power), [&](int h) { return power[h] > 500 && Fit(h) >= 1 && Form(h); });
    if (out_.markedCount == 0)
      First(scoreOrder_, [&](int h) { return closing[h] > 500 && speed[h] > 0 && Fit(h) >= 1 && Form(h); });
    First(b_.Order(Best::Power), [&](int h) { return !Picked(h) && power[h] > 500 && Form(h); });
    if (out_.markedCount < 2)
      First(scoreOrder_, [&](int h) { return !Picked(h) && closing[h] > 500 && speed[h] > 0 && Form(h); });
    // B: the best three ranks of the power index and of the ranking score.
    for (int r = 1; r <= 3; ++r) {
      Every(b_.Order(Best::Power), [&](int h) { return b_.Rank(Best::Power)[h] == r && power[h] > 500; });
      Every(scoreOrder_, [&](int h) { return scoreRank_[h] == r && closing[h] > 500 && speed[h] > 0; });
    }
    // C: near the top of speed, closing and best speed.
    for (int r = 1; r <= n_; ++r) {
      NearTop(Best::CardSpeed, r, 0);
      NearTop(Best::CardClosing, r, 500);
      NearTop(Best::BestSpeed, r, 0);
    }
    // D: every runner with a power index.
    Every(b_.Order(Best::Power), [&](int h) { return power[h] > 500; });
    // E: last-run speed, speed over all runs, head-to-head.
    for (int r = 1; r <= n_; ++r) {
      if (card_.surface != J("障")) {
        NearTop(Best::LastRunSpeed, r, 0);
        NearTop(Best::SpeedFallback, r, 0);
      }
      NearTop(Best::HeadToHead, r, 500);
    }
    out_.boundary = out_.markedCount;
    // F: runners the expected pace favours, until three are in.
    for (int k = 0; k < n_ && favoured_ < 3; ++k) {
      const int h = b_.Order(Best::CardEarly)[k] - 1;
      if (Eligible(h) && V(Best::CardEarly)[h] > 0 && Fit(h) == 2) Pick(h);
    }
    counting_ = false;
    // G and H: the near-top scans again, and the closing bests and early speed.
    for (int r = 1; r <= n_; ++r) {
      NearTop(Best::CardSpeed, r, 0);
      NearTop(Best::CardClosing, r, 500);
      NearTop(Best::BestSpeed, r, 0);
      NearTop(Best::LastRunSpeed, r, 0);
      NearTop(Best::SpeedFallback, r, 0);
      NearTop(Best::HeadToHead, r, 500);
    }
    for (int r = 1; r <= n_; ++r) {
      NearTop(Best::ClosingBest, r, 500);
      NearTop(Best::LastRunClosing, r, 500);
      NearTop(Best::CardEarly, r, 0);
    }
    const auto& order = b_.Order(Best::CardSpeed);
    // I to L: the lone front runner, front runners, last-run winners, sharp training.
    if (card_.StyleCount(J("逃")) == 1)
      First(order, [&](int h) { return !Picked(h) && card_.runners[h].style == J("逃") && HasValue(h); });
    Every(order, [&](int h) {
      const EngineRunner& r = card_.runners[h];
      return HasValue(h) && (IsFront(r.style) || IsFront(r.frontExperience));
    });
    Every(order, [&](int h) {
      const EngineRunner& r = card_.runners[h];
      return HasValue(h) && r.runs[0].Exists() && r.runs[0].arrival == "01";
    });
    Every(order, [&](int h) {
      const std::string& t = card_.runners[h].trainingRank;
      return HasValue(h) && (t == J("Ｓ") || t == J("Ａ"));
    });
    if (out_.boundary < 3) out_.boundary = std::min(3, out_.markedCount);
    // The rest in head-to-head order.
    int listed = out_.markedCount;
    if (listed >= 1 && listed < n_) {
      for (int k = 0; k < n_ && listed < n_; ++k) {
        const int h = b_.Order(Best::HeadToHead)[k];
        if (std::find(out_.ranked.begin(), out_.ranked.begin() + listed, h) == out_.ranked.begin() + listed)
          out_.ranked[listed++] = h;
      }
    }
    // Two clear favourites.
    out_.flags[0] = 0;
    if (out_.markedCount >= 2) {
      bool clear = true;
      for (int pos = 0; pos < 2; ++pos) {
        const int h = out_.ranked[pos] - 1;
        clear = clear && power[h] > 500 && b_.Rank(Best::Power)[h] <= 2 && power[h] > ValueAt(Best::Power, 3) &&
                scoreRank_[h] <= 2 && score_[h] > ScoreAt(3) && speed[h] > 0;
      }
      if (clear) out_.flags[0] = 1;
    }
  }

 private:
  const RunnerValues& V(Best k) const { return b_.V(k); }
  int Fit(int h) const { return card_.runners[h].styleFit; }
  bool Form(int h) const { return GoodForm(card_.runners[h]); }
  bool Eligible(int h) const { return card_.runners[h].scratch == 0; }
  bool HasValue(int h) const {
    return V(Best::CardClosing)[h] != 500 || V(Best::CardSpeed)[h] != 0 || V(Best::SpeedFallback)[h] != 0;
  }
  static bool IsFront(const std::string& style) { return style == J("逃") || style == J("先"); }
  bool Picked(int h) const {
    return std::find(out_.ranked.begin(), out_.ranked.begin() + out_.markedCount, h + 1) !=
           out_.ranked.begin() + out_.markedCount;
  }
  // Value of the runner at position pos (1-based) of the value's order; 0 past the field.
  int ValueAt(Best k, int pos) const { return pos <= n_ ? b_.AtPosition(k, pos) : 0; }
  int ScoreAt(int pos) const { return pos <= n_ ? score_[scoreOrder_[pos - 1] - 1] : 0; }

  void Pick(int h) {
    if (Picked(h)) return;
    out_.ranked[out_.markedCount++] = h + 1;
    if (counting_ && Fit(h) == 2) ++favoured_;
  }
  template <class Test>
  void First(const RunnerValues& order, Test test) {
    for (int k = 0; k < n_; ++k) {
      const int h = order[k] - 1;
      if (Eligible(h) && test(h)) {
        Pick(h);
        return;
      }
    }
  }
  template <class Test>
  void Every(const RunnerValues& order, Test test) {
    for (int k = 0; k < n_; ++k) {
      const int h = order[k] - 1;
      if (Eligible(h) && test(h)) Pick(h);
    }
  }
  // Walks the order down to the first runner more than 10 below the runner in second place,
  // picking the runners of rank r whose value is above floor.
  void NearTop(Best k, int r, int floor) {
    const RunnerValues& order = b_.Order(k);
    const int limit = ValueAt(k, 2) - 10;
    for (int pos = 0; pos < n_; ++pos) {
      const int h = order[pos] - 1;
      if (V(k)[h] < limit) break;
      if (b_.Rank(k)[h] == r && Eligible(h) && V(k)[h] > floor) Pick(h);
    }
  }

  const EngineCard& card_;
  const BestIndices& b_;
  Prediction& out_;
  const int n_;
  RunnerValues score_{}, scoreRank_{}, scoreOrder_{};
  int favoured_ = 0;
  bool counting_ = false;
};

}  // namespace

void RankRunners(const EngineCard& card, const BestIndices& best, Prediction& out) {
  Ranker(card, best, out).Run();
}

}  // namespace zk
