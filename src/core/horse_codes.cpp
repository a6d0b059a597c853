/*
 * Turns stored horse codes into CP932 display text (coat colour, country, origin mark, sex) and
 * into the two-character keys by which names are filed. Each table is built once, on first use,
 * from UTF-8 literals converted with Utf8ToCp932. The lookups return empty text or a fixed
 * fallback for codes the tables do not hold. NameInitialKey and NameBucketKeys share kKanaKeys, so
 * any key a non-empty name receives is one the bucket list offers.
 */
#include "core/horse_codes.h"

#include <array>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/text_helpers.h"
#include "platform/text/cp932.h"

namespace zk {
namespace {

// A static empty string, so a returned reference stays valid for codes outside the tables.
const std::string kEmpty;

std::int32_t CodeNumber(std::string_view code) {
  std::int32_t error = 0;
  // The error flag is not consulted; callers go only by the returned number.
  return ParseIntAt(code, &error);
}

struct Coat {
  std::array<std::string, 12> name, shortName;
  Coat() {
    const char* rows[][2] = {{"栗毛", "栗"},     {"栃栗毛", "栃栗"}, {"鹿毛", "鹿"},   {"黒鹿毛", "黒鹿"},
                             {"青鹿毛", "青鹿"}, {"青毛", "青"},     {"芦毛", "芦"},   {"栗粕毛", "栗粕"},
                             {"鹿粕毛", "鹿粕"}, {"青粕毛", "青粕"}, {"白毛", "白"}};
    // Slots 1 to 11 hold the colours; slot 0 of both arrays stays empty for unknown codes.
    for (std::size_t k = 0; k < 11; ++k) {
      name[k + 1] = Utf8ToCp932(rows[k][0]);
      shortName[k + 1] = Utf8ToCp932(rows[k][1]);
    }
  }
};

const Coat& Coats() {
  static const Coat coat;
  return coat;
}

std::size_t CoatIndex(std::string_view code) {
  auto v = static_cast<std::size_t>(static_cast<std::uint32_t>(CodeNumber(code)) & 0xFFu);
  // Code "3" gives slot 3, the third row; a value above 11 after the low-byte mask gives 0 and so
  // empty text.
  return v <= 11 ? v : 0;  // 0 holds the empty text
}

// Katakana initials and their keys, in kana order.
constexpr std::pair<const char*, const char*> kKanaKeys[] = {
    {"ア", "AA"}, {"イ", "II"}, {"ウ", "UU"}, {"エ", "EE"}, {"オ", "OO"}, {"ヴ", "VV"}, {"カ", "KA"},
    {"キ", "KI"}, {"ク", "KU"}, {"ケ", "KE"}, {"コ", "KO"}, {"ガ", "GA"}, {"ギ", "GI"}, {"グ", "GU"},
    {"ゲ", "GE"}, {"ゴ", "GO"}, {"サ", "SA"}, {"シ", "SI"}, {"ス", "SU"}, {"セ", "SE"}, {"ソ", "SO"},
    {"ザ", "ZA"}, {"ジ", "ZI"}, {"ズ", "ZU"}, {"ゼ", "ZE"}, {"ゾ", "ZO"}, {"タ", "TA"}, {"チ", "TI"},
    {"ツ", "TU"}, {"テ", "TE"}, {"ト", "TO"}, {"ダ", "DA"}, {"ヂ", "DI"}, {"ヅ", "DU"}, {"デ", "DE"},
    {"ド", "DO"}, {"ナ", "NA"}, {"ニ", "NI"}, {"ヌ", "NU"}, {"ネ", "NE"}, {"ノ", "NO"}, {"ハ", "HA"},
    {"ヒ", "HI"}, {"フ", "HU"}, {"ヘ", "HE"}, {"ホ", "HO"}, {"バ", "BA"}, {"ビ", "BI"}, {"ブ", "BU"},
    {"ベ", "BE"}, {"ボ", "BO"}, {"パ", "PA"}, {"ピ", "PI"}, {"プ", "PU"}, {"ペ", "PE"}, {"ポ", "PO"},
    {"マ", "MA"}, {"ミ", "MI"}, {"ム", "MU"}, {"メ", "ME"}, {"モ", "MO"}, {"ヤ", "YA"}, {"ユ", "YU"},
    {"ヨ", "YO"}, {"ラ", "RA"}, {"リ", "RI"}, {"ル", "RU"}, {"レ", "RE"}, {"ロ", "RO"}, {"ワ", "WA"},
    {"ヲ", "WO"}, {"ン", "NN"},
};

// The kana key of a name by its first two bytes (a kana in CP932): one more than its place in
// kKanaKeys, 0 for none. Every stored horse is filed by it, so it is a table, not a search.
const std::vector<std::uint8_t>& KanaKeyPlaces() {
  static const auto table = [] {
    // One byte for each possible two-byte value: 65536 entries, indexed by the first byte times
    // 256 plus the second byte.
    std::vector<std::uint8_t> places(1 << 16, 0);
    for (std::size_t i = 0; i < std::size(kKanaKeys); ++i) {
      const std::string kana = Utf8ToCp932(kKanaKeys[i].first);
      // A row whose kana does not convert to exactly two bytes gets no place, so names starting
      // with it fall to ZZ.
      if (kana.size() != 2) continue;
      std::uint8_t& place = places[static_cast<unsigned char>(kana[0]) << 8 | static_cast<unsigned char>(kana[1])];
      if (place == 0) place = static_cast<std::uint8_t>(i + 1);  // the first row of a kana holds
    }
    return places;
  }();
  return table;
}

}  // namespace

const std::string& CoatColourName(std::string_view code) { return Coats().name[CoatIndex(code)]; }

const std::string& CoatColourShort(std::string_view code) { return Coats().shortName[CoatIndex(code)]; }

std::string CountryAbbrev(std::string_view country) {
  // Keys: the first four characters of the name as stored ("　" pads short names).
  static const auto table = [] {
    const char* rows[][2] = {
        {"アメリカ", "米国"}, {"イギリス", "英国"}, {"フランス", "仏国"}, {"インド　", "印国"},
        {"アイルラ", "愛国"}, {"ニュージ", "新国"}, {"オースト", "豪州"}, {"カナダ　", "加国"},
        {"イタリア", "伊国"}, {"ドイツ　", "独国"}, {"オマーン", "ｵﾏｰﾝ"}, {"イラク　", "ｲﾗｸ"},
        {"アラブ首", "UAE"}, {"シリア　", "ｼﾘｱ"}, {"スウェー", "ｽｳｪｰﾃ"}, {"ハンガリ", "ﾊﾝｶﾞﾘ"},
        {"ポルトガ", "ﾎﾟﾙﾄｶ"}, {"ロシア　", "露国"}, {"ウルグア", "ｳﾙｸﾞｱ"}, {"ペルー　", "ﾍﾟﾙｰ"},
        {"アルゼン", "ｱﾙｾﾞﾝ"}, {"ブラジル", "ﾌﾞﾗｼﾞ"}, {"ベルギー", "ﾍﾞﾙｷﾞ"}, {"トルコ　", "ﾄﾙｺ"},
        {"韓国　　", "韓国"}, {"中国　　", "中国"}, {"チリ　　", "チリ"}, {"パナマ　", "ﾊﾟﾅﾏ"},
        {"香港　　", "香港"}, {"スペイン", "ｽﾍﾟｲﾝ"}, {"西ドイツ", "西独"}, {"南アフリ", "南ｱﾌﾘ"},
        {"スイス　", "ｽｲｽ"}, {"モナコ　", "ﾓﾅｺ"}, {"フィリピ", "ﾌｨﾘﾋﾟ"}, {"プエルト", "ﾌﾟｴﾙﾄ"},
        {"コロンビ", "ｺﾛﾝﾋﾞ"}, {"チェコス", "ﾁｪｺｽﾛ"}, {"チェコ　", "ﾁｪｺ"}, {"スロバ　", "ｽﾛﾊﾞｷ"},
        {"エクアド", "ｴｸｱﾄﾞ"}, {"ギリシャ", "ｷﾞﾘｼｬ"}, {"マレーシ", "ﾏﾚｰｼｱ"}, {"メキシコ", "ﾒｷｼｺ"},
        {"モロッコ", "ﾓﾛｯｺ"}, {"パキスタ", "ﾊﾟｷｽﾀ"}, {"ポーラン", "ﾎﾟｰﾗﾝ"}, {"パラグア", "ﾊﾟﾗｸﾞ"},
        {"サウジア", "ｻｳｼﾞｱ"}, {"キプロス", "ｷﾌﾟﾛｽ"}, {"タイ　　", "タイ"}, {"ウクライ", "ｳｸﾗｲﾅ"},
        {"ベネズエ", "ﾍﾞﾈｽﾞ"}, {"ユーゴス", "ﾕｰｺﾞｽ"}, {"デンマー", "ﾃﾞﾝﾏｰ"}, {"シンガポ", "ｼﾝｶﾞﾎ"},
        {"マカオ　", "ﾏｶｵ"}, {"墺国　　", "ｵｰｽﾄﾘ"},
    };
    std::unordered_map<std::string, std::string> m;
    for (const auto& row : rows) m.emplace(Utf8ToCp932(row[0]), Utf8ToCp932(row[1]));
    return m;
  }();
  static const std::string& twoBlanks = J("　　");
  static const std::string& foreign = J("外国");

  // The first four bytes are two double-byte characters; a name not in the table shows those, and
  // two full-width blanks become the foreign text.
  std::string result(LeftBytes(country, 4));
  if (result == twoBlanks) result = foreign;
  // Keys are eight bytes, four double-byte characters, so shorter names skip the table; a name
  // starting with アメリカ gives 米国.
  if (country.size() >= 8) {
    auto it = table.find(std::string(country.substr(0, 8)));
    if (it != table.end()) result = it->second;
  }
  return result;
}

const std::string& OriginMarkText(std::string_view code) {
  static const auto marks = [] {
    const std::pair<int, const char*> rows[] = {
        {1, "（抽）"},           {2, "［抽］"},         {3, "（父）"},         {4, "（市）"},
        {5, "（地）"},           {6, "（外）"},         {7, "（抽）（父）"},   {8, "（市）（父）"},
        {9, "（地）（父）"},     {10, "（地）（市）"},  {11, "（地）（外）"},  {12, "（地）（市）（父）"},
        {15, "（招）"},          {16, "（招）（外）"},  {17, "（招）（父）"},  {18, "（招）（市）"},
        {19, "（招）（市）（父）"}, {20, "（外）（父）"}, {21, "［地］"},       {22, "［地］（外）"},
        {23, "［地］（父）"},    {24, "［地］（市）"},  {25, "［地］（市）（父）"}, {26, "［外］"},
        {27, "［外］（父）"},    {40, "（地）（外）（父）"}, {41, "［地］（外）（父）"},
    };
    std::array<std::string, 42> m;
    // Codes that are not listed, 13 and 14 among them, keep an empty string.
    for (const auto& [k, text] : rows) m[static_cast<std::size_t>(k)] = Utf8ToCp932(text);
    return m;
  }();
  std::int32_t v = CodeNumber(code);
  // Negative codes and codes of 42 and up return kEmpty instead of reading past the array.
  return v >= 0 && v < static_cast<std::int32_t>(marks.size()) ? marks[static_cast<std::size_t>(v)] : kEmpty;
}

std::string NameInitialKey(std::string_view name) {
  if (name.empty()) return {};
  char first = name[0];
  if ((first >= 'A' && first <= 'Z') || (first >= 'a' && first <= 'z')) {
    // An ASCII letter gives '0' and its capital: "abc" gives "0A".
    return {'0', static_cast<char>(first >= 'a' ? first - 'a' + 'A' : first)};
  }
  // A single non-letter byte cannot hold a kana, so it files under ZZ.
  if (name.size() < 2) return "ZZ";
  const std::uint8_t place =
      KanaKeyPlaces()[static_cast<unsigned char>(name[0]) << 8 | static_cast<unsigned char>(name[1])];
  // The place is one-based, with 0 meaning no kana: a name starting with ウ finds place 3 and key
  // UU.
  return place == 0 ? "ZZ" : kKanaKeys[place - 1].second;
}

std::string HorseSexText(std::string_view code) {
  if (code == "1") return J("牡");
  if (code == "2") return J("牝");
  if (code == "3") return J("ｾﾝ");
  // Any code other than 1, 2 or 3, the empty code included, gives the question mark.
  return J("？");
}

const std::vector<std::string>& NameBucketKeys() {
  static const auto keys = [] {
    // ZZ leads, then the kana keys in kKanaKeys order, then 0A to 0Z: the same keys NameInitialKey
    // returns for non-empty names.
    std::vector<std::string> k{"ZZ"};
    for (const auto& row : kKanaKeys) k.emplace_back(row.second);
    for (char c = 'A'; c <= 'Z'; ++c) k.push_back({'0', c});
    return k;
  }();
  return keys;
}

}  // namespace zk
