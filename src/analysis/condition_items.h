#pragma once
// The item lists of the data-analysis page's condition boxes. Both condition sets show the same
// lists; a run reads a box by its item index, so the order of the items is part of the rules.
// Every list but those of the period, the sub-analysis and the two mode boxes has one item that
// means no condition (its none item). Texts are CP932.

#include <string>
#include <vector>

namespace zk {

enum class AnalysisList {
  Keibajou,     // BKeibajouBox: 東京 .. 函館, *全ての
  CourseKind,   // BCourseBox, BZCourseBox: 芝 ダ 平 障 *全
  Mawari,       // BMawariBox: 内回 外回 *全て
  Baba,         // BBabaBox, BZBabaBox: 良 稍重 重 不良 良稍 重不 *全て
  Barei,        // BBareiBox, BZBareiBox: race sex and age terms, *全性齢
  Class,        // BClassBox, BZClassBox: 新馬 .. 重賞, *全ての
  Tousuu,       // BTousuuBoxA/B: ２頭 .. 18頭, *全て
  Kisetsu,      // BKisetsuBox: four seasons, １月 .. 12月, *全て
  Pace,         // BPaceBox: Ｓ Ｍ Ｈ ＳかＭ ＭかＨ *全ての
  Seibetsu,     // BUSeibetsuBox: 牡馬 牝馬 ｾﾝ馬 *全性
  UmaBarei,     // BUBareiBox: ２歳 .. 15歳, ３歳上, ４歳上, *全齢
  Kinryou,      // BKinryouBoxA/B: －10㌔ .. ＋10㌔, *全て, ［任意］
  Taijuu,       // BTaijuuBoxA/B: －20㌔ .. ＋20㌔ by 2, *全て, [任意]
  ZerYosou,     // BZerYosouBox: the program's marks, *全
  NinYosou,     // BNinYosouBox: the user's marks, 無, *全
  Rank18,       // BNinkiBoxA/B, BUmabanBoxA/B, BZNinkiBoxA/B: １ .. 18, *全
  OddsFrom,     // BOddsBoxA: 1.0倍 .. 200倍, *全て, ［任意］
  OddsTo,       // BOddsBoxB: 1.0倍 .. 199.9倍, *全て, ［任意］
  Rotation,     // BRotationBoxA/B: 連闘 .. 36ヶ月, 初出走, *全て
  Kyaku,        // BKyakuBox, BZKyakuBox: styles and corner positions, *全脚質
  KishuMode,    // BKishuBox: が騎乗 へ乗替 から乗替 (no none item)
  KettouPos,    // BKettouBox: 父馬 .. 全３代 (no none item)
  ZChaku,       // BZChakuBoxA/B: １着 .. 18着, 中止 失格 降着 取消, *全着
  ZKyori,       // BZKyoriBoxA/B: 1000m .. 3600m, *全ての
  YearEnd,      // BYearBox: 現在 昨年末 [日付を入力]
  DaysStart,    // BDaysBox: 前２日開催 .. 30年前の始め
  Sub,          // BSubBox: （なし） 脚質別 枠順別
  SubChaku,     // BSubChakuBox: 勝馬 連対 ３着 ５着
};

const std::vector<std::string>& AnalysisListItems(AnalysisList list);

// The item that means no condition: the last item, or the one before the free item of the
// carried-weight, body-weight and win-odds lists; -1 for the lists that have none.
int AnalysisNoneItem(AnalysisList list);

// The item a box of the list stands on at start: its none item, or for the lists without one
// 現在, 開催始めまで, （なし）, 連対, が騎乗 and 父馬.
int AnalysisStartItem(AnalysisList list);

}  // namespace zk
