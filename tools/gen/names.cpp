/*
 * Builds the CP932 text of generated names from fixed UTF-8 tables, each converted once on first
 * use and then shared by every caller. NameMaker's instance methods draw from the Rng they are
 * passed and record results in used_ and usedPeople_, so one maker never returns the same horse
 * name twice, nor the same kanji full name twice. Owner and Breeder reach usedPeople_ through
 * Person when they produce a person. Special race names are static and depend only on course, hash
 * and kind. The second half maps katakana to half-width forms and to Hepburn through one table,
 * and derives silks from a hash of an owner code.
 */
#include "names.h"

#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/text/cp932.h"

namespace zk::gen {

namespace {

using Table = std::vector<std::string>;

// Converts a table of UTF-8 literals to CP932 once.
Table Convert(std::initializer_list<const char*> utf8) {
  Table t;
  t.reserve(utf8.size());
  // Each literal passes through Utf8ToCp932, so every table entry holds CP932 bytes and can be
  // concatenated directly with other CP932 text from these makers.
  for (const char* s : utf8) t.push_back(Utf8ToCp932(s));
  return t;
}

// A kanji form paired with its half-width kana reading, both CP932 once built by ConvertPairs.
struct Reading {
  std::string kanji;
  std::string kana;
};
using Readings = std::vector<Reading>;

// Keeps input order, so entry i of the result is pair i of the list. Callers rely on the kanji and
// kana of one entry staying together.
Readings ConvertPairs(std::initializer_list<std::pair<const char*, const char*>> utf8) {
  Readings r;
  r.reserve(utf8.size());
  for (const auto& [k, v] : utf8) r.push_back({Utf8ToCp932(k), Utf8ToCp932(v)});
  return r;
}

// Function-local static: built on the first call and shared by all NameMaker instances afterwards.
// Person picks family names here, and Breeder also uses it for its family-name farms.
const Readings& Families() {
  static const Readings t = ConvertPairs({
      {"佐藤", "ｻﾄｳ"}, {"鈴木", "ｽｽﾞｷ"}, {"高橋", "ﾀｶﾊｼ"}, {"田中", "ﾀﾅｶ"}, {"渡辺", "ﾜﾀﾅﾍﾞ"},
      {"伊藤", "ｲﾄｳ"}, {"山本", "ﾔﾏﾓﾄ"}, {"中村", "ﾅｶﾑﾗ"}, {"小林", "ｺﾊﾞﾔｼ"}, {"加藤", "ｶﾄｳ"},
      {"吉田", "ﾖｼﾀﾞ"}, {"山田", "ﾔﾏﾀﾞ"}, {"佐々木", "ｻｻｷ"}, {"山口", "ﾔﾏｸﾞﾁ"}, {"松本", "ﾏﾂﾓﾄ"},
      {"井上", "ｲﾉｳｴ"}, {"木村", "ｷﾑﾗ"}, {"林", "ﾊﾔｼ"}, {"斎藤", "ｻｲﾄｳ"}, {"清水", "ｼﾐｽﾞ"},
      {"山崎", "ﾔﾏｻﾞｷ"}, {"森", "ﾓﾘ"}, {"池田", "ｲｹﾀﾞ"}, {"橋本", "ﾊｼﾓﾄ"}, {"阿部", "ｱﾍﾞ"},
      {"石川", "ｲｼｶﾜ"}, {"山下", "ﾔﾏｼﾀ"}, {"中島", "ﾅｶｼﾞﾏ"}, {"石井", "ｲｼｲ"}, {"小川", "ｵｶﾞﾜ"},
      {"前田", "ﾏｴﾀﾞ"}, {"岡田", "ｵｶﾀﾞ"}, {"長谷川", "ﾊｾｶﾞﾜ"}, {"藤田", "ﾌｼﾞﾀ"}, {"後藤", "ｺﾞﾄｳ"},
      {"近藤", "ｺﾝﾄﾞｳ"}, {"村上", "ﾑﾗｶﾐ"}, {"遠藤", "ｴﾝﾄﾞｳ"}, {"青木", "ｱｵｷ"}, {"坂本", "ｻｶﾓﾄ"},
      {"福田", "ﾌｸﾀﾞ"}, {"太田", "ｵｵﾀ"}, {"西村", "ﾆｼﾑﾗ"}, {"藤井", "ﾌｼﾞｲ"}, {"金子", "ｶﾈｺ"},
      {"岡本", "ｵｶﾓﾄ"}, {"藤原", "ﾌｼﾞﾜﾗ"}, {"中野", "ﾅｶﾉ"}, {"三浦", "ﾐｳﾗ"}, {"原田", "ﾊﾗﾀﾞ"},
      {"中川", "ﾅｶｶﾞﾜ"}, {"松田", "ﾏﾂﾀﾞ"}, {"竹内", "ﾀｹｳﾁ"}, {"小野", "ｵﾉ"}, {"田村", "ﾀﾑﾗ"},
      {"和田", "ﾜﾀﾞ"}, {"石田", "ｲｼﾀﾞ"}, {"森田", "ﾓﾘﾀ"}, {"上田", "ｳｴﾀﾞ"}, {"内田", "ｳﾁﾀﾞ"},
      {"柴田", "ｼﾊﾞﾀ"}, {"酒井", "ｻｶｲ"}, {"宮崎", "ﾐﾔｻﾞｷ"}, {"高木", "ﾀｶｷﾞ"}, {"安藤", "ｱﾝﾄﾞｳ"},
      {"宮本", "ﾐﾔﾓﾄ"}, {"大野", "ｵｵﾉ"}, {"小島", "ｺｼﾞﾏ"}, {"谷口", "ﾀﾆｸﾞﾁ"}, {"今井", "ｲﾏｲ"},
      {"工藤", "ｸﾄﾞｳ"}, {"高田", "ﾀｶﾀﾞ"}, {"増田", "ﾏｽﾀﾞ"}, {"丸山", "ﾏﾙﾔﾏ"}, {"杉山", "ｽｷﾞﾔﾏ"},
      {"村田", "ﾑﾗﾀ"}, {"大塚", "ｵｵﾂｶ"}, {"新井", "ｱﾗｲ"}, {"小山", "ｺﾔﾏ"}, {"平野", "ﾋﾗﾉ"},
      {"河野", "ｺｳﾉ"}, {"上野", "ｳｴﾉ"}, {"野口", "ﾉｸﾞﾁ"}, {"松井", "ﾏﾂｲ"}, {"千葉", "ﾁﾊﾞ"},
      {"岩崎", "ｲﾜｻｷ"}, {"菅原", "ｽｶﾞﾜﾗ"}, {"木下", "ｷﾉｼﾀ"}, {"久保", "ｸﾎﾞ"}, {"佐野", "ｻﾉ"},
      {"野村", "ﾉﾑﾗ"}, {"松尾", "ﾏﾂｵ"}, {"市川", "ｲﾁｶﾜ"}, {"菊地", "ｷｸﾁ"}, {"杉本", "ｽｷﾞﾓﾄ"},
      {"大西", "ｵｵﾆｼ"}, {"島田", "ｼﾏﾀﾞ"}, {"水野", "ﾐｽﾞﾉ"}, {"桜井", "ｻｸﾗｲ"}, {"高野", "ﾀｶﾉ"},
      {"西田", "ﾆｼﾀﾞ"}, {"飯田", "ｲｲﾀﾞ"}, {"小松", "ｺﾏﾂ"}, {"北村", "ｷﾀﾑﾗ"}, {"安田", "ﾔｽﾀﾞ"},
      {"川口", "ｶﾜｸﾞﾁ"}, {"平田", "ﾋﾗﾀ"}, {"本田", "ﾎﾝﾀﾞ"}, {"秋山", "ｱｷﾔﾏ"}, {"田口", "ﾀｸﾞﾁ"},
      {"永井", "ﾅｶﾞｲ"}, {"吉村", "ﾖｼﾑﾗ"}, {"石原", "ｲｼﾊﾗ"}, {"大橋", "ｵｵﾊｼ"}, {"松岡", "ﾏﾂｵｶ"},
      {"浅野", "ｱｻﾉ"}, {"荒木", "ｱﾗｷ"}, {"星野", "ﾎｼﾉ"}, {"黒田", "ｸﾛﾀﾞ"}, {"尾崎", "ｵｻﾞｷ"},
      {"望月", "ﾓﾁﾂﾞｷ"}, {"内藤", "ﾅｲﾄｳ"}, {"大島", "ｵｵｼﾏ"}, {"早川", "ﾊﾔｶﾜ"}, {"岡崎", "ｵｶｻﾞｷ"},
      {"宮田", "ﾐﾔﾀ"}, {"篠原", "ｼﾉﾊﾗ"}, {"須藤", "ｽﾄﾞｳ"}, {"大谷", "ｵｵﾀﾆ"}, {"高山", "ﾀｶﾔﾏ"},
      {"小池", "ｺｲｹ"}, {"南", "ﾐﾅﾐ"}, {"関", "ｾｷ"}, {"堀", "ﾎﾘ"}, {"辻", "ﾂｼﾞ"},
  });
  return t;
}

// Given names that Person uses when female is false.
const Readings& MaleGiven() {
  static const Readings t = ConvertPairs({
      {"翔太", "ｼｮｳﾀ"}, {"大輔", "ﾀﾞｲｽｹ"}, {"健一", "ｹﾝｲﾁ"}, {"誠", "ﾏｺﾄ"}, {"浩二", "ｺｳｼﾞ"},
      {"和也", "ｶｽﾞﾔ"}, {"拓也", "ﾀｸﾔ"}, {"直樹", "ﾅｵｷ"}, {"隆", "ﾀｶｼ"}, {"勝", "ﾏｻﾙ"},
      {"秀樹", "ﾋﾃﾞｷ"}, {"雄一", "ﾕｳｲﾁ"}, {"達也", "ﾀﾂﾔ"}, {"悠", "ﾕｳ"}, {"蓮", "ﾚﾝ"},
      {"裕太", "ﾕｳﾀ"}, {"健太", "ｹﾝﾀ"}, {"亮", "ﾘｮｳ"}, {"翼", "ﾂﾊﾞｻ"}, {"剛", "ﾂﾖｼ"},
      {"修", "ｵｻﾑ"}, {"功", "ｲｻｵ"}, {"康太", "ｺｳﾀ"}, {"正幸", "ﾏｻﾕｷ"}, {"博之", "ﾋﾛﾕｷ"},
      {"勇人", "ﾊﾔﾄ"}, {"圭太", "ｹｲﾀ"}, {"俊介", "ｼｭﾝｽｹ"}, {"哲也", "ﾃﾂﾔ"}, {"大地", "ﾀﾞｲﾁ"},
      {"一樹", "ｶｽﾞｷ"}, {"光", "ﾋｶﾙ"}, {"将", "ｼｮｳ"}, {"信也", "ｼﾝﾔ"}, {"智", "ｻﾄｼ"},
      {"淳", "ｼﾞｭﾝ"}, {"弘", "ﾋﾛｼ"}, {"茂", "ｼｹﾞﾙ"}, {"晃", "ｱｷﾗ"}, {"徹", "ﾄｵﾙ"},
      {"学", "ﾏﾅﾌﾞ"}, {"聡", "ｻﾄｼ"}, {"稔", "ﾐﾉﾙ"}, {"進", "ｽｽﾑ"}, {"陽介", "ﾖｳｽｹ"},
      {"洋平", "ﾖｳﾍｲ"}, {"優太", "ﾕｳﾀ"}, {"海斗", "ｶｲﾄ"}, {"颯太", "ｿｳﾀ"}, {"陸", "ﾘｸ"},
      {"航", "ﾜﾀﾙ"}, {"匠", "ﾀｸﾐ"}, {"瑛太", "ｴｲﾀ"}, {"慎也", "ｼﾝﾔ"}, {"克也", "ｶﾂﾔ"},
      {"貴之", "ﾀｶﾕｷ"}, {"雅人", "ﾏｻﾄ"}, {"英明", "ﾋﾃﾞｱｷ"}, {"和宏", "ｶｽﾞﾋﾛ"}, {"義男", "ﾖｼｵ"},
      {"久雄", "ﾋｻｵ"}, {"忠", "ﾀﾀﾞｼ"}, {"清", "ｷﾖｼ"}, {"恭平", "ｷｮｳﾍｲ"}, {"啓太", "ｹｲﾀ"},
  });
  return t;
}

// Given names that Person uses when female is true. Owner asks for these in 15% of its person
// owners.
const Readings& FemaleGiven() {
  static const Readings t = ConvertPairs({
      {"美咲", "ﾐｻｷ"}, {"舞", "ﾏｲ"}, {"由美", "ﾕﾐ"}, {"陽菜", "ﾋﾅ"}, {"結衣", "ﾕｲ"},
      {"彩", "ｱﾔ"}, {"愛", "ｱｲ"}, {"恵", "ﾒｸﾞﾐ"}, {"明日香", "ｱｽｶ"}, {"真由", "ﾏﾕ"},
      {"沙織", "ｻｵﾘ"}, {"千尋", "ﾁﾋﾛ"}, {"菜摘", "ﾅﾂﾐ"}, {"遥", "ﾊﾙｶ"}, {"楓", "ｶｴﾃﾞ"},
  });
  return t;
}

// Words that horse names are built from, and syllables for the rest.
const Table& Words() {
  // Shared by HorseName, Owner and Breeder, so changing an entry changes horse, company and farm
  // names alike.
  static const Table t = Convert({
      "スター", "ライト", "ブルー", "ゴールド", "ダンサー", "キング", "クイーン", "ウインド", "ドリーム",
      "ロード", "フラワー", "ストーム", "ソング", "ハート", "ムーン", "サン", "スカイ", "ファイア", "レディ",
      "プリンス", "エース", "ナイト", "ブレイブ", "ミラクル", "グレース", "ジュエル", "ラッキー", "マジック",
      "ビクトリー", "オーシャン", "ヴェール", "シャイン", "ロック", "リバー", "フォレスト", "レジェンド",
      "ノヴァ", "ボルト", "カイザー", "ルーナ", "ステラ", "アモーレ", "ベル", "ローズ", "リリー", "ミント",
      "シエル", "ソレイユ", "アスール", "ネロ", "ビアンカ", "ロッソ", "オーロラ", "セレス", "ティアラ",
      "クラウン", "ブリッジ", "トレイル", "ウェーブ", "サンダー", "フェアリー", "ワンダー", "クロス",
      "ゲート", "フライト", "ウイング", "パワー", "スピード", "ハンター", "ランナー", "ファントム",
      "エンペラー", "ダイヤ", "パール", "ルビー", "エメラルド", "サファイア", "コスモ", "ギャラクシー",
      "オリオン", "シリウス", "ベガ", "アルタイル", "ポラリス", "ミモザ", "カメリア", "アイリス", "ダリア",
      "ジャスミン", "ラベンダー", "ヒカリ", "ハヤテ", "カゼ", "ソラ", "ウミ", "ユメ", "ホシ", "ツバサ",
      "ミライ", "アカツキ", "シズカ", "ハナ", "コハク", "ヒスイ", "イロハ", "モミジ", "アオバ", "シオン",
      "カグラ", "ミコト", "ヤマト", "ムサシ", "タイガ", "リュウ", "タカ", "アロー", "ブレイズ", "フォルテ",
      "メロディ", "リズム", "ハーモニー", "カノン", "ソナタ", "ワルツ", "ボレロ", "タンゴ", "サンバ",
      "グランデ", "ボニータ", "ベラ", "ドルチェ", "ヴィータ", "アルマ", "ソル", "マーレ", "テラ", "ルクス",
      "ジーク", "フリート", "バロン", "デューク", "マーキス", "ナイル", "アトラス", "ペガサス", "フェニックス",
      "グリフォン", "ドラゴン", "タイタン", "ゼウス", "アポロ", "ミネルバ", "ヴィーナス", "ダイアナ",
      "アーク", "イリス", "エール", "オペラ", "カルマ", "キララ", "クオーレ", "ケイト", "コロナ", "サクラ",
      "シルバー", "スマイル", "セイル", "ソード", "タイム", "チャーム", "ティーダ", "トップ", "ナナ", "ニンバス",
      "ノーブル", "ハッピー", "ピース", "フォース", "ヘリオス", "ホープ", "マリン", "ミスト", "メテオ",
      "モーメント", "ヤマブキ", "ユニバース", "ライジン", "リーフ", "ルミエール", "レイン", "ロイヤル", "ワールド",
      "アクア", "ウィズ", "エンジェル", "オーブ", "カナタ", "ギフト", "クレスト", "ゲイル", "コメット", "ザイオン",
      "シャドウ", "スプレンダー", "ゼニス", "ソニック", "ダンス", "チェイス", "テンペスト", "トゥルー", "ネクスト",
      "ハルカ", "ビート", "ブリーズ", "ベル", "ボヌール", "ミラージュ", "ムサシノ", "モナーク", "ラピス", "リュミエ",
  });
  return t;
}

// First syllable of built names. It has no ン, ー or ッ, so a generated horse or foreign name never
// begins with one of them.
const Table& LeadSyllables() {
  static const Table t = Convert({
      "ア", "イ", "ウ", "エ", "オ", "カ", "キ", "ク", "ケ", "コ", "サ", "シ", "ス", "セ", "ソ", "タ", "チ", "ツ",
      "テ", "ト", "ナ", "ニ", "ノ", "ハ", "ヒ", "フ", "ヘ", "ホ", "マ", "ミ", "ム", "メ", "モ", "ヤ", "ユ", "ヨ",
      "ラ", "リ", "ル", "レ", "ロ", "ワ", "ガ", "ギ", "グ", "ゲ", "ゴ", "ザ", "ジ", "ズ", "ゼ", "ゾ", "ダ", "デ",
      "ド", "バ", "ビ", "ブ", "ベ", "ボ", "パ", "ピ", "プ", "ペ", "ポ", "ヴィ", "シャ", "ジュ", "チェ", "フェ",
  });
  return t;
}

// Syllables after the first. ン and ー are listed twice, so each fills two slots in the list, and ッ
// is allowed here but filtered later by HorseName and Foreigner.
const Table& InnerSyllables() {
  static const Table t = Convert({
      "ア", "イ", "ウ", "エ", "オ", "カ", "キ", "ク", "ケ", "コ", "サ", "シ", "ス", "セ", "ソ", "タ", "チ",
      "テ", "ト", "ナ", "ニ", "ネ", "ノ", "ハ", "ヒ", "フ", "ホ", "マ", "ミ", "メ", "モ", "ヤ", "ユ", "ラ",
      "リ", "ル", "レ", "ロ", "ワ", "ン", "ン", "ー", "ー", "ッ", "ガ", "ギ", "グ", "ゴ", "ジ", "ズ", "ダ",
      "ド", "バ", "ビ", "ブ", "ベ", "ボ", "パ", "ピ", "プ", "ティ", "ディ", "ファ", "フィ", "ショ", "ジョ",
  });
  return t;
}

// Index 0 is empty, giving a company with no tail. Owner skips the tail reading exactly when the
// index is 0, and its tailKana list must keep this order.
const Table& CompanyTails() {
  static const Table t = Convert({"", "ホールディングス", "レーシング", "ファーム", "サラブレッドクラブ",
                                  "ホースクラブ", "商事", "興産"});
  return t;
}

// Breeder indexes placeKana with the same index it uses here, so both lists must keep the same
// order and the same length of 18.
const Table& FarmPlaces() {
  static const Table t = Convert({"日高", "浦河", "新冠", "静内", "門別", "平取", "様似", "三石", "荻伏",
                                  "鵡川", "早来", "千歳", "追分", "白老", "伊達", "えりも", "幌別", "豊郷"});
  return t;
}

const Table& BirthPlaces() {
  static const Table t = Convert({"日高町", "新ひだか町", "浦河町", "新冠町", "安平町", "むかわ町", "千歳市",
                                  "平取町", "様似町", "えりも町", "洞爺湖町", "伊達市", "白老町", "青森県",
                                  "岩手県", "鹿児島県", "宮崎県", "茨城県", "千葉県"});
  return t;
}

const Table& Countries() {
  static const Table t = Convert({"アメリカ", "アイルランド", "イギリス", "フランス", "オーストラリア",
                                  "ニュージーランド", "カナダ", "ドイツ", "イタリア"});
  return t;
}

// Initials for Foreigner's given field. I, Q, U, X, Y and Z are not offered.
const Table& FullWidthLetters() {
  static const Table t = Convert({"Ａ", "Ｂ", "Ｃ", "Ｄ", "Ｅ", "Ｆ", "Ｇ", "Ｈ", "Ｊ", "Ｋ", "Ｌ", "Ｍ", "Ｎ",
                                  "Ｏ", "Ｐ", "Ｒ", "Ｓ", "Ｔ", "Ｖ", "Ｗ"});
  return t;
}

// Local place names of each racecourse (index = code − 1), for special race names.
const std::vector<Table>& LocalPlaces() {
  // Ten rows of ten places. SpecialRaceName reads row course − 1 and column hash % 10, so course
  // must be 1 to 10 and every row needs at least ten entries.
  static const std::vector<Table> t = {
      Convert({"藻岩山", "大倉山", "定山渓", "羊ケ丘", "支笏湖", "手稲", "石狩", "十勝", "富良野", "大雪"}),
      Convert({"湯川", "大沼", "恵山", "五稜郭", "駒ケ岳", "八雲", "松前", "噴火湾", "津軽海峡", "奥尻"}),
      Convert({"安達太良", "猪苗代", "磐梯山", "吾妻", "信夫山", "阿武隈", "会津", "いわき", "浄土平", "米沢"}),
      Convert({"月岡", "弥彦", "佐渡", "瀬波", "信濃川", "妙高", "魚沼", "越後", "日本海", "長岡"}),
      Convert({"府中", "多摩川", "武蔵野", "秩父", "高尾", "青梅", "八王子", "調布", "相模湖", "丹沢"}),
      Convert({"船橋", "習志野", "房総", "九十九里", "利根川", "鎌ケ谷", "常総", "館山", "外房", "印旛沼"}),
      Convert({"知多", "犬山", "岡崎", "尾張", "三河", "伊良湖", "豊明", "長良川", "木曽川", "香嵐渓"}),
      Convert({"鴨川", "嵐山", "比叡", "宇治", "嵯峨野", "大原", "桂川", "清水", "鳴滝", "醍醐"}),
      Convert({"六甲", "須磨", "武庫川", "甲南", "夙川", "西宮", "明石", "淀屋橋", "御堂筋", "難波"}),
      Convert({"玄海", "門司", "皿倉山", "関門", "英彦山", "筑後川", "響灘", "由布院", "壇之浦", "平尾台"}),
  };
  return t;
}

// The same places in Latin letters.
const std::vector<std::vector<const char*>>& LocalPlacesLatin() {
  // Must match LocalPlaces row for row and column for column, so the Japanese and Latin names of
  // one race name the same place.
  static const std::vector<std::vector<const char*>> t = {
      {"Moiwayama", "Okurayama", "Jozankei", "Hitsujigaoka", "Shikotsuko", "Teine", "Ishikari", "Tokachi", "Furano", "Taisetsu"},
      {"Yunokawa", "Onuma", "Esan", "Goryokaku", "Komagatake", "Yakumo", "Matsumae", "Funkawan", "Tsugaru Kaikyo", "Okushiri"},
      {"Adatara", "Inawashiro", "Bandaisan", "Azuma", "Shinobuyama", "Abukuma", "Aizu", "Iwaki", "Jododaira", "Yonezawa"},
      {"Tsukioka", "Yahiko", "Sado", "Senami", "Shinanogawa", "Myoko", "Uonuma", "Echigo", "Nihonkai", "Nagaoka"},
      {"Fuchu", "Tamagawa", "Musashino", "Chichibu", "Takao", "Ome", "Hachioji", "Chofu", "Sagamiko", "Tanzawa"},
      {"Funabashi", "Narashino", "Boso", "Kujukuri", "Tonegawa", "Kamagaya", "Joso", "Tateyama", "Sotobo", "Imbanuma"},
      {"Chita", "Inuyama", "Okazaki", "Owari", "Mikawa", "Irago", "Toyoake", "Nagaragawa", "Kisogawa", "Korankei"},
      {"Kamogawa", "Arashiyama", "Hiei", "Uji", "Sagano", "Ohara", "Katsuragawa", "Kiyomizu", "Narutaki", "Daigo"},
      {"Rokko", "Suma", "Mukogawa", "Konan", "Shukugawa", "Nishinomiya", "Akashi", "Yodoyabashi", "Midosuji", "Namba"},
      {"Genkai", "Moji", "Sarakurayama", "Kammon", "Hikosan", "Chikugogawa", "Hibikinada", "Yufuin", "Dannoura", "Hiraodai"},
  };
  return t;
}

const Table& RaceSuffixes() {
  // Order is fixed by SpecialRaceParts: 0 特別, 1 ステークス, 2 賞, 3 カップ. The Latin suffixes in
  // SpecialRaceLatin follow the same order.
  static const Table t = Convert({"特別", "ステークス", "賞", "カップ"});
  return t;
}

}  // namespace

// Only the kanji fields are joined; the kana readings are not used here.
std::string PersonName::FullSpaced() const { return family + J("　") + given; }

// n counts characters, as the declaration states, and LeftChars does the counting. The result is
// returned as an owned string.
std::string FirstChars(const std::string& cp932, std::size_t n) {
  return std::string(LeftChars(cp932, n));
}

// The attempt loop ends only when a name passes every filter and is new to used_. Each attempt
// draws afresh in one of three shapes. With r below 0.65 it joins two words. With r from 0.65 to
// 0.90 it builds a lead syllable, 1 to 3 inner syllables and a word. Otherwise it builds a lead
// syllable and 2 to 5 inner syllables.
std::string NameMaker::HorseName(Rng& rng) {
  for (int attempt = 0;; ++attempt) {
    std::string name;
    double r = rng.Uniform();
    if (r < 0.65) {
      name = rng.Pick(Words()) + rng.Pick(Words());
    } else if (r < 0.90) {
      name = rng.Pick(LeadSyllables());
      int n = rng.Int(1, 3);
      for (int i = 0; i < n; ++i) name += rng.Pick(InnerSyllables());
      name += rng.Pick(Words());
    } else {
      name = rng.Pick(LeadSyllables());
      int n = rng.Int(2, 5);
      for (int i = 0; i < n; ++i) name += rng.Pick(InnerSyllables());
    }
    // Length is counted in characters, not bytes. For example, ギャラクシー plus フェニックス is 6 + 6 = 12
    // characters and is rejected, while スター plus ライト is 6 and passes.
    std::size_t chars = CharCount(name);
    if (chars < 2 || chars > 9) continue;
    // A doubled long-vowel mark or a small tsu at the end does not make a name.
    static const std::string& longs = J("ーー");
    static const std::string& tsus = J("ッッ");
    static const std::string& tsu = J("ッ");
    if (name.find(longs) != std::string::npos || name.find(tsus) != std::string::npos) continue;
    // The CP932 ッ is two bytes, so comparing the last two bytes rejects any name ending in ッ.
    if (name.size() >= 2 && name.compare(name.size() - 2, 2, tsu) == 0) continue;
    // insert reports true only for a name not yet given. A duplicate falls through and the loop
    // draws again.
    if (used_.insert(name).second) return name;
    if (attempt > 1000) name += rng.Pick(LeadSyllables());  // practically unreachable
  }
}

// Retries until the kanji full name is new. Uniqueness is keyed on Full(), so two people with the
// same kanji but different readings cannot both be issued by one maker.
PersonName NameMaker::Person(Rng& rng, bool female) {
  for (;;) {
    const Reading& f = rng.Pick(Families());
    const Reading& g = female ? rng.Pick(FemaleGiven()) : rng.Pick(MaleGiven());
    // Fields in declaration order: family, given, familyKana, givenKana.
    PersonName p{f.kanji, g.kanji, f.kana, g.kana};
    if (usedPeople_.insert(p.Full()).second) return p;
  }
}

// The family name is a lead syllable plus 2 or 3 inner ones, redrawn if it ends in ッ. The given
// field is one full-width initial and both kana fields stay empty. The key shares usedPeople_ with
// Person.
PersonName NameMaker::Foreigner(Rng& rng) {
  for (;;) {
    std::string family = rng.Pick(LeadSyllables());
    int n = rng.Int(2, 3);
    for (int i = 0; i < n; ++i) family += rng.Pick(InnerSyllables());
    if (family.size() >= 2 && family.compare(family.size() - 2, 2, J("ッ")) == 0) continue;
    PersonName p{family, rng.Pick(FullWidthLetters()), "", ""};
    if (usedPeople_.insert(p.Full()).second) return p;
  }
}

// 60% of owners are people, and 15% of those are women. The rest are companies, marked （株） 70% of
// the time and otherwise （有）.
std::string NameMaker::Owner(Rng& rng, std::string* kana) {
  if (rng.Chance(0.6)) {
    PersonName p = Person(rng, rng.Chance(0.15));
    // The reading is the family and given readings joined by an ASCII space.
    if (kana) *kana = p.familyKana + " " + p.givenKana;
    return p.Full();
  }
  const bool stock = rng.Chance(0.7);
  std::string name = stock ? J("（株）") : J("（有）");
  const std::string& word = rng.Pick(Words());
  const std::size_t tail = rng.Index(CompanyTails().size());
  name += word;
  name += CompanyTails()[tail];
  static const Table tailKana = Convert({"", "ﾎｰﾙﾃﾞｨﾝｸﾞｽ", "ﾚｰｼﾝｸﾞ", "ﾌｧｰﾑ", "ｻﾗﾌﾞﾚｯﾄﾞｸﾗﾌﾞ", "ﾎｰｽｸﾗﾌﾞ", "ｼｮｳｼﾞ", "ｺｳｻﾝ"});
  // The company prefix has no reading. The word is converted to half-width and the tail reading is
  // added only for a non-empty tail. For example, スター with tail 2 reads ｽﾀｰ ﾚｰｼﾝｸﾞ.
  if (kana) *kana = HalfWidthKana(word) + (tail ? " " + tailKana[tail] : std::string());
  // Only the name is cut to 32 characters; the reading written to kana is left whole.
  return FirstChars(name, 32);
}

// Four shapes by r. Below 0.35 it is a person. From 0.35 to 0.70 it is a family name plus 牧場. From
// 0.70 to 0.85 it is a farm place plus 牧場. Otherwise it is a word plus ファーム. Each shape builds its
// reading in k, and k is written only when kana is non-null.
std::string NameMaker::Breeder(Rng& rng, std::string* kana) {
  static const std::string& farm = J("ﾎﾞｸｼﾞｮｳ");
  static const Table placeKana = Convert({"ﾋﾀﾞｶ", "ｳﾗｶﾜ", "ﾆｲｶｯﾌﾟ", "ｼｽﾞﾅｲ", "ﾓﾝﾍﾞﾂ", "ﾋﾞﾗﾄﾘ", "ｻﾏﾆ", "ﾐﾂｲｼ", "ｵｷﾞﾌｼ",
                                          "ﾑｶﾜ", "ﾊﾔｷﾀ", "ﾁﾄｾ", "ｵｲﾜｹ", "ｼﾗｵｲ", "ﾀﾞﾃ", "ｴﾘﾓ", "ﾎﾛﾍﾞﾂ", "ﾄﾖｻﾄ"});
  double r = rng.Uniform();
  std::string k, name;
  if (r < 0.35) {
    PersonName p = Person(rng);
    k = p.familyKana + " " + p.givenKana;
    name = p.Full();
  } else if (r < 0.70) {
    const Reading& f = rng.Pick(Families());
    k = f.kana + " " + farm;
    name = f.kanji + J("牧場");
  } else if (r < 0.85) {
    // The one index i selects both the place and its reading in placeKana.
    const std::size_t i = rng.Index(FarmPlaces().size());
    k = placeKana[i] + " " + farm;
    name = FarmPlaces()[i] + J("牧場");
  } else {
    const std::string& word = rng.Pick(Words());
    k = HalfWidthKana(word) + " " + J("ﾌｧｰﾑ");
    name = word + J("ファーム");
  }
  if (kana) *kana = k;
  return name;
}

std::string NameMaker::BirthPlace(Rng& rng) { return rng.Pick(BirthPlaces()); }
std::string NameMaker::ForeignCountry(Rng& rng) { return rng.Pick(Countries()); }

namespace {

// Place and suffix of a special race name: kind 0 a special of the lower classes, 1 an
// open race (named "ステークス" or "カップ").
std::pair<std::size_t, std::size_t> SpecialRaceParts(std::uint64_t hash, int kind) {
  // The place is hash % 10, and the suffix comes from the bits above the lowest eight. Kind 0
  // gives 賞 (2) when (hash >> 8) % 3 is 0, otherwise 特別 (0). Any other kind gives カップ (3) when
  // (hash >> 8) % 4 is 0, otherwise ステークス (1). For example, hash 0x305 gives place 773 % 10 = 3,
  // and 3 % 3 = 0, so kind 0 yields 賞.
  return {hash % 10, kind == 0 ? ((hash >> 8) % 3 == 0 ? 2 : 0) : ((hash >> 8) % 4 == 0 ? 3 : 1)};
}

}  // namespace

std::string NameMaker::SpecialRaceName(int course, std::uint64_t hash, int kind) {
  const auto [place, suffix] = SpecialRaceParts(hash, kind);
  // course is 1-based, matching the rows of LocalPlaces.
  return LocalPlaces()[static_cast<std::size_t>(course - 1)][place] + RaceSuffixes()[suffix];
}

std::string NameMaker::SpecialRaceLatin(int course, std::uint64_t hash, int kind) {
  // Same order as RaceSuffixes, each with a leading space that separates it from the place.
  static const char* const suffixes[] = {" Tokubetsu", " Stakes", " Sho", " Cup"};
  const auto [place, suffix] = SpecialRaceParts(hash, kind);
  return std::string(LocalPlacesLatin()[static_cast<std::size_t>(course - 1)][place]) + suffixes[suffix];
}

}  // namespace zk::gen

