/*
 * Computes the reference-bet texts of the prediction tab. ReferenceBetCountFor picks how many
 * pairs to show from confidence, marked runners and limit. MakeReferenceBets writes the first
 * label as pairs, a box or a wheel with a note, and a first line that is too long overflows into
 * the second label. The third label holds either the trio-and-trifecta wheel or box for kind 2,
 * or, for kind 1, quinella-place pairs cut from the first label plus win and place. Byte offsets
 * rely on CP932 double-byte text.
 */
#include "betting/reference_bets.h"

#include <algorithm>

#include "betting/bet_codes.h"
#include "core/text_helpers.h"
#include "platform/text/cp932.h"

namespace zk {

// Below 40 all pairs are counted, cut to a box size of 1, 3, 6 or 10: for n 5 and limit 7, 10
// becomes 6. In the 40s it is 2n-3, cut to the largest odd number within the limit: limit 6 gives
// 5. In the 50s and 60s it is n; in the 70s to 90s it is n-1. At 100 or more the previous count is
// kept.
int ReferenceBetCountFor(int c, int n, int limit, int previousCount) {
  int count = previousCount;
  if (c < 40) {
    count = n * (n - 1) / 2;
    if (count > limit) count = limit <= 2 ? 1 : limit <= 5 ? 3 : limit <= 9 ? 6 : 10;
  } else if (c < 50) {
    count = 2 * n - 3;
    if (count > limit) count = ((limit + 1) / 2) * 2 - 1;
  } else if (c < 70) {
    count = n == 2 || limit <= 2 ? 1 : n;
  } else if (c < 100) {
    count = n - 1;
  }
  return std::min(count, limit);
}

ReferenceBets MakeReferenceBets(const ReferenceBetInput& in) {
  ReferenceBets out;
  out.count = in.previousCount;
  if (!in.predicted) {
    out.labels[0] = J("(右下の「指数計算」ボタンを押すと、参考買い目が表示されます)");
    return out;
  }
  if (in.marked <= 1) {
    out.labels[0] = J("(評価できない馬が多いため、予想印＆参考買い目は表示しません)");
    return out;
  }
  const int c = in.confidence;
  const int L = in.limit;
  // Ranks beyond the marked runners are never read.
  const int n = std::clamp(in.marked, 0, static_cast<int>(in.ranked.size()));
  const auto r = [&](int rank) { return in.ranked[static_cast<std::size_t>(rank - 1)]; };
  const auto num = [](int horse) { return BetNumberText(horse); };
  out.count = ReferenceBetCountFor(c, n, L, in.previousCount);
  const int count = out.count;

  // The heading is three double-byte characters, six bytes, which is why the quinella-place cut at
  // 476 starts at byte 6.
  std::string P = in.kind == 2 ? J("馬単　") : J("馬連　");
  std::string note;
  const auto box = [&](int k) {
    std::string text = J("〔");
    for (int i = 1; i <= k; ++i) text += (i > 1 ? "," : "") + num(r(i));
    return text + J("〕") + ToFullWidth(std::to_string(k)) + J("頭のボックス買い");
  };
  if (in.runners < 3) {
    out.labels[0] = P + J(" 発売なし");
  } else {
    if (in.kind == 2 && c == 30) {
      P += box(std::min(n, 6));
      note = J("表＆裏");
    } else {
      int pairs = 0;
      // Ranks beyond n are skipped. For a quinella the smaller horse number comes first; an exacta
      // keeps rank order.
      const auto pair = [&](int rankA, int rankB) {
        if (rankA > n || rankB > n) return;
        int x = r(rankA), y = r(rankB);
        if (in.kind == 1 && x > y) std::swap(x, y);
        if (++pairs == 4) P += " ";
        P += J("〔") + num(x) + J("－") + num(y) + J("〕");
      };
      // a is the last partner rank of rank 1. Example: c 60, L 5, n 8 gives min(8, 5) = 5, so
      // pairs 1-2 through 1-5; a count of 1 forces only 1-2.
      int a = c < 50 ? (L <= 2 ? 2 : 3)
              : c < 70 ? (L <= 2 ? 2 : L == 3 ? 3 : std::min(n, L))
              : c < 100 ? std::min(n, L + 1)
                        : n;
      if (count == 1) a = 2;
      for (int j = 2; j <= a; ++j) pair(1, j);
      if (count <= 1) {
        note = J("１点買い");
      } else if (c >= 70 || n < 3) {
        note = J("◎を連軸に");
      } else {
        pair(2, 3);
        if (c == 30) {
          if (count > 3) {
            pair(1, 4), pair(2, 4), pair(3, 4);
            if (count > 6) pair(1, 5), pair(2, 5), pair(3, 5), pair(4, 5);
            note = J("ボックス買い");
          }
        } else if (c == 40) {
          if (count <= 3) {
            note = J("ボックス買い");
          } else {
            // Ranks 1 and 2 are paired with ranks 4 onward: with L 7 that runs to rank 5.
            for (int j = 4; j <= std::min(n, (L + 1) / 2 + 1); ++j) pair(1, j), pair(2, j);
            note = in.axisMarks + J("流し");
          }
        } else if (c >= 50 && c < 70) {
          note = J("◎を連軸＋縦目");
        }
      }
    }
    // Pairs are ten bytes each, so the cut at 97 bytes falls between pairs.
    if (P.size() > 97) {
      out.labels[0] = P.substr(0, 97);
      std::string rest = P.substr(97);
      while (rest.size() + 2 <= 94) rest = J("　") + rest;
      if (rest.size() < 94) rest = " " + rest;
      out.labels[1] = J("　 ") + rest + J("（") + note + J("）");
    } else {
      out.labels[0] = P + J(" （") + note + J("）");
    }
  }

  std::string third;
  if (in.kind == 2) {
    third = J("３連複＆単1･2着");
    if (in.runners < 4) {
      third += J(" 発売なし");
    } else if (in.boundary >= 3 && n >= 1) {
      if (c == 30) {
        third += box(std::min(n, 6));
      } else {
        third += J("〔") + num(r(1)) + J("〕から〔");
        for (int i = 2; i <= std::min(in.boundary, n); ++i) third += (i > 2 ? "," : "") + num(r(i));
        third += J("〕へ流し");
      }
    }
  } else {
    third = J("ワイド");
    if (in.runners < 4) {
      third += J(" 発売なし");
    } else {
      // Skips the six-byte heading and takes the first ten-byte pair; with L of 5 or more it also
      // takes the next two pairs.
      if (P.size() > 6) third += P.substr(6, 10);
      if (L >= 5 && P.size() > 16) third += P.substr(16, 20);
    }
    if (c >= 30 && n >= 1) {
      third += J("　単勝〔") + num(r(1)) + J("〕");
      if (c <= 40 && count >= 3 && n >= 2) third += J("〔") + num(r(2)) + J("〕");
      third += J("　複勝〔") + num(r(1)) + J("〕");
    }
  }
  out.labels[2] = third;
  return out;
}

}  // namespace zk
