/*
 * Builds the twelve-race card of one meeting day. A fixed table of graded races is matched to the
 * day's course, period, day kind and week, and the best three at most take races 11, 10 and 9.
 * Every other race number draws its class, ages, surface, layout, weights rule, prizes and field
 * size from the day's Rng. Each race starts in NewRace for its key and start time, then goes
 * through ApplyGraded or the per-number rules. Finish then fills codes and condition text, which
 * needs ages, class, sex and surface already set. GradedOf rebuilds only the graded races without
 * touching the caller's Rng.
 */
#include "programme.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "names.h"
#include "platform/text/cp932.h"

namespace zk::gen {

// Rows are grouped by month in table order. GradedFor matches rows by course, period, day kind and
// week, where a negative week counts back from the last week of the period. ApplyGraded reads each
// row's kind code to derive ages, its first year to number the edition, and its prize in units of
// 10,000 yen for SetPrizes.
const std::vector<GradedRace>& GradedRaces() {
  static const std::vector<GradedRace> t = {
      // January (中山 京都 中京)
      {"中山金杯", "Nakayama Kimpai", "中山金", 6, 0, 0, 1, kTurf, 2000, "14", 0, '1', 'C', 1952, 4300},
      {"京都金杯", "Kyoto Kimpai", "京都金", 8, 0, 0, 1, kTurf, 1600, "14", 0, '1', 'C', 1963, 4300},
      {"フェアリーステークス", "Fairy Stakes", "フェア", 6, 0, 1, 1, kTurf, 1600, "12", 2, '3', 'C', 1984, 3800},
      {"シンザン記念", "Shinzan Kinen", "シンザ", 8, 0, 1, 1, kTurf, 1600, "12", 0, '2', 'C', 1967, 4000},
      {"日経新春杯", "Nikkei Shinshun Hai", "日経新", 8, 0, 2, 1, kTurf, 2400, "14", 0, '1', 'B', 1954, 5700},
      {"京成杯", "Keisei Hai", "京成杯", 6, 0, 2, 1, kTurf, 2000, "12", 0, '3', 'C', 1961, 4000},
      {"アメリカジョッキークラブカップ", "American Jockey Club Cup", "ＡＪＣ", 6, 0, 3, 1, kTurf, 2200, "14", 0, '2', 'B', 1960, 6200},
      {"東海ステークス", "Tokai Stakes", "東海Ｓ", 7, 0, 3, 1, kDirt, 1800, "14", 0, '2', 'C', 1984, 3800},
      // February (東京 京都 小倉)
      {"根岸ステークス", "Negishi Stakes", "根岸Ｓ", 5, 1, 0, 1, kDirt, 1400, "14", 0, '2', 'C', 1987, 4000},
      {"シルクロードステークス", "Silk Road Stakes", "シルク", 8, 1, 0, 1, kTurf, 1200, "14", 0, '1', 'C', 1996, 4100},
      {"東京新聞杯", "Tokyo Shimbun Hai", "東京新", 5, 1, 1, 1, kTurf, 1600, "14", 0, '2', 'C', 1951, 4300},
      {"きさらぎ賞", "Kisaragi Sho", "きさら", 8, 1, 1, 1, kTurf, 1800, "12", 0, '2', 'C', 1961, 4000},
      {"共同通信杯", "Kyodo News Hai", "共同通", 5, 1, 2, 1, kTurf, 1800, "12", 0, '2', 'C', 1967, 4100},
      {"京都記念", "Kyoto Kinen", "京都記", 8, 1, 2, 1, kTurf, 2200, "14", 0, '2', 'B', 1942, 6200},
      {"フェブラリーステークス", "February Stakes", "フェブ", 5, 1, 3, 1, kDirt, 1600, "14", 0, '4', 'A', 1984, 12000},
      {"小倉大賞典", "Kokura Daishoten", "小倉大", 10, 1, 3, 1, kTurf, 1800, "14", 0, '1', 'C', 1967, 4300},
      // March (中山 阪神 中京)
      {"中山記念", "Nakayama Kinen", "中山記", 6, 2, 0, 1, kTurf, 1800, "14", 0, '2', 'B', 1936, 6200},
      {"チューリップ賞", "Tulip Sho", "チュー", 9, 2, 0, 0, kTurf, 1600, "12", 2, '3', 'B', 1984, 5200},
      {"弥生賞", "Yayoi Sho", "弥生賞", 6, 2, 1, 1, kTurf, 2000, "12", 0, '3', 'B', 1964, 5400},
      {"金鯱賞", "Kinko Sho", "金鯱賞", 7, 2, 1, 1, kTurf, 2000, "14", 0, '2', 'B', 1965, 6700},
      {"アネモネステークス", "Anemone Stakes", "アネモ", 6, 2, 1, 0, kTurf, 1600, "12", 2, '3', 'L', 1979, 2000},
      {"フィリーズレビュー", "Fillies' Revue", "Ｆレビ", 9, 2, 1, 1, kTurf, 1400, "12", 2, '3', 'B', 1967, 5200},
      {"阪神スプリングジャンプ", "Hanshin Spring Jump", "阪神ス", 9, 2, 1, 0, kJump, 3900, "19", 0, '2', 'G', 1999, 5500},
      {"スプリングステークス", "Spring Stakes", "スプＳ", 6, 2, 2, 1, kTurf, 1800, "12", 0, '2', 'B', 1952, 5400},
      {"阪神大賞典", "Hanshin Daishoten", "阪神大", 9, 2, 2, 1, kTurf, 3000, "14", 0, '2', 'B', 1953, 6700},
      {"若葉ステークス", "Wakaba Stakes", "若葉Ｓ", 9, 2, 3, 0, kTurf, 2000, "12", 0, '3', 'L', 1986, 2000},
      {"高松宮記念", "Takamatsunomiya Kinen", "高松宮", 7, 2, 3, 1, kTurf, 1200, "14", 0, '4', 'A', 1971, 17000},
      // April (中山 阪神 福島)
      {"大阪杯", "Osaka Hai", "大阪杯", 9, 3, 0, 1, kTurf, 2000, "14", 0, '4', 'A', 1957, 30000},
      {"ダービー卿チャレンジトロフィー", "Lord Derby Challenge Trophy", "ダービ", 6, 3, 0, 0, kTurf, 1600, "14", 0, '1', 'C', 1969, 4300},
      {"桜花賞", "Oka Sho", "桜花賞", 9, 3, 1, 1, kTurf, 1600, "12", 2, '4', 'A', 1939, 14000},
      {"ニュージーランドトロフィー", "New Zealand Trophy", "ＮＺＴ", 6, 3, 1, 0, kTurf, 1600, "12", 0, '2', 'B', 1983, 5400},
      {"中山グランドジャンプ", "Nakayama Grand Jump", "中山Ｇ", 6, 3, 2, 0, kJump, 4250, "19", 0, '4', 'F', 1999, 6600},
      {"皐月賞", "Satsuki Sho", "皐月賞", 6, 3, 2, 1, kTurf, 2000, "12", 0, '4', 'A', 1939, 20000},
      {"アンタレスステークス", "Antares Stakes", "アンタ", 9, 3, 2, 1, kDirt, 1800, "14", 0, '2', 'C', 1996, 4000},
      {"福島牝馬ステークス", "Fukushima Himba Stakes", "福島牝", 3, 3, 3, 0, kTurf, 1800, "14", 2, '2', 'C', 2004, 4000},
      // May (東京 京都 新潟)
      {"フローラステークス", "Flora Stakes", "フロラ", 5, 4, 0, 1, kTurf, 2000, "12", 2, '3', 'B', 1986, 5200},
      {"マイラーズカップ", "Milers Cup", "マイラ", 8, 4, 0, 1, kTurf, 1600, "14", 0, '2', 'B', 1970, 5900},
      {"天皇賞（春）", "Tenno Sho (Spring)", "天皇賞", 8, 4, 1, 1, kTurf, 3200, "14", 0, '4', 'A', 1938, 30000},
      {"青葉賞", "Aoba Sho", "青葉賞", 5, 4, 1, 0, kTurf, 2400, "12", 0, '3', 'B', 1984, 5400},
      {"スイートピーステークス", "Sweet Pea Stakes", "スイー", 5, 4, 1, 1, kTurf, 1800, "12", 2, '3', 'L', 1992, 2000},
      {"京都ハイジャンプ", "Kyoto High Jump", "京都ハ", 8, 4, 2, 0, kJump, 3930, "19", 0, '2', 'G', 1999, 5000},
      {"ＮＨＫマイルカップ", "NHK Mile Cup", "ＮＨＫ", 5, 4, 2, 1, kTurf, 1600, "12", 0, '4', 'A', 1996, 13000},
      {"京都新聞杯", "Kyoto Shimbun Hai", "京都新", 8, 4, 2, 0, kTurf, 2200, "12", 0, '2', 'B', 1953, 5400},
      {"プリンシパルステークス", "Principal Stakes", "プリン", 5, 4, 2, 0, kTurf, 2000, "12", 0, '3', 'L', 1994, 2000},
      {"新潟大賞典", "Niigata Daishoten", "新潟大", 4, 4, 2, 1, kTurf, 2000, "14", 0, '1', 'C', 1979, 4300},
      {"ヴィクトリアマイル", "Victoria Mile", "ヴィク", 5, 4, 3, 1, kTurf, 1600, "14", 2, '4', 'A', 2006, 13000},
      // Late May and June (東京 阪神 函館)
      {"優駿牝馬", "Yushun Himba", "優駿牝", 5, 5, 0, 1, kTurf, 2400, "12", 2, '4', 'A', 1938, 15000},
      {"東京優駿", "Tokyo Yushun", "東京優", 5, 5, 1, 1, kTurf, 2400, "12", 0, '4', 'A', 1932, 30000},
      {"安田記念", "Yasuda Kinen", "安田記", 5, 5, 2, 1, kTurf, 1600, "13", 0, '4', 'A', 1951, 18000},
      {"鳴尾記念", "Naruo Kinen", "鳴尾記", 9, 5, 2, 0, kTurf, 2000, "13", 0, '2', 'C', 1951, 4300},
      {"エプソムカップ", "Epsom Cup", "エプソ", 5, 5, 3, 1, kTurf, 1800, "13", 0, '2', 'C', 1984, 4300},
      {"東京ジャンプステークス", "Tokyo Jump Stakes", "東京ジ", 5, 5, 3, 0, kJump, 3110, "18", 0, '2', 'H', 1999, 3000},
      {"函館スプリントステークス", "Hakodate Sprint Stakes", "函館ス", 2, 5, 3, 1, kTurf, 1200, "13", 0, '2', 'C', 1994, 4300},
      {"マーメイドステークス", "Mermaid Stakes", "マーメ", 9, 5, 3, 1, kTurf, 2000, "13", 2, '1', 'C', 1996, 4000},
      {"宝塚記念", "Takarazuka Kinen", "宝塚記", 9, 5, 4, 1, kTurf, 2200, "13", 0, '4', 'A', 1960, 22000},
      // July (福島 中京 函館)
      {"ラジオＮＩＫＫＥＩ賞", "Radio Nikkei Sho", "ラジオ", 3, 6, 0, 1, kTurf, 1800, "12", 0, '1', 'C', 1952, 4300},
      {"ＣＢＣ賞", "CBC Sho", "ＣＢＣ", 7, 6, 0, 1, kTurf, 1200, "13", 0, '1', 'C', 1965, 4300},
      {"七夕賞", "Tanabata Sho", "七夕賞", 3, 6, 1, 1, kTurf, 2000, "13", 0, '1', 'C', 1965, 4300},
      {"函館記念", "Hakodate Kinen", "函館記", 2, 6, 2, 1, kTurf, 2000, "13", 0, '1', 'C', 1965, 4300},
      {"中京記念", "Chukyo Kinen", "中京記", 7, 6, 3, 1, kTurf, 1600, "13", 0, '1', 'C', 1953, 4300},
      {"函館２歳ステークス", "Hakodate Nisai Stakes", "函館２", 2, 6, 3, 0, kTurf, 1200, "11", 0, '3', 'C', 1969, 3100},
      // August (新潟 小倉 札幌)
      {"アイビスサマーダッシュ", "Ibis Summer Dash", "アイビ", 4, 7, 0, 1, kTurf, 1000, "13", 0, '2', 'C', 2001, 4100},
      {"クイーンステークス", "Queen Stakes", "クイン", 1, 7, 0, 1, kTurf, 1800, "13", 2, '2', 'C', 1953, 3800},
      {"小倉記念", "Kokura Kinen", "小倉記", 10, 7, 1, 1, kTurf, 2000, "13", 0, '1', 'C', 1965, 4300},
      {"関屋記念", "Sekiya Kinen", "関屋記", 4, 7, 2, 1, kTurf, 1600, "13", 0, '2', 'C', 1966, 4300},
      {"小倉サマージャンプ", "Kokura Summer Jump", "小倉サ", 10, 7, 2, 0, kJump, 3390, "18", 0, '2', 'H', 1999, 3000},
      {"札幌記念", "Sapporo Kinen", "札幌記", 1, 7, 3, 1, kTurf, 2000, "13", 0, '4', 'B', 1965, 7000},
      {"北九州記念", "Kitakyushu Kinen", "北九州", 10, 7, 3, 1, kTurf, 1200, "13", 0, '1', 'C', 1966, 4300},
      {"新潟ジャンプステークス", "Niigata Jump Stakes", "新潟ジ", 4, 7, 3, 0, kJump, 3250, "18", 0, '2', 'H', 1999, 3000},
      {"新潟２歳ステークス", "Niigata Nisai Stakes", "新潟２", 4, 7, 3, 0, kTurf, 1600, "11", 0, '3', 'C', 1981, 3100},
      {"新潟記念", "Niigata Kinen", "新潟記", 4, 7, 4, 1, kTurf, 2000, "13", 0, '1', 'C', 1965, 4300},
      {"キーンランドカップ", "Keeneland Cup", "キーン", 1, 7, 4, 1, kTurf, 1200, "13", 0, '2', 'C', 1996, 4300},
      {"小倉２歳ステークス", "Kokura Nisai Stakes", "小倉２", 10, 7, 4, 1, kTurf, 1200, "11", 0, '3', 'C', 1981, 3100},
      // September (中山 阪神 札幌)
      {"紫苑ステークス", "Shion Stakes", "紫苑Ｓ", 6, 8, 0, 0, kTurf, 2000, "12", 2, '2', 'B', 2000, 5200},
      {"京成杯オータムハンデキャップ", "Keisei Hai Autumn Handicap", "京成Ａ", 6, 8, 1, 1, kTurf, 1600, "13", 0, '1', 'C', 1956, 4100},
      {"セントウルステークス", "Centaur Stakes", "セウル", 9, 8, 1, 1, kTurf, 1200, "13", 0, '2', 'B', 1987, 5900},
      {"ローズステークス", "Rose Stakes", "ローズ", 9, 8, 2, 1, kTurf, 1800, "12", 2, '3', 'B', 1983, 5200},
      {"セントライト記念", "St. Lite Kinen", "セント", 6, 8, 2, 1, kTurf, 2200, "12", 0, '3', 'B', 1947, 5400},
      {"神戸新聞杯", "Kobe Shimbun Hai", "神戸新", 9, 8, 3, 1, kTurf, 2400, "12", 0, '3', 'B', 1953, 5400},
      {"オールカマー", "All Comers", "オール", 6, 8, 3, 0, kTurf, 2200, "13", 0, '2', 'B', 1955, 6700},
      {"シリウスステークス", "Sirius Stakes", "シリウ", 9, 8, 3, 0, kDirt, 2000, "13", 0, '1', 'C', 1997, 3800},
      {"スプリンターズステークス", "Sprinters Stakes", "スプリ", 6, 8, 3, 1, kTurf, 1200, "13", 0, '4', 'A', 1967, 17000},
      // October (東京 京都 新潟)
      {"サウジアラビアロイヤルカップ", "Saudi Arabia Royal Cup", "サウジ", 5, 9, 0, 0, kTurf, 1600, "11", 0, '3', 'C', 2015, 3300},
      {"毎日王冠", "Mainichi Okan", "毎日王", 5, 9, 0, 1, kTurf, 1800, "13", 0, '2', 'B', 1950, 6700},
      {"府中牝馬ステークス", "Fuchu Himba Stakes", "府中牝", 5, 9, 1, 0, kTurf, 1800, "13", 2, '2', 'B', 1953, 5500},
      {"京都大賞典", "Kyoto Daishoten", "京都大", 8, 9, 1, 1, kTurf, 2400, "13", 0, '2', 'B', 1966, 6700},
      {"秋華賞", "Shuka Sho", "秋華賞", 8, 9, 2, 1, kTurf, 2000, "12", 2, '4', 'A', 1996, 11000},
      {"富士ステークス", "Fuji Stakes", "富士Ｓ", 5, 9, 3, 0, kTurf, 1600, "13", 0, '2', 'B', 1998, 5900},
      {"菊花賞", "Kikuka Sho", "菊花賞", 8, 9, 3, 1, kTurf, 3000, "12", 0, '4', 'A', 1938, 20000},
      // November (東京 京都 福島)
      {"スワンステークス", "Swan Stakes", "スワン", 8, 10, 0, 0, kTurf, 1400, "13", 0, '2', 'B', 1958, 5900},
      {"天皇賞（秋）", "Tenno Sho (Autumn)", "天皇賞", 5, 10, 0, 1, kTurf, 2000, "13", 0, '4', 'A', 1937, 30000},
      {"京王杯２歳ステークス", "Keio Hai Nisai Stakes", "京王杯", 5, 10, 1, 0, kTurf, 1400, "11", 0, '3', 'B', 1965, 3800},
      {"京都ジャンプステークス", "Kyoto Jump Stakes", "京都ジ", 8, 10, 1, 0, kJump, 3170, "18", 0, '2', 'H', 1999, 3000},
      {"アルゼンチン共和国杯", "Copa Republica Argentina", "アルゼ", 5, 10, 1, 1, kTurf, 2500, "13", 0, '1', 'B', 1963, 5700},
      {"武蔵野ステークス", "Musashino Stakes", "武蔵野", 5, 10, 2, 0, kDirt, 1600, "13", 0, '2', 'C', 1996, 4000},
      {"エリザベス女王杯", "Queen Elizabeth II Cup", "エリザ", 8, 10, 2, 1, kTurf, 2200, "13", 2, '4', 'A', 1976, 13000},
      {"福島記念", "Fukushima Kinen", "福島記", 3, 10, 2, 1, kTurf, 2000, "13", 0, '1', 'C', 1965, 4300},
      {"東京スポーツ杯２歳ステークス", "Tokyo Sports Hai Nisai Stakes", "東スポ", 5, 10, 3, 0, kTurf, 1800, "11", 0, '3', 'B', 1996, 4000},
      {"マイルチャンピオンシップ", "Mile Championship", "マイル", 8, 10, 3, 1, kTurf, 1600, "13", 0, '4', 'A', 1984, 18000},
      {"京都２歳ステークス", "Kyoto Nisai Stakes", "京都２", 8, 10, 4, 0, kTurf, 2000, "11", 0, '3', 'C', 2014, 3800},
      {"ジャパンカップ", "Japan Cup", "ジャパ", 5, 10, 4, 1, kTurf, 2400, "13", 0, '4', 'A', 1981, 50000},
      // December (中山 阪神 中京)
      {"ステイヤーズステークス", "Stayers Stakes", "ステイ", 6, 11, 0, 0, kTurf, 3600, "13", 0, '2', 'B', 1967, 6200},
      {"チャンピオンズカップ", "Champions Cup", "チャン", 7, 11, 0, 1, kDirt, 1800, "13", 0, '4', 'A', 2000, 12000},
      {"カペラステークス", "Capella Stakes", "カペラ", 6, 11, 1, 1, kDirt, 1200, "13", 0, '2', 'C', 2008, 4000},
      {"阪神ジュベナイルフィリーズ", "Hanshin Juvenile Fillies", "阪神Ｊ", 9, 11, 1, 1, kTurf, 1600, "11", 2, '3', 'A', 1949, 6500},
      {"ターコイズステークス", "Turquoise Stakes", "ターコ", 6, 11, 2, 0, kTurf, 1600, "13", 2, '1', 'C', 2015, 4100},
      {"朝日杯フューチュリティステークス", "Asahi Hai Futurity Stakes", "朝日杯", 9, 11, 2, 1, kTurf, 1600, "11", 0, '3', 'A', 1949, 7000},
      {"阪神カップ", "Hanshin Cup", "阪神Ｃ", 9, 11, -1, 0, kTurf, 1400, "13", 0, '2', 'B', 2006, 6700},
      {"中山大障害", "Nakayama Daishogai", "中山大", 6, 11, -1, 0, kJump, 4100, "18", 0, '4', 'F', 1934, 6600},
      {"ホープフルステークス", "Hopeful Stakes", "ホープ", 6, 11, -1, 0, kTurf, 2000, "11", 0, '3', 'A', 1984, 7000},
      {"有馬記念", "Arima Kinen", "有馬記", 6, 11, -1, 1, kTurf, 2500, "13", 0, '4', 'A', 1956, 50000},
  };
  return t;
}

namespace {

// Short forms of a race name: ステークス as Ｓ, カップ as Ｃ, トロフィー as Ｔ.
std::string Abbreviate(std::string s) {
  // Replaces only the first occurrence of each long word, in list order. For example,
  // 朝日杯フューチュリティステークス becomes 朝日杯フューチュリティＳ and then 朝日杯ＦＳ.
  const std::pair<const char*, const char*> reps[] = {
      {"ステークス", "Ｓ"}, {"カップ", "Ｃ"}, {"トロフィー", "Ｔ"}, {"ハンデキャップ", "Ｈ"},
      {"チャンピオンシップ", "ＣＳ"}, {"フューチュリティ", "Ｆ"}, {"ジュベナイルフィリーズ", "ＪＦ"}};
  for (const auto& [from, to] : reps) {
    const std::string& f = J(from);
    auto p = s.find(f);
    if (p != std::string::npos) s.replace(p, f.size(), J(to));
  }
  return s;
}

// Sort key for GradedFor: A first, then F, B, C, G and H, and any other letter last.
int GradeRank(char g) {
  switch (g) {
    case 'A': return 0;
    case 'F': return 1;
    case 'B': return 2;
    case 'C': return 3;
    case 'G': return 4;
    case 'H': return 5;
    default: return 6;
  }
}

// Picks by layout weight among the layouts of surface s whose distance lies within [minDistance,
// maxDistance]. It returns nullptr when none qualify, so the caller can try the other surface.
const CourseLayout* PickLayout(const Racecourse& c, Surface s, Rng& rng, int maxDistance, int minDistance = 0) {
  std::vector<const CourseLayout*> ls;
  std::vector<double> w;
  for (const auto* l : c.Of(s)) {
    if (l->distance > maxDistance || l->distance < minDistance) continue;
    ls.push_back(l);
    w.push_back(l->weight);
  }
  if (ls.empty()) return nullptr;
  return ls[rng.Weighted(w)];
}

// The layout of surface s nearest to distance. Ties keep the first one listed, because the
// comparison is strict. It returns nullptr when the course has no layout of that surface, which
// ApplyGraded handles with a fallback track.
const CourseLayout* LayoutFor(const Racecourse& c, Surface s, int distance) {
  const CourseLayout* best = nullptr;
  for (const auto* l : c.Of(s)) {
    if (!best || std::abs(l->distance - distance) < std::abs(best->distance - distance)) best = l;
  }
  return best;
}

// A count of 10,000 yen expressed in 100 yen units; for example, 4300 becomes 430000.
std::int64_t Man(int man) { return static_cast<std::int64_t>(man) * 100; }  // 10,000 yen in 100 yen

// Prizes for places one to five are 100%, 40%, 25%, 15% and 10% of firstMan, each rounded to whole
// units of 10,000 yen. For 4300 that gives 4300, 1720, 1075, 645 and 430.
void SetPrizes(Race& r, int firstMan) {
  static const double ratio[5] = {1.0, 0.4, 0.25, 0.15, 0.10};
  for (int j = 0; j < 5; ++j) r.prizes[static_cast<std::size_t>(j)] = Man(static_cast<int>(std::lround(firstMan * ratio[j])));
  if (r.special || r.grade != ' ') {
    // Added money of the registration fees: a small part of the prize, for the first three.
    std::int64_t pool = Man(firstMan) / 25;
    // The pool is one twenty-fifth of first prize. The first three places share it 70/20/10, each
    // share rounded down to a multiple of 10 units of 100 yen. For 4300 the pool is 17200, giving
    // 12040, 3440 and 1720.
    r.added[0] = pool * 7 / 10 / 10 * 10;
    r.added[1] = pool * 2 / 10 / 10 * 10;
    r.added[2] = pool / 10 / 10 * 10;
  }
}

// Returns UTF-8; Finish converts the whole condition text at once.
std::string AgeText(const Race& r) {
  if (r.surface == kJump) return r.olderOnly ? "障害４歳以上" : "障害３歳以上";
  if (r.maxAge == 2) return "２歳";
  if (r.maxAge == 3) return "３歳";
  return r.olderOnly ? "４歳以上" : "３歳以上";
}

std::string ClassText(RaceClass c) {
  switch (c) {
    case kNewcomer: return "新馬";
    case kMaiden: return "未勝利";
    case kWin1: return "１勝クラス";
    case kWin2: return "２勝クラス";
    case kWin3: return "３勝クラス";
    default: return "オープン";
  }
}

const char* ClassCode(RaceClass c) {
  switch (c) {
    case kNewcomer: return "701";
    case kMaiden: return "703";
    case kWin1: return "005";
    case kWin2: return "010";
    case kWin3: return "016";
    default: return "999";
  }
}

// Fills the codes, texts and weights rule that follow from class, ages and sex.
void Finish(Race& r, Rng& rng) {
  // The kind code comes from surface and ages. ApplyGraded reads the same codes back from a table
  // row (11, 12, 14 and 19) to set ages, so both mappings must stay consistent.
  if (r.surface == kJump) {
    r.kind = r.olderOnly ? "19" : "18";
  } else if (r.maxAge == 2) {
    r.kind = "11";
  } else if (r.maxAge == 3) {
    r.kind = "12";
  } else {
    r.kind = r.olderOnly ? "14" : "13";
  }
  const char* code = ClassCode(r.cls);
  // Four age slots plus a final slot, all "000" except the final one. The class code then goes
  // into the slot for two-year-olds, for three-year-olds, or for the older slots. A race for three
  // and up also fills the three-year-old slot.
  r.cond = {"000", "000", "000", "000", code};
  if (r.maxAge == 2) {
    r.cond[0] = code;
  } else if (r.maxAge == 3) {
    r.cond[1] = code;
  } else {
    if (!r.olderOnly) r.cond[1] = code;
    r.cond[2] = code;
    r.cond[3] = code;
  }
  if (!IsGraded(r.grade)) {
    // Races for young horses with classes up to kMaiden in enum order draw '0' or 'A' at even
    // odds. An open listed race gets 'N'.
    char first = (r.maxAge <= 3 && r.cls <= kMaiden) ? (rng.Chance(0.5) ? '0' : 'A') : 'A';
    if (r.cls == kOpen && r.grade == 'L') first = 'N';
    char third = r.cls >= kWin1 ? (rng.Chance(0.6) ? '1' : '0') : '0';
    // The middle character is '2' only for filly races. The last is '1' 60% of the time for
    // classes from kWin1 up, otherwise '0'.
    r.symbol = {first, r.sexOnly == 2 ? '2' : '0', third};
  } else {
    r.symbol = {'N', r.sexOnly == 2 ? '2' : '0', '1'};
  }
  // Flat filly races put 牝馬 between age and class, so ３歳 with 未勝利 becomes ３歳牝馬未勝利.
  std::string text = (r.sexOnly == 2 && r.surface != kJump ? AgeText(r) + "牝馬" : AgeText(r)) + ClassText(r.cls);
  r.conditionName = Utf8ToCp932(text);
}

// The race stores a pointer to day, so the MeetingDay must outlive the returned races. The key is
// the date text followed by two digits each for course, kaiji, nichiji and race number.
Race NewRace(const MeetingDay& day, int raceNo) {
  Race r;
  r.day = &day;
  r.raceNo = raceNo;
  char key[64];
  std::snprintf(key, sizeof key, "%s%02d%02d%02d%02d", day.date.Text().c_str(), day.course, day.kaiji,
                day.nichiji, raceNo);
  r.key = key;
  // Start times: the first race at ten, about every 33 minutes, the racecourses of a day
  // five minutes apart.
  int minutes = 600 + 5 * day.slot + 33 * (raceNo - 1);
  // Minutes from midnight written as hhmm. For slot 1, race 11: 600 + 5 + 330 = 935 minutes, which
  // gives 1535.
  r.startTime = (minutes / 60) * 100 + minutes % 60;
  return r;
}

// A graded race is always open and special. Ages follow the row's kind code: 11 gives
// two-year-olds only, 12 three-year-olds only, 14 and 19 four and up with olderOnly set, and
// anything else three and up.
void ApplyGraded(Race& r, const GradedRace& g, const Racecourse& course) {
  r.grade = g.grade;
  r.cls = kOpen;
  r.special = true;
  r.surface = g.surface;
  r.distance = g.distance;
  const CourseLayout* l = LayoutFor(course, g.surface, g.distance);
  // A fixed track code is used when the course has no layout of that surface.
  r.track = l ? l->track : (g.surface == kDirt ? "24" : "17");
  r.sexOnly = g.sexOnly;
  r.weightRule = g.weightRule;
  std::string kind = g.kind;
  r.minAge = kind == "11" ? 2 : kind == "12" ? 3 : kind == "14" || kind == "19" ? 4 : 3;
  r.maxAge = kind == "11" ? 2 : kind == "12" ? 3 : 99;
  r.olderOnly = kind == "14" || kind == "19";
  r.name = Utf8ToCp932(g.name);
  r.latinName = g.english;
  r.short3 = Utf8ToCp932(g.short3);
  // The ten- and six-character short names come from the abbreviated name, while the
  // three-character form is taken from the table as written.
  std::string ab = Abbreviate(r.name);
  r.short10 = FirstChars(ab, 10);
  r.short6 = FirstChars(ab, 6);
  // The race's first year counts as edition 1.
  r.edition = r.day->date.Year() - g.firstYear + 1;
  std::uint64_t h = 0;
  // A base-131 polynomial over the name's bytes, so one graded race always gets the same specialNo
  // in the range 1 to 9000, whatever the day.
  for (char c : std::string(g.name)) h = h * 131 + static_cast<unsigned char>(c);
  r.specialNo = 1 + static_cast<int>(h % 9000);
  SetPrizes(r, g.prize);
}

// Graded races of the day at its racecourse, best first.
std::vector<const GradedRace*> GradedFor(const MeetingDay& day) {
  // A negative week counts from the end of the period: with 5 weeks, week −1 becomes 4. The stable
  // sort keeps table order among equal grades. At most three are kept, because only races 11, 10
  // and 9 hold graded races.
  std::vector<const GradedRace*> graded;
  for (const auto& g : GradedRaces()) {
    if (g.course != day.course || g.period != day.period || g.dayKind != day.dayKind) continue;
    int week = g.week >= 0 ? g.week : day.weeksInPeriod + g.week;
    if (week != day.weekInPeriod) continue;
    graded.push_back(&g);
  }
  std::stable_sort(graded.begin(), graded.end(),
                   [](const GradedRace* a, const GradedRace* b) { return GradeRank(a->grade) < GradeRank(b->grade); });
  if (graded.size() > 3) graded.resize(3);
  return graded;
}

}  // namespace

// Numbers the races as BuildProgramme does, best at 11. Its own Rng seeded with 1 serves Finish,
// so the caller's stream is not consumed.
std::vector<Race> GradedOf(const MeetingDay& day) {
  Rng rng(1);
  std::vector<Race> out;
  auto graded = GradedFor(day);
  for (std::size_t i = 0; i < graded.size(); ++i) {
    Race r = NewRace(day, 11 - static_cast<int>(i));
    ApplyGraded(r, *graded[i], CourseByCode(day.course));
    Finish(r, rng);
    out.push_back(std::move(r));
  }
  return out;
}

std::vector<Race> BuildProgramme(const MeetingDay& day, Rng& rng) {
  const Racecourse& course = CourseByCode(day.course);
  const int month = day.date.Month();
  const int dom = day.date.Day();
  // Season rules by date: two-year-olds race from June, two-year maidens from 15 July, three-year
  // maidens until 10 September, and three-year newcomers until the end of February. These windows
  // overlap, so at least one maiden age always runs.
  const bool twoYearOlds = month >= 6;
  const bool twoYearMaidens = month >= 8 || (month == 7 && dom >= 15);
  const bool threeYearMaidens = month <= 8 || (month == 9 && dom <= 10);
  const bool threeYearNewcomers = month <= 2;
  const bool spring = month <= 5;  // older races are for four-year-olds and up
  const bool jumps = !course.Of(kJump).empty();

  const std::vector<const GradedRace*> graded = GradedFor(day);

  std::vector<Race> races;
  for (int no = 1; no <= 12; ++no) {
    Race r = NewRace(day, no);
    const GradedRace* g = nullptr;
    if (no == 11 && !graded.empty()) g = graded[0];
    if (no == 10 && graded.size() > 1) g = graded[1];
    if (no == 9 && graded.size() > 2) g = graded[2];
    if (g) {
      ApplyGraded(r, *g, course);
      Finish(r, rng);
      // A and F races aim for 18 runners 80% of the time, otherwise 14 to 17. Other graded races
      // draw from Normal(14, 2.5), truncated and clamped to 8–18. Jump races then override that
      // with Normal(12, 2) clamped to 8–16.
      r.targetField = g->grade == 'A' || g->grade == 'F' ? (rng.Chance(0.8) ? 18 : rng.Int(14, 17))
                                                         : std::clamp(static_cast<int>(rng.Normal(14, 2.5)), 8, 18);
      if (g->surface == kJump) r.targetField = std::clamp(static_cast<int>(rng.Normal(12, 2)), 8, 16);
      races.push_back(std::move(r));
      continue;
    }
    // The class, ages and kind of the race number.
    auto maidenAges = [&]() {
      // When both maiden ages run, three-year-olds are chosen 55% of the time; otherwise the one
      // running age is used.
      bool three = threeYearMaidens && (!twoYearMaidens || rng.Chance(0.55));
      r.minAge = r.maxAge = three ? 3 : 2;
    };
    // In spring, threeOnly is the chance of a race for three-year-olds only; the rest are for four
    // and up with olderOnly set. Outside spring the race is for three and up.
    auto older = [&](double threeOnly) {
      if (spring && rng.Chance(threeOnly)) {
        r.minAge = r.maxAge = 3;
      } else {
        r.minAge = spring ? 4 : 3;
        r.maxAge = 99;
        r.olderOnly = spring;
      }
    };
    // The one draw u decides the main branch of every race number, and further chances draw
    // separately.
    double u = rng.Uniform();
    bool jumpRace = false;
    switch (no) {
      case 1:
      case 2:
      case 3:
        r.cls = kMaiden;
        maidenAges();
        break;
      case 4:
        // Race 4 becomes a jump race 80% of the time on day kind 0 at a course with jump layouts.
        // Seven in ten of those are maiden races.
        if (jumps && day.dayKind == 0 && u < 0.8) {
          jumpRace = true;
          r.cls = rng.Chance(0.7) ? kMaiden : kOpen;
        } else {
          r.cls = kMaiden;
          maidenAges();
        }
        break;
      case 5:
        // Race 5 is for newcomers whenever two-year-olds run. Early in the year it is a three-year
        // newcomer race 40% of the time. Otherwise it is a maiden race.
        if (twoYearOlds || (threeYearNewcomers && u < 0.4)) {
          r.cls = kNewcomer;
          r.minAge = r.maxAge = twoYearOlds ? 2 : 3;
        } else {
          r.cls = kMaiden;
          maidenAges();
        }
        break;
      case 6:
        if (twoYearOlds && u < 0.5) {
          r.cls = kNewcomer;
          r.minAge = r.maxAge = 2;
        } else {
          r.cls = kWin1;
          older(0.6);
        }
        break;
      case 7:
        r.cls = kWin1;
        older(0.3);
        break;
      case 8:
        // Race 8 is a Win2 race when u is below 0.45, otherwise Win1. Only Win1 races keep a 20%
        // spring chance of being for three-year-olds only, and 40% of all race 8s are specials.
        r.cls = u < 0.45 ? kWin2 : kWin1;
        older(r.cls == kWin1 ? 0.2 : 0.0);
        r.special = rng.Chance(0.4);
        break;
      case 9:
        r.special = true;
        // From September, 30% of race 9s are Win1 races for two-year-olds. In spring, 40% are Win1
        // races for three-year-olds. The rest are Win1 or Win2 for older horses.
        if (month >= 9 && u < 0.3) {
          r.cls = kWin1;
          r.minAge = r.maxAge = 2;
        } else if (spring && u < 0.4) {
          r.cls = kWin1;
          r.minAge = r.maxAge = 3;
        } else {
          r.cls = rng.Chance(0.5) ? kWin1 : kWin2;
          older(0.0);
        }
        break;
      case 10:
        r.special = true;
        r.cls = u < 0.55 ? kWin2 : kWin3;
        older(0.0);
        break;
      case 11:
        r.special = true;
        // 60% of race 11s are open races. In spring a quarter of those are for three-year-olds
        // only, from September 12% are for two-year-olds only, and 35% are listed. The rest are
        // Win3 races.
        if (u < 0.6) {
          r.cls = kOpen;
          if (spring && rng.Chance(0.25)) {
            r.minAge = r.maxAge = 3;
          } else if (month >= 9 && rng.Chance(0.12)) {
            r.minAge = r.maxAge = 2;
          } else {
            older(0.0);
          }
          if (rng.Chance(0.35)) r.grade = 'L';
        } else {
          r.cls = kWin3;
          older(0.0);
        }
        break;
      default:
        // Race 12 is Win1 or Win2 at even odds, and 30% of them are specials.
        r.cls = u < 0.5 ? kWin1 : kWin2;
        older(0.0);
        r.special = rng.Chance(0.3);
        break;
    }
    if (jumpRace) {
      r.surface = kJump;
      // Jump ages replace whatever the number's rules set: four and up in spring, three and up
      // otherwise.
      r.minAge = spring ? 4 : 3;
      r.maxAge = 99;
      r.olderOnly = spring;
      const CourseLayout* l = PickLayout(course, kJump, rng, 9999);
      r.distance = l->distance;
      r.track = l->track;
    } else {
      // Turf is chosen with 60% odds for specials and two-year-old races, and 48% otherwise.
      double turfShare = r.special ? 0.6 : r.maxAge == 2 ? 0.6 : 0.48;
      Surface s = rng.Chance(turfShare) ? kTurf : kDirt;
      // Two-year-old races and newcomer races are limited to 2000 m; other races have no practical
      // limit.
      int maxD = r.maxAge == 2 ? 2000 : 9999;
      int minD = 0;
      if (r.cls == kNewcomer) maxD = std::min(maxD, 2000);
      const CourseLayout* l = PickLayout(course, s, rng, maxD, minD);
      // If the chosen surface has no fitting layout, the other surface is tried.
      if (!l) l = PickLayout(course, s == kTurf ? kDirt : kTurf, rng, maxD, minD);
      r.surface = l->surface;
      r.distance = l->distance;
      r.track = l->track;
    }
    // Flat races up to Win2 in enum order are for fillies 13% of the time.
    if (r.surface != kJump && r.cls <= kWin2 && rng.Chance(0.13)) r.sexOnly = 2;
    // Weights rule: age weights for the young, fixed weights for ordinary older races,
    // handicaps and allowances for specials.
    bool young = r.maxAge <= 3;
    // Ordinary races use a fixed rule by age. Specials draw: open races for young horses use '3'
    // 60% of the time and otherwise '2'. Older open races use '2', '1' or '4' at 55/30/15. Other
    // specials for older horses use '1', '2' or '4' at 25/20/55.
    if (!r.special) {
      r.weightRule = young ? '3' : '4';
    } else if (r.cls == kOpen) {
      double w = rng.Uniform();
      r.weightRule = young ? (w < 0.6 ? '3' : '2') : (w < 0.55 ? '2' : w < 0.85 ? '1' : '4');
    } else {
      double w = rng.Uniform();
      r.weightRule = young ? '3' : (w < 0.25 ? '1' : w < 0.45 ? '2' : '4');
    }
    // Jump races ignore the draw above.
    if (r.surface == kJump) r.weightRule = r.cls == kOpen ? '2' : '4';
    // Must run after class, ages, sex and surface are final, because the codes and condition text
    // depend on all of them.
    Finish(r, rng);
    if (r.special) {
      // The hash depends only on course, the period/week/day-kind number and race number. For
      // example, period 3, week 2 and day kind 1 give 321. The same card slot therefore always
      // gets the same special name, whatever the Rng.
      std::uint64_t h = MixSeed(static_cast<std::uint64_t>(day.course),
                                static_cast<std::uint64_t>(day.period * 100 + day.weekInPeriod * 10 + day.dayKind),
                                static_cast<std::uint64_t>(no));
      // Open specials use kind 1, which names them ステークス or カップ; others use kind 0, which names
      // them 特別 or 賞.
      r.name = NameMaker::SpecialRaceName(day.course, h, r.cls == kOpen ? 1 : 0);
      r.latinName = NameMaker::SpecialRaceLatin(day.course, h, r.cls == kOpen ? 1 : 0);
      std::string ab = Abbreviate(r.name);
      r.short3 = FirstChars(ab, 3);
      r.short6 = FirstChars(ab, 6);
      r.short10 = FirstChars(ab, 10);
      r.specialNo = 1 + static_cast<int>(h % 9000);
    }
    // Prizes (first prize in 10,000 yen) by class and age.
    int first = 0;
    if (r.surface == kJump) {
      first = r.cls == kOpen ? 1700 : 1050;
    } else {
      switch (r.cls) {
        // First prize in units of 10,000 yen. A special Win1 race gets 1000, so SetPrizes yields
        // 1000, 400, 250, 150 and 100.
        case kNewcomer: first = r.maxAge == 2 ? 700 : 560; break;
        case kMaiden: first = 550; break;
        case kWin1: first = r.special ? 1000 : (r.maxAge == 2 ? 950 : 780); break;
        case kWin2: first = r.special ? 1500 : 1060; break;
        case kWin3: first = 1820; break;
        // Open races: 2600 for listed races, 2000 for races limited to three-year-olds or younger,
        // and 2400 otherwise.
        default: first = r.grade == 'L' ? 2600 : (r.maxAge <= 3 ? 2000 : 2400); break;
      }
    }
    SetPrizes(r, first);
    double target;
    // Target field size drawn by class, with a lower Normal(11.5, 2.5) for jump races, then
    // rounded and clamped to 6–18.
    switch (r.cls) {
      case kNewcomer: target = rng.Normal(13.5, 3); break;
      case kMaiden: target = rng.Normal(17, 2.5); break;
      case kWin1: target = rng.Normal(15.5, 2.5); break;
      case kWin2: target = rng.Normal(14.5, 2.5); break;
      case kWin3: target = rng.Normal(13.5, 2.5); break;
      default: target = rng.Normal(14.5, 3); break;
    }
    if (r.surface == kJump) target = rng.Normal(11.5, 2.5);
    r.targetField = std::clamp(static_cast<int>(std::lround(target)), 6, 18);
    // A named race that is neither graded nor listed is a special ("E").
    if (r.special && r.grade == ' ') r.grade = 'E';
    races.push_back(std::move(r));
  }
  return races;
}

}  // namespace zk::gen