namespace zk::gen {

namespace {

// One katakana in its full-width form, its half-width form and its romanisation, all UTF-8.
struct Kana {
  const char* full;
  const char* half;
  const char* roman;
};

// Full-width katakana, their half-width forms and Hepburn readings (UTF-8).
const std::vector<Kana>& KanaTable() {
  // Voiced half-width forms such as ｶﾞ are two characters, so lookups must prefer the longest
  // match. ッ and ー romanise to empty strings and are handled by Romanised itself. The full-width
  // blank and ・ become spaces, which later split words.
  static const std::vector<Kana> t = {
      {"ア", "ｱ", "a"},    {"イ", "ｲ", "i"},    {"ウ", "ｳ", "u"},    {"エ", "ｴ", "e"},    {"オ", "ｵ", "o"},
      {"カ", "ｶ", "ka"},   {"キ", "ｷ", "ki"},   {"ク", "ｸ", "ku"},   {"ケ", "ｹ", "ke"},   {"コ", "ｺ", "ko"},
      {"サ", "ｻ", "sa"},   {"シ", "ｼ", "shi"},  {"ス", "ｽ", "su"},   {"セ", "ｾ", "se"},   {"ソ", "ｿ", "so"},
      {"タ", "ﾀ", "ta"},   {"チ", "ﾁ", "chi"},  {"ツ", "ﾂ", "tsu"},  {"テ", "ﾃ", "te"},   {"ト", "ﾄ", "to"},
      {"ナ", "ﾅ", "na"},   {"ニ", "ﾆ", "ni"},   {"ヌ", "ﾇ", "nu"},   {"ネ", "ﾈ", "ne"},   {"ノ", "ﾉ", "no"},
      {"ハ", "ﾊ", "ha"},   {"ヒ", "ﾋ", "hi"},   {"フ", "ﾌ", "fu"},   {"ヘ", "ﾍ", "he"},   {"ホ", "ﾎ", "ho"},
      {"マ", "ﾏ", "ma"},   {"ミ", "ﾐ", "mi"},   {"ム", "ﾑ", "mu"},   {"メ", "ﾒ", "me"},   {"モ", "ﾓ", "mo"},
      {"ヤ", "ﾔ", "ya"},   {"ユ", "ﾕ", "yu"},   {"ヨ", "ﾖ", "yo"},   {"ラ", "ﾗ", "ra"},   {"リ", "ﾘ", "ri"},
      {"ル", "ﾙ", "ru"},   {"レ", "ﾚ", "re"},   {"ロ", "ﾛ", "ro"},   {"ワ", "ﾜ", "wa"},   {"ヲ", "ｦ", "o"},
      {"ン", "ﾝ", "n"},    {"ガ", "ｶﾞ", "ga"},  {"ギ", "ｷﾞ", "gi"},  {"グ", "ｸﾞ", "gu"},  {"ゲ", "ｹﾞ", "ge"},
      {"ゴ", "ｺﾞ", "go"},  {"ザ", "ｻﾞ", "za"},  {"ジ", "ｼﾞ", "ji"},  {"ズ", "ｽﾞ", "zu"},  {"ゼ", "ｾﾞ", "ze"},
      {"ゾ", "ｿﾞ", "zo"},  {"ダ", "ﾀﾞ", "da"},  {"ヂ", "ﾁﾞ", "ji"},  {"ヅ", "ﾂﾞ", "zu"},  {"デ", "ﾃﾞ", "de"},
      {"ド", "ﾄﾞ", "do"},  {"バ", "ﾊﾞ", "ba"},  {"ビ", "ﾋﾞ", "bi"},  {"ブ", "ﾌﾞ", "bu"},  {"ベ", "ﾍﾞ", "be"},
      {"ボ", "ﾎﾞ", "bo"},  {"パ", "ﾊﾟ", "pa"},  {"ピ", "ﾋﾟ", "pi"},  {"プ", "ﾌﾟ", "pu"},  {"ペ", "ﾍﾟ", "pe"},
      {"ポ", "ﾎﾟ", "po"},  {"ヴ", "ｳﾞ", "vu"},  {"ァ", "ｧ", "a"},    {"ィ", "ｨ", "i"},    {"ゥ", "ｩ", "u"},
      {"ェ", "ｪ", "e"},    {"ォ", "ｫ", "o"},    {"ャ", "ｬ", "ya"},   {"ュ", "ｭ", "yu"},   {"ョ", "ｮ", "yo"},
      {"ッ", "ｯ", ""},     {"ー", "ｰ", ""},     {"　", " ", " "},     {"・", "･", " "},
  };
  return t;
}

// Byte length of a UTF-8 sequence from its first byte: below 0x80 it is 1, below 0xE0 it is 2,
// below 0xF0 it is 3, and otherwise 4.
std::size_t Utf8Length(unsigned char c) { return c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4; }

// The entry whose full or half-width form begins the text, the longest match.
const Kana* KanaAt(std::string_view s) {
  // Entries by the first character of each of their forms.
  static const std::unordered_map<std::string, std::vector<const Kana*>> byFirst = [] {
    // Each entry is filed under the first character of its full form and of its half form, so one
    // lookup scans only entries that can match.
    std::unordered_map<std::string, std::vector<const Kana*>> m;
    for (const Kana& k : KanaTable()) {
      for (std::string_view f : {std::string_view(k.full), std::string_view(k.half)}) {
        m[std::string(f.substr(0, Utf8Length(static_cast<unsigned char>(f[0]))))].push_back(&k);
      }
    }
    return m;
  }();
  // Empty input has no match.
  if (s.empty()) return nullptr;
  auto it = byFirst.find(std::string(s.substr(0, Utf8Length(static_cast<unsigned char>(s[0])))));
  if (it == byFirst.end()) return nullptr;
  const Kana* best = nullptr;
  std::size_t bestLen = 0;
  for (const Kana* k : it->second) {
    for (std::string_view f : {std::string_view(k->full), std::string_view(k->half)}) {
      // The longest form that prefixes s wins. For ｶﾞ both the カ entry (ｶ, 3 bytes) and the ガ
      // entry (ｶﾞ, 6 bytes) match, and ガ is chosen.
      if (f.size() > bestLen && s.substr(0, f.size()) == f) {
        best = k;
        bestLen = f.size();
      }
    }
  }
  return best;
}

// Bytes that entry k consumes at the start of s, taking whichever of its two forms matched
// longest. This lets callers advance past full-width and half-width input alike.
std::size_t MatchLength(const Kana& k, std::string_view s) {
  std::size_t n = 0;
  for (std::string_view f : {std::string_view(k.full), std::string_view(k.half)}) {
    if (f.size() > n && s.substr(0, f.size()) == f) n = f.size();
  }
  return n;
}

}  // namespace

// Works in UTF-8 so the table can be used. Each matched kana is replaced by its half form, so ガ
// becomes ｶﾞ and ｶﾞ stays ｶﾞ. Any other character is copied whole before the result is converted
// back to CP932.
std::string HalfWidthKana(const std::string& cp932) {
  const std::string u = Cp932ToUtf8(cp932);
  std::string out;
  for (std::size_t i = 0; i < u.size();) {
    const Kana* k = KanaAt(std::string_view(u).substr(i));
    if (k) {
      out += k->half;
      i += MatchLength(*k, std::string_view(u).substr(i));
    } else {
      std::size_t n = Utf8Length(static_cast<unsigned char>(u[i]));
      out += u.substr(i, n);
      i += n;
    }
  }
  return Utf8ToCp932(out);
}

// doubleNext carries a pending ッ to the next syllable. Text that no entry matches is dropped,
// except single-byte ASCII, which is kept as is.
std::string Romanised(const std::string& cp932) {
  const std::string u = Cp932ToUtf8(cp932);
  std::string out;
  bool doubleNext = false;
  for (std::size_t i = 0; i < u.size();) {
    const std::string_view rest = std::string_view(u).substr(i);
    const Kana* k = KanaAt(rest);
    if (!k) {
      std::size_t n = Utf8Length(static_cast<unsigned char>(u[i]));
      if (n == 1) out += u[i];
      i += n;
      continue;
    }
    i += MatchLength(*k, rest);
    std::string r = k->roman;
    const std::string full = k->full;
    // ッ writes nothing itself; it doubles the next consonant.
    if (full == "ッ") {
      doubleNext = true;
      continue;
    }
    const bool smallY = full == "ャ" || full == "ュ" || full == "ョ";
    const bool smallV = full == "ァ" || full == "ィ" || full == "ゥ" || full == "ェ" || full == "ォ";
    // A small kana right after a letter merges with the syllable before it: the previous vowel is
    // removed and replaced.
    if ((smallY || smallV) && !out.empty() && out.back() != ' ') {
      // A small kana joins the syllable before it: キャ kya, シャ sha, ファ fa, ウィ wi.
      char vowel = out.back();
      out.pop_back();
      // After removing the vowel, sh, ch or j shows a syllable that already palatalises. シ + ャ
      // therefore gives sh + a = sha, and キ + ャ gives k + ya = kya.
      const bool palatal = out.size() >= 2 && (out.compare(out.size() - 2, 2, "sh") == 0 ||
                                               out.compare(out.size() - 2, 2, "ch") == 0);
      const bool j = !out.empty() && out.back() == 'j';
      if (smallY && vowel == 'i') {
        out += (palatal || j) ? r.substr(1) : r;
      } else {
        // An empty result here means the previous syllable was a bare vowel, so w is inserted. ウ +
        // ィ gives w + i = wi, while フ + ァ gives f + a = fa.
        if (out.empty() || out.back() == ' ') out += 'w';
        out += r;
      }
      continue;
    }
    if (doubleNext && !r.empty() && r[0] != ' ') {
      // The consonant is doubled by repeating the first letter, except that c becomes t. ロッソ gives
      // rosso and マッチ gives matchi.
      out += r[0] == 'c' ? 't' : r[0];
      doubleNext = false;
    }
    out += r;
  }
  // Capitalise each word.
  for (std::size_t i = 0; i < out.size(); ++i) {
    // Uppercases each ASCII letter at the start of the text or after a space by subtracting 32.
    if ((i == 0 || out[i - 1] == ' ') && out[i] >= 'a' && out[i] <= 'z') out[i] = static_cast<char>(out[i] - 32);
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// Deterministic per code and independent of any Rng. The code is hashed with 64-bit FNV-1a, and
// bits 0, 8, 16 and 24 upward choose the base colour, the second colour, the pattern and the
// sleeve colour.
std::string Silks(const std::string& ownerCode) {
  static const Table colours = Convert({"黒", "白", "赤", "青", "黄", "緑", "紫", "桃", "水色", "橙", "茶", "えんじ"});
  static const Table patterns = Convert({"", "縦縞", "山形一本輪", "襷", "星散らし", "一本輪", "元禄",
                                         "菱山形", "二本輪", "格子縞", "蛇目散らし"});
  std::uint64_t h = 1469598103934665603ull;
  for (char c : ownerCode) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  const std::string& base = colours[h % colours.size()];
  const std::string& other = colours[(h >> 8) % colours.size()];
  const std::string& pattern = patterns[(h >> 16) % patterns.size()];
  const std::string& sleeves = colours[(h >> 24) % colours.size()];
  std::string s = base;
  // Pattern 0 is empty, which leaves only the base colour and sleeves. Otherwise the second colour
  // and pattern come between them, each part separated by a full-width comma.
  if (!pattern.empty()) s += J("，") + other + pattern;
  s += J("，") + sleeves + J("袖");
  return s;
}

}  // namespace zk::gen
